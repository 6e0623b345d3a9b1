// ZQHardDecodeUtil: the hand-over of hardware-decoded pictures between the
// decode side and the drawing side, and the thumbnails.
#include "app/files/zq_hard_decode_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/files/zq_media_test_support.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/paths.h"
#include "platform/videotoolbox/video_toolbox.h"

namespace {

// A bi-planar buffer of the given rows' length, filled from an NV12 picture
// (or with one value when `nv12` is empty).
VtPixelBuffer *hardTestBuffer(int w, int h, size_t bytesPerRow, const std::vector<uint8_t> &nv12,
                              uint8_t fill = 0) {
  VtPixelBuffer *pb = nullptr;
  VtPixelBufferAttributes attrs{bytesPerRow};
  if (VtPixelBufferCreate(w, h, kVtPixelFormat420f, &attrs, &pb) != kVtOk) return nullptr;
  VtPixelBufferLockBaseAddress(pb, 0);
  uint8_t *p0 = VtPixelBufferGetBaseAddressOfPlane(pb, 0);
  uint8_t *p1 = VtPixelBufferGetBaseAddressOfPlane(pb, 1);
  const size_t s0 = VtPixelBufferGetBytesPerRowOfPlane(pb, 0);
  const size_t s1 = VtPixelBufferGetBytesPerRowOfPlane(pb, 1);
  // Row padding that must not reach the planes.
  std::memset(p0, 0xEE, s0 * h);
  std::memset(p1, 0xEE, s1 * (h / 2));
  for (int r = 0; r < h; ++r) {
    const uint8_t *src = nv12.empty() ? nullptr : nv12.data() + static_cast<size_t>(r) * w;
    if (src)
      std::memcpy(p0 + r * s0, src, w);
    else
      std::memset(p0 + r * s0, fill, w);
  }
  for (int r = 0; r < h / 2; ++r) {
    const uint8_t *src =
        nv12.empty() ? nullptr
                     : nv12.data() + static_cast<size_t>(w) * h + static_cast<size_t>(r) * w;
    if (src)
      std::memcpy(p1 + r * s1, src, w);
    else
      std::memset(p1 + r * s1, fill, w);
  }
  VtPixelBufferUnlockBaseAddress(pb, 0);
  return pb;
}

// The decode side of the hand-over, as the picture path runs it: the token
// taken by a try, or the picture skipped.
bool hardTestHandOver(ZQPanePicture &pane, VtPixelBuffer *decoded, int w, int h) {
  pane.dwDataType = 2;
  if (!pane.hardLock.tryLock()) return false;
  {
    std::lock_guard<std::mutex> hold(pane.lock);
    pane.picWith = w;
    pane.picHeight = h;
  }
  ZQHardDecodeUtil::copyOldPstPictureDataToLiveCellPstPictureData(decoded, &pane, nullptr, 2);
  return true;
}

TEST(HardDecode, Stride1984Nv12EqualsFfmpegsConversion) {
  codec_test::TempDir dir;
  const int w = 1920, h = 1080;
  const std::string nv12Path = dir.File("p.nv12"), i420Path = dir.File("p.yuv");
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f lavfi -i testsrc2=size=1920x1080 -frames:v 1 -pix_fmt nv12 -f rawvideo", nv12Path));
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f rawvideo -pix_fmt nv12 -s 1920x1080 -i '" + nv12Path + "' -pix_fmt yuv420p -f rawvideo",
      i420Path));
  const auto nv12 = codec_test::ReadAll(nv12Path), i420 = codec_test::ReadAll(i420Path);
  ASSERT_EQ(i420.size(), static_cast<size_t>(w * h * 3 / 2));
  const long before = VtPixelBufferLiveCount();
  {
    ZQPanePicture pane;
    VtPixelBuffer *decoded = hardTestBuffer(w, h, 1984, nv12);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(VtPixelBufferGetBytesPerRowOfPlane(decoded, 0), 1984u);
    ASSERT_TRUE(hardTestHandOver(pane, decoded, w, h));
    VtPixelBufferRelease(decoded);  // the pane holds its own copy
    EXPECT_NE(pane.pixelBufferRef.load(), nullptr);
    EXPECT_EQ(VtPixelBufferGetWidth(pane.pixelBufferRef.load()), 1920u);
    EXPECT_EQ(VtPixelBufferGetHeight(pane.pixelBufferRef.load()), 1080u);
    EXPECT_TRUE(pane.hardLock.isLocked());

    ASSERT_TRUE(ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(&pane));
    EXPECT_EQ(std::memcmp(pane.pucDataY(), i420.data(), w * h), 0);
    EXPECT_EQ(std::memcmp(pane.pucDataU(), i420.data() + w * h, w * h / 4), 0);
    EXPECT_EQ(std::memcmp(pane.pucDataV(), i420.data() + w * h * 5 / 4, w * h / 4), 0);
    EXPECT_EQ(pane.pixelBufferRef.load(), nullptr);
    EXPECT_FALSE(pane.hardLock.isLocked());
  }
  EXPECT_EQ(VtPixelBufferLiveCount(), before);
}

