// The fisheye picture path on a bare pane picture (what the live and the
// playback pane records share): the circle's geometry, the bowl crop and
// its drop counters, the flat copy, hardware pictures and misfits.
#include "app/panes/zq_fish_eye_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "app/files/zq_hard_decode_util.h"
#include "app/panes/zq_live_picture_test_support.h"
#include "platform/videotoolbox/video_toolbox.h"

namespace {

using live_picture_test::fishEyeAnswer;
using live_picture_test::rowsEqual;
using live_picture_test::SourcePicture;

// A made-up, non-null value. The picture code only passes it on to the parameter call and never
// reads through it.
void *const kFishHandle = reinterpret_cast<void *>(0x5150);

class FishEyePicture : public ::testing::Test {
 protected:
  // The scripted answer and its call count are shared by the tests, so both go back to their
  // defaults first; several tests rely on that default circle.
  void SetUp() override {
    fishEyeAnswer() = {};
    ZQFishEyePicture::setFishEyeParamCallForTests(&live_picture_test::scriptedFishEyeParam);
  }
  // The hook belongs to the whole process, so it is cleared here to keep the scripted call out of
  // other tests.
  void TearDown() override { ZQFishEyePicture::setFishEyeParamCallForTests(nullptr); }

  // One picture as a caller hands it over: size first, then both copies.
  static bool deliver(ZQPanePicture &pane, const std::string &bowl,
                      const tagTALVEXPictureDataV30 &d) {
    // The lock is held across both copies, as the real callers do. resetPictureWidthAndHeight
    // takes the same lock, so it has to be called outside this helper.
    std::lock_guard<std::mutex> hold(pane.lock);
    pane.hasFrameData = true;
    // Written anew for each picture because a drawn bowl picture leaves the square's side here.
    // Without it a 2560 wide stream would look like a 1920 wide one at the next call, and the
    // circle would be asked for again.
    pane.picWith = d.dwPicWidth;
    pane.picHeight = d.dwPicHeight;
    ZQFishEyePicture::adjustFishEyeBowlModel(bowl, d, &pane, nullptr);
    return ZQFishEyePicture::fishEyeBowlModel(bowl, &pane, nullptr, d, kFishHandle);
  }

  static void fillPlanes(ZQPanePicture &pane, uint8_t value) {
    std::memset(pane.pucDataY(), value, ZQPanePicture::kPlaneYBytes);
    std::memset(pane.pucDataU(), value, ZQPanePicture::kPlaneUVBytes);
    std::memset(pane.pucDataV(), value, ZQPanePicture::kPlaneUVBytes);
  }
};

// Covers truncation, rounding to 16 and the full flag. For 2048x1536 with 4000, 819.2 is cut to
// 819, 1638 becomes 1648, and 768 rows above the centre are fewer than 819, so the circle is not
// full. Radius 5005 against 5000 in a 2000 square shows the flag changing by one pixel.
TEST_F(FishEyePicture, CircleGeometry) {
  struct Case {
    int32_t w, h, cx, cy;
    uint32_t r;
    int32_t centerX, centerY, radius, width;
    bool full;
  } cases[] = {
      {2560, 1920, 5000, 5000, 3750, 1280, 960, 960, 1920, true},
      {2000, 2000, 5000, 5000, 5005, 1000, 1000, 1001, 2016, false},
      {2000, 2000, 5000, 5000, 5000, 1000, 1000, 1000, 2000, true},
      {2048, 1536, 5000, 5000, 4000, 1024, 768, 819, 1648, false},
      // Products that overflow 32 bits stay exact.
      {4096, 3072, 2000000, 5000, 1000000, 819200, 1536, 409600, 819200, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " r " + std::to_string(c.r));
    ZQPanePicture pane;
    pane.picWith = c.w;
    pane.picHeight = c.h;
    fishEyeAnswer().cx = c.cx;
    fishEyeAnswer().cy = c.cy;
    fishEyeAnswer().radius = c.r;
    ASSERT_TRUE(ZQFishEyePicture::getFishEyeParamWithHandle(kFishHandle, pane));
    const tagFishEyeBowlParam &p = pane.fisheyeBowlParam;
    EXPECT_EQ(p.centerX, c.centerX);
    EXPECT_EQ(p.centerY, c.centerY);
    EXPECT_EQ(p.radius, c.radius);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.bFullFlag, c.full);
    EXPECT_EQ(p.pictureWidth, c.w);
    EXPECT_EQ(p.pictureHeigth, c.h);
    // Looking at the last luma byte shows that the whole plane is cleared and not just the square.
    if (!c.full) {
      // A circle past the picture: the planes are made black.
      EXPECT_EQ(pane.pucDataY()[ZQPanePicture::kPlaneYBytes - 1], 16);
      EXPECT_EQ(pane.pucDataV()[0], 128);
    }
  }
}

