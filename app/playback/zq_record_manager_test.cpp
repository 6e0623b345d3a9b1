// The playback model: panes, selection and pages, binding, each pane's
// start and stop under its stream lock and state and the controls by path,
// over the path table that writes calls down. The search and the playing
// time: zq_record_manager_search_test.cpp.
#include "app/playback/zq_record_manager.h"

#include <gtest/gtest.h>

#include "app/playback/zq_record_player_test_support.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

using namespace record_player_test;

class RecordManagerPanes : public RecordPlayerTest {
 protected:
  std::vector<Pane> panes() { return manager_->getRecordCellList(); }
  int completions() {
    std::lock_guard<std::mutex> g(doneLock_);
    return static_cast<int>(done_.size());
  }
  void watchCompletions() {
    manager_->setPlayBackCompletionBlock([this](const Pane &pane) {
      std::lock_guard<std::mutex> g(doneLock_);
      done_.push_back(pane);
    });
  }
  std::mutex doneLock_;
  std::vector<Pane> done_;
};

TEST_F(RecordManagerPanes, FourPanesAtNormalSpeedAndASafeSelection) {
  ASSERT_EQ(panes().size(), 4u);
  for (const Pane &pane : panes()) {
    EXPECT_EQ(pane->currentSpeed.load(), 9);
    EXPECT_EQ(pane->cellStatus.load(), 0u);
    EXPECT_NE(pane->videoRecord, nullptr);
  }
  EXPECT_EQ(manager_->getSelectRecordCell(), panes()[0]);
  for (int64_t bad : {int64_t{-1}, int64_t{4}}) {
    EXPECT_FALSE(manager_->selectRecordCellWithIndex(bad));
    EXPECT_TRUE(logged("Start playback=>Subscript (" + std::to_string(bad) + ") out of bounds"));
  }
  ASSERT_TRUE(manager_->selectRecordCellWithIndex(3));
  EXPECT_EQ(manager_->getSelectIndex(), 3);
  // The selected pane leaves the list: the first one is selected.
  manager_->initRecordCellList();
  EXPECT_EQ(manager_->getSelectIndex(), 0);
  EXPECT_EQ(manager_->getSelectRecordCell(), panes()[0]);
}

TEST_F(RecordManagerPanes, PagesFollowTheSelectionAndDeleteOnlyOnTheCurrentPage) {
  const auto all = panes();
  manager_->setScreenModel(1);
  ASSERT_TRUE(manager_->selectRecordCellWithIndex(2));
  EXPECT_EQ(manager_->getCurrentPageNum(), 2);
  EXPECT_EQ(manager_->getCurrentPageCellList(), std::vector<Pane>{all[2]});
  manager_->setScreenModel(4);
  EXPECT_EQ(manager_->getCurrentPageNum(), 0);
  EXPECT_EQ(manager_->getCurrentPageCellList(), all);
  manager_->setScreenModel(0);
  EXPECT_EQ(manager_->getCurrentPageNum(), 0);

  manager_->setScreenModel(1);
  Pane bound = bind(2, device(0, "SDK3"));
  Pane other = bind(3, device(0, "SDK3", 8));
  EXPECT_EQ(manager_->getStuffCellNum(), 2);
  manager_->deleteVideoCellWithIndex(3);  // page 3, not shown
  EXPECT_TRUE(logged("Illegal Delete"));
  EXPECT_EQ(panes()[3], other);
  manager_->deleteVideoCellWithIndex(2);
  manager_->waitUntilQueuesAreIdle();
  EXPECT_NE(panes()[2], bound);
  EXPECT_EQ(panes()[2]->cellStatus.load(), 0u);
  EXPECT_EQ(manager_->getStuffCellNum(), 1);
  manager_->exchangeLiveCellAtIndex(0, 3);
  EXPECT_EQ(panes()[0], other);
}

