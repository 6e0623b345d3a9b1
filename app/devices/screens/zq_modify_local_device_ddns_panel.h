#pragma once
// The LAN-device edit's DDNS form: name, the DDNS server chosen from the
// service's servers, the domain, account, the two streams and the
// media-stream protocol of a device reached through DDNS (its stored address
// the domain and server joined by a slash). It types within the rules'
// limits, shows what the device's row holds, keeps only the rows the
// device's kind has, offers the server sheet and hands back what was typed.
// The stream and protocol choosers' taps go to the screen, which owns the
// choices both forms show. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "app/devices/zq_modify_local_device_form.h"

class ZQModifyLocalDeviceDdnsPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void liveChooserTapped() = 0;
    virtual void playbackChooserTapped() = 0;
    virtual void protocolChooserTapped() = 0;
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
  void showStreams(const QString &live, const QString &playback);
  void showProtocol(const QString &label);
  void applyLayout(const ZQModifyLocalDeviceLayout &layout);
  // The bar's notch inset on both sides.
  void setInset(int inset);

  // "选择服务器地址": a server fills the server label.
  void onSwitchServerButtonClick();

  QWidget *jqDDNSDeviceView = nullptr;
  // The caption above the rows.
  QLabel *addJQDDNSDeviceName = nullptr;
  QLineEdit *jqDDNSDeviceNameTextField = nullptr;
  QLabel *jqDDNSServerAddressTextField = nullptr;
  QPushButton *jqDDNSServiceButton = nullptr;
  QLineEdit *jqDDNSDeviceDomainTextField = nullptr;
  QLineEdit *jqDDNSDeviceUserNameTextField = nullptr;
  QLineEdit *jqDDNSPasswordTextField = nullptr;
  QLabel *jqDDNSLiveLabel = nullptr, *jqDDNSPlaybackLabel = nullptr, *jqddnsProtocolabel = nullptr;
  QPushButton *jqDDNSLiveButton = nullptr, *jqDDNSPlaybackButton = nullptr;
  QPushButton *jqDDNSProtocolButton = nullptr;
  QWidget *jqddnsLiveRow = nullptr, *jqddnsPlaybackRow = nullptr, *jqddnsProtocolRow = nullptr;
  // The server sheet shown last.
  QPointer<QMenu> switchServerAddressSheet;

 private:
  Host &host_;
  std::vector<std::string> servers_;
};
