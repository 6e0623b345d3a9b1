/*
 * Raises the upgrade alert, the floating button with its red dot and the notice bar, each built on
 * first use and kept in a QPointer that clears itself when Qt destroys the widget. A new version
 * enters through newVersionRegistered(), which tries the notice bar and then the alert; the
 * account marks in rules_ and hasEnter in the shared util settle what may appear. The show methods
 * call updateCurrentViewController() before they decide, and the click handlers act on the screen
 * it stored. The lock covers the rules calls and is not held while a view is touched.
 */
#include "app/config/screens/zq_upgrade_auto_search_prompts.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QLabel>

#include "app/config/screens/zq_upgrade_pictures.h"
#include "app/config/screens/zq_upgrade_view_controller.h"
#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace {

ZQUpgradeAutoSearchUtil &zqUpgradeShared() { return *ZQUpgradeAutoSearchUtil::sharedInstance(); }

}  // namespace

// Held in a shared_ptr because onMainOrHop() uses weak_from_this(), which is empty for an object
// that no shared_ptr owns.
std::shared_ptr<ZQUpgradeAutoSearchPrompts> ZQUpgradeAutoSearchPrompts::sharedInstance() {
  // Never destroyed: its views must not outlive the application object.
  static const auto *instance = new std::shared_ptr<ZQUpgradeAutoSearchPrompts>(
      std::make_shared<ZQUpgradeAutoSearchPrompts>());
  return *instance;
}

ZQUpgradeAutoSearchPrompts::ZQUpgradeAutoSearchPrompts(Services services)
    : services_(std::move(services)) {}

// The views can be without a parent widget, and then nothing else frees them. One that died with
// its parent has left its QPointer null, and deleting null does nothing. The red dot goes with the
// button, its parent.
ZQUpgradeAutoSearchPrompts::~ZQUpgradeAutoSearchPrompts() {
  delete alertView_.data();
  delete suspendBtn_.data();
  delete noticeView_.data();
}

bool ZQUpgradeAutoSearchPrompts::isLogin() const {
  return services_.isLogin ? services_.isLogin() : ZQPublicUtil::storage().isLogin();
}

// Empty when no user info is stored; the prompts treat that as having no account to mark.
std::string ZQUpgradeAutoSearchPrompts::uid() const {
  if (services_.accountUid) return services_.accountUid();
  auto user = ZQPublicUtil::storage().readUserInfo();
  return user ? user->uid : std::string();
}

platform::ui::ViewController *ZQUpgradeAutoSearchPrompts::currentViewController() const {
  return dynamic_cast<platform::ui::ViewController *>(
      zqUpgradeShared().currentViewController.data());
}

// On the main thread it returns true and the caller carries on. Elsewhere it queues the same
// method and returns false, and the caller must return at once or its body would also run off the
// main thread. The queued call holds a weak pointer, so it is dropped if the object has gone by
// then.
bool ZQUpgradeAutoSearchPrompts::onMainOrHop(void (ZQUpgradeAutoSearchPrompts::*call)()) {
  if (platform::mainQueue()->isMainThread()) return true;
  std::weak_ptr<ZQUpgradeAutoSearchPrompts> weak = weak_from_this();
  platform::mainQueue()->async([weak, call] {
    if (auto self = weak.lock()) (self.get()->*call)();
  });
  return false;
}

void ZQUpgradeAutoSearchPrompts::newVersionRegistered() {
  if (!onMainOrHop(&ZQUpgradeAutoSearchPrompts::newVersionRegistered)) return;
  // Also builds the button the dot sits on. Neither is seen until showUpgradeDeviceSuspendView()
  // puts the button on a screen.
  redPoint()->show();
  showNewDeviceNoticeView();
  showUpgradeDeviceAlertView();
}

