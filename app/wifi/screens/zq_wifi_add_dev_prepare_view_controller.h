#pragma once
// The first step of the newer set-up flow: the prepare body under the
// flow's header. The local way on goes to the settings step; the cloud way
// asks a logged-out user to log in first (the login then opens the settings
// step with the same model); the help buttons explain the two kinds of
// device, and the abnormal-state link shows the factory reset help over the
// flow.

#include <QMessageBox>

#include "app/wifi/screens/zq_wifi_add_dev_base_view_controller.h"
#include "app/wifi/screens/zq_wifi_add_dev_prepare_view.h"

class ZQWiFiAddDevPrepareViewController : public ZQWiFiAddDevBaseViewController,
                                          public ZQWiFiAddDevPrepareViewDelegate {
  Q_OBJECT
 public:
  // initWiFiPrepareViewControllerWithModel:
  explicit ZQWiFiAddDevPrepareViewController(ZQWiFiAddDevModelRef model = nullptr,
                                             QWidget *parent = nullptr);

  // Made on first use, with this screen as delegate and its model.
  ZQWiFiAddDevPrepareView *prepareView();

  void onWiFiPrepareViewExceptionButtonClicked(QPushButton *button) override;
  void onWiFiPrepareViewAddLocalNextButtonClicked(QPushButton *button) override;
  void onWiFiPrepareViewAddCloudNextButtonClicked(QPushButton *button) override;
  void onWiFiPrepareViewLocalDescriptionButtonClicked(QPushButton *button) override;
  void onWiFiPrepareViewCloudDescriptionButtonClicked(QPushButton *button) override;
  // The older set-up's first page: the camera scans a code off this screen,
  // or joins through its hotspot.
  void onWiFiPrepareViewOtherModesButtonClicked(QPushButton *button) override;

  void jumpToSettingVC();
  // One "我知道了" that only closes it.
  QMessageBox *presentDevDescriptionAlartViewWithTitile(const QString &title,
                                                        const QString &message);
  // "取消" only closes it; "去登录" pushes the cloud login in the set-up's
  // mode with this flow's model.
  QMessageBox *presentLoginCloudAlartView();

 protected:
  void addSubviews() override;
  void updateNavHeaderView() override;
  void updateSubviewsFrame() override;

 private:
  void pushLogin();
  ZQWiFiAddDevPrepareView *prepareView_ = nullptr;
};
