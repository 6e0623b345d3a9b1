// The finish step offscreen: its header through the states, the countdown
// on the main loop's clock (moved by hand), the unwind with the camera's
// default time setting (Chinese interface), the daylight-saving page (any
// other), and the connect step leaving the stack.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_dev_finished_view_controller.h"
#include "app/wifi/zq_wifi_connect_ap_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"

namespace {

// Puts the finish step on a real navigation stack, with its services taken from ApWorld and the
// interface language from a flag. A test sets up the world, the flag and the model first and calls
// open() last, because the step starts working while it is being opened.
class FinishedStepScreen : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerWifiScreens();
    // Kept before the replacement below, so that TearDown can put it back. The replacement
    // captures this fixture and must not remain once the fixture is gone.
    saved = ZQWiFiAddDevFinishedView::englishSource();
    ZQWiFiAddDevFinishedView::englishSource() = [this] { return english; };
  }
  void TearDown() override {
    // The screens go first and the queue is drained after them, so callbacks still waiting run
    // now, find their view gone, and do not spill into the next test.
    delete nav;
    platform::mainQueue()->drain();
    ZQWiFiAddDevFinishedView::englishSource() = saved;
    BaseScreensTest::TearDown();
  }
  // Below the step: the screen the menu was opened from, the menu, the
  // connect step.
  ZQWiFiAddDevFinishedViewController *open(std::shared_ptr<ZQWiFiAddDevModel> model) {
    nav = new ZQBaseNavigationController;
    nav->resize(375, 812);
    for (const char *id : {"ZQDevicesManagerViewController", "ZQAddDeviceTypeChooseViewController",
                           "ZQWiFiAddDevConnectAPViewController"}) {
      // Plain base screens are enough here: the finish step recognises the connect step by its
      // identifier alone.
      auto *s = new ZQBaseViewController;
      s->setIdentifier(id);
      nav->pushViewController(s, false);
    }
    auto *page = new ZQWiFiAddDevFinishedViewController(std::move(model));
    nav->pushViewController(page, false);
    nav->show();
    settle();
    return page;
  }
  // Work hops between the main queue, the world's services and the event loop, and one hop may
  // post the next, so a single drain would stop halfway. Ten rounds are run, each pumping events
  // for 0.005 s.
  void settle() {
    for (int i = 0; i < 10; ++i) {
      platform::mainQueue()->drain();
      world.settle();
      platform::ui::pumpFor(0.005);
    }
  }
  // With modes (1, 1) the step searches for the camera by its code, as the retry test's call list
  // shows.
  std::shared_ptr<ZQWiFiAddDevModel> model(int64_t connectMode, int64_t addMode) {
    auto m = std::make_shared<ZQWiFiAddDevModel>();
    m->services = std::make_shared<ZQWiFiSetupServices>(world.services());
    m->wifiDevActCode = ap_test::kCode;
    m->addDevConnectMode = connectMode;
    m->addDevAddMode = addMode;
    return m;
  }
  std::vector<QString> stack() const {
    std::vector<QString> out;
    for (auto *s : nav->viewControllers()) out.push_back(s->identifier());
    return out;
  }

  ap_test::ApWorld world;
  ZQBaseNavigationController *nav = nullptr;
  // Read once, while the view is constructed, so a test must set it before open().
  bool english = false;
  std::function<bool()> saved;
};

