// ZQMp4Model: an ffmpeg H.264 MP4 played through a player port into the
// model's record, the answers without a file or when the player cannot
// tell, the port given back after a failed open, and the picture callback's
// copies and refusals.
#include "app/playback/zq_mp4_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/files/zq_media_test_support.h"
#include "player/core/module_render.h"
#include "player/core/player_sdk_func.h"
#include "platform/videotoolbox/video_toolbox.h"

namespace {

// The fixture's tests encode a short clip once and run ZQMp4Model on real player ports: seek,
// play, pause, close, and giving the port back. The plain tests need neither file nor port: they
// call decodedPicture on their own thread with hand-made pictures and look at what reached the
// model's record. A picture goes to the record of the model made last, so a test makes its model
// before it hands a picture over. The record's hasVideoData is the sign both groups use to tell an
// accepted picture from a dropped one.
constexpr int kClipW = 640, kClipH = 360;

// Looks at the condition before the clock, so one that already holds returns at once; false after
// about 30 seconds, so that a player which never delivers fails the test instead of hanging it.
bool mp4TestWaitFor(const std::function<bool()> &done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The player hands its first two pictures over a millisecond apart: to look
// at the first one, the port's callback is this one, which passes only the
// first picture after `mp4TestFirstOnlyArm` on to the model's.
std::atomic<bool> g_mp4TestFirstOnlyArmed{false};

// The exchange reads and clears the flag in one step: one callback finds it set, later ones find
// it false and drop their picture, so the record keeps the first one for the comparison.
void mp4TestFirstOnly(u32 port, TQPLAYER_PICTURE_DATA_S *picture, void *user, void *extra) {
  if (g_mp4TestFirstOnlyArmed.exchange(false))
    ZQMp4Model::decodedPicture(port, picture, user, extra);
}

// Call it after openFile, which installs the model's own callback that this one replaces, and
// before play, or an unfiltered picture could come first. The flag is set before the callback is
// installed, so the first picture cannot arrive unarmed.
void mp4TestFirstOnlyArm(const ZQMp4Model &model) {
  g_mp4TestFirstOnlyArmed.store(true);
  TQPlayer_SetDecodeVideoMediaDataCB(static_cast<u32>(model.mediaFileHandle()), &mp4TestFirstOnly,
                                     1, nullptr);
}

// The player, the clip and the reference frame are static: set up once for the suite, then only
// read by the tests.
class Mp4ModelFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TQPlayer_Init());
    dir_ = new codec_test::TempDir;
    clip_ = dir_->File("clip.mp4");
    // 25 frames a second with a key frame at least every 50 frames: without extra scene cuts they
    // fall on 0, 2, 4, 6 and 8 seconds, so a seek to 6 lands on one.
    ASSERT_TRUE(
        codec_test::Ffmpeg("-f lavfi -i testsrc2=size=640x360:rate=25 -t 10 -c:v libx264 "
                           "-g 50 -pix_fmt yuv420p",
                           clip_));
    const std::string at6 = dir_->File("at6.yuv");
    ASSERT_TRUE(codec_test::Ffmpeg(
        "-ss 6 -i '" + clip_ + "' -frames:v 1 -f rawvideo -pix_fmt yuv420p", at6));
    at6_ = codec_test::ReadAll(at6);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
    TQPlayer_Cleanup();
  }

  static codec_test::TempDir *dir_;
  static std::string clip_;
  static std::vector<uint8_t> at6_;
};

codec_test::TempDir *Mp4ModelFileTest::dir_ = nullptr;
std::string Mp4ModelFileTest::clip_;
std::vector<uint8_t> Mp4ModelFileTest::at6_;