// The first bowl picture computes the parameters; it and the next one are
// dropped; the third is the circle's square, from column 320, rows 0..1919.
TEST_F(FishEyePicture, FullCircleCropAfterTwoDrops) {
  // The default circle has its centre at 1280, 960 and radius 960. It touches the top and bottom
  // edges, which still counts as full, so this goes through fishEyeCropFull.
  SourcePicture src(2560, 1920);
  const auto d = src.talvex();
  ZQPanePicture pane;
  EXPECT_FALSE(deliver(pane, "true", d));
  EXPECT_FALSE(pane.hasFrameData.load());
  EXPECT_EQ(pane.fishEyeDataCount.load(), 1);
  EXPECT_FALSE(deliver(pane, "true", d));
  EXPECT_FALSE(pane.hasFrameData.load());
  EXPECT_EQ(pane.fishEyeDataCount.load(), 0);
  EXPECT_TRUE(deliver(pane, "true", d));
  EXPECT_TRUE(pane.hasFrameData.load());
  EXPECT_TRUE(pane.isFishEyeBowl.load());
  // Later pictures reuse the parameters because deliver restores the decoded size before each
  // comparison.
  EXPECT_EQ(fishEyeAnswer().calls, 1);  // asked once for the size
  EXPECT_EQ(pane.picWith, 1920);
  EXPECT_EQ(pane.picHeight, 1920);
  const int64_t s = 1920;
  // Column 320 is 1280 - 960. The chroma planes start at half of that, 160, and their rows are 960
  // bytes wide.
  EXPECT_TRUE(rowsEqual(
      pane.pucDataY(), [&](int64_t k) { return k * s; }, s, s, 0, 320, 0));
  EXPECT_TRUE(rowsEqual(
      pane.pucDataU(), [&](int64_t k) { return k * s / 2; }, s / 2, s / 2, 0, 160, 1));
  EXPECT_TRUE(rowsEqual(
      pane.pucDataV(), [&](int64_t k) { return k * s / 2; }, s / 2, s / 2, 0, 160, 2));
}

// 1536 rows centred in a 1648 square: rows 51..1586, black above and below.
TEST_F(FishEyePicture, PartialCircleRowsCentredInTheSquare) {
  // 4000 ten-thousandths of 2048 is 819, more than the 768 rows on either side of the centre,
  // which selects fishEyeCropPartial.
  fishEyeAnswer().radius = 4000;
  SourcePicture src(2048, 1536);
  const auto d = src.talvex();
  ZQPanePicture pane;
  fishEyeAnswer().calls = 0;
  deliver(pane, "true", d);
  deliver(pane, "true", d);
  ASSERT_TRUE(deliver(pane, "true", d));
  const int64_t s = 1648, x0 = 1024 - 819;
  const uint8_t *y = pane.pucDataY();
  // Rows 50 and 1587 are the direct neighbours of the copied band, so a shift by one row in either
  // direction fails here. Their black comes from the parameter request, not from the crop.
  EXPECT_EQ(y[50 * s], 16);
  EXPECT_EQ(y[1587 * s + 7], 16);
  EXPECT_TRUE(rowsEqual(
      y, [&](int64_t k) { return (51 + k) * s; }, 1536, s, 0, x0, 0));
  // Chroma: rows from 52/2 = 26 (51 rounded up to even), half as many.
  EXPECT_EQ(pane.pucDataU()[25 * s / 2], 128);
  // The 768 chroma rows fill rows 26 to 793 of the square's 824. The source column is 205 / 2, cut
  // to 102.
  EXPECT_TRUE(rowsEqual(
      pane.pucDataU(), [&](int64_t k) { return (26 + k) * s / 2; }, 768, s / 2, 0, x0 / 2, 1));
}