TEST_F(RecordManagerPanes, ChannelsBindToTheFirstEmptyPanesInDisplayOrder) {
  Device d = device(1, "SDK2");
  auto c1 = live_model_test::LiveModelTest::channel(d->deviceId(), 1);
  auto c2 = live_model_test::LiveModelTest::channel(d->deviceId(), 2);
  auto again = live_model_test::LiveModelTest::channel(d->deviceId(), 1);
  c1->previewInfoBean()->setLastErrorCode(5);
  manager_->addRecordCellListWithChannelInfoList({c1, c2, again}, "2024-03-05 12:00:00", false, 0);
  const auto all = panes();
  // Display order of four panes: 0, 2, 1, 3.
  EXPECT_EQ(all[0]->channelInfo, c1);
  EXPECT_EQ(all[2]->channelInfo, c2);
  EXPECT_EQ(all[1]->channelInfo, nullptr);  // the same channel again is not bound
  EXPECT_EQ(c1->previewInfoBean()->lastErrorCode(), 0);
  EXPECT_EQ(manager_->getStuffCellNum(), 2);
  EXPECT_EQ(*all[0]->selectDate, dateOf("2024-03-05 12:00:00"));
  EXPECT_EQ(*all[0]->queryRangeStartDate, dateOf("2024-03-05 10:00:00"));
  EXPECT_EQ(*all[0]->queryRangeEndDate, dateOf("2024-03-05 14:00:00"));
  EXPECT_FALSE(all[0]->isEnable.load());
  EXPECT_EQ(manager_->channelListFromCellList(all), (std::vector<Channel>{c1, c2}));
}

TEST_F(RecordManagerPanes, AFailedStartLeavesTheStateIdle) {
  Pane pane = bind(0, device(0, "SDK3"));
  paths_->failWith = 1544;
  manager_->startPlayWithRecordCellBean(pane);
  EXPECT_EQ(pane->channelInfo->recordStreamState(), 0);
  paths_->failWith = 0;
  manager_->startPlayWithRecordCellBean(pane);
  EXPECT_EQ(pane->channelInfo->recordStreamState(), 3);
  // A start of a playing pane stops its stream first.
  paths_->clear();
  manager_->startPlayWithRecordCellBean(pane);
  EXPECT_EQ(paths_->kinds(), (std::vector<std::string>{"stop SDK3", "start SDK3"}));
}

TEST_F(RecordManagerPanes, AStopDuringAStartStopsAtOnceAndAgainWhenTheStartEnds) {
  Pane pane = bind(0, device(0, "SDK3"));
  auto channel = pane->channelInfo;
  {
    std::lock_guard<std::mutex> starting(channel->recordStreamLock);
    channel->setRecordStreamState(1);
    manager_->stopPlayWithRecordCellBean(pane);
    EXPECT_TRUE(channel->cancelStartPlayBack());
    EXPECT_FALSE(manager_->player()->playbackCellSet().set().count(pane));
    // A second start meanwhile withdraws the stop.
    manager_->startPlayWithRecordCellBean(pane);
    EXPECT_FALSE(channel->cancelStartPlayBack());
    manager_->stopPlayWithRecordCellBean(pane);
    channel->setRecordStreamState(0);
  }
  paths_->clear();
  manager_->startPlayWithRecordCellBean(pane);  // "the running start" ends playing
  EXPECT_EQ(paths_->kinds(), (std::vector<std::string>{"start SDK3", "stop SDK3"}));
  EXPECT_FALSE(channel->cancelStartPlayBack());
  EXPECT_EQ(channel->recordStreamState(), 0);
}

TEST_F(RecordManagerPanes, AStartDuringAStopRestartsThePaneWhenTheStopEnds) {
  Pane pane = bind(0, device(0, "SDK3"));
  auto channel = pane->channelInfo;
  watchCompletions();
  {
    std::lock_guard<std::mutex> stopping(channel->recordStreamLock);
    channel->setRecordStreamState(2);
    manager_->startPlayWithRecordCellBean(pane);
    EXPECT_TRUE(channel->cancelStopPlayBack());
    channel->setRecordStreamState(3);
  }
  manager_->stopPlayWithRecordCellBean(pane);
  EXPECT_FALSE(channel->cancelStopPlayBack());
  EXPECT_EQ(channel->recordStreamState(), 3);
  EXPECT_EQ(paths_->kinds(), std::vector<std::string>{"start SDK3"});
  EXPECT_EQ(completions(), 2);  // the start's and the restart's
}

