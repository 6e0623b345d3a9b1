#include "app/playback/zq_record_type_filter_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace zq_playback;

ZQRecordingsScreen filterShape(double w, double h, int32_t mw = 0, int32_t mh = 0) {
  return {w, h, mw, mh, ""};
}

bool filterInside(const ZQRecordingsRect &inner, const ZQRecordingsRect &outer) {
  return inner.x >= 0 && inner.y >= 0 && inner.right() <= outer.width &&
         inner.bottom() <= outer.height;
}

TEST(RecordFilterLayout, ThePanelLeavesTheHomeIndicatorItsRoom) {
  struct Case {
    ZQRecordingsScreen screen;
    double height, confirmBottom;
  };
  const Case cases[] = {
      {filterShape(375, 812, 1125, 2436), 342, 34},
      {filterShape(390, 844, 1170, 2532), 342, 34},
      {filterShape(1024, 1366, 2048, 2732), 328, 20},
      {filterShape(834, 1194, 1668, 2388), 328, 20},
      {filterShape(375, 667, 750, 1334), 308, 0},
      {filterShape(320, 480, 640, 960), 308, 0},
      {filterShape(320, 480), 308, 0},  // no mode reported
  };
  for (const Case &c : cases) {
    EXPECT_EQ(zqRecordFilterPanelHeight(c.screen), c.height) << c.screen.modeWidth;
    EXPECT_EQ(zqRecordFilterConfirmBottom(c.screen), c.confirmBottom) << c.screen.modeWidth;
    // The sheet sits on the bottom edge, its confirm bar that far above it.
    const ZQRecordFilterFrames f =
        zqRecordFilterPortraitFrames(c.screen.width, c.screen.height, c.height, c.confirmBottom);
    EXPECT_EQ(f.panel, (ZQRecordingsRect{0, c.screen.height - c.height, c.screen.width, c.height}));
    EXPECT_EQ(f.panel.height - f.confirm.bottom(), c.confirmBottom);
    EXPECT_EQ(f.confirm.width, c.screen.width);
    // Title, then the rows one under the other, clear of the confirm bar.
    EXPECT_EQ(f.rows[0].caption.y, f.title.bottom());
    for (size_t i = 1; i < f.rows.size(); ++i)
      EXPECT_EQ(f.rows[i].box.y, f.rows[i - 1].box.bottom());
    EXPECT_LE(f.rows.back().box.bottom(), f.confirm.y);
    for (const ZQRecordFilterRow &row : f.rows) {
      EXPECT_TRUE(filterInside(row.box, f.panel)) << row.box;
      EXPECT_LE(row.caption.right(), row.box.x);
    }
  }
}

TEST(RecordFilterLayout, TheLandscapeCardIsCentredAndHoldsItsRows) {
  for (const auto &[w, h] : {std::pair{844.0, 390.0}, {480.0, 320.0}, {1366.0, 1024.0}}) {
    const ZQRecordFilterFrames f = zqRecordFilterLandscapeFrames(w, h);
    EXPECT_EQ(f.panel.x * 2 + f.panel.width, w);
    EXPECT_EQ(f.panel.y * 2 + f.panel.height, h);
    EXPECT_GE(f.panel.y, 0) << w;
    EXPECT_EQ(f.title, ZQRecordingsRect{});
    EXPECT_LE(f.rows.back().box.bottom(), f.confirm.y);
    EXPECT_TRUE(filterInside(f.confirm, f.panel)) << f.confirm;
    EXPECT_EQ(f.confirm.x * 2 + f.confirm.width, f.panel.width);
    for (const ZQRecordFilterRow &row : f.rows) EXPECT_TRUE(filterInside(row.box, f.panel));
  }
}

}  // namespace
