#pragma once
// The QR code the newer flow's QR step shows to the camera's lens: the text
// "0\n<network name>\n<password>" as UTF-8, level M, 8-bit mode, drawn as an
// opaque grey picture of black modules on white, every module the same
// whole number of pixels, about 200 pixels in all. The picture is made on a
// global queue and handed to the main queue.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/wifi/zq_wifi_add_dev_model.h"
#include "app/wifi/zq_wifi_add_info_bean.h"

// Nothing escaped, nothing after the password: an empty password leaves the
// line break after the name last.
std::string zqWiFiQRCodeText(const std::string &ssid, const std::string &password);

struct ZQWiFiQRPicture {
  int width = 0, height = 0;
  int moduleSide = 0;         // pixels per module
  int modules = 0;            // the symbol's modules per side, without the quiet zone
  std::vector<uint8_t> grey;  // width * height bytes, 0 black, 255 white
  uint8_t at(int x, int y) const { return grey[static_cast<size_t>(y) * width + x]; }
  // A grey PNG file (for the screens' images and the decoder's tests).
  std::optional<std::string> encodePNG() const;
};

// Modules of quiet zone around the symbol on each side.
constexpr int kZQWiFiQRQuietModules = 4;
// The side the picture aims at, in pixels.
constexpr int kZQWiFiQRTargetSide = 200;

// Nothing for a text the symbol cannot hold.
std::optional<ZQWiFiQRPicture> zqWiFiQRCodePicture(const std::string &text);

// Reads the model's (or the older flow's record's) name and password on a
// global queue (default priority), draws the picture there and calls `done`
// on the main queue with it. The job keeps the model alive until `done` has
// run.
void zqWiFiMakeQRCodeImage(const ZQWiFiAddDevModelRef &model,
                           std::function<void(std::optional<ZQWiFiQRPicture>)> done);
void zqWiFiMakeQRCodeImage(const ZQWiFiAddInfo &info,
                           std::function<void(std::optional<ZQWiFiQRPicture>)> done);
