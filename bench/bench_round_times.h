#pragma once
// The start benches' bookkeeping: each round's stream times (ms, -1 for a
// stream that failed) give the round's mean and slowest, kept for the
// medians of the summary line.

#include <algorithm>
#include <vector>

struct BenchRoundTimes {
  struct Round {
    int ok = 0;
    double mean = 0, worst = 0;
  };
  std::vector<double> means, maxes;
  int failures = 0;

  Round add(const std::vector<double> &ms) {
    Round r;
    double sum = 0;
    for (double v : ms) {
      if (v < 0) {
        ++failures;
        continue;
      }
      sum += v;
      r.worst = std::max(r.worst, v);
      ++r.ok;
    }
    if (r.ok > 0) {
      r.mean = sum / r.ok;
      means.push_back(r.mean);
      maxes.push_back(r.worst);
    }
    return r;
  }
};

inline double benchMedian(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
