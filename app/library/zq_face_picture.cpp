#include "app/library/zq_face_picture.h"

#include <cstdio>

#include "app/library/zq_camera_model.h"
#include "platform/foundation/logger.h"

namespace {

void faceSizeLine(const char *format, size_t bytes, int width, int height) {
  char line[160];
  std::snprintf(line, sizeof line, format, static_cast<unsigned>(bytes / 1024),
                static_cast<double>(width), static_cast<double>(height));
  APP_LOG_DEBUG("%@", std::string(line));
}

}  // namespace

ZQFacePicture::Result ZQFacePicture::finish(const platform::Bitmap &cut) {
  // The PNG encoding is what the picture weighs before compression, and
  // what the redraw reads.
  const std::string png = cut.encodePNG().value_or("");
  faceSizeLine("face：Image size before compression quality = %u kb  wide = %f ,long = %f",
               png.size(), cut.width(), cut.height());
  platform::Bitmap picture = cut;
  if (cut.width() > kMaxSide || cut.height() > kMaxSide) {
    if (auto smaller = ZQCameraModel::getThumImgOfConextWithData(png, kMaxSide))
      picture = std::move(*smaller);
  }
  Result result;
  result.jpeg = ZQCameraModel::compressImage(picture, kMaxBytes);
  result.width = picture.width();
  result.height = picture.height();
  faceSizeLine("face：After compression quality, image size = %u kb  wide = %f ,long = %f",
               result.jpeg.size(), result.width, result.height);
  return result;
}
