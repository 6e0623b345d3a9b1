#pragma once
// The typed inputs of the Wi-Fi camera set-up's screens (app/wifi/screens)
// opened with ZQOpen (app/kit/screens/zq_open.h) by the set-up's steps and
// by the settings.

#include <cstdint>
#include <memory>

class ZQDeviceInfoBean;

// The trouble the set-up's question page explains; the numbers are those of
// the page's answers (ZQWifiQuestionPage), and any other number gets the
// automatic add's answer.
enum class ZQWifiQuestion : uint64_t {
  DeviceAbnormal = 0,  // the camera's state, with the button saying it was reset
  UnfoundWiFi = 1,     // the camera's hotspot is not found
  ScanFailed = 2,      // the camera did not take the QR code
  AutoAddFailed = 3,   // the automatic add found no camera
};

// The question page, presented over a set-up step.
struct ZQWifiQuestionInput {
  static constexpr const char *kIdentifier = "ZQWifiQuestionViewController";
  ZQWifiQuestion question = ZQWifiQuestion::DeviceAbnormal;
};

// The page after a camera was set up: the device the set-up added.
struct ZQWifiAddDeviceInput {
  static constexpr const char *kIdentifier = "ZQWifiAddDeviceViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
};

// The multicast configuration screen of the settings: no input.
struct ZQWiFiConfigurationInput {
  static constexpr const char *kIdentifier = "ZQWiFiConfigurationViewController";
};
