#pragma once
// QR images: a text's symbol drawn into a square transparent bitmap with a
// quiet zone of three modules, dark modules as squares or circles.

#include <memory>
#include <optional>
#include <string>

#include <qrencode.h>

#include "platform/graphics/bitmap.h"

class QRCodeGenerator {
 public:
  using Code = std::unique_ptr<QRcode, void (*)(QRcode *)>;
  // The symbol of the text's bytes in 8-bit mode, smallest version; null for
  // an empty text or one the level cannot hold.
  static Code encode(const std::string &text, QRecLevel level);

  // `size` in points, truncated to whole pixels. Nothing for an empty text or
  // one the symbol cannot hold.
  static std::optional<platform::Bitmap> qrImageForString(const std::string &text, double size);
  // pointType / positionType 0 or 1 (see drawQRCode); no colour: black.
  static std::optional<platform::Bitmap> qrImageForString(
      const std::string &text, double size, int pointType, int positionType,
      const std::optional<platform::Rgba> &colour);

  static void drawQRCode(const QRcode &code, platform::Bitmap &context, double size);
  // Position type 1 keeps the finder patterns square: with point type 1 the
  // other modules are circles. Position type 0: point type 1 draws circles,
  // 0 squares. Any other value of either type draws nothing.
  static void drawQRCode(const QRcode &code, platform::Bitmap &context, double size, int pointType,
                         int positionType, platform::Rgba colour);
};
