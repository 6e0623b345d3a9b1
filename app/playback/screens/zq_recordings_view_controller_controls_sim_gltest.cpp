// The recordings screen's speed and pause end to end under Xvfb: the screen
// and the app's playback model (the stand-in) on a simulated "SDK3"
// recorder (tools/zeze_sim.py) whose recording tools/rtsp_replay_server.py
// serves and logs each request's Scale and each PAUSE. A speed chosen on
// the screen reaches the replay server as the Scale its code stands for
// (4X as 204: four times, key frames only); pause and resume reach it as a
// PAUSE and a new PLAY, but for a resume once the play-time allowance is
// used up, which asks the device nothing.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/device/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/kit_screens.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/live/screens/live_screens.h"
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

constexpr int kControlsSimSeconds = 90;
constexpr int kControlsSimChannel = 1;
constexpr int64_t kControlsSimBase = 1699956000;  // 2023-11-14 10:00:00 UTC

class RecordingsControlsSim : public ::testing::Test {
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
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQChannelInfoManger::setShareInstance(&channels_);
    registerKitScreens();
    registerLiveScreens();
    registerRecordingsScreens();
    ASSERT_FALSE(recording_.path().empty());
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4}}})");
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim recorder");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
  }
  void TearDown() override {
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

  // The recorder's recording, served at channel 1's record address.
  void serve() {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    ASSERT_TRUE(
        replay_.start({"/usr/bin/python3", script, "--user", "admin", "--password", "admin123",
                       "--mount", "/record/" + std::to_string(kControlsSimChannel), "--file",
                       recording_.path(), "--base", std::to_string(kControlsSimBase)}));
    const int port = replay_.waitPort();
    ASSERT_GT(port, 0) << replay_.errors();
    sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) +
                R"(", "records": [{"FileName": "rec", "RecordType": 128, "Begin": )" +
                std::to_string(kControlsSimBase) + R"(, "End": )" +
                std::to_string(kControlsSimBase + kControlsSimSeconds) + "}]}");
  }
  std::shared_ptr<ZQChannelInfoBean> simChannel() {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device_->deviceId());
    channel->setPermission(-1);
    channel->channelDetailInfo()->setChannelIndex(kControlsSimChannel);
    channel->channelDetailInfo()->setChannelName("CH 1");
    channel->channelDetailInfo()->setDVRType(device_->DVRType());
    channel->channelDetailInfo()->setStatusCode(1);  // online
    channels_.setChannelInfoList({channel});
    return channel;
  }

  // The screen shown with the channel in pane 0, playing from 10:00:11.
  void playChannel() {
    window_ = std::make_unique<QWidget>();
    window_->resize(390, 844);
    zqkit::setKeyWindow(window_.get());
    recordings_ = new ZQRecordingsViewController(window_.get());
    recordings_->resize(window_->size());
    recordings_->loadViewIfNeeded();
    platform::UserInfo info;
    info.setObject("bean", std::make_shared<ZQRecordingsViewController::Channels>(
                               ZQRecordingsViewController::Channels{simChannel()}));
    info.set("time", platform::Value(ZQPublicUtil::getDateStringWithTimeStruct(
                         ZQPublicUtil::getTimeStructWithTimestamp(kControlsSimBase + 11))));
    info.set("isSingle", platform::Value(std::string("NO")));
    platform::NotificationCenter::defaultCenter().post(zqnotice::kStartPlaybackList, nullptr, info);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ZQLiveCollectionViewCell *cell = recordings_->collectionView()->cellForItem(0);
    ASSERT_TRUE(cell);
    OpenGLView20 *gl = cell->playerView->renderer();
    ASSERT_TRUE(gl);
    platform::ui::pumpUntil([&] { return gl->uploadCount() > 0; }, 30);
    ASSERT_GT(gl->uploadCount(), 0)
        << pane()->channelInfo->previewInfoBean()->lastRecordErrorCode();
  }
  ZQRecordingsViewController::Pane pane() {
    return recordings_->playbackModel->getRecordCellList()[0];
  }
  // The next whole line the replay server printed from `from` on that
  // begins with `start`; `from` moves past it.
  std::optional<std::string> nextLine(const std::string &start, size_t &from) {
    std::optional<std::string> found;
    size_t after = from;
    // Asked again after it answered: it reads from `from` each time.
    platform::ui::pumpUntil(
        [&] {
          const std::string out = replay_.output();
          for (size_t at = from, end; at < out.size(); at = end + 1) {
            end = out.find('\n', at);
            if (end == std::string::npos) return false;
            if (out.compare(at, start.size(), start) != 0) continue;
            found = out.substr(at, end - at);
            after = end + 1;
            return true;
          }
          return false;
        },
        15);
    from = after;
    return found;
  }

  live_sim_test::LiveSimApp app_;
  std::optional<std::string> tz_;
  ZQChannelInfoManger channels_;
  testsupport::PlaybackRecording recording_{"h264", kControlsSimSeconds};
  ns_RirIRE::zeze_test::SimDevice sim_;
  testsupport::PeerProcess replay_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::unique_ptr<QWidget> window_;
  ZQRecordingsViewController *recordings_ = nullptr;  // the window's
};

TEST_F(RecordingsControlsSim, SpeedsReachTheReplayServerAsScalesAndPauseAsPause) {
  serve();
  playChannel();
  size_t from = replay_.output().size();
  struct Case {
    int32_t speed;
    const char *scale;  // how the PLAY's Scale begins
  } cases[] = {{10, "scale=2."}, {11, "scale=204."}, {7, "scale=0.25"}, {9, "scale=1."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.speed);
    recordings_->onClickSpeed(c.speed);
    EXPECT_EQ(pane()->currentSpeed.load(), c.speed);
    const auto play = nextLine("PLAY range=", from);
    ASSERT_TRUE(play) << replay_.output();
    EXPECT_NE(play->find(c.scale), std::string::npos) << *play;
    platform::DispatchQueue::global()->waitUntilEmpty();
    EXPECT_EQ(pane()->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);
  }

  recordings_->onPauseButtonClick();
  EXPECT_TRUE(pane()->isPause.load());
  EXPECT_TRUE(nextLine("PAUSE", from)) << replay_.output();
  recordings_->onPauseButtonClick();
  EXPECT_FALSE(pane()->isPause.load());
  const auto resumed = nextLine("PLAY range=", from);
  ASSERT_TRUE(resumed) << replay_.output();
  EXPECT_NE(resumed->find("scale=1."), std::string::npos) << *resumed;
  platform::DispatchQueue::global()->waitUntilEmpty();
  EXPECT_EQ(pane()->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);

  // With the play-time allowance used up a resume asks the device nothing:
  // the next request it sees is the speed chosen after.
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  recordings_->onPauseButtonClick();
  EXPECT_TRUE(nextLine("PAUSE", from)) << replay_.output();
  const int32_t allowance = tool.limitTime.load();
  tool.limitTime = 0;
  recordings_->onPauseButtonClick();
  platform::DispatchQueue::global()->waitUntilEmpty();
  tool.limitTime = allowance;
  recordings_->onClickSpeed(10);
  const auto next = nextLine("PLAY range=", from);
  ASSERT_TRUE(next) << replay_.output();
  EXPECT_NE(next->find("scale=2."), std::string::npos) << *next;
}

}  // namespace
