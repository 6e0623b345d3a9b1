// The launch panel over a live screen: the no-device prompt that the end of
// the launch search queues is put up on a screen still there, and finds the
// panel gone when the screen went before its turn.
#include <gtest/gtest.h>

#include <memory>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_spine_test_support.h"
#include "platform/foundation/main_queue.h"

namespace zq_live_launch_panel_test {

// A launch search under way that found no device.
class EmptyLaunchSearch : public ZQLaunchSearchUtils {
 public:
  bool isOnLaunchSearch() const override { return true; }
  std::size_t deviceListCount() const override { return 0; }
};

class LiveLaunchPanel : public live_spine_test::LiveSpineTest {
 protected:
  void SetUp() override {
    LiveSpineTest::SetUp();
    ZQLaunchSearchUtils::install(std::make_shared<EmptyLaunchSearch>());
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    shown() = false;
  }
  void TearDown() override {
    shown() = false;
    LiveSpineTest::TearDown();
  }
  static bool &shown() { return ZQPublicUtil::storage().hasShowDeviceAlertViewForAccount; }
};

TEST_F(LiveLaunchPanel, TheQueuedNoDevicePromptShowsOnlyOnAScreenStillThere) {
  ZQLiveViewController &screen = openScreen({600, 800});
  ASSERT_TRUE(screen.launchPanel().checkDeviceAlertViewShow());
  screen.launchPanel().loadAlertViewForLaunch();
  EXPECT_FALSE(screen.launchPanel().deviceAlertView);  // not before its turn
  platform::mainQueue()->drain();
  EXPECT_TRUE(screen.launchPanel().deviceAlertView);
  EXPECT_TRUE(shown());

  shown() = false;
  openScreen({600, 800}).launchPanel().loadAlertViewForLaunch();
  screen_.reset();
  platform::mainQueue()->drain();
  EXPECT_FALSE(shown());
}

}  // namespace zq_live_launch_panel_test
