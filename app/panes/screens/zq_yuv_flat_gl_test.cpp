// Where the planes of a picture lie in the buffer the YUV views take, and
// which buffers they refuse.
#include "app/panes/screens/zq_yuv_flat_gl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ZQYuv420pLayout, PlanesOfOddAndEvenSizes) {
  struct Case {
    int w, h, cw, ch;
    int64_t u, v, frame;
  } cases[] = {
      {640, 360, 320, 180, 230400, 288000, 345600},
      {353, 289, 176, 144, 102017, 127521, 153025},
      {1279, 720, 639, 360, 920880, 1151100, 1381320},
      {1, 1, 0, 0, 1, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const ZQYuv420pLayout l = ZQYuv420pLayout::of(c.w, c.h);
    ASSERT_TRUE(l.valid());
    EXPECT_EQ(l.chromaWidth, c.cw);
    EXPECT_EQ(l.chromaHeight, c.ch);
    EXPECT_EQ(l.uOffset, c.u);
    EXPECT_EQ(l.vOffset, c.v);
    EXPECT_EQ(l.frameSize, c.frame);
    // The V plane ends inside the frame.
    EXPECT_LE(l.vOffset + int64_t{l.chromaWidth} * l.chromaHeight, l.frameSize);
  }
}

TEST(ZQYuv420pLayout, RefusesWhatDoesNotFit) {
  std::vector<uint8_t> buffer(345600);
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(640, 360);
  EXPECT_TRUE(l.fits(buffer.data(), buffer.size(), 4096));
  EXPECT_FALSE(l.fits(buffer.data(), buffer.size() - 1, 4096));  // one byte short
  EXPECT_FALSE(l.fits(nullptr, buffer.size(), 4096));
  EXPECT_FALSE(l.fits(buffer.data(), buffer.size(), 639));  // beyond the texture limit
  EXPECT_FALSE(ZQYuv420pLayout::of(360, 640).fits(buffer.data(), buffer.size(), 639));
  for (auto size : {std::pair<int64_t, int64_t>{0, 360}, {640, -1}, {int64_t{1} << 17, 2}}) {
    EXPECT_FALSE(ZQYuv420pLayout::of(size.first, size.second).valid());
    EXPECT_FALSE(
        ZQYuv420pLayout::of(size.first, size.second).fits(buffer.data(), buffer.size(), 1 << 20));
  }
}

}  // namespace
