// What the plan builder (ud_plan.cpp) and the replay (ud_replay.cpp) share.
#ifndef FISHEYE_UD_PLAN_SHARED_H
#define FISHEYE_UD_PLAN_SHARED_H

#include <cstdint>

namespace ud_plan {

// Rows [first, end) of band k of a pane `rows` high.
inline void band_rows(int32_t rows, int k, int32_t *first, int32_t *end) {
  const int32_t step = rows / 4;
  *first = k * step;
  *end = k == 3 ? rows : (k + 1) * step;
}

// Whether the processor picks bytes out of two 64-byte registers by index
// (and loads and stores bytes under a mask).
inline bool byte_picks() {
  static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512vbmi");
  return yes;
}

// Whether the processor shuffles bytes within 16-byte lanes of 32-byte
// registers (and blends them by byte).
inline bool byte_shuffles() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

// Windows either half of a shuffled tile reads at most; a tile whose samples
// need more keeps one offset a lane.
constexpr uint32_t kShuffleWindows = 15;

// Columns of a pane's blocks (see block_columns).
constexpr int32_t kTileColumns = 32;
constexpr int32_t kNarrowTileColumns = 16;
constexpr int32_t kAcrossTileColumns = 128;

// A round's panes cut into chunks of rows that the workers and the caller
// take in turn, so that a worker the machine holds back delays no one.
constexpr int32_t kChunkRows = 32;

}  // namespace ud_plan

#endif
