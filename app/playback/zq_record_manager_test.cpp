// The playback model: panes, selection and pages, binding, each pane's
// start and stop under its stream lock and state and the controls by path,
// over the path table that writes calls down. The search and the playing
// time: zq_record_manager_search_test.cpp.
#include "app/playback/zq_record_manager.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <sstream>
#include <thread>

#include "app/facade/zq_facade_neighbours.h"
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
  // The selected pane leaves the list: the first one is selected. Four
  // panes whatever the page holds.
  manager_->setScreenModel(9);
  manager_->initRecordCellList();
  EXPECT_EQ(panes().size(), 4u);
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
  // Grid order of a short list: what lies outside it is skipped.
  const auto now = panes();
  EXPECT_EQ(manager_->sortRecordCellList({now[0], now[1], now[2]}, 4),
            (std::vector<Pane>{now[0], now[2], now[1]}));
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

// ---- overlapping starts and stops of one pane

// The engine's start and stop written down; each start leaves the next
// scripted code (0: the stream plays). The call asked to hold says so and
// waits in the engine, holding the pane's stream lock, until let go.
class ScriptedPlayer : public ZQRecordPlayer {
 public:
  void startPlayBackWithRecordCellBean(const Pane &pane, const tagVEXTALTime &,
                                       const Device &) override {
    int32_t code = 0;
    {
      std::lock_guard<std::mutex> g(lock_);
      calls_.push_back("start");
      if (!codes_.empty()) {
        code = codes_.front();
        codes_.erase(codes_.begin());
      }
    }
    pane->channelInfo->previewInfoBean()->setLastRecordErrorCode(code);
    holdIf("start");
  }
  void stopPlayback(const Pane &) override {
    {
      std::lock_guard<std::mutex> g(lock_);
      calls_.push_back("stop");
    }
    holdIf("stop");
  }

  void script(std::vector<int32_t> codes) {
    std::lock_guard<std::mutex> g(lock_);
    codes_ = std::move(codes);
  }
  // Runs `call` on a thread of its own until it holds in the engine's `what`.
  void runHeld(const std::string &what, std::function<void()> call) {
    {
      std::lock_guard<std::mutex> g(lock_);
      hold_ = what;
      held_ = false;
    }
    thread_ = std::thread(std::move(call));
    std::unique_lock<std::mutex> g(lock_);
    ASSERT_TRUE(moved_.wait_for(g, std::chrono::seconds(10), [this] { return held_; }));
  }
  // Lets the held call go on and waits until it has ended.
  void letGo() {
    {
      std::lock_guard<std::mutex> g(lock_);
      hold_.clear();
      held_ = false;
    }
    moved_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> g(lock_);
    return calls_;
  }

 private:
  void holdIf(const std::string &what) {
    std::unique_lock<std::mutex> g(lock_);
    if (hold_ != what || held_) return;
    held_ = true;
    moved_.notify_all();
    moved_.wait(g, [this] { return !held_; });
  }
  std::mutex lock_;
  std::condition_variable moved_;
  std::vector<int32_t> codes_;
  std::vector<std::string> calls_;
  std::string hold_;
  bool held_ = false;
  std::thread thread_;
};

class RecordManagerStreams : public RecordManagerPanes {
 protected:
  // A model over a scripted engine in place of the fixture's.
  void useScriptedPlayer() {
    player_ = std::make_shared<ScriptedPlayer>();
    manager_ = zq_playback::ZQRecordManager::initWithPlayer(
        player_, std::make_shared<zq_playback::ZQRecordQuery>());
    player_->playbackModel = manager_;
    watchCompletions();
    std::lock_guard<std::mutex> g(doneLock_);
    done_.clear();
  }
  static std::vector<std::string> words(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  }
  std::shared_ptr<ScriptedPlayer> player_;
};

