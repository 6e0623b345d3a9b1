// The code reader over zbar: a grey picture (or the crop of it) handed to a
// zbar image scanner that looks only for QR, EAN-13, EAN-8 and Code 128.
#include "platform/qrscan/qr_scanner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <zbar.h>

namespace platform::qrscan {

namespace {

// A scanner per decode: zbar's scanner is not safe to share between
// threads, and making one costs little next to the scan itself.
struct QrZbarScanner {
    zbar::zbar_image_scanner_t *scanner = zbar::zbar_image_scanner_create();
    QrZbarScanner() {
        // Symbology 0 sets every symbology (the add-ons, ISBN, UPC and the
        // composite ones too); then the four we read are switched back on.
        zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
        for (zbar::zbar_symbol_type_t type :
             {zbar::ZBAR_QRCODE, zbar::ZBAR_EAN13, zbar::ZBAR_EAN8, zbar::ZBAR_CODE128})
            zbar::zbar_image_scanner_set_config(scanner, type, zbar::ZBAR_CFG_ENABLE, 1);
    }
    ~QrZbarScanner() { zbar::zbar_image_scanner_destroy(scanner); }
    QrZbarScanner(const QrZbarScanner &) = delete;
    QrZbarScanner &operator=(const QrZbarScanner &) = delete;
};

std::optional<Symbology> qrSymbologyOf(zbar::zbar_symbol_type_t type) {
    switch (type) {
        case zbar::ZBAR_QRCODE: return Symbology::QR;
        case zbar::ZBAR_EAN13: return Symbology::EAN13;
        case zbar::ZBAR_EAN8: return Symbology::EAN8;
        case zbar::ZBAR_CODE128: return Symbology::Code128;
        default: return std::nullopt;
    }
}

// The pixel span [first, last) of a fraction range of `size` pixels.
std::pair<int, int> qrCropSpan(double start, double length, int size) {
    auto at = [size](double f) {
        if (!(f > 0)) return 0;  // also NaN
        if (f >= 1) return size;
        return static_cast<int>(std::lround(f * size));
    };
    int first = at(start);
    int last = at(start + std::max(0.0, length));
    return {first, std::max(first, last)};
}

bool qrLooksLike(const std::string &data, const char *magic, size_t n) {
    return data.size() >= n && std::memcmp(data.data(), magic, n) == 0;
}

}  // namespace

GreyImage GreyImage::fromBitmap(const Bitmap &bitmap) {
    GreyImage grey;
    grey.width = bitmap.width();
    grey.height = bitmap.height();
    grey.luma.resize(static_cast<size_t>(grey.width) * grey.height);
    const auto &px = bitmap.pixels();
    for (size_t i = 0; i < grey.luma.size(); ++i) {
        const uint8_t *p = &px[i * 4];
        unsigned y = (p[0] * 77u + p[1] * 150u + p[2] * 29u) >> 8;
        // Over white, as the picture is shown: a QR image with a transparent
        // background has dark modules on nothing.
        unsigned a = p[3];
        grey.luma[i] = static_cast<uint8_t>((y * a + 255u * (255u - a) + 127u) / 255u);
    }
    return grey;
}

double GreyImage::meanLuma() const {
    if (luma.empty()) return 0.0;
    double sum = 0;
    for (uint8_t v : luma) sum += v;
    return sum / static_cast<double>(luma.size());
}

std::vector<ScannedCode> decodeCodes(const GreyImage &image, const CropRect &crop) {
    if (image.width < 1 || image.height < 1 ||
        image.luma.size() != static_cast<size_t>(image.width) * image.height)
        return {};
    auto [x0, x1] = qrCropSpan(crop.x, crop.width, image.width);
    auto [y0, y1] = qrCropSpan(crop.y, crop.height, image.height);
    const int w = x1 - x0, h = y1 - y0;
    if (w < 1 || h < 1) return {};

    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(&image.luma[static_cast<size_t>(y0 + y) * image.width + x0], w,
                    &pixels[static_cast<size_t>(y) * w]);

    QrZbarScanner scanner;
    zbar::zbar_image_t *zimage = zbar::zbar_image_create();
    zbar::zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(zimage, static_cast<unsigned>(w), static_cast<unsigned>(h));
    zbar::zbar_image_set_data(zimage, pixels.data(), pixels.size(), nullptr);  // ours: not freed

    std::vector<ScannedCode> codes;
    if (zbar::zbar_scan_image(scanner.scanner, zimage) > 0) {
        for (const zbar::zbar_symbol_t *s = zbar::zbar_image_first_symbol(zimage); s;
             s = zbar::zbar_symbol_next(s)) {
            auto symbology = qrSymbologyOf(zbar::zbar_symbol_get_type(s));
            if (!symbology) continue;
            codes.push_back({*symbology, std::string(zbar::zbar_symbol_get_data(s),
                                                     zbar::zbar_symbol_get_data_length(s))});
        }
    }
    zbar::zbar_image_destroy(zimage);
    return codes;
}

std::optional<Bitmap> readPictureFile(const std::string &path, std::string *error) {
    auto fail = [error](std::string text) {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the picture file " + path + ": " + std::strerror(errno));
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot read the picture file " + path);
    std::optional<Bitmap> bitmap;
    if (qrLooksLike(data, "\x89PNG\r\n\x1a\n", 8))
        bitmap = Bitmap::decodePNG(data);
    else if (qrLooksLike(data, "\xff\xd8\xff", 3))
        bitmap = Bitmap::decodeJPEG(data);
    else
        return fail(path + " is not a PNG or JPEG picture");
    if (!bitmap) return fail("the picture " + path + " is damaged or too large to decode");
    return bitmap;
}

std::optional<ScannedCode> decodePictureFile(const std::string &path, std::string *error) {
    auto bitmap = readPictureFile(path, error);
    if (!bitmap) return std::nullopt;
    auto codes = decodeCodes(GreyImage::fromBitmap(*bitmap), kWholePicture);
    if (codes.empty()) {
        if (error) *error = "no QR code or bar code found in " + path;
        return std::nullopt;
    }
    return codes.back();
}

double brightnessFromMeanLuma(double meanLuma) {
    return std::log2(std::clamp(meanLuma, 1.0, 255.0) / kMidGreyLuma);
}

}  // namespace platform::qrscan
