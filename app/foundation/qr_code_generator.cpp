#include "app/foundation/qr_code_generator.h"

#include <qrencode.h>

#include <memory>

using platform::Bitmap;
using platform::Rgba;

namespace {

constexpr Rgba kBlack{0, 0, 0, 255};

std::optional<Bitmap> render(const std::string &text, double size, int pointType, int positionType,
                             Rgba colour) {
  if (text.empty() || !(size >= 1)) return std::nullopt;
  // The images of the app's own codes use level L.
  auto code = QRCodeGenerator::encode(text, QR_ECLEVEL_L);
  if (!code) return std::nullopt;
  auto image = Bitmap::make(static_cast<int>(size), static_cast<int>(size));
  if (!image) return std::nullopt;
  QRCodeGenerator::drawQRCode(*code, *image, size, pointType, positionType, colour);
  return image;
}

}  // namespace

QRCodeGenerator::Code QRCodeGenerator::encode(const std::string &text, QRecLevel level) {
  if (text.empty()) return {nullptr, QRcode_free};
  QRcode *code = QRcode_encodeData(static_cast<int>(text.size()),
                                   reinterpret_cast<const unsigned char *>(text.data()), 0, level);
  return {code, QRcode_free};
}

std::optional<Bitmap> QRCodeGenerator::qrImageForString(const std::string &text, double size) {
  return render(text, size, 0, 0, kBlack);
}

std::optional<Bitmap> QRCodeGenerator::qrImageForString(const std::string &text, double size,
                                                        int pointType, int positionType,
                                                        const std::optional<Rgba> &colour) {
  Rgba c = colour.value_or(kBlack);
  c.a = 255;
  return render(text, size, pointType, positionType, c);
}

void QRCodeGenerator::drawQRCode(const QRcode &code, Bitmap &context, double size) {
  drawQRCode(code, context, size, 0, 0, kBlack);
}

void QRCodeGenerator::drawQRCode(const QRcode &code, Bitmap &context, double size, int pointType,
                                 int positionType, Rgba colour) {
  const int width = code.width;
  const float d = static_cast<float>(size) / static_cast<float>(width + 6);
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!(code.data[y * width + x] & 1)) continue;
      const double left = (x + 3) * static_cast<double>(d);
      const double top = (y + 3) * static_cast<double>(d);
      const bool finder = (y < 7 && (x < 7 || x >= width - 8)) || (x < 7 && y >= width - 8);
      bool square;
      if (positionType == 1 && pointType == 1) {
        square = finder;
      } else if ((positionType == 1 || positionType == 0) && pointType == 0) {
        square = true;
      } else if (positionType == 0 && pointType == 1) {
        square = false;
      } else {
        continue;
      }
      if (square) {
        context.fillRect(left, top, d, d, colour);
      } else {
        context.fillEllipse(left, top, d, d, colour);
      }
    }
  }
}
