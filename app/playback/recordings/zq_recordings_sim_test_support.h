#pragma once
// The recordings screen end to end over the real stack: the app in UTC with
// a simulated "SDK3" device (tools/zeze_sim.py) started, whose one recording
// tools/rtsp_replay_server.py serves from a recording whose pictures carry
// their index (tools/playback_fixture.py), and the screen in a key window of
// a tall phone's size opened as the channel picker opens it. A test's own
// SetUp logs its device in on the simulator into `device_`. The streams end
// before the screen, the model and the login go.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/playback/recordings/recordings_screens.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_player.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

namespace recordings_sim_test {

constexpr int kSimSeconds = 90;           // the recording and its one segment
constexpr int kSimChannel = 1;            // the pane's channel, as the channel list keeps it
constexpr int64_t kSimBase = 1699956000;  // 2023-11-14 10:00:00 UTC

// The DVR type of a video-management platform's devices: logged out by
// the platform's facade.
constexpr int32_t kSimPlatformDvrType = 2;

// A time as the channel picker hands it on.
inline std::string simText(int64_t seconds) {
  return ZQPublicUtil::getDateStringWithTimeStruct(
      ZQPublicUtil::getTimeStructWithTimestamp(seconds));
}

// The picture the render tick drew last: it goes through the screen's
// shared drawing buffer.
struct SimDrawn {
  int uploads = 0;
  int index = -1;  // painted into its top left corner
};

class RecordingsSimTest : public ::testing::Test {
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
    registerRecordingsScreens();
    ASSERT_FALSE(recording_.path().empty());
    ASSERT_TRUE(sim_.start());
  }
  void TearDown() override {
    if (recordings_ && recordings_->playbackModel) {
      const auto model = recordings_->playbackModel;
      model->stopRecordWithArray(model->getRecordCellList());
      if (auto standIn = std::dynamic_pointer_cast<zq_playback::ZQRecordManager>(model))
        standIn->waitUntilQueuesAreIdle();
    }
    platform::DispatchQueue::global()->waitUntilEmpty();
    recordings_ = nullptr;
    std::shared_ptr<zq_live::ZQLiveModel> live = std::move(liveModel_);
    window_.reset();
    live_sim_test::LiveSimApp::endModel(live);
    zq_playback::ZQRecordManager::resetCurrentForTests();
    zq_playback::ZQRecordPlayer::resetCurrentForTests();
    platform::mainQueue()->drain();
    if (device_ && device_->DVRType() == kSimPlatformDvrType)
      ZQTalvexSDK::logout(ZQTalvexSDK::Login::Platform, device_);
    else if (device_)
      ZQTalvexSDK::logoutSDK3(device_);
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

  // A four-channel recorder logged in over "SDK3" and among the app's
  // devices, beside the kit's screens and those registerSectionScreens()
  // adds.
  void loginRecorder() {
    registerKitScreens();
    registerSectionScreens();
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4}}})");
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim recorder");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
  }

  // The device's one recording, from `base` (UTC seconds) on, served at
  // the record address of channel `wireChannel` (a camera's one channel is
  // 0 on the wire, a recorder's channel 1 is 1) to the login's user.
  // The screens of another section that loginRecorder() registers beside
  // the kit's: none for the recordings screen alone; a test of a section
  // that opens it from its own screen adds that section's.
  virtual void registerSectionScreens() {}

  // The GOP of the recording's second `at` (UTC seconds).
  int gopOf(double at) const {
    return static_cast<int>((at - static_cast<double>(base_)) * testsupport::kRecordingRate) /
           testsupport::kRecordingGop;
  }
  // The picture of the playing screen, left in TALVEX_SHOT_DIR when set.
  void shot(const char *name) {
    const char *dir = std::getenv("TALVEX_SHOT_DIR");
    if (!dir || !*dir || !window_) return;
    const std::string path = std::string(dir) + "/" + name + ".png";
    EXPECT_TRUE(window_->grab().save(QString::fromStdString(path))) << path;
  }

  void serve(int64_t base, int wireChannel, const std::string &user = "admin",
             const std::string &password = "admin123") {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    ASSERT_TRUE(replay_.start({"/usr/bin/python3", script, "--user", user, "--password", password,
                               "--mount", "/record/" + std::to_string(wireChannel), "--file",
                               recording_.path(), "--base", std::to_string(base)}));
    const int port = replay_.waitPort();
    ASSERT_GT(port, 0) << replay_.errors();
    sim_.config(R"({"stream_base": "rtsp://127.0.0.1:)" + std::to_string(port) +
                R"(", "records": [{"FileName": "rec", "RecordType": 128, "Begin": )" +
                std::to_string(base) + R"(, "End": )" + std::to_string(base + kSimSeconds) + "}]}");
    base_ = base;
  }
  // Channel 1 of the device, online, as the channel list keeps it.
  std::shared_ptr<ZQChannelInfoBean> simChannel() {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device_->deviceId());
    channel->setPermission(-1);
    channel->channelDetailInfo()->setChannelIndex(kSimChannel);
    channel->channelDetailInfo()->setChannelName("CH 1");
    channel->channelDetailInfo()->setDVRType(device_->DVRType());
    channel->channelDetailInfo()->setStatusCode(1);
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
  // The app's screen (with the app's model) in the key window, handed
  // `channel` from `at` (UTC seconds) in one pane as the channel picker
  // hands it. The choice arrives while the screen is covered; it plays once
  // the screen is shown.
  void openOnPicked(const std::shared_ptr<ZQChannelInfoBean> &channel, int64_t at) {
    QWidget &host = window();
    recordings_ = new ZQRecordingsViewController(&host);
    recordings_->resize(host.size());
    recordings_->loadViewIfNeeded();
    ASSERT_TRUE(std::dynamic_pointer_cast<zq_playback::ZQRecordManager>(recordings_->playbackModel))
        << "the app's model";
    platform::UserInfo info;
    info.setObject("bean", std::make_shared<ZQRecordingsViewController::Channels>(
                               ZQRecordingsViewController::Channels{channel}));
    info.set("time", platform::Value(simText(at)));
    info.set("isSingle", platform::Value(std::string("NO")));
    platform::NotificationCenter::defaultCenter().post(zqnotice::kStartPlaybackList, nullptr, info);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }

  // The next whole line the replay server printed from `from` on that
  // begins with `start`, waited for up to `seconds`; `from` moves past it.
  std::optional<std::string> nextReplayLine(const std::string &start, size_t &from,
                                            double seconds = 15) {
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
        seconds);
    from = after;
    return found;
  }
  // The render tick's uploads to pane `item`'s view so far.
  int uploads(int64_t item) {
    ZQLiveCollectionViewCell *cell = recordings_->views.collectionView()->cellForItem(item);
    OpenGLView20 *gl = cell ? cell->playerView->renderer() : nullptr;
    return gl ? gl->uploadCount() : 0;
  }
  // Pumps until the render tick has drawn pane `item`: the uploads to its
  // view and the index of the picture drawn first.
  SimDrawn firstDrawn(int64_t item, double seconds) {
    SimDrawn drawn;
    platform::ui::pumpUntil([&] { return uploads(item) > 0; }, seconds);
    drawn.uploads = uploads(item);
    if (drawn.uploads > 0)
      drawn.index = testsupport::paintedFrameIndex(
          recordings_->render.displayData, testsupport::kRecordingWidth,
          testsupport::kRecordingWidth, testsupport::kRecordingHeight);
    return drawn;
  }

  live_sim_test::LiveSimApp app_;
  std::optional<std::string> tz_;
  ZQChannelInfoManger channels_;
  testsupport::PlaybackRecording recording_{"h264", kSimSeconds};
  ns_RirIRE::zeze_test::SimDevice sim_;
  testsupport::PeerProcess replay_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  int64_t base_ = 0;  // where the recording served begins
  std::unique_ptr<QWidget> window_;
  ZQRecordingsViewController *recordings_ = nullptr;  // the window's
  // The model of a live screen the test made in the window: it ends after
  // the window, as the app ends it.
  std::shared_ptr<zq_live::ZQLiveModel> liveModel_;
};

}  // namespace recordings_sim_test
