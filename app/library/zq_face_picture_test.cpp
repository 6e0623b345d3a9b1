/*
 * Runs the final step of the face crop on synthetic photos and checks its size, byte limit and log
 * output. The JPEG is decoded again, so the reported width is compared with what the data really
 * holds. One case ties the result to the camera model's own redraw and compression.
 */
#include "app/library/zq_face_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/library/zq_camera_model.h"
#include "platform/foundation/logger.h"

namespace {

// A smooth picture with a little texture, as a photo would be.
platform::Bitmap photo(int w, int h) {
  auto b = platform::Bitmap::make(w, h).value();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y,
                 {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                  static_cast<uint8_t>(((x / 7) ^ (y / 5)) & 0x3f), 255});
  return b;
}

}  // namespace

TEST(FacePicture, ReducedToTheLongerSideThenUnderTheByteLimit) {
  // Only a side above 1080 triggers the reduction, so 1080 x 1080 passes unchanged and 300 x 400
  // is not enlarged.
  const struct {
    int w, h, rw, rh;
  } cases[] = {{1200, 1600, 810, 1080},
               {4032, 3024, 1080, 809},
               {1080, 1080, 1080, 1080},
               {300, 400, 300, 400}};
  for (const auto &c : cases) {
    const auto r = ZQFacePicture::finish(photo(c.w, c.h));
    EXPECT_EQ(r.width, c.rw) << c.w << "x" << c.h;
    EXPECT_EQ(r.height, c.rh) << c.w << "x" << c.h;
    EXPECT_LE(r.jpeg.size(), ZQFacePicture::kMaxBytes) << c.w << "x" << c.h;
    const auto decoded = platform::Bitmap::decodeJPEG(r.jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), c.rw);
  }
  // The reduction is the camera model's redraw of the picture's PNG.
  const platform::Bitmap cut = photo(1500, 2000);
  const auto redrawn = ZQCameraModel::getThumImgOfConextWithData(cut.encodePNG().value(), 1080);
  ASSERT_TRUE(redrawn);
  // Equal bytes show that skipping the PNG decode changes nothing in the result.
  EXPECT_EQ(ZQFacePicture::finish(cut).jpeg, ZQCameraModel::compressImage(*redrawn, 51200));
}

TEST(FacePicture, LogsTheSizesBeforeAndAfter) {
  std::vector<std::string> lines;
  platform::Logger::setSink(
      [&](platform::LogLevel, const std::string &line) { lines.push_back(line); });
  const auto r = ZQFacePicture::finish(photo(1200, 1600));
  // The sink holds a reference to the local vector, so it is removed before the assertion below
  // can leave the test early.
  platform::Logger::setSink(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("face：Image size before compression quality = "), std::string::npos);
  EXPECT_NE(lines[0].find("wide = 1200.000000 ,long = 1600.000000"), std::string::npos);
  // Kilobytes are whole numbers rounded down, as in the logged line: 51199 bytes read as 49.
  const std::string after =
      "face：After compression quality, image size = " + std::to_string(r.jpeg.size() / 1024) +
      " kb  wide = 810.000000 ,long = 1080.000000";
  EXPECT_NE(lines[1].find(after), std::string::npos) << lines[1];
}
