// A camera's switch to the newer protocol from its pane, end to end under
// Xvfb over the real stack: the screen and the playback model the app
// makes, the device manager with the app's login seams, a
// simulated "SDK3" camera (tools/zeze_sim.py) whose recording
// tools/rtsp_replay_server.py serves. The pane's switch button writes the
// choice into the LAN row (read back with the sqlite3 tool), the camera is
// logged out and in again (the simulator logs both), and the login's
// notice starts the pane again: the replay server sees a new PLAY after it
// and the render tick draws again.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_data_base_test_support.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_sim_test_support.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using recordings_sim_test::kSimBase;
constexpr const char *kLoginPath = "/ZEZE/V1.0/System/Security/Login";
constexpr const char *kLogoutPath = "/ZEZE/V1.0/System/Security/Logout";

class RecordingsProtocolSwitchSim : public recordings_sim_test::RecordingsSimTest {
 protected:
  void SetUp() override {
    RecordingsSimTest::SetUp();
    if (HasFatalFailure()) return;
    // The app's device manager, logging in through the facades (one test
    // per process: the manager is made once).
    ASSERT_TRUE(ZQDeviceInfoManager::prepareSharedInstance([] {
      ZQDeviceManagerServices s = ZQDeviceManagerServices::platformDefaults();
      installFacadeSeams(s);
      return s;
    }));
    // A newer-SDK camera that takes direct ZEZE calls, so the detection
    // before the login keeps the ZEZE login.
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
    serve(kSimBase, 0);
    // Its row chooses the older protocol; the simulator speaks only ZEZE,
    // so it is logged in over "SDK3" here, as after a detection.
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->ip = "127.0.0.1";
    row->port = sim_.port;
    row->deviceUserName = "admin";
    row->password = "admin123";
    row->deviceName = "sim camera";
    row->sdkTypeProtocol = "SDK2";
    ASSERT_TRUE(ZQLocalDeviceInfoDao::sharedInstance().insertLocalDeviceInfo(row));
    device_ = std::make_shared<ZQDeviceInfoBean>();
    device_->setLocalDeviceInfo(row);
    device_->setIsSupportZEZE(true);
    device_->setSdkType("SDK3");
    device_->setDVRType(0);
    ZQTalvexSDK::localLoginSDK3(device_);
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
    loginNotice_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventSdkDeviceLogin, [this](const platform::Notification &n) {
          if (n.userInfo.value(zqnotice::kKeyLoginDeviceId).asString() != device_->deviceId())
            return;
          // The detection found the one-request replay of such a version,
          // which the replay server does not serve: the restart plays by
          // time, as before the switch.
          device_->setIsSupportFastplay(false);
          outputAtLogin_ = replay_.output().size();
          ++logins_;
        });
  }
  void TearDown() override {
    loginNotice_.remove();
    RecordingsSimTest::TearDown();
  }

  size_t answered(const char *path) { return sim_.answeredUnder(path).size(); }

  platform::ObserverToken loginNotice_;
  std::atomic<int> logins_{0};
  std::atomic<size_t> outputAtLogin_{0};
};

TEST_F(RecordingsProtocolSwitchSim, TheSwitchLogsTheCameraOutAndInAndItsPanePlaysAgain) {
  ASSERT_NO_FATAL_FAILURE(openOnPicked(simChannel(), kSimBase + 11));
  ASSERT_GT(firstDrawn(0, 30).uploads, 0);
  const auto pane = recordings_->playbackModel->getRecordCellList()[0];
  const auto channel = pane->channelInfo;
  ASSERT_TRUE(replay_.waitLine("PLAY")) << replay_.output();

  // The pane in error offers the switch; its tap switches.
  const size_t loginsBefore = answered(kLoginPath);
  EXPECT_EQ(answered(kLogoutPath), 0u);
  channel->previewInfoBean()->setLastRecordErrorCode(2287);
  recordings_->render.updateRecordPlayer();
  ZQLiveCollectionViewCell *cell = recordings_->views.collectionView()->cellForItem(0);
  ASSERT_FALSE(cell->switchProtocolButton->isHidden());
  cell->switchProtocolButton->click();
  EXPECT_EQ(channel->previewInfoBean()->lastRecordErrorCode(), 0);

  // Out and in again, over the choice just written.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return logins_.load() > 0; }, 30)) << "no login notice";
  EXPECT_EQ(answered(kLogoutPath), 1u);
  EXPECT_GT(answered(kLoginPath), loginsBefore);
  EXPECT_NE(device_->userId1(), nullptr);
  EXPECT_EQ(device_->localDeviceInfo()->sdkTypeProtocol, "SDK3");
  EXPECT_EQ(
      zq_data_base_test::appDatabaseAnswer(
          "SELECT sdkTypeProtocol FROM ZQLocalDeviceInfo WHERE rowid = " + device_->deviceId()),
      "SDK3");

  // The notice starts the pane again: a new PLAY after it, pictures again.
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return replay_.output().find("PLAY", outputAtLogin_.load()) != std::string::npos; },
      30))
      << replay_.output();
  const int before = uploads(0);
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return uploads(0) > before + 5; }, 30))
      << channel->previewInfoBean()->lastRecordErrorCode();
  EXPECT_EQ(channel->recordStreamState(), 3);
  recordings_->render.updateRecordPlayer();
  EXPECT_TRUE(cell->switchProtocolButton->isHidden()) << "the camera is on the newer protocol";
}

}  // namespace
