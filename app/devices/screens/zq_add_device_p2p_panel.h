#pragma once
// The manual add screen's P2P form: name and the device's registration
// code, the three choice rows and the start-live strip below. A code the
// scanner left in the user defaults fills the code field once, when the
// screen shows it. The rows it shares with the other forms are
// ZQAddDeviceFormPanel's; the code row is its own. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/devices/screens/zq_add_device_form_host.h"
#include "app/devices/screens/zq_add_device_form_panel.h"
#include "app/devices/zq_add_device_model.h"

namespace platform {
class Defaults;
}

class ZQAddDeviceP2PPanel : public ZQAddDeviceFormPanel {
 public:
  explicit ZQAddDeviceP2PPanel(std::unique_ptr<ZQAddDeviceFormHost> host);

  // The form and its start strip at the end of `column`.
  void makeViews(QBoxLayout *column);
  void load(const ZQAddDeviceForm &defaults);
  // The name and code into `form`; the choices are the screen's.
  void readInto(ZQAddDeviceForm &form) const;
  // The code stored under `key` into the code field (empty without one);
  // the key is removed, so the hand-over fills the field once.
  void takeScannedCode(platform::Defaults &defaults, const char *key);

  QWidget *&cloudDeviceView = column_;
  QLineEdit *&cloudDeviceNameTextField = nameField_;
  QLineEdit *QrCodeTextField = nullptr;
  QLabel *&cloudSdkTypeLabel = sdkTypeLabel_, *&cloudLiveLabel = liveLabel_,
         *&cloudPlaybackLabel = playbackLabel_;
  QWidget *&startCloudView = startView_;
  QPushButton *&startCloudLiveButton = startButton_;
};
