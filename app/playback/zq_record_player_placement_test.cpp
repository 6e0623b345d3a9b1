// The placement of a pane's picture in its view, as a table: portrait
// pictures keep their aspect (unless the device is an H-NVR), full screen
// keeps it across the width, the rest fills the view; a view already placed
// stays.
#include "app/playback/zq_record_player_placement.h"

#include <gtest/gtest.h>

namespace {

using zq_playback::playerPlacement;
using zq_playback::ZQPlayerContentMode;
using zq_playback::ZQPlayerPlacement;

constexpr auto kFit = ZQPlayerContentMode::AspectFit;
constexpr auto kFill = ZQPlayerContentMode::ScaleToFill;

TEST(RecordPlacement, PlacementTable) {
  struct Case {
    int32_t w, h;
    double vw, vh;
    bool hnvr, full;
    ZQPlayerPlacement now;
    std::optional<ZQPlayerPlacement> want;
  };
  const ZQPlayerPlacement fresh{};
  const ZQPlayerPlacement filled{0.5, 0.5, 0.5, 0.5, kFill};
  const Case cases[] = {
      // No picture yet.
      {0, 360, 400, 300, false, false, fresh, std::nullopt},
      {640, 0, 400, 300, false, true, fresh, std::nullopt},
      // Portrait picture in a wide view: bars left and right.
      {360, 640, 400, 320, false, false, fresh, ZQPlayerPlacement{110, 110, 0.5, 0.5, kFit}},
      // ... already placed so: unchanged.
      {360, 640, 400, 320, false, false, ZQPlayerPlacement{1, 110, 0.5, 9, kFill}, std::nullopt},
      // Portrait picture in a narrower view: bars above and below.
      {360, 640, 180, 400, false, false, fresh, ZQPlayerPlacement{0.5, 0.5, 40, 40, kFit}},
      // An H-NVR's portrait picture fills the view, also in full screen: the width rules.
      {360, 640, 400, 320, true, false, fresh, filled},
      {360, 640, 400, 320, true, true, fresh,
       ZQPlayerPlacement{0.5, 0.5, -1760.0 / 9, -1760.0 / 9, kFit}},
      // Full screen: the picture across the width, centred.
      {640, 360, 1080, 1920, false, true, fresh, ZQPlayerPlacement{0.5, 0.5, 656.25, 656.25, kFit}},
      {640, 360, 1080, 1920, false, true, ZQPlayerPlacement{0.5, 0.5, 656.25, 0, kFill},
       std::nullopt},
      // Otherwise the view is filled, once.
      {640, 360, 400, 300, false, false, fresh, filled},
      {640, 360, 400, 300, false, false, filled, std::nullopt},
      {640, 360, 400, 300, false, false, ZQPlayerPlacement{0.5, 0.5, 110, 110, kFit}, std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(i);
    auto got = playerPlacement(c.w, c.h, c.vw, c.vh, c.hnvr, c.full, c.now);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) continue;
    EXPECT_DOUBLE_EQ(got->left, c.want->left);
    EXPECT_DOUBLE_EQ(got->right, c.want->right);
    EXPECT_DOUBLE_EQ(got->top, c.want->top);
    EXPECT_DOUBLE_EQ(got->bottom, c.want->bottom);
    EXPECT_EQ(got->contentMode, c.want->contentMode);
  }
}

}  // namespace
