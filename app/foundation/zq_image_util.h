#pragma once
// Image operations the screens share: plain-colour images, size-limited
// JPEG thumbnails, screen-sized copies, image comparison and the first
// frame of a video file.

#include <optional>
#include <string>

#include "platform/graphics/bitmap.h"

class ZQImageUtil {
 public:
  // A thumbnail of 101 KiB or more is redrawn to about 50 KiB.
  static constexpr unsigned kThumbLimitKiB = 101;
  static constexpr float kThumbTargetKiB = 50.0f;

  static std::optional<platform::Bitmap> imageWithColor(platform::Rgba colour, int width,
                                                        int height);
  // Writes the image's JPEG (quality 1.0) to `path` atomically, redrawn
  // smaller first when it is too large. False when nothing was written.
  static bool writeThumbToPath(const platform::Bitmap &image, const std::string &path);
  static bool saveThumbPath(const platform::Bitmap &image, const std::string &path) {
    return writeThumbToPath(image, path);
  }
  // The first frame of a local video file, turned upright as its stream's
  // display matrix asks; nothing when no frame can be read.
  static std::optional<platform::Bitmap> getVideoImage(const std::string &path);
  static bool isSameImage(const platform::Bitmap &a, const platform::Bitmap &b);
  // The image itself when it fits the screen, else a copy whose longer side
  // is twice the screen's height.
  static std::optional<platform::Bitmap> imageSizeWithScreenImage(const platform::Bitmap &image,
                                                                  double screenWidth,
                                                                  double screenHeight);
};
