/*
 * Checks the main queue's order, delays, cancelling, nesting and threads, and the two clocks
 * beneath it. The tests share the process's one queue and their tasks capture locals by reference,
 * so a test has to run or cancel what it queued before it returns. Tests of longer delays install
 * a manual clock and move it instead of waiting, and the test thread then pumps with runUntil(),
 * drain() or advanceClock().
 */
#include "platform/foundation/main_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/foundation/clock.h"

using namespace platform;

namespace {
// Declare it before scheduling anything, because due times are worked out from the clock installed
// at that moment. The destructor takes it out again so that later tests do not run on it.
struct ManualClockScope {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ManualClockScope() { Clock::install(clock); }
    ~ManualClockScope() { Clock::install(nullptr); }
};
}  // namespace

TEST(MainQueue, AsyncNeverRunsInline) {
    auto q = mainQueue();
    std::vector<int> order;
    bool done = false;
    q->async([&] {
        order.push_back(1);
        q->async([&] {
            order.push_back(3);
            done = true;
        });
        order.push_back(2);  // the nested task waits for this one to end
    });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(q->runUntil([&] { return done; }, 10));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainQueue, TasksRunInOrderOnThePumpingThread) {
    auto q = mainQueue();
    std::vector<int> seen;
    std::atomic<int> offMain{0};
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i)
            q->async([&, i] {
                if (!q->isMainThread()) ++offMain;
                seen.push_back(i);
            });
    });
    poster.join();
    ASSERT_TRUE(q->runUntil([&] { return seen.size() == 100; }, 10));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_EQ(offMain, 0);
    EXPECT_FALSE(q->isMainThread());  // only while pumping
}

TEST(MainQueue, SyncAndWaitReturnsAfterTheTaskRanOnTheLoop) {
    auto q = mainQueue();
    std::atomic<bool> ranOnMain{false}, returned{false};
    std::thread worker([&] {
        q->syncAndWait([&] { ranOnMain = q->isMainThread(); });
        EXPECT_TRUE(ranOnMain.load()) << "the caller goes on only after the task";
        returned = true;
    });
    // The worker is blocked in syncAndWait() until this thread pumps; joining it first would hang.
    ASSERT_TRUE(q->runUntil([&] { return returned.load(); }, 10));
    worker.join();
    // From a task on the loop it runs at once instead of waiting for itself.
    bool inline_ = false, after = false;
    q->async([&] {
        q->syncAndWait([&] { inline_ = true; });
        // True only if the inner task had run before syncAndWait() returned.
        after = inline_;
    });
    ASSERT_TRUE(q->runUntil([&] { return after; }, 10));
}

TEST(MainQueue, AfterWaitsForTheClock) {
    ManualClockScope scope;
    auto q = mainQueue();
    std::vector<int> fired;
    // Scheduled in the opposite order to their due times, so the due time has to decide, not the
    // order of the calls.
    q->after(5, [&] { fired.push_back(5); });
    q->after(1, [&] { fired.push_back(1); });
    q->drain();
    EXPECT_TRUE(fired.empty());
    scope.clock->advance(1);
    q->drain();
    EXPECT_EQ(fired, (std::vector<int>{1}));
    scope.clock->advance(10);
    q->drain();
    EXPECT_EQ(fired, (std::vector<int>{1, 5}));
}

// Another thread posting all the while (as a decoder does) must not make
// the clock jump past a repeating task's due times.
TEST(MainQueue, AdvancingTheClockFiresARepeatingTaskAtEveryDueTimeWhileAnotherThreadPosts) {
    ManualClockScope scope;
    auto q = mainQueue();
    std::vector<double> fired;
    std::function<void()> every;
    uint64_t scheduled = 0;
    every = [&] {
        fired.push_back(scope.clock->uptime());
        // Rescheduling from the clock's own time gives steps of one second only if the clock
        // stands at the due time while the task runs.
        scheduled = q->scheduleAt(scope.clock->uptime() + 1, every);
    };
    const double start = scope.clock->uptime();
    scheduled = q->scheduleAt(start + 1, every);
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::thread poster([&] {
        while (!stop) {
            q->async([] {});
            ++posted;
            std::this_thread::yield();
        }
    });
    while (posted < 100) std::this_thread::yield();
    // 20 rounds of 3 seconds make 60 due times, from start + 1 to start + 60.
    for (int round = 0; round < 20; ++round) q->advanceClock(*scope.clock, 3);
    stop = true;
    poster.join();
    // The last run left one more task scheduled; it refers to locals of this test and must not
    // outlive them.
    q->cancel(scheduled);
    q->drain();
    ASSERT_EQ(fired.size(), 60u);
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_DOUBLE_EQ(fired[i], start + 1.0 + i);
}

