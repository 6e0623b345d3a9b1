/*
 * Checks the byte counter first on one thread, then with eight adders running against a taker.
 */
#include "app/system/zq_network_traffic_counter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(ZQNetworkTrafficCounter, TakeReturnsTheSumAndStartsAgainFromZero) {
  // The counter is shared by the whole process, so what earlier code left in it is dropped first.
  ZQNetworkTrafficCounter::take();
  ZQNetworkTrafficCounter::add(1500);
  ZQNetworkTrafficCounter::add(-20);  // not a count
  ZQNetworkTrafficCounter::add(0);
  ZQNetworkTrafficCounter::add(36);
  EXPECT_EQ(ZQNetworkTrafficCounter::take(), 1536);
  EXPECT_EQ(ZQNetworkTrafficCounter::take(), 0);
}

// Adders on several threads while a taker empties the counter: every byte
// lands in exactly one take.
TEST(ZQNetworkTrafficCounter, NoByteIsLostOrCountedTwiceUnderConcurrentAddsAndTakes) {
  ZQNetworkTrafficCounter::take();
  constexpr int kThreads = 8, kAdds = 20000;
  std::atomic<bool> adding{true};
  int64_t taken = 0;
  // Only this thread writes `taken` until it is joined, so a plain integer will do.
  std::thread taker([&] {
    while (adding.load()) taken += ZQNetworkTrafficCounter::take();
  });
  std::vector<std::thread> adders;
  for (int t = 0; t < kThreads; ++t)
    adders.emplace_back([t] {
      for (int i = 0; i < kAdds; ++i) ZQNetworkTrafficCounter::add(t + 1);
    });
  for (auto &a : adders) a.join();
  adding.store(false);
  taker.join();
  // Picks up bytes added after the taker's last round.
  taken += ZQNetworkTrafficCounter::take();
  // Threads add 1 to 8 per call, 36 a round, so 20000 rounds make 720000.
  EXPECT_EQ(taken, int64_t{kAdds} * (kThreads * (kThreads + 1) / 2));
}
