/*
 * Turns a network name and password into a QR picture in three steps: form the text, encode it
 * into modules, paint the modules as grey pixels. The two public entry points differ only in the
 * record they read; each wraps its read in a function, and a shared helper runs that on a global
 * queue and delivers on the main queue. Failures travel as an empty optional, so the callback runs
 * either way.
 */
#include "app/wifi/zq_wifi_qr_code.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/foundation/qr_code_generator.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/graphics/bitmap.h"

std::string zqWiFiQRCodeText(const std::string &ssid, const std::string &password) {
  // For "home" and "pw" the result is three lines: 0, home, pw.
  return "0\n" + ssid + "\n" + password;
}

std::optional<std::string> ZQWiFiQRPicture::encodePNG() const {
  auto bitmap = platform::Bitmap::make(width, height);
  if (!bitmap) return std::nullopt;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Equal red, green and blue with full alpha give an opaque grey pixel.
      const uint8_t g = at(x, y);
      bitmap->setPixel(x, y, {g, g, g, 255});
    }
  return bitmap->encodePNG();
}

std::optional<ZQWiFiQRPicture> zqWiFiQRCodePicture(const std::string &text) {
  const auto code = QRCodeGenerator::encode(text, QR_ECLEVEL_M);
  if (!code) return std::nullopt;
  ZQWiFiQRPicture picture;
  picture.modules = code->width;
  // The quiet zone counts on both sides: 25 modules make 33. 200 / 33 is 6.06, so a module gets 6
  // pixels and the picture 198. With 45 modules, 200 / 53 rounds up to 4 and the picture is 212
  // wide, so it can exceed the target.
  const int side = code->width + 2 * kZQWiFiQRQuietModules;
  // Whole pixels per module, so that nearest-neighbour scaling keeps every
  // module the same size; the nearest multiple to the target wins.
  picture.moduleSide =
      std::max(1, static_cast<int>(std::lround(static_cast<double>(kZQWiFiQRTargetSide) / side)));
  picture.width = picture.height = side * picture.moduleSide;
  // Everything starts white, so the quiet zone and the light modules need no painting.
  picture.grey.assign(static_cast<size_t>(picture.width) * picture.height, 255);
  for (int my = 0; my < code->width; ++my)
    for (int mx = 0; mx < code->width; ++mx) {
      // Only the lowest bit of a module byte tells dark from light; libqrencode uses the other
      // bits for its own marks, so comparing the whole byte would go wrong.
      if (!(code->data[my * code->width + mx] & 1)) continue;
      const int left = (mx + kZQWiFiQRQuietModules) * picture.moduleSide;
      const int top = (my + kZQWiFiQRQuietModules) * picture.moduleSide;
      // Paints one module as moduleSide runs of moduleSide pixels. At 6 pixels per module the
      // first module starts at 24, just past the quiet zone.
      for (int y = top; y < top + picture.moduleSide; ++y)
        std::fill_n(picture.grey.begin() + static_cast<long>(y) * picture.width + left,
                    picture.moduleSide, uint8_t{0});
    }
  return picture;
}

namespace {

// Forms the text and draws the picture on a global queue (default
// priority), then hands it to `done` on the main queue; `text` keeps what it
// reads alive until then.
void zqWiFiMakeQRCodeImageOfText(std::function<std::string()> text,
                                 std::function<void(std::optional<ZQWiFiQRPicture>)> done) {
  platform::DispatchQueue::global(platform::QueuePriority::Default)
      ->async([text = std::move(text), done = std::move(done)]() mutable {
        std::optional<ZQWiFiQRPicture> picture;
        // An empty function stands for a null record: no picture is drawn, yet done is still
        // called on the main queue.
        if (text) picture = zqWiFiQRCodePicture(text());
        platform::mainQueue()->async([text = std::move(text), done = std::move(done),
                                      picture = std::move(picture)]() mutable {
          if (done) done(std::move(picture));
        });
      });
}

}  // namespace

void zqWiFiMakeQRCodeImage(const ZQWiFiAddDevModelRef &model,
                           std::function<void(std::optional<ZQWiFiQRPicture>)> done) {
  std::function<std::string()> text;
  // The lambda captures the reference, not the two strings, so the fields are read when the job
  // runs, not at the time of this call.
  if (model) text = [model] { return zqWiFiQRCodeText(model->wifiSSID, model->wifiPwd); };
  zqWiFiMakeQRCodeImageOfText(std::move(text), std::move(done));
}

void zqWiFiMakeQRCodeImage(const ZQWiFiAddInfo &info,
                           std::function<void(std::optional<ZQWiFiQRPicture>)> done) {
  std::function<std::string()> text;
  if (info) text = [info] { return zqWiFiQRCodeText(info->wifiName, info->wifiPassword); };
  zqWiFiMakeQRCodeImageOfText(std::move(text), std::move(done));
}
