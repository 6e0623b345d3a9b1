// One time limit over every step of a login. A VMP login asks the device's
// web port for its version and port pages, connects to its SDK port, sends
// the login and may try the web port as well; each step has a time-out of
// its own, but the caller waits for all of them together. The scope holds
// the login's deadline for the calling thread, and each step takes no more
// than what is left of it.
#pragma once

#include <atomic>
#include <cstdint>

namespace vextal {

// How long a login may take in all (15 s unless a test or caller sets less).
constexpr uint32_t kLoginDeadlineMs = 15000;
std::atomic<uint32_t> &SDK_LoginDeadlineMs();

class SdkDeadline {
 public:
  // A deadline `ms` from now for this thread while the object lives; an
  // earlier one the thread holds stays in force.
  explicit SdkDeadline(uint32_t ms);
  ~SdkDeadline();
  SdkDeadline(const SdkDeadline &) = delete;
  SdkDeadline &operator=(const SdkDeadline &) = delete;

  // Milliseconds left, 0 when the deadline has passed, -1 when the thread
  // holds none.
  static int64_t remainingMs();
  // `ms` cut down to what is left (0: passed); `ms` itself without one.
  static int64_t clampMs(int64_t ms);

 private:
  int64_t m_previous;
};

}  // namespace vextal
