/*
 * Drives the prompts through their public calls, with the account and settings faked and the
 * screens real, then looks for the result in the widget tree. PromptsHost supplies the object and
 * the fakes. Part of the work is queued on the main queue, so the tests call host.advance(0)
 * before they look at it. ZQUpgradeAutoSearchUtil is shared by the whole process, so what one test
 * leaves in it the next one meets.
 */
#include "app/config/screens/zq_upgrade_auto_search_prompts.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/config/screens/zq_upgrade_view_controller.h"
#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_alert_test_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"

namespace {

// The services capture this and read the fields on each call, so a test changes login, uid or
// alertFlag midway and the next prompt call sees it. For the same reason the host must stay where
// it was built.
struct PromptsHost {
  KitPromptHost host;
  bool login = true;
  std::string uid = "u1";
  bool alertFlag = true;
  std::vector<bool> written;
  std::shared_ptr<ZQUpgradeAutoSearchPrompts> prompts;
  std::unique_ptr<ZQBaseNavigationController> nav;

  PromptsHost() {
    ZQUpgradeAutoSearchPrompts::Services s;
    s.isLogin = [this] { return login; };
    s.accountUid = [this] { return uid; };
    s.readUpgradeDeviceAlertFlag = [this] { return alertFlag; };
    s.writeUpgradeDeviceAlertFlag = [this](bool on) {
      written.push_back(on);
      // Written back so that a later read sees the switch as the alert left it, as with real
      // storage.
      alertFlag = on;
    };
    prompts = std::make_shared<ZQUpgradeAutoSearchPrompts>(s);
    ZQDevicesManagerViewController::Services &d = ZQDevicesManagerViewController::services();
    d.deviceList = [] { return ZQDevicesManagerViewController::DeviceList{}; };
    d.isPlentifulModel = [] { return false; };
  }
  ~PromptsHost() {
    prompts.reset();
    nav.reset();
    // The navigation stack may have been the key window and is gone now, so the role returns to
    // the host's own window.
    zqkit::setKeyWindow(host.window.get());
  }
  QWidget *alertUp() const {
    return zqkit::viewWithTag(zqkit::keyWindow(), ZQCustomAlertView::kUpgradeTag);
  }
  // A navigation stack as the key window, `top` on top.
  void showStack(platform::ui::ViewController *top) {
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->pushViewController(top, false);
    nav->resize(375, 667);
    nav->show();
    zqkit::setKeyWindow(nav.get());
    host.advance(0);
  }
};

}  // namespace

TEST(ZQUpgradeAutoSearchPrompts, OneAlertPerAccountAndRun) {
  PromptsHost h;
  h.prompts->newVersionRegistered();
  h.host.advance(0);
  QWidget *alert = h.alertUp();
  ASSERT_TRUE(alert);
  EXPECT_EQ(h.prompts->alertView()->subtitleLabel->text(), "检测到有设备可升级，是否升级？");
  EXPECT_EQ(h.prompts->alertView()->leftButton->text(), "暂不升级");
  EXPECT_EQ(h.prompts->alertView()->rightButton->text(), "去升级");
  // Runs the left button's block, which marks "u1" as answered and detaches the alert.
  h.prompts->alertView()->onleftButtonClick();
  h.host.advance(0);
  EXPECT_FALSE(h.alertUp());
  h.prompts->newVersionRegistered();  // answered: not again in this run
  h.host.advance(0);
  EXPECT_FALSE(h.alertUp());
  h.uid = "u2";  // another account has its own
  h.prompts->newVersionRegistered();
  h.host.advance(0);
  EXPECT_TRUE(h.alertUp());
}

TEST(ZQUpgradeAutoSearchPrompts, NoWarningBoxKeepsTheSwitchAndNoAlertComesWhileOff) {
  PromptsHost h;
  // Builds the alert without putting it up, so the box can be toggled before anything is shown.
  ZQCustomAlertView *alert = h.prompts->alertView();
  alert->onKnownControlClick();  // ticked: off
  alert->onKnownControlClick();  // unticked: on
  alert->onKnownControlClick();
  EXPECT_EQ(h.written, (std::vector<bool>{false, true, false}));
  h.prompts->showUpgradeDeviceAlertView();
  h.host.advance(0);
  EXPECT_FALSE(h.alertUp());
  // With the switch on again, the empty uid is the one thing left to stop the alert.
  h.alertFlag = true;
  h.uid = "";  // without a uid nothing shows and nothing is marked
  h.prompts->showUpgradeDeviceAlertView();
  h.prompts->saveAccountWithSuspendShowed();
  EXPECT_EQ(h.prompts->hasShowSuspend(), "false");
  h.host.advance(0);
  EXPECT_FALSE(h.alertUp());
}