ZQCustomAlertView *ZQUpgradeAutoSearchPrompts::alertView() {
  if (alertView_) return alertView_;
  alertView_ = ZQCustomAlertView::alertView();
  // The tag is how showUpgradeDeviceAlertView() recognises an alert already in the key window.
  alertView_->setTag(ZQCustomAlertView::kUpgradeTag);
  alertView_->subtitleLabel->setText(localizedText("检测到有设备可升级，是否升级？"));
  alertView_->leftButton->setText(localizedText("暂不升级"));
  alertView_->rightButton->setText(localizedText("去升级"));
  ZQUpgradeAutoSearchPrompts *self = this;
  // The shared object outlives every alert; a test's own object is held by
  // the test for as long as its alert is up.
  alertView_->leftButtonClickedBlock = [self](bool) {
    // The answer is recorded before the close block runs, so whatever that block starts finds this
    // account already marked.
    self->onAlertButtonClick();
    if (auto block = zqUpgradeShared().closeAlertAndUpgradeVCBlock) block();
  };
  alertView_->rightButtonClickedBlock = [self](bool) {
    if (self->services_.closeShareController)
      self->services_.closeShareController(self->currentViewController());
    self->onAlertButtonClick();
    self->onSuspendButtonClicked();
  };
  alertView_->noWarningClickedBlock = [self](bool checked) {
    // The switch is the opposite of the tick: ticking writes false, unticking writes true. Nothing
    // here marks the account or hides the alert.
    const bool on = ZQUpgradePromptRules::alertSwitchForNoWarning(checked);
    if (self->services_.writeUpgradeDeviceAlertFlag)
      self->services_.writeUpgradeDeviceAlertFlag(on);
    else
      ZQPublicUtil::storage().writeUpgradeDeviceAlertFlag(on);
    platform::NotificationCenter::defaultCenter().post(zqnotice::kLaunchSearchAlertViewNoShow);
  };
  return alertView_;
}

void ZQUpgradeAutoSearchPrompts::showUpgradeDeviceAlertView() {
  ZQUpgradeAlertContext c;
  c.isLogin = isLogin();
  c.alertSwitchOn = c.isLogin && (services_.readUpgradeDeviceAlertFlag
                                      ? services_.readUpgradeDeviceAlertFlag()
                                      : ZQPublicUtil::storage().readUpgradeDeviceAlertFlag());
  c.alertAlreadyUp = zqkit::viewWithTag(zqkit::keyWindow(), ZQCustomAlertView::kUpgradeTag);
  c.uid = uid();
  // The decision does not use the stored screen, but the alert's right button later presents the
  // upgrade screen on it.
  updateCurrentViewController();
  c.upgradeScreenEntered = zqUpgradeShared().hasEnter == "true";
  ZQUpgradeAlertDecision d;
  {
    // The uid and the settings are read before this point, so no service callback runs with the
    // lock held.
    std::lock_guard<std::mutex> guard(rulesLock_);
    d = rules_.alertDecision(c);
  }
  if (d == ZQUpgradeAlertDecision::kNoUid) APP_LOG_INFO(kLogNoUid, "(no uid)");
  if (d != ZQUpgradeAlertDecision::kShow) return;
  ZQCustomAlertView::showAlertView(alertView());
}

void ZQUpgradeAutoSearchPrompts::onAlertButtonClick() {
  const std::string id = uid();
  std::unique_lock<std::mutex> guard(rulesLock_);
  const bool marked = rules_.markAlertAnswered(id);
  guard.unlock();
  if (!marked) APP_LOG_INFO(kLogNoUid, "(no uid)");
  if (alertView_) {
    // Hiding alone would leave the alert in the window's widget tree, which the tag search goes
    // through. Detached, it no longer stands in the way of another account's alert, and the widget
    // is kept for reuse.
    alertView_->hide();
    alertView_->setParent(nullptr);
  }
}

QPushButton *ZQUpgradeAutoSearchPrompts::upgradeSuspendBtn() {
  if (suspendBtn_) return suspendBtn_;
  const QSize screen = zqkit::screenSize();
  auto *b = new QPushButton;
  b->setObjectName("upgradeSuspendBtn");
  // The casts cut off the fraction: a 375 by 667 screen gives 281.25 and 586.96, so x is 281 and y
  // is 586.
  b->setGeometry(static_cast<int>(0.75 * screen.width()), static_cast<int>(0.88 * screen.height()),
                 44, 44);
  b->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $white; border: 1px solid $paleBlue; "
                        "border-radius: $roundButtonRadius; }"));
  b->setIcon(QIcon(zqUpgradePicture("cloud_update", {26, 26})));
  b->setIconSize({26, 26});
  auto *shadow = new QGraphicsDropShadowEffect(b);
  shadow->setColor(ZQKitStyle::colour(ZQKitPalette::kBlack, static_cast<int>(0.3 * 255)));
  shadow->setOffset(1, 2);
  shadow->setBlurRadius(8);
  b->setGraphicsEffect(shadow);
  QObject::connect(b, &QPushButton::clicked, b, [this] { onSuspendButtonClicked(); });
  suspendBtn_ = b;
  return b;
}

