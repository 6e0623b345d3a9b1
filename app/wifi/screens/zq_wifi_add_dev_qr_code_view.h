#pragma once
// The QR step's body: a title, the QR code carrying the network's name and
// password (tap to enlarge in portrait), a hint, "next" once the camera has
// read it and a troubleshooting link. The picture is drawn off the main
// thread when the view is made; the view reports its two buttons and
// decides nothing about the flow.

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/wifi/screens/zq_wifi_add_dev_base_view.h"
#include "app/wifi/screens/zq_wifi_step_support.h"
#include "app/wifi/zq_wifi_qr_code.h"

class ZQWiFiAddDevQRCodeViewDelegate {
 public:
  virtual ~ZQWiFiAddDevQRCodeViewDelegate() = default;
  virtual void onWiFiQRCodeViewNextButtonClicked(QPushButton *button) = 0;
  virtual void onWiFiQRCodeViewExceptionButtonClicked(QPushButton *button) = 0;
};

class ZQWiFiAddDevQRCodeView : public ZQWiFiAddDevBaseView {
  Q_OBJECT
 public:
  explicit ZQWiFiAddDevQRCodeView(ZQWiFiAddDevModelRef model, QWidget *parent = nullptr);
  static ZQWiFiAddDevQRCodeView *wifiQRCodeViewWithDelegate(
      ZQWiFiAddDevQRCodeViewDelegate *delegate, ZQWiFiAddDevModelRef model);

  QLabel *titleWarningLabel() const { return titleWarningLabel_; }
  QPushButton *clickButton() const { return clickButton_; }
  QWidget *QRBgView() const { return qrBgView_; }
  QPushButton *QRBtn() const { return qrBtn_; }
  QLabel *QRImageView() const { return qrImageView_; }
  QTextEdit *remindTextView() const { return remindTextView_; }
  QPushButton *nextButton() const { return nextButton_; }
  QPushButton *problemButton() const { return problemButton_; }
  bool isBigQRCode() const { return isBigQRCode_; }
  // The picture once it has come back from the background (else null).
  const QImage &qrImage() const { return qrImage_; }
  ZQWiFiAddDevQRCodeViewDelegate *wifiQRCodeViewDelegate() const { return delegate_.get(); }
  void setWifiQRCodeViewDelegate(ZQWiFiAddDevQRCodeViewDelegate *d) { delegate_.set(d); }

  static QString devScanQrCodeRemind();
  // The grey QR picture of the text's UTF-8 bytes (null when it cannot be
  // drawn); the view draws its own on a global queue.
  static QImage createQrcodeImageWithContent(const QString &text);
  static QImage imageOf(const ZQWiFiQRPicture &picture);
  void updateControlsInBigQrCodeMode();

  void onNextButtonClick(QPushButton *button);
  void onProblemButtonClick(QPushButton *button);
  void onQRCodeBtnClick(QPushButton *button);

 protected:
  void makeSubsViewsConstraints() override;
  void makeVerticalOffsetConstraints() override;

 private:
  void makeQRCodeImage();
  ZQWiFiQRCodeLayout layoutNow() const;
  void applyPortraitTail(const ZQWiFiQRCodeLayout &l);

  QLabel *titleWarningLabel_;
  QPushButton *clickButton_;
  QWidget *qrBgView_;
  QPushButton *qrBtn_;
  QLabel *qrImageView_;
  QTextEdit *remindTextView_;
  QPushButton *nextButton_;
  QPushButton *problemButton_;
  bool isBigQRCode_ = false;
  QImage qrImage_;
  zq_wifi_steps::WeakDelegate<ZQWiFiAddDevQRCodeViewDelegate> delegate_;
};
