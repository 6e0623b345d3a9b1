#pragma once
// The live model over the real TALVEX_ stack: tools/zeze_sim.py plays a
// camera or recorder of N channels whose live streams are mounts of
// tools/rtsp_server.py (digest account admin/admin123), logged in on the
// "SDK3" facade; a scratch app folder and settings store; panes bound to
// the recorder's channels; and the pictures the panes hold, read under
// their lock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace live_sim_test {

using zq_live::ZQLiveModel;

// Polls `done` every 2 ms for at most `seconds` of real time.
inline bool waitFor(const std::function<bool()> &done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A pane's picture as tight I420 (empty while it holds none).
struct PanePicture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> i420;
};

inline PanePicture readPanePicture(ZQLiveCellBean &cell) {
  PanePicture out;
  std::lock_guard<std::mutex> hold(cell.lock);
  if (!cell.hasFrameData.load() || cell.picWith <= 0 || cell.picHeight <= 0) return out;
  out.width = cell.picWith;
  out.height = cell.picHeight;
  const size_t y = static_cast<size_t>(out.width) * out.height;
  const size_t uv = static_cast<size_t>(out.width / 2) * (out.height / 2);
  out.i420.resize(y + 2 * uv);
  std::memcpy(out.i420.data(), cell.pucDataY(), y);
  std::memcpy(out.i420.data() + y, cell.pucDataU(), uv);
  std::memcpy(out.i420.data() + y + uv, cell.pucDataV(), uv);
  return out;
}

// The app around a live model: a scratch app folder (documents with the
// recordings' "Save" folder, caches with "ThumbH265") and settings store,
// entered in SetUp and left in TearDown.
struct LiveSimApp {
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::optional<std::string> appHome;

  void enter() {
    ZQPublicUtil::useStorage(&store);
    platform::Paths::setAppHome(scratch.folder.path());
    if (const char *home = std::getenv("APP_HOME")) appHome = home;
    setenv("APP_HOME", scratch.folder.path().c_str(), 1);
    std::filesystem::create_directories(platform::Paths::documentsPath() + "/Save");
    std::filesystem::create_directories(platform::Paths::cachesPath() + "/ThumbH265");
    // The shared database follows the home both ways: one left in an
    // earlier test's removed folder refuses every write.
    ZQDataBase::reopenSharedForTests();
    ZQLiveModel::resetForTests();
  }
  // Waits for the model's work, then lets it go.
  static void endModel(std::shared_ptr<ZQLiveModel> &model) {
    if (model) {
      EXPECT_TRUE(model->waitUntilIdle(30));
    }
    model.reset();
    ZQLiveModel::resetForTests();
    platform::mainQueue()->drain();
  }
  void leave() {
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    platform::Paths::setAppHome("");
    if (appHome)
      setenv("APP_HOME", appHome->c_str(), 1);
    else
      unsetenv("APP_HOME");
    ZQDataBase::reopenSharedForTests();
    ZQPublicUtil::useStorage(nullptr);
  }
};

class LiveSdk3Sim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    app_.enter();
    // The logout ends before the suite cleans the SDK up.
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
  }
  void TearDown() override {
    app_.endModel(model_);
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    app_.leave();
  }

  // Starts the RTSP server with `options` added to its account options.
  void startRtsp(const std::vector<std::string> &options = {}) {
    std::vector<std::string> argv{
        "/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py",
        "--auth",           "digest",
        "--user",           "admin",
        "--password",       "admin123"};
    argv.insert(argv.end(), options.begin(), options.end());
    ASSERT_TRUE(rtsp_.start(argv));
    rtspPort_ = rtsp_.waitPort();
    ASSERT_GT(rtspPort_, 0) << rtsp_.errors();
  }

  // Starts the device of `channels` channels, channel c's streams on the
  // mount `mountOf(c)`, and logs it in on the "SDK3" facade; the record is
  // put in the device list.
  void startDevice(int32_t channels, const std::function<std::string(int32_t)> &mountOf,
                   int32_t deviceType = 0) {
    ASSERT_TRUE(sim_.start());
    nlohmann::json routes;
    for (int32_t channel = 1; channel <= channels; ++channel)
      for (int stream = 0; stream < 3; ++stream)
        routes["GET /ZEZE/V1.0/Channels/" + std::to_string(channel) + "/Media/Video/Streams/" +
               std::to_string(stream) + "/LiveStreamURL"] = {
            {"json",
             zeze_app_test::envelope(
                 0, {{"URL", "rtsp://127.0.0.1:" + std::to_string(rtspPort_) + mountOf(channel)},
                     {"LoginName", "admin"},
                     {"PIN", "admin123"}})}};
    sim_.config(nlohmann::json{
        {"live_rsa", "refuse"},
        {"family_state",
         {{"system", {{"device_info", {{"DeviceType", deviceType}}}, {"channels", channels}}}}},
        {"routes",
         routes}}.dump());
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim recorder");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);
  }

  // Pane `item` shows channel `index` (1-based) of the device.
  void bind(int64_t item, int32_t index) {
    const auto cell = model_->getLiveCellList().at(static_cast<size_t>(item));
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device_->deviceId());
    channel->channelDetailInfo()->setChannelIndex(index);
    cell->channelInfo = channel;
    cell->setDeviceInfo(device_);
    cell->liveIndex = static_cast<int32_t>(item);
    cell->cellStatus = 1;
  }

  // The device's channels `first`..`last` (1-based) added to the panes the
  // way the channel picker adds them.
  void addChannels(int32_t first, int32_t last) {
    ZQLiveModel::Channels channels;
    for (int32_t index = first; index <= last; ++index) {
      auto channel = std::make_shared<ZQChannelInfoBean>();
      channel->setDeviceId(device_->deviceId());
      channel->channelDetailInfo()->setChannelIndex(index);
      channels.push_back(channel);
    }
    model_->addLiveCellListWithChannelInfoList(channels, true);
  }

  LiveSimApp app_;
  ZQAppStorage &store_ = app_.store;
  testsupport::PeerProcess rtsp_;
  int rtspPort_ = 0;
  ns_RirIRE::zeze_test::SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQLiveModel> model_;
};

}  // namespace live_sim_test