// Circles past the left edge or taller pictures than the square: only what
// lies inside both the source and the square is copied, the rest is black.
TEST_F(FishEyePicture, CircleCopiesAreClippedToTheSourceAndTheSquare) {
  {
    SCOPED_TRACE("past the left edge");
    // 1000 ten-thousandths of 2048 is 204, so with radius 819 the square starts 615 columns before
    // the picture.
    fishEyeAnswer() = {true, 1000, 5000, 4000, 0};
    SourcePicture src(2048, 1536);
    ZQPanePicture pane;
    for (int i = 0; i < 3; ++i) deliver(pane, "true", src.talvex());
    const tagFishEyeBowlParam &c = pane.fisheyeBowlParam;
    ASSERT_EQ(c.centerX, 204);
    const int64_t s = c.width, skip = c.radius - c.centerX;  // 615 columns left of the picture
    // Row 51 is the first one the picture covers, as 819 - 768 is 51; the rows above it would be
    // black whatever the clipping did.
    const uint8_t *row = pane.pucDataY() + 51 * s;
    EXPECT_EQ(row[0], 16);
    EXPECT_EQ(row[skip - 1], 16);
    // After the 615 black bytes the remaining 1033 must begin at source column 0, not at some
    // offset carried over from the negative start.
    EXPECT_TRUE(rowsEqual(
        row + skip, [](int64_t) { return 0; }, 1, s - skip, 0, 0, 0));
  }
  {
    SCOPED_TRACE("taller than the square");
    // 4000 and 6000 of a width of 1000 give centre 400 and radius 600. The circle passes the left
    // edge, so the partial crop runs, with its first row at 600 - 1500 = -900.
    fishEyeAnswer() = {true, 4000, 5000, 6000, 0};
    SourcePicture src(1000, 3000);
    ZQPanePicture pane;
    for (int i = 0; i < 3; ++i) deliver(pane, "true", src.talvex());
    const tagFishEyeBowlParam &c = pane.fisheyeBowlParam;
    ASSERT_EQ(c.radius, 600);
    ASSERT_FALSE(c.bFullFlag);
    const int64_t s = c.width;  // 1200: rows 900.. of the picture fill it
    const int64_t x0 = int64_t{c.centerX} - c.radius;
    ASSERT_EQ(x0, -200);
    // The square's last row is the picture's row 900 + 1199, from column 200.
    EXPECT_TRUE(rowsEqual(
        pane.pucDataY() + (s - 1) * s + 200, [](int64_t) { return 0; }, 1, 1000, 900 + s - 1, 0,
        0));
    // The 200 black columns come from x0 at -200. Byte 200 is the first picture sample and has to
    // come from source row 900, since the 900 rows before it fall above the square.
    EXPECT_EQ(pane.pucDataY()[0], 16);
    EXPECT_EQ(pane.pucDataY()[199], 16);
    EXPECT_EQ(pane.pucDataY()[200], live_picture_test::sample(900, 0, 0));
  }
  {
    SCOPED_TRACE("square rounded past the picture's right and bottom edges");
    // radius 1001 in a 2002 square picture: the square is 2016 wide.
    fishEyeAnswer() = {true, 5000, 5000, 5000, 0};
    // All four distances from the centre to the edges are 1001, equal to the radius, so the circle
    // is full although its square is 14 pixels larger than the picture.
    SourcePicture src(2002, 2002);
    ZQPanePicture pane;
    for (int i = 0; i < 3; ++i) deliver(pane, "true", src.talvex());
    const tagFishEyeBowlParam &c = pane.fisheyeBowlParam;
    ASSERT_TRUE(c.bFullFlag);
    ASSERT_EQ(c.width, 2016);
    const uint8_t *y = pane.pucDataY();
    EXPECT_TRUE(rowsEqual(
        y, [](int64_t k) { return k * 2016; }, 2002, 2002, 0, 0, 0));
    EXPECT_EQ(y[2002], 16);             // right of the picture
    EXPECT_EQ(y[2015 * 2016 + 3], 16);  // below it
    // Chroma rows are 1008 bytes in the square but 1001 in the source, so index 1001 is the first
    // black byte of the first row.
    EXPECT_EQ(pane.pucDataU()[1001], 128);
  }
}

