// The raw YUV file view under Xvfb: its surface draws with GL, and a frame of
// ffmpeg's test pattern shows as the CPU conversion of the same frame.
#include "app/kit/screens/ui_yuv_view.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ui/video_surface.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::I420Layout;

TEST(YuvViewGl, TestPatternFrameDrawsAsTheConversion) {
  if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  const fs::path dir = fs::temp_directory_path() / ("ui_yuv_view_gl_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "testsrc.yuv").string();
  const std::string cmd =
      "ffmpeg -loglevel error -y -f lavfi -i testsrc=s=639x359:r=1:d=2 -pix_fmt yuv420p "
      "-f rawvideo " +
      path;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const I420Layout l = I420Layout::of(639, 359);
  std::vector<uint8_t> bytes(l.frameSize);
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char *>(bytes.data()), bytes.size());

  UIYUVView view;
  view.resize(639, 359);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.initWithFile(path, 1, 639, 359);
  ASSERT_TRUE(view.isInitSuccess());
  EXPECT_EQ(view.frameCount(), 2);
  ASSERT_TRUE(view.surface()->usesOpenGL());
  view.play();
  view.drawNextFrame();
  const QImage shown = view.surface()->picture();
  const QImage want = platform::ui::i420ToImage(bytes.data(), bytes.size(), 639, 359);
  ASSERT_EQ(shown.size(), want.size() * view.surface()->devicePixelRatioF());

  // The shader samples chroma between its texels where the CPU takes the
  // nearest, so edges of colour may differ; the rest matches.
  int close = 0, lit = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) {
      const QRgb a = shown.pixel(x, y), b = want.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
          std::abs(qBlue(a) - qBlue(b)) <= 3)
        ++close;
      if (qRed(a) + qGreen(a) + qBlue(a) > 60) ++lit;
    }
  const int pixels = want.width() * want.height();
  EXPECT_GT(close, pixels * 9 / 10);
  EXPECT_GT(lit, pixels / 2);  // not black
  fs::remove_all(dir);
}

}  // namespace