TEST_F(Mp4ModelFileTest, PlaysFromASeekToAKeyFrameAndClosesOnce) {
  // 640 x 360 x 3 / 2 = 345,600 bytes. The check also guards the comparison below, which reads the
  // first 230,400 of them, the Y plane.
  ASSERT_EQ(at6_.size(), static_cast<size_t>(kClipW * kClipH * 3 / 2));
  ZQMp4Model model;
  ASSERT_EQ(model.openFile(clip_), 1);
  EXPECT_GE(model.mediaFileHandle(), 0);
  EXPECT_FALSE(model.filePlayStarted());
  EXPECT_EQ(model.getTotalTime(),
            static_cast<int32_t>(std::stod(codec_test::Probe(clip_, "duration"))));

  // Nothing started yet: a pause has nothing to pause.
  EXPECT_EQ(model.play(false), 1);
  // The ignored pause must leave this false, or the next play would try to resume a port that was
  // never started.
  EXPECT_FALSE(model.filePlayStarted());

  mp4TestFirstOnlyArm(model);
  // Seeking before the start makes the picture at 6 seconds the first one decoded, the one the
  // armed callback lets through.
  EXPECT_EQ(model.setPlayTime(6), 1);
  ASSERT_EQ(model.play(true), 1);
  EXPECT_TRUE(model.filePlayStarted());
  ZQPlayDataBean &record = *model.PlayData();
  ASSERT_TRUE(mp4TestWaitFor([&] { return record.hasVideoData.load(); }));
  {
    // The callback sets hasVideoData before it copies the planes, but under this lock. Taking it
    // here waits until the copy is finished.
    std::lock_guard<std::mutex> hold(record.lock);
    EXPECT_EQ(record.picWith, kClipW);
    EXPECT_EQ(record.picHeight, kClipH);
    // The record's Y rows are packed to the picture's width, so both planes compare as flat
    // arrays. With a peak of 255, 45 dB allows a mean squared error of about 2.
    EXPECT_GE(media_test::psnr(record.pucDataY(), at6_.data(), kClipW * kClipH), 45.0);
  }

  EXPECT_EQ(model.play(false), 1);
  EXPECT_EQ(model.play(true), 1);
  EXPECT_GE(model.getPlayTime(), 6);
  EXPECT_LE(model.getPlayTime(), 10);

  EXPECT_EQ(model.closeFile(), 1);
  EXPECT_EQ(model.mediaFileHandle(), -1);
  EXPECT_TRUE(model.filePlayStarted());  // until the next open
  EXPECT_EQ(model.closeFile(), 0);
}

TEST_F(Mp4ModelFileTest, WithoutAFileEveryCallAnswersZero) {
  ZQMp4Model model;
  EXPECT_EQ(model.mediaFileHandle(), -1);
  EXPECT_EQ(model.play(true), 0);
  // The missing file is checked before the started flag, so this pause answers 0, where a pause on
  // an open but unstarted file answers 1.
  EXPECT_EQ(model.play(false), 0);
  EXPECT_EQ(model.getTotalTime(), 0);
  EXPECT_EQ(model.getPlayTime(), 0);
  EXPECT_EQ(model.setPlayTime(3), 0);
  EXPECT_EQ(model.closeFile(), 0);
  EXPECT_FALSE(model.filePlayStarted());
  EXPECT_TRUE(model.player()->isFile);
}

// The port's file closed behind the model's back: the player can no longer
// tell the times.
TEST_F(Mp4ModelFileTest, TimesAreMinusOneWhenThePlayerCannotTell) {
  ZQMp4Model model;
  ASSERT_EQ(model.openFile(clip_), 1);
  // The model still holds its handle, so the time calls get past their no-file check and reach the
  // player.
  ASSERT_TRUE(TQPlayer_CloseMediaFile(static_cast<u32>(model.mediaFileHandle())));
  EXPECT_EQ(model.getTotalTime(), -1);
  EXPECT_EQ(model.getPlayTime(), -1);
  // The model frees the port only when the player's close succeeds, so this second close of the
  // same port has to answer 1 for the port to come back.
  EXPECT_EQ(model.closeFile(), 1);
  EXPECT_EQ(model.mediaFileHandle(), -1);
}

