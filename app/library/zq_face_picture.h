#pragma once
// The last step of the face crop: the cut picture reduced to at most 1080
// pixels on its longer side and squeezed into JPEG data under the device's
// byte limit, with the sizes before and after for the console.

#include <cstdint>
#include <string>

#include "platform/graphics/bitmap.h"

struct ZQFacePicture {
  static constexpr int kMaxSide = 1080;
  static constexpr uint64_t kMaxBytes = 51200;

  struct Result {
    std::string jpeg;
    int width = 0, height = 0;  // of the picture that was compressed
  };
  // Writes the two console lines ("face：Image size before compression ...",
  // "face：After compression quality ...") around the work.
  static Result finish(const platform::Bitmap &cut);
};
