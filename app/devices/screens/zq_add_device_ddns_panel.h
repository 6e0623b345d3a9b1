#pragma once
// The manual add screen's DDNS form ("HomeDNS"): name, the service caption,
// the DDNS server row with its sheet of the servers offered, the domain,
// user name and password with its show button, the three choice rows and
// the start-live strip below. The server row starts at the service area's
// server; loading the form writes the defaults, so what was typed is
// discarded. The rows it shares with the other forms are
// ZQAddDeviceFormPanel's; the service, server and domain rows and the server
// sheet are its own. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/zq_add_device_form_host.h"
#include "app/devices/screens/zq_add_device_form_panel.h"
#include "app/devices/zq_add_device_model.h"

class ZQAddDeviceDdnsPanel : public ZQAddDeviceFormPanel {
 public:
  // The server sheet shows over `owner`; the servers offered and the
  // area's come from `storage`.
  ZQAddDeviceDdnsPanel(QWidget *owner, ZQAppStorage &storage,
                       std::unique_ptr<ZQAddDeviceFormHost> host);

  // The form and its start strip at the end of `column`.
  void makeViews(QBoxLayout *column);
  void load(const ZQAddDeviceForm &defaults);
  // The typed values and the server into `form`; the choices are the screen's.
  void readInto(ZQAddDeviceForm &form) const;
  // The server row back to the service area's server.
  void updateArea();
  void onSwitchServerButtonClick();

  QWidget *&jqDDNSDeviceView = column_;
  QLineEdit *&jqDDNSDeviceNameTextField = nameField_;
  QLineEdit *jqDDNSDeviceDomainNameTextField = nullptr;
  QLineEdit *&jqDDNSDeviceUserNameTextField = userNameField_,
            *&jqDDNSPasswordTextField = passwordField_;
  QLabel *jqDDNSLabel = nullptr, *jqDDNSServerAddressLabel = nullptr;
  QPushButton *jqDDNSServiceButton = nullptr;
  QPushButton *&jqDDNSPasswordShowButton = passwordShowButton_;
  QLabel *&jqDDNSSdkTypeLabel = sdkTypeLabel_, *&jqDDNSLiveLabel = liveLabel_,
         *&jqDDNSPlaybackLabel = playbackLabel_;
  QWidget *&startJQDDNSView = startView_;
  QPushButton *&startJQDDNSLiveButton = startButton_;
  QPointer<QMenu> serverSheet;

 private:
  QWidget *owner_;
  ZQAppStorage &storage_;
  std::vector<std::string> ddnsServers_;
};
