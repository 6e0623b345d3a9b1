/*
 * Keeps one process-wide byte count; relaxed ordering is enough because no other data is handed
 * over through it.
 */
#include "app/system/zq_network_traffic_counter.h"

#include <atomic>

namespace {
std::atomic<int64_t> g_trafficBytes{0};
}  // namespace

void ZQNetworkTrafficCounter::add(int64_t bytes) {
  if (bytes > 0) g_trafficBytes.fetch_add(bytes, std::memory_order_relaxed);
}

int64_t ZQNetworkTrafficCounter::take() {
  return g_trafficBytes.exchange(0, std::memory_order_relaxed);
}
