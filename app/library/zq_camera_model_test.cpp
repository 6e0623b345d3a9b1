/*
 * Checks the camera model's static helpers for redrawing, compression and small lookups. Pictures
 * are built in memory and encoded to JPEG, so no image files are needed. The redraw cases compare
 * exact pixel sizes, while the compression cases measure the encoder's own output first and place
 * the limit around that size. The last test pins the lookup results, including what unknown input
 * gives.
 */
#include "app/library/zq_camera_model.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A noisy picture: JPEG cannot make it small, so the byte limits bite.
platform::Bitmap noisy(int w, int h) {
  auto b = platform::Bitmap::make(w, h).value();
  // The fixed seed makes the noise, and with it the encoded sizes, repeat from run to run. Only
  // red is random; green and blue are the coordinates, wrapping at 256.
  std::mt19937 rng(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t v = static_cast<uint8_t>(rng());
      b.setPixel(x, y, {v, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255});
    }
  return b;
}

}  // namespace

TEST(CameraModel, RedrawKeepsTheLongerSideAtTheGivenLength) {
  // The short side is truncated, not rounded. 4032 / 1080 is 3.7333, which would give 3024 /
  // 3.7333 = 810, but the single-precision ratio lies slightly above that and the result drops to
  // 809. The 540 x 300 case shows that small pictures are enlarged, here by 2.
  const struct {
    int w, h, rw, rh;
  } cases[] = {{3000, 2000, 1080, 720},
               {2000, 3000, 720, 1080},
               {4032, 3024, 1080, 809},
               {540, 300, 1080, 600}};
  for (const auto &c : cases) {
    const std::string jpeg = platform::Bitmap::make(c.w, c.h)->encodeJPEG(0.5).value();
    const auto r = ZQCameraModel::getThumImgOfConextWithData(jpeg, 1080);
    ASSERT_TRUE(r) << c.w;
    EXPECT_EQ(r->width(), c.rw) << c.w << "x" << c.h;
    EXPECT_EQ(r->height(), c.rh) << c.w << "x" << c.h;
  }
  const std::string jpeg = platform::Bitmap::make(10, 10)->encodeJPEG(0.5).value();
  // Empty data, undecodable data and a side of zero each give no picture.
  EXPECT_FALSE(ZQCameraModel::getThumImgOfConextWithData("", 1080));
  EXPECT_FALSE(ZQCameraModel::getThumImgOfConextWithData("not a picture", 1080));
  EXPECT_FALSE(ZQCameraModel::getThumImgOfConextWithData(jpeg, 0));
}

TEST(CameraModel, CompressionMeetsTheLimitByQualityThenSize) {
  const platform::Bitmap picture = noisy(810, 1080);
  const std::string best = picture.encodeJPEG(1.0).value();
  // Shorter than the limit: quality 1.0 as it is.
  EXPECT_EQ(ZQCameraModel::compressImage(picture, best.size() + 1), best);
  // Exactly the limit enters the search, which then takes smaller data.
  EXPECT_LT(ZQCameraModel::compressImage(picture, best.size()).size(), best.size());
  const std::string face = ZQCameraModel::compressImage(picture, 51200);
  EXPECT_LE(face.size(), 51200u);
  EXPECT_TRUE(platform::Bitmap::decodeJPEG(face));
  // A limit no quality meets: the picture shrinks until it fits.
  const std::string tiny = ZQCameraModel::compressImage(picture, 4000);
  EXPECT_LE(tiny.size(), 4000u);
  const auto shrunk = platform::Bitmap::decodeJPEG(tiny);
  ASSERT_TRUE(shrunk);
  // A narrower result proves that pixels were given up, not just JPEG quality.
  EXPECT_LT(shrunk->width(), 810);
}

TEST(CameraModel, ImageTypesOrientationsAndFlash) {
  // The RIFF rows need all twelve bytes: "RIFF1234WEB" is one byte short, and "AVI " is a
  // different format in the same container.
  const std::pair<std::string, std::optional<std::string>> types[] = {
      {"\xff\xd8", "jpeg"},
      {"\x89PNG", "png"},
      {"GIF8", "gif"},
      {"II*", "tiff"},
      {"MM", "tiff"},
      {"RIFF1234WEBP", "webp"},
      {"RIFF1234WEB", std::nullopt},
      {"RIFF1234AVI ", std::nullopt},
      {"", std::nullopt},
      {"x", std::nullopt}};
  for (const auto &[data, type] : types)
    EXPECT_EQ(ZQCameraModel::contentTypeForImageData(data), type) << data;
  // Bar value 2 is captured as 1, and the unlisted 0 falls back to 4.
  const std::pair<int, int> orientations[] = {{1, 1}, {2, 1}, {3, 3}, {4, 4}, {0, 4}};
  for (const auto &[bar, capture] : orientations)
    EXPECT_EQ(ZQCameraModel::getCameraOrientation(bar), capture) << bar;
  EXPECT_EQ(ZQCameraModel::flashModeFor(0), 0);
  EXPECT_EQ(ZQCameraModel::flashModeFor(1), 1);
  EXPECT_EQ(ZQCameraModel::flashModeFor(7), 2);
}