TEST_F(RecordManagerPanes, ControlsGoByTheChannelsPath) {
  Pane sdk3 = bind(0, device(1, "SDK3"));
  Pane vms = bind(1, device(2, "SDK3", 8));
  Pane sdk2 = bind(2, device(1, "SDK2", 9));
  manager_->playbackControl_Resume(sdk3->channelInfo);  // no stream: not sent
  manager_->playbackControl_Resume(vms->channelInfo);   // the platform: always
  manager_->playbackControl_Pause(sdk2->channelInfo);
  manager_->playbackControl_SetSpeed(vms->channelInfo, 10);
  EXPECT_EQ(paths_->kinds(),
            (std::vector<std::string>{"resume VMSSDK", "pause SDK2", "speed VMSSDK"}));
  // A stream the device cannot play keeps its code; no jump counts then.
  sdk3->channelInfo->previewInfoBean()->setLastRecordErrorCode(1544);
  EXPECT_FALSE(manager_->playbackControl_SetProgress(sdk3->channelInfo, tagVEXTALTime{}));
  EXPECT_EQ(sdk3->channelInfo->previewInfoBean()->lastRecordErrorCode(), 1544);
  sdk2->channelInfo->previewInfoBean()->setLastSectionErrorCode(4);
  EXPECT_TRUE(manager_->playbackControl_SetProgress(sdk2->channelInfo, tagVEXTALTime{}));
  EXPECT_EQ(sdk2->channelInfo->previewInfoBean()->lastSectionErrorCode(), 0);
  ZQPlayTimeAlertTool::shareInstance().limitTime = 0;
  paths_->clear();
  manager_->playbackControl_Resume(vms->channelInfo);
  EXPECT_TRUE(paths_->kinds().empty());
}

// The playback right is read from the channel list: a pane whose channel
// the list lacks, or holds without the right, is emptied, whatever the
// pane's own copy says.
TEST_F(RecordManagerPanes, PanesWithoutTheListsPlaybackRightAreEmptied) {
  ZQChannelInfoManger list;
  ZQChannelInfoManger::setShareInstance(&list);
  Device d = device(1, "SDK3");
  const auto listed = [&](int32_t index, int32_t permission) {
    auto c = live_model_test::LiveModelTest::channel(d->deviceId(), index);
    c->channelDetailInfo()->setDVRType(1);
    c->setPermission(permission);
    return c;
  };
  list.setChannelInfoList({listed(1, 4), listed(2, 1)});  // 4: a recorder's playback right
  std::vector<Pane> bound;
  for (int32_t index : {1, 2, 3}) {
    Pane pane = bind(static_cast<size_t>(index - 1), d, index);
    pane->channelInfo->channelDetailInfo()->setDVRType(1);
    pane->channelInfo->setPermission(0);  // a copy without rights
    bound.push_back(pane);
  }
  manager_->clearNoPermissionChlRecordCellList();
  EXPECT_EQ(bound[0]->cellStatus.load(), 1u);
  EXPECT_TRUE(bound[0]->channelInfo);
  for (size_t k : {size_t{1}, size_t{2}}) {
    EXPECT_EQ(bound[k]->cellStatus.load(), 0u) << k;
    EXPECT_FALSE(bound[k]->channelInfo) << k;
  }
  ZQChannelInfoManger::setShareInstance(nullptr);
}

TEST_F(RecordManagerPanes, ClearingStopsEveryPaneAndLeavesFourEmptyOnes) {
  Pane a = bind(0, device(0, "SDK3")), b = bind(3, device(0, "SDK2", 8));
  manager_->startPlayWithRecordCellBean(a);
  manager_->startPlayWithRecordCellBean(b);
  manager_->setOldRecordIndexPath(3);
  paths_->clear();
  manager_->clearNoFavoritesCellList();
  manager_->waitUntilQueuesAreIdle();
  auto kinds = paths_->kinds();
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"stop SDK2", "stop SDK3"}));
  EXPECT_EQ(a->channelInfo->recordStreamState(), 0);
  EXPECT_EQ(manager_->getStuffCellNum(), 0);
  EXPECT_EQ(panes().size(), 4u);
  EXPECT_EQ(manager_->oldRecordIndexPath(), 0);
  EXPECT_TRUE(manager_->searchMonthRecord(a, 2024, 6).empty());
  EXPECT_EQ(manager_->getFavoritesScreenNumber(), -1);
}

// Navigation and panels: what the channel picker is told the panes hold.
TEST_F(RecordManagerPanes, ChannelFlagsNameEachPanesChannelAndNothingMore) {
  const Pane held = bind(2, device(1, "SDK3"), 5);
  held->channelInfo->setRecordStreamState(3);
  const auto flags = manager_->channelFlagListFromRecordCellList();
  ASSERT_EQ(flags.size(), 4u);
  for (size_t i = 0; i < flags.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(flags[i]);
    EXPECT_NE(flags[i], held->channelInfo) << "a record of its own";
    EXPECT_EQ(flags[i]->deviceId(), i == 2 ? held->channelInfo->deviceId() : "");
    EXPECT_EQ(flags[i]->channelDetailInfo()->channelIndex(), i == 2 ? 5 : 0);
    EXPECT_EQ(flags[i]->recordStreamState(), 0);
  }
}

}  // namespace
