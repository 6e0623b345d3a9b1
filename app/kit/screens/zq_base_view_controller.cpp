/*
 * Gives screens a shared bar, theme handling, swipe-back rules, placeholder and error reporters.
 * The set-up step initListener registers for theme changes and fills the three error handlers, and
 * each appearance takes over the swipe gesture of the stack the screen sits in. The bar and the
 * placeholder labels are built on request and positioned by viewDidLayoutSubviews, which the
 * functions that build them call at once. The destructor undoes the two links that reach outside
 * the screen: the observer and the gesture's delegate.
 */
#include "app/kit/screens/zq_base_view_controller.h"

#include <QMessageBox>
#include <QPainter>
#include <QPointer>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/logger.h"
#include "platform/ui/side_menu_container.h"

namespace {

// The handler captures just the kind, not the screen, so a reply that arrives after the screen is
// gone can still be reported. The HUD is dismissed before the toast is put up.
ZQBaseViewController::ErrorHandler reporter(ZQHttpErrorReporter kind) {
  return [kind](const QMTKHttpResponse &reply) {
    if (ZQHttpErrorText::dismissesHud(kind)) QMTKProgressHUD::dismiss();
    QMTKToast::showErrorWithText(ZQHttpErrorText::textForResponse(reply, kind));
  };
}

}  // namespace

// ------------------------------------------------------------ navigation bar

ZQBaseNavigationBar::ZQBaseNavigationBar(QWidget *parent) : QWidget(parent) {
  setObjectName("navigationBar");
  backButton = makeNavigationBackButton(this);
  menuButton = makeNavigationMenuButton(this);
  // Both buttons are placed on the same spot, so one has to be hidden; the back button is the one
  // shown at first.
  menuButton->hide();
  titleLabel = new QLabel(this);
  titleLabel->setObjectName("navigationTitleLabel");
  titleLabel->setAlignment(Qt::AlignCenter);
  QFont font = titleLabel->font();
  font.setPixelSize(ZQKitPalette::kTitleSize);
  titleLabel->setFont(font);
  QPalette palette = titleLabel->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  titleLabel->setPalette(palette);
}

// Moves the content but does not resize the bar itself: the owning screen sets the bar's geometry
// from barHeight() in its layout.
void ZQBaseNavigationBar::setMetrics(int height, int leftInset, int rightInset) {
  height_ = height;
  left_ = leftInset;
  right_ = rightInset;
  place();
}

void ZQBaseNavigationBar::paintEvent(QPaintEvent *) {
  QPainter(this).fillRect(rect(), themeColorWithName("navigation.backgroundcolor.portrait"));
}

void ZQBaseNavigationBar::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
}

void ZQBaseNavigationBar::place() {
  // One row of 44 points at the bottom: the back (or menu) button at the
  // left inset, the title between the buttons' room on both sides.
  const int rowTop = height() - 44;
  // A bar of 88 puts the row at 44, a bar of 64 puts it at 20, leaving the space above it free.
  backButton->move(left_, rowTop);
  menuButton->move(left_, rowTop);
  // A button's width is kept free on the right too, where no button stands, so the title is
  // centred between the insets. In a window too narrow for both, its width stops at 0 instead of
  // going negative.
  const int room = backButton->width();
  titleLabel->setGeometry(left_ + room, rowTop, std::max(0, width() - left_ - right_ - 2 * room),
                          44);
}

// ------------------------------------------------------------- base screen

ZQBaseViewController::ZQBaseViewController(QWidget *parent) : QMTKViewController(parent) {}

ZQBaseViewController::~ZQBaseViewController() {
  APP_LOG_INFO("");
  // The observer's callback holds `this`, so it goes first, before the rest of the screen is taken
  // down.
  observers_.clear();
  // The swipe of the stack this screen sits in must not ask a screen that
  // is gone.
  if (platform::ui::NavigationController *nav = navigationController()) {
    auto *gesture = nav->interactivePopGestureRecognizer();
    // Cleared only if still ours: another screen may have appeared since and taken the swipe over.
    if (gesture->delegate() == this) gesture->setDelegate(nullptr);
  }
}

