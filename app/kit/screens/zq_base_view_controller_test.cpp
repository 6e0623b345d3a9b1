/*
 * Checks what screens get from their shared base: the set-up order, theme changes, swipe-back,
 * error reports, the no-network alert, the dismissal block, the placeholder and the bar's two
 * actions. Most checks build a real screen, show or load it to run its set-up, and then read the
 * effect from the stack, the recording presenter or the notification centre. Some state is shared
 * by the whole process, such as the launch advertisement, the new-device flag and the network
 * status, so tests put it in place before acting and reset the first two afterwards. The last test
 * covers the colour parser alone.
 */
#include "app/kit/screens/zq_base_view_controller.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <string>
#include <vector>

#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/side_menu_container.h"

using platform::ui::NavigationController;
using platform::ui::ViewController;

namespace {

// A screen whose page takes every horizontal swipe.
struct SwipeTakingScreen : ZQBaseViewController {
  bool takesEverySwipe() const override { return true; }
};

// Writes down each set-up step as it runs.
template <class Base>
class HookProbe : public Base {
 public:
  // Each override runs the base step first and then notes it, so the real work, such as
  // registering the theme observer, still happens. As a template the probe fits both the plain
  // screen class and the app's base.
  std::vector<std::string> steps;

 protected:
  void initData() override {
    Base::initData();
    steps.push_back("initData");
  }
  void initViews() override {
    Base::initViews();
    steps.push_back("initViews");
  }
  void loadTheme() override {
    Base::loadTheme();
    steps.push_back("loadTheme");
  }
  void initListener() override {
    Base::initListener();
    steps.push_back("initListener");
  }
  void loadData() override {
    Base::loadData();
    steps.push_back("loadData");
  }
};

// The theme step comes before the listeners, so set-up runs it once and the observer accounts for
// the later runs.
const std::vector<std::string> kSetUpOrder = {"initData", "initViews", "loadTheme", "initListener",
                                              "loadData"};

// An alert waiting for the advertisement is already a child of the screen but not visible, so
// being found is not enough to count as shown.
std::vector<QMessageBox *> shownAlerts(QWidget *screen) {
  std::vector<QMessageBox *> out;
  for (QMessageBox *box : screen->findChildren<QMessageBox *>())
    if (box->isVisible()) out.push_back(box);
  return out;
}

}  // namespace

TEST_F(BaseScreensTest, ScreensSetThemselvesUpInTheFixedOrderOnce) {
  HookProbe<QMTKViewController> plain;
  plain.loadViewIfNeeded();
  // The second call must add no steps.
  plain.loadViewIfNeeded();
  EXPECT_EQ(plain.steps, kSetUpOrder);

  HookProbe<ZQBaseViewController> base;
  // No explicit load here: showing the screen has to bring the set-up about by itself.
  base.resize(platform::ui::kDefaultWindowSize);
  base.show();
  EXPECT_EQ(base.steps, kSetUpOrder) << "showing loads the view";
}

TEST_F(BaseScreensTest, ThemeChangeRunsTheThemeStepUntilTheScreenGoes) {
  auto *screen = new HookProbe<ZQBaseViewController>;
  screen->loadViewIfNeeded();
  // Forgets the set-up's own loadTheme, so the one expected below can come only from the
  // notification.
  screen->steps.clear();
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventThemeChange);
  EXPECT_EQ(screen->steps, std::vector<std::string>{"loadTheme"});
  // The screen is on the heap so that it can go in mid-test. The count of zero then also requires
  // that no other screen is still observing.
  delete screen;
  EXPECT_EQ(
      platform::NotificationCenter::defaultCenter().observerCount(zqnotice::kEventThemeChange), 0u);
}

TEST_F(BaseScreensTest, SwipeBackFollowsTheStackAndTheScreenOnTop) {
  struct Case {
    const char *name;
    std::function<ViewController *()> top;  // null: one screen only
    bool enabled;
    bool pops;
  };
  // `enabled` follows the stack's depth and `pops` the screen on top. The app lock and the
  // swipe-taking page sit second, so the gesture is enabled, yet starting it is refused and both
  // screens stay.
  const Case cases[] = {
      {"one screen", nullptr, false, false},
      {"two screens", [] { return new ZQBaseViewController; }, true, true},
      {"app lock", [] { return new ZQAppLockScreen; }, true, false},
      {"page taking every swipe", [] { return new SwipeTakingScreen; }, true, false},
  };
  for (const auto &c : cases) {
    ZQBaseNavigationController nav;
    nav.resize(platform::ui::kDefaultWindowSize);
    nav.pushViewController(new ZQBaseViewController, false);
    nav.show();
    if (c.top) nav.pushViewController(c.top(), true);
    auto *gesture = nav.interactivePopGestureRecognizer();
    EXPECT_EQ(gesture->isEnabled(), c.enabled) << c.name;
    EXPECT_EQ(gesture->delegate(), dynamic_cast<ZQBaseViewController *>(nav.topViewController()))
        << c.name << ": the screen that appeared last owns the swipe";
    // Taken before the swipe starts: two screens become one where it pops, and the number is
    // unchanged where it is refused.
    const int before = static_cast<int>(nav.viewControllers().size());
    EXPECT_EQ(gesture->begin(), c.pops) << c.name;
    EXPECT_EQ(static_cast<int>(nav.viewControllers().size()), before - (c.pops ? 1 : 0)) << c.name;
  }
}

