#pragma once
// The record of one run of the older set-up flow, created by the add-mode
// page and handed from page to page as the same object (a shared pointer):
// each page reads what the earlier ones wrote.

#include <cstdint>
#include <memory>
#include <string>

struct ZQWiFiAddInfoBean {
  // 0 local device; 1 bound to the user's cloud account; 2 local, chosen on
  // the access-point page after the cloud answered that another account
  // owns the camera (going back from that page turns 2 into 1 again).
  int64_t wifiDevAddType = 0;
  // 0 the camera scans a QR code shown by the app; 1 the app's computer
  // joins the camera's set-up access point.
  int64_t wifiDevAddMode = 0;
  std::string deviceName;
  std::string registerCode;
  std::string wifiName;
  std::string wifiPassword;
};
using ZQWiFiAddInfo = std::shared_ptr<ZQWiFiAddInfoBean>;
