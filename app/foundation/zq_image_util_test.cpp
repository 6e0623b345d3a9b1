/*
 * Checks the image helpers on real encodings. Seeded noise supplies JPEGs of a chosen size for the
 * thumbnail limit, flat colours serve the scaling and comparison checks, and ffmpeg both makes the
 * sample videos and decodes the reference frames. File-based tests work in a temporary directory
 * named after the process id, so that test processes running at once do not share files.
 */
#include "app/foundation/zq_image_util.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/foundation/atomic_file.h"

using platform::Bitmap;
using platform::Rgba;

namespace {

// Noise compresses poorly, so the JPEG's size follows the image's width closely enough to steer
// by. The fixed seed makes equal sizes give equal pixels, which lets noiseOfKiB rebuild the very
// image it measured.
Bitmap noise(int width, int height) {
  std::mt19937 random(7);
  Bitmap b = *Bitmap::make(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto v = random();
      b.setPixel(x, y,
                 {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), 255});
    }
  return b;
}

// A noise image whose JPEG at quality 1.0 is exactly `kib` KiB (integer division).
// Its JPEG grows with the width, by well under a KiB a column of 100 pixels,
// so the narrowest width that reaches `kib` KiB is found by halving the range
// of widths: encoding every width up to it took most of a test's time.
std::optional<Bitmap> noiseOfKiB(unsigned kib) {
  const auto kibOf = [](const Bitmap &b) {
    return static_cast<unsigned>(b.encodeJPEG(1.0)->size() / 1024);
  };
  int low = 40, high = 2000;  // `high`: no width found yet
  while (low < high) {
    const int mid = low + (high - low) / 2;
    // A width that is large enough stays in the range as its upper bound, so the loop ends with
    // `low` on the narrowest such width.
    if (kibOf(noise(mid, 100)) >= kib)
      high = mid;
    else
      low = mid + 1;
  }
  // 2000 itself is never encoded: ending there means every width tried was too small.
  if (low == 2000) return std::nullopt;
  Bitmap b = noise(low, 100);
  // The narrowest fit can still overshoot, for instance when width 40 already exceeds `kib`, so
  // the exact size is checked again.
  if (kibOf(b) != kib) return std::nullopt;
  return b;
}

TEST(ZQImageUtil, ThumbnailsOverTheLimitAreRedrawnSmaller) {
  const auto dir = std::filesystem::temp_directory_path() / ("thumb_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    unsigned kib;
    double factor;
  };
  // 100 KiB lies just under the limit of 101 and is written at full size; 200 KiB is redrawn by
  // sqrt(50 / 200) = 0.5.
  const Case cases[] = {{100, 1.0}, {200, 0.5}};
  for (const Case &c : cases) {
    auto image = noiseOfKiB(c.kib);
    ASSERT_TRUE(image) << c.kib;
    const std::string path = (dir / ("t" + std::to_string(c.kib) + ".jpg")).string();
    ASSERT_TRUE(ZQImageUtil::saveThumbPath(*image, path));
    auto back = Bitmap::decodeJPEG(*platform::readWholeFile(path, 1 << 24));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), static_cast<int>(image->width() * c.factor)) << c.kib;
    EXPECT_EQ(back->height(), static_cast<int>(image->height() * c.factor)) << c.kib;
  }
  EXPECT_FALSE(ZQImageUtil::writeThumbToPath(noise(8, 8), (dir / "no/such/dir/x.jpg").string()));
  std::filesystem::remove_all(dir);
}

TEST(ZQImageUtil, ColoursScreenCopiesAndComparison) {
  auto red = ZQImageUtil::imageWithColor({255, 0, 0, 255}, 4, 3);
  ASSERT_TRUE(red);
  EXPECT_EQ(red->width(), 4);
  EXPECT_EQ(red->scale(), 1.0);
  EXPECT_EQ(red->pixel(3, 2), (Rgba{255, 0, 0, 255}));

  // The longer side becomes 2 * 812 = 1624; the divisor is 4000 / 1624, about 2.463, and 3000 over
  // that is 1218.
  auto big = *ZQImageUtil::imageWithColor({1, 2, 3, 255}, 4000, 3000);
  auto copy = ZQImageUtil::imageSizeWithScreenImage(big, 375, 812);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->width(), 1624);
  EXPECT_EQ(copy->height(), 1218);
  auto small = ZQImageUtil::imageSizeWithScreenImage(*red, 375, 812);
  EXPECT_EQ(small->width(), 4);

  EXPECT_TRUE(ZQImageUtil::isSameImage(*red, *ZQImageUtil::imageWithColor({255, 0, 0, 255}, 4, 3)));
  EXPECT_FALSE(
      ZQImageUtil::isSameImage(*red, *ZQImageUtil::imageWithColor({0, 0, 255, 255}, 4, 3)));
  EXPECT_FALSE(
      ZQImageUtil::isSameImage(*red, *ZQImageUtil::imageWithColor({255, 0, 0, 255}, 3, 4)));
}

