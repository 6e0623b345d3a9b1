// The recordings screen end to end under Xvfb, over the real stack: the
// screen and the playback model the app makes (the stand-in) on a
// simulated "SDK3" recorder (tools/zeze_sim.py) whose recordings
// tools/rtsp_replay_server.py serves from a recording whose pictures carry
// their index (tools/playback_fixture.py). A pane handed to the screen as
// the channel picker hands it plays from the key frame before its time,
// drawn by the render tick, and the time line follows it; the live
// screen's playback button opens the screen on one pane an hour back that
// plays. With TALVEX_SHOT_DIR set, each test leaves a picture of the
// playing screen there.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/kit_screens.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/live_screens.h"
#include "app/live/screens/open_gl_view20.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model.h"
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
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

namespace {

using testsupport::kRecordingGop;
using testsupport::kRecordingRate;

constexpr int kSimSeconds = 90;  // the recording and its one segment
constexpr int kSimChannel = 1;

std::string simText(int64_t seconds) {
  return ZQPublicUtil::getDateStringWithTimeStruct(
      ZQPublicUtil::getTimeStructWithTimestamp(seconds));
}

// The picture the render tick drew last: it goes through the screen's
// shared drawing buffer.
struct SimDrawn {
  int uploads = 0;
  int index = -1;  // painted into its top left corner
};

class RecordingsScreenSim : public ::testing::Test {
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
    // The streams end before the screen, the model and the login go.
    if (recordings_ && recordings_->playbackModel) {
      const auto model = recordings_->playbackModel;
      model->stopRecordWithArray(model->getRecordCellList());
      if (auto standIn = std::dynamic_pointer_cast<zq_playback::ZQRecordManagerStandIn>(model))
        standIn->waitUntilQueuesAreIdle();
    }
    recordings_ = nullptr;
    std::shared_ptr<zq_live::ZQLiveModel> live = live_ ? live_->liveModel : nullptr;
    window_.reset();
    live_sim_test::LiveSimApp::endModel(live);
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

  // The recorder's one recording, from `base` (UTC seconds) on, served at
  // channel 1's record address.
  void serve(int64_t base) {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    ASSERT_TRUE(replay_.start({"/usr/bin/python3", script, "--user", "admin", "--password",
                               "admin123", "--mount", "/record/" + std::to_string(kSimChannel),
                               "--file", recording_.path(), "--base", std::to_string(base)}));
    const int port = replay_.waitPort();
    ASSERT_GT(port, 0) << replay_.errors();
    sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) +
                R"(", "records": [{"FileName": "rec", "RecordType": 128, "Begin": )" +
                std::to_string(base) + R"(, "End": )" + std::to_string(base + kSimSeconds) + "}]}");
    base_ = base;
  }
  // Channel 1 of the recorder, as the channel list keeps it.
  std::shared_ptr<ZQChannelInfoBean> simChannel() {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device_->deviceId());
    channel->setPermission(-1);
    channel->channelDetailInfo()->setChannelIndex(kSimChannel);
    channel->channelDetailInfo()->setChannelName("CH 1");
    channel->channelDetailInfo()->setDVRType(device_->DVRType());
    channel->channelDetailInfo()->setStatusCode(1);  // online
    channels_.setChannelInfoList({channel});
    return channel;
  }
  // The key window of a tall phone's size.
  QWidget &window() {
    window_ = std::make_unique<QWidget>();
    window_->resize(390, 844);
    zqkit::setKeyWindow(window_.get());
    return *window_;
  }

  // Pumps until the render tick has drawn pane `item`: the uploads to its
  // view and the index of the picture drawn first.
  SimDrawn firstDrawn(int64_t item, double seconds) {
    SimDrawn drawn;
    ZQLiveCollectionViewCell *cell = recordings_->collectionView()->cellForItem(item);
    OpenGLView20 *gl = cell ? cell->playerView->renderer() : nullptr;
    if (!gl) return drawn;
    platform::ui::pumpUntil([&] { return gl->uploadCount() > 0; }, seconds);
    drawn.uploads = gl->uploadCount();
    if (drawn.uploads > 0)
      drawn.index = testsupport::paintedFrameIndex(
          recordings_->displayData, testsupport::kRecordingWidth, testsupport::kRecordingWidth,
          testsupport::kRecordingHeight);
    return drawn;
  }
  // The GOP of the recording's second `at` (UTC seconds).
  int gopOf(double at) const {
    return static_cast<int>((at - static_cast<double>(base_)) * kRecordingRate) / kRecordingGop;
  }
  // The picture of the playing screen, left in TALVEX_SHOT_DIR when set.
  void shot(const char *name) {
    const char *dir = std::getenv("TALVEX_SHOT_DIR");
    if (!dir || !*dir || !window_) return;
    const std::string path = std::string(dir) + "/" + name + ".png";
    EXPECT_TRUE(window_->grab().save(QString::fromStdString(path))) << path;
  }

  live_sim_test::LiveSimApp app_;
  std::optional<std::string> tz_;
  ZQChannelInfoManger channels_;
  testsupport::PlaybackRecording recording_{"h264", kSimSeconds};
  ns_RirIRE::zeze_test::SimDevice sim_;
  testsupport::PeerProcess replay_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  int64_t base_ = 0;
  std::unique_ptr<QWidget> window_;
  ZQRecordingsViewController *recordings_ = nullptr;  // the window's
  ZQLiveViewController *live_ = nullptr;              // the window's
};

