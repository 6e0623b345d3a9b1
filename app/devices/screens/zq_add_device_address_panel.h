#pragma once
// The manual add screen's address form ("IP/Domain"): name, IP address or
// host name, port, user name and password with its show button, the three
// choice rows and the start-live strip below. Loading it writes the
// defaults, so what was typed is discarded. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/devices/screens/zq_add_device_form_host.h"
#include "app/devices/zq_add_device_model.h"

class ZQAddDeviceAddressPanel {
 public:
  explicit ZQAddDeviceAddressPanel(std::unique_ptr<ZQAddDeviceFormHost> host);
  ZQAddDeviceAddressPanel(const ZQAddDeviceAddressPanel &) = delete;
  ZQAddDeviceAddressPanel &operator=(const ZQAddDeviceAddressPanel &) = delete;

  // The form and its start strip at the end of `column`.
  void makeViews(QBoxLayout *column);
  void load(const ZQAddDeviceForm &defaults);
  void setShown(bool shown);
  void showChoices(const std::string &sdkType, int32_t live, int32_t recording);
  // The typed values into `form`; the choices are the screen's.
  void readInto(ZQAddDeviceForm &form) const;

  QWidget *localDeviceView = nullptr;
  QLineEdit *localDeviceNameTextField = nullptr, *localDeviceAddressTextField = nullptr,
            *localDevicePortTextField = nullptr, *localDeviceUserNameTextField = nullptr,
            *localPasswordTextField = nullptr;
  QPushButton *localPasswordShowButton = nullptr;
  QLabel *localSdkTypeLabel = nullptr, *localLiveLabel = nullptr, *localPlaybackLabel = nullptr;
  QWidget *startLocalView = nullptr;
  QPushButton *startLocalLiveButton = nullptr;

 private:
  std::unique_ptr<ZQAddDeviceFormHost> host_;
};
