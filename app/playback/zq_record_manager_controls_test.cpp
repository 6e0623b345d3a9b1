// The playback model's controls: the speed code goes to the channel's
// path as the screen chose it (each path translates it for its device), and
// a resume wakes the page's panes of that channel and counts play time
// again only when the path left no error.
#include <gtest/gtest.h>

#include "app/playback/zq_record_player_test_support.h"

namespace {

using namespace record_player_test;

class RecordManagerControls : public RecordPlayerTest {};

TEST_F(RecordManagerControls, SpeedCodesGoToEachPathUnchanged) {
  const Pane panes[] = {bind(0, device(2, "SDK3", 8)), bind(1, device(1, "SDK3")),
                        bind(2, device(0, "SDK2", 9))};
  for (int64_t speed : {7, 8, 9, 10, 11})
    for (const Pane &pane : panes) manager_->playbackControl_SetSpeed(pane->channelInfo, speed);
  const std::vector<PathCall> calls = paths_->calls();
  ASSERT_EQ(calls.size(), 15u);
  const ZQRecordPath order[] = {ZQRecordPath::Platform, ZQRecordPath::SDK3, ZQRecordPath::SDK2};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].what, "speed");
    EXPECT_EQ(calls[i].path, order[i % 3]);
    EXPECT_EQ(calls[i].value, static_cast<int64_t>(7 + i / 3));
  }
}

TEST_F(RecordManagerControls, AResumeWakesThePanesOfItsChannelAndCountsOnlyWithoutAnError) {
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  struct Case {
    int32_t code;
    bool counts;
  } cases[] = {{0, true}, {5, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    tool.stopCountPlayTime();
    tool.limitTime = 600;
    const Device vms = device(2, "SDK3", 8);
    const Pane pane = bind(0, vms), other = bind(1, vms, 2);
    pane->isLongTimeNoTouch = other->isLongTimeNoTouch = true;
    pane->channelInfo->previewInfoBean()->setLastRecordErrorCode(c.code);
    manager_->playbackControl_Resume(pane->channelInfo);
    EXPECT_FALSE(pane->isLongTimeNoTouch.load());
    EXPECT_TRUE(other->isLongTimeNoTouch.load()) << "another channel";
    EXPECT_FALSE(tool.isCounting()) << "the count starts on the main queue";
    platform::mainQueue()->drain();
    EXPECT_EQ(tool.isCounting(), c.counts);
  }
  // The allowance used up: nothing at all.
  tool.stopCountPlayTime();
  paths_->clear();
  tool.limitTime = 0;
  const Pane pane = bind(0, device(2, "SDK3", 8));
  pane->isLongTimeNoTouch = true;
  manager_->playbackControl_Resume(pane->channelInfo);
  platform::mainQueue()->drain();
  EXPECT_TRUE(pane->isLongTimeNoTouch.load());
  EXPECT_TRUE(paths_->calls().empty());
  EXPECT_FALSE(tool.isCounting());
}

}  // namespace
