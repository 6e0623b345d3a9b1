// The traffic counter's adds from many media threads, against a bare
// std::atomic fetch_add loop doing the same adds.
//
//   traffic_adder_bench [--threads T] [--adds N] [--runs R]
//
// T threads (16 by default, as many as the live view's panes) each add N
// buffer lengths to the counter the stream callbacks use
// (ZQNetworkTrafficCounter::add) while one thread takes the sum now and then
// as the traffic tick does; then the same with a plain atomic and
// fetch_add. Checks that every byte was taken once. Prints the medians
// "threads=T adds=N counter_ns=... bare_ns=... ratio=... peak_kb=..."
// (nanoseconds per add, wall time over all adds).
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "app/system/zq_network_traffic_counter.h"

namespace {

using BenchClock = std::chrono::steady_clock;

long peakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Nanoseconds per add of T threads doing N adds each through `add`, with a
// taker beside them; `taken` gets every byte taken.
double timeAdds(int threads, int adds, const std::function<void(int64_t)> &add,
                const std::function<int64_t()> &take, int64_t &taken) {
  std::atomic<bool> go{false};
  std::atomic<int> running{threads};
  taken = take();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      const int64_t bytes = 1000 + t;
      for (int i = 0; i < adds; ++i) add(bytes);
      --running;
    });
  const auto t0 = BenchClock::now();
  go = true;
  while (running.load() > 0) {
    taken += take();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  for (auto &p : pool) p.join();
  const double ns = std::chrono::duration<double, std::nano>(BenchClock::now() - t0).count();
  taken += take();
  return ns / (double(threads) * adds);
}

}  // namespace

int main(int argc, char **argv) {
  int threads = 16, adds = 2000000, runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--threads"))
      threads = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--adds"))
      adds = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--runs"))
      runs = std::atoi(argv[i + 1]);
  }
  if (threads <= 0 || adds <= 0 || runs <= 0) {
    std::fprintf(stderr, "usage: %s [--threads T] [--adds N] [--runs R]\n", argv[0]);
    return 2;
  }
  int64_t expected = 0;
  for (int t = 0; t < threads; ++t) expected += int64_t(1000 + t) * adds;

  static std::atomic<int64_t> bare{0};
  std::vector<double> counterNs, bareNs;
  for (int r = 0; r < runs; ++r) {
    int64_t taken = 0;
    counterNs.push_back(timeAdds(
        threads, adds, [](int64_t b) { ZQNetworkTrafficCounter::add(b); },
        [] { return ZQNetworkTrafficCounter::take(); }, taken));
    if (taken != expected) {
      std::fprintf(stderr, "counter took %lld of %lld bytes\n", (long long)taken,
                   (long long)expected);
      return 1;
    }
    bareNs.push_back(timeAdds(
        threads, adds, [](int64_t b) { bare.fetch_add(b, std::memory_order_relaxed); },
        [] { return bare.exchange(0, std::memory_order_relaxed); }, taken));
    if (taken != expected) {
      std::fprintf(stderr, "bare atomic took %lld of %lld bytes\n", (long long)taken,
                   (long long)expected);
      return 1;
    }
  }
  const double c = median(counterNs), b = median(bareNs);
  std::printf("threads=%d adds=%d counter_ns=%.2f bare_ns=%.2f ratio=%.2f peak_kb=%ld\n", threads,
              adds, c, b, c / b, peakKb());
  return 0;
}
