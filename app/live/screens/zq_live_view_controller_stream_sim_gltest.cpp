// The stream options of the live screen over the real stack: a camera of
// tools/zeze_sim.py whose channel hands out tools/rtsp_server.py's three
// mounts of one channel (main 1280x720, sub 640x360, third 352x288), played
// through the facades. Each option closes the running session, opens the
// chosen stream's and brings its pictures; the running option restarts
// nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/device/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "app/live/zq_live_pane_rules.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using zq_live::ZQLiveModel;

bool streamSimServerHasChannels() {
  std::ifstream script(std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py");
  std::stringstream text;
  text << script.rdbuf();
  return text.str().find("--channels") != std::string::npos;
}

std::string streamSimMount(int streamType) { return "/live/1/" + std::to_string(streamType - 1); }

class LiveStreamSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    if (!streamSimServerHasChannels()) GTEST_SKIP() << "tools/rtsp_server.py serves no channels";
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    app_.enter();
    entered_ = true;
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
    ASSERT_TRUE(rtsp_.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                             "--password", "admin123", "--channels", "1"}));
    const int rtspPort = rtsp_.waitPort();
    ASSERT_GT(rtspPort, 0) << rtsp_.errors();
    ASSERT_TRUE(sim_.start());
    nlohmann::json routes;
    for (int stream = 0; stream < 3; ++stream)
      routes["GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/" + std::to_string(stream) +
             "/LiveStreamURL"] = {
          {"json",
           zeze_app_test::envelope(0, {{"URL", "rtsp://127.0.0.1:" + std::to_string(rtspPort) +
                                                   streamSimMount(stream + 1)},
                                       {"LoginName", "admin"},
                                       {"PIN", "admin123"}})}};
    sim_.config(nlohmann::json{
        {"live_rsa", "refuse"},
        {"family_state", {{"system", {{"device_info", {{"DeviceType", 0}}}, {"channels", 1}}}}},
        {"routes",
         routes}}.dump());
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim camera");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
  }
  void TearDown() override {
    if (screen_ && screen_->liveModel) {
      model_ = screen_->liveModel;
      model_->stopCurrentPageCell();
      EXPECT_TRUE(model_->waitUntilIdle(30));
    }
    screen_.reset();
    window_.reset();
    zqkit::setKeyWindow(nullptr);
    live_sim_test::LiveSimApp::endModel(model_);
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    if (entered_) app_.leave();
    zq_live::ZQLivePaneGestures::shared().resetForTests();
  }

  // The next two session lines ("OPEN <mount>", "CLOSE <mount>").
  std::set<std::string> nextTwoSessions() {
    std::set<std::string> out;
    for (int i = 0; i < 2; ++i) {
      const auto line = rtsp_.waitLine("SESSION ");
      if (!line) break;
      out.insert(line->substr(0, line->find(' ', line->find(' ') + 1)));
    }
    return out;
  }
  bool picturesOfSize(const std::shared_ptr<ZQLiveCellBean> &pane, int width, int height) {
    return live_sim_test::waitFor(
        [&] {
          std::lock_guard<std::mutex> g(pane->lock);
          return pane->picWith == width && pane->picHeight == height;
        },
        20);
  }

  live_sim_test::LiveSimApp app_;
  bool entered_ = false;
  testsupport::PeerProcess rtsp_;
  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQLiveModel> model_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ZQLiveViewController> screen_;
};

TEST_F(LiveStreamSim, EachOptionMovesThePaneToItsStream) {
  window_ = std::make_unique<QWidget>();
  window_->resize(390, 844);
  zqkit::setKeyWindow(window_.get());
  screen_ = std::make_unique<ZQLiveViewController>(window_.get());
  screen_->resize(390, 844);
  screen_->loadViewIfNeeded();
  ZQLiveModel &model = *screen_->liveModel;
  const auto pane = model.getLiveCellList()[0];
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->setDeviceId(device_->deviceId());
  channel->channelDetailInfo()->setChannelIndex(1);
  channel->previewInfoBean()->setLiveStreamType(2);
  pane->channelInfo = channel;
  pane->setDeviceInfo(device_);
  pane->liveIndex = 0;
  pane->cellStatus = 1;
  model.selectLiveCellWithIndex(0);
  screen_->reloadAllView();
  model.startCurrentPageCell();
  ASSERT_TRUE(model.waitUntilIdle(30));
  ASSERT_TRUE(rtsp_.waitLine("SESSION OPEN " + streamSimMount(2))) << rtsp_.output();
  ASSERT_TRUE(picturesOfSize(pane, 640, 360));

  struct Step {
    int type, width, height;
  } steps[] = {{1, 1280, 720}, {3, 352, 288}, {2, 640, 360}};
  int running = 2;
  for (const Step &step : steps) {
    SCOPED_TRACE(step.type);
    void (ZQLiveViewController::*option[])() = {&ZQLiveViewController::onstreamButton1Click,
                                                &ZQLiveViewController::onstreamButton2Click,
                                                &ZQLiveViewController::onstreamButton3Click};
    // A restart that finds the pane's lock taken by a picture being written
    // is dropped, as on the phone; the user taps again.
    for (int tap = 0; tap < 3; ++tap) {
      (screen_.get()->*option[step.type - 1])();
      EXPECT_EQ(channel->previewInfoBean()->liveStreamType(), step.type);
      ASSERT_TRUE(model.waitUntilIdle(30));
      platform::mainQueue()->drain();
      if (channel->previewInfoBean()->liveStreamTypePlaying() == step.type) break;
    }
    const std::set<std::string> expected = {"CLOSE " + streamSimMount(running),
                                            "OPEN " + streamSimMount(step.type)};
    EXPECT_EQ(nextTwoSessions(), expected) << rtsp_.output();
    EXPECT_TRUE(picturesOfSize(pane, step.width, step.height));
    EXPECT_EQ(channel->previewInfoBean()->liveStreamTypePlaying(), step.type);
    running = step.type;
  }

  // The running option again: no session opens or closes.
  screen_->onstreamButton2Click();
  EXPECT_TRUE(model.waitUntilIdle(30));
  EXPECT_FALSE(rtsp_.waitLine("SESSION", std::chrono::milliseconds(1500))) << rtsp_.output();
}

}  // namespace