TEST_F(FishEyePicture, SquaresLargerThanThePlanesAreRefused) {
  // 9000 of 4096 is 3686; the diameter 7372 rounds up to 7376.
  fishEyeAnswer() = {true, 5000, 5000, 9000, 0};  // radius 3686, square 7376
  SourcePicture src(4096, 3072, 0);
  ZQPanePicture pane;
  // These two pictures use up the drop counter. Only the third gets as far as the width check, so
  // its refusal is not mistaken for a counted drop.
  for (int i = 0; i < 2; ++i) deliver(pane, "true", src.talvex());
  ASSERT_GT(pane.fisheyeBowlParam.width, ZQFishEyePicture::kMaxBowlWidth);
  EXPECT_FALSE(deliver(pane, "true", src.talvex()));
  EXPECT_FALSE(pane.hasFrameData.load());
  EXPECT_EQ(pane.picWith, 0);
}

TEST_F(FishEyePicture, FailedParameterRequestLeavesZerosAndAsksAgain) {
  ZQFishEyePicture::setFishEyeParamCallForTests(nullptr);  // the SDK: no such play handle
  SourcePicture src(640, 360);
  ZQPanePicture pane;
  // Filled with non-zero values so that the zeros checked below can only come from the failed
  // request.
  pane.fisheyeBowlParam = {1, 2, 3, 16, true, 7, 8};
  EXPECT_FALSE(ZQFishEyePicture::getFishEyeParamWithHandle(nullptr, pane));
  const tagFishEyeBowlParam &p = pane.fisheyeBowlParam;
  EXPECT_EQ(p.centerX + p.centerY + p.radius + p.width + p.pictureWidth + p.pictureHeigth, 0);
  EXPECT_FALSE(p.bFullFlag);

  ZQFishEyePicture::setFishEyeParamCallForTests(&live_picture_test::scriptedFishEyeParam);
  fishEyeAnswer().ok = false;
  // Both pictures reach the parameter call: a failure leaves the stored size at 0, which differs
  // from 640x360 each time. Had the first failure been remembered as an answer, the count would
  // stop at 1.
  EXPECT_FALSE(deliver(pane, "true", src.talvex()));
  EXPECT_FALSE(deliver(pane, "true", src.talvex()));
  EXPECT_EQ(fishEyeAnswer().calls, 2);
}

TEST_F(FishEyePicture, ResetMakesTheNextBowlPictureAskAgain) {
  SourcePicture src(640, 480);
  ZQPanePicture pane;
  for (int i = 0; i < 3; ++i) deliver(pane, "true", src.talvex());
  const tagFishEyeBowlParam before = pane.fisheyeBowlParam;
  // The pane's lock is free here, as deliver gives it back on return; calling this with the lock
  // held would deadlock on the plain mutex.
  ZQFishEyePicture::resetPictureWidthAndHeight(&pane);
  ZQFishEyePicture::resetPictureWidthAndHeight(nullptr);
  EXPECT_EQ(pane.fisheyeBowlParam.pictureWidth, 0);
  EXPECT_EQ(pane.fisheyeBowlParam.pictureHeigth, 0);
  // Only the size is cleared. The old circle stays until the next request replaces it.
  EXPECT_EQ(pane.fisheyeBowlParam.width, before.width);
  // The repeated request also starts the two drops again, so this picture is not drawn although
  // three came before it.
  EXPECT_FALSE(deliver(pane, "true", src.talvex()));
  EXPECT_EQ(fishEyeAnswer().calls, 2);
}