// With one port free: a failed open leaves it for the next open, and a
// model that goes away while it plays gives it back.
TEST_F(Mp4ModelFileTest, AFailedOpenAndAModelGoneWhilePlayingGiveThePortBack) {
  std::vector<u32> taken;
  // Takes ports until none is left; giving one back then leaves exactly one free.
  for (u32 port = 0; TQPlayer_AllocPort(&port);) taken.push_back(port);
  ASSERT_FALSE(taken.empty());
  TQPlayer_FreePort(taken.back());
  // Dropped from the list so that the loop at the end does not free it a second time.
  taken.pop_back();
  {
    ZQMp4Model model;
    EXPECT_EQ(model.openFile(dir_->File("missing.mp4")), 0);
    EXPECT_EQ(model.mediaFileHandle(), -1);
    // Succeeds only if the failed open above returned the single free port.
    ASSERT_EQ(model.openFile(clip_), 1);
    ASSERT_EQ(model.play(true), 1);
    // Waits for a picture, so that the model is destroyed while decoding is under way.
    ASSERT_TRUE(mp4TestWaitFor([&] { return model.PlayData()->hasVideoData.load(); }));
  }
  u32 port = 0;
  EXPECT_TRUE(TQPlayer_AllocPort(&port));
  // Joins the list again, so that the last loop leaves the ports free for later tests.
  taken.push_back(port);
  for (u32 each : taken) TQPlayer_FreePort(each);
}

// A planar picture of its own line sizes (the sources hold their line
// sizes' worth of rows, whatever the width claims), filled with 0xEE.
struct Mp4TestPicture {
  // A line size or height below 1 counts as 1, so no plane is empty: a line of -8 with 4 rows
  // gives 4 bytes. The picture points into this object's own vectors, so a copy of the object
  // would still point at the first one's.
  Mp4TestPicture(int64_t w, int64_t h, int32_t lineY, int32_t lineC)
      : y(static_cast<size_t>(std::max<int64_t>(lineY, 1) * std::max<int64_t>(h, 1)), 0xEE),
        u(static_cast<size_t>(std::max<int64_t>(lineC, 1) * std::max<int64_t>(h, 1)), 0xEE),
        v(u.size(), 0xEE) {
    data.pucData[0] = y.data();
    data.pucData[1] = u.data();
    data.pucData[2] = v.data();
    data.lLineSize[0] = lineY;
    data.lLineSize[1] = lineC;
    data.lLineSize[2] = lineC;
    data.ulWidth = static_cast<u32>(w);
    data.ulHeight = static_cast<u32>(h);
  }
  // Keep this order: v takes its length from u, which must be built before it.
  std::vector<uint8_t> y, u, v;
  TQPLAYER_PICTURE_DATA_S data{};
};

TEST(Mp4ModelPicture, PlanesAreCopiedPackedFromTheirLineSizes) {
  ZQMp4Model model;
  // The lines are longer than the rows, 8 for 6 and 5 for 3, so a copy that ignored them would go
  // wrong from the second row on. The Y value 35 of row 2, column 3 sits at 19 in the source and
  // belongs at 15 in the record. Y stays within 0 to 53, U within 100 to 110 and V within 200 to
  // 210, so swapped planes show too.
  Mp4TestPicture p(6, 4, 8, 5);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) p.y[r * 8 + c] = static_cast<uint8_t>(r * 16 + c);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      p.u[r * 5 + c] = static_cast<uint8_t>(100 + r * 8 + c);
      p.v[r * 5 + c] = static_cast<uint8_t>(200 + r * 8 + c);
    }
  ZQMp4Model::decodedPicture(0, &p.data, nullptr, nullptr);
  ZQPlayDataBean &record = *model.PlayData();
  EXPECT_TRUE(record.hasVideoData.load());
  EXPECT_EQ(record.picWith, 6);
  EXPECT_EQ(record.picHeight, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(record.pucDataY()[r * 6 + c], r * 16 + c);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(record.pucDataU()[r * 3 + c], 100 + r * 8 + c);
      EXPECT_EQ(record.pucDataV()[r * 3 + c], 200 + r * 8 + c);
    }
}

