#pragma once
// One time limit over an operation of the app made of several device
// requests: the add of a device asks what it is, logs in and reads its
// management information, each request with a time-out of its own, while
// the person who tapped Save waits for all of them together. The scope
// holds the deadline for the calling thread, in both device SDKs and in
// the app's own ZEZE client, so that each request takes no more than what
// is left of it; other threads, and so other devices' work, keep their own.

#include <cstdint>

#include "sdk/base/call_deadline.h"
#include "vextal/base/sdk_deadline.h"

namespace zqfacade {

// How long an add by address may take before it reports: a login's own
// limit, which the add's requests before and after it share.
inline constexpr uint32_t kAddDeadlineMs = 15000;
// The code an operation whose deadline ran out reports ("消息超时").
inline constexpr int32_t kCallTimedOut = ns_RirIRE::kCallTimedOut;

class CallDeadline {
 public:
  // A deadline `ms` from now for this thread while the object lives; an
  // earlier one the thread already holds stays in force.
  explicit CallDeadline(uint32_t ms) : sdk_(ms), vextal_(ms) {}
  CallDeadline(const CallDeadline &) = delete;
  CallDeadline &operator=(const CallDeadline &) = delete;

  // Milliseconds left of this thread's deadline, 0 when it has passed; -1
  // when the thread holds none.
  static int64_t remainingMs() { return ns_RirIRE::CCallDeadline::remainingMs(); }

 private:
  ns_RirIRE::CCallDeadline sdk_;
  vextal::SdkDeadline vextal_;
};

}  // namespace zqfacade