// Goes through the shell, which the quoting and redirections in the commands rely on; a non-zero
// exit status counts as failure.
bool run(const std::string &command) { return std::system(command.c_str()) == 0; }

// ffmpeg makes the videos; the first frame equals ffmpeg's own decoding of it
// (turned upright as ffmpeg turns it) within the rounding of the colour
// conversion.
TEST(ZQImageUtil, FirstFrameOfAVideoIsFfmpegsFirstFrame) {
  if (!run("command -v ffmpeg >/dev/null 2>&1")) GTEST_SKIP() << "ffmpeg missing";
  const auto dir = std::filesystem::temp_directory_path() / ("video_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string plain = (dir / "plain.mp4").string();
  ASSERT_TRUE(
      run("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25 -frames:v 5 "
          "-c:v mpeg4 -q:v 2 -pix_fmt yuv420p '" +
          plain + "'"));
  struct Case {
    const char *name;
    const char *rotate;  // nullptr: the file as made
    int width, height;
  };
  // The turned files copy the stream of plain.mp4 without encoding it again, so only the rotation
  // differs; a quarter turn either way swaps the sides.
  const Case cases[] = {
      {"plain.mp4", nullptr, 160, 120},
      {"quarter.mp4", "90", 120, 160},
      {"half.mp4", "180", 160, 120},
      {"three.mp4", "270", 120, 160},
  };
  for (const Case &c : cases) {
    const std::string file = (dir / c.name).string();
    if (c.rotate) {
      ASSERT_TRUE(run("ffmpeg -v error -y -i '" + plain +
                      "' -c copy -metadata:s:v:0 rotate=" + c.rotate + " '" + file + "'"));
    }
    const std::string raw = (dir / (std::string(c.name) + ".rgba")).string();
    ASSERT_TRUE(run("ffmpeg -v error -y -i '" + file + "' -frames:v 1 -f rawvideo -pix_fmt rgba '" +
                    raw + "'"));
    std::ifstream in(raw, std::ios::binary);
    const std::string want((std::istreambuf_iterator<char>(in)), {});
    // Four bytes a pixel, so 160 * 120 * 4 = 76800 in each case, whichever way the frame is
    // turned.
    ASSERT_EQ(want.size(), static_cast<size_t>(c.width * c.height * 4)) << c.name;

    auto got = ZQImageUtil::getVideoImage(file);
    ASSERT_TRUE(got) << c.name;
    ASSERT_EQ(got->width(), c.width) << c.name;
    ASSERT_EQ(got->height(), c.height) << c.name;
    double total = 0;
    int worst = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      // char may be signed, where a byte of 200 would read as -56, so it goes through uint8_t
      // before the subtraction.
      const int d = std::abs(int(got->pixels()[i]) - int(static_cast<uint8_t>(want[i])));
      total += d;
      worst = std::max(worst, d);
    }
    // The mean bounds a drift over the whole frame, while the looser limit on the worst byte
    // leaves room for single pixels that differ more.
    EXPECT_LE(total / want.size(), 3.0) << c.name;
    EXPECT_LE(worst, 64) << c.name;
  }

  // Nothing to show: no file, not a video, a cut-off video, sound only.
  const std::string text = (dir / "text.mp4").string();
  std::ofstream(text) << "not a video at all";
  const std::string cut = (dir / "cut.mp4").string();
  std::filesystem::copy_file(plain, cut);
  std::filesystem::resize_file(cut, 300);
  const std::string sound = (dir / "sound.m4a").string();
  ASSERT_TRUE(
      run("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.2 '" + sound + "'"));
  for (const std::string &bad :
       {(dir / "missing.mp4").string(), text, cut, sound, std::string(), (dir).string()})
    EXPECT_FALSE(ZQImageUtil::getVideoImage(bad)) << bad;
  std::filesystem::remove_all(dir);
}

}  // namespace
