// The live model's starts and stops over fake device paths: the calls each
// path receives, their overlap per channel, the queue's concurrency, the
// cancel flags of a channel's start and stop, and the end states of crossed
// requests.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_seams.h"
#include "app/live/zq_live_paths.h"
#include "app/live/zq_live_stream_retry.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"

namespace {

using zq_live::ZQLiveModel;
using zq_live::ZQLivePath;
using zq_live::ZQLivePathCalls;
using Cell = ZQLiveModel::Cell;
using Cells = ZQLiveModel::Cells;
using Channel = ZQLiveModel::Channel;
using Device = ZQLiveModel::Device;

constexpr double kStreamsWait = 20;

// The four path calls, recorded. A call opens or closes the fake stream of
// its path; starts and stops can be held at a gate until released, and each
// call may sleep a random while first.
class StreamsFakePaths {
 public:
  struct Call {
    std::string what;  // "start", "stop", "switchStart", "switchStop"
    ZQLivePath path;
    const ZQChannelInfoBean *channel;
    int32_t type;  // the stream type wanted when the call began
  };

  StreamsFakePaths() {
    ZQLivePathCalls calls;
    calls.start = [this](ZQLivePath p, const Channel &c, const Device &) { run("start", p, c); };
    calls.stop = [this](ZQLivePath p, const Channel &c, const Device &) { run("stop", p, c); };
    calls.switchStart = [this](ZQLivePath p, const Channel &c, const Device &) {
      run("switchStart", p, c);
      return true;
    };
    calls.switchStop = [this](ZQLivePath p, const Channel &c, const Device &, int32_t, void *) {
      run("switchStop", p, c);
    };
    // "on 3 @101": the sound of channel 3 opened while its live handle was
    // 101.
    calls.sound = [this](ZQLivePath, const Channel &c, bool on) {
      const auto preview = c->previewInfoBean();
      std::lock_guard<std::mutex> g(m_);
      sounds_.push_back((on ? "on " : "off ") +
                        std::to_string(c->channelDetailInfo()->channelIndex()) + " @" +
                        std::to_string(reinterpret_cast<intptr_t>(preview->streamHandle1())));
    };
    ZQLivePathCalls::install(calls);
  }
  ~StreamsFakePaths() { ZQLivePathCalls::install({}); }

  void holdStarts(bool hold) { setGate(holdStarts_, hold); }
  void holdStops(bool hold) { setGate(holdStops_, hold); }
  // Waits until `n` calls wait at the gates.
  bool waitHeld(int n) {
    std::unique_lock<std::mutex> g(m_);
    return cv_.wait_for(g, std::chrono::duration<double>(kStreamsWait), [&] { return held_ >= n; });
  }
  void randomLatency(int maxMicroseconds) { maxLatency_ = maxMicroseconds; }
  void failWith(int32_t code) { failCode_ = code; }

  std::vector<Call> calls() const {
    std::lock_guard<std::mutex> g(m_);
    return calls_;
  }
  std::vector<std::string> callsOf(const Channel &c) const {
    std::vector<std::string> out;
    for (const auto &call : calls())
      if (call.channel == c.get()) out.push_back(call.what);
    return out;
  }
  // The stream types the channel's starts opened, in order.
  std::vector<int32_t> startTypesOf(const Channel &c) const {
    std::vector<int32_t> out;
    for (const auto &call : calls())
      if (call.channel == c.get() && call.what == "start") out.push_back(call.type);
    return out;
  }
  int count(const std::string &what) const {
    int n = 0;
    for (const auto &call : calls()) n += call.what == what;
    return n;
  }
  int maxInFlight() const {
    std::lock_guard<std::mutex> g(m_);
    return maxInFlight_;
  }
  bool overlapped() const {
    std::lock_guard<std::mutex> g(m_);
    return overlapped_;
  }
  void clear() {
    std::lock_guard<std::mutex> g(m_);
    calls_.clear();
    sounds_.clear();
  }
  std::vector<std::string> sounds() const {
    std::lock_guard<std::mutex> g(m_);
    return sounds_;
  }

 private:
  void setGate(bool &gate, bool hold) {
    std::lock_guard<std::mutex> g(m_);
    gate = hold;
    cv_.notify_all();
  }
  void run(const std::string &what, ZQLivePath path, const Channel &c) {
    int latency = 0;
    // A device opens the stream type asked for when its call begins.
    const int32_t type = c->previewInfoBean()->liveStreamType();
    {
      std::unique_lock<std::mutex> g(m_);
      calls_.push_back({what, path, c.get(), type});
      if (++perChannel_[c.get()] > 1) overlapped_ = true;
      maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
      bool &gate = what == "start" ? holdStarts_ : holdStops_;
      if (gate) {
        ++held_;
        cv_.notify_all();
        cv_.wait(g, [&] { return !gate; });
        --held_;
      }
      if (maxLatency_ > 0) latency = std::uniform_int_distribution<int>(0, maxLatency_)(random_);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(latency));
    auto preview = c->previewInfoBean();
    if (what == "start") {
      const int32_t handle = nextHandle_.fetch_add(1);
      preview->setLastErrorCode(failCode_.load());
      if (failCode_.load() == 0) {
        if (path == ZQLivePath::SDK2) preview->setStreamHandle(handle);
        if (path == ZQLivePath::SDK3 || path == ZQLivePath::CdnDemo)
          preview->setStreamHandle1(reinterpret_cast<void *>(static_cast<intptr_t>(handle)));
        if (path == ZQLivePath::Platform)
          preview->setStreamHandle2(reinterpret_cast<void *>(static_cast<intptr_t>(handle)));
        preview->setLiveStreamTypePlaying(type);
      }
    } else if (what == "stop") {
      preview->setStreamHandle(-1);
      preview->setStreamHandle1(nullptr);
      preview->setStreamHandle2(nullptr);
      preview->setLiveStreamTypePlaying(0);
    }
    std::lock_guard<std::mutex> g(m_);
    --perChannel_[c.get()];
    --inFlight_;
  }

