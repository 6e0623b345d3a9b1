// A pane's picture kept scaled at the size its CPU view asked for, straight
// from the decoder's planes: what is refused, where the planes and the
// scaled picture lie, and that the scaling reads nothing past the
// decoder's planes.
#include "app/files/zq_pane_picture.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// Planes of one colour each, every plane's last byte the last of its page,
// an unmapped page after it: a read past a plane's end faults.
class GuardedPlanes {
 public:
  GuardedPlanes(int64_t width, int64_t height, uint8_t y, uint8_t u, uint8_t v) {
    const int64_t bytes[3] = {width * height, (width / 2) * (height / 2),
                              (width / 2) * (height / 2)};
    const uint8_t values[3] = {y, u, v};
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < 3; ++i) {
      const size_t pages = (static_cast<size_t>(bytes[i]) + page - 1) / page;
      size_[i] = (pages + 1) * page;
      void *at =
          mmap(nullptr, size_[i], PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      EXPECT_NE(at, MAP_FAILED);
      base_[i] = static_cast<uint8_t *>(at);
      EXPECT_EQ(mprotect(base_[i] + pages * page, page, PROT_NONE), 0);
      uint8_t *first = base_[i] + pages * page - static_cast<size_t>(bytes[i]);
      std::memset(first, values[i], static_cast<size_t>(bytes[i]));
      picture.plane[i] = first;
    }
    picture.width = width;
    picture.height = height;
    picture.lineSize[0] = width;
    picture.lineSize[1] = picture.lineSize[2] = width / 2;
  }
  ~GuardedPlanes() {
    for (int i = 0; i < 3; ++i) munmap(base_[i], size_[i]);
  }
  GuardedPlanes(const GuardedPlanes &) = delete;
  GuardedPlanes &operator=(const GuardedPlanes &) = delete;

  ZQStridedPicture picture;

 private:
  uint8_t *base_[3] = {};
  size_t size_[3] = {};
};

// Every byte of the scaled picture's `width` x `height` luma and half of
// that of chroma, where ZQPaneScaledPicture says they lie, is the value.
bool scaledIs(const ZQPaneScaledPicture &s, uint8_t y, uint8_t u, uint8_t v) {
  const int32_t stride = ZQPaneScaledPicture::stride(s.width);
  const size_t luma = static_cast<size_t>(stride) * ZQPaneScaledPicture::rows(s.height);
  if (s.bytes.size() != ZQPaneScaledPicture::bytesFor(s.width, s.height)) return false;
  for (int32_t r = 0; r < s.height; ++r)
    for (int32_t c = 0; c < s.width; ++c)
      if (s.bytes[static_cast<size_t>(r) * stride + c] != y) return false;
  for (int32_t r = 0; r < s.height / 2; ++r)
    for (int32_t c = 0; c < s.width / 2; ++c) {
      const size_t at = static_cast<size_t>(r) * (stride / 2) + c;
      if (s.bytes[luma + at] != u || s.bytes[luma + luma / 4 + at] != v) return false;
    }
  return true;
}

TEST(PanePictureScaled, APictureScaledToTheAskedSizeIsKeptOnlySo) {
  // Up and down, the live view's pane size among them; the decoder's rows
  // as long as the picture is wide, its planes ending on an unmapped page.
  struct Case {
    int64_t width, height;
    int32_t askedW, askedH;
  } cases[] = {
      {352, 288, 215, 176}, {64, 36, 300, 200}, {1920, 1080, 478, 268}, {32, 16, 301, 201}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.width << "x" << c.height << " to " << c.askedW << "x" << c.askedH);
    ZQPanePicture pane;
    std::memset(pane.pucDataY(), 200, 64);
    pane.pictureChanged();
    ASSERT_TRUE(pane.planesHoldPicture());
    const uint64_t serial = pane.pictureSerial();
    pane.askScaledSize(c.askedW, c.askedH);
    GuardedPlanes decoded(c.width, c.height, 81, 90, 240);
    ASSERT_TRUE(pane.storeScaled(decoded.picture));
    EXPECT_FALSE(pane.planesHoldPicture());
    EXPECT_NE(pane.pictureSerial(), serial);
    const ZQPaneScaledPicture &s = pane.scaledPicture();
    EXPECT_TRUE(s.fresh);
    EXPECT_EQ(s.width, c.askedW);
    EXPECT_EQ(s.height, c.askedH);
    EXPECT_EQ(s.sourceWidth, c.width);
    EXPECT_EQ(s.sourceHeight, c.height);
    EXPECT_TRUE(scaledIs(s, 81, 90, 240));
    // The planes keep what they held.
    EXPECT_EQ(pane.pucDataY()[0], 200);
    // A picture written into the planes is theirs again.
    pane.pictureChanged();
    EXPECT_TRUE(pane.planesHoldPicture());
  }
}

TEST(PanePictureScaled, WhatIsNotScaledLeavesThePaneAsItWas) {
  struct Case {
    const char *what;
    int64_t width, height;
    int32_t askedW, askedH;
  } cases[] = {
      {"nothing asked", 352, 288, 0, 0},
      {"the picture's own size", 352, 288, 352, 288},
      {"an odd width", 351, 288, 215, 176},
      {"an odd height", 352, 287, 215, 176},
      {"one row", 352, 1, 215, 176},
      {"rows narrower than the scaler's filter", 2, 2, 7, 5},
      {"shrunk more than its rows hold taps", 64, 64, 2, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQPanePicture pane;
    pane.askScaledSize(c.askedW, c.askedH);
    GuardedPlanes decoded(c.width, c.height, 81, 90, 240);
    const uint64_t serial = pane.pictureSerial();
    EXPECT_FALSE(pane.storeScaled(decoded.picture));
    EXPECT_TRUE(pane.planesHoldPicture());
    EXPECT_EQ(pane.pictureSerial(), serial);
    EXPECT_FALSE(pane.scaledPicture().fresh);
  }
  // Rows shorter than the picture, or no chroma: no picture at all.
  ZQPanePicture pane;
  pane.askScaledSize(215, 176);
  GuardedPlanes decoded(352, 288, 81, 90, 240);
  ZQStridedPicture shortRows = decoded.picture;
  shortRows.lineSize[1] = 100;
  EXPECT_FALSE(pane.storeScaled(shortRows));
  ZQStridedPicture noChroma = decoded.picture;
  noChroma.plane[2] = nullptr;
  EXPECT_FALSE(pane.storeScaled(noChroma));
  EXPECT_TRUE(pane.planesHoldPicture());
  // Asked again for the planes: the next picture goes there.
  pane.askScaledSize(0, 0);
  EXPECT_FALSE(pane.storeScaled(decoded.picture));
}

}  // namespace