TEST_F(BaseScreensTest, NestedStackKeepsTheOuterSwipeShutUnderAnAppLock) {
  for (bool locked : {false, true}) {
    NavigationController outer;
    outer.resize(platform::ui::kDefaultWindowSize);
    outer.pushViewController(new ViewController, false);
    outer.show();
    auto *inner = new ZQBaseNavigationController;
    // The inner stack holds a single screen, so the outer swipe's answer turns on whether that
    // screen is the app lock.
    inner->pushViewController(locked ? new ZQAppLockScreen : new ZQBaseViewController, false);
    outer.pushViewController(inner, false);
    auto *gesture = outer.interactivePopGestureRecognizer();
    EXPECT_EQ(gesture->delegate(), inner);
    EXPECT_TRUE(gesture->isEnabled());
    // Asks the delegate directly instead of starting the gesture, so the outer stack stays as it
    // is.
    EXPECT_EQ(gesture->delegate()->gestureRecognizerShouldBegin(gesture), !locked);
  }
}

TEST_F(BaseScreensTest, ErrorReportersShowTheRightText) {
  using Handler = ZQBaseViewController::ErrorHandler ZQBaseViewController::*;
  struct Case {
    Handler handler;
    int64_t status;
    int32_t code;
    bool hidesHud;
    std::string text;
  };
  // Looked up rather than written out, so the test keeps to whatever text the code table gives for
  // 16.
  const std::string code16 = app::ZQCodeManager::httpApiErrorByCode(16);
  // Status 2 shows the reply's own text whatever the code, status 1 the text for the code. The
  // mobile-code reporter has its own wording for 25 and falls back to the common text for 16.
  const Case cases[] = {
      {&ZQBaseViewController::toastErrorHandler, 2, 16, false, "断网"},
      {&ZQBaseViewController::toastErrorHandler, 1, 16, false, code16},
      {&ZQBaseViewController::progressHudErrorHandler, 2, 16, true, "断网"},
      {&ZQBaseViewController::progressHudErrorHandler, 1, 16, true, code16},
      {&ZQBaseViewController::getMobileCodeHudErrorHandler, 2, 25, true, "断网"},
      {&ZQBaseViewController::getMobileCodeHudErrorHandler, 1, 25, true, "手机号码不正确"},
      {&ZQBaseViewController::getMobileCodeHudErrorHandler, 1, 16, true, code16},
  };
  ZQBaseViewController screen;
  // The handlers are set during set-up; before this they are empty and cannot be called.
  screen.loadViewIfNeeded();
  for (const auto &c : cases) {
    presenter->clear();
    QMTKHttpResponse reply;
    reply.status = c.status;
    reply.apiErrorCode = c.code;
    reply.info = "断网";
    (screen.*c.handler)(reply);
    // The whole call list is compared, so the order counts, the HUD hidden first and then the
    // toast, and an extra call fails the case.
    std::vector<QMTKRecordingPresenter::Call> expected;
    if (c.hidesHud) expected.push_back({"hud", "", static_cast<int>(QMTKHudState::Hidden), 0, 0});
    expected.push_back({"toast", c.text, static_cast<int>(QMTKToastKind::Error),
                        static_cast<int>(QMTKToastPlace::Centre), QMTKToast::kSeconds});
    EXPECT_EQ(presenter->calls(), expected) << "status " << c.status << " code " << c.code;
  }
}

TEST_F(BaseScreensTest, NoNetworkAlertWaitsForTheLaunchAdvertisement) {
  struct Case {
    const char *name;
    bool advertisement;
    int networkWhenItEnds;
    bool shown;
  };
  const Case cases[] = {
      {"no advertisement", false, platform::kReachabilityNotReachable, true},
      {"network back before the end", true, platform::kReachabilityViaWiFi, false},
      {"still no network", true, platform::kReachabilityNotReachable, true},
  };
  for (const auto &c : cases) {
    platform::Reachability::setStatus(platform::kReachabilityNotReachable);
    // Declared before the screen, so it is destroyed after it.
    ZQADView ad;
    ZQADView::setLaunchADView(c.advertisement ? &ad : nullptr);
    ZQBaseViewController screen;
    screen.resize(platform::ui::kDefaultWindowSize);
    screen.show();
    screen.showNoNetworkAlertView();
    if (c.advertisement) {
      EXPECT_TRUE(shownAlerts(&screen).empty()) << c.name << ": not while it is up";
      // The network is changed before the advertisement ends, because the waiting block looks at
      // the status at that moment.
      platform::Reachability::setStatus(c.networkWhenItEnds);
      ad.finish();
    }
    // Takes back the pointer to the local advertisement before it goes out of scope, and ahead of
    // the ASSERT, which may leave the test early.
    ZQADView::setLaunchADView(nullptr);
    // With the network back the alert is only marked for deletion and may still be a child here;
    // the visibility filter leaves it out.
    const auto alerts = shownAlerts(&screen);
    ASSERT_EQ(alerts.size(), c.shown ? 1u : 0u) << c.name;
    if (c.shown) {
      EXPECT_EQ(alerts[0]->text(), "当前网络不可用");
      EXPECT_TRUE(alerts[0]->windowTitle().isEmpty());
      ASSERT_EQ(alerts[0]->buttons().size(), 1);
      EXPECT_EQ(alerts[0]->buttons()[0]->text(), "确定");
    }
  }
}

