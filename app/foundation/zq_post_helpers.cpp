/*
 * Posts blocks to the main, current or default global queue. The delayed forms all meet in
 * postDelay, which waits on the main queue, so even a background block needs the main loop to run
 * before it can start.
 */
#include "app/foundation/zq_post_helpers.h"

#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace zqpost {

int64_t delayNanoseconds(float seconds) {
  // The product is a float as well: 1.5e-9f gives about 1.5, cut to 1.
  const float ns = seconds * 1e9f;
  return static_cast<int64_t>(ns);
}

void postDelay(std::shared_ptr<platform::TaskQueue> queue, Block block, float delaySeconds) {
  const double wait = static_cast<double>(delayNanoseconds(delaySeconds)) / 1e9;
  auto main = platform::mainQueue();
  // The main loop keeps the one list of waits on the clock; a wait for
  // another queue hands the block over when it is due.
  if (queue == main) {
    main->after(wait, std::move(block));
    return;
  }
  // The capture keeps the target queue alive until the wait is over.
  main->after(wait, [queue = std::move(queue), block = std::move(block)]() mutable {
    queue->async(std::move(block));
  });
}

void postMainThread(Block block) { platform::mainQueue()->async(std::move(block)); }

void postDelayMainThread(Block block, float delaySeconds) {
  postDelay(platform::mainQueue(), std::move(block), delaySeconds);
}

void postCurrentThread(Block block) { platform::currentQueue()->async(std::move(block)); }

void postDelayCurrentThread(Block block, float delaySeconds) {
  // The queue is looked up now, at the call, not when the delay ends.
  postDelay(platform::currentQueue(), std::move(block), delaySeconds);
}

void postBackgroundThread(Block block) {
  platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(block));
}

void postDelayBackgroundThread(Block block, float delaySeconds) {
  postDelay(platform::DispatchQueue::global(platform::QueuePriority::Default), std::move(block),
            delaySeconds);
}

}  // namespace zqpost
