// A camera's switch to the newer protocol from its pane, end to end under
// Xvfb over the real stack: the screen and the playback model the app makes
// (the stand-in), the device manager with the app's login seams, a
// simulated "SDK3" camera (tools/zeze_sim.py) whose recording
// tools/rtsp_replay_server.py serves. The pane's switch button writes the
// choice into the LAN row (read back with the sqlite3 tool), the camera is
// logged out and in again (the simulator logs both), and the login's
// notice starts the pane again: the replay server sees a new PLAY after it
// and the render tick draws again.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/device/zq_device_info_manager.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/open_gl_view20.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "app/live/zq_live_pane_rules.h"
#include "app/playback/screens/recordings_screens.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_record_manager_stand_in.h"
#include "app/playback/zq_record_player.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

namespace {

constexpr int kSwitchSeconds = 90;
constexpr int64_t kSwitchBase = 1699956000;  // 2023-11-14 10:00:00 UTC
constexpr const char *kLoginPath = "/ZEZE/V1.0/System/Security/Login";
constexpr const char *kLogoutPath = "/ZEZE/V1.0/System/Security/Logout";

std::string switchSqlite(const std::string &sql) {
  const std::string cmd = "sqlite3 '" + ZQDataBase::sharedInstance().path() + "' \"" + sql + "\"";
  std::string out;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class RecordingsProtocolSwitchSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    app_.enter();
    if (const char *tz = std::getenv("TZ")) tz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    ASSERT_TRUE(platform::TimeZone::setSystem("UTC"));
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    ZQPublicUtil::storage().writeRecodTimeSynFlag(false);
    // The app's device manager, logging in through the facades (one test
    // per process: the manager is made once).
    ASSERT_TRUE(ZQDeviceInfoManager::prepareSharedInstance([] {
      ZQDeviceManagerServices s = ZQDeviceManagerServices::platformDefaults();
      installFacadeSeams(s);
      return s;
    }));
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQChannelInfoManger::setShareInstance(&channels_);
    registerRecordingsScreens();
    ASSERT_FALSE(recording_.path().empty());

    ASSERT_TRUE(sim_.start());
    // A newer-SDK camera that takes direct ZEZE calls, so the detection
    // before the login keeps the ZEZE login.
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
    serve();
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
    if (recordings_ && recordings_->playbackModel) {
      const auto model = recordings_->playbackModel;
      model->stopRecordWithArray(model->getRecordCellList());
      if (auto standIn = std::dynamic_pointer_cast<zq_playback::ZQRecordManagerStandIn>(model))
        standIn->waitUntilQueuesAreIdle();
    }
    platform::DispatchQueue::global()->waitUntilEmpty();
    recordings_ = nullptr;
    window_.reset();
    zq_playback::ZQRecordPlayer::resetCurrentForTests();
    platform::mainQueue()->drain();
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQChannelInfoManger::setShareInstance(nullptr);
    zqkit::setKeyWindow(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    platform::TimeZone::setSystem("");
    if (tz_)
      setenv("TZ", tz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    app_.leave();
    zq_live::ZQLivePaneGestures::shared().resetForTests();
  }

  // The camera's one recording from kSwitchBase on, at its record address (a
  // camera's one channel is 0 on the wire).
  void serve() {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    ASSERT_TRUE(replay_.start({"/usr/bin/python3", script, "--user", "admin", "--password",
                               "admin123", "--mount", "/record/0", "--file", recording_.path(),
                               "--base", std::to_string(kSwitchBase)}));
    const int port = replay_.waitPort();
    ASSERT_GT(port, 0) << replay_.errors();
    sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) +
                R"(", "records": [{"FileName": "rec", "RecordType": 128, "Begin": )" +
                std::to_string(kSwitchBase) + R"(, "End": )" +
                std::to_string(kSwitchBase + kSwitchSeconds) + "}]}");
  }
  std::shared_ptr<ZQChannelInfoBean> simChannel() {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device_->deviceId());
    channel->setPermission(-1);
    channel->channelDetailInfo()->setChannelIndex(1);
    channel->channelDetailInfo()->setChannelName("CH 1");
    channel->channelDetailInfo()->setStatusCode1(1);  // online
    channels_.setChannelInfoList({channel});
    return channel;
  }
  int uploads() {
    ZQLiveCollectionViewCell *cell = recordings_->collectionView()->cellForItem(0);
    OpenGLView20 *gl = cell ? cell->playerView->renderer() : nullptr;
    return gl ? gl->uploadCount() : 0;
  }
  size_t answered(const char *path) { return sim_.answeredUnder(path).size(); }

