#pragma once
// The LAN-device edit's address form: name, address and port, account, the
// two streams and the media-stream protocol of a device reached by its
// address. It types within the rules' limits, shows what the device's row
// holds, keeps only the rows the device's kind has (the demo device's fields
// stay untouchable) and hands back what was typed. The rows it shares with
// the DDNS form are ZQLanDeviceFormPanel's; the address and port rows are
// its own. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "app/devices/screens/zq_lan_device_form_panel.h"
#include "app/devices/zq_modify_local_device_form.h"

class ZQModifyLocalDeviceAddressPanel : public ZQLanDeviceFormPanel {
 public:
  // The host outlives the panel.
  explicit ZQModifyLocalDeviceAddressPanel(Host &host);
  ~ZQModifyLocalDeviceAddressPanel() override;

  // The form's column, made inside `content`; the caller places it.
  QWidget *makeViews(QWidget *content);
  // The device's values in the fields.
  void show(const ZQModifyLocalDeviceForm &form);
  // What the fields hold, and the protocol the label stands for, into `form`.
  void read(ZQModifyLocalDeviceForm &form) const;
  void applyLayout(const ZQModifyLocalDeviceLayout &layout);

  QWidget *&localDeviceView = column_;
  QLineEdit *&deviceNameTextField = nameField_;
  QLineEdit *deviceAddressTextField = nullptr;
  QLineEdit *devicePortTextField = nullptr;
  QLineEdit *&deviceUserNameTextField = userNameField_;
  QLineEdit *&passwordTextField = passwordField_;
  QLabel *&liveLabel = liveLabel_, *&playbackLabel = playbackLabel_,
         *&protocolLabel = protocolLabel_;
  QPushButton *&liveButton = liveButton_, *&playbackButton = playbackButton_,
              *&protocolButton = protocolButton_;
  QWidget *&liveRow = liveRow_, *&playbackRow = playbackRow_, *&protocolRow = protocolRow_;
};