  mutable std::mutex m_;
  std::condition_variable cv_;
  std::vector<Call> calls_;
  std::vector<std::string> sounds_;
  std::map<const ZQChannelInfoBean *, int> perChannel_;
  bool overlapped_ = false;
  int inFlight_ = 0, maxInFlight_ = 0, held_ = 0;
  bool holdStarts_ = false, holdStops_ = false;
  int maxLatency_ = 0;
  std::mt19937 random_{75};
  std::atomic<int32_t> failCode_{0};
  std::atomic<int32_t> nextHandle_{100};
};

class LiveStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    platform::Paths::setAppHome(scratch_.folder.path());
    if (const char *home = std::getenv("APP_HOME")) appHome_ = home;
    setenv("APP_HOME", scratch_.folder.path().c_str(), 1);
    ZQLiveModel::resetForTests();
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  }
  void TearDown() override {
    if (model_) {
      EXPECT_TRUE(model_->waitUntilIdle(kStreamsWait));
    }
    model_.reset();
    ZQLiveModel::resetForTests();
    platform::mainQueue()->drain();
    for (const auto &d : devices_)
      ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(d);
    ZQPlayTimeAlertTool::shareInstance().resetTime();
    platform::Paths::setAppHome("");
    if (appHome_)
      setenv("APP_HOME", appHome_->c_str(), 1);
    else
      unsetenv("APP_HOME");
    ZQPublicUtil::useStorage(nullptr);
  }

  // A logged-in device of the manager's list.
  Device device(const std::string &sdkType = "SDK2", int32_t dvrType = 0) {
    auto d = device_test::lanDevice(7500 + static_cast<int>(devices_.size()));
    d->setSdkType(sdkType);
    d->setDVRType(dvrType);
    d->setUserId(7);
    if (dvrType == 2) d->setUserId2(reinterpret_cast<void *>(0x7));
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    devices_.push_back(d);
    return d;
  }
  static Channel channelOf(const Device &d, int32_t index, int32_t streamType = 2) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(d ? d->deviceId() : "missing");
    c->channelDetailInfo()->setChannelIndex(index);
    c->previewInfoBean()->setLiveStreamType(streamType);
    return c;
  }
  // A model of `panes` panes, each holding a channel of `d`.
  Cells page(int32_t panes, const Device &d) {
    model_ = ZQLiveModel::initWithScreenModel(panes);
    Cells cells = model_->getLiveCellList();
    for (int32_t i = 0; i < panes; ++i) {
      cells[i]->cellStatus = 1;
      cells[i]->liveIndex = i;
      cells[i]->channelInfo = channelOf(d, i + 1);
    }
    return cells;
  }
  bool idle() { return model_->waitUntilIdle(kStreamsWait); }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::optional<std::string> appHome_;
  std::vector<Device> devices_;
  std::shared_ptr<ZQLiveModel> model_;
  StreamsFakePaths paths_;
};

TEST_F(LiveStreams, APageStartedTwiceQuicklyStartsEachPaneOnce) {
  const Cells cells = page(4, device());
  model_->startCurrentPageCell();
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.count("start"), 4);
  for (const auto &cell : cells) {
    EXPECT_EQ(paths_.callsOf(cell->channelInfo), std::vector<std::string>{"start"});
    EXPECT_EQ(cell->channelInfo->streamState(), 3);
    EXPECT_TRUE(cell->channelInfo->isChannelLiving());
  }
  EXPECT_EQ(model_->livingCellList.count(), 4);

  model_->stopCurrentPageCell();
  ASSERT_TRUE(idle());
  for (const auto &cell : cells) {
    EXPECT_EQ(paths_.callsOf(cell->channelInfo), (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(cell->channelInfo->streamState(), 0);
    EXPECT_EQ(cell->channelInfo->previewInfoBean()->streamHandle(), -1);
    EXPECT_FALSE(cell->channelInfo->isChannelLiving());
  }
  EXPECT_EQ(model_->livingCellList.count(), 0);
}

TEST_F(LiveStreams, AStopDuringARunningStartCancelsItAndTheChannelEndsIdle) {
  const Device d = device();
  const Cell cell = page(1, d)[0];
  const Channel c = cell->channelInfo;
  paths_.holdStarts(true);
  model_->startCurrentPageCell();
  ASSERT_TRUE(paths_.waitHeld(1));
  // The screen's direct stop finds the start running: it only leaves the wish.
  model_->doStopLiveWithCell(cell);
  EXPECT_TRUE(c->cancelStartLive());
  EXPECT_EQ(c->streamState(), 1);
  paths_.holdStarts(false);
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.callsOf(c), (std::vector<std::string>{"start", "stop"}));
  EXPECT_EQ(c->streamState(), 0);
  EXPECT_FALSE(c->cancelStartLive());
  EXPECT_EQ(c->previewInfoBean()->streamHandle(), -1);
}

// At the app's end the SDKs are cleaned up right after: a start still
// running must be over, and its stream closed, by the time this returns.
TEST_F(LiveStreams, EndingBeforeTheSdkCleanupWaitsForAStartInFlight) {
  const Device d = device();
  const Cell cell = page(1, d)[0];
  const Channel c = cell->channelInfo;
  paths_.holdStarts(true);
  model_->startCurrentPageCell();
  ASSERT_TRUE(paths_.waitHeld(1));
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    paths_.holdStarts(false);
  });
  model_->endStreamsBeforeSdkCleanup();
  EXPECT_EQ(paths_.callsOf(c), (std::vector<std::string>{"start", "stop"}));
  EXPECT_EQ(c->streamState(), 0);
  release.join();
}