// A picture that would not fit the record's planes, or whose rows are
// shorter than what would be copied from them, leaves the record as it was.
TEST(Mp4ModelPicture, APictureThatDoesNotFitIsDroppedWhole) {
  struct Case {
    const char *name;
    int64_t w, h;
    int32_t lineY, lineC;
    bool fits;
  };
  // The largest picture fills the planes: 4096 x 3072 = 12,582,912 for Y and 2048 x 1536 =
  // 3,145,728 for each of U and V. The width 0x80000000 would turn negative as a signed 32-bit
  // number and must not pass as small. Half of width 6 is 3, so a chroma line of 2 is too short.
  const Case cases[] = {
      {"the largest picture", 4096, 3072, 4096, 2048, true},
      {"one row more", 4096, 3073, 4096, 2048, false},
      {"wider than any row", 0x80000000LL, 1, 16, 16, false},
      {"no width", 0, 4, 8, 4, false},
      {"no height", 6, 0, 8, 4, false},
      {"a Y row shorter than the width", 6, 4, 5, 4, false},
      {"a chroma row shorter than half the width", 6, 4, 8, 2, false},
      {"a negative line size", 6, 4, -8, 4, false},
  };
  for (const Case &c : cases) {
    // A new model for each case takes over the reference with a cleared record, so nothing
    // accepted earlier can pass for this case's result.
    ZQMp4Model model;
    ZQPlayDataBean &record = *model.PlayData();
    // A marker unlike the source's 0xEE: the first Y byte then tells whether anything was copied.
    std::memset(record.pucDataY(), 0x5A, 16);
    Mp4TestPicture p(c.w, c.h, c.lineY, c.lineC);
    ZQMp4Model::decodedPicture(0, &p.data, nullptr, nullptr);
    EXPECT_EQ(record.hasVideoData.load(), c.fits) << c.name;
    EXPECT_EQ(record.picWith, c.fits ? c.w : 0) << c.name;
    EXPECT_EQ(record.picHeight, c.fits ? c.h : 0) << c.name;
    EXPECT_EQ(record.pucDataY()[0], c.fits ? 0xEE : 0x5A) << c.name;
  }
}

TEST(Mp4ModelPicture, APictureMeetingABusyRecordIsDropped) {
  ZQMp4Model model;
  ZQPlayDataBean &record = *model.PlayData();
  Mp4TestPicture p(6, 4, 8, 4);
  {
    std::lock_guard<std::mutex> hold(record.lock);
    ZQMp4Model::decodedPicture(0, &p.data, nullptr, nullptr);
  }
  // The callback only tries for the lock and gives up before it writes the flag or the size, so a
  // dropped picture leaves no trace.
  EXPECT_FALSE(record.hasVideoData.load());
  EXPECT_EQ(record.picWith, 0);
}

