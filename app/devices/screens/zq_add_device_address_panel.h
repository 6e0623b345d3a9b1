#pragma once
// The manual add screen's address form ("IP/Domain"): name, IP address or
// host name, port, user name and password with its show button, the three
// choice rows and the start-live strip below. Loading it writes the
// defaults, so what was typed is discarded. The rows it shares with the
// other forms are ZQAddDeviceFormPanel's; the address and port rows are its
// own. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/devices/screens/zq_add_device_form_host.h"
#include "app/devices/screens/zq_add_device_form_panel.h"
#include "app/devices/zq_add_device_model.h"

class ZQAddDeviceAddressPanel : public ZQAddDeviceFormPanel {
 public:
  explicit ZQAddDeviceAddressPanel(std::unique_ptr<ZQAddDeviceFormHost> host);

  // The form and its start strip at the end of `column`.
  void makeViews(QBoxLayout *column);
  void load(const ZQAddDeviceForm &defaults);
  // The typed values into `form`; the choices are the screen's.
  void readInto(ZQAddDeviceForm &form) const;

  QWidget *&localDeviceView = column_;
  QLineEdit *&localDeviceNameTextField = nameField_;
  QLineEdit *localDeviceAddressTextField = nullptr, *localDevicePortTextField = nullptr;
  QLineEdit *&localDeviceUserNameTextField = userNameField_,
            *&localPasswordTextField = passwordField_;
  QPushButton *&localPasswordShowButton = passwordShowButton_;
  QLabel *&localSdkTypeLabel = sdkTypeLabel_, *&localLiveLabel = liveLabel_,
         *&localPlaybackLabel = playbackLabel_;
  QWidget *&startLocalView = startView_;
  QPushButton *&startLocalLiveButton = startButton_;
};
