#include "platform/foundation/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// A clock moved past several beats in one step is a machine that slept (the
// uptime counts the sleep) or a main loop held up: the timer fires once and
// keeps its phase. Lived through beat by beat, each beat fires.
TEST_F(TimerTest, RepeatingTimerSkipsTheBeatsTheClockJumpedAndKeepsItsPhase) {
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
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(onMain);
    clock->advance(19);
    mainQueue()->drain();
    EXPECT_EQ(fired, 1);
    clock->advance(1);
    mainQueue()->drain();
    EXPECT_EQ(fired, 2);
    mainQueue()->advanceClock(*clock, 60);
    EXPECT_EQ(fired, 5);
    t->invalidate();
    clock->advance(100);
    mainQueue()->drain();
    EXPECT_EQ(fired, 5);

    // An hour asleep under a 48-a-second tick is one fire, not 172,800.
    int ticks = 0;
    auto tick = Timer::scheduled(1.0 / 48, true, [&](Timer &) { ++ticks; });
    clock->advance(3600);
    mainQueue()->drain();
    EXPECT_EQ(ticks, 1);
    tick->invalidate();
}

// A handler that takes longer than the interval would otherwise find its next
// beat already due and run again without the loop ever getting back to the
// window's input and painting.
TEST_F(TimerTest, AHandlerSlowerThanItsIntervalLetsTheLoopGoBetweenFires) {
    int fired = 0;
    auto t = Timer::scheduled(1, true, [&](Timer &) {
        if (++fired < 100) clock->advance(1.5);
    });
    clock->advance(1);
    mainQueue()->drain();
    EXPECT_EQ(fired, 1);
    // It ran from 1 s to 2.5 s, so the beat at 2 s is skipped and 3 s is next.
    clock->advance(0.4);
    mainQueue()->drain();
    EXPECT_EQ(fired, 1);
    clock->advance(0.1);
    mainQueue()->drain();
    EXPECT_EQ(fired, 2);
    t->invalidate();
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
    mainQueue()->advanceClock(*clock, 10);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(t->isValid());
}

TEST_F(TimerTest, RunUntilPumpsTimersMovedFromATask) {
    int fired = 0;
    auto t = Timer::scheduled(20, true, [&](Timer &) { ++fired; });
    mainQueue()->async([&] { clock->advance(20); });
    EXPECT_TRUE(mainQueue()->runUntil([&] { return fired == 1; }, 10));
    mainQueue()->async([&] { clock->advance(20); });
    EXPECT_TRUE(mainQueue()->runUntil([&] { return fired == 2; }, 10));
    t->invalidate();
}

// The app's own timers side by side: the 20 s re-login tick that never stops,
// the 5 s traffic tick stopped in the background and made again on return
// (fired once at once), a 10 s tick, and the 30 s one-shot window after a
// return to the foreground. Each fires at its own due time.
TEST_F(TimerTest, TheAppsTimersFireAtTheirDueTimesByTheClockAlone) {
    const double start = clock->uptime();
    std::vector<std::pair<std::string, double>> fired;
    auto note = [&](const std::string &name) { fired.push_back({name, clock->uptime() - start}); };
    auto relogin = Timer::scheduled(20, true, [&](Timer &) { note("20"); });
    auto traffic = Timer::scheduled(5, true, [&](Timer &) { note("5"); });
    auto ten = Timer::scheduled(10, true, [&](Timer &) { note("10"); });
    mainQueue()->advanceClock(*clock, 12);
    // Into the background at 12 s: the traffic tick stops.
    traffic->invalidate();
    traffic = nullptr;
    mainQueue()->advanceClock(*clock, 10);
    // Back at 22 s: a new traffic tick, fired at once, and the 30 s window.
    traffic = Timer::scheduled(5, true, [&](Timer &) { note("5"); });
    traffic->fire();
    mainQueue()->after(30, [&] { note("30"); });
    mainQueue()->advanceClock(*clock, 33);
    relogin->invalidate();
    traffic->invalidate();
    ten->invalidate();

    // Timers due at the same moment may fire in either order.
    std::sort(fired.begin(), fired.end(), [](const auto &a, const auto &b) {
        return std::tie(a.second, a.first) < std::tie(b.second, b.first);
    });
    const std::vector<std::pair<std::string, double>> want = {
        {"5", 5},  {"10", 10}, {"5", 10},  {"10", 20}, {"20", 20}, {"5", 22},
        {"5", 27}, {"10", 30}, {"5", 32},  {"5", 37},  {"10", 40}, {"20", 40},
        {"5", 42}, {"5", 47},  {"10", 50}, {"30", 52}, {"5", 52}};
    EXPECT_EQ(fired, want);
}
