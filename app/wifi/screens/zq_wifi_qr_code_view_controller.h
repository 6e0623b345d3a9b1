#pragma once
// The older flow's Wi-Fi QR code page: the code of the home network's name
// and password for the camera's lens, enlarged on a tap in portrait, the
// hint, and the way on to the LAN search ("扫描成功，下一步") or to the
// troubleshooting answers of a failed scan. Back returns to the Wi-Fi
// settings page, close to the add-device menu. The picture is drawn once,
// on a global queue, when the page first lays out.

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/zq_wifi_older_flow_page.h"
#include "app/wifi/zq_wifi_qr_code_page.h"

class ZQWifiQRCodeViewController : public ZQWiFiOlderFlowPage,
                                   public ZQOpensWith<ZQWifiSetUpPageInput> {
  Q_OBJECT

 public:
  explicit ZQWifiQRCodeViewController(QWidget *parent = nullptr);

  // Set by the opener before the page appears.
  ZQWiFiAddInfo wifiAddInfo;
  void openWith(const ZQWifiSetUpPageInput &input) override { wifiAddInfo = input.wifiAddInfo; }
  bool isLandSpace = false;
  bool isBigQRCode() const { return state_.isBigQRCode; }

  QWidget *bottomView = nullptr;
  QPushButton *nextButton = nullptr;
  QPushButton *problemButton = nullptr;
  QWidget *devScanNoticeView = nullptr;
  QTextEdit *devScanNoticeTextView = nullptr;
  QWidget *QRBgView = nullptr;
  QLabel *QRImageView = nullptr;
  QPushButton *QRBtn = nullptr;
  QPushButton *clickButton = nullptr;
  QLabel *titleWarningLabel = nullptr;

  void onNextButtonClick();
  void onProblemButtonClick();
  void onQRCodeBtnClick();
  void updateViewsHidden();
  void setConstraintsWithIsLandFrame(bool landscape);
  // Set once the picture has come from the global queue.
  bool hasQRImage() const { return !qrImage_.isNull(); }
  QImage qrImage() const { return qrImage_; }

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void onBack() override;
  void onClose() override;

 private:
  void makeElements();
  void showQRImage();
  ZQWifiQRCodePageState state_;
  QImage qrImage_;
};

void registerWifiQRCodeScreen();
