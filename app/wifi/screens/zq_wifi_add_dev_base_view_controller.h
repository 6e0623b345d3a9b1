#pragma once
// What every step screen of the newer set-up flow shares: the flow's own
// header above a white content area, the flow's model, and the steps'
// common moves (ending the flow after a confirmation, back to the add-device
// menu, the network settings, the system version test, dropping screens of
// a kind from the stack). Each appearance and each resize (a rotation) lays
// out the header and then the content again.

#include <QWidget>
#include <functional>
#include <string>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/zq_wifi_add_dev_nav_header_base_view.h"
#include "app/wifi/zq_wifi_add_dev_model.h"

class ZQWiFiAddDevBaseViewController : public ZQBaseViewController,
                                       public ZQWiFiAddDevNavHeaderBaseViewDelegate {
  Q_OBJECT

 public:
  // initWithModel:
  explicit ZQWiFiAddDevBaseViewController(ZQWiFiAddDevModelRef model, QWidget *parent = nullptr);

  // Made on first use and kept.
  ZQWiFiAddDevNavHeaderBaseView *wifiNavHeader();
  QWidget *wifiContentView();
  ZQWiFiAddDevModelRef addDevModel;

  // Header back: pops this screen. Header close: the end confirmation.
  void onWiFiNavHeaderLeftBtnClicked(QPushButton *button) override;
  void onWiFiNavHeaderRightBtnClicked(QPushButton *button) override;

  // "确认结束配置操作？" with "取消" and "确认"; confirming returns to the
  // add-device menu while this screen still exists.
  void presentEndConfigAlertView();
  // Pops to the add-device menu when the stack holds it; else nothing.
  void popToRootViewController();
  // The desktop has no settings page of the app: its network settings.
  void gotoSystemAppSetting();
  // Whether the system version, read as one decimal number ("12.4.1" is
  // 12.4), is at least `version`.
  static bool availableSystemVersion(double version);
  static bool availableSystemVersion(double version, const std::string &systemVersion);
  // The stack again, without animation, minus every screen `isOfKind` takes.
  void removeViewController(const std::function<bool(platform::ui::ViewController *)> &isOfKind);
  template <class T>
  void removeViewController() {
    removeViewController(
        [](platform::ui::ViewController *screen) { return dynamic_cast<T *>(screen) != nullptr; });
  }
  // The step screen of `page` (a stand-in while it is not built), handed
  // it, with this flow's model, `prepare` run on it, pushed animated;
  // nothing and null without a stack.
  platform::ui::ViewController *pushStep(
      const ZQWiFiAddDevPageInput &page,
      const std::function<void(platform::ui::ViewController *)> &prepare = nullptr);
  // Orientations 3 and 4.
  static bool isLandScreen(int orientation);

  // The header's layout, then this screen's.
  void updateFrame();

 protected:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // Adds the header, then the content area; a step adds its view after.
  virtual void addSubviews();
  // A step sets its title and which header buttons show.
  virtual void updateNavHeaderView() {}
  // The content area under the header, to the screen's edges; a step lays
  // out its view after.
  virtual void updateSubviewsFrame();

 private:
  ZQWiFiAddDevNavHeaderBaseView *header_ = nullptr;
  QWidget *content_ = nullptr;
  bool laidOut_ = false;  // guards the layout that a layout's own resizes start
};
