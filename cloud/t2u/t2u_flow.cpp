/*
 * Turns round trips and confirmations into retransmit waits and a congestion window. A stamp taken
 * by T2uPath::sent() comes back in confirmed() to give a rate sample, and the best recent rate
 * times the shortest round trip is the path window. That figure limits the cut in
 * T2uCongestion::lost() and, through t2uWindowCap(), how far the window may grow. No clock is read
 * and no lock taken here.
 */
#include "t2u_flow.h"

#include <algorithm>

namespace {
// An unsigned difference below this means "at or after", so sequence comparisons survive the wrap
// past zero.
constexpr uint32_t kHalf = 0x80000000u;
constexpr int64_t kGranularityUs = 1000;
}  // namespace

void T2uRto::sample(int64_t rttUs) {
  if (rttUs < 0) return;
  if (!measured_) {
    srttUs_ = rttUs;
    rttvarUs_ = rttUs / 2;
    measured_ = true;
  } else {
    int64_t err = srttUs_ > rttUs ? srttUs_ - rttUs : rttUs - srttUs_;
    // Must run before srttUs_ is updated, as err is measured against the old average.
    rttvarUs_ = (3 * rttvarUs_ + err) / 4;
    srttUs_ = (7 * srttUs_ + rttUs) / 8;
  }
  backoff_ = 0;
}

uint32_t T2uRto::ms(uint32_t configuredMs) const {
  uint64_t ceiling = configuredMs;
  uint64_t floor = std::min<uint64_t>(kFloorMs, ceiling);
  uint64_t base = configuredMs;
  if (measured_) {
    int64_t us = srttUs_ + std::max(kGranularityUs, 4 * rttvarUs_);
    base = static_cast<uint64_t>((us + 999) / 1000);
  }
  // The floor applies before the shift, so a 50 ms path backs off 200, 400, 800. With backoff_ at
  // most 16, the 64-bit shift cannot overflow.
  base = std::max(base, floor) << backoff_;
  return static_cast<uint32_t>(std::min(base, ceiling));
}

void T2uRepairWait::sample(int64_t us) {
  if (us < 0) return;
  if (!measured_) {
    srttUs_ = us;
    rttvarUs_ = us / 2;
    measured_ = true;
    return;
  }
  int64_t err = srttUs_ > us ? srttUs_ - us : us - srttUs_;
  rttvarUs_ = (3 * rttvarUs_ + err) / 4;
  srttUs_ = (7 * srttUs_ + us) / 8;
}

int64_t T2uRepairWait::us() const {
  if (!measured_) return kUnmeasuredUs;
  return srttUs_ + std::max(srttUs_ / 4, 2 * rttvarUs_) + kSlackUs;
}

uint32_t T2uRto::repairMs(uint32_t configuredMs) const {
  const uint32_t full = ms(configuredMs);
  if (!measured_) return full;
  const int64_t us = srttUs_ + std::max(srttUs_ / 4, 2 * rttvarUs_) + 2000;
  return static_cast<uint32_t>(std::min<int64_t>((us + 999) / 1000, full));
}

T2uPath::Stamp T2uPath::sent(int64_t nowUs, bool idle) {
  if (idle) deliveredUs_ = nowUs;
  return Stamp{delivered_, deliveredUs_};
}

void T2uPath::confirmed(uint32_t count, uint32_t seq, uint32_t sendSeq, const Stamp *stamp,
                        int64_t nowUs) {
  delivered_ += count;
  deliveredUs_ = nowUs;
  // A round ends when a message sent after it began is confirmed.
  if (seq - roundEnd_ - 1 < kHalf) {
    ++round_;
    // Clearing the reused slot drops the rate of ten rounds ago.
    rates_[round_ % kRounds] = 0;
    roundEnd_ = sendSeq;
  }
  if (!stamp) return;
  int64_t spanUs = nowUs - stamp->deliveredUs;
  if (spanUs <= 0) return;
  double sample = static_cast<double>(delivered_ - stamp->delivered) * 1e6 / spanUs;
  double &best = rates_[round_ % kRounds];
  best = std::max(best, sample);
}

void T2uPath::roundTrip(int64_t rttUs, int64_t nowUs) {
  if (rttUs < 0) return;
  // An equal round trip also renews the timestamp, so a steady minimum does not expire.
  if (minRttUs_ < 0 || rttUs <= minRttUs_ || nowUs - minRttAtUs_ > kMinRttSpanUs) {
    minRttUs_ = rttUs;
    minRttAtUs_ = nowUs;
  }
}

double T2uPath::rate() const { return *std::max_element(rates_, rates_ + kRounds); }

double T2uPath::window() const { return minRttUs_ < 0 ? 0 : rate() * minRttUs_ / 1e6; }

void T2uCongestion::confirmed(uint32_t count, uint32_t seq, uint32_t cap) {
  dups_ = 0;
  if (recovering_ && seq - recover_ < kHalf) recovering_ = false;
  // After a cut the window stays until everything sent before the loss is
  // confirmed; after an expiry it grows from one again at once.
  if (recovering_ && !restarted_) return;
  double n = count;
  if (cwnd_ < ssthresh_) {
    // Growth is split at ssthresh_: from 10 with threshold 12, 8 confirmations add 2, then 6/12,
    // giving 12.5.
    double grow = std::min(n, ssthresh_ - cwnd_);
    cwnd_ += grow;
    n -= grow;
  }
  if (n > 0) cwnd_ += n / cwnd_;
  cwnd_ = std::min(cwnd_, static_cast<double>(std::max(cap, 1u)));
}

bool T2uCongestion::lost(uint32_t seq, uint32_t sendSeq, bool expiry, double pathWindow) {
  dups_ = 0;
  if (recovering_ && recover_ - seq < kHalf) return false;  // sent before this episode began
  // With cwnd_ 40, a path window of 35 keeps 35, but 10 keeps 28.
  double keep = std::max(kMostCut * cwnd_, std::min(cwnd_, pathWindow));
  ssthresh_ = std::max(keep, 2.0);
  cwnd_ = expiry ? 1.0 : ssthresh_;
  recovering_ = true;
  restarted_ = expiry;
  recover_ = sendSeq;
  return true;
}

uint32_t t2uWindowCap(uint32_t configured, double pathWindow, uint32_t most) {
  double path = 2 * pathWindow;
  if (path <= configured) return configured;
  // Comparing as double first keeps the conversion within range.
  return path >= most ? most : static_cast<uint32_t>(path);
}