TEST_F(FinishedStepScreen, ACameraFoundOnTheLanCountsDownAndUnwindsWithItsTimeSetting) {
  ZQDiscoveryDeviceInfoBean camera;
  camera.ip = "10.78.0.10";
  camera.port = 80;
  camera.deviceSN = "SN9";
  // Parentheses make this a count and a value: a vector holding one copy of camera.
  world.found = std::make_shared<std::vector<ZQDiscoveryDeviceInfoBean>>(1, camera);
  // The countdown's seconds are the clock's, moved here by hand.
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  // A destructor takes the manual clock out again however the test body ends.
  struct Restore {
    ~Restore() { platform::Clock::install(nullptr); }
  } restore;
  auto m = model(1, 1);
  auto *page = open(m);
  ZQWiFiAddDevFinishedView *view = page->finishedView();
  EXPECT_EQ(view->addDevStatus(), ZQWiFiAddDevFinished::kSucceeded);
  EXPECT_EQ(page->wifiNavHeader()->wifiNavTitle()->text(), "设备添加成功");
  EXPECT_TRUE(view->countdownRunning());
  // The connect step left the stack as the page appeared.
  EXPECT_EQ(stack(), (std::vector<QString>{"ZQDevicesManagerViewController",
                                           "ZQAddDeviceTypeChooseViewController",
                                           "ZQWiFiAddDevFinishedViewController"}));
  EXPECT_EQ(view->addDevResultSubTitle()->text(), "5s后自动跳转");
  // At 0.9 s no tick is due yet. The next 0.1 s completes the first second and gives 4, four more
  // ticks give 0, and the sixth tick leaves the page: six seconds in all for a count that starts
  // at 5.
  platform::mainQueue()->advanceClock(*clock, 0.9);
  EXPECT_EQ(view->addDevResultSubTitle()->text(), "5s后自动跳转");
  platform::mainQueue()->advanceClock(*clock, 0.1);
  EXPECT_EQ(view->addDevResultSubTitle()->text(), "4s后自动跳转");
  platform::mainQueue()->advanceClock(*clock, 4);
  EXPECT_EQ(view->addDevResultSubTitle()->text(), "0s后自动跳转");
  platform::mainQueue()->advanceClock(*clock, 1);
  // The hand-over is posted to the main queue, so the stack changes only once that has been
  // drained.
  settle();
  EXPECT_EQ(stack(), std::vector<QString>{"ZQDevicesManagerViewController"});
  // The default time setting is pending under the user and the serial.
  EXPECT_FALSE(world.storage.defaults().object("U1SN9").isNull());
  EXPECT_FALSE(world.storage.defaults().object("TimeBeanSetting").isNull());
}

TEST_F(FinishedStepScreen, NothingFoundOffersARetryUnderTheConnectingTitle) {
  // world.found is left unset, which makes the search end without a match.
  auto *page = open(model(1, 1));
  ZQWiFiAddDevFinishedView *view = page->finishedView();
  EXPECT_EQ(view->addDevStatus(), ZQWiFiAddDevFinished::kFailed);
  EXPECT_EQ(page->wifiNavHeader()->wifiNavTitle()->text(), "尝试与设备建立连接");
  EXPECT_EQ(view->addDevResultTitle()->text(), "未在本地局域网中查询到匹配的设备");
  EXPECT_EQ(view->addDevResultFinishBtn()->text(), "重试");
  EXPECT_TRUE(view->addDevResultFinishBtn()->isVisible());
  // Forgets the first search, so the list checked at the end holds only what the retry asked for.
  world.calls.clear();
  view->addDevResultFinishBtn()->click();
  // Checked before settle(): the click switches the page to its connecting state at once, while
  // the search result comes later.
  EXPECT_EQ(view->addDevResultTitle()->text(), "设备连接中");
  settle();
  EXPECT_EQ(world.calls, std::vector<std::string>{"search " + ap_test::kCode});
}

TEST_F(FinishedStepScreen, OutsideChineseTheDaylightPageOpensAndNothingIsStored) {
  english = true;
  auto m = model(0, 0);
  m->wifiDevInfo = std::make_shared<ZQDeviceInfoBean>();
  auto *page = open(m);
  EXPECT_FALSE(page->finishedView()->countdownRunning());
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQDaylightSavingTimeViewController");
  // Fatal on purpose, because the next check dereferences the input.
  ASSERT_TRUE(zqInputOf<ZQDaylightSavingInput>(nav->topViewController()));
  EXPECT_EQ(zqInputOf<ZQDaylightSavingInput>(nav->topViewController())->origin,
            ZQDaylightSavingOrigin::WiFiSetUp);
  // The connect step stays; no time setting is stored here.
  EXPECT_EQ(stack()[2], "ZQWiFiAddDevConnectAPViewController");
  EXPECT_TRUE(world.storage.defaults().object("TimeBeanSetting").isNull());
}

}  // namespace
