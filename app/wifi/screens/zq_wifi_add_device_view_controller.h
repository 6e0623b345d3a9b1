#pragma once
// The finished page of the older set-up flow: "设备添加成功", a five-second
// countdown that leaves the add flow, and the default daylight-saving
// setting written as it leaves; in any language but Simplified Chinese the
// daylight-saving screen is opened at once instead, and nothing counts
// down. Its state is app/wifi's ZQWifiAddDeviceFinished, its frames
// ZQWifiAddDeviceLayout.

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/zq_wifi_add_device_finished.h"
#include "app/wifi/zq_wifi_older_page_layouts.h"

class ZQDeviceInfoBean;
namespace platform {
class Timer;
}

class ZQWifiAddDeviceViewController : public ZQBaseViewController,
                                      public ZQOpensWith<ZQWifiAddDeviceInput> {
  Q_OBJECT

 public:
  explicit ZQWifiAddDeviceViewController(QWidget *parent = nullptr);
  ~ZQWifiAddDeviceViewController() override;

  // Where the page gets its services and its language test (tests replace
  // them; the app's by default).
  static std::function<ZQDeviceAddBatchServices()> &servicesSource();
  static std::function<bool()> &isSimplifiedChineseSource();

  // The added device.
  void setWifiAddDeviceInfo(std::shared_ptr<ZQDeviceInfoBean> d) { device_ = std::move(d); }
  void openWith(const ZQWifiAddDeviceInput &input) override { device_ = input.device; }
  ZQWifiAddDeviceFinished &model() { return *model_; }
  const ZQWifiAddDeviceLayout &layout() const { return layout_; }

  void onCloseVCButtonClick();
  void onFinishBtnClicked();
  void timerMethodPerform();
  // The one-second countdown on the main loop's clock, which tests move.
  bool countdownRunning() const { return countdownTimer_ != nullptr; }
  void stopCountdown();
  void switchToDaylightSavingTimeView();
  void finishAddWiFiDevice();
  void setFrameWithIsLand(bool land);

  QPushButton *navRightBarBtn = nullptr;
  QWidget *addDevSucBgView = nullptr;
  QLabel *addDevSucImg = nullptr;
  QLabel *addDevSucTitle = nullptr;
  QLabel *addDevSucSubTitle = nullptr;
  QPushButton *addDevSucFinishBtn = nullptr;

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;

 protected:
  void initData() override;
  void initViews() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::unique_ptr<ZQWifiAddDeviceFinished> model_;
  std::shared_ptr<platform::Timer> countdownTimer_;
  ZQWifiAddDeviceLayout layout_;
  bool left_ = false;
};
