/*
 * Joins three parties: the view that shows a result code, the chain that runs the step for that
 * code, and the screen around them. The view reports a code to the screen, which passes it to the
 * chain's execute; the chain answers through a table of callbacks that set the next code, update
 * the header, ask a question or push another screen. Chain and view are both made on first use,
 * the chain first, because it settles which model the two share. The header's left button doubles
 * as state, since the back swipe is allowed or refused by whether it is hidden.
 */
#include "app/wifi/screens/zq_wifi_add_dev_connect_ap_view_controller.h"

#include <QAbstractButton>
#include <optional>

#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

// One slot shared by all screens of this class, created on first call. Empty means that the
// platform queues are used.
std::optional<ZQWiFiConnectApSteps::Queues> &connectApQueues() {
  static std::optional<ZQWiFiConnectApSteps::Queues> queues;
  return queues;
}

// Returns a copy, so a chain keeps the queues it was built with even if setQueues is called later.
ZQWiFiConnectApSteps::Queues connectApQueuesInUse() {
  if (connectApQueues()) return *connectApQueues();
  ZQWiFiConnectApSteps::Queues q;
  q.global = [](ZQWiFiConnectApSteps::Work w) {
    platform::DispatchQueue::global(platform::QueuePriority::High)->async(std::move(w));
  };
  q.main = [](ZQWiFiConnectApSteps::Work w) { platform::mainQueue()->async(std::move(w)); };
  return q;
}

}  // namespace

ZQWiFiAddDevConnectAPViewController::ZQWiFiAddDevConnectAPViewController(ZQWiFiAddDevModelRef model,
                                                                         QWidget *parent)
    : ZQWiFiAddDevBaseViewController(std::move(model), parent) {
  setIdentifier(kIdentifier);
}

// Affects only chains built after the call; std::nullopt brings the platform queues back.
void ZQWiFiAddDevConnectAPViewController::setQueues(
    std::optional<ZQWiFiConnectApSteps::Queues> queues) {
  connectApQueues() = std::move(queues);
}

// The first reason found wins, so the version is looked at only when the default check gave none.
// With no default reason, a version that fails the 11.0 check yields the text below, while an
// empty version leaves the result empty.
std::string ZQWiFiAddDevConnectAPViewController::cannotJoinReason() {
  std::string why = ZQWiFiConnectApSteps::defaultCannotJoinReason();
  // A desktop has no phone system version: the rule for old systems holds
  // only where a version was given.
  if (why.empty() && !platform::DeviceIdentity::systemVersion().empty() &&
      !availableSystemVersion(11.0))
    why = "您的手机系统版本过低，请尝试如下操作";
  return why;
}

// Built once and then kept, together with the model held at that moment. An opener that supplies
// its own model must therefore set addDevModel before anything reaches this method or
// connectApView(); otherwise a fresh model is made and used.
std::shared_ptr<ZQWiFiConnectApSteps> ZQWiFiAddDevConnectAPViewController::steps() {
  if (steps_) return steps_;
  if (!addDevModel) addDevModel = std::make_shared<ZQWiFiAddDevModel>();
  // The chain outlives nothing it shows: each call finds the screen gone
  // once it has been closed.
  QPointer<ZQWiFiAddDevConnectAPViewController> self(this);
  ZQWiFiConnectApSteps::Ui ui;
  ui.setConnectResult = [self](int64_t code) {
    if (self) self->connectApView()->setConnectResult(code);
  };
  ui.setHeaderButtonsHidden = [self](bool) {
    // The view's current code decides: a later code may already be set.
    if (self)
      self->updateNavHeaderBtnHiddenWithConnectResult(self->connectApView()->connectResult());
  };
  ui.askLocalAdd = [self] {
    if (self) self->askLocalAdd();
  };
  ui.switchToQRCode = [self](bool removeApConnect) {
    if (self) self->switchWifiQRCodeView(removeApConnect);
  };
  ui.finish = [self] {
    if (self) self->finishConnectApModel();
  };
  steps_ = std::make_shared<ZQWiFiConnectApSteps>(
      addDevModel, std::move(ui), connectApQueuesInUse(),
      &ZQWiFiAddDevConnectAPViewController::cannotJoinReason);
  return steps_;
}

ZQWiFiAddDevConnectAPView *ZQWiFiAddDevConnectAPViewController::connectApView() {
  if (!connectApView_) {
    steps();  // the model is settled before the view takes it
    connectApView_ = ZQWiFiAddDevConnectAPView::connectAPViewWithDelegate(this, addDevModel);
    connectApView_->setObjectName("connectApView");
    // Comes after connectApView_ is assigned: a code reported by the view is compared with that
    // pointer and dropped if it differs, and a callback that asks for the view must find this one
    // instead of building another.
    connectApView_->setConnectResult(0);
  }
  return connectApView_;
}

