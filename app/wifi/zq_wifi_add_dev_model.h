#pragma once
// The shared state of one run of the newer set-up flow, handed from step to
// step (a shared pointer), and its five network steps. Each step blocks its
// thread (never the main one) and calls its handler exactly once, with
// kSuccess or the failure text (also in errorReson, the code in errorCode).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ZQDeviceInfoBean;
struct ZQWiFiSetupServices;

class ZQWiFiAddDevModel : public std::enable_shared_from_this<ZQWiFiAddDevModel> {
 public:
  // The word every step hands its completion on success.
  static constexpr const char *kSuccess = "WIFIADDDEV_CONNECTAP_SUC";

  // 0 automatic (through the camera's access point), 1 manual (QR code).
  int64_t addDevMode = 0;
  // 0 a cloud device of the logged-in account, 1 a local device.
  int64_t addDevConnectMode = 0;
  // 0 the access-point path finished, 1 the QR step finished.
  int64_t addDevAddMode = 0;
  std::string wifiSSID;
  std::string wifiPwd;
  std::string wifiDevName;
  std::string wifiDevActCode;
  // The cloud name the bind returned (the key of the cloud query).
  std::string wifiDevJqName;
  std::shared_ptr<ZQDeviceInfoBean> wifiDevInfo;
  int32_t errorCode = 0;
  std::string errorReson;

  // "IPCWiFi" followed directly by the registration code, computed on every
  // read.
  std::string apSSID() const;
  // The access point's passphrase: the setting, its factory value without
  // a store.
  std::string apPassphrase();

  // What the steps reach; the app's when none is set (tests set fakes).
  std::shared_ptr<ZQWiFiSetupServices> services;
  // `services`, made the app's at the first call when none is set.
  std::shared_ptr<ZQWiFiSetupServices> setupServices();

  using Handler = std::function<void(const std::string &result)>;
  // Whether the joined Wi-Fi network is the camera's access point.
  bool hasConnectAPWiFi() const;
  void bindCloudDeviceWithHandle(const Handler &handler);
  void queryCloudDeviceInfoWithHandle(const Handler &handler);
  void connectApModelWiFiWithHandle(const Handler &handler);
  void sendNetInfoToDeviceByZEZEWithHandle(const Handler &handler);
  void discoveryLocalDeviceWithHandle(const Handler &handler);
};
using ZQWiFiAddDevModelRef = std::shared_ptr<ZQWiFiAddDevModel>;
