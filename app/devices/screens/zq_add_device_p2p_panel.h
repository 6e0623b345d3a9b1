#pragma once
// The manual add screen's P2P form: name and the device's registration
// code, the three choice rows and the start-live strip below. A code the
// scanner left in the user defaults fills the code field once, when the
// screen shows it. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/devices/screens/zq_add_device_form_host.h"
#include "app/devices/zq_add_device_model.h"

namespace platform {
class Defaults;
}

class ZQAddDeviceP2PPanel {
 public:
  explicit ZQAddDeviceP2PPanel(std::unique_ptr<ZQAddDeviceFormHost> host);
  ZQAddDeviceP2PPanel(const ZQAddDeviceP2PPanel &) = delete;
  ZQAddDeviceP2PPanel &operator=(const ZQAddDeviceP2PPanel &) = delete;

  // The form and its start strip at the end of `column`.
  void makeViews(QBoxLayout *column);
  void load(const ZQAddDeviceForm &defaults);
  void setShown(bool shown);
  void showChoices(const std::string &sdkType, int32_t live, int32_t recording);
  // The name and code into `form`; the choices are the screen's.
  void readInto(ZQAddDeviceForm &form) const;
  // The code stored under `key` into the code field (empty without one);
  // the key is removed, so the hand-over fills the field once.
  void takeScannedCode(platform::Defaults &defaults, const char *key);

  QWidget *cloudDeviceView = nullptr;
  QLineEdit *cloudDeviceNameTextField = nullptr, *QrCodeTextField = nullptr;
  QLabel *cloudSdkTypeLabel = nullptr, *cloudLiveLabel = nullptr, *cloudPlaybackLabel = nullptr;
  QWidget *startCloudView = nullptr;
  QPushButton *startCloudLiveButton = nullptr;

 private:
  std::unique_ptr<ZQAddDeviceFormHost> host_;
};
