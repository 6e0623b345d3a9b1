/*
 * Checks who is told of a post, on which thread and until when. Most cases use a center of their
 * own on the stack and count handler calls, so observers of one test never hear another's posts.
 * The main-queue cases share the process-wide queue and have to run it themselves, with drain or
 * runUntil, before a queued handler is called.
 */
#include "platform/foundation/notification_center.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

using namespace platform;

TEST(NotificationCenter, DeliversOnThePostingThreadWithUserInfo) {
    NotificationCenter nc;
    struct Device {
        int id = 7;
    };
    std::vector<std::string> seen;
    auto token = nc.addObserver("EVENT_RELOAD_DEVICE_END", [&](const Notification &n) {
        seen.push_back(n.userInfo.value("deviceId").asString());
        auto d = n.userInfo.object<Device>("deviceInfo");
        seen.push_back(d ? std::to_string(d->id) : "none");
        // The stored pointer is a shared_ptr<Device>, so asking for an int finds another type and
        // gives null, which selects "typed".
        seen.push_back(n.userInfo.object<int>("deviceInfo") ? "wrong type" : "typed");
    });
    UserInfo info{{"deviceId", "dev-1"}, {"result", 0}};
    info.setObject("deviceInfo", std::make_shared<Device>());
    nc.post("EVENT_RELOAD_DEVICE_END", nullptr, info);
    // Matches no observer, so the list below keeps the three entries of the first post.
    nc.post("OTHER");
    EXPECT_EQ(seen, (std::vector<std::string>{"dev-1", "7", "typed"}));
}

TEST(NotificationCenter, TokenEndsTheObserver) {
    NotificationCenter nc;
    int n = 0;
    {
        auto token = nc.addObserver("N", [&](const Notification &) { ++n; });
        nc.post("N");
        EXPECT_EQ(nc.observerCount("N"), 1u);
    }
    nc.post("N");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(nc.observerCount("N"), 0u);
    // Moved tokens keep the observer; the moved-from one does nothing.
    ObserverToken kept;
    {
        auto t = nc.addObserver("N", [&](const Notification &) { ++n; });
        // The token t is left empty by the move, so its destructor at the end of this block
        // removes nothing.
        kept = std::move(t);
    }
    nc.post("N");
    EXPECT_EQ(n, 2);
    kept.remove();
    kept.remove();
    nc.post("N");
    EXPECT_EQ(n, 2);
}

TEST(NotificationCenter, ObserverRemovingItselfOrAnotherDuringDelivery) {
    NotificationCenter nc;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture them by reference and call remove() on them
    // during the post.
    ObserverToken first, second, third;
    first = nc.addObserver("N", [&](const Notification &) {
        calls.push_back("first");
        first.remove();  // itself
        third.remove();  // one not yet told
    });
    second = nc.addObserver("N", [&](const Notification &) {
        calls.push_back("second");
        second.remove();  // itself, after the others changed the list
    });
    third = nc.addObserver("N", [&](const Notification &) { calls.push_back("third"); });
    // The first post copies all three entries, then "first" clears the alive flags of itself and
    // "third", so only "second" is still told. The second post finds an empty list.
    nc.post("N");
    nc.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(nc.observerCount("N"), 0u);
}

TEST(NotificationCenter, ObserverAddingDuringDeliveryIsToldNextTime) {
    NotificationCenter nc;
    int later = 0;
    ObserverToken added;
    auto t = nc.addObserver("N", [&](const Notification &) {
        // On the first post the new entry joins the list after the copy was made, so later stays
        // 0. On the second it is active, is not added again, and raises later to 1.
        if (!added.active()) added = nc.addObserver("N", [&](const Notification &) { ++later; });
    });
    nc.post("N");
    EXPECT_EQ(later, 0);
    nc.post("N");
    EXPECT_EQ(later, 1);
}

TEST(NotificationCenter, SenderFilterAndAllNames) {
    NotificationCenter nc;
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
    int fromA = 0, all = 0;
    auto t1 = nc.addObserver(
        "N", [&](const Notification &) { ++fromA; }, a.get());
    auto t2 = nc.addObserver("", [&](const Notification &) { ++all; });
    // The sender filter lets through only the first of these three posts; the empty name takes
    // them all, including "M", which has no object.
    nc.post("N", a);
    nc.post("N", b);
    nc.post("M");
    EXPECT_EQ(fromA, 1);
    EXPECT_EQ(all, 3);
}

TEST(NotificationCenter, PostOnMainDeliversOnTheMainLoop) {
    NotificationCenter nc;
    std::atomic<int> delivered{0};
    std::atomic<bool> allOnMain{true};
    auto t = nc.addObserver("DEVICE_STATUS_CHANGED", [&](const Notification &n) {
        if (!mainQueue()->isMainThread()) allOnMain = false;
        EXPECT_EQ(n.userInfo.value("k").asInt(), 5);
        ++delivered;
    });
    std::thread poster([&] { nc.postOnMain("DEVICE_STATUS_CHANGED", nullptr, {{"k", 5}}); });
    poster.join();
    nc.postOnMain("DEVICE_STATUS_CHANGED", nullptr, {{"k", 5}});
    EXPECT_EQ(delivered, 0);  // never inside the call
    // Both posts, one from another thread and one from this one, are still queued here and run
    // while runUntil waits.
    ASSERT_TRUE(mainQueue()->runUntil([&] { return delivered == 2; }, 10));
    EXPECT_TRUE(allOnMain);
}

TEST(NotificationCenter, ObserverOnAQueueIsSkippedOnceRemoved) {
    NotificationCenter nc;
    int n = 0;
    auto t = nc.addObserver(
        "N", [&](const Notification &) { ++n; }, nullptr, mainQueue());
    nc.post("N");
    // The handler is already queued but has not run; the alive check inside the queued task is
    // what keeps n at 0.
    t.remove();
    mainQueue()->drain();
    EXPECT_EQ(n, 0);
    auto t2 = nc.addObserver(
        "N", [&](const Notification &) { ++n; }, nullptr, mainQueue());
    nc.post("N");
    EXPECT_TRUE(mainQueue()->runUntil([&] { return n == 1; }, 10));
}

TEST(NotificationCenter, ConcurrentPostsAndRemovals) {
    NotificationCenter nc;
    std::atomic<int> told{0};
    auto group = DispatchGroup::create();
    for (int i = 0; i < 8; ++i)
        group->async(DispatchQueue::global(), [&] {
            for (int k = 0; k < 200; ++k) {
                auto t = nc.addObserver("N", [&](const Notification &) { ++told; });
                nc.post("N");
            }
        });
    ASSERT_TRUE(group->wait(60));
    // Each of the 1600 posts reaches at least the observer its own thread has just added. Posts
    // from other threads may reach it too, so the total has a lower bound but no exact value.
    EXPECT_GE(told, 8 * 200);
    EXPECT_EQ(nc.observerCount("N"), 0u);
}
