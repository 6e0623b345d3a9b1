#pragma once
// The bytes the app has received since the traffic timer last took them:
// the live stream callbacks and the talk callback add to it on the SDKs'
// threads, the app shell's traffic timer takes the sum on the main thread.
// One process-wide atomic: a take returns and resets in one step, so bytes
// added meanwhile are kept for the next take.

#include <cstdint>

class ZQNetworkTrafficCounter {
 public:
  // Counts `bytes` (nothing for a negative count).
  static void add(int64_t bytes);
  // The bytes counted since the last take, and the count back to 0.
  static int64_t take();
};