  live_sim_test::LiveSimApp app_;
  std::optional<std::string> tz_;
  ZQChannelInfoManger channels_;
  testsupport::PlaybackRecording recording_{"h264", kSwitchSeconds};
  ns_RirIRE::zeze_test::SimDevice sim_;
  testsupport::PeerProcess replay_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::unique_ptr<QWidget> window_;
  ZQRecordingsViewController *recordings_ = nullptr;  // the window's
  platform::ObserverToken loginNotice_;
  std::atomic<int> logins_{0};
  std::atomic<size_t> outputAtLogin_{0};
};

TEST_F(RecordingsProtocolSwitchSim, TheSwitchLogsTheCameraOutAndInAndItsPanePlaysAgain) {
  window_ = std::make_unique<QWidget>();
  window_->resize(390, 844);
  zqkit::setKeyWindow(window_.get());
  recordings_ = new ZQRecordingsViewController(window_.get());
  recordings_->resize(window_->size());
  recordings_->loadViewIfNeeded();
  ASSERT_TRUE(
      std::dynamic_pointer_cast<zq_playback::ZQRecordManagerStandIn>(recordings_->playbackModel));
  platform::UserInfo info;
  info.setObject("bean", std::make_shared<ZQRecordingsViewController::Channels>(
                             ZQRecordingsViewController::Channels{simChannel()}));
  info.set("time", platform::Value(ZQPublicUtil::getDateStringWithTimeStruct(
                       ZQPublicUtil::getTimeStructWithTimestamp(kSwitchBase + 11))));
  info.set("isSingle", platform::Value(std::string("NO")));
  platform::NotificationCenter::defaultCenter().post(zqnotice::kStartPlaybackList, nullptr, info);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return uploads() > 0; }, 30));
  const auto pane = recordings_->playbackModel->getRecordCellList()[0];
  const auto channel = pane->channelInfo;
  ASSERT_TRUE(replay_.waitLine("PLAY")) << replay_.output();

  // The pane in error offers the switch; its tap switches.
  const size_t loginsBefore = answered(kLoginPath);
  EXPECT_EQ(answered(kLogoutPath), 0u);
  channel->previewInfoBean()->setLastRecordErrorCode(2287);
  recordings_->updateRecordPlayer();
  ZQLiveCollectionViewCell *cell = recordings_->collectionView()->cellForItem(0);
  ASSERT_FALSE(cell->switchProtocolButton->isHidden());
  cell->switchProtocolButton->click();
  EXPECT_EQ(channel->previewInfoBean()->lastRecordErrorCode(), 0);

  // Out and in again, over the choice just written.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return logins_.load() > 0; }, 30)) << "no login notice";
  EXPECT_EQ(answered(kLogoutPath), 1u);
  EXPECT_GT(answered(kLoginPath), loginsBefore);
  EXPECT_NE(device_->userId1(), nullptr);
  EXPECT_EQ(device_->localDeviceInfo()->sdkTypeProtocol, "SDK3");
  EXPECT_EQ(switchSqlite("SELECT sdkTypeProtocol FROM ZQLocalDeviceInfo WHERE rowid = " +
                         device_->deviceId()),
            "SDK3");

  // The notice starts the pane again: a new PLAY after it, pictures again.
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return replay_.output().find("PLAY", outputAtLogin_.load()) != std::string::npos; },
      30))
      << replay_.output();
  const int before = uploads();
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return uploads() > before + 5; }, 30))
      << channel->previewInfoBean()->lastRecordErrorCode();
  EXPECT_EQ(channel->recordStreamState(), 3);
  recordings_->updateRecordPlayer();
  EXPECT_TRUE(cell->switchProtocolButton->isHidden()) << "the camera is on the newer protocol";
}

}  // namespace