// An odd width: each chroma row gives w/2 samples, packed in rows of w/2 as
// the renderer reads them, so the colours do not shear from row to row.
TEST(HardDecode, OddWidthsKeepTheChromaRowsPacked) {
  const int w = 353, h = 9, half = w / 2;
  ZQPanePicture pane;
  VtPixelBuffer *decoded = hardTestBuffer(w, h, 384, {}, 0x10);
  ASSERT_NE(decoded, nullptr);
  VtPixelBufferLockBaseAddress(decoded, 0);
  uint8_t *p1 = VtPixelBufferGetBaseAddressOfPlane(decoded, 1);
  const size_t s1 = VtPixelBufferGetBytesPerRowOfPlane(decoded, 1);
  for (int r = 0; r < h / 2; ++r)
    for (int k = 0; k < w + 1; ++k) p1[r * s1 + k] = static_cast<uint8_t>(r * 7 + k);
  VtPixelBufferUnlockBaseAddress(decoded, 0);
  ASSERT_TRUE(hardTestHandOver(pane, decoded, w, h));
  VtPixelBufferRelease(decoded);
  ASSERT_TRUE(ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(&pane));
  for (int r = 0; r < h / 2; ++r)
    for (int k = 0; k < half; ++k) {
      ASSERT_EQ(pane.pucDataU()[r * half + k], static_cast<uint8_t>(r * 7 + 2 * k))
          << r << " " << k;
      ASSERT_EQ(pane.pucDataV()[r * half + k], static_cast<uint8_t>(r * 7 + 2 * k + 1));
    }
}

// A second picture before the drawing tick finds the token taken and is
// dropped; the tick draws the first.
TEST(HardDecode, SecondPictureBeforeTheTickIsDropped) {
  const long before = VtPixelBufferLiveCount();
  {
    ZQPanePicture pane;
    VtPixelBuffer *first = hardTestBuffer(64, 32, 0, {}, 10);
    VtPixelBuffer *second = hardTestBuffer(64, 32, 0, {}, 200);
    EXPECT_TRUE(hardTestHandOver(pane, first, 64, 32));
    EXPECT_FALSE(hardTestHandOver(pane, second, 64, 32));
    VtPixelBufferRelease(first);
    VtPixelBufferRelease(second);
    ASSERT_TRUE(ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(&pane));
    EXPECT_EQ(pane.pucDataY()[0], 10);
    EXPECT_EQ(pane.pucDataY()[64 * 32 - 1], 10);
    // The next picture is taken again.
    VtPixelBuffer *third = hardTestBuffer(64, 32, 0, {}, 90);
    EXPECT_TRUE(hardTestHandOver(pane, third, 64, 32));
    VtPixelBufferRelease(third);
    ASSERT_TRUE(ZQHardDecodeUtil::isCreateYUVDatewithRecordCell(&pane));
    EXPECT_EQ(pane.pucDataY()[0], 90);
    EXPECT_EQ(pane.pucDataU()[0], 90);
  }
  EXPECT_EQ(VtPixelBufferLiveCount(), before);
}

TEST(HardDecode, TickCasesAndMisfits) {
  const long before = VtPixelBufferLiveCount();
  {
    // A software pane: YES without touching its token.
    ZQPanePicture soft;
    soft.hardLock.lock();
    EXPECT_TRUE(ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(&soft));
    EXPECT_TRUE(soft.hardLock.isLocked());
    soft.hardLock.unlock();

    // Nothing waiting: NO, the token free.
    ZQPanePicture empty;
    empty.dwDataType = 2;
    EXPECT_FALSE(ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(&empty));
    EXPECT_FALSE(empty.hardLock.isLocked());
    EXPECT_FALSE(ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(nullptr));

    // A picture wider or taller than its buffer, or past the planes, is
    // dropped and its buffer still let go.
    struct Case {
      int bufW, bufH, picW, picH;
    } misfits[] = {{64, 32, 128, 32}, {64, 32, 64, 64}, {64, 32, 0, 32}, {4096, 4096, 4096, 4096}};
    for (const Case &c : misfits) {
      ZQPanePicture pane;
      VtPixelBuffer *b = hardTestBuffer(c.bufW, c.bufH, 0, {}, 1);
      ASSERT_TRUE(hardTestHandOver(pane, b, c.picW, c.picH));
      VtPixelBufferRelease(b);
      EXPECT_FALSE(ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(&pane)) << c.picW << "x" << c.picH;
      EXPECT_EQ(pane.pixelBufferRef.load(), nullptr);
      EXPECT_FALSE(pane.hardLock.isLocked());
    }

    // A play-data record borrows the buffer: it is neither kept nor let go.
    ZQPanePicture playData;
    playData.picWith = 64;
    playData.picHeight = 32;
    VtPixelBuffer *b = hardTestBuffer(64, 32, 0, {}, 7);
    EXPECT_TRUE(ZQHardDecodeUtil::dataTranstlant(b, nullptr, nullptr, &playData));
    EXPECT_EQ(playData.pucDataV()[0], 7);
    EXPECT_FALSE(ZQHardDecodeUtil::dataTranstlant(nullptr, nullptr, nullptr, &playData));
    VtPixelBufferRelease(b);

    // A stop with a picture waiting lets it go and frees the token.
    ZQPanePicture stopped;
    VtPixelBuffer *w = hardTestBuffer(64, 32, 0, {}, 3);
    ASSERT_TRUE(hardTestHandOver(stopped, w, 64, 32));
    VtPixelBufferRelease(w);
    stopped.freeYUVBuff();
    EXPECT_EQ(stopped.pixelBufferRef.load(), nullptr);
    EXPECT_FALSE(stopped.hardLock.isLocked());
  }
  EXPECT_EQ(VtPixelBufferLiveCount(), before);
}