TEST_F(LiveStreams, AStartDuringARunningStopStartsTheChannelAgain) {
  const Device d = device();
  const Cell cell = page(1, d)[0];
  const Channel c = cell->channelInfo;
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  paths_.holdStops(true);
  model_->stopCurrentPageCell();
  ASSERT_TRUE(paths_.waitHeld(1));
  model_->startLiveWithChannel(c, d);  // returns at once: the stop runs
  EXPECT_TRUE(c->cancelStopLive());
  EXPECT_EQ(c->streamState(), 2);
  paths_.holdStops(false);
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.callsOf(c), (std::vector<std::string>{"start", "stop", "start"}));
  EXPECT_EQ(c->streamState(), 3);
  EXPECT_FALSE(c->cancelStopLive());
  EXPECT_NE(c->previewInfoBean()->streamHandle(), -1);
}

TEST_F(LiveStreams, AStartOfAPlayingChannelStopsTheOldStreamFirst) {
  const Device d = device();
  const Channel c = page(1, d)[0]->channelInfo;
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  const int32_t first = c->previewInfoBean()->streamHandle();
  c->previewInfoBean()->setLiveStreamType(1);
  model_->startLiveWithChannel(c, d);
  EXPECT_EQ(paths_.callsOf(c), (std::vector<std::string>{"start", "stop", "start"}));
  EXPECT_EQ(c->streamState(), 3);
  EXPECT_NE(c->previewInfoBean()->streamHandle(), first);
  EXPECT_EQ(c->previewInfoBean()->liveStreamTypePlaying(), 1);
}

// A stream chosen while the pane's start runs (the pane count's own start,
// say) is opened once that start is done; the same type is not opened twice.
TEST_F(LiveStreams, AStreamChosenWhileThePaneStartsOpensWhenThatStartIsDone) {
  struct Case {
    int32_t chosen;
    std::vector<std::string> calls;
    std::vector<int32_t> opened;
  } cases[] = {
      {1, {"start", "stop", "start"}, {2, 1}},
      {2, {"start"}, {2}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.chosen);
    const Device d = device();
    const Cell cell = page(1, d)[0];
    const Channel c = cell->channelInfo;
    ASSERT_TRUE(model_->selectLiveCellWithIndex(0));
    paths_.clear();
    paths_.holdStarts(true);
    model_->startCurrentPageCell();
    ASSERT_TRUE(paths_.waitHeld(1));
    c->previewInfoBean()->setLiveStreamType(k.chosen);
    model_->startLiveWithChannel(c, d);  // returns at once: the start runs
    EXPECT_EQ(c->streamState(), 1);
    paths_.holdStarts(false);
    ASSERT_TRUE(idle());
    EXPECT_EQ(paths_.callsOf(c), k.calls);
    EXPECT_EQ(paths_.startTypesOf(c), k.opened);
    EXPECT_EQ(c->streamState(), 3);
    EXPECT_EQ(c->previewInfoBean()->liveStreamTypePlaying(), k.chosen);
  }
}

// A stop asked after the choice, while the start still runs, wins: the
// channel ends stopped, the chosen stream never opened.
TEST_F(LiveStreams, AStopAfterAStreamChosenDuringAStartEndsTheChannelStopped) {
  const Device d = device();
  const Cell cell = page(1, d)[0];
  const Channel c = cell->channelInfo;
  paths_.holdStarts(true);
  model_->startCurrentPageCell();
  ASSERT_TRUE(paths_.waitHeld(1));
  c->previewInfoBean()->setLiveStreamType(1);
  model_->startLiveWithChannel(c, d);
  model_->doStopLiveWithCell(cell);
  paths_.holdStarts(false);
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.callsOf(c), (std::vector<std::string>{"start", "stop"}));
  EXPECT_EQ(c->streamState(), 0);
}

TEST_F(LiveStreams, CrossedRequestsThroughTheQueueEndAsLastAsked) {
  const Cells cells = page(8, device());
  paths_.randomLatency(3000);
  std::mt19937 random(1035);
  std::vector<bool> wanted(cells.size(), false);
  for (int round = 0; round < 300; ++round) {
    Cells some;
    for (size_t i = 0; i < cells.size(); ++i)
      if (random() % 3 == 0) some.push_back(cells[i]);
    const bool start = random() % 2 == 0;
    if (start)
      model_->startLiveWithArray(some);
    else
      model_->stopLiveWithArray(some);
    for (const auto &cell : some) wanted[static_cast<size_t>(cell->liveIndex.load())] = start;
    if (random() % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(idle());
  EXPECT_FALSE(paths_.overlapped());
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    const Channel &c = cells[i]->channelInfo;
    EXPECT_EQ(c->streamState(), wanted[i] ? 3 : 0);
    EXPECT_EQ(c->previewInfoBean()->streamHandle() != -1, wanted[i]);
    EXPECT_FALSE(c->cancelStartLive());
    EXPECT_FALSE(c->cancelStopLive());
  }
}

// Requests of the screen made straight to the channel while another thread
// drives it: whichever window a request falls into, the channel ends as the
// last one asked.
TEST_F(LiveStreams, CrossedDirectRequestsOnAChannelEndAsLastAsked) {
  const Device d = device();
  model_ = ZQLiveModel::initWithScreenModel(1);
  auto model = model_;
  paths_.randomLatency(400);
  std::mt19937 random(2287);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const Channel c = channelOf(d, 1);
    // The first start is inside its device call before the others ask.
    paths_.holdStarts(true);
    std::thread first([&] { model->startLiveWithChannel(c, d); });
    ASSERT_TRUE(paths_.waitHeld(1));
    paths_.holdStarts(false);
    bool lastStart = true;
    const int requests = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < requests; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
      lastStart = random() % 2 == 0;
      if (lastStart)
        model->startLiveWithChannel(c, d);
      else
        model->stopLiveWithChannel(c, d, nullptr);
    }
    first.join();
    EXPECT_EQ(c->streamState(), lastStart ? 3 : 0);
    EXPECT_EQ(c->previewInfoBean()->streamHandle() != -1, lastStart);
    EXPECT_FALSE(c->cancelStartLive());
    EXPECT_FALSE(c->cancelStopLive());
  }
  EXPECT_FALSE(paths_.overlapped());
}

