// The face crop's compression, timed: a JPEG photo decoded, cut by the crop
// window of a 375 x 667 screen (the photo fitted, not moved), reduced to
// 1080 on its longer side and squeezed under 51,200 bytes, as the crop
// screen's confirm does. Prints the window's pixels (for the reference's
// crop), the median time of ROUNDS runs and the result's size.
//
//   face_compress_bench PHOTO.jpg ROUNDS OUT.jpg
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/library/zq_face_crop_geometry.h"
#include "app/library/zq_face_crop_layout.h"
#include "app/library/zq_face_picture.h"
#include "platform/foundation/logger.h"

namespace {

std::optional<platform::Bitmap> cutOf(const platform::Bitmap &photo, const ZQCropPixels &p) {
  auto out = platform::Bitmap::make(p.width, p.height);
  if (!out) return std::nullopt;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t *src = &photo.pixels()[(static_cast<size_t>(p.y + y) * photo.width() + p.x) * 4];
    std::copy(src, src + static_cast<size_t>(p.width) * 4, out->row(y));
  }
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PHOTO.jpg ROUNDS OUT.jpg\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int rounds = std::max(1, std::atoi(argv[2]));
  platform::Logger::setLevel(platform::LogLevel::Error);

  std::vector<double> ms;
  std::string out;
  ZQCropPixels window;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    const auto photo = platform::Bitmap::decodeJPEG(jpeg);
    if (!photo) {
      std::fprintf(stderr, "cannot decode %s\n", argv[1]);
      return 1;
    }
    ZQFaceCropGeometry geometry(photo->width(), photo->height(), 5);
    geometry.setCropFrame(
        ZQFaceCropLayout::portrait(375, 667, ZQFaceCropScreenClass::kPlain).cropFrame);
    window = geometry.getSubImageRect();
    const auto cut = cutOf(*photo, window);
    if (!cut) return 1;
    out = ZQFacePicture::finish(*cut).jpeg;
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  std::ofstream(argv[3], std::ios::binary) << out;
  std::printf("window=%dx%d+%d+%d\n", window.width, window.height, window.x, window.y);
  std::printf("ours_ms=%.1f\n", ms[ms.size() / 2]);
  std::printf("ours_bytes=%zu\n", out.size());
  return out.size() <= ZQFacePicture::kMaxBytes ? 0 : 1;
}