// Until this has run the three handlers are empty functions, and calling one would throw. An
// override has to call it, or the screen gets neither theme changes nor handlers.
void ZQBaseViewController::initListener() {
  QMTKViewController::initListener();
  observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventThemeChange, [this](const platform::Notification &n) { onChangeTheme(n); }));
  toastErrorHandler = reporter(ZQHttpErrorReporter::Toast);
  progressHudErrorHandler = reporter(ZQHttpErrorReporter::ProgressHud);
  getMobileCodeHudErrorHandler = reporter(ZQHttpErrorReporter::MobileCode);
}

// loadTheme is virtual, so a theme change re-runs the subclass's own theme step.
void ZQBaseViewController::onChangeTheme(const platform::Notification &) { loadTheme(); }

void ZQBaseViewController::viewWillAppear(bool animated) {
  QMTKViewController::viewWillAppear(animated);
  // The tint of the screen's controls.
  QPalette tinted = palette();
  // Read at each appearance, so a theme changed while the screen was covered is picked up on
  // return.
  tinted.setColor(QPalette::Highlight, themeColorWithName("navigation.backgroundcolor.portrait"));
  setPalette(tinted);
}

void ZQBaseViewController::viewDidAppear(bool animated) {
  QMTKViewController::viewDidAppear(animated);
  // The screen that appeared last owns the swipe of its stack.
  if (platform::ui::NavigationController *nav = navigationController()) {
    auto *gesture = nav->interactivePopGestureRecognizer();
    // The bottom screen has nothing under it to go back to: one screen disables the swipe, two
    // enable it.
    gesture->setEnabled(nav->viewControllers().size() > 1);
    gesture->setDelegate(this);
  }
}

// A top screen that is neither the app lock nor derived from this class lets the swipe through.
bool ZQBaseViewController::allowsSwipeBackOver(const platform::ui::ViewController *top) {
  if (dynamic_cast<const ZQAppLockScreen *>(top)) return false;
  auto *screen = dynamic_cast<const ZQBaseViewController *>(top);
  return !(screen && screen->takesEverySwipe());
}

bool ZQBaseViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *gesture) {
  // Asks about the top of the gesture's own stack rather than about this screen, as the two need
  // not be the same.
  return allowsSwipeBackOver(gesture->navigationController()->topViewController());
}

void ZQBaseViewController::onNavigationMenuButtonClick() {
  APP_LOG_INFO("");
  platform::ui::NavigationController *nav = navigationController();
  platform::ui::SideMenuContainer *container = nav ? nav->sideMenuContainer() : nullptr;
  // Without a stack, or in a stack outside a side menu, the tap does nothing.
  if (container) container->presentLeftMenuViewController();
}