// Steps: "start" and "stop" run at once on the test's thread; "start~" and
// "stop~" run on a thread of their own and hold inside the engine; "go"
// lets the held one end. The pane is the selected one.
TEST_F(RecordManagerStreams, OverlappingRequestsEndInTheirStatesAndCalls) {
  struct Schedule {
    const char *steps;
    std::vector<int32_t> codes;  // what the starts leave, in order
    int64_t speed;
    const char *calls;  // the engine's
    int64_t state;
    int speedsSent, completions;
  };
  const Schedule schedules[] = {
      {"start", {1544}, 11, "start", 0, 1, 1},  // a failed start: speed and block still
      {"start", {0}, 9, "start", 3, 0, 1},
      {"start start", {0, 0}, 11, "start stop start", 3, 2, 2},  // a playing pane stops first
      // A stop during a start stops at once, and again when the start ends.
      {"start~ stop go", {0}, 11, "start stop stop", 0, 0, 0},
      // A second start withdraws that stop.
      {"start~ stop start go", {0}, 11, "start stop", 3, 1, 1},
      // A start during a stop starts again when the stop ends.
      {"start stop~ start go", {0, 0}, 11, "start stop start", 3, 2, 3},
      // The stop asked during a failed start ends with it: the next start
      // plays on.
      {"start~ stop go start", {5, 0}, 11, "start stop start", 3, 2, 2},
  };
  for (const Schedule &c : schedules) {
    SCOPED_TRACE(c.steps);
    useScriptedPlayer();
    paths_->clear();
    const Pane pane = bind(0, device(0, "SDK3"));
    pane->currentSpeed = c.speed;
    player_->script(c.codes);
    for (const std::string &step : words(c.steps)) {
      if (step == "start") manager_->startPlayWithRecordCellBean(pane);
      if (step == "stop") manager_->stopPlayWithRecordCellBean(pane);
      if (step == "start~")
        player_->runHeld("start", [&] { manager_->startPlayWithRecordCellBean(pane); });
      if (step == "stop~")
        player_->runHeld("stop", [&] { manager_->stopPlayWithRecordCellBean(pane); });
      if (step == "go") player_->letGo();
    }
    const auto channel = pane->channelInfo;
    EXPECT_EQ(player_->calls(), words(c.calls));
    EXPECT_EQ(channel->recordStreamState(), c.state);
    EXPECT_FALSE(channel->cancelStartPlayBack());
    EXPECT_FALSE(channel->cancelStopPlayBack());
    int speeds = 0;
    for (const PathCall &call : paths_->calls())
      if (call.what == "speed" && call.value == 11) ++speeds;
    EXPECT_EQ(speeds, c.speedsSent);
    EXPECT_EQ(completions(), c.completions);
  }
}

// ---- life

TEST_F(RecordManagerPanes, TheModelMadeLastIsCurrentAndTheHandleSwitchSeesItsPanes) {
  EXPECT_EQ(zq_playback::ZQRecordManager::currentRecordManager(), manager_);
  // Kept by the slot after its screen is gone; ended, its engine reset,
  // once a newer model takes the slot.
  std::weak_ptr<zq_playback::ZQRecordManager> first = manager_;
  const auto firstPlayer = manager_->player();
  firstPlayer->captureNum = 3;
  manager_.reset();
  EXPECT_FALSE(first.expired());
  manager_ = zq_playback::ZQRecordManager::create();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(firstPlayer->captureNum.load(), 0u);
  EXPECT_EQ(zq_playback::ZQRecordManager::currentRecordManager(), manager_);
  // A model over an engine of its own is not made current.
  auto player = std::make_shared<ZQRecordPlayer>();
  auto checker = std::make_shared<zq_playback::ZQRecordQuery>();
  const auto own = zq_playback::ZQRecordManager::initWithPlayer(player, checker);
  EXPECT_EQ(own->player(), player);
  EXPECT_EQ(own->checker(), checker);
  EXPECT_EQ(own->getRecordCellList().size(), 4u);
  EXPECT_EQ(zq_playback::ZQRecordManager::currentRecordManager(), manager_);

  const ZQFacadeNeighbours saved = ZQFacadeNeighbours::current();
  zq_playback::installRecordManagerNeighbours();
  const Device d = device(1, "SDK3");
  const Pane bound = bind(2, d);
  bound->isRecording = true;
  const auto seen = ZQCurrentPanes::getRecordCellList();
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].channelInfo, i == 2 ? bound->channelInfo : nullptr);
    EXPECT_EQ(seen[i].deviceInfo, i == 2 ? d : nullptr);
    EXPECT_EQ(seen[i].isRecording, i == 2);
  }
  zq_playback::ZQRecordManager::resetCurrentForTests();
  EXPECT_TRUE(ZQCurrentPanes::getRecordCellList().empty());
  ZQFacadeNeighbours::install(saved);
}

}  // namespace
