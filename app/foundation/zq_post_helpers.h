#pragma once
// The app's shorthands for moving work: to the main queue, to the queue the
// caller runs on, or to the default global queue; each also after a delay.
// Nothing runs inside the call, not even on the main thread. Delays count on
// the clock in use (Clock::current()), so tests move a ManualClock.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/task_queue.h"

namespace zqpost {

using Block = std::function<void()>;

// A delay in seconds as the app hands it over (single precision), in whole
// nanoseconds: multiplied by 1e9 in single precision and truncated.
int64_t delayNanoseconds(float seconds);

void postMainThread(Block block);
void postDelayMainThread(Block block, float delaySeconds);
void postCurrentThread(Block block);
void postDelayCurrentThread(Block block, float delaySeconds);
void postBackgroundThread(Block block);
void postDelayBackgroundThread(Block block, float delaySeconds);

// Sends the block to `queue` once the delay has passed.
void postDelay(std::shared_ptr<platform::TaskQueue> queue, Block block, float delaySeconds);

template <class P>
bool isNil(const P &pointer) {
  return pointer == nullptr;
}

}  // namespace zqpost