TEST_F(BaseScreensTest, NothingIsDismissedWhileTheNewDeviceScreenIsUp) {
  for (bool searching : {false, true}) {
    ZQLaunchSearchUtils::sharedInstance()->setIsFindNewDeviceVC(searching);
    ZQBaseViewController screen;
    screen.resize(platform::ui::kDefaultWindowSize);
    screen.show();
    screen.presentViewController(new ViewController, false);
    bool completed = false;
    screen.dismissViewControllerAnimated(false, [&] { completed = true; });
    // A refused dismissal must not run the completion and must leave the presented screen up.
    EXPECT_EQ(completed, !searching);
    EXPECT_EQ(screen.presentedViewController() == nullptr, !searching);
  }
  // The object is shared and the last pass leaves the flag on, which would block dismissals in
  // tests that follow.
  ZQLaunchSearchUtils::sharedInstance()->setIsFindNewDeviceVC(false);
}

TEST_F(BaseScreensTest, NoContentPlaceholderSitsInTheMiddle) {
  ZQBaseViewController screen;
  screen.resize(390, 844);
  screen.show();
  // The text is asked for first on purpose: it has to bring the picture along, since its own place
  // depends on it.
  QLabel *label = screen.noContentLabel();
  QLabel *image = screen.noContentImage();
  // Integer halves: left 273 / 2 = 136 and top 727 / 2 = 363. The text below then starts at 479 +
  // 1 - 20 = 460.
  EXPECT_EQ(image->geometry(), QRect((390 - 117) / 2, (844 - 117) / 2, 117, 117));
  EXPECT_EQ(label->geometry(), QRect(0, image->geometry().bottom() + 1 - 20, 390, 20));
  EXPECT_EQ(label->font().pixelSize(), 14);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor("#999999"));
  EXPECT_EQ(label->alignment(), Qt::AlignCenter);
  EXPECT_EQ(screen.noContentLabel(), label) << "made once";
}

TEST_F(BaseScreensTest, BackPostsRefreshAndPopsAndMenuOpensTheSideMenu) {
  platform::ui::SideMenuContainer container;
  container.resize(platform::ui::kDefaultWindowSize);
  auto *nav = new ZQBaseNavigationController;
  nav->pushViewController(new ZQBaseViewController, false);
  auto *top = new ZQBaseViewController;
  nav->pushViewController(top, false);
  container.setContentViewController(nav);
  container.show();
  int refreshes = 0;
  // The token is held to the end of the test to keep the observer counting.
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kRefreshView, [&](const platform::Notification &) { ++refreshes; });
  top->onNavigationMenuButtonClick();
  EXPECT_TRUE(container.isMenuVisible());
  container.hideMenuViewController();
  // Comes last because it pops `top`; the checks after it read the counter and the stack, not the
  // popped screen.
  top->onNavigationBackButtonClick();
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST(ZQKitColors, HexColourTextsAsQtColours) {
  // Six digits parse with `#`, `0x` or no prefix, in either case and with spaces around them. With
  // eight, the first two are the alpha, which QColor takes last; five digits give transparent.
  const std::pair<const char *, QColor> cases[] = {
      {"#4d97e4", QColor(0x4d, 0x97, 0xe4)},
      {" 4D97E4 ", QColor(0x4d, 0x97, 0xe4)},
      {"0x4d97e4", QColor(0x4d, 0x97, 0xe4)},
      {"#804d97e4", QColor(0x4d, 0x97, 0xe4, 0x80)},  // alpha first
      {"#4d97e", QColor(Qt::transparent)},
      {"", QColor(Qt::transparent)},
  };
  for (const auto &[text, colour] : cases) {
    // Compares the packed 8-bit channels, alpha included, rather than the QColor objects, whose
    // equality also depends on how the colour is stored.
    EXPECT_EQ(colorWithHexString(text).rgba(), colour.rgba()) << text;
  }
  EXPECT_EQ(themeColorWithName("no.such.key").alpha(), 0);
}