void ZQBaseViewController::onNavigationBackButtonClick() {
  APP_LOG_INFO("");
  // Posted before the pop, so observers run while this screen is still on the stack. It goes out
  // even when there is no stack to pop.
  platform::NotificationCenter::defaultCenter().post(zqnotice::kRefreshView);
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQBaseViewController::showNoNetworkAlertView() {
  auto *alert = new ZQAlertController(this);
  alert->setObjectName("noNetworkAlertView");
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setText(localizedText("当前网络不可用"));
  alert->addButton(localizedText("确定"), QMessageBox::AcceptRole);
  if (ZQADView *ad = ZQADView::launchADView()) {
    // The alert is a child of the screen, which may be deleted before the advertisement ends; the
    // guarded pointer then turns null and the block does nothing.
    QPointer<QMessageBox> waiting(alert);
    ad->noticeAlertBlock = [waiting] {
      if (!waiting) return;
      if (QMTKNetworkUtil::isConnected()) {
        // An alert that was never opened is never closed either, so delete-on-close would not free
        // it.
        waiting->deleteLater();
      } else {
        waiting->open();
      }
    };
    return;
  }
  alert->open();
}

// When the call is refused the completion is dropped as well, so callers must not count on it for
// work that has to happen.
void ZQBaseViewController::dismissViewControllerAnimated(bool animated,
                                                         std::function<void()> completion) {
  // The launch search's new-device screen stays until it goes by itself.
  if (ZQLaunchSearchUtils::sharedInstance()->isFindNewDeviceVC()) return;
  QMTKViewController::dismissViewControllerAnimated(animated, std::move(completion));
}

QLabel *ZQBaseViewController::noContentImage() {
  if (!noContentImage_) {
    noContentImage_ = new QLabel(this);
    noContentImage_->setObjectName("noContentImage");
    noContentImage_->setAlignment(Qt::AlignCenter);
    noContentImage_->resize(kNoContentImageSide, kNoContentImageSide);
    // A child made after its parent is visible stays hidden until shown. The member is already set
    // here, so a layout override that asks for the picture gets it back and does not build
    // another.
    noContentImage_->show();
    viewDidLayoutSubviews();
  }
  return noContentImage_;
}

QLabel *ZQBaseViewController::noContentLabel() {
  if (!noContentLabel_) {
    // The picture must exist first, because the layout places the text by the picture's geometry
    // without a null check.
    noContentImage();
    noContentLabel_ = new QLabel(this);
    noContentLabel_->setObjectName("noContentLabel");
    noContentLabel_->setAlignment(Qt::AlignCenter);
    QFont font = noContentLabel_->font();
    font.setPixelSize(ZQKitPalette::kDetailSize);
    noContentLabel_->setFont(font);
    QPalette palette = noContentLabel_->palette();
    palette.setColor(QPalette::WindowText, ZQKitStyle::colour(ZQKitPalette::kHint));
    noContentLabel_->setPalette(palette);
    noContentLabel_->show();
    viewDidLayoutSubviews();
  }
  return noContentLabel_;
}

std::optional<ZQNavigationBarMetrics> ZQBaseViewController::currentNavigationBarMetrics(
    const QWidget *widget) {
  // Stays empty when the screen's mode is unknown, and the notch test has to cope with that. For
  // 1125 x 2436 the result is height 88 and inset 0 upright, 64 and 44 in landscape.
  std::optional<std::pair<int, int>> mode;
  if (auto size = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::pair{size->width(), size->height()};
  const bool notched = ZQNavigationBarMetrics::isNotchedScreen(mode);
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(widget);
  return ZQNavigationBarMetrics::forOrientation(static_cast<int>(orientation), notched);
}

// The bar is built and wired on the first call; later calls just switch between the back and the
// menu button, so no click is connected twice.
ZQBaseNavigationBar *ZQBaseViewController::installNavigationBar(bool showMenuButton) {
  if (!navigationBar_) {
    navigationBar_ = new ZQBaseNavigationBar(this);
    navigationTitleLabel = navigationBar_->titleLabel;
    connect(navigationBar_->backButton, &QPushButton::clicked, this,
            [this] { onNavigationBackButtonClick(); });
    connect(navigationBar_->menuButton, &QPushButton::clicked, this,
            [this] { onNavigationMenuButtonClick(); });
    // With an unknown orientation the bar keeps its starting 64 and zero insets.
    if (auto metrics = currentNavigationBarMetrics(this))
      navigationBar_->setMetrics(metrics->height, metrics->sideInset, metrics->sideInset);
  }
  navigationBar_->menuButton->setVisible(showMenuButton);
  navigationBar_->backButton->setVisible(!showMenuButton);
  viewDidLayoutSubviews();
  return navigationBar_;
}

int ZQBaseViewController::contentTop() const {
  return navigationBar_ ? navigationBar_->barHeight() : 0;
}

void ZQBaseViewController::viewDidLayoutSubviews() {
  QMTKViewController::viewDidLayoutSubviews();
  if (navigationBar_) {
    navigationBar_->setGeometry(0, 0, width(), navigationBar_->barHeight());
    // Raised on each layout, so content added after the bar does not cover it.
    navigationBar_->raise();
  }
  if (noContentImage_) {
    noContentImage_->move((width() - kNoContentImageSide) / 2,
                          (height() - kNoContentImageSide) / 2);
  }
  if (noContentLabel_) {
    // QRect's bottom() is the last row inside, hence the + 1. At 390 x 844 the picture's top is
    // 363 and its bottom 479, so the text starts at 460 and covers the picture's last 20 points.
    noContentLabel_->setGeometry(0, noContentImage_->geometry().bottom() + 1 - 20, width(),
                                 kNoContentLabelHeight);
  }
}
