// The raw YUV file view on the offscreen platform (its surface converts on
// the CPU): counting, playing to the end, pausing, stopping, the rate, and
// the sizes and rates it refuses.
#include "app/kit/screens/ui_yuv_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/foundation/logger.h"
#include "platform/ui/video_surface.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::I420Layout;
using platform::ui::i420PixelToRgb;

// Compares channel by channel: 2 levels off in all three passes, 3 off in a single one fails.
bool near(QRgb a, QRgb b, int tolerance = 2) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Frame 0 gets 20 and frame 9 gets 200, so neighbouring frames differ by far more than the
// tolerance of near. The values stay distinct up to frame 11 (240); frame 12 would wrap to 4.
uint8_t lumaOf(int frame) { return static_cast<uint8_t>(20 + 20 * frame); }

// Gives each test a scratch directory and collects the logged lines in one string, so that tests
// can look for messages.
class YuvViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("ui_yuv_view_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    platform::Logger::setSink(
        [this](platform::LogLevel, const std::string &line) { log_ += line; });
  }
  void TearDown() override {
    // The sink captures the fixture, so it has to be removed before the fixture is destroyed.
    platform::Logger::setSink(nullptr);
    fs::remove_all(dir_);
  }

  // `frames` flat frames, frame i of luma lumaOf(i), chroma 128, and
  // `extra` bytes more.
  std::string writeFrames(int frames, int width, int height, int extra = 0) {
    // The name is fixed, so a second call in the same test replaces the earlier file.
    const std::string path = (dir_ / "frames.yuv").string();
    const I420Layout l = I420Layout::of(width, height);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < frames; ++i) {
      // The whole frame starts as 128, then the bytes before uOffset, the luma plane, are
      // overwritten. At 16 by 8 that is 128 luma bytes followed by 64 of chroma.
      std::vector<char> frame(l.frameSize, char(128));
      std::fill(frame.begin(), frame.begin() + l.uOffset, char(lumaOf(i)));
      out.write(frame.data(), frame.size());
    }
    out << std::string(extra, '\0');
    return path;
  }

  // Needs a view whose set-up succeeded, since it reads the surface without a check.
  QRgb centre(UIYUVView &view) {
    const QImage image = view.surface()->picture();
    return image.pixel(image.width() / 2, image.height() / 2);
  }

  fs::path dir_;
  std::string log_;
};

// Calls drawNextFrame by hand in place of timer ticks, so the test need not wait a second for each
// frame.
TEST_F(YuvViewTest, TenFramesPlayInOrderThenStopHideAndClear) {
  UIYUVView view;
  view.resize(64, 32);
  view.show();
  view.initWithFile(writeFrames(10, 16, 8), 1, 16, 8);
  ASSERT_TRUE(view.isInitSuccess());
  EXPECT_EQ(view.frameCount(), 10);
  // 192 bytes: 128 of luma and two chroma planes of 32.
  EXPECT_EQ(view.frameBufferSize(), 16 * 8 * 3 / 2);
  EXPECT_NE(log_.find("Total frames:10"), std::string::npos);
  EXPECT_NE(log_.find("UIYUVView Init SUCCESS..."), std::string::npos);
  ASSERT_NE(view.surface(), nullptr);
  EXPECT_EQ(view.surface()->geometry(), QRect(0, 0, 64, 32));
  // Counting closes the file again, and nothing has been read yet.
  EXPECT_FALSE(view.fileOpen());

  view.play();
  EXPECT_EQ(view.timerInterval(), 1000);
  for (int i = 0; i < 10; ++i) {
    view.drawNextFrame();
    EXPECT_EQ(view.getState(), UIYUVView::kPlaying);
    // The position names the next frame to draw, so it is one ahead of the frame on screen.
    EXPECT_EQ(view.currentFrame(), i + 1);
    EXPECT_TRUE(view.surface()->isVisible());
    EXPECT_TRUE(near(centre(view), i420PixelToRgb(lumaOf(i), 128, 128))) << "frame " << i;
  }
  // The eleventh tick finds no frame left: it stops, rewinds, hides the surface and closes the
  // file.
  view.drawNextFrame();
  EXPECT_EQ(view.getState(), UIYUVView::kStopped);
  EXPECT_EQ(view.currentFrame(), 0);
  EXPECT_EQ(view.timerInterval(), -1);
  EXPECT_FALSE(view.surface()->isVisible());
  EXPECT_FALSE(view.fileOpen());
  // A cleared surface gives plain grey, which shows that the last frame is not kept.
  EXPECT_EQ(centre(view), qRgb(170, 170, 170));
}

