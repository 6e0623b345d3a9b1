#pragma once
// The newer flow's settings step, titled "配置设备": the settings view under
// the step header. At each appearance it checks that the computer is on
// Wi-Fi (an alert offering the network settings otherwise), asks once for
// the location permission, and drops the cloud login from the stack so that
// going back never returns there; back in the foreground it checks again and
// reads the network afresh. The code row's scan button runs the scanner for
// registration codes after the camera permission; the connect buttons open
// the connect step, or for a local camera's manual connection the QR step,
// each by its identifier with the flow's model.

#include <vector>

#include "app/wifi/screens/zq_wifi_add_dev_base_view_controller.h"
#include "app/wifi/screens/zq_wifi_add_dev_setting_view.h"
#include "platform/foundation/notification_center.h"

class ZQWiFiAddDevSettingViewController : public ZQWiFiAddDevBaseViewController,
                                          public ZQWiFiAddDevSettingViewDelegate {
  Q_OBJECT

 public:
  static constexpr const char *kIdentifier = "ZQWiFiAddDevSettingViewController";

  // initWiFiSettingViewControllerWithModel:
  explicit ZQWiFiAddDevSettingViewController(ZQWiFiAddDevModelRef model = nullptr,
                                             QWidget *parent = nullptr);
  ~ZQWiFiAddDevSettingViewController() override;

  // Made on first use with this screen as its delegate.
  ZQWiFiAddDevSettingView *settingView();
  bool hasCheckedLocationPermission = false;

  void enterForeground();
  void checkNetWorkStatus();
  void checkLocationPermission();

  void onWiFiSettingViewFindRegCodeButtonClicked(QPushButton *button) override;
  void onWiFiSettingViewAutoConnectButtonClicked(QPushButton *button,
                                                 const ZQWiFiAddDevModelRef &model) override;
  void onWiFiSettingViewManuaConnectButtonClicked(QPushButton *button,
                                                  const ZQWiFiAddDevModelRef &model) override;
  void onWiFiSettingTableCellScanButtonClicked(QLineEdit *field) override;
  void onWiFiSettingTableCellGoSettingButtonClicked() override;

 protected:
  void addSubviews() override;
  void updateNavHeaderView() override;
  void updateSubviewsFrame() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  ZQWiFiAddDevSettingView *settingView_ = nullptr;
  std::vector<platform::ObserverToken> observers_;
};

void registerWiFiAddDevSettingScreen();