TEST_F(FishEyePicture, FlatCopyPacksTheRowsAndAppliesTheDropCounter) {
  // 641 / 2 is 320 and 361 / 2 is 180, so the last column and row have no chroma of their own.
  // Chroma rows placed at k * 641 / 2 would drift by one byte every second row and fail the
  // comparison.
  SourcePicture src(641, 361);  // odd sizes: chroma rows of 320, packed
  ZQPanePicture pane;
  EXPECT_FALSE(deliver(pane, "false", src.talvex()));
  EXPECT_TRUE(pane.hasFrameData.load());
  EXPECT_FALSE(pane.isFishEyeBowl.load());
  EXPECT_TRUE(rowsEqual(
      pane.pucDataY(), [](int64_t k) { return k * 641; }, 361, 641, 0, 0, 0));
  EXPECT_TRUE(rowsEqual(
      pane.pucDataU(), [](int64_t k) { return k * 320; }, 180, 320, 0, 0, 1));
  EXPECT_TRUE(rowsEqual(
      pane.pucDataV(), [](int64_t k) { return k * 320; }, 180, 320, 0, 0, 2));

  // deliver sets hasFrameData to true each time, so a false afterwards comes from the counter.
  // Both signs move one step towards 0, and only a count that is already 0 lets the picture be
  // drawn.
  struct Case {
    int32_t count, after;
    bool drawn;
  } cases[] = {{-1, 0, false}, {2, 1, false}, {1, 0, false}, {0, 0, true}};
  for (const Case &c : cases) {
    pane.fishEyeDataCount = c.count;
    deliver(pane, "false", src.talvex());
    EXPECT_EQ(pane.fishEyeDataCount.load(), c.after) << c.count;
    EXPECT_EQ(pane.hasFrameData.load(), c.drawn) << c.count;
  }
  // The flat path has no use for the circle and must not ask for it.
  EXPECT_EQ(fishEyeAnswer().calls, 0);
}

// Returns a buffer the caller owns and has to release, or null when creation fails. The format has
// two planes: luma, and interleaved chroma with half as many rows.
VtPixelBuffer *fishTestBuffer(int w, int h, uint8_t value) {
  VtPixelBuffer *pb = nullptr;
  if (VtPixelBufferCreate(w, h, kVtPixelFormat420f, nullptr, &pb) != kVtOk) return nullptr;
  VtPixelBufferLockBaseAddress(pb, 0);
  // Fills whole rows by their stride, which may be wider than the picture, and only between lock
  // and unlock, as the memory may be touched by the CPU only then.
  std::memset(VtPixelBufferGetBaseAddressOfPlane(pb, 0), value,
              VtPixelBufferGetBytesPerRowOfPlane(pb, 0) * h);
  std::memset(VtPixelBufferGetBaseAddressOfPlane(pb, 1), value,
              VtPixelBufferGetBytesPerRowOfPlane(pb, 1) * (h / 2));
  VtPixelBufferUnlockBaseAddress(pb, 0);
  return pb;
}

TEST_F(FishEyePicture, HardwarePicturesAreHandedOverOnlyForTheFlatDrawing) {
  const long before = VtPixelBufferLiveCount();
  {
    // Two fill values tell the buffers apart: whichever was handed over shows as 40 or 90 in the
    // luma plane after conversion.
    VtPixelBuffer *first = fishTestBuffer(64, 32, 40), *second = fishTestBuffer(64, 32, 90);
    tagTALVEXPictureDataV30 d{};
    d.dwPicWidth = 64;
    d.dwPicHeight = 32;
    d.dwPicType = 2;
    ZQPanePicture pane;

    d.lpPixelBuffer = first;
    // With the switch on, the flat copy returns at once and the crop turns hardware pictures away,
    // so type, buffer and token all stay untouched.
    EXPECT_FALSE(deliver(pane, "true", d));  // the bowl never draws them
    EXPECT_EQ(pane.dwDataType.load(), 0);
    EXPECT_EQ(pane.pixelBufferRef.load(), nullptr);
    EXPECT_FALSE(pane.hardLock.isLocked());

    EXPECT_FALSE(deliver(pane, "false", d));
    EXPECT_EQ(pane.dwDataType.load(), 2);
    EXPECT_TRUE(pane.hardLock.isLocked());
    VtPixelBuffer *held = pane.pixelBufferRef.load();
    ASSERT_NE(held, nullptr);
    d.lpPixelBuffer = second;  // before the drawing side converted: dropped
    // The token is still taken from the first picture, so tryLock fails and the held buffer is not
    // replaced under the drawing side.
    deliver(pane, "false", d);
    EXPECT_EQ(pane.pixelBufferRef.load(), held);

    // The conversion plays the drawing side's part: it fills the planes from the held buffer and
    // gives the token back, so a later picture can be handed over.
    ASSERT_TRUE(ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(&pane));
    EXPECT_EQ(pane.pucDataY()[0], 40);
    EXPECT_FALSE(pane.hardLock.isLocked());
    VtPixelBufferRelease(first);
    VtPixelBufferRelease(second);
  }
  // Compared after the inner scope has ended, so a reference still kept by the pane after its
  // destruction would show as a higher count.
  EXPECT_EQ(VtPixelBufferLiveCount(), before);
}

