#include "app/shell/screens/zq_root_view_controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "app/cloud/zq_account_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/kit/zq_screen_inputs_alarm.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/kit/zq_screen_inputs_shell.h"
#include "app/kit/zq_theme_manager.h"
#include "app/shell/screens/zq_damaged_store_alert.h"
#include "app/shell/zq_app_group_sync.h"
#include "app/shell/zq_full_screen_flag.h"
#include "app/shell/zq_root_rules.h"
#include "platform/foundation/application.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

using platform::ui::NavigationController;
using platform::ui::ViewController;

namespace {

ZQRootViewController::Services defaultRootServices() {
  ZQRootViewController::Services s;
  s.login = [](const std::string &user, const std::string &password,
               zqaccount::Handler errorHandler, ZQLoginModel::SuccessHandler success) {
    // The request keeps what it fills in; the model itself may go.
    ZQLoginModel().loginWithAccount(user, password, std::move(errorHandler), std::move(success));
  };
  s.logOut = [] { ZQLoginModel::logOutWithAccount(); };
  s.runInBackground = [](std::function<void()> task) {
    platform::DispatchQueue::global()->async(std::move(task));
  };
  s.createSynConfigInfo = [] {
    static ZQAppGroupSync sync;
    sync.createSynConfigInfo();
  };
  return s;
}

ZQRootViewController::Services &rootServicesSlot() {
  static ZQRootViewController::Services services = defaultRootServices();
  return services;
}

// Drawn where the theme has no picture of the menu's background.
QPixmap rootFallbackBackground(bool landscape) {
  QPixmap picture(landscape ? QSize(844, 390) : QSize(390, 844));
  QPainter painter(&picture);
  QLinearGradient fill(0, 0, picture.width(), picture.height());
  fill.setColorAt(0, ZQKitStyle::colour(ZQKitPalette::kAccentWash));
  fill.setColorAt(1, ZQKitStyle::colour(ZQKitPalette::kWhite));
  painter.fillRect(picture.rect(), fill);
  return picture;
}

bool rootIsLockScreen(const ViewController *screen) {
  return screen && (screen->identifier() == zqroot::kTextLock ||
                    screen->identifier() == zqroot::kGestureLock);
}

// Hears every widget shown on purpose while the lock is up, so that a
// presentation from elsewhere (an alarm's push, a prompt on a timer) can be
// put under the lock before it is ever drawn.
class RootLockGate : public QObject {
 public:
  RootLockGate(std::function<void(QWidget *)> shown, QObject *parent)
      : QObject(parent), shown_(std::move(shown)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::ShowToParent && watched->isWidgetType())
      shown_(static_cast<QWidget *>(watched));
    return false;
  }

 private:
  std::function<void(QWidget *)> shown_;
};

}  // namespace

ZQRootViewController::Services &ZQRootViewController::services() { return rootServicesSlot(); }

void ZQRootViewController::resetServices() { rootServicesSlot() = defaultRootServices(); }

ZQRootViewController::ZQRootViewController() { setObjectName("ZQRootViewController"); }

ZQRootViewController::~ZQRootViewController() {
  // The children go after this part of the root: the lock screen's going
  // must not ask for a new one.
  disconnect(lockWatch_);
  delete lockGate_;
  locked_ = false;
  setDelegate(nullptr);
  APP_LOG_INFO("ZQRootViewController dealloc");
}

void ZQRootViewController::awakeFromNib() {
  ZQThemeManager::initThemeManager();
  // A session the service ended while the program ran ends as a refused
  // start login does: said, signed out, on the login screen.
  QPointer<ZQRootViewController> self(this);
  sessionEnded_ = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kCloudSessionEnded, [self](const platform::Notification &) {
        platform::mainQueue()->async([self] {
          if (!self || !ZQPublicUtil::storage().isLogin()) return;
          const zqroot::LoginOutcome outcome =
              zqroot::loginErrorOutcome(1, "", zqaccount::ZQHttpsApi::kWrongPassword);
          if (outcome.noticeError) self->shownoticeAlertWithError(*outcome.noticeError);
          if (outcome.logOut) self->cloudLoginFailToOut();
        });
      });
  loginAccount();
  ZQAppStorage &storage = ZQPublicUtil::storage();
  if (storage.hasIconBadgeNumber(platform::Application::shared().applicationIconBadgeNumber()))
    storage.hasAlarmEventNotification = true;

  ViewController *menu = ZQOpen(ZQMenuInput{});
  setMenuViewController(menu);

  const zqroot::FirstSection first = zqroot::firstSection(
      storage.readSecurityFlag(), storage.readLaunchFlag(), storage.hasAlarmEventNotification);
  if (first.openedForAlarm) {
    storage.hasAlarmEventNotification = false;
    storage.hasAlarmEventNotificationWithLanching = true;
  }
  showSection(first.identifier);

  const bool landscape = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(window()));
  QPixmap background =
      themeImageWithName(landscape ? "menu_background_L.png" : "menu_background_V.png");
  setBackgroundImage(background.isNull() ? rootFallbackBackground(landscape) : background);
  setDelegate(dynamic_cast<platform::ui::SideMenuDelegate *>(menu));
}