class HardDecodeThumbs : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Paths::setAppHome(dir_.File("home"));
    std::filesystem::create_directories(platform::Paths::cachesPath() + "/ThumbH265");
    picture_ = media_test::testPicture(dir_, 320, 240);
    ASSERT_FALSE(picture_.empty());
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        "GetLiveChannelScreenShotEnd", [this](const platform::Notification &) { ++ended_; });
  }
  void TearDown() override { platform::Paths::setAppHome(""); }
  std::shared_ptr<ZQChannelInfoBean> channel(bool thumb, bool need, bool h265) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId("D1");
    c->channelDetailInfo()->setChannelIndex(3);
    c->setIsStartCameraThumCaping(thumb);
    c->setIsNeedCapPicture(need);
    c->setIsH265(h265);
    c->setH265ThumbStartTime("2026-12-28 10-00-00-000");
    return c;
  }
  int endedAfterDrain() {
    platform::mainQueue()->drain();
    return ended_;
  }

  codec_test::TempDir dir_;
  std::vector<uint8_t> picture_;
  platform::ObserverToken observer_;
  int ended_ = 0;
};

TEST_F(HardDecodeThumbs, ThumbnailTable) {
  const std::string thumb = platform::Paths::documentsPath() + "/CameraThumb/D1/3.jpg";
  const std::string h265 = platform::Paths::cachesPath() + "/ThumbH265/2026-12-28 10-00-00-000.jpg";
  struct Case {
    bool thumb, need, isH265;
    bool thumbWritten, h265Written;
    int ended;
  } cases[] = {
      // The end of a snapshot is told only with a channel thumbnail: an
      // H.265 stream's pictures, or its recording's thumbnail, end none.
      {true, false, false, true, false, 1},  {false, false, true, false, false, 0},
      {false, true, true, false, true, 0},   {true, true, true, true, true, 1},
      {false, true, false, false, false, 0}, {false, false, false, false, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.thumb) + std::to_string(c.need) + std::to_string(c.isH265));
    std::filesystem::remove(thumb);
    std::filesystem::remove(h265);
    ended_ = 0;
    auto ch = channel(c.thumb, c.need, c.isH265);
    ZQHardDecodeUtil::cameraThumPictureData(picture_.data(), ch, 320, 240);
    EXPECT_EQ(std::filesystem::exists(thumb), c.thumbWritten);
    EXPECT_EQ(ch->channelDetailInfo()->cameraThumFile(), c.thumbWritten ? thumb : "");
    EXPECT_EQ(std::filesystem::exists(h265), c.h265Written);
    EXPECT_FALSE(ch->isStartCameraThumCaping());
    EXPECT_EQ(ch->isNeedCapPicture(), c.need && !c.isH265);
    EXPECT_EQ(endedAfterDrain(), c.ended);
    if (c.thumbWritten) {
      EXPECT_EQ(media_test::decodeJpeg(thumb).width, 320);
    }
  }
}

TEST_F(HardDecodeThumbs, FailedThumbnailClearsThePath) {
  auto ch = channel(true, false, false);
  ch->channelDetailInfo()->setCameraThumFile("/old/3.jpg");
  ZQHardDecodeUtil::cameraThumPictureData(picture_.data(), ch, 0, 240);
  EXPECT_EQ(ch->channelDetailInfo()->cameraThumFile(), "");
  EXPECT_EQ(endedAfterDrain(), 1);
  EXPECT_EQ(ZQHardDecodeUtil::cameraThumPictureData(picture_.data(), dir_.File("s.jpg"), 320, 240),
            1);
  EXPECT_EQ(
      ZQHardDecodeUtil::cameraThumPictureData(picture_.data(), dir_.File("no/s.jpg"), 320, 240),
      -1);
}

}  // namespace