// Sizes and line sizes that do not fit: nothing copied, nothing drawn, no
// size kept.
TEST_F(FishEyePicture, MisfitsAreDropped) {
  SourcePicture src(64, 32);
  // Each entry spoils one property of a valid 64x32 picture, so a failure points at a single
  // check. The limits are missed narrowly where possible: 63 for a width of 64, and 31 for a
  // chroma row of 32.
  struct Case {
    const char *name;
    void (*spoil)(tagTALVEXPictureDataV30 &);
  } cases[] = {
      {"zero width", [](tagTALVEXPictureDataV30 &d) { d.dwPicWidth = 0; }},
      {"negative height", [](tagTALVEXPictureDataV30 &d) { d.dwPicHeight = -32; }},
      {"larger than the Y plane",
       [](tagTALVEXPictureDataV30 &d) {
         // One column more than 4096x3072, a size that other tests here deliver as valid.
         d.dwPicWidth = 4097;
         d.dwPicHeight = 3072;
       }},
      {"2^32 samples, 0 in 32 bits",
       [](tagTALVEXPictureDataV30 &d) {
         // The product is 4294967296. In 32-bit arithmetic it would wrap to 0 and pass the
         // comparison with the plane size.
         d.dwPicWidth = 65536;
         d.dwPicHeight = 65536;
       }},
      {"Y line shorter than the width", [](tagTALVEXPictureDataV30 &d) { d.dwLineSize[0] = 63; }},
      {"negative U line", [](tagTALVEXPictureDataV30 &d) { d.dwLineSize[1] = -88; }},
      {"V line shorter than half", [](tagTALVEXPictureDataV30 &d) { d.dwLineSize[2] = 31; }},
      {"no U plane", [](tagTALVEXPictureDataV30 &d) { d.pucData[1] = nullptr; }},
      {"hardware without a buffer", [](tagTALVEXPictureDataV30 &d) { d.dwPicType = 2; }},
  };
  for (const Case &c : cases) {
    for (const char *bowl : {"false", "true"}) {
      SCOPED_TRACE(std::string(c.name) + " bowl " + bowl);
      ZQPanePicture pane;
      fillPlanes(pane, 0x55);
      // The stored size matches the unspoiled 64x32 picture and no drops are pending, so entries
      // that keep that size would go straight to the crop if the fit check did not stop them.
      pane.fisheyeBowlParam = {32, 16, 16, 32, true, 64, 32};  // a bowl already set up
      auto d = src.talvex();
      c.spoil(d);
      EXPECT_FALSE(deliver(pane, bowl, d));
      EXPECT_FALSE(pane.hasFrameData.load());
      EXPECT_EQ(pane.picWith, 0);
      // The planes were filled with 0x55 beforehand, so any copied or blackened byte at their
      // start would show.
      EXPECT_EQ(pane.pucDataY()[0], 0x55);
      EXPECT_EQ(pane.pucDataU()[0], 0x55);
      EXPECT_EQ(pane.pixelBufferRef.load(), nullptr);
    }
  }
  // The fit check comes before the size comparison, so even the entries with a changed size must
  // not cause a request.
  EXPECT_EQ(fishEyeAnswer().calls, 0);
}

// Only addresses are compared, so two local integers can stand for handles. The first round sets
// just the fallback handles, the second adds the preferred ones and leaves the others set, which
// shows that the choice goes by preference and not by which handle is present.
TEST(FishEyePlayHandle, LiveAndPlaybackHandlesPreferThePlatformsOwn) {
  ZQChannelInfoBean channel;
  auto preview = channel.previewInfoBean();
  int a = 0, b = 0;
  preview->setStreamHandle1(&a);
  preview->setRecordStreamHandleSDK3(&a);
  EXPECT_EQ(ZQFishEyePicture::livePlayHandle(channel), &a);
  EXPECT_EQ(ZQFishEyePicture::recordPlayHandle(channel), &a);
  preview->setStreamHandle2(&b);
  preview->setRecordStreamHandleVMS(&b);
  EXPECT_EQ(ZQFishEyePicture::livePlayHandle(channel), &b);
  EXPECT_EQ(ZQFishEyePicture::recordPlayHandle(channel), &b);
}

}  // namespace
