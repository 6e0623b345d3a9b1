#include "platform/foundation/timer.h"

#include <gtest/gtest.h>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

using namespace platform;

namespace {
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::install(clock); }
    void TearDown() override { Clock::install(nullptr); }
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};
}  // namespace

TEST_F(TimerTest, RepeatingTimerFiresOncePerIntervalTheClockMoved) {
    int fired = 0;
    bool onMain = true;
    auto t = Timer::scheduled(20, true, [&](Timer &) {
        ++fired;
        onMain = onMain && mainQueue()->isMainThread();
    });
    mainQueue()->drain();
    EXPECT_EQ(fired, 0);
    clock->advance(60);
    mainQueue()->drain();
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(onMain);
    clock->advance(19);
    mainQueue()->drain();
    EXPECT_EQ(fired, 3);
    clock->advance(1);
    mainQueue()->drain();
    EXPECT_EQ(fired, 4);
    t->invalidate();
    clock->advance(100);
    mainQueue()->drain();
    EXPECT_EQ(fired, 4);
}

TEST_F(TimerTest, OneShotFiresOnceAndIsThenInvalid) {
    int fired = 0;
    auto t = Timer::scheduled(5, false, [&](Timer &) { ++fired; });
    EXPECT_TRUE(t->isValid());
    clock->advance(50);
    mainQueue()->drain();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t->isValid());
}

TEST_F(TimerTest, FireNowKeepsARepeatingScheduleAndEndsAOneShot) {
    int repeating = 0, once = 0;
    auto r = Timer::scheduled(10, true, [&](Timer &) { ++repeating; });
    auto o = Timer::scheduled(10, false, [&](Timer &) { ++once; });
    r->fire();
    o->fire();
    EXPECT_EQ(repeating, 1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(o->isValid());
    clock->advance(10);
    mainQueue()->drain();
    EXPECT_EQ(repeating, 2);
    EXPECT_EQ(once, 1);
    r->invalidate();
}

TEST_F(TimerTest, HandlerMayInvalidateItsOwnTimer) {
    int fired = 0;
    auto t = Timer::scheduled(1, true, [&](Timer &self) {
        if (++fired == 2) self.invalidate();
    });
    clock->advance(10);
    mainQueue()->drain();
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(t->isValid());
}

TEST_F(TimerTest, RunUntilPumpsTimersMovedFromATask) {
    int fired = 0;
    auto t = Timer::scheduled(20, true, [&](Timer &) { ++fired; });
    mainQueue()->async([&] { clock->advance(60); });
    EXPECT_TRUE(mainQueue()->runUntil([&] { return fired == 3; }, 10));
    t->invalidate();
}
