#pragma once
// The typed inputs of the Wi-Fi camera set-up's screens (app/wifi/screens)
// opened with ZQOpen (app/kit/screens/zq_open.h) by the set-up's steps and
// by the settings.

#include <cstdint>
#include <memory>
#include <string>

class ZQDeviceInfoBean;
struct ZQWiFiAddInfoBean;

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

// The older set-up flow's pages that go on with the flow's record.
enum class ZQWifiSetUpPage {
  ChooseAddType,  // cloud or local device
  Setting,        // the home Wi-Fi's name and password
  QRCode,         // the code the camera reads
  ConnectAp,      // through the camera's hotspot
  AutoSearch,     // the search for the camera once it is on the Wi-Fi
};

// A page of the older set-up flow, handed the flow's record (one record
// for the whole flow, which each page fills in).
struct ZQWifiSetUpPageInput {
  ZQWifiSetUpPage page = ZQWifiSetUpPage::ChooseAddType;
  std::shared_ptr<ZQWiFiAddInfoBean> wifiAddInfo;
  std::string identifier() const {
    switch (page) {
      case ZQWifiSetUpPage::ChooseAddType: return "ZQWiFiChooseAddTypeViewController";
      case ZQWifiSetUpPage::Setting: return "ZQWifiSettingViewController";
      case ZQWifiSetUpPage::QRCode: return "ZQWifiQRCodeViewController";
      case ZQWifiSetUpPage::ConnectAp: return "ZQWifiConnectApModelViewController";
      case ZQWifiSetUpPage::AutoSearch: return "ZQWiFiAutoSearchDevViewController";
    }
    return "ZQWiFiChooseAddTypeViewController";
  }
};

// The newer set-up flow's pages. The steps go on with the set-up's model,
// which the step opening one hands it; none takes an input of its own.
enum class ZQWiFiAddDevPage {
  Prepare,        // the first step, over a new model
  Setting,        // the home Wi-Fi's name and password
  ConnectAp,      // through the camera's hotspot
  QRCode,         // the code the camera reads
  Finished,       // the camera is set up
  ChooseAddMode,  // the other ways of adding
  FindActcode,    // where the registration code is found, apart from the flow
};

// A page of the newer set-up flow.
struct ZQWiFiAddDevPageInput {
  ZQWiFiAddDevPage page = ZQWiFiAddDevPage::Prepare;
  // The QR step only: once it appears, the connect steps go from the stack,
  // so back skips them.
  bool removeConnectSteps = false;
  std::string identifier() const {
    switch (page) {
      case ZQWiFiAddDevPage::Prepare: return "ZQWiFiAddDevPrepareViewController";
      case ZQWiFiAddDevPage::Setting: return "ZQWiFiAddDevSettingViewController";
      case ZQWiFiAddDevPage::ConnectAp: return "ZQWiFiAddDevConnectAPViewController";
      case ZQWiFiAddDevPage::QRCode: return "ZQWiFiAddDevQRCodeViewController";
      case ZQWiFiAddDevPage::Finished: return "ZQWiFiAddDevFinishedViewController";
      case ZQWiFiAddDevPage::ChooseAddMode: return "ZQWiFiChooseAddModeViewController";
      case ZQWiFiAddDevPage::FindActcode: return "ZQWiFiAddDevFindActcodeViewController";
    }
    return "ZQWiFiAddDevPrepareViewController";
  }
};