TEST(Mp4ModelPicture, AHardwarePictureIsCopiedFromTheDecodersBuffer) {
  constexpr int w = 8, h = 4;
  VtPixelBuffer *buffer = nullptr;
  VtPixelBufferAttributes rows{16};
  ASSERT_EQ(VtPixelBufferCreate(w, h, kVtPixelFormat420f, &rows, &buffer), kVtOk);
  VtPixelBufferLockBaseAddress(buffer, 0);
  uint8_t *luma = VtPixelBufferGetBaseAddressOfPlane(buffer, 0);
  uint8_t *chroma = VtPixelBufferGetBaseAddressOfPlane(buffer, 1);
  // The row lengths are asked of the buffer, since they may be longer than the picture's width.
  const size_t s0 = VtPixelBufferGetBytesPerRowOfPlane(buffer, 0);
  const size_t s1 = VtPixelBufferGetBytesPerRowOfPlane(buffer, 1);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) luma[r * s0 + c] = static_cast<uint8_t>(r * 16 + c);
  for (int r = 0; r < h / 2; ++r)
    for (int k = 0; k < w / 2; ++k) {
      // U and V bytes alternate in the second plane. For row 1, pair 2, U is 110 at s1 + 4 and
      // must land at 1 x 4 + 2 = 6 in the record's own U plane.
      chroma[r * s1 + 2 * k] = static_cast<uint8_t>(100 + r * 8 + k);
      chroma[r * s1 + 2 * k + 1] = static_cast<uint8_t>(200 + r * 8 + k);
    }
  VtPixelBufferUnlockBaseAddress(buffer, 0);
  const long live = VtPixelBufferLiveCount();

  ZQMp4Model model;
  ZQPlayDataBean &record = *model.PlayData();
  TQPLAYER_PICTURE_DATA_S picture{};
  picture.ulWidth = w;
  picture.ulHeight = h;
  // This type selects the pixel buffer path, which checks only the picture's size, so the plane
  // pointers and line sizes can stay zero.
  picture.enBufferType = 2;
  picture.hPixelBuffer = buffer;
  ZQMp4Model::decodedPicture(0, &picture, nullptr, nullptr);
  EXPECT_TRUE(record.hasVideoData.load());
  EXPECT_EQ(record.pixelBufferRef.load(), nullptr);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) EXPECT_EQ(record.pucDataY()[r * w + c], r * 16 + c);
  for (int r = 0; r < h / 2; ++r)
    for (int k = 0; k < w / 2; ++k) {
      EXPECT_EQ(record.pucDataU()[r * (w / 2) + k], 100 + r * 8 + k);
      EXPECT_EQ(record.pucDataV()[r * (w / 2) + k], 200 + r * 8 + k);
    }
  EXPECT_EQ(VtPixelBufferLiveCount(), live);  // still the decoder's
  VtPixelBufferRelease(buffer);
}

TEST(Mp4ModelPicture, AFailedHardwareCopyLeavesTheNewSizeAndTheLockFree) {
  ZQMp4Model model;
  ZQPlayDataBean &record = *model.PlayData();
  TQPLAYER_PICTURE_DATA_S picture{};
  picture.ulWidth = 8;
  picture.ulHeight = 4;
  picture.enBufferType = 2;  // and no buffer
  ZQMp4Model::decodedPicture(0, &picture, nullptr, nullptr);
  // The flag and the size are written before the copier runs and are not taken back when it fails.
  EXPECT_TRUE(record.hasVideoData.load());
  EXPECT_EQ(record.picWith, 8);
  EXPECT_EQ(record.picHeight, 4);
  // The callback lets go of the lock before the copier takes it, and neither may keep it. It is
  // released again at once, because the record's destructor waits for it.
  ASSERT_TRUE(record.lock.try_lock());
  record.lock.unlock();
}

TEST(Mp4ModelPicture, TheModelMadeLastReceivesAndAGoneOneNothing) {
  auto first = std::make_unique<ZQMp4Model>();
  auto last = std::make_unique<ZQMp4Model>();
  // Keeps the record alive past its model. The second picture is then refused because the model's
  // destructor cleared the reference, not because the record had expired.
  const std::shared_ptr<ZQPlayDataBean> lastRecord = last->PlayData();
  Mp4TestPicture p(6, 4, 8, 4);
  ZQMp4Model::decodedPicture(0, &p.data, nullptr, nullptr);
  EXPECT_FALSE(first->PlayData()->hasVideoData.load());
  EXPECT_TRUE(lastRecord->hasVideoData.load());

  lastRecord->hasVideoData.store(false);
  // The reference does not fall back to the older model: it stays empty until another model is
  // made.
  last.reset();
  ZQMp4Model::decodedPicture(0, &p.data, nullptr, nullptr);
  EXPECT_FALSE(first->PlayData()->hasVideoData.load());
  EXPECT_FALSE(lastRecord->hasVideoData.load());
}

}  // namespace
