#pragma once
// The newer flow's finish step: its body under the flow's header; on
// success the Chinese interface stores the camera's default time setting
// and unwinds to the screen the add-device menu was opened from, any other
// language opens the daylight-saving page. In the Chinese interface the
// connect step leaves the stack when this step appears.

#include "app/wifi/screens/zq_wifi_add_dev_base_view_controller.h"
#include "app/wifi/screens/zq_wifi_add_dev_finished_view.h"

class ZQWiFiAddDevFinishedViewController : public ZQWiFiAddDevBaseViewController,
                                           public ZQWiFiAddDevFinishedViewDelegate {
  Q_OBJECT

 public:
  // initWiFiFinishedViewControllerWithModel:
  explicit ZQWiFiAddDevFinishedViewController(ZQWiFiAddDevModelRef model,
                                              QWidget *parent = nullptr);

  ZQWiFiAddDevFinishedView *finishedView();

  void onWiFiFinishedViewAddDevAdding() override;
  void onWiFiFinishedViewAddDevSucceed() override;
  void onWiFiFinishedViewAddDevRetry() override;
  void onWiFiFinishedViewAddDevShowsSuccess() override;
  void saveDaylightSavingTimeParam();
  void jumpToTimeSettingViewController();
  void jumpToPreRootViewController();

 protected:
  void addSubviews() override;
  void updateNavHeaderView() override;
  void updateSubviewsFrame() override;
  void viewDidAppear(bool animated) override;

 private:
  ZQWiFiAddDevFinishedView *finishedView_ = nullptr;
};

void registerWifiAddDevFinishedScreen();
