#pragma once
// The live screen over the real stack: a camera of tools/zeze_sim.py whose
// channels hand out mounts of tools/rtsp_server.py (digest, admin), logged
// in over the facades, and a screen in a key window of 390 x 844. The
// screen's page is stopped, the model ended and the device logged out
// before the next test.

#include <gtest/gtest.h>

#include <QWidget>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "app/panes/zq_live_pane_rules.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace live_screen_sim_test {

// Whether tools/rtsp_server.py has `text` (a feature the test needs).
inline bool rtspServerHas(const std::string &text) {
  std::ifstream script(std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py");
  std::stringstream all;
  all << script.rdbuf();
  return all.str().find(text) != std::string::npos;
}

class LiveScreenSimTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  // The RTSP server with `serverArgs` beside its credentials, and a camera
  // of `channels` channels whose stream s (0..2) of channel c is the mount
  // `mount(c, s)`.
  void startCamera(const std::vector<std::string> &serverArgs, int channels,
                   const std::function<std::string(int, int)> &mount) {
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    app_.enter();
    entered_ = true;
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    std::vector<std::string> argv = {
        "/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py",
        "--auth",           "digest",
        "--user",           "admin",
        "--password",       "admin123"};
    argv.insert(argv.end(), serverArgs.begin(), serverArgs.end());
    ASSERT_TRUE(rtsp_.start(argv));
    const int rtspPort = rtsp_.waitPort();
    ASSERT_GT(rtspPort, 0) << rtsp_.errors();
    ASSERT_TRUE(sim_.start());
    nlohmann::json routes;
    for (int channel = 1; channel <= channels; ++channel)
      for (int stream = 0; stream < 3; ++stream)
        routes["GET /ZEZE/V1.0/Channels/" + std::to_string(channel) + "/Media/Video/Streams/" +
               std::to_string(stream) + "/LiveStreamURL"] = {
            {"json",
             zeze_app_test::envelope(0, {{"URL", "rtsp://127.0.0.1:" + std::to_string(rtspPort) +
                                                     mount(channel, stream)},
                                         {"LoginName", "admin"},
                                         {"PIN", "admin123"}})}};
    sim_.config(nlohmann::json{
        {"live_rsa", "refuse"},
        {"family_state",
         {{"system", {{"device_info", {{"DeviceType", 0}}}, {"channels", channels}}}}},
        {"routes",
         routes}}.dump());
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim camera");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
  }

  // The screen, its view loaded, in a key window of a tall phone's size.
  zq_live::ZQLiveModel &makeScreen() {
    window_ = std::make_unique<QWidget>();
    window_->resize(390, 844);
    zqkit::setKeyWindow(window_.get());
    screen_ = std::make_unique<ZQLiveViewController>(window_.get());
    screen_->resize(390, 844);
    screen_->loadViewIfNeeded();
    return *screen_->liveModel;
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

  live_sim_test::LiveSimApp app_;
  bool entered_ = false;
  testsupport::PeerProcess rtsp_;
  ns_RirIRE::zeze_test::SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<zq_live::ZQLiveModel> model_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ZQLiveViewController> screen_;
};

}  // namespace live_screen_sim_test
