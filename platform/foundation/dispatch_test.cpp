#include "platform/foundation/dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/main_queue.h"

using namespace platform;

namespace {
// Waits (without a clock) until every one of `n` parties has arrived.
struct Rendezvous {
    explicit Rendezvous(int n) : n(n) {}
    void arriveAndWait() {
        std::unique_lock<std::mutex> lock(m);
        if (++arrived == n) cv.notify_all();
        cv.wait(lock, [&] { return arrived >= n; });
    }
    int n;
    int arrived = 0;
    std::mutex m;
    std::condition_variable cv;
};

// Tracks how many run at once.
struct Gauge {
    void enter() {
        int now = ++current;
        int seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
    void leave() { --current; }
    std::atomic<int> current{0}, peak{0};
};
}  // namespace

TEST(Dispatch, SixtyFourTasksThatWaitForEachOtherAllFinishOnTheGlobalQueues) {
    Rendezvous all(64);
    auto group = DispatchGroup::create();
    std::atomic<int> finished{0};
    for (int i = 0; i < 64; ++i)
        group->async(DispatchQueue::global(), [&] {
            all.arriveAndWait();
            ++finished;
        });
    ASSERT_TRUE(group->wait(60));
    EXPECT_EQ(finished, 64);
    EXPECT_GE(WorkPool::shared().peakThreadCount(), 64u);
}

TEST(Dispatch, OperationQueueOfTenNeverRunsElevenAtOnce) {
    OperationQueue q(10);
    Gauge gauge;
    std::atomic<int> done{0};
    // The first ten block until all ten are in, so the limit is reached.
    Rendezvous firstTen(10);
    for (int i = 0; i < 100; ++i)
        q.addOperation([&, i] {
            gauge.enter();
            if (i < 10) firstTen.arriveAndWait();
            std::this_thread::yield();
            gauge.leave();
            ++done;
        });
    q.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(done, 100);
    EXPECT_EQ(gauge.peak, 10);
    EXPECT_EQ(q.operationCount(), 0u);
}

TEST(Dispatch, OperationQueueRunsInOrderAtWidthOne) {
    OperationQueue q(1);
    std::vector<int> order;
    for (int i = 0; i < 50; ++i) q.addOperation([&, i] { order.push_back(i); });
    q.waitUntilAllOperationsAreFinished();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

TEST(Dispatch, CancelAllDropsTheOperationsNotStarted) {
    OperationQueue q(1);
    std::mutex gate;
    gate.lock();
    std::atomic<int> ran{0};
    q.addOperation([&] {
        std::lock_guard<std::mutex> l(gate);
        ++ran;
    });
    for (int i = 0; i < 5; ++i) q.addOperation([&] { ++ran; });
    q.cancelAllOperations();
    gate.unlock();
    q.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, 1);
}

TEST(Dispatch, SerialQueueRunsOneAtATimeInOrder) {
    auto q = DispatchQueue::serial("test.serial");
    Gauge gauge;
    std::vector<int> order;
    for (int i = 0; i < 200; ++i)
        q->async([&, i] {
            gauge.enter();
            order.push_back(i);
            gauge.leave();
        });
    q->sync([] {});
    EXPECT_EQ(gauge.peak, 1);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
}

TEST(Dispatch, BarrierRunsAloneAfterEverythingBeforeIt) {
    auto q = DispatchQueue::concurrent("test.concurrent");
    std::atomic<int> before{0}, after{0};
    std::atomic<bool> barrierSawAll{false}, overlap{false};
    std::atomic<bool> inBarrier{false};
    for (int i = 0; i < 20; ++i)
        q->async([&] {
            if (inBarrier) overlap = true;
            ++before;
        });
    q->asyncBarrier([&] {
        inBarrier = true;
        barrierSawAll = before == 20 && after == 0;
        std::this_thread::yield();
        inBarrier = false;
    });
    for (int i = 0; i < 20; ++i)
        q->async([&] {
            if (inBarrier) overlap = true;
            ++after;
        });
    q->syncBarrier([] {});
    EXPECT_TRUE(barrierSawAll);
    EXPECT_FALSE(overlap);
    EXPECT_EQ(after, 20);
}

TEST(Dispatch, GroupWaitsAndNotifiesOnceAllLeft) {
    auto group = DispatchGroup::create();
    auto q = DispatchQueue::concurrent("test.group");
    std::atomic<int> n{0};
    for (int i = 0; i < 10; ++i) group->async(q, [&] { ++n; });
    std::atomic<int> notifiedAt{-1};
    bool onMain = false;
    group->notify(mainQueue(), [&] {
        notifiedAt = n.load();
        onMain = mainQueue()->isMainThread();
    });
    ASSERT_TRUE(mainQueue()->runUntil([&] { return notifiedAt >= 0; }, 30));
    EXPECT_EQ(notifiedAt, 10);
    EXPECT_TRUE(onMain);
    // A held group times out; an extra leave is ignored.
    group->enter();
    EXPECT_FALSE(group->wait(0.01));
    group->leave();
    group->leave();
    EXPECT_TRUE(group->wait(0));
}

TEST(Dispatch, OnceRunsOnceAcrossThreads) {
    OnceFlag flag;
    std::atomic<int> runs{0};
    Rendezvous start(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            start.arriveAndWait();
            dispatchOnce(flag, [&] { ++runs; });
        });
    for (auto &t : threads) t.join();
    EXPECT_EQ(runs, 1);
}

TEST(Dispatch, CurrentQueueIsTheOneTheCallerRunsOn) {
    auto serial = DispatchQueue::serial("current.serial");
    auto global = DispatchQueue::global(QueuePriority::High);
    auto fallback = DispatchQueue::global(QueuePriority::Default);

    // Off any queue: a plain thread has no queue of its own.
    std::shared_ptr<TaskQueue> offQueue;
    std::thread([&] { offQueue = currentQueue(); }).join();
    EXPECT_EQ(offQueue, fallback);

    std::shared_ptr<TaskQueue> onSerial, onGlobal, afterNested;
    serial->sync([&] {
        // A sync task sent from here runs elsewhere and does not change ours.
        global->sync([&] { onGlobal = currentQueue(); });
        onSerial = currentQueue();
    });
    EXPECT_EQ(onSerial, serial);
    EXPECT_EQ(onGlobal, global);

    std::shared_ptr<TaskQueue> onMain;
    mainQueue()->async([&] { onMain = currentQueue(); });
    ASSERT_TRUE(mainQueue()->runUntil([&] { return onMain != nullptr; }, 5));
    EXPECT_EQ(onMain, mainQueue());

    // Once its task has ended, the pool thread belongs to no queue again.
    serial->sync([&] {});
    global->sync([&] { afterNested = currentQueue(); });
    EXPECT_EQ(afterNested, global);
}
