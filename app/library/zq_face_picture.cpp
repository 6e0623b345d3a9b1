#include "app/library/zq_face_picture.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/library/zq_camera_model.h"
#include "platform/foundation/logger.h"

namespace {

void faceSizeLine(const char *format, size_t bytes, int width, int height) {
  char line[160];
  std::snprintf(line, sizeof line, format, static_cast<unsigned>(bytes / 1024),
                static_cast<double>(width), static_cast<double>(height));
  APP_LOG_DEBUG("%@", std::string(line));
}

// The camera model's redraw rule (ZQCameraModel::getThumImgOfConextWithData):
// the ratio in single precision, the other side truncated.
std::optional<platform::Bitmap> reducedTo(const platform::Bitmap &picture, int side) {
  const int w = picture.width(), h = picture.height();
  const float r = static_cast<float>(std::max(w, h)) / static_cast<float>(side);
  const int nw = w > h ? side : static_cast<int>(static_cast<double>(w) / r);
  const int nh = w > h ? static_cast<int>(static_cast<double>(h) / r) : side;
  if (nw < 1 || nh < 1) return std::nullopt;
  return picture.scaled(nw, nh);
}

}  // namespace

ZQFacePicture::Result ZQFacePicture::finish(const platform::Bitmap &cut) {
  // The PNG encoding is what the picture weighs before compression.
  const std::string png = cut.encodePNG().value_or("");
  faceSizeLine("face：Image size before compression quality = %u kb  wide = %f ,long = %f",
               png.size(), cut.width(), cut.height());
  platform::Bitmap picture = cut;
  if (cut.width() > kMaxSide || cut.height() > kMaxSide) {
    // The same picture as redrawn from its PNG (which is lossless), without
    // decoding the PNG again.
    if (auto smaller = reducedTo(cut, kMaxSide)) picture = std::move(*smaller);
  }
  Result result;
  result.jpeg = ZQCameraModel::compressImage(picture, kMaxBytes);
  result.width = picture.width();
  result.height = picture.height();
  faceSizeLine("face：After compression quality, image size = %u kb  wide = %f ,long = %f",
               result.jpeg.size(), result.width, result.height);
  return result;
}