TEST_F(YuvViewTest, PauseKeepsThePlaceAndStopRewinds) {
  UIYUVView view;
  view.resize(32, 16);
  view.initWithFile(writeFrames(5, 16, 8), 1, 16, 8);
  view.play();
  view.pause();  // no frame yet: not playing, nothing to pause
  EXPECT_EQ(view.getState(), UIYUVView::kStopped);
  for (int i = 0; i < 3; ++i) view.drawNextFrame();
  view.pause();
  EXPECT_EQ(view.getState(), UIYUVView::kPaused);
  EXPECT_EQ(view.timerInterval(), -1);
  EXPECT_FALSE(view.fileOpen());
  view.play();
  EXPECT_EQ(view.timerInterval(), 1000);
  view.drawNextFrame();
  // Three frames were drawn before the pause, so playing resumes with frame 3, of luma 80.
  EXPECT_TRUE(near(centre(view), i420PixelToRgb(lumaOf(3), 128, 128)));
  view.stop();
  EXPECT_EQ(view.getState(), UIYUVView::kStopped);
  EXPECT_EQ(view.currentFrame(), 0);
  EXPECT_EQ(view.timerInterval(), -1);
  // The view itself was not shown here, so isVisible would be false in any case; isVisibleTo tells
  // whether the surface was hidden by stop.
  EXPECT_FALSE(view.surface()->isVisibleTo(&view));
}

TEST_F(YuvViewTest, RateChangesAndRefusedRatesKeepTheRate) {
  UIYUVView view;
  view.initWithFile(writeFrames(2, 16, 8), 25, 16, 8);
  EXPECT_FLOAT_EQ(view.getFPS(), 25);
  view.setFPS(10);  // not playing: stored only
  EXPECT_FLOAT_EQ(view.getFPS(), 10);
  EXPECT_EQ(view.timerInterval(), -1);
  view.play();
  view.drawNextFrame();
  view.setFPS(50);
  // 1000 / 50 gives 20 ms, taken up at once because a frame has been drawn and the view counts as
  // playing.
  EXPECT_EQ(view.timerInterval(), 20);
  EXPECT_FALSE(view.fileOpen());  // reopened by the next read
  for (float refused : {0.0f, -5.0f, NAN}) {
    view.setFPS(refused);
    EXPECT_FLOAT_EQ(view.getFPS(), 50);
    EXPECT_EQ(view.timerInterval(), 20);
  }
}

TEST_F(YuvViewTest, ShortFileFailsAndControlsOnlyLog) {
  UIYUVView view;
  // 128 bytes fill only the luma plane of a 192-byte frame, so no whole frame is counted.
  view.initWithFile(writeFrames(0, 16, 8, 16 * 8), 25, 16, 8);
  EXPECT_FALSE(view.isInitSuccess());
  EXPECT_EQ(view.surface(), nullptr);
  EXPECT_NE(log_.find("UIYUVView Init FAIL..."), std::string::npos);
  log_.clear();
  view.play();
  view.pause();
  view.stop();
  view.setFPS(5);
  view.drawNextFrame();
  size_t refusals = 0;
  // Stepping one past each match lets the search go on to the next message instead of finding the
  // same one again.
  for (size_t at = 0; (at = log_.find("UIYUVView Not Init SUCCESS , Please Init UIYUVView...",
                                      at)) != std::string::npos;
       ++at)
    ++refusals;
  // One each from play, pause, stop and setFPS; drawNextFrame returns without logging.
  EXPECT_EQ(refusals, 4u);
  EXPECT_FLOAT_EQ(view.getFPS(), 25);
  EXPECT_EQ(view.timerInterval(), -1);
}

