#include "sdk/base/call_deadline.h"

#include <time.h>

#include <cstdint>

namespace ns_RirIRE {

namespace {

// Monotonic milliseconds of the thread's deadline; 0 for none.
thread_local int64_t t_deadline = 0;

// The coarse monotonic clock: deadlines are seconds long, its tick a few
// ms, and every device request reads it twice, at a fifth of the cost of
// the precise clock.
int64_t nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

CCallDeadline::CCallDeadline(uint32_t ms) : m_previous(t_deadline) {
  const int64_t mine = nowMs() + static_cast<int64_t>(ms);
  if (t_deadline == 0 || mine < t_deadline) t_deadline = mine;
}

CCallDeadline::~CCallDeadline() { t_deadline = m_previous; }

int64_t CCallDeadline::remainingMs() {
  if (t_deadline == 0) return -1;
  const int64_t left = t_deadline - nowMs();
  return left > 0 ? left : 0;
}

int64_t CCallDeadline::clampMs(int64_t ms) {
  const int64_t left = remainingMs();
  if (left < 0) return ms;
  return left < ms ? left : ms;
}

}  // namespace ns_RirIRE