struct StreamTypeCase {
  int32_t panes;
  bool mobileData, consent, allowDistribution;
  int32_t expected;
};

TEST_F(LiveStreams, TheStreamTypeFollowsThePaneCount) {
  auto cloud = device_test::cloudDevice(7575);
  cloud->cloudDeviceInfo()->distributeStatus = 1;
  // A channel's distribution flag is read through its device.
  const auto before = ZQDeviceInfoBean::environment();
  auto env = before;
  env.deviceInfoByDeviceId = [cloud](const std::string &id) {
    return id == cloud->deviceId() ? cloud : nullptr;
  };
  ZQDeviceInfoBean::setEnvironment(env);
  const StreamTypeCase cases[] = {
      {1, true, true, false, 2},  {1, true, false, false, 1},  {1, false, true, false, 1},
      {1, false, false, true, 2}, {1, true, false, true, 2},   {4, false, false, false, 2},
      {6, true, true, true, 2},   {9, false, false, false, 3}, {12, false, false, true, 3},
      {16, true, true, false, 3},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(testing::Message()
                 << k.panes << " " << k.mobileData << k.consent << k.allowDistribution);
    platform::Reachability::setStatus(k.mobileData ? platform::kReachabilityViaWWAN
                                                   : platform::kReachabilityViaWiFi);
    store_.isAgreePlayIn3G = k.consent;
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(k.allowDistribution ? cloud->deviceId() : "7575-none");
    EXPECT_EQ(ZQLiveModel::autoChangeLiveStreamWithScreenNum(k.panes, c), k.expected);
  }
  ZQDeviceInfoBean::setEnvironment(before);
}

TEST_F(LiveStreams, AnAutomaticPaneGetsTheStreamTypeOfItsPageAtItsStart) {
  const Cells cells = page(9, device());
  for (const auto &cell : cells) cell->channelInfo->previewInfoBean()->setLiveStreamType(4);
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  for (const auto &cell : cells) {
    EXPECT_EQ(cell->channelInfo->previewInfoBean()->liveStreamType(), 3);
    EXPECT_FALSE(cell->isAutoChangeStream.load());
  }
}

TEST_F(LiveStreams, ADeletedPaneRestoppedAfterARebindStopsItsCopyOnly) {
  const Device d = device();
  const Cell cell = page(1, d)[0];
  const Channel old = cell->channelInfo;
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  // The pane is emptied as deleting does: the stop copy keeps the handle.
  auto copy = std::make_shared<ZQChannelInfoBean>();
  copy->setDeviceId(old->deviceId());
  copy->previewInfoBean()->setStreamHandle(old->previewInfoBean()->streamHandle());
  cell->channelInfo2 = copy;
  cell->cellStatus2 = 2;
  cell->cellStatus = 0;
  cell->channelInfo = nullptr;
  cell->setDeviceInfo(nullptr);
  // The stop waits before its device call until the new channel is bound.
  std::unique_lock<std::mutex> holdCopy(copy->streamLock);
  model_->stopCurrentPageCell();
  while (cell->cellStatus2.load() != 0) std::this_thread::yield();
  const Channel fresh = channelOf(d, 9);
  fresh->previewInfoBean()->setStreamHandle(555);
  cell->channelInfo = fresh;
  cell->cellStatus = 1;
  holdCopy.unlock();
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.callsOf(copy), std::vector<std::string>{"stop"});
  EXPECT_TRUE(paths_.callsOf(fresh).empty());
  EXPECT_EQ(copy->previewInfoBean()->streamHandle(), -1);
  EXPECT_EQ(fresh->previewInfoBean()->streamHandle(), 555);
  EXPECT_EQ(cell->channelInfo2, nullptr);
  EXPECT_EQ(cell->channelInfo, fresh);
}

TEST_F(LiveStreams, AStartWithoutADeviceRecordEndsWithCode103AndNoDeviceCall) {
  const Cell cell = page(1, nullptr)[0];
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  EXPECT_TRUE(paths_.calls().empty());
  EXPECT_EQ(cell->channelInfo->previewInfoBean()->lastErrorCode(), 103);
  EXPECT_EQ(cell->channelInfo->streamState(), 0);
}

TEST_F(LiveStreams, SixteenPanesStartAllAtOnce) {
  const Cells cells = page(16, device());
  paths_.holdStarts(true);
  model_->startCurrentPageCell();
  // All sixteen wait inside the device call together, or this times out.
  ASSERT_TRUE(paths_.waitHeld(16));
  paths_.holdStarts(false);
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.maxInFlight(), 16);
  for (const auto &cell : cells) EXPECT_EQ(cell->channelInfo->streamState(), 3);
}