TEST_F(YuvViewTest, MissingFileCountsNothing) {
  UIYUVView view;
  // Counting and reading take the path and size as arguments, so they work on a view that was not
  // set up.
  EXPECT_EQ(view.readYUVFrameCount((dir_ / "none.yuv").string(), 16, 8, 0), 0);
  EXPECT_NE(log_.find("readYUVFrameCount Open YUV File ERROR..."), std::string::npos);
  EXPECT_TRUE(view.readYUVFrameBuffer((dir_ / "none.yuv").string(), 16, 8, 0).empty());
  EXPECT_NE(log_.find("readYUVFrameBuffer Open YUV File ERROR..."), std::string::npos);
}

TEST_F(YuvViewTest, SizesWithoutAPictureAndBadRatesFail) {
  // 65537 x 65536 x 3 / 2 in 32 bits is 98304 bytes; 46341 squared is
  // past the largest 32-bit value.
  const std::string path = writeFrames(0, 16, 8, 98304 * 2);
  // The file holds 196608 bytes, two frames of the wrapped size, so a 32-bit product would count 2
  // frames and let the set-up succeed. At 16 by 8 it holds 1024 whole frames, so the last three
  // cases can fail by their rate alone.
  struct Case {
    int width, height;
    float fps;
  } cases[] = {{0, 8, 25},         {16, 0, 25}, {-16, 8, 25}, {16, -8, 25}, {65537, 65536, 25},
               {46341, 46341, 25}, {16, 8, 0},  {16, 8, -1},  {16, 8, NAN}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "@" << c.fps);
    UIYUVView view;
    view.initWithFile(path, c.fps, c.width, c.height);
    EXPECT_FALSE(view.isInitSuccess());
    EXPECT_EQ(view.surface(), nullptr);
    view.play();
    EXPECT_EQ(view.timerInterval(), -1);
  }
}

TEST_F(YuvViewTest, OddSizedFramesFromFfmpegDoNotDrift) {
  if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  // Three one-frame files of three colours back to back: ffmpeg's own
  // layout of an odd size (chroma rounded up).
  const char *colours[] = {"0x2040c0", "0xe0c020", "0x30d060"};
  const std::string path = (dir_ / "odd.yuv").string();
  // Each run appends its output, which puts the frames back to back in one file.
  for (int i = 0; i < 3; ++i) {
    // The colour source rounds its size to even; the scaler does not.
    const std::string cmd = std::string("ffmpeg -loglevel error -y -f lavfi -i color=c=") +
                            colours[i] +
                            ":s=1280x720:d=1:r=1 -vf scale=1279:719,format=yuv420p -frames:v 1 "
                            "-f rawvideo - >> " +
                            path;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  const I420Layout l = I420Layout::of(1279, 719);
  // Luma is 1279 x 719 = 919601 bytes and each chroma plane 640 x 360 = 230400, so a frame takes
  // 1380401. Chroma rounded down would make it 1998 bytes shorter, and each later frame would
  // start further off.
  ASSERT_EQ(fs::file_size(path), static_cast<uintmax_t>(3 * l.frameSize));
  std::vector<uint8_t> bytes(3 * l.frameSize);
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char *>(bytes.data()), bytes.size());

  UIYUVView view;
  // The same size as the frame, so that the points below can be given in frame coordinates.
  view.resize(1279, 719);
  view.initWithFile(path, 1, 1279, 719);
  ASSERT_TRUE(view.isInitSuccess());
  EXPECT_EQ(view.frameCount(), 3);
  view.play();
  for (int i = 0; i < 3; ++i) {
    view.drawNextFrame();
    const uint8_t *f = bytes.data() + i * l.frameSize;
    // Each frame is one flat colour, so the first sample of each plane stands for the whole plane.
    const QRgb want = i420PixelToRgb(f[0], f[l.uOffset], f[l.vOffset]);
    const QImage image = view.surface()->picture();
    // The corners and the middle are checked because a wrong plane offset or row length can spoil
    // one part of the picture and leave another right.
    for (QPoint at : {QPoint(0, 0), QPoint(639, 359), QPoint(1278, 718), QPoint(0, 718)})
      EXPECT_TRUE(near(image.pixel(at), want))
          << "frame " << i << " at " << at.x() << "," << at.y();
  }
}

}  // namespace
