// A session's sending pace: the retransmit interval from measured round
// trips, what the path has been seen to carry, and the congestion window.
// Plain arithmetic on times passed in: the data path feeds round trips and
// events, so tests drive it step by step on a clock of their own.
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
  // How long a copy sent on the peer's ask may take to be answered: a
  // little over a round trip (srtt + max(srtt/4, 2 rttvar) + 2 ms, as
  // T2uRepairWait), never longer than ms(). The peer is there and waiting:
  // no answer by then means the copy (or its answer) was lost.
  uint32_t repairMs(uint32_t configuredMs) const;
  int64_t srttUs() const { return srttUs_; }

 private:
  bool measured_ = false;
  int64_t srttUs_ = 0;
  int64_t rttvarUs_ = 0;
  uint32_t backoff_ = 0;
};

// How long a receiver waits for a message it asked to have sent again
// before it asks once more: a little over one round trip, learnt from how
// long the asks it made took to be answered (those asked once). A lost
// resend (or a lost ask) is then repaired about two round trips after the
// ask, before the sender's retransmit timer (at least T2uRto's floor) runs
// out and starts its window from one again; a viewer's stream sees a gap of
// that length, not of the timer's. Asking too early costs one copy sent
// twice, answered twice: harmless, as an answer for a message confirmed
// before counts as a duplicate only until the next new confirmation.
class T2uRepairWait {
 public:
  // Before any ask was answered: the retransmit timer's floor.
  static constexpr int64_t kUnmeasuredUs = int64_t{T2uRto::kFloorMs} * 1000;
  static constexpr int64_t kSlackUs = 2000;
  // An ask sent once was answered `us` after it left.
  void sample(int64_t us);
  int64_t us() const;

 private:
  bool measured_ = false;
  int64_t srttUs_ = 0;
  int64_t rttvarUs_ = 0;
};

// What the path carries: the highest rate of confirmations seen over the
// last ten round trips, and the shortest round trip of the last ten
// seconds. Their product is the number of messages the path holds without
// a queue anywhere on it; a window above it only waits in a queue.
class T2uPath {
 public:
  static constexpr int kRounds = 10;
  static constexpr int64_t kMinRttSpanUs = 10 * 1000 * 1000;
  // What a message notes when it leaves: the confirmations counted so far
  // and when the last of them came.
  struct Stamp {
    uint64_t delivered = 0;
    int64_t deliveredUs = 0;
  };
  // A message leaves; `idle`: nothing else is unconfirmed, so the time
  // before it is no part of any rate.
  Stamp sent(int64_t nowUs, bool idle);
  // `count` messages up to `seq` were confirmed, `sendSeq` being the
  // newest sent. `stamp` is the answered message's (none for one sent
  // again, whose answer may belong to either copy): the confirmations
  // since it left, over the time since the one before it left, are a rate
  // sample.
  void confirmed(uint32_t count, uint32_t seq, uint32_t sendSeq, const Stamp *stamp, int64_t nowUs);
  // A round trip taken under Karn's rule.
  void roundTrip(int64_t rttUs, int64_t nowUs);
  double rate() const;  // messages per second; 0 until measured
  int64_t minRttUs() const { return minRttUs_; }
  // Messages the path holds: rate × shortest round trip; 0 until measured.
  double window() const;

 private:
  uint64_t delivered_ = 0;
  int64_t deliveredUs_ = 0;
  double rates_[kRounds] = {};  // the highest sample of each recent round
  uint32_t round_ = 0;
  uint32_t roundEnd_ = 0;  // newest message sent when the round began
  int64_t minRttUs_ = -1;
  int64_t minRttAtUs_ = 0;
};

// How many messages may be unconfirmed: slow start from ten, one more per
// round trip after that. On a loss, once per loss episode, the window
// comes down to what the path is measured to hold, by at most the 30 % that
// Cubic takes: a loss with no queue on the path (a lossy radio link, say)
// costs little, while one with a queue drains it. After a timer expiry
// outside an episode it starts from one. The configured window bounds it:
// the peer holds at most that many messages past a gap, and the protocol
// carries no window of its own.
class T2uCongestion {
 public:
  static constexpr uint32_t kInitial = 10;
  static constexpr double kMostCut = 0.7;  // the window kept at least
  uint32_t window() const { return cwnd_ < 1 ? 1u : static_cast<uint32_t>(cwnd_); }
  // `count` messages up to `seq` were confirmed.
  void confirmed(uint32_t count, uint32_t seq, uint32_t cap);
  // Message `seq` was reported lost (a retransmit request, the third
  // duplicate, or its timer with `expiry`), `sendSeq` being the newest
  // sent and `pathWindow` what the path holds (T2uPath::window). True when
  // the window was cut: the first report of a loss episode.
  bool lost(uint32_t seq, uint32_t sendSeq, bool expiry, double pathWindow);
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

// The most the congestion window may grow to: the configured window until
// the path is measured, then twice the messages the path holds (`pathWindow`,
// T2uPath::window), so that a long fat path is kept full while its queue
// holds at most one path's worth; never above `most`.
uint32_t t2uWindowCap(uint32_t configured, double pathWindow, uint32_t most);
