/*
 * Checks FlagLock across threads: a release by another thread, a repeated release, tries that fail
 * while the lock is held, and a blocked waiter that wakes.
 */
#include "platform/foundation/flag_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/foundation/dispatch.h"

using namespace platform;

TEST(FlagLock, TakenOnOneThreadReleasedOnAnother) {
    FlagLock lock;
    std::thread taker([&] { lock.lock(); });
    taker.join();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_FALSE(lock.tryLock());
    std::thread releaser([&] { lock.unlock(); });
    releaser.join();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(lock.tryLock());
    lock.unlock();
}

TEST(FlagLock, SecondReleaseIsHarmless) {
    FlagLock lock;
    lock.lock();
    lock.unlock();
    lock.unlock();
    EXPECT_TRUE(lock.tryLock());
    EXPECT_FALSE(lock.tryLock());  // the extra release did not let two in
    lock.unlock();
}

TEST(FlagLock, TryAndTimedTakeFailWhileHeld) {
    FlagLock lock;
    lock.lock();
    // Starts at -1, which neither outcome stores, so a 0 can only come from a failed tryLock().
    std::atomic<int> got{-1};
    std::thread other([&] { got = lock.tryLock() ? 1 : 0; });
    other.join();
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(lock.lockBefore(0.01));
    lock.unlock();
    EXPECT_TRUE(lock.lockBefore(0.01));
    lock.unlock();
}

TEST(FlagLock, WaiterWakesWhenAnotherThreadReleases) {
    FlagLock lock;
    lock.lock();
    std::atomic<bool> entered{false};
    std::thread waiter([&] {
        lock.lock();
        entered = true;
    });
    // Released from a queue task, as the app's completions do.
    auto q = DispatchQueue::serial("test.release");
    q->sync([&] { lock.unlock(); });
    // The waiter ends only after lock() has returned to it, so `entered` is settled when it is
    // read; a missed wake would hang here.
    waiter.join();
    EXPECT_TRUE(entered);
    EXPECT_TRUE(lock.isLocked());
    lock.unlock();
}