// Sixteen playing panes of which none is heard have no sound open (the
// player decodes no sound for them). The heard pane's opens, closes as
// another pane takes the sound or as it is turned off, and opens again on
// each stream its channel starts anew while it is heard.
TEST_F(LiveStreams, OnlyTheHeardPanesStreamHasItsSoundOpen) {
  const Device d = device("SDK3", 1);
  const Cells cells = page(16, d);
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.count("start"), 16);
  EXPECT_TRUE(paths_.sounds().empty());
  auto handleOf = [](const Cell &cell) {
    return std::to_string(
        reinterpret_cast<intptr_t>(cell->channelInfo->previewInfoBean()->streamHandle1()));
  };
  const std::string third = "3 @" + handleOf(cells[2]);

  ASSERT_TRUE(model_->selectLiveCellWithIndex(2));
  model_->startAudio();
  EXPECT_EQ(paths_.sounds(), (std::vector<std::string>{"on " + third}));

  paths_.clear();
  ASSERT_TRUE(model_->selectLiveCellWithIndex(4));
  model_->startAudio();
  EXPECT_EQ(paths_.sounds(),
            (std::vector<std::string>{"off " + third, "on 5 @" + handleOf(cells[4])}));

  // The heard pane's stream started again (another stream type, a
  // reconnect) or opened on a switched login: sound on the new stream. An
  // unheard pane's restart opens none.
  paths_.clear();
  cells[4]->channelInfo->previewInfoBean()->setLiveStreamType(1);
  model_->startLiveWithChannel(cells[4]->channelInfo, d);
  model_->startLiveWithChannel(cells[2]->channelInfo, d);
  EXPECT_EQ(paths_.sounds(), (std::vector<std::string>{"on 5 @" + handleOf(cells[4])}));
  paths_.clear();
  EXPECT_TRUE(ZQLiveModel::switchStartLiveChooseSDKWithChannel(cells[4]->channelInfo, d));
  EXPECT_EQ(paths_.sounds(), (std::vector<std::string>{"on 5 @" + handleOf(cells[4])}));

  // Turned off: closed, and a restart opens nothing.
  paths_.clear();
  const std::string fifth = "5 @" + handleOf(cells[4]);
  model_->stopAudio();
  model_->startLiveWithChannel(cells[4]->channelInfo, d);
  EXPECT_EQ(paths_.sounds(), (std::vector<std::string>{"off " + fifth}));

  // Back after a phone call: the pane whose sound was on.
  paths_.clear();
  cells[2]->isPlayAudio = true;
  model_->startAudioCallPhone();
  EXPECT_EQ(paths_.sounds(), (std::vector<std::string>{"on 3 @" + handleOf(cells[2])}));
  model_->stopAudio();
}

TEST_F(LiveStreams, AFailedStartStaysStartedUntilItsDeviceComesBack) {
  const Device d = device();
  const Cells cells = page(4, d);
  paths_.failWith(151);
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  for (const auto &cell : cells) EXPECT_EQ(cell->channelInfo->streamState(), 0);
  model_->startCurrentPageCell();  // nothing new is wanted
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.count("start"), 4);

  paths_.failWith(0);
  store_.isLiveControllerNow = true;
  model_->restartOfflineChannelWithDevice(d);
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.count("start"), 8);
  for (const auto &cell : cells) {
    EXPECT_EQ(cell->channelInfo->streamState(), 3);
    EXPECT_EQ(cell->channelInfo->previewInfoBean()->lastErrorCode(), 0);
  }
  d->setLastErrorCode(103);
  model_->updatePreviewErrorWithDevice(d);
  for (const auto &cell : cells)
    EXPECT_EQ(cell->channelInfo->previewInfoBean()->lastErrorCode(), 103);
}

TEST_F(LiveStreams, ADevicesPanesStopAndPauseByDevice) {
  const Device a = device(), b = device();
  const Cells cells = page(4, a);
  cells[2]->channelInfo = channelOf(b, 3);
  cells[3]->channelInfo = channelOf(b, 4);
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  for (const auto &cell : cells) cell->hasStreamData = true;  // pictures came
  model_->liveCellLongTimeNoTouch(true);
  for (const auto &cell : cells) EXPECT_TRUE(cell->isLongTimeNoTouch.load());

  model_->stopCellListWithDevice(b);
  ASSERT_TRUE(idle());
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    const bool ofB = i >= 2;
    EXPECT_EQ(cells[i]->channelInfo->streamState(), ofB ? 0 : 3);
    EXPECT_EQ(cells[i]->hasStreamData.load(), !ofB);
    EXPECT_EQ(model_->livingCellList.containsObject(cells[i]), !ofB);
  }
}

struct PlayTimeCase {
  bool limitSwitch;
  int32_t limitTime;
  bool starts;
};

TEST_F(LiveStreams, StartsWaitOnlyWhileTheLimitIsOnAndPlayIsPaused) {
  const PlayTimeCase cases[] = {
      {true, 0, false},
      {false, 0, true},
      {true, ZQPlayTimeAlertTool::kNoLimit, true},
      {true, 120, true},
  };
  const Device d = device();
  for (const auto &k : cases) {
    SCOPED_TRACE(testing::Message() << k.limitSwitch << " " << k.limitTime);
    const Cell cell = page(1, d)[0];
    store_.writeTimeLimitFlag(k.limitSwitch);
    ZQPlayTimeAlertTool::shareInstance().limitTime = k.limitTime;
    paths_.clear();
    model_->doStartLiveWithCell(cell);
    EXPECT_EQ(paths_.count("start"), k.starts ? 1 : 0);
  }
}

TEST_F(LiveStreams, TheSelectedPaneRestartsOnABackgroundQueue) {
  const Device d = device();
  const Cell cell = page(1, d)[0];
  ASSERT_TRUE(model_->selectLiveCellWithIndex(0));
  cell->channelInfo->previewInfoBean()->setLastErrorCode(151);
  bool ran = false;
  model_->restartLiveWithSuccess([&] { ran = true; });
  ASSERT_TRUE(idle());
  platform::mainQueue()->drain();
  EXPECT_TRUE(ran);
  EXPECT_EQ(paths_.callsOf(cell->channelInfo), std::vector<std::string>{"start"});
  EXPECT_EQ(cell->channelInfo->previewInfoBean()->lastErrorCode(), 0);
}

