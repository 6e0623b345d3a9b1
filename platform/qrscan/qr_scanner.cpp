// Placeholder until the zbar reader lands: reads nothing.
#include "platform/qrscan/qr_scanner.h"

#include <cmath>

namespace platform::qrscan {

GreyImage GreyImage::fromBitmap(const Bitmap &bitmap) {
    GreyImage grey;
    grey.width = bitmap.width();
    grey.height = bitmap.height();
    grey.luma.resize(static_cast<size_t>(grey.width) * grey.height);
    const auto &px = bitmap.pixels();
    for (size_t i = 0; i < grey.luma.size(); ++i) {
        const uint8_t *p = &px[i * 4];
        grey.luma[i] = static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
    }
    return grey;
}

double GreyImage::meanLuma() const {
    if (luma.empty()) return 0.0;
    double sum = 0;
    for (uint8_t v : luma) sum += v;
    return sum / static_cast<double>(luma.size());
}

std::vector<ScannedCode> decodeCodes(const GreyImage &, const CropRect &) { return {}; }

std::optional<ScannedCode> decodePictureFile(const std::string &, std::string *error) {
    if (error) *error = "no code reader";
    return std::nullopt;
}

double brightnessFromMeanLuma(double meanLuma) {
    return std::log2(std::max(meanLuma, 1.0) / 118.0);
}

std::unique_ptr<FrameSource> makeFolderFrameSource(const std::string &, std::string *error) {
    if (error) *error = "no frame source";
    return nullptr;
}

}  // namespace platform::qrscan