TEST(MainQueue, CancelledDelayedTaskNeverRuns) {
    ManualClockScope scope;
    auto q = mainQueue();
    bool ran = false;
    uint64_t id = q->scheduleAt(scope.clock->uptime() + 2, [&] { ran = true; });
    q->cancel(id);
    // Past the due time of 2, so only the cancel can have kept the task from running.
    scope.clock->advance(3);
    q->drain();
    EXPECT_FALSE(ran);
}

TEST(MainQueue, ClockMovedFromAnotherThreadWakesTheLoop) {
    ManualClockScope scope;
    auto q = mainQueue();
    std::atomic<bool> fired{false};
    q->after(30, [&] { fired = true; });
    // 30 manual seconds pass at once, so the real timeout of 10 seconds is ample as long as the
    // move is noticed.
    std::thread mover([&] { scope.clock->advance(30); });
    EXPECT_TRUE(q->runUntil([&] { return fired.load(); }, 10));
    mover.join();
}

TEST(MainQueue, AfterOnTheSystemClockFires) {
    auto q = mainQueue();
    bool fired = false;
    q->after(0.01, [&] { fired = true; });
    EXPECT_TRUE(q->runUntil([&] { return fired; }, 10));
}

TEST(MainQueue, RunUntilTimesOutWithFalse) {
    EXPECT_FALSE(mainQueue()->runUntil([] { return false; }, 0.02));
}

TEST(MainQueue, LoopThreadRunsTasksWhileATestWaitsBeside) {
    auto q = mainQueue();
    q->startThread();
    std::atomic<bool> onMain{false}, done{false};
    q->async([&] {
        onMain = q->isMainThread();
        done = true;
    });
    // Either thread may run the task, depending on whether the loop thread has begun to pump;
    // isMainThread() holds on whichever does.
    EXPECT_TRUE(q->runUntil([&] { return done.load(); }, 10));
    EXPECT_TRUE(onMain);
    // Joins the loop thread, which gives up the pumping role, so the plain bool below is touched
    // by one thread only.
    q->stopThread();
    // After the loop thread ends, a test pumps again.
    bool again = false;
    q->async([&] { again = true; });
    EXPECT_TRUE(q->runUntil([&] { return again; }, 10));
}

TEST(MainQueue, RunUntilNestsInsideATask) {
    auto q = mainQueue();
    bool inner = false, outer = false;
    q->async([&] {
        q->async([&] { inner = true; });
        // This thread already pumps, so the nested call goes on running tasks, and inner is set
        // while the outer task is unfinished.
        q->runUntil([&] { return inner; }, 10);
        outer = true;
    });
    EXPECT_TRUE(q->runUntil([&] { return outer; }, 10));
    EXPECT_TRUE(inner);
}

TEST(Clock, UptimeFollowsBootTime) {
    SystemClock c;
    double before = bootTimeSeconds();
    double u = c.uptime();
    double after = bootTimeSeconds();
    EXPECT_LE(before, u);
    EXPECT_LE(u, after);
    // CLOCK_BOOTTIME is also what /proc/uptime reports (it counts suspend).
    FILE *f = fopen("/proc/uptime", "r");
    ASSERT_NE(f, nullptr);
    double proc = 0;
    ASSERT_EQ(fscanf(f, "%lf", &proc), 1);
    fclose(f);
    // The 5 seconds allow for the time between the two readings.
    EXPECT_NEAR(proc, u, 5.0);
}

TEST(Clock, ManualClockMovesOnlyWhenTold) {
    ManualClockScope scope;
    double u = Clock::current()->uptime(), w = Clock::current()->wallNow();
    // Real time passing between two readings must not show.
    EXPECT_EQ(Clock::current()->uptime(), u);
    scope.clock->advance(60);
    EXPECT_EQ(Clock::current()->uptime(), u + 60);
    EXPECT_EQ(Clock::current()->wallNow(), w + 60);
}
