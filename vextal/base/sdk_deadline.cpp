#include "vextal/base/sdk_deadline.h"

#include <chrono>

namespace vextal {
namespace {

thread_local int64_t t_deadlineMs = -1;  // steady clock, -1: none

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::atomic<uint32_t> &SDK_LoginDeadlineMs() {
  static std::atomic<uint32_t> ms{kLoginDeadlineMs};
  return ms;
}

SdkDeadline::SdkDeadline(uint32_t ms) : m_previous(t_deadlineMs) {
  const int64_t mine = nowMs() + ms;
  if (t_deadlineMs < 0 || mine < t_deadlineMs) t_deadlineMs = mine;
}

SdkDeadline::~SdkDeadline() { t_deadlineMs = m_previous; }

int64_t SdkDeadline::remainingMs() {
  if (t_deadlineMs < 0) return -1;
  const int64_t left = t_deadlineMs - nowMs();
  return left > 0 ? left : 0;
}

int64_t SdkDeadline::clampMs(int64_t ms) {
  const int64_t left = remainingMs();
  if (left < 0) return ms;
  return left < ms ? left : ms;
}

}  // namespace vextal