// The restart of a stream choice waits for a picture being written to the
// pane (its lock held a moment) rather than giving the choice up.
TEST_F(LiveStreams, TheSelectedPaneRestartsOnceThePicturesWriterLetsGo) {
  const Device d = device();
  const Cell cell = page(1, d)[0];
  const Channel c = cell->channelInfo;
  ASSERT_TRUE(model_->selectLiveCellWithIndex(0));
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  std::mutex m;
  std::condition_variable cv;
  bool held = false;
  std::thread writer([&] {
    std::lock_guard<std::mutex> picture(cell->lock);
    {
      std::lock_guard<std::mutex> g(m);
      held = true;
    }
    cv.notify_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  {
    std::unique_lock<std::mutex> g(m);
    cv.wait(g, [&] { return held; });
  }
  c->previewInfoBean()->setLiveStreamType(1);
  bool ran = false;
  model_->restartLiveWithSuccess([&] { ran = true; });
  writer.join();
  ASSERT_TRUE(idle());
  platform::mainQueue()->drain();
  EXPECT_TRUE(ran);
  EXPECT_EQ(paths_.startTypesOf(c), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(c->previewInfoBean()->liveStreamTypePlaying(), 1);
}

// ---- panes that reconnect

TEST(LiveStreamRetry, EveryFailureButRefusedCredentialsOrPicturesIsTriedAgainAtGrowingPauses) {
  // Cut by the network or the device, not given at the start (not ready,
  // an answer that cannot be read, nothing there): tried again. Refused
  // credentials, pictures the player refuses and a stream without video
  // (2006): not. A start that ran out of its deadline (114): tried again.
  const struct {
    int32_t code;
    bool retried;
  } codes[] = {{1902, true},   {1905, true},   {1539, true},   {151, true},    {2001, true},
               {202, true},    {200, true},    {2301, true},   {11201, false}, {11207, false},
               {11211, false}, {11220, false}, {11221, false}, {1521, false},  {1544, false},
               {1545, false},  {1522, false},  {2006, false},  {114, true},    {0, false}};
  for (const auto &c : codes)
    EXPECT_EQ(zq_live::zqLiveStreamFailureRetries(c.code), c.retried) << c.code;
  const double delays[] = {1, 2, 4, 4, 4, 4, 4};
  for (int32_t failed = 0; failed < 7; ++failed)
    EXPECT_EQ(zq_live::zqLiveStreamRetryDelay(failed), delays[failed]) << failed;
  EXPECT_EQ(zq_live::zqLiveStreamRetryDelay(1000), 4);
}

class LiveReconnect : public LiveStreams {
 protected:
  void SetUp() override {
    LiveStreams::SetUp();
    platform::Clock::install(clock_);
  }
  void TearDown() override {
    LiveStreams::TearDown();
    platform::Clock::install(nullptr);
  }
  // The test's clock moved on; the tries due meanwhile have run their starts.
  void wait(double seconds) {
    platform::mainQueue()->advanceClock(*clock_, seconds);
    ASSERT_TRUE(idle());
  }
  // A playing pane of a logged-in device.
  Cell playingPane() {
    const Device d = device();
    const Cell cell = page(1, d)[0];
    model_->startCurrentPageCell();
    EXPECT_TRUE(idle());
    paths_.clear();
    return cell;
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
};

TEST_F(LiveReconnect, ACutStreamIsTriedAgainUntilItPlaysFirstSoonThenEveryFourSeconds) {
  const Cell cell = playingPane();
  paths_.failWith(151);  // the camera is away
  model_->streamEndedOnCell(cell, 1902);
  ASSERT_TRUE(idle());
  EXPECT_TRUE(ZQLiveModel::isReconnecting(cell));
  EXPECT_EQ(cell->channelInfo->previewInfoBean()->lastErrorCode(), 1902);
  EXPECT_EQ(paths_.callsOf(cell->channelInfo), std::vector<std::string>{"stop"});
  // Each try fails: the next comes 1, 2, 4, 4 and 4 s after the last.
  for (double pause : {1.0, 2.0, 4.0, 4.0, 4.0}) {
    SCOPED_TRACE(pause);
    const int before = paths_.count("start");
    wait(pause - 0.1);
    EXPECT_EQ(paths_.count("start"), before);
    wait(0.1);
    EXPECT_EQ(paths_.count("start"), before + 1);
    EXPECT_TRUE(ZQLiveModel::isReconnecting(cell));
  }
  paths_.failWith(0);  // back
  wait(4);
  EXPECT_FALSE(ZQLiveModel::isReconnecting(cell));
  EXPECT_EQ(cell->channelInfo->streamState(), 3);
  EXPECT_EQ(cell->channelInfo->previewInfoBean()->lastErrorCode(), 0);
  const int starts = paths_.count("start");
  wait(60);
  EXPECT_EQ(paths_.count("start"), starts);
}

// A pane that reconnected holds the picture from before the cut until its
// stream's first picture: it goes on saying it reconnects meanwhile (the
// render tick's first new picture ends that); a pane stopped forgets it.
// A first start is not a reconnect: its loading cover speaks.
TEST_F(LiveReconnect, AReconnectedPaneSaysSoUntilItsFirstPicture) {
  const Cell cell = playingPane();
  EXPECT_FALSE(cell->restartAwaitsPicture.load());
  model_->streamEndedOnCell(cell, 1902);
  ASSERT_TRUE(idle());
  wait(1.1);
  EXPECT_EQ(paths_.count("start"), 1);
  EXPECT_FALSE(ZQLiveModel::isReconnecting(cell));
  EXPECT_TRUE(cell->restartAwaitsPicture.load());
  // It awaits its picture, not another try.
  wait(30);
  EXPECT_EQ(paths_.count("start"), 1);
  model_->stopLiveWithArray({cell});
  ASSERT_TRUE(idle());
  EXPECT_FALSE(cell->restartAwaitsPicture.load());
}

TEST_F(LiveReconnect, EveryEndButRefusedCredentialsOrPicturesIsTriedAgain) {
  for (int32_t code : {1905, 1539, 151, 202, 11201, 1545}) {
    SCOPED_TRACE(code);
    const Cell cell = playingPane();
    model_->streamEndedOnCell(cell, code);
    ASSERT_TRUE(idle());
    const bool retried = code != 11201 && code != 1545;
    EXPECT_EQ(ZQLiveModel::isReconnecting(cell), retried);
    wait(1.1);
    EXPECT_EQ(paths_.count("start"), retried ? 1 : 0);
    EXPECT_FALSE(ZQLiveModel::isReconnecting(cell));
  }
}

// A camera whose stream server is not ready when the page starts (2001),
// or answers garbage (202): the pane tries again at the same pauses and
// plays once the server is good, without a tap. One whose stream refuses
// the credentials is not asked again; nor is a pane of a device that is
// not logged in (its login restarts it).
TEST_F(LiveReconnect, AFailedFirstStartIsTriedAgainUntilItPlays) {
  for (int32_t code : {2001, 202}) {
    SCOPED_TRACE(code);
    const Device d = device();
    const Cell cell = page(1, d)[0];
    paths_.clear();
    paths_.failWith(code);
    model_->startCurrentPageCell();
    ASSERT_TRUE(idle());
    EXPECT_EQ(paths_.count("start"), 1);
    EXPECT_TRUE(ZQLiveModel::isReconnecting(cell));
    for (double pause : {1.0, 2.0, 4.0}) {
      SCOPED_TRACE(pause);
      const int before = paths_.count("start");
      wait(pause - 0.1);
      EXPECT_EQ(paths_.count("start"), before);
      wait(0.1);
      EXPECT_EQ(paths_.count("start"), before + 1);
    }
    paths_.failWith(0);  // the server is good again
    wait(4);
    EXPECT_FALSE(ZQLiveModel::isReconnecting(cell));
    EXPECT_EQ(cell->channelInfo->streamState(), 3);
    const int starts = paths_.count("start");
    wait(60);
    EXPECT_EQ(paths_.count("start"), starts);
    model_->stopCurrentPageCell();
    ASSERT_TRUE(idle());
  }

  const Device refusing = device();
  const Cell refused = page(1, refusing)[0];
  paths_.clear();
  paths_.failWith(11201);
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  EXPECT_FALSE(ZQLiveModel::isReconnecting(refused));
  wait(60);
  EXPECT_EQ(paths_.count("start"), 1);
  model_->stopCurrentPageCell();
  ASSERT_TRUE(idle());

  const Device away = device();
  away->setUserId(-1);
  const Cell waiting = page(1, away)[0];
  paths_.clear();
  paths_.failWith(103);
  model_->startCurrentPageCell();
  ASSERT_TRUE(idle());
  EXPECT_FALSE(ZQLiveModel::isReconnecting(waiting));
  wait(60);
  EXPECT_LE(paths_.count("start"), 1);
}

TEST_F(LiveReconnect, TriesEndWhenThePaneIsStoppedOrShowsAnotherChannel) {
  Cell cell = playingPane();
  model_->streamEndedOnCell(cell, 1902);
  model_->stopLiveWithArray({cell});
  ASSERT_TRUE(idle());
  EXPECT_FALSE(ZQLiveModel::isReconnecting(cell));
  wait(30);
  EXPECT_EQ(paths_.count("start"), 0);

  cell = playingPane();
  model_->streamEndedOnCell(cell, 1902);
  ASSERT_TRUE(idle());
  cell->channelInfo = channelOf(cell->deviceInfo(), 9);  // bound to another channel
  wait(30);
  EXPECT_EQ(paths_.count("start"), 0);
  EXPECT_FALSE(ZQLiveModel::isReconnecting(cell));
}

TEST_F(LiveReconnect, APaneOfADeviceAwayWaitsForItsLoginAndPlaysWhenItIsBack) {
  const Cell cell = playingPane();
  const Device d = cell->deviceInfo();
  d->setUserId(-1);  // dropped out and logged out
  model_->reconnectCellsOfDevice(d);
  EXPECT_TRUE(ZQLiveModel::isReconnecting(cell));
  wait(60);
  EXPECT_EQ(paths_.count("start"), 0);  // nothing to start on
  EXPECT_TRUE(ZQLiveModel::isReconnecting(cell));

  d->setUserId(8);  // the keep-alive logged it in again
  store_.isLiveControllerNow = true;
  model_->restartOfflineChannelWithDevice(d);
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.count("start"), 1);
  EXPECT_FALSE(ZQLiveModel::isReconnecting(cell));
  EXPECT_EQ(cell->channelInfo->streamState(), 3);
}

TEST_F(LiveReconnect, APaneOfADeviceThatRefusedItsPasswordStopsReconnecting) {
  const Cell cell = playingPane();
  const Device d = cell->deviceInfo();
  d->setUserId(-1);  // dropped out: the device rebooted
  model_->reconnectCellsOfDevice(d);
  wait(8);
  EXPECT_TRUE(ZQLiveModel::isReconnecting(cell));
  // Its login again is refused: the password was changed on the device.
  ZQLoginHold hold;
  hold.code = 101;
  hold.message = "用户名或密码错误";
  d->setLoginHold(hold);
  wait(4);
  EXPECT_FALSE(ZQLiveModel::isReconnecting(cell));
  wait(60);
  EXPECT_EQ(paths_.count("start"), 0);

  // Logged in with the new password: the pane plays.
  d->setLoginHold({});
  d->setUserId(8);
  store_.isLiveControllerNow = true;
  model_->restartOfflineChannelWithDevice(d);
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.count("start"), 1);
  EXPECT_EQ(cell->channelInfo->streamState(), 3);
}

// The camera's password changed: its stream service came back and turns
// the pane's credentials away. The pane stops trying and says so.
TEST_F(LiveReconnect, ATryWhoseStreamRefusedItsCredentialsEndsTheTries) {
  const Cell cell = playingPane();
  paths_.failWith(151);  // the camera is away
  model_->streamEndedOnCell(cell, 1902);
  ASSERT_TRUE(idle());
  wait(1);
  EXPECT_TRUE(ZQLiveModel::isReconnecting(cell));
  paths_.failWith(11201);  // back, with another password
  wait(2);
  EXPECT_FALSE(ZQLiveModel::isReconnecting(cell));
  EXPECT_EQ(cell->channelInfo->previewInfoBean()->lastErrorCode(), 11201);
  const int starts = paths_.count("start");
  wait(60);
  EXPECT_EQ(paths_.count("start"), starts);
}

TEST_F(LiveReconnect, ThePanesOwnRestartStartsThatPaneNotTheSelectedOne) {
  const Device d = device();
  const Cells cells = page(4, d);
  ASSERT_TRUE(model_->selectLiveCellWithIndex(0));
  model_->restartCell(cells[2], {});
  ASSERT_TRUE(idle());
  EXPECT_EQ(paths_.callsOf(cells[2]->channelInfo), std::vector<std::string>{"start"});
  EXPECT_TRUE(paths_.callsOf(cells[0]->channelInfo).empty());
}

struct PathCase {
  const char *sdkType;
  int32_t dvrType;
  bool demoCdn;
  ZQLivePath start, switchPath;
};

TEST_F(LiveStreams, EachDeviceStreamsOnItsPath) {
  const PathCase cases[] = {
      {"SDK2", 2, false, ZQLivePath::Platform, ZQLivePath::Platform},
      {"SDK3", 0, true, ZQLivePath::CdnDemo, ZQLivePath::SDK3},
      {"SDK2", 0, true, ZQLivePath::CdnDemo, ZQLivePath::SDK2},
      {"SDK3", 1, false, ZQLivePath::SDK3, ZQLivePath::SDK3},
      {"SDK2", 1, false, ZQLivePath::SDK2, ZQLivePath::SDK2},
      {"VMSSDK", 0, false, ZQLivePath::SDK2, ZQLivePath::SDK2},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(testing::Message() << k.sdkType << " " << k.dvrType << " " << k.demoCdn);
    const Device d = device(k.sdkType, k.dvrType);
    if (k.demoCdn) {
      d->localDeviceInfo()->isDemo = true;
      d->localDeviceInfo()->isDemoSuppurtCdn = true;
    }
    const Channel c = channelOf(d, 1);
    paths_.clear();
    ZQLiveModel::startLiveChooseSDKWithChannel(c, d);
    ZQLiveModel::stopLiveChooseSDKWithChannel(c, d);
    ZQLiveModel::switchStartLiveChooseSDKWithChannel(c, d);
    ZQLiveModel::switchStopLiveChooseSDKWithChannel(c, d, 3, nullptr);
    const auto calls = paths_.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].path, k.start);
    EXPECT_EQ(calls[1].path, k.start);
    EXPECT_EQ(calls[2].path, k.switchPath);
    EXPECT_EQ(calls[3].path, k.switchPath);
  }
}

