// A session's sending pace: the retransmit interval from measured round
// trips, and the congestion window. Plain arithmetic without a clock: the
// data path passes round trips and events in, so tests can drive it step by
// step.
#pragma once

#include <stdint.h>

// The retransmit interval as RFC 6298 computes it: a smoothed round trip
// and its variation, doubled per expiry, between a floor and a ceiling.
// The configured interval (T2U_OPT_TIMEOUT_MS) is both the interval before
// any round trip is measured and the ceiling, so a peer that stops
// answering is given up no later than with a fixed timer of that length.
class T2uRto {
 public:
  static constexpr uint32_t kFloorMs = 200;
  // A round trip of a message sent once and answered for itself (Karn:
  // never one of a message sent again). Ends a back-off.
  void sample(int64_t rttUs);
  // A retransmit timer ran out: the next interval is twice as long.
  void expired() {
    if (backoff_ < 16) ++backoff_;
  }
  uint32_t ms(uint32_t configuredMs) const;
  int64_t srttUs() const { return srttUs_; }

 private:
  bool measured_ = false;
  int64_t srttUs_ = 0;
  int64_t rttvarUs_ = 0;
  uint32_t backoff_ = 0;
};

// How many messages may be unconfirmed: slow start from ten, one more per
// round trip after that, and on a loss down to 0.7 of what was in flight
// (the reduction Cubic makes) once per loss episode; after a timer expiry
// outside an episode down to one. The configured window bounds it: the
// peer holds at most that many messages past a gap, and the protocol
// carries no window of its own.
class T2uCongestion {
 public:
  static constexpr uint32_t kInitial = 10;
  uint32_t window() const { return cwnd_ < 1 ? 1u : static_cast<uint32_t>(cwnd_); }
  // `count` messages up to `seq` were confirmed.
  void confirmed(uint32_t count, uint32_t seq, uint32_t cap);
  // Message `seq` was reported lost (a retransmit request, the third
  // duplicate, or its timer with `expiry`), with `inFlight` unconfirmed and
  // `sendSeq` the newest sent. True when the window was cut: the first
  // report of a loss episode.
  bool lost(uint32_t seq, uint32_t inFlight, uint32_t sendSeq, bool expiry);
  // An answer that confirmed nothing new while messages are unconfirmed;
  // true on the third in a row: the oldest is to be sent again.
  bool duplicate() { return ++dups_ == 3; }
  bool recovering() const { return recovering_; }

 private:
  double cwnd_ = kInitial;
  double ssthresh_ = 1e9;
  uint32_t dups_ = 0;
  bool recovering_ = false;
  bool restarted_ = false;  // the episode began with an expiry
  uint32_t recover_ = 0;    // newest message sent when the episode began
};