// As a child of the button the dot moves, hides and dies with it; after that a new call builds a
// fresh, hidden dot.
QWidget *ZQUpgradeAutoSearchPrompts::redPoint() {
  if (redPoint_) return redPoint_;
  auto *dot = new QWidget(upgradeSuspendBtn());
  dot->setObjectName("upgradeRedPoint");
  dot->setGeometry(29, 7, 7, 7);
  dot->setStyleSheet(ZQKitStyle::sheet("background: $alertRed; border-radius: $tagRadius;"));
  dot->setAttribute(Qt::WA_StyledBackground);
  dot->hide();
  redPoint_ = dot;
  return dot;
}

void ZQUpgradeAutoSearchPrompts::showUpgradeDeviceSuspendView() {
  if (!onMainOrHop(&ZQUpgradeAutoSearchPrompts::showUpgradeDeviceSuspendView)) return;
  if (!isLogin()) return;
  updateCurrentViewController();
  auto *manager = dynamic_cast<ZQDevicesManagerViewController *>(currentViewController());
  // Login was tested above, hence the literal true. A screen of another type fails the cast and is
  // passed as an empty name.
  if (!ZQUpgradePromptRules::suspendButtonAllowed(
          true, manager ? ZQUpgradePromptRules::kDevicesManager : ""))
    return;
  QPointer<ZQDevicesManagerViewController> screen(manager);
  // Queued even when already on the main thread, so the button is not yet placed when the method
  // returns. The screen may close in between, which leaves the QPointer null.
  platform::mainQueue()->async([this, screen] {
    if (!screen) return;
    QPushButton *b = upgradeSuspendBtn();
    b->setParent(screen);
    // Qt hides a widget when its parent changes, so this has to follow setParent().
    b->show();
    // stackUnder() works between siblings only, hence the check on the parent. The button goes
    // just below an open network test view, otherwise above the screen's other children.
    if (screen->isNetworkTestViewShowed && screen->networkTextView &&
        screen->networkTextView->parentWidget() == screen)
      b->stackUnder(screen->networkTextView);
    else
      b->raise();
  });
}

// Detaches the button without deleting it, so the dot keeps its state until the button is placed
// again.
void ZQUpgradeAutoSearchPrompts::removeSuspendView() {
  if (!suspendBtn_) return;
  suspendBtn_->hide();
  suspendBtn_->setParent(nullptr);
}

// Uses the screen stored by the last updateCurrentViewController() and does not look it up again.
// With none stored it returns before hasEnter or the dot changes.
void ZQUpgradeAutoSearchPrompts::onSuspendButtonClicked() {
  platform::ui::ViewController *current = currentViewController();
  if (!current) return;
  zqUpgradeShared().hasEnter = "true";
  redPoint()->hide();
  auto *screen = new ZQUpgradeViewController;
  screen->setIdentifier("ZQUpgradeViewController");
  screen->upgradeDeviceType = ZQUpgradeOpening::Presented;
  screen->backBlock = [] {
    if (auto block = zqUpgradeShared().closeAlertAndUpgradeVCBlock) block();
  };
  current->presentViewController(screen, true, [] {});
}

QWidget *ZQUpgradeAutoSearchPrompts::noticeView() {
  if (noticeView_) return noticeView_;
  auto *bar = new QWidget;
  bar->setObjectName("upgradeNoticeView");
  bar->setAttribute(Qt::WA_StyledBackground);
  QColor tint = themeColorWithName("navigation.backgroundcolor.portrait");
  QColor back = tint;
  // This makes the opacity 0.32. HexArgb below carries it into the style sheet; the plain colour
  // name would drop the alpha.
  back.setAlphaF(0.4 * 0.8);
  bar->setStyleSheet(
      QString("#upgradeNoticeView { background: %1; }").arg(back.name(QColor::HexArgb)));
  auto *title = new QPushButton(localizedText("检测到新的可升级设备，点击刷新"), bar);
  title->setObjectName("noticeTitleButton");
  title->setFlat(true);
  title->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton { color: %1; font-size: $captionSize; text-align: left; border: none;"
          " background: transparent; }")
          .arg(tint.name()));
  QObject::connect(title, &QPushButton::clicked, title, [this] { updateDeviceInfoList(); });
  auto *close = new QPushButton(bar);
  close->setObjectName("noticeCloseButton");
  close->setFlat(true);
  zqSetRole(close, "bare");
  close->setIcon(QIcon(zqUpgradePicture("alarm_close2", {16, 16})));
  close->setIconSize({16, 16});
  QObject::connect(close, &QPushButton::clicked, close, [this] { closeNoticeView(); });
  // The title runs from 14 points in to 14 before the close button, which
  // ends on the bar's right edge.
  struct Placer : QObject {
    QPushButton *title, *close;
    Placer(QWidget *bar, QPushButton *t, QPushButton *c) : QObject(bar), title(t), close(c) {
      bar->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override {
      if (e->type() == QEvent::Resize) {
        auto *w = static_cast<QWidget *>(o);
        // On a 375-wide bar the close button starts at 339 and the title is 311 wide, ending at
        // 325. Below 64 points max() keeps the title's width at 0 instead of negative.
        close->setGeometry(w->width() - 36, 0, 36, 36);
        title->setGeometry(14, 6, std::max(0, w->width() - 36 - 14 - 14), 24);
      }
      // False passes the event on, so the bar still handles its own resize.
      return false;
    }
  };
  new Placer(bar, title, close);
  bar->hide();
  noticeView_ = bar;
  return bar;
}