void ZQRootViewController::showSection(const std::string &identifier) {
  ViewController *section = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
  ZQAppStorage &storage = ZQPublicUtil::storage();
  storage.currentIdentifier = identifier;
  storage.currentNavigationClass = section ? section->metaObject()->className() : "";
  if (section) setContentViewController(section);
}

void ZQRootViewController::viewDidLoad() {
  SideMenuContainer::viewDidLoad();
  // The menu is ready (its observers in place) before it first comes out.
  if (ViewController *menu = menuViewController()) menu->loadViewIfNeeded();
  isJumpToLogin_ = false;
  checkPassword();
  // The stores were opened before the first screen: one kept aside as
  // damaged is told once the window is up.
  QPointer<ZQRootViewController> self(this);
  platform::mainQueue()->async([self] {
    if (self) zqTellDamagedStores(self);
  });
  // And one noted later, while the app runs.
  zqWatchDamagedStores(this);
}

void ZQRootViewController::enterBackground() { hideMenuViewController(); }

void ZQRootViewController::enterForeground() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  if (storage.hasAlarmEventNotification) {
    ViewController *events = ZQOpen(ZQEventsSectionInput{});
    if (events) {
      storage.currentNavigationClass = events->metaObject()->className();
      setContentViewController(events);
    }
    storage.hasAlarmEventNotification = false;
  }
  checkPassword();
}

ViewController *ZQRootViewController::topContentScreen() const {
  ViewController *content = contentViewController();
  if (auto *nav = dynamic_cast<NavigationController *>(content)) return nav->topViewController();
  return content;
}

void ZQRootViewController::checkPassword() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  const zqroot::AppLock lock =
      zqroot::appLockFor(storage.defaults().integerFor(zqroot::kPasswordTypeKey));
  if (lock.repair) {
    storage.saveInteger(zqroot::kPasswordTypeKey, zqroot::kPasswordNone);
    return;
  }
  if (lock.lockScreen.empty()) return;
  auto *nav = dynamic_cast<NavigationController *>(contentViewController());
  if (!nav) return;
  // Never two lock screens.
  if (ViewController *top = nav->topViewController();
      top && top->identifier().toStdString() == lock.lockScreen)
    return;
  ViewController *screen = ZQOpen(ZQLockCheckInput{
      lock.lockScreen == zqroot::kGestureLock ? ZQLockCheckKind::Gesture : ZQLockCheckKind::Text,
      false, this});
  if (!screen) return;
  lockScreen_ = screen;
  setLocked(true);
  // A lock screen that goes unpassed (its stack replaced by a section put
  // in from elsewhere) comes back over what is there now.
  disconnect(lockWatch_);
  lockWatch_ = connect(screen, &QObject::destroyed, this, [this] {
    if (locked_)
      QTimer::singleShot(0, this, [this] {
        if (locked_) checkPassword();
      });
  });
  nav->pushViewController(screen, false);
}

void ZQRootViewController::setLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  setMenuHeldShut(locked);
  delete lockGate_;
  if (locked && QCoreApplication::instance())
    lockGate_ = new RootLockGate([this](QWidget *shown) { holdUnderLock(shown); }, this);
  QWidget *host = parentWidget();
  if (!host) return;
  if (locked) {
    // Screens presented over the section and alerts over the window (a form
    // or a question left open when the window went down) wait out of sight,
    // and out of reach of clicks and keys.
    QObjectList children = host->children();
    children += this->children();
    for (QObject *child : children)
      if (child->isWidgetType()) holdUnderLock(static_cast<QWidget *>(child));
    return;
  }
  for (const QPointer<QWidget> &screen : hiddenByLock_)
    if (screen) {
      screen->show();
      screen->raise();
    }
  hiddenByLock_.clear();
}

