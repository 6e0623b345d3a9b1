#pragma once
// The add-type page of the older set-up flow: the notice to bring the
// camera into Wi-Fi and wait for it, the confirmation box that unlocks the
// two add buttons (cloud device, which needs a cloud login, or local
// device), their help alerts and the troubleshooting link. Both add buttons
// lead to the Wi-Fi settings page with the same record. The elements are
// made on the first layout pass and kept; every pass replaces all frames.

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/zq_wifi_older_flow_page.h"
#include "app/wifi/zq_wifi_choose_add_type_page.h"

class ZQWiFiChooseAddTypeViewController : public ZQWiFiOlderFlowPage,
                                          public ZQOpensWith<ZQWifiSetUpPageInput> {
  Q_OBJECT

 public:
  explicit ZQWiFiChooseAddTypeViewController(QWidget *parent = nullptr);

  // Set by the opener before the page appears.
  ZQWiFiAddInfo wifiAddInfo;
  void openWith(const ZQWifiSetUpPageInput &input) override { wifiAddInfo = input.wifiAddInfo; }
  bool isLandSpace = false;

  QScrollArea *devAddTypeNoticeBgView = nullptr;
  QLabel *devAddTypeTitle = nullptr;
  QLabel *devAddTypeSubTitle = nullptr;
  QLabel *devAddTypeImg = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *checkButton = nullptr;
  QLabel *checkLabel = nullptr;
  QPushButton *exceptionButton = nullptr;
  QPushButton *cloudDeviceButton = nullptr;
  QPushButton *localDeviceButton = nullptr;
  QPushButton *cloudDeviceDescription = nullptr;
  QPushButton *localDeviceDescription = nullptr;

  void checkButtonClick();
  void cloudDeviceButtonClick();
  void localDeviceButtonClick();
  void cloudDeviceDescriptionClick();
  void localDeviceDescriptionClick();
  void exceptionButtonClick();
  void setFrameWithIsLand(bool landscape);
  void jumpToWiFiSettingVC();

  // What the page asks outside itself; tests replace it.
  struct Services {
    // ZQAppStorage's login test by default.
    std::function<bool()> isLogin;
  };
  static Services &services();

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void onBack() override;
  void onClose() override;

 private:
  void makeElements();
  void refreshCheck();
  ZQWiFiChooseAddTypeState state_;
  QWidget *noticeContent_ = nullptr;
};
