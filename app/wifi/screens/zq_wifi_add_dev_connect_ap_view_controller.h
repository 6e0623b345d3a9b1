#pragma once
// The connect-to-access-point step: its view shows the chain's code and
// reports each one; the chain (ZQWiFiConnectApSteps) runs the step the code
// calls for on a high-priority global queue and sets the next code on the
// main queue. The step asks about a camera bound to another account, hides
// the header's buttons and refuses the back swipe while a step runs, and
// hands over to the QR or the finished step by their identifiers, each
// given the flow's model.

#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/wifi/screens/zq_wifi_add_dev_base_view_controller.h"
#include "app/wifi/screens/zq_wifi_add_dev_connect_ap_view.h"
#include "app/wifi/zq_wifi_connect_ap_steps.h"

class ZQWiFiAddDevConnectAPViewController : public ZQWiFiAddDevBaseViewController,
                                            public ZQWiFiAddDevConnectAPViewDelegate {
  Q_OBJECT

 public:
  static constexpr const char *kIdentifier = "ZQWiFiAddDevConnectAPViewController";

  // initWiFiConnectAPViewControllerWithModel:; a screen made without one
  // (by identifier) takes the model its opener sets in addDevModel before
  // it is shown.
  explicit ZQWiFiAddDevConnectAPViewController(ZQWiFiAddDevModelRef model = nullptr,
                                               QWidget *parent = nullptr);

  // Made on first use, with code 0: the chain starts then.
  ZQWiFiAddDevConnectAPView *connectApView();
  void updateNavHeaderBtnHiddenWithConnectResult(int64_t code);
  // "添加失败" with "取消" and "去添加" for a camera bound to another
  // account; the answer goes to the chain.
  void askLocalAdd();
  // The question while it is open (else null).
  QMessageBox *localAddAlert() const { return localAddAlert_; }

  // Where the chain's steps run; the platform's high-priority global queue
  // and the main queue unless a test sets others before the screen loads.
  static void setQueues(std::optional<ZQWiFiConnectApSteps::Queues> queues);
  // Why this computer cannot join the access point itself ("" when it
  // can): no hotspot service, then a system below 11.
  static std::string cannotJoinReason();

  void connectApViewExecuteFuncWithConnectResult(ZQWiFiAddDevConnectAPView *view,
                                                 int64_t code) override;
  void onConnectApViewGoSettingButtonClicked() override;
  void onConnectApViewSwitchQRCodeModelButtonClicked() override;
  void onConnectApViewStopButtonClicked() override;
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;

  void switchWifiQRCodeView(bool removeApConnect);
  void finishConnectApModel();

 protected:
  void addSubviews() override;
  void updateNavHeaderView() override;
  void updateSubviewsFrame() override;

 private:
  std::shared_ptr<ZQWiFiConnectApSteps> steps();

  ZQWiFiAddDevConnectAPView *connectApView_ = nullptr;
  std::shared_ptr<ZQWiFiConnectApSteps> steps_;
  QPointer<QMessageBox> localAddAlert_;
};
