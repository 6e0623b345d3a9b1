#pragma once
// The picture side of the face camera: a picture redrawn so that its longer
// side has a given length, JPEG data squeezed under a byte limit (quality
// bisected, then the picture shrunk), the type of image data by its first
// byte, and the camera's orientation and flash choices. Stateless.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/bitmap.h"

class ZQCameraModel {
 public:
  // JPEG or PNG data redrawn to `maxPixelSize` on its longer side (smaller
  // pictures grow); none for empty or undecodable data or a size below 1.
  static std::optional<platform::Bitmap> getThumImgOfConextWithData(const std::string &data,
                                                                    int32_t maxPixelSize);
  // JPEG data of at most `maxLength` bytes where the picture allows it.
  static std::string compressImage(const platform::Bitmap &image, uint64_t maxLength);
  // "jpeg", "png", "gif", "tiff", "webp" or none.
  static std::optional<std::string> contentTypeForImageData(const std::string &data);
  // The capture orientation for a status-bar orientation: 1 portrait (also
  // for upside down), 3 landscape right, 4 landscape left (also unknown).
  static int getCameraOrientation(int statusBarOrientation);
  // 0 off, 1 on, anything else auto (2).
  static int flashModeFor(int requested);
};