void ZQUpgradeAutoSearchPrompts::showNewDeviceNoticeView() {
  updateCurrentViewController();
  // isHidden() asks about the bar itself, so a bar that was shown on a screen not currently
  // visible still counts as up.
  const bool hidden = !noticeView_ || noticeView_->isHidden();
  if (!ZQUpgradePromptRules::noticeBarOffered(zqUpgradeShared().hasEnter == "true", hidden,
                                              delegate != nullptr))
    return;
  // The bar is not placed here: the delegate, the upgrade screen, is told and puts it up.
  delegate->newDeviceNoticeHasShowed(true);
}

void ZQUpgradeAutoSearchPrompts::updateDeviceInfoList() {
  if (auto *screen = dynamic_cast<ZQUpgradeViewController *>(currentViewController()))
    screen->TapToheaderRefreshing();
  if (delegate) delegate->newDeviceNoticeHasShowed(false);
}

void ZQUpgradeAutoSearchPrompts::closeNoticeView() {
  if (redPoint_) redPoint_->hide();
  if (noticeView_) {
    QWidget *bar = noticeView_;
    // Cleared first, so hasNoticeView() is already false when the delegate is told. The deletion
    // is deferred because this can run inside the clicked signal of the bar's own close button.
    noticeView_ = nullptr;
    bar->hide();
    bar->deleteLater();
  }
  if (delegate) delegate->newDeviceNoticeHasShowed(false);
}

// Touches no view, so it takes the lock instead of hopping, and the mark is set by the time the
// call returns on whichever thread.
void ZQUpgradeAutoSearchPrompts::saveAccountWithSuspendShowed() {
  const std::string id = uid();
  std::unique_lock<std::mutex> guard(rulesLock_);
  const bool marked = rules_.saveAccountWithSuspendShowed(id);
  guard.unlock();
  if (!marked) APP_LOG_INFO(kLogNoUid, "(no uid)");
}

std::string ZQUpgradeAutoSearchPrompts::hasShowSuspend() {
  const std::string id = uid();
  if (id.empty()) APP_LOG_INFO(kLogNoUid, "(no uid)");
  std::lock_guard<std::mutex> guard(rulesLock_);
  return rules_.hasShowSuspend(id);
}

void ZQUpgradeAutoSearchPrompts::updateCurrentViewController() {
  QWidget *root = zqkit::keyWindow();
  // The stored screen is the starting value, so a key window that is neither a navigation
  // controller nor a side menu leaves it in place.
  platform::ui::ViewController *current = currentViewController();
  if (auto *nav = dynamic_cast<platform::ui::NavigationController *>(root)) {
    if (nav->topViewController()) current = nav->topViewController();
  } else if (auto *menu = dynamic_cast<platform::ui::SideMenuContainer *>(root)) {
    if (auto *nav =
            dynamic_cast<platform::ui::NavigationController *>(menu->contentViewController()))
      if (nav->topViewController()) current = nav->topViewController();
  }
  // Only a presented upgrade screen takes the place of the top controller. With another kind
  // presented, the controller beneath stays current.
  if (current && dynamic_cast<ZQUpgradeViewController *>(current->presentedViewController()))
    current = current->presentedViewController();
  zqUpgradeShared().currentViewController = current;
}
