/*
 * Carries what the step screens share: a header and a content area made on first use, the layout
 * pass, and the moves through the navigation stack. Loading adds both areas and then lets the step
 * set up its header; each appearance and each outside resize runs updateFrame(), where the header
 * goes first because the content starts at its lower edge. pushStep() hands the model on, so that
 * successive steps work on one set-up record.
 */
#include "app/wifi/screens/zq_wifi_add_dev_base_view_controller.h"

#include <QPointer>

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/zq_wifi_connect_ap_steps.h"
#include "app/wifi/zq_wifi_system_settings.h"
#include "platform/foundation/device_identity.h"
#include "platform/ui/navigation_controller.h"

ZQWiFiAddDevBaseViewController::ZQWiFiAddDevBaseViewController(ZQWiFiAddDevModelRef model,
                                                               QWidget *parent)
    : ZQBaseViewController(parent), addDevModel(std::move(model)) {}

ZQWiFiAddDevNavHeaderBaseView *ZQWiFiAddDevBaseViewController::wifiNavHeader() {
  if (!header_) {
    header_ = ZQWiFiAddDevNavHeaderBaseView::wifiNavHeaderWithDelegate(this);
    header_->setObjectName("wifiNavHeader");
  }
  return header_;
}

QWidget *ZQWiFiAddDevBaseViewController::wifiContentView() {
  if (!content_) {
    content_ = new QWidget;
    content_->setObjectName("wifiContentView");
    content_->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the white does not spread to the elements a step adds
    // inside; it relies on the object name set above.
    content_->setStyleSheet(ZQKitStyle::sheet("#wifiContentView { background: $white; }"));
  }
  return content_;
}

void ZQWiFiAddDevBaseViewController::viewDidLoad() {
  ZQBaseViewController::viewDidLoad();
  // Runs first, so a step's updateNavHeaderView() finds the header already in the screen.
  addSubviews();
  updateNavHeaderView();
}

void ZQWiFiAddDevBaseViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  updateFrame();
}

void ZQWiFiAddDevBaseViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // A resize is the desktop's rotation.
  if (!laidOut_) updateFrame();
}

void ZQWiFiAddDevBaseViewController::addSubviews() {
  wifiNavHeader()->setParent(this);
  // Qt hides a widget when setParent() is called on it, so show() has to follow.
  wifiNavHeader()->show();
  wifiContentView()->setParent(this);
  wifiContentView()->show();
}

void ZQWiFiAddDevBaseViewController::updateSubviewsFrame() {
  // QRect::bottom() is the last row inside, hence the 1: a header at y 0 and 88 high has bottom
  // 87, and the content starts at 88. A screen shorter than the header gives the content height 0,
  // not a negative one.
  const int top = header_ ? header_->geometry().bottom() + 1 : 0;
  wifiContentView()->setGeometry(0, top, width(), std::max(0, height() - top));
}

void ZQWiFiAddDevBaseViewController::updateFrame() {
  // While this is set, layout callbacks started by the calls below do not begin another pass. It
  // must be cleared at the end, or later resizes would be ignored.
  laidOut_ = true;
  wifiNavHeader()->updateSubviewsFrame();
  updateSubviewsFrame();
  wifiNavHeader()->raise();
  laidOut_ = false;
}

void ZQWiFiAddDevBaseViewController::onWiFiNavHeaderLeftBtnClicked(QPushButton *) {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQWiFiAddDevBaseViewController::onWiFiNavHeaderRightBtnClicked(QPushButton *) {
  presentEndConfigAlertView();
}

void ZQWiFiAddDevBaseViewController::presentEndConfigAlertView() {
  // The answer may come after this screen is deleted; the pointer is then null and confirming does
  // nothing.
  QPointer<ZQWiFiAddDevBaseViewController> weak(this);
  // The question is the alert's text: a window title is cut short, or not
  // drawn at all.
  ZQCustomAlertView::initAlertControllerWithTitle(QString(), localizedText("确认结束配置操作？"), 1,
                                                  this, localizedText("取消"), nullptr,
                                                  localizedText("确认"), [weak] {
                                                    if (weak) weak->popToRootViewController();
                                                  });
}

void ZQWiFiAddDevBaseViewController::popToRootViewController() {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  for (platform::ui::ViewController *screen : nav->viewControllers()) {
    // The menu as routed by its identifier, or made directly.
    if (screen->identifier() == "ZQAddDeviceTypeChooseViewController" ||
        screen->inherits("ZQAddDeviceTypeChooseViewController")) {
      // The first match in the list ends the search, so a second menu further along is not
      // considered.
      nav->popToViewController(screen, true);
      return;
    }
  }
}

void ZQWiFiAddDevBaseViewController::gotoSystemAppSetting() {
  ZQWiFiSystemSettings::openWiFiSettingsOrSayHow();
}

bool ZQWiFiAddDevBaseViewController::availableSystemVersion(double version) {
  return availableSystemVersion(version, platform::DeviceIdentity::systemVersion());
}

bool ZQWiFiAddDevBaseViewController::availableSystemVersion(double version,
                                                            const std::string &systemVersion) {
  return ZQWiFiConnectApSteps::systemVersionAtLeast(version, systemVersion);
}

void ZQWiFiAddDevBaseViewController::removeViewController(
    const std::function<bool(platform::ui::ViewController *)> &isOfKind) {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  QList<platform::ui::ViewController *> kept;
  // The predicate sees this screen too when it is on the stack; if it matches, this screen is
  // dropped with the others. The rest keep their order.
  for (platform::ui::ViewController *screen : nav->viewControllers())
    if (!isOfKind(screen)) kept.push_back(screen);
  nav->setViewControllers(kept, false);
}

platform::ui::ViewController *ZQWiFiAddDevBaseViewController::pushStep(
    const ZQWiFiAddDevPageInput &page,
    const std::function<void(platform::ui::ViewController *)> &prepare) {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return nullptr;
  platform::ui::ViewController *screen = ZQOpenOrStandIn(page);
  if (!screen) return nullptr;
  // The model goes in before `prepare`, which can therefore use or replace it, and both are done
  // before the push. A screen of another class fails the cast and is pushed without the model.
  if (auto *step = dynamic_cast<ZQWiFiAddDevBaseViewController *>(screen))
    step->addDevModel = addDevModel;
  if (prepare) prepare(screen);
  nav->pushViewController(screen, true);
  return screen;
}

bool ZQWiFiAddDevBaseViewController::isLandScreen(int orientation) {
  return orientation == 3 || orientation == 4;
}
