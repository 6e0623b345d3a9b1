#pragma once
// The share screen's QR tab: the share password with its show toggle, the
// expiry row (which opens the screen's date picker), the role the code
// grants with its chooser sheet, and the button that asks for the code. It
// reads the QR part of ZQShareDeviceModel; the model sends the request and
// answers through the screen's presenter. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <memory>

class ZQShareDeviceModel;

class ZQShareQRCodePanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // A tap changed the model: the screen shows it again on every panel.
    virtual void modelChanged() = 0;
    // The expiry row's tap: the screen's date picker, shared with the
    // share tab.
    virtual void openExpiryPicker() = 0;
  };

  // Builds the tab and its bar as children of `screen` (also the parent of
  // the role sheet).
  ZQShareQRCodePanel(QWidget *screen, ZQShareDeviceModel &model, std::unique_ptr<Host> host);
  // The typed share password is not kept past the screen.
  ~ZQShareQRCodePanel() override;

  // The model's QR state on the widgets; `shown` is whether the QR tab is
  // the one shown.
  void refresh(bool shown);
  // `content` the tab's area, `bar` the bottom bar's, both in the screen;
  // `inset` the rows' side inset.
  void layout(const QRect &content, const QRect &bar, int inset);
  // The generate button pressed in the theme's colour.
  void loadTheme(const QString &theme);

  void onShowPasswordButtonClick();
  void onChangePermissionButtonClick();
  void onGenerateButtonClick();

  QWidget *QRCodeBgView = nullptr;
  QLineEdit *QRCodeConfirmPwdTextField = nullptr;
  QPushButton *QRCodeShowPwdBtn = nullptr;
  QLineEdit *QRExpirationTimeTextField = nullptr;
  QPushButton *QRExpirationTimeCoverBtn = nullptr;
  QLineEdit *QRPermissionTextField = nullptr;
  QPushButton *QRPermissionCoverBtn = nullptr;
  QLabel *QRPermissionGuideImage = nullptr;
  QWidget *QRGenerateBtnBgView = nullptr;
  QPushButton *QRGenerateBtn = nullptr;

 private:
  QWidget *screen_;
  ZQShareDeviceModel &model_;
  std::unique_ptr<Host> host_;
  // Set while refresh fills the password field, so that its own change is
  // not taken for typing.
  bool refreshing_ = false;
};
