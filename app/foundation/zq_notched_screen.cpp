/*
 * Looks for an exact match of width and height in a fixed table, so landscape 2436 by 1125 gives
 * false.
 */
#include "app/foundation/zq_notched_screen.h"

bool zqIsNotchedScreenPixelSize(int32_t width, int32_t height) {
  static constexpr int32_t kNotchedModes[][2] = {{828, 1792},  {1125, 2436}, {1242, 2688},
                                                 {1080, 2340}, {1170, 2532}, {1284, 2778}};
  for (const auto &m : kNotchedModes)
    if (m[0] == width && m[1] == height) return true;
  return false;
}