TEST_F(LiveStreams, AStopWithoutADeviceRecordClosesTheHandleTheChannelHolds) {
  struct {
    int32_t sdk2;
    void *sdk3, *platform;
    ZQLivePath path;
  } cases[] = {
      {12, nullptr, nullptr, ZQLivePath::SDK2},
      {-1, reinterpret_cast<void *>(0x12), nullptr, ZQLivePath::SDK3},
      {-1, nullptr, reinterpret_cast<void *>(0x12), ZQLivePath::Platform},
  };
  for (const auto &k : cases) {
    const Channel c = channelOf(nullptr, 1);
    c->previewInfoBean()->setStreamHandle(k.sdk2);
    c->previewInfoBean()->setStreamHandle1(k.sdk3);
    c->previewInfoBean()->setStreamHandle2(k.platform);
    paths_.clear();
    ZQLiveModel::stopLiveChooseSDKWithChannel(c, nullptr);
    ASSERT_EQ(paths_.calls().size(), 1u);
    EXPECT_EQ(paths_.calls()[0].path, k.path);
  }
}

TEST_F(LiveStreams, TheFacadesNeighboursSeeTheCurrentModel) {
  const ZQFacadeNeighbours before = ZQFacadeNeighbours::current();
  zq_live::installLiveModelNeighbours();
  const Device d = device();
  const Cells cells = page(4, d);
  cells[3]->cellStatus = 0;
  const auto panes = ZQCurrentPanes::getLiveCellList();
  ASSERT_EQ(panes.size(), 4u);
  EXPECT_EQ(panes[0].channelInfo, cells[0]->channelInfo);
  EXPECT_EQ(panes[0].deviceInfo, d);
  EXPECT_EQ(panes[3].channelInfo, nullptr);
  EXPECT_TRUE(ZQCurrentPanes::switchStartLiveChooseSDKWithChannel(cells[0]->channelInfo, d));
  ZQCurrentPanes::switchStopLiveChooseSDKWithChannel(cells[0]->channelInfo, d, 5, nullptr);
  EXPECT_EQ(paths_.callsOf(cells[0]->channelInfo),
            (std::vector<std::string>{"switchStart", "switchStop"}));
  ZQFacadeNeighbours::install(before);
}

}  // namespace
