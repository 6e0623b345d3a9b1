// The live model's page start and stop on the "SDK3" path over the real
// TALVEX_ stack: tools/zeze_sim.py plays a two-channel camera whose streams
// are mounts of tools/rtsp_server.py.
#include "app/live/zq_live_model_sim_test_support.h"

namespace {

class LiveStreamsSim : public live_sim_test::LiveSdk3Sim {
 protected:
  void SetUp() override {
    LiveSdk3Sim::SetUp();
    startRtsp();
    startDevice(2, [](int32_t) { return std::string("/h264"); });
  }
};

TEST_F(LiveStreamsSim, APageOfTwoChannelsPlaysAndStopsOnTheDevice) {
  model_ = zq_live::ZQLiveModel::initWithScreenModel(4);
  const auto cells = model_->getLiveCellList();
  for (int32_t i = 0; i < 2; ++i) bind(i, i + 1);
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