void ZQRootViewController::holdUnderLock(QWidget *shown) {
  QWidget *host = parentWidget();
  if (!locked_ || !host || shown == this || !shown->isVisible() ||
      shown->window() != host->window())
    return;
  // What the lock screen itself asks stays with it.
  if (lockScreen_ && (shown == lockScreen_ || lockScreen_->isAncestorOf(shown))) return;
  auto *screen = dynamic_cast<ViewController *>(shown);
  const bool presented = screen && screen->parentWidget() == host &&
                         screen->presentingViewController() &&
                         screen->presentingViewController() != lockScreen_;
  const bool alert = qobject_cast<ZQAlertController *>(shown) != nullptr;
  if (!presented && !alert) return;
  hiddenByLock_.push_back(shown);
  shown->hide();
}

void ZQRootViewController::onTextPWDCheckResult(bool passed, ViewController *vc) {
  onLockResult(passed, vc);
}

void ZQRootViewController::onGeustruePWDCheckResult(bool passed, ViewController *vc) {
  onLockResult(passed, vc);
}

void ZQRootViewController::onLockResult(bool passed, ViewController *vc) {
  if (!passed) return;
  setLocked(false);
  if (auto *nav = dynamic_cast<NavigationController *>(contentViewController());
      nav && nav->topViewController() == vc)
    nav->popViewControllerAnimated(true);
  if (isJumpToLogin_) {
    isJumpToLogin_ = false;
    jumpToLoginRootVc();
  }
}

void ZQRootViewController::loginAccount() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  if (!storage.isLogin()) return;
  std::shared_ptr<ZQUserInfoBean> user = storage.readUserInfo();
  if (!user || !services().login) return;
  QPointer<ZQRootViewController> self(this);
  auto apply = [self](const zqroot::LoginOutcome &outcome) {
    if (outcome.errorToast) QMTKToast::showErrorWithText(*outcome.errorToast);
    if (!self) return;
    if (outcome.noticeError) self->shownoticeAlertWithError(*outcome.noticeError);
    if (outcome.logOut) self->cloudLoginFailToOut();
  };
  services().login(
      user->username, user->password,
      [apply](const QMTKHttpResponse &reply) {
        apply(zqroot::loginErrorOutcome(reply.status, reply.info, reply.apiErrorCode));
      },
      [apply](const QMTKHttpResponse *reply) {
        apply(zqroot::loginSuccessOutcome(reply != nullptr));
      });
}

void ZQRootViewController::cloudLoginFailToOut() {
  QPointer<ZQRootViewController> self(this);
  auto logOut = services().logOut;
  auto afterwards = [self] {
    if (!self) return;
    if (rootIsLockScreen(self->topContentScreen())) {
      self->isJumpToLogin_ = true;  // the jump follows the passed lock
    } else {
      self->jumpToLoginRootVc();
    }
  };
  auto task = [logOut, afterwards] {
    if (logOut) logOut();
    platform::mainQueue()->async(afterwards);
  };
  if (services().runInBackground)
    services().runInBackground(task);
  else
    task();
}

void ZQRootViewController::jumpToLoginRootVc() {
  ViewController *login = ZQOpen(ZQCloudLoginSectionInput{});
  ZQPublicUtil::storage().currentIdentifier = zqroot::kCloudLogin;
  if (login) setContentViewController(login);
}

void ZQRootViewController::shownoticeAlertWithError(const std::string &message) {
  if (ZQADView *ad = ZQADView::launchADView()) {
    ad->noticeAlertBlock = [message] { QMTKToast::showErrorWithText(message); };
    return;
  }
  QMTKToast::showErrorWithText(message);
}

bool ZQRootViewController::shouldAutorotate() const {
  const ZQAppStorage &storage = ZQPublicUtil::storage();
  return zqroot::rootShouldAutorotate(storage.currentIdentifier, storage.isShowAdvertisement,
                                      ZQFullScreenFlag::isFullScreen());
}

unsigned ZQRootViewController::supportedInterfaceOrientations() const {
  return zqroot::rootSupportedInterfaceOrientations(ZQPublicUtil::storage().currentIdentifier);
}

void ZQRootViewController::createSynConfigInfo() {
  if (services().createSynConfigInfo) services().createSynConfigInfo();
}
