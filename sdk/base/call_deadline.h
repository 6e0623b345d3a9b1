// One time limit over every request an operation makes. A live start asks
// the device for the stream address and then runs the RTSP session's
// requests; a login fetches a key and runs its rounds. Each request has a
// time-out of its own, but a caller waits for all of them together: the
// scope holds the operation's deadline for the calling thread, and each
// request takes no more than what is left of it.
#pragma once

#include <cstdint>

namespace ns_RirIRE {

// The code an operation fails with when its deadline has run out: the one a
// request that ran out of time gets.
constexpr int32_t kCallTimedOut = 114;

class CCallDeadline {
 public:
  // A deadline `ms` from now for this thread while the object lives. An
  // earlier deadline the thread already holds (an operation run inside
  // another) stays in force.
  explicit CCallDeadline(uint32_t ms);
  ~CCallDeadline();
  CCallDeadline(const CCallDeadline &) = delete;
  CCallDeadline &operator=(const CCallDeadline &) = delete;

  // Milliseconds left of this thread's deadline, 0 when it has passed; -1
  // when the thread holds none.
  static int64_t remainingMs();
  // `ms` cut down to what is left of the deadline (0: it has passed);
  // `ms` itself when the thread holds none.
  static int64_t clampMs(int64_t ms);

 private:
  int64_t m_previous;
};

}  // namespace ns_RirIRE
