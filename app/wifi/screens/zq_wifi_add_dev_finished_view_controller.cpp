/*
 * Hosts the finish view, keeps the header title in step with it and decides where the flow goes
 * after success. The view reports its states through delegate calls. On success the interface
 * language picks the route: either the daylight-saving page is pushed, or the default time setting
 * is saved and the stack is unwound.
 */
#include "app/wifi/screens/zq_wifi_add_dev_finished_view_controller.h"

#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/screens/zq_wifi_flow_end.h"
#include "platform/ui/registry.h"

// A null model is replaced by a new one, so addDevModel can be dereferenced later when the
// daylight-saving page is opened.
ZQWiFiAddDevFinishedViewController::ZQWiFiAddDevFinishedViewController(ZQWiFiAddDevModelRef model,
                                                                       QWidget *parent)
    : ZQWiFiAddDevBaseViewController(
          model ? std::move(model) : std::make_shared<ZQWiFiAddDevModel>(), parent) {
  setIdentifier("ZQWiFiAddDevFinishedViewController");
}

// The view's own factory would call start() before finishedView_ is set, and a callback asking for
// the view would then build a second one. The model is read at this first call; one set later does
// not reach the view.
ZQWiFiAddDevFinishedView *ZQWiFiAddDevFinishedViewController::finishedView() {
  if (!finishedView_) {
    // Held before it starts: its first states already reach this screen.
    finishedView_ = new ZQWiFiAddDevFinishedView(addDevModel);
    finishedView_->setWifiFinishedViewDelegate(this);
    finishedView_->start();
  }
  return finishedView_;
}

void ZQWiFiAddDevFinishedViewController::addSubviews() {
  ZQWiFiAddDevBaseViewController::addSubviews();
  finishedView()->setParent(wifiContentView());
  finishedView()->show();
}

void ZQWiFiAddDevFinishedViewController::updateNavHeaderView() {
  ZQWiFiAddDevBaseViewController::updateNavHeaderView();
  // The page may already be adding: its title then says so.
  const bool working = finishedView()->addDevStatus() != ZQWiFiAddDevFinished::kSucceeded;
  wifiNavHeader()->wifiNavTitle()->setText(
      localizedText(working ? "尝试与设备建立连接" : "设备添加成功"));
}

void ZQWiFiAddDevFinishedViewController::updateSubviewsFrame() {
  ZQWiFiAddDevBaseViewController::updateSubviewsFrame();
  // The size comes first, because the layout that follows is computed from the view's width.
  finishedView()->setGeometry(wifiContentView()->rect());
  finishedView()->updateSubviewsFrame();
}

// Takes the connect step out from under this page, so that going back does not return to it. With
// the English flag set it stays on the stack.
void ZQWiFiAddDevFinishedViewController::viewDidAppear(bool animated) {
  ZQWiFiAddDevBaseViewController::viewDidAppear(animated);
  if (finishedView()->state()->english()) return;
  removeViewController([](platform::ui::ViewController *screen) {
    return screen->identifier() == "ZQWiFiAddDevConnectAPViewController";
  });
}

void ZQWiFiAddDevFinishedViewController::onWiFiFinishedViewAddDevAdding() {
  wifiNavHeader()->wifiNavTitle()->setText(localizedText("尝试与设备建立连接"));
}

void ZQWiFiAddDevFinishedViewController::onWiFiFinishedViewAddDevRetry() {
  wifiNavHeader()->wifiNavTitle()->setText(localizedText("尝试与设备建立连接"));
}

void ZQWiFiAddDevFinishedViewController::onWiFiFinishedViewAddDevShowsSuccess() {
  // A page that shows success with the connecting title would contradict
  // itself for the six seconds of the countdown.
  wifiNavHeader()->wifiNavTitle()->setText(localizedText("设备添加成功"));
}

void ZQWiFiAddDevFinishedViewController::onWiFiFinishedViewAddDevSucceed() {
  wifiNavHeader()->wifiNavTitle()->setText(localizedText("设备添加成功"));
  if (finishedView()->state()->english()) {
    jumpToTimeSettingViewController();
    return;
  }
  // Saved before the unwind, which takes this screen off the stack: saving still needs the view
  // and its state.
  saveDaylightSavingTimeParam();
  jumpToPreRootViewController();
}

void ZQWiFiAddDevFinishedViewController::saveDaylightSavingTimeParam() {
  finishedView()->state()->saveDaylightSavingTimeParam();
}

void ZQWiFiAddDevFinishedViewController::jumpToTimeSettingViewController() {
  zqWiFiPushDaylightSavingPage(navigationController(), addDevModel->wifiDevInfo);
}

void ZQWiFiAddDevFinishedViewController::jumpToPreRootViewController() {
  zqWiFiPopToBeforeAddMenu(navigationController());
}

void registerWifiAddDevFinishedScreen() {
  // Each screen made by identifier gets a model of its own, so two of them share no state.
  platform::ui::ScreenRegistry::add("ZQWiFiAddDevFinishedViewController", [] {
    return new ZQWiFiAddDevFinishedViewController(std::make_shared<ZQWiFiAddDevModel>());
  });
}
