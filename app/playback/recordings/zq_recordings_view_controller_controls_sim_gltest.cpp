// The recordings screen's speed and pause end to end under Xvfb: the screen
// and the app's playback model on tools/zeze_sim.py, as a
// "SDK3" recorder and as the video-management platform of
// tools/zeze_sim_platform.json, whose recording tools/rtsp_replay_server.py
// serves and logs each request's Scale and each PAUSE. A speed chosen on
// the screen reaches the replay server as the Scale its code stands for
// (4X as 204: four times, key frames only); pause and resume reach it as a
// PAUSE and a new PLAY, but for a resume once the play-time allowance is
// used up, which asks the device nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/kit/screens/kit_screens.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/recordings/zq_recordings_sim_test_support.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/foundation/dispatch.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using recordings_sim_test::kSimBase;
using recordings_sim_test::kSimChannel;
using recordings_sim_test::kSimPlatformDvrType;

// How the device is reached: a recorder logged in over "SDK3", or a channel
// of a video-management platform (DVR type 2) over its own login.
enum class ControlsPath { SDK3, Platform };

class RecordingsControlsSim : public recordings_sim_test::RecordingsSimTest,
                              public ::testing::WithParamInterface<ControlsPath> {
 protected:
  void SetUp() override {
    RecordingsSimTest::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam() == ControlsPath::SDK3)
      loginRecorder();
    else
      loginPlatform();
  }

  // The shared platform scenario on the simulator, logged in as its user
  // the way the app logs a LAN platform in, among the app's devices.
  void loginPlatform() {
    registerKitScreens();
    registerSectionScreens();
    std::ifstream in(std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim_platform.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json scenario = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(scenario.is_object());
    sim_.config(text.str());
    user_ = scenario.value("user", "");
    password_ = scenario.value("password", "");
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = sim_.port;
    row->ip = "127.0.0.1";
    row->port = sim_.port;
    row->deviceUserName = user_;
    row->password = password_;
    row->deviceName = "sim platform";
    device_ = std::make_shared<ZQDeviceInfoBean>();
    device_->setLocalDeviceInfo(row);
    device_->setDVRType(kSimPlatformDvrType);
    // Its recordings on the main stream, as the engine's own platform test
    // plays them: a sub stream's start is set up over UDP on this path.
    device_->setRecordingStreamType(1);
    ZQTalvexSDK::localLoginVMS(device_);
    ASSERT_NE(device_->userId2(), nullptr) << device_->lastErrorCode();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
  }

  // The device's recording served and the screen shown with the channel
  // in pane 0, playing from 10:00:11.
  void playChannel() {
    if (GetParam() == ControlsPath::SDK3)
      serve(kSimBase, kSimChannel);
    else
      serve(kSimBase, kSimChannel, user_, password_);
    ASSERT_NO_FATAL_FAILURE(openOnPicked(simChannel(), kSimBase + 11));
    ASSERT_GT(firstDrawn(0, 30).uploads, 0)
        << pane()->channelInfo->previewInfoBean()->lastRecordErrorCode();
  }
  ZQRecordingsViewController::Pane pane() {
    return recordings_->playbackModel->getRecordCellList()[0];
  }

  std::string user_, password_;  // the platform's login
};

TEST_P(RecordingsControlsSim, SpeedsReachTheReplayServerAsScalesAndPauseAsPause) {
  ASSERT_NO_FATAL_FAILURE(playChannel());
  size_t from = replay_.output().size();
  // How the PLAY's Scale begins, by path. "SDK3" sends 4X (11) as the
  // session's 15; the platform moves 11..13 up by 4 and sends the rest as
  // they are, so its 11 is 15 too: the screen's speeds ask both the same.
  struct Case {
    int32_t speed;
    const char *sdk3, *platform;
  } cases[] = {{10, "scale=2.", "scale=2."},
               {11, "scale=204.", "scale=204."},
               {7, "scale=0.25", "scale=0.25"},
               {9, "scale=1.", "scale=1."}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.speed);
    recordings_->speedPanel.onClickSpeed(c.speed);
    EXPECT_EQ(pane()->currentSpeed.load(), c.speed);
    const auto play = nextReplayLine("PLAY range=", from);
    ASSERT_TRUE(play) << replay_.output();
    const char *scale = GetParam() == ControlsPath::SDK3 ? c.sdk3 : c.platform;
    EXPECT_NE(play->find(scale), std::string::npos) << *play;
    platform::DispatchQueue::global()->waitUntilEmpty();
    EXPECT_EQ(pane()->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);
  }

  recordings_->toolButtons.onPauseButtonClick();
  EXPECT_TRUE(pane()->isPause.load());
  EXPECT_TRUE(nextReplayLine("PAUSE", from)) << replay_.output();
  recordings_->toolButtons.onPauseButtonClick();
  EXPECT_FALSE(pane()->isPause.load());
  const auto resumed = nextReplayLine("PLAY range=", from);
  ASSERT_TRUE(resumed) << replay_.output();
  EXPECT_NE(resumed->find("scale=1."), std::string::npos) << *resumed;
  platform::DispatchQueue::global()->waitUntilEmpty();
  EXPECT_EQ(pane()->channelInfo->previewInfoBean()->lastRecordErrorCode(), 0);

  // With the play-time allowance used up a resume asks the device nothing:
  // the next request it sees is the speed chosen after.
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  recordings_->toolButtons.onPauseButtonClick();
  EXPECT_TRUE(nextReplayLine("PAUSE", from)) << replay_.output();
  const int32_t allowance = tool.limitTime.load();
  tool.limitTime = 0;
  recordings_->toolButtons.onPauseButtonClick();
  platform::DispatchQueue::global()->waitUntilEmpty();
  tool.limitTime = allowance;
  recordings_->speedPanel.onClickSpeed(10);
  const auto next = nextReplayLine("PLAY range=", from);
  ASSERT_TRUE(next) << replay_.output();
  EXPECT_NE(next->find("scale=2."), std::string::npos) << *next;
}

INSTANTIATE_TEST_SUITE_P(Paths, RecordingsControlsSim,
                         ::testing::Values(ControlsPath::SDK3, ControlsPath::Platform),
                         [](const auto &info) {
                           return info.param == ControlsPath::SDK3 ? "SDK3" : "Platform";
                         });

}  // namespace
