/*
 * Checks the posting helpers for the queue a block lands on and the moment it runs. The fixture
 * installs a ManualClock, so delays pass only when a test advances it, and draining the main queue
 * then runs or hands over what is due. Blocks on other queues report back through promises.
 */
#include "app/foundation/zq_post_helpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

using platform::Clock;
using platform::ManualClock;

namespace {

// The negative case shows that a delay below zero is converted, not clamped.
TEST(ZQPost, DelaysInWholeNanosecondsBySinglePrecision) {
  struct Case {
    float seconds;
    int64_t ns;
  };
  // Single precision rounds 0.7 up to a whole 7e8; double would give 699999988.
  const Case cases[] = {{0.0f, 0},         {1.0f, 1000000000},   {0.5f, 500000000},
                        {0.7f, 700000000}, {1.1f, 1100000000},   {3.3f, 3300000000},
                        {1.5e-9f, 1},      {-0.25f, -250000000}, {20.0f, 20000000000}};
  for (const Case &c : cases) EXPECT_EQ(zqpost::delayNanoseconds(c.seconds), c.ns) << c.seconds;
}

class ZQPostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = std::make_shared<ManualClock>();
    Clock::install(clock_);
    // Runs what is already queued, so that a test does not start with earlier blocks.
    platform::mainQueue()->drain();
  }
  void TearDown() override {
    // Drained while the manual clock is still installed, so remaining blocks run under it.
    platform::mainQueue()->drain();
    Clock::install(nullptr);
  }
  static bool runMain(const std::function<bool()> &until) {
    return platform::mainQueue()->runUntil(until, 5);
  }
  std::shared_ptr<ManualClock> clock_;
};

TEST_F(ZQPostTest, MainThreadPostNeverRunsInline) {
  // ranBeforeReturn starts as true, so the last check fails unless the outer block really stored
  // false.
  bool ran = false, ranBeforeReturn = true, called = false;
  platform::mainQueue()->async([&] {
    zqpost::postMainThread([&] { ran = true; });
    ranBeforeReturn = ran;  // still on the main thread, the block waits
    called = true;
  });
  ASSERT_TRUE(runMain([&] { return ran; }));
  EXPECT_TRUE(called);
  EXPECT_FALSE(ranBeforeReturn);
}

TEST_F(ZQPostTest, DelayedMainPostRunsOnceTheClockHasMoved) {
  int runs = 0;
  zqpost::postDelayMainThread([&] { ++runs; }, 1.5f);
  clock_->advance(1.4);
  platform::mainQueue()->drain();
  EXPECT_EQ(runs, 0);
  // 1.4 and 0.1 reach exactly 1.5, so the block must run at its due time, not only after it.
  clock_->advance(0.1);
  platform::mainQueue()->drain();
  EXPECT_EQ(runs, 1);
  // A further step shows that the wait was removed once it had fired.
  clock_->advance(10);
  platform::mainQueue()->drain();
  EXPECT_EQ(runs, 1);
}

TEST_F(ZQPostTest, CurrentThreadPostStaysOnTheCallersQueue) {
  auto serial = platform::DispatchQueue::serial("post.serial");
  std::promise<std::shared_ptr<platform::TaskQueue>> fromSerial;
  serial->async(
      [&] { zqpost::postCurrentThread([&] { fromSerial.set_value(platform::currentQueue()); }); });
  EXPECT_EQ(fromSerial.get_future().get(), serial);

  std::shared_ptr<platform::TaskQueue> fromMain;
  platform::mainQueue()->async(
      [&] { zqpost::postCurrentThread([&] { fromMain = platform::currentQueue(); }); });
  ASSERT_TRUE(runMain([&] { return fromMain != nullptr; }));
  EXPECT_EQ(fromMain, platform::mainQueue());

  // Delayed: the wait is on the clock, the block then runs on the serial queue.
  std::promise<std::shared_ptr<platform::TaskQueue>> delayed;
  // sync returns after the wait is registered; with async the clock could move first and the block
  // would come due later.
  serial->sync([&] {
    zqpost::postDelayCurrentThread([&] { delayed.set_value(platform::currentQueue()); }, 2.0f);
  });
  auto later = delayed.get_future();
  clock_->advance(2.0);
  // The drain performs the hand-over to the serial queue; without it the get below would block.
  platform::mainQueue()->drain();
  EXPECT_EQ(later.get(), serial);
}

TEST_F(ZQPostTest, BackgroundPostsRunOnTheDefaultGlobalQueue) {
  const auto global = platform::DispatchQueue::global(platform::QueuePriority::Default);
  std::promise<std::shared_ptr<platform::TaskQueue>> now, delayed;
  zqpost::postBackgroundThread([&] { now.set_value(platform::currentQueue()); });
  EXPECT_EQ(now.get_future().get(), global);

  // Atomic because the block sets it on a background queue while the test reads it here.
  std::atomic<bool> ran{false};
  zqpost::postDelayBackgroundThread(
      [&] {
        ran = true;
        delayed.set_value(platform::currentQueue());
      },
      0.25f);
  // The clock has not moved yet, so this drain must not release the block.
  platform::mainQueue()->drain();
  EXPECT_FALSE(ran);
  clock_->advance(0.25);
  platform::mainQueue()->drain();
  EXPECT_EQ(delayed.get_future().get(), global);
}

TEST(ZQPostNil, NilTest) {
  std::shared_ptr<int> none, some = std::make_shared<int>(1);
  EXPECT_TRUE(zqpost::isNil(none));
  EXPECT_FALSE(zqpost::isNil(some));
  EXPECT_TRUE(zqpost::isNil(static_cast<const char *>(nullptr)));
}

}  // namespace
