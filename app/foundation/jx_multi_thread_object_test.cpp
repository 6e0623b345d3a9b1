/*
 * Exercises the wrapper with calls from eight threads at once and with a call nested inside
 * another, checking order, default answers and results.
 */
#include "app/foundation/jx_multi_thread_object.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(JXMultiThreadObject, CallsRunInOrderOneAtATime) {
  JXMultiThreadObject<std::vector<int>> w;
  EXPECT_EQ(w.perform([](std::vector<int> &v) { return v.size(); }), 0u);  // no container yet
  w.setContainer(std::make_shared<std::vector<int>>());
  std::vector<std::thread> ts;
  for (int t = 0; t < 8; ++t)
    ts.emplace_back([&] {
      for (int i = 0; i < 200; ++i) w.perform([](std::vector<int> &v) { v.push_back(1); });
    });
  for (auto &t : ts) t.join();
  for (int i = 0; i < 3; ++i) w.perform([i](std::vector<int> &v) { v.push_back(100 + i); });
  // The three adds above may still be queued when this read is made. It lines up behind them, so
  // it sees 100, 101 and 102 at the end.
  auto tail = w.perform([](std::vector<int> &v) { return std::vector<int>(v.end() - 3, v.end()); });
  EXPECT_EQ(tail, (std::vector<int>{100, 101, 102}));
  // Joining the threads queued all 1600 ones before the last three adds, so the size is 8 * 200 +
  // 3 = 1603.
  EXPECT_EQ(w.perform([](std::vector<int> &v) { return v.size(); }), 8u * 200u + 3u);
}

TEST(JXMultiThreadObject, CallWithResultFromTheQueueDoesNotDeadlock) {
  JXMultiThreadObject<int> w;
  w.setContainer(std::make_shared<int>(5));
  // The outer operation runs on the queue's own thread, so the inner one runs in place: 5 + 1 from
  // the inner, plus x = 5, gives 11.
  int inner = w.perform([&](int &x) { return w.perform([](int &y) { return y + 1; }) + x; });
  EXPECT_EQ(inner, 11);
  EXPECT_EQ(w.description(), "5");
}

}  // namespace