void ZQWiFiAddDevConnectAPViewController::addSubviews() {
  ZQWiFiAddDevBaseViewController::addSubviews();
  connectApView()->setParent(wifiContentView());
  connectApView()->show();
}

void ZQWiFiAddDevConnectAPViewController::updateNavHeaderView() {
  ZQWiFiAddDevBaseViewController::updateNavHeaderView();
  wifiNavHeader()->wifiNavTitle()->setText(localizedText("尝试与设备建立连接"));
  updateNavHeaderBtnHiddenWithConnectResult(0);
}

void ZQWiFiAddDevConnectAPViewController::updateSubviewsFrame() {
  ZQWiFiAddDevBaseViewController::updateSubviewsFrame();
  connectApView()->updateSubviewsFrame();
}

// Both buttons follow the chain's own rule for the code. The back swipe reads the left one, so
// hiding it also blocks the swipe.
void ZQWiFiAddDevConnectAPViewController::updateNavHeaderBtnHiddenWithConnectResult(int64_t code) {
  const bool hidden = ZQWiFiConnectApSteps::headerButtonsHidden(code);
  wifiNavHeader()->wifiNavMenuBtnR()->setHidden(hidden);
  wifiNavHeader()->wifiNavMenuBtnL()->setHidden(hidden);
}

void ZQWiFiAddDevConnectAPViewController::connectApViewExecuteFuncWithConnectResult(
    ZQWiFiAddDevConnectAPView *view, int64_t code) {
  // Before the view exists connectApView_ is null and would equal a null argument, hence the
  // second test.
  if (view != connectApView_ || !view) return;
  steps()->execute(code);
}

void ZQWiFiAddDevConnectAPViewController::onConnectApViewGoSettingButtonClicked() {
  gotoSystemAppSetting();
}

void ZQWiFiAddDevConnectAPViewController::onConnectApViewSwitchQRCodeModelButtonClicked() {
  steps()->switchWifiQRCodeView();
}

void ZQWiFiAddDevConnectAPViewController::onConnectApViewStopButtonClicked() {
  popToRootViewController();
}

// Only the navigation controller's own pop gesture is held back; a null gesture, or one without a
// controller, may begin. isHidden() reports the explicit hide set above, not whether the button is
// on screen at the moment.
bool ZQWiFiAddDevConnectAPViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *gesture) {
  platform::ui::NavigationController *nav = gesture ? gesture->navigationController() : nullptr;
  if (nav && gesture == nav->interactivePopGestureRecognizer())
    return !wifiNavHeader()->wifiNavMenuBtnL()->isHidden();
  return true;
}

// Returns at once, since open() does not wait; the answer reaches the chain later through
// buttonClicked.
void ZQWiFiAddDevConnectAPViewController::askLocalAdd() {
  auto *alert = new ZQAlertController(this);
  alert->setObjectName("localAddAlert");
  // Deleting the alert on close also clears the QPointer localAddAlert_, which is how
  // localAddAlert() becomes null again.
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setWindowTitle(localizedText("添加失败"));
  alert->setText(localizedText("添加失败"));
  alert->setInformativeText(localizedText("该设备已被其他账号绑定，是否添加为本地设备？"));
  QAbstractButton *cancel = alert->addButton(localizedText("取消"), QMessageBox::RejectRole);
  QAbstractButton *add = alert->addButton(localizedText("去添加"), QMessageBox::AcceptRole);
  cancel->setObjectName("localAddCancel");
  add->setObjectName("localAddGo");
  alert->setDefaultButton(static_cast<QPushButton *>(add));
  QPointer<ZQWiFiAddDevConnectAPViewController> self(this);
  connect(alert, &QMessageBox::buttonClicked, this, [self, cancel, add](QAbstractButton *b) {
    if (!self) return;
    if (b == add) self->steps()->answerLocalAdd(true);
    if (b == cancel) self->steps()->answerLocalAdd(false);
  });
  localAddAlert_ = alert;
  alert->open();
}

void ZQWiFiAddDevConnectAPViewController::switchWifiQRCodeView(bool removeApConnect) {
  // Asked to, the QR step drops this step from the stack once it has
  // appeared: going back from it then skips this step.
  pushStep({ZQWiFiAddDevPage::QRCode, removeApConnect});
}

void ZQWiFiAddDevConnectAPViewController::finishConnectApModel() {
  pushStep({ZQWiFiAddDevPage::Finished}, nullptr);
}
