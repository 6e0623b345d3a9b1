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
// with nothing to hand on: each hand-over runs exactly once, in ticket
// order, never beside another.
TEST(OrderedHandOver, ConcurrentCompletersHandOnEachOnceInTicketOrder) {
  constexpr int kWorkers = 8;
  constexpr uint64_t kTickets = 4000;
  COrderedHandOver order;
  std::vector<uint64_t> tickets;
  for (uint64_t i = 0; i < kTickets; ++i) tickets.push_back(order.admit());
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
  std::vector<uint64_t> expected;
  for (uint64_t ticket = 0; ticket < kTickets; ++ticket) {
    if (handsOn(ticket)) expected.push_back(ticket);
  }
  EXPECT_EQ(log, expected);
  EXPECT_EQ(mostAtOnce.load(), 1);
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

}  // namespace ordered_hand_over_test
