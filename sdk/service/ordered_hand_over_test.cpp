// The ordered hand-over on its own, with threads of the test standing in for
// a server's workers.
#include "sdk/service/ordered_hand_over.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace ordered_hand_over_test {

using ns_RirIRE::COrderedHandOver;

// Many workers complete their tickets at once, in no particular order, some
// with nothing to hand on: each hand-over runs exactly once, in ticket order
// among its sender's, never beside another, whoever's it is.
TEST(OrderedHandOver, ConcurrentCompletersHandOnEachOnceInTicketOrder) {
  constexpr int kWorkers = 8;
  constexpr uint64_t kTickets = 4000;
  for (uint64_t senders : {1, 3}) {
    SCOPED_TRACE(senders);
    COrderedHandOver order;
    std::vector<uint64_t> tickets;
    for (uint64_t i = 0; i < kTickets; ++i) {
      tickets.push_back(order.admit("sender " + std::to_string(i % senders)));
    }
    std::shuffle(tickets.begin(), tickets.end(), std::mt19937(20270101));
    const auto handsOn = [](uint64_t ticket) { return ticket % 7 != 3; };
    std::vector<uint64_t> log;  // written by one hand-over at a time only
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
      workers.emplace_back([&, w] {
        for (size_t i = static_cast<size_t>(w); i < tickets.size(); i += kWorkers) {
          const uint64_t ticket = tickets[i];
          if (!handsOn(ticket)) {
            order.complete(ticket, {});
            continue;
          }
          order.complete(ticket, [&, ticket] {
            const int now = ++running;
            int seen = mostAtOnce.load();
            while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
            }
            log.push_back(ticket);
            --running;
          });
        }
      });
    }
    for (std::thread &worker : workers) worker.join();
    EXPECT_EQ(mostAtOnce.load(), 1);
    EXPECT_EQ(log.size(), kTickets - (kTickets + 3) / 7);
    for (uint64_t sender = 0; sender < senders; ++sender) {
      std::vector<uint64_t> got, expected;
      for (uint64_t ticket : log) {
        if (ticket % senders == sender) got.push_back(ticket);
      }
      for (uint64_t ticket = sender; ticket < kTickets; ticket += senders) {
        if (handsOn(ticket)) expected.push_back(ticket);
      }
      EXPECT_EQ(got, expected) << "sender " << sender;
    }
  }
}

// What a hand-over does to the order itself, while it runs on the completing
// thread: completing a later ticket queues that one behind it (the lock is
// not held meanwhile), and a restart drops what was pending and lets fresh
// tickets through.
TEST(OrderedHandOver, HandOverMayCompleteOrRestartWhileItRuns) {
  struct Case {
    const char *name;
    bool restartInside;
    std::vector<std::string> expected;
  };
  for (const Case &c : std::vector<Case>{
           {"complete", false, {"first begins", "first ends", "pending", "inner", "fresh"}},
           {"restart", true, {"first begins", "first ends", "fresh"}}}) {
    SCOPED_TRACE(c.name);
    COrderedHandOver order;
    const uint64_t first = order.admit();
    const uint64_t pending = order.admit();
    const uint64_t inner = order.admit();
    std::vector<std::string> log;
    auto held = std::make_shared<int>(0);
    order.complete(pending, [&log, held] { log.push_back("pending"); });
    order.complete(first, [&] {
      log.push_back("first begins");
      if (c.restartInside) order.restart();
      order.complete(inner, [&log, held] { log.push_back("inner"); });
      log.push_back("first ends");
    });
    // Whatever was dropped is freed, not kept.
    EXPECT_EQ(held.use_count(), 1);
    const uint64_t fresh = order.admit();
    order.complete(fresh, [&log] { log.push_back("fresh"); });
    EXPECT_EQ(log, c.expected);
  }
}

// Each sender's tickets go in their own order: a sender whose first ticket
// is still out holds back its own later ones only, and those follow it as
// soon as it completes.
TEST(OrderedHandOver, ASendersOpenTicketHoldsBackOnlyItsOwn) {
  COrderedHandOver order;
  std::vector<std::string> log;
  const uint64_t slow = order.admit("10.0.0.1");
  const uint64_t behind = order.admit("10.0.0.1");
  const uint64_t other = order.admit("10.0.0.2");
  const uint64_t otherNext = order.admit("10.0.0.2");
  order.complete(behind, [&] { log.push_back("behind"); });
  order.complete(otherNext, [&] { log.push_back("other next"); });
  order.complete(other, [&] { log.push_back("other"); });
  EXPECT_EQ(log, (std::vector<std::string>{"other", "other next"}));
  order.complete(slow, [&] { log.push_back("slow"); });
  EXPECT_EQ(log, (std::vector<std::string>{"other", "other next", "slow", "behind"}));
  // A restart drops a sender's pending ones; its fresh tickets go through.
  const uint64_t stale = order.admit("10.0.0.1");
  const uint64_t pending = order.admit("10.0.0.1");
  order.complete(pending, [&] { log.push_back("pending"); });
  order.restart();
  order.complete(stale, [&] { log.push_back("stale"); });
  order.complete(order.admit("10.0.0.1"), [&] { log.push_back("fresh"); });
  EXPECT_EQ(log.back(), "fresh");
  EXPECT_EQ(log.size(), 5u);
}

}  // namespace ordered_hand_over_test
