// The daylight-saving page at the end of the Wi-Fi set-up against the ZEZE
// device simulator: the OK button stores the rule and sends it to the online
// camera on the background queue; the camera's rule, read back through the
// flat interface, is the page's, and nothing stays pending.
#include <gtest/gtest.h>

#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_daylight_saving_time_view_controller.h"
#include "app/config/zq_dst_tables.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

// Uses a camera simulator on this machine and the real SDK; of the page's services only the store
// is replaced, so the background queue and the sending are the app's own.
class DaylightSavingSimScreen : public BaseScreensTest {
 protected:
  // The SDK is started once for the whole suite and not for each test, and is cleaned up after the
  // last one.
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    BaseScreensTest::SetUp();
    ASSERT_TRUE(sim.start());
    registerKitScreens();
    registerConfigScreens();
    platform::ui::Animations::setInstant(true);
    // Starts from the app's services, since a set without a store would be replaced as a whole by
    // the page.
    ZQDSTServices s = ZQDSTServices::app();
    s.storage = &store;
    ZQDaylightSavingTimeViewController::services() = s;
    nav = new ZQBaseNavigationController;
    nav->resize(375, 667);
    nav->pushViewController(new ZQStubViewController("root"), false);
    nav->show();
  }
  void TearDown() override {
    delete nav;
    // A send may still be using the camera's login handle, so the background queue must be empty
    // before the logout.
    platform::DispatchQueue::global()->waitUntilEmpty();
    if (camera && camera->userId1()) TALVEX_Logout(camera->userId1());
    ZQDaylightSavingTimeViewController::services() = ZQDSTServices{};
    platform::mainQueue()->drain();
    BaseScreensTest::TearDown();
  }

  ns_RirIRE::zeze_test::SimDevice sim;
  ZQBaseNavigationController *nav = nullptr;
  std::shared_ptr<ZQDeviceInfoBean> camera;
};

}  // namespace

// Goes the whole way: log in, change both boundaries and the offset in the pickers, press OK, then
// ask the simulator for its rule.
TEST_F(DaylightSavingSimScreen, WiFiOkSendsThePagesRuleToTheOnlineCamera) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->ip = "127.0.0.1";
  row->port = sim.port;
  row->deviceUserName = "admin";
  row->password = "admin123";
  row->sdkTypeProtocol = "Default";
  row->serialNumber = "DST-WIFI";
  camera = std::make_shared<ZQDeviceInfoBean>();
  camera->setLocalDeviceInfo(row);
  camera->setIsSupportZEZE(true);
  camera->setSdkType("SDK3");
  ZQTalvexSDK::localLoginSDK3(camera);
  // The login works on the global queue; the handle can be read only after that queue is empty.
  platform::DispatchQueue::global()->waitUntilEmpty();
  ASSERT_NE(camera->userId1(), nullptr);

  auto *screen = dynamic_cast<ZQDaylightSavingTimeViewController *>(
      ZQOpen(ZQDaylightSavingInput{ZQDaylightSavingOrigin::WiFiSetUp, camera}));
  ASSERT_TRUE(screen);
  nav->pushViewController(screen, false);
  platform::ui::pumpFor(0.02);
  // The last Sunday of March to the first Saturday of November, 30 minutes.
  screen->didSelectRowAtIndexPath(screen->tableView, {1, 1});
  screen->doublePickerView()->doubleConfirmBlockWithData({2, 4, 0, 1}, {10, 0, 6, 3});
  screen->didSelectRowAtIndexPath(screen->tableView, {2, 0});
  screen->timePickerView()->confirmBlockWithData({0});
  screen->okButton()->click();
  platform::ui::pumpFor(0.02);
  EXPECT_EQ(nav->viewControllers().size(), 1);
  // The page has already left when the rule is sent, so the test waits for the queue and not for
  // the page.
  platform::DispatchQueue::global()->waitUntilEmpty();

  // A pending rule would lie under the user's id followed by the serial number; a successful send
  // must leave none.
  EXPECT_FALSE(store.defaults().has(store.readUserId() + "DST-WIFI"));
  tagTALVEXDSTCfgInfo dst{};
  ASSERT_TRUE(TALVEX_GetDSTCfgInfo(camera->userId1(), &dst));
  EXPECT_EQ(dst.bEnabled, 1);
  // Months and weeks count from one on the camera and from zero in the picker: row 2 becomes month
  // 3 and row 4 week 5, the last. Weekday and hour are the same in both.
  EXPECT_EQ(dst.stDSTBeginTime.dwMonth, 3);
  EXPECT_EQ(dst.stDSTBeginTime.dwWeekNum, 5);
  EXPECT_EQ(dst.stDSTBeginTime.dwWeekDay, 0);
  EXPECT_EQ(dst.stDSTBeginTime.dwHour, 1);
  EXPECT_EQ(dst.stDSTEndTime.dwMonth, 11);
  EXPECT_EQ(dst.stDSTEndTime.dwWeekNum, 1);
  EXPECT_EQ(dst.stDSTEndTime.dwWeekDay, 6);
  EXPECT_EQ(dst.stDSTEndTime.dwHour, 3);
  EXPECT_EQ(dst.dwDSTBias, 30);
}
