#pragma once
// The LAN-device edit's address form: name, address and port, account, the
// two streams and the media-stream protocol of a device reached by its
// address. It types within the rules' limits, shows what the device's row
// holds, keeps only the rows the device's kind has (the demo device's fields
// stay untouchable) and hands back what was typed. The choosers' taps go to
// the screen, which owns the choices both forms show. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "app/devices/zq_modify_local_device_form.h"

class ZQModifyLocalDeviceAddressPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void liveChooserTapped() = 0;
    virtual void playbackChooserTapped() = 0;
    virtual void protocolChooserTapped() = 0;
  };

  // The host outlives the panel.
  explicit ZQModifyLocalDeviceAddressPanel(Host &host);
  ~ZQModifyLocalDeviceAddressPanel() override;

  // The form's column, made inside `content`; the caller places it.
  QWidget *makeViews(QWidget *content);
  // The device's values in the fields.
  void show(const ZQModifyLocalDeviceForm &form);
  // What the fields hold, and the protocol the label stands for, into `form`.
  void read(ZQModifyLocalDeviceForm &form) const;
  void showStreams(const QString &live, const QString &playback);
  void showProtocol(const QString &label);
  void applyLayout(const ZQModifyLocalDeviceLayout &layout);
  // The bar's notch inset on both sides.
  void setInset(int inset);

  QWidget *localDeviceView = nullptr;
  QLineEdit *deviceNameTextField = nullptr;
  QLineEdit *deviceAddressTextField = nullptr;
  QLineEdit *devicePortTextField = nullptr;
  QLineEdit *deviceUserNameTextField = nullptr;
  QLineEdit *passwordTextField = nullptr;
  QLabel *liveLabel = nullptr, *playbackLabel = nullptr, *protocolLabel = nullptr;
  QPushButton *liveButton = nullptr, *playbackButton = nullptr, *protocolButton = nullptr;
  QWidget *liveRow = nullptr, *playbackRow = nullptr, *protocolRow = nullptr;

 private:
  Host &host_;
};
