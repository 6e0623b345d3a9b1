// The live model end to end on the two other TalVEX paths: the platform
// path (DVR type 2, tools/zeze_sim.py playing the platform of
// tools/zeze_sim_platform.json) and the demo device served from a content
// network (a private nginx RTMP server playing an FLV file). Each page
// plays, shows pictures, and its stop closes the streams and frees the
// planes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "player/rtmp/rtmp_test_support.h"

namespace {

// Plays one channel per test against servers on this machine and follows it from the start of a
// page to the release of its picture memory. Each test prepares a device, binds a channel to a
// model of four panes and calls playsAndStops with a function that picks the stream handle its
// path uses: `streamHandle2` for the platform, `streamHandle1` for the content network. The RTSP
// server started in SetUp supplies the platform test's video.
class LiveE2ePaths : public live_sim_test::LiveSdk3Sim {
 protected:
  void SetUp() override {
    LiveSdk3Sim::SetUp();
    startRtsp();
  }
  void TearDown() override {
    // Set by the platform test alone. Its model is ended before the logout, so no pane still uses
    // the login when it goes.
    if (platform_) {
      live_sim_test::LiveSimApp::endModel(model_);
      ZQTalvexSDK::logout(ZQTalvexSDK::Login::Platform, platform_);
    }
    LiveSdk3Sim::TearDown();
  }

  // Plays the bound panes of the page, waits for a picture in each, stops
  // the page: streams closed (the path's handle by `handleOf`), state 0,
  // planes freed.
  template <class HandleOf>
  void playsAndStops(HandleOf handleOf) {
    zq_live::ZQLiveModel::Cells shown;
    for (const auto &cell : model_->getCurrentPageCellList())
      if (cell->cellStatus.load() == 1) shown.push_back(cell);
    // With no bound pane the loops below would check nothing and the test would pass.
    ASSERT_FALSE(shown.empty());
    model_->startCurrentPageCell();
    // The stream state is read only once the model's work has come to rest.
    ASSERT_TRUE(model_->waitUntilIdle(30));
    for (const auto &cell : shown) {
      const auto preview = cell->channelInfo->previewInfoBean();
      EXPECT_EQ(preview->lastErrorCode(), 0);
      EXPECT_NE(handleOf(*preview), nullptr);
      // 3 is the playing state; the 0 expected after the stop is idle.
      EXPECT_EQ(cell->channelInfo->streamState(), 3);
    }
    // An open stream has not yet delivered a picture, so the panes are polled until each has one.
    EXPECT_TRUE(live_sim_test::waitFor(
        [&] {
          for (const auto &cell : shown)
            if (live_sim_test::readPanePicture(*cell).i420.empty()) return false;
          return true;
        },
        15));
    model_->stopCurrentPageCell();
    ASSERT_TRUE(model_->waitUntilIdle(30));
    for (const auto &cell : shown) {
      EXPECT_EQ(handleOf(*cell->channelInfo->previewInfoBean()), nullptr);
      EXPECT_EQ(cell->channelInfo->streamState(), 0);
      EXPECT_FALSE(cell->planesAllocated());
    }
  }

  std::shared_ptr<ZQDeviceInfoBean> platform_;
};

std::string e2ePathsPlatformScenario() {
  // The path starts at the source folder, so the working directory of the test run does not
  // matter.
  std::ifstream f(std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_sim_platform.json");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST_F(LiveE2ePaths, PlatformChannelsPlayAndStop) {
  ASSERT_TRUE(sim_.start());
  sim_.config(e2ePathsPlatformScenario());
  nlohmann::json routes;
  // Stream numbers 0 to 3 all lead to the same video, so the test does not depend on which one the
  // model asks for.
  for (int stream = 0; stream < 4; ++stream)
    routes["GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/" + std::to_string(stream) +
           "/LiveStreamURL"] = {
        {"json", zeze_app_test::envelope(
                     0, {{"URL", "rtsp://127.0.0.1:" + std::to_string(rtspPort_) + "/h264"},
                         {"LoginName", "admin"},
                         {"PIN", "admin123"}})}};
  sim_.config(nlohmann::json{{"live_rsa", "refuse"}, {"routes", routes}}.dump());
  platform_ = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->ip = "127.0.0.1";
  row->port = sim_.port;
  row->deviceUserName = "operator";
  row->password = "op-Pass12";
  row->deviceName = "platform";
  row->rowid = 77;
  platform_->setLocalDeviceInfo(row);
  platform_->setDVRType(2);
  ZQTalvexSDK::localLoginVMS(platform_);
  ASSERT_NE(platform_->userId2(), nullptr) << platform_->lastErrorCode();
  // The channel below carries only the device's id; the device itself is found through this list.
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(platform_);

  model_ = zq_live::ZQLiveModel::initWithScreenModel(4);
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->setDeviceId(platform_->deviceId());
  channel->channelDetailInfo()->setChannelIndex(1);
  channel->channelDetailInfo()->setDVRType(2);
  model_->addLiveCellListWithChannelInfoList({channel}, true);
  playsAndStops([](ZQPreviewInfoBean &p) { return p.streamHandle2(); });
}

TEST_F(LiveE2ePaths, TheDemoDevicesContentNetworkChannelPlaysAndStops) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char vod[] = "/tmp/live_e2e_cdn_XXXXXX";
  ASSERT_NE(mkdtemp(vod), nullptr);
  ASSERT_EQ(rtmp_test::MakeAvFlv(std::string(vod) + "/av.flv"), 0);
  rtmp_test::Nginx cdn;
  ASSERT_TRUE(cdn.Start(vod));
  startDevice(2, [](int32_t) { return std::string("/h264"); });
  auto row = device_->localDeviceInfo();
  // The device itself is an ordinary simulated one; these two flags turn its channel to the
  // content network.
  row->isDemo = true;
  row->isDemoSuppurtCdn = true;

  model_ = zq_live::ZQLiveModel::initWithScreenModel(4);
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->setDeviceId(device_->deviceId());
  channel->channelDetailInfo()->setChannelIndex(1);
  channel->channelDetailInfo()->setDemoChannelurl(cdn.Url("vod", "av.flv"));
  model_->addLiveCellListWithChannelInfoList({channel}, true);
  playsAndStops([](ZQPreviewInfoBean &p) { return p.streamHandle1(); });
  // A failed ASSERT inside playsAndStops returns only from that helper, so this cleanup still
  // runs. The server stops before the folder it serves is deleted.
  cdn.Stop();
  std::filesystem::remove_all(vod);
}

}  // namespace
