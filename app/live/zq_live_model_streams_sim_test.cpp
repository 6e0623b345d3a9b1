// The live model's page start and stop on the "SDK3" path over the real
// TALVEX_ stack: tools/zeze_sim.py plays a two-channel camera whose streams
// are mounts of tools/rtsp_server.py.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/device/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using zq_live::ZQLiveModel;

class LiveStreamsSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    platform::Paths::setAppHome(scratch_.folder.path());
    if (const char *home = std::getenv("APP_HOME")) appHome_ = home;
    setenv("APP_HOME", scratch_.folder.path().c_str(), 1);
    ZQLiveModel::resetForTests();
    // The logout ends before the suite cleans the SDK up.
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
    ASSERT_TRUE(rtsp_.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                             "--password", "admin123"}));
    const int rtspPort = rtsp_.waitPort();
    ASSERT_GT(rtspPort, 0) << rtsp_.errors();
    ASSERT_TRUE(sim_.start());
    nlohmann::json routes;
    for (int channel = 1; channel <= 2; ++channel)
      for (int stream = 0; stream < 3; ++stream)
        routes["GET /ZEZE/V1.0/Channels/" + std::to_string(channel) + "/Media/Video/Streams/" +
               std::to_string(stream) + "/LiveStreamURL"] = {
            {"json", zeze_app_test::envelope(
                         0, {{"URL", "rtsp://127.0.0.1:" + std::to_string(rtspPort) + "/h264"},
                             {"LoginName", "admin"},
                             {"PIN", "admin123"}})}};
    sim_.config(nlohmann::json{
        {"live_rsa", "refuse"},
        {"family_state", {{"system", {{"device_info", {{"DeviceType", 0}}}, {"channels", 2}}}}},
        {"routes",
         routes}}.dump());
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim camera");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
  }
  void TearDown() override {
    if (model_) EXPECT_TRUE(model_->waitUntilIdle(30));
    model_.reset();
    ZQLiveModel::resetForTests();
    platform::mainQueue()->drain();
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    platform::Paths::setAppHome("");
    if (appHome_)
      setenv("APP_HOME", appHome_->c_str(), 1);
    else
      unsetenv("APP_HOME");
    ZQPublicUtil::useStorage(nullptr);
  }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::optional<std::string> appHome_;
  testsupport::PeerProcess rtsp_;
  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQLiveModel> model_;
};

TEST_F(LiveStreamsSim, APageOfTwoChannelsPlaysAndStopsOnTheDevice) {
  model_ = ZQLiveModel::initWithScreenModel(4);
  const auto cells = model_->getLiveCellList();
  for (int32_t i = 0; i < 2; ++i) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device_->deviceId());
    channel->channelDetailInfo()->setChannelIndex(i + 1);
    cells[i]->channelInfo = channel;
    cells[i]->setDeviceInfo(device_);
    cells[i]->liveIndex = i;
    cells[i]->cellStatus = 1;
  }
  model_->startCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto preview = cells[i]->channelInfo->previewInfoBean();
    EXPECT_EQ(preview->lastErrorCode(), 0);
    EXPECT_NE(preview->streamHandle1(), nullptr);
    EXPECT_EQ(preview->liveStreamType(), 2);  // four panes: the sub stream
    EXPECT_EQ(cells[i]->channelInfo->streamState(), 3);
  }

  model_->stopCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i]->channelInfo->previewInfoBean()->streamHandle1(), nullptr);
    EXPECT_EQ(cells[i]->channelInfo->streamState(), 0);
  }
}

}  // namespace
