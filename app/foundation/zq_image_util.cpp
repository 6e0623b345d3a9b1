/*
 * Makes, shrinks, writes and compares bitmaps without keeping state between calls. A bitmap that
 * cannot be made or scaled ends the operation with an empty optional or false. Scaled sides are
 * cut to whole pixels and held at one or more, so a long, thin image never loses a side.
 */
#include "app/foundation/zq_image_util.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/atomic_file.h"

using platform::Bitmap;

std::optional<Bitmap> ZQImageUtil::imageWithColor(platform::Rgba colour, int width, int height) {
  auto image = Bitmap::make(width, height, 1.0);
  if (image) image->fill(colour);
  return image;
}

bool ZQImageUtil::writeThumbToPath(const Bitmap &image, const std::string &path) {
  auto data = image.encodeJPEG(1.0);
  if (!data) return false;
  const unsigned kib = static_cast<unsigned>(data->size() / 1024);
  if (kib >= kThumbLimitKiB) {
    // JPEG size is taken to follow pixel area, hence the square root for each side: 200 KiB gives
    // sqrt(50 / 200) = 0.5, half the width and half the height.
    const float f = std::sqrt(kThumbTargetKiB / static_cast<float>(kib));
    auto smaller = image.scaled(std::max(1, static_cast<int>(image.width() * f)),
                                std::max(1, static_cast<int>(image.height() * f)));
    if (!smaller) return false;
    data = smaller->encodeJPEG(1.0);
    if (!data) return false;
  }
  return platform::writeFileAtomically(path, *data, 0600);
}

bool ZQImageUtil::isSameImage(const Bitmap &a, const Bitmap &b) {
  auto ja = a.encodeJPEG(1.0), jb = b.encodeJPEG(1.0);
  if (ja && jb && *ja == *jb) return true;
  // Reached when the JPEGs differ or one could not be made; if a PNG is missing too, the answer is
  // false.
  auto pa = a.encodePNG(), pb = b.encodePNG();
  return pa && pb && *pa == *pb;
}

std::optional<Bitmap> ZQImageUtil::imageSizeWithScreenImage(const Bitmap &image, double screenWidth,
                                                            double screenHeight) {
  const double w = image.width(), h = image.height();
  if (w <= screenWidth && h <= screenHeight) return image;
  if (screenHeight <= 0) return std::nullopt;
  const double divisor = std::max(w, h) / (2 * screenHeight);
  return image.scaled(std::max(1, static_cast<int>(w / divisor)),
                      std::max(1, static_cast<int>(h / divisor)));
}
