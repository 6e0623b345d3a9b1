// Exchanging two playing panes by a drag on the live screen, over the real
// stack: tools/zeze_sim.py's camera of two channels whose live streams are
// a mount of tools/rtsp_server.py, played through the facades. The server's
// session lines show that the exchange opens and closes no RTSP session,
// and both panes go on receiving pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/device/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "app/live/zq_live_pane_rules.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using zq_live::ZQLiveModel;
using zq_live::ZQPaneDragState;

bool dragSimServerLogsSessions() {
  std::ifstream script(std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py");
  std::stringstream text;
  text << script.rdbuf();
  return text.str().find("SESSION OPEN") != std::string::npos;
}

class LiveDragSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    if (!dragSimServerLogsSessions()) GTEST_SKIP() << "tools/rtsp_server.py logs no sessions";
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    app_.enter();
    entered_ = true;
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
    ASSERT_TRUE(rtsp_.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                             "--password", "admin123", "--size", "320x180"}));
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

  live_sim_test::LiveSimApp app_;
  bool entered_ = false;
  testsupport::PeerProcess rtsp_;
  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQLiveModel> model_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ZQLiveViewController> screen_;
};

TEST_F(LiveDragSim, ExchangingTwoPlayingPanesOpensAndClosesNoSession) {
  window_ = std::make_unique<QWidget>();
  window_->resize(390, 844);
  zqkit::setKeyWindow(window_.get());
  screen_ = std::make_unique<ZQLiveViewController>(window_.get());
  screen_->resize(390, 844);
  screen_->loadViewIfNeeded();
  ZQLiveModel &model = *screen_->liveModel;
  const auto records = model.getLiveCellList();
  for (int i = 0; i < 2; ++i) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device_->deviceId());
    channel->channelDetailInfo()->setChannelIndex(i + 1);
    records[i]->channelInfo = channel;
    records[i]->setDeviceInfo(device_);
    records[i]->liveIndex = i;
    records[i]->cellStatus = 1;
  }
  screen_->reloadAllView();
  model.startCurrentPageCell();
  ASSERT_TRUE(model.waitUntilIdle(30));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(rtsp_.waitLine("SESSION OPEN")) << rtsp_.output();
  const auto bothPlay = [&] {
    return live_sim_test::waitFor(
        [&] { return records[0]->hasFrameData.load() && records[1]->hasFrameData.load(); }, 20);
  };
  ASSERT_TRUE(bothPlay());

  ZQLivePaneGrid &grid = *screen_->collectionView;
  ZQLiveCollectionViewCell *lifted = grid.cellForItem(0);
  ASSERT_TRUE(lifted->handleLongPress(ZQPaneDragState::Began,
                                      QPointF(lifted->width() / 2.0, lifted->height() / 2.0)));
  const QPointF target = QRectF(grid.frameForItem(1)).center();
  for (int i = 0; i < 8; ++i)
    lifted->handleLongPress(ZQPaneDragState::Changed,
                            target - QPointF(lifted->geometry().topLeft()));
  lifted->handleLongPress(ZQPaneDragState::Ended, {});
  platform::mainQueue()->drain();
  ASSERT_EQ(model.getLiveCellList()[1], records[0]);
  ASSERT_EQ(model.getLiveCellList()[0], records[1]);

  records[0]->hasFrameData = false;
  records[1]->hasFrameData = false;
  EXPECT_TRUE(bothPlay());  // each stream still feeds its pane
  EXPECT_TRUE(model.waitUntilIdle(30));
  EXPECT_FALSE(rtsp_.waitLine("SESSION", std::chrono::milliseconds(1500))) << rtsp_.output();
}

}  // namespace
