// Where a pane draws its picture: the letterbox rectangle over a table of
// pane and picture shapes, the H-NVR sample aspect, and the zoom's window.
#include "app/panes/zq_pane_letterbox.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ZQPaneLetterbox, FitsThePicturesDisplayShapeCentredInTheArea) {
  struct Case {
    const char *what;
    int64_t aw, ah, pw, ph;
    ZQSampleAspect sar;
    ZQPaneRect want;
  } cases[] = {
      {"16:9 in 4:3: bars above and below", 400, 300, 1920, 1080, {}, {0, 37, 400, 225}},
      {"16:9 in a square", 300, 300, 1280, 720, {}, {0, 65, 300, 169}},
      {"4:3 in 16:9: bars left and right", 320, 180, 640, 480, {}, {40, 0, 240, 180}},
      {"portrait in landscape, half up", 400, 200, 1080, 1920, {}, {143, 0, 113, 200}},
      {"equal shape fills", 640, 360, 1920, 1080, {}, {0, 0, 640, 360}},
      {"equal at another scale", 318, 178, 318, 178, {}, {0, 0, 318, 178}},
      {"odd spare: one more pixel right", 101, 50, 2, 1, {}, {0, 0, 100, 50}},
      {"odd spare below", 100, 51, 2, 1, {}, {0, 0, 100, 50}},
      {"odd picture rounded to the nearest", 100, 100, 353, 289, {}, {0, 9, 100, 82}},
      {"a 1-pixel area", 1, 1, 1920, 1080, {}, {0, 0, 1, 1}},
      {"a sliver keeps a pixel", 1000, 2, 1, 4000, {}, {499, 0, 1, 2}},
      {"SAR 2:1 widens a half-width picture", 320, 180, 960, 1080, {2, 1}, {0, 0, 320, 180}},
      {"SAR 16:15 makes 720x576 4:3", 400, 300, 720, 576, {16, 15}, {0, 0, 400, 300}},
      {"SAR 1:2 narrows", 200, 100, 200, 100, {1, 2}, {50, 0, 100, 100}},
      {"no picture size fills", 400, 300, 0, 1080, {}, {0, 0, 400, 300}},
      {"negative picture fills", 400, 300, -16, 9, {}, {0, 0, 400, 300}},
      {"a SAR of zero fills", 400, 300, 1920, 1080, {0, 1}, {0, 0, 400, 300}},
      {"a negative SAR fills", 400, 300, 1920, 1080, {-1, 1}, {0, 0, 400, 300}},
      {"no area width", 0, 300, 1920, 1080, {}, {}},
      {"no area height", 400, 0, 1920, 1080, {}, {}},
      {"an absurd picture side fills", 400, 300, int64_t{1} << 40, 1080, {}, {0, 0, 400, 300}},
  };
  for (const Case &c : cases) {
    const ZQPaneRect got = zqPaneLetterbox(c.aw, c.ah, c.pw, c.ph, c.sar);
    EXPECT_EQ(got, c.want) << c.what << ": got " << got.x << "," << got.y << " " << got.width << "x"
                           << got.height;
  }
}

TEST(ZQPaneLetterbox, APortraitPictureOfAnHnvrIsTwiceAsWideAsStored) {
  EXPECT_EQ(zqPaneSampleAspect(960, 1080, true), (ZQSampleAspect{2, 1}));
  EXPECT_EQ(zqPaneSampleAspect(960, 1080, false), ZQSampleAspect{});
  EXPECT_EQ(zqPaneSampleAspect(1920, 1080, true), ZQSampleAspect{});
  EXPECT_EQ(zqPaneSampleAspect(1080, 1080, true), ZQSampleAspect{});
  EXPECT_EQ(zqPaneSampleAspect(0, 1080, true), ZQSampleAspect{});
}

TEST(ZQPaneLetterbox, TheZoomWindowStaysInsideThePicture) {
  struct Case {
    float ratio, x, y;
    ZQPaneZoomWindow want;
  } cases[] = {
      {1, 0.2f, 0.3f, {0, 1, 1}},
      {0.5f, 0.5f, 0.5f, {0, 1, 1}},
      {2, 0.5f, 0.5f, {0.25f, 0.75f, 0.5f}},
      {2, 0.9f, 0.5f, {0.5f, 0.75f, 0.5f}},  // past the right edge
      {2, 0.1f, 0.1f, {0, 0.5f, 0.5f}},      // past the left and bottom
      {4, 0.5f, 0.95f, {0.375f, 1, 0.25f}},  // past the top
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqPaneZoomWindow(c.ratio, c.x, c.y), c.want) << c.ratio << " " << c.x << "," << c.y;
}

}  // namespace
