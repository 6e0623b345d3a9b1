#include "app/foundation/zq_image_util.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/foundation/atomic_file.h"

using platform::Bitmap;
using platform::Rgba;

namespace {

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
std::optional<Bitmap> noiseOfKiB(unsigned kib) {
  for (int width = 40; width < 2000; ++width) {
    Bitmap b = noise(width, 100);
    const unsigned got = static_cast<unsigned>(b.encodeJPEG(1.0)->size() / 1024);
    if (got == kib) return b;
    if (got > kib) break;
  }
  return std::nullopt;
}

TEST(ZQImageUtil, ThumbnailsOverTheLimitAreRedrawnSmaller) {
  const auto dir = std::filesystem::temp_directory_path() / ("thumb_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    unsigned kib;
    double factor;
  };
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

}  // namespace