TEST_F(RecordingsScreenSim, APaneFromThePickerPlaysAndTheLineFollowsIt) {
  constexpr int64_t kBase = 1699956000;  // 2023-11-14 10:00:00 UTC
  serve(kBase);
  QWidget &host = window();
  recordings_ = new ZQRecordingsViewController(&host);
  recordings_->resize(host.size());
  recordings_->loadViewIfNeeded();
  ASSERT_TRUE(
      std::dynamic_pointer_cast<zq_playback::ZQRecordManagerStandIn>(recordings_->playbackModel))
      << "the app's model";
  // The picker's choice arrives while the screen is covered; it plays once
  // the screen is shown.
  platform::UserInfo info;
  info.setObject("bean", std::make_shared<ZQRecordingsViewController::Channels>(
                             ZQRecordingsViewController::Channels{simChannel()}));
  info.set("time", platform::Value(simText(kBase + 11)));
  info.set("isSingle", platform::Value(std::string("NO")));
  platform::NotificationCenter::defaultCenter().post(zqnotice::kStartPlaybackList, nullptr, info);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

  const SimDrawn first = firstDrawn(0, 30);
  const auto pane = recordings_->playbackModel->getRecordCellList()[0];
  EXPECT_TRUE(recordings_->collectionView()->cellForItem(0)->deviceOffLineLabel->isHidden());
  ASSERT_GT(first.uploads, 0) << pane->channelInfo->previewInfoBean()->lastRecordErrorCode();
  EXPECT_EQ(pane->picWith, testsupport::kRecordingWidth);
  EXPECT_EQ(pane->picHeight, testsupport::kRecordingHeight);
  EXPECT_EQ(first.index / kRecordingGop, gopOf(kBase + 11)) << first.index;

  // The line moves on with the pictures: the time under its middle stays
  // within a second or so of the picture drawn.
  std::optional<double> middle;
  int index = -1;
  platform::ui::pumpUntil(
      [&] {
        middle = recordings_->middleDateFromLabels_();
        index = testsupport::paintedFrameIndex(
            recordings_->displayData, testsupport::kRecordingWidth, testsupport::kRecordingWidth,
            testsupport::kRecordingHeight);
        return middle && *middle >= kBase + 16;
      },
      20);
  ASSERT_TRUE(middle);
  EXPECT_GE(*middle, kBase + 16);
  EXPECT_NEAR(*middle, kBase + static_cast<double>(index) / kRecordingRate, 2.5) << index;
  EXPECT_TRUE(recordings_->timeLineTimer);
  EXPECT_TRUE(recordings_->proofreadTimer);
  shot("recordings.sim_playing");
}

TEST_F(RecordingsScreenSim, LivesPlaybackButtonOpensOnePaneAnHourBackThatPlays) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  serve(now - 3600 - 11);
  const auto channel = simChannel();
  QWidget &host = window();
  auto *menu = new platform::ui::SideMenuContainer(&host);
  menu->resize(host.size());
  menu->setContentViewController(new platform::ui::ViewController);
  live_ = new ZQLiveViewController(menu);
  live_->resize(host.size());
  live_->loadViewIfNeeded();
  live_->liveModel->addLiveCellListWithChannelInfoList({channel}, false);
  live_->liveModel->selectLiveCellWithIndex(0);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  live_->onPlayBackButtonClick();

  auto *section = dynamic_cast<platform::ui::NavigationController *>(menu->contentViewController());
  ASSERT_TRUE(section);
  recordings_ = dynamic_cast<ZQRecordingsViewController *>(section->topViewController());
  ASSERT_TRUE(recordings_);
  platform::ui::pumpFor(0.1);
  EXPECT_EQ(recordings_->recordScreenNumberState, 1u);
  const auto pane = recordings_->playbackModel->getSelectRecordCell();
  ASSERT_TRUE(pane && pane->channelInfo);
  EXPECT_EQ(pane->channelInfo->channelDetailInfo()->channelIndex(), kSimChannel);
  const auto start = ZQPublicUtil::getDateWithGregorianDateString(recordings_->liveTime);
  ASSERT_TRUE(start) << recordings_->liveTime;
  EXPECT_NEAR(*start, static_cast<double>(now - 3600), 5);

  const SimDrawn first = firstDrawn(recordings_->playbackModel->getSelectIndex(), 30);
  ASSERT_GT(first.uploads, 0) << pane->channelInfo->previewInfoBean()->lastRecordErrorCode();
  EXPECT_EQ(first.index / kRecordingGop, gopOf(*start)) << first.index;
  shot("recordings.sim_from_live");
}

}  // namespace
