#pragma once
// The LAN-device edit's DDNS form: name, the DDNS server chosen from the
// service's servers, the domain, account, the two streams and the
// media-stream protocol of a device reached through DDNS (its stored address
// the domain and server joined by a slash). It types within the rules'
// limits, shows what the device's row holds, keeps only the rows the
// device's kind has, offers the server sheet and hands back what was typed.
// The rows it shares with the address form are ZQLanDeviceFormPanel's; the
// caption, the server and domain rows and the server sheet are its own.
// Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "app/devices/screens/zq_lan_device_form_panel.h"
#include "app/devices/zq_modify_local_device_form.h"

class ZQModifyLocalDeviceDdnsPanel : public ZQLanDeviceFormPanel {
 public:
  // What the panel needs of its screen besides the choosers' taps.
  class Host : public ZQLanDeviceFormPanel::Host {
   public:
    // Any row of the server sheet was tapped, cancel included.
    virtual void serverSheetClosed() = 0;
  };

  // The host outlives the panel.
  explicit ZQModifyLocalDeviceDdnsPanel(Host &host);
  ~ZQModifyLocalDeviceDdnsPanel() override;

  // The form's column, made inside `content`, offering `servers` (the
  // service's, in the sheet's order); the caller places it.
  QWidget *makeViews(QWidget *content, std::vector<std::string> servers);
  // The device's values in the fields.
  void show(const ZQModifyLocalDeviceForm &form);
  // What the fields hold, and the protocol the label stands for, into `form`.
  void read(ZQModifyLocalDeviceForm &form) const;
  void applyLayout(const ZQModifyLocalDeviceLayout &layout);

  // "选择服务器地址": a server fills the server label.
  void onSwitchServerButtonClick();

  QWidget *&jqDDNSDeviceView = column_;
  // The caption above the rows.
  QLabel *addJQDDNSDeviceName = nullptr;
  QLineEdit *&jqDDNSDeviceNameTextField = nameField_;
  QLabel *jqDDNSServerAddressTextField = nullptr;
  QPushButton *jqDDNSServiceButton = nullptr;
  QLineEdit *jqDDNSDeviceDomainTextField = nullptr;
  QLineEdit *&jqDDNSDeviceUserNameTextField = userNameField_;
  QLineEdit *&jqDDNSPasswordTextField = passwordField_;
  QLabel *&jqDDNSLiveLabel = liveLabel_, *&jqDDNSPlaybackLabel = playbackLabel_,
         *&jqddnsProtocolabel = protocolLabel_;
  QPushButton *&jqDDNSLiveButton = liveButton_, *&jqDDNSPlaybackButton = playbackButton_;
  QPushButton *&jqDDNSProtocolButton = protocolButton_;
  QWidget *&jqddnsLiveRow = liveRow_, *&jqddnsPlaybackRow = playbackRow_,
          *&jqddnsProtocolRow = protocolRow_;
  // The server sheet shown last.
  QPointer<QMenu> switchServerAddressSheet;

 private:
  Host &host_;
  std::vector<std::string> servers_;
};
