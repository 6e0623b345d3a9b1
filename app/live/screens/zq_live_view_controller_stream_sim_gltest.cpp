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

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_sim_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "app/panes/zq_live_pane_rules.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

using zq_live::ZQLiveModel;

std::string streamSimMount(int streamType) { return "/live/1/" + std::to_string(streamType - 1); }

class LiveStreamSim : public live_screen_sim_test::LiveScreenSimTest {
 protected:
  void SetUp() override {
    if (!live_screen_sim_test::rtspServerHas("--channels"))
      GTEST_SKIP() << "tools/rtsp_server.py serves no channels";
    startCamera({"--channels", "1"}, 1, [](int, int stream) { return streamSimMount(stream + 1); });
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
};

TEST_F(LiveStreamSim, EachOptionMovesThePaneToItsStream) {
  ZQLiveModel &model = makeScreen();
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
    void (ZQLiveStreamPanel::*option[])() = {&ZQLiveStreamPanel::onstreamButton1Click,
                                             &ZQLiveStreamPanel::onstreamButton2Click,
                                             &ZQLiveStreamPanel::onstreamButton3Click};
    // A restart that finds the pane's lock taken by a picture being written
    // is dropped, as on the phone; the user taps again.
    for (int tap = 0; tap < 3; ++tap) {
      (screen_->streamPanel().*option[step.type - 1])();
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
  screen_->streamPanel().onstreamButton2Click();
  EXPECT_TRUE(model.waitUntilIdle(30));
  EXPECT_FALSE(rtsp_.waitLine("SESSION", std::chrono::milliseconds(1500))) << rtsp_.output();
}

}  // namespace