TEST(ZQUpgradeAutoSearchPrompts, FloatingButtonOnlyOnTheDevicesManager) {
  PromptsHost h;
  auto *manager = new ZQDevicesManagerViewController;
  h.showStack(manager);
  h.prompts->showUpgradeDeviceSuspendView();
  h.host.advance(0);
  QPushButton *button = h.prompts->upgradeSuspendBtn();
  EXPECT_EQ(button->parentWidget(), manager);
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->size(), QSize(44, 44));
  EXPECT_EQ(h.prompts->redPoint()->parentWidget(), button);
  h.prompts->removeSuspendView();
  EXPECT_FALSE(button->parentWidget());

  auto *other = new platform::ui::ViewController;
  h.showStack(other);
  h.prompts->showUpgradeDeviceSuspendView();
  h.host.advance(0);
  // The getter builds a missing button but never places one, so having no parent proves the call
  // was refused.
  EXPECT_FALSE(h.prompts->upgradeSuspendBtn()->parentWidget());

  // This time the screen is the right one, so the refusal can only come from the login.
  h.login = false;
  h.showStack(new ZQDevicesManagerViewController);
  h.prompts->showUpgradeDeviceSuspendView();
  h.host.advance(0);
  EXPECT_FALSE(h.prompts->upgradeSuspendBtn()->parentWidget());
}

TEST(ZQUpgradeAutoSearchPrompts, ButtonOpensTheUpgradeScreenAndTheNoticeBarComesOnlyThere) {
  PromptsHost h;
  ZQUpgradeViewController::resetServices();
  ZQUpGardeManager manager{ZQUpgradeServices{}};
  // Hands out a reference to a local, as the prompts lambda below does with h, so resetServices()
  // at the end drops both before they go out of scope.
  ZQUpgradeViewController::services().manager = [&]() -> ZQUpGardeManager & { return manager; };
  ZQUpgradeViewController::services().hasNewVersionDeviceList = [] {
    return std::vector<ZQUpgradeViewController::Device>{};
  };
  ZQUpgradeViewController::services().prompts = [&] { return h.prompts; };
  auto *manager_screen = new ZQDevicesManagerViewController;
  h.showStack(manager_screen);
  h.prompts->showNewDeviceNoticeView();  // no upgrade screen: nothing
  EXPECT_FALSE(h.prompts->hasNoticeView());
  h.prompts->showUpgradeDeviceSuspendView();
  h.host.advance(0);
  // Shown by hand so that the check after the click proves the click hid it.
  h.prompts->redPoint()->show();
  h.prompts->upgradeSuspendBtn()->click();
  h.host.advance(0);
  auto *screen = dynamic_cast<ZQUpgradeViewController *>(manager_screen->presentedViewController());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->upgradeDeviceType, ZQUpgradeOpening::Presented);
  EXPECT_TRUE(h.prompts->redPoint()->isHidden());
  EXPECT_EQ(ZQUpgradeAutoSearchUtil::sharedInstance()->hasEnter, "true");
  // The test never sets the delegate; it is in place once the upgrade screen has opened.
  EXPECT_EQ(h.prompts->delegate, screen);

  h.prompts->newVersionRegistered();  // the screen is up: the bar, no alert
  h.host.advance(0);
  EXPECT_FALSE(h.alertUp());
  ASSERT_TRUE(h.prompts->hasNoticeView());
  EXPECT_EQ(h.prompts->noticeView()->parentWidget(), screen);
  // The table has moved down by 36, the height of the bar's close button, and returns to 0 when
  // the bar goes.
  EXPECT_EQ(screen->tableTop(), 36);
  // The navigation's top is still the devices manager; the upgrade screen is found as the one it
  // presents.
  h.prompts->updateCurrentViewController();
  EXPECT_EQ(h.prompts->currentViewController(), screen);
  h.prompts->updateDeviceInfoList();  // the title: refresh, the bar goes
  h.host.advance(0);
  EXPECT_FALSE(h.prompts->hasNoticeView());
  EXPECT_EQ(screen->tableTop(), 0);
  // Leaving by the back button sets hasEnter to "false" again, which also keeps it from holding
  // back alerts in tests that run later in this process.
  screen->onNavgationBackBtnClick();
  h.host.advance(0);
  EXPECT_EQ(ZQUpgradeAutoSearchUtil::sharedInstance()->hasEnter, "false");
  ZQUpgradeViewController::resetServices();
}

TEST(ZQUpgradeAutoSearchPrompts, CallsFromTheManagersBackgroundPassesReachTheMainThread) {
  PromptsHost h;
  auto *manager = new ZQDevicesManagerViewController;
  h.showStack(manager);
  std::thread restore([&] {
    // Needs only the lock, so the mark is already there after join(), while the next call has to
    // wait for the main queue.
    h.prompts->saveAccountWithSuspendShowed();
    h.prompts->showUpgradeDeviceSuspendView();
  });
  restore.join();
  EXPECT_EQ(h.prompts->hasShowSuspend(), "true");
  EXPECT_FALSE(h.prompts->upgradeSuspendBtn()->parentWidget());  // not yet: queued
  // Two turns because there are two queued steps: the call handed over from the thread, then the
  // placing which that call queues in its turn.
  h.host.advance(0);
  h.host.advance(0);
  EXPECT_EQ(h.prompts->upgradeSuspendBtn()->parentWidget(), manager);
}
