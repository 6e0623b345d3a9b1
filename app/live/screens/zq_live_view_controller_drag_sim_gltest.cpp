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

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_sim_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_sim_test_support.h"
#include "app/panes/zq_live_pane_rules.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

using zq_live::ZQLiveModel;
using zq_live::ZQPaneDragState;

// Plays two channels in the first two panes, exchanges them by a simulated long press and watches
// both the model and the server's log. The setup starts the camera, or skips the test when the
// server logs no sessions. The test needs both streams open and showing pictures before the drag,
// since it afterwards takes silence in the log as proof.
class LiveDragSim : public live_screen_sim_test::LiveScreenSimTest {
 protected:
  void SetUp() override {
    if (!live_screen_sim_test::rtspServerHas("SESSION OPEN"))
      GTEST_SKIP() << "tools/rtsp_server.py logs no sessions";
    startCamera({"--size", "320x180"}, 2, [](int, int) { return std::string("/h264"); });
  }
};

TEST_F(LiveDragSim, ExchangingTwoPlayingPanesOpensAndClosesNoSession) {
  ZQLiveModel &model = makeScreen();
  const auto records = model.getLiveCellList();
  for (int i = 0; i < 2; ++i) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device_->deviceId());
    // Channel indexes count from 1 and `liveIndex` from 0, so record 0 plays channel 1.
    channel->channelDetailInfo()->setChannelIndex(i + 1);
    records[i]->channelInfo = channel;
    records[i]->setDeviceInfo(device_);
    records[i]->liveIndex = i;
    records[i]->cellStatus = 1;
  }
  screen_->reloadAllView();
  model.startCurrentPageCell();
  ASSERT_TRUE(model.waitUntilIdle(30));
  // One line is awaited for each pane, so both openings are accounted for before the drag.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(rtsp_.waitLine("SESSION OPEN")) << rtsp_.output();
  const auto bothPlay = [&] {
    return live_sim_test::waitFor(
        [&] { return records[0]->hasFrameData.load() && records[1]->hasFrameData.load(); }, 20);
  };
  ASSERT_TRUE(bothPlay());

  ZQLivePaneGrid &grid = *screen_->layoutPanel().collectionView;
  ZQLiveCollectionViewCell *lifted = grid.cellForItem(0);
  ASSERT_TRUE(lifted->handleLongPress(ZQPaneDragState::Began,
                                      QPointF(lifted->width() / 2.0, lifted->height() / 2.0)));
  const QPointF target = QRectF(grid.frameForItem(1)).center();
  // Each position is taken from the pane's current corner, as a real gesture would give it. A
  // grown pane covers only part of the distance in one move, hence the repeats.
  for (int i = 0; i < 8; ++i)
    lifted->handleLongPress(ZQPaneDragState::Changed,
                            target - QPointF(lifted->geometry().topLeft()));
  lifted->handleLongPress(ZQPaneDragState::Ended, {});
  // The end of the press only queues the drop; draining the queue runs it.
  platform::mainQueue()->drain();
  ASSERT_EQ(model.getLiveCellList()[1], records[0]);
  ASSERT_EQ(model.getLiveCellList()[0], records[1]);

  // Cleared so that only a picture arriving after the exchange can set the flags again.
  records[0]->hasFrameData = false;
  records[1]->hasFrameData = false;
  EXPECT_TRUE(bothPlay());  // each stream still feeds its pane
  EXPECT_TRUE(model.waitUntilIdle(30));
  // The bare word matches any session line, so 1.5 seconds without one rules out an opening as
  // well as a closing.
  EXPECT_FALSE(rtsp_.waitLine("SESSION", std::chrono::milliseconds(1500))) << rtsp_.output();
}

}  // namespace
