// The engine's start and stop on the test clock and through a path table
// that writes calls down: the play window of each kind of device, the
// play-time limit, a held stream stopped first, the loading mark, what a
// stop clears, the stop by handle without the device record, sound, and the
// VexTal player's run messages.
#include "app/playback/zq_record_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/playback/zq_record_player_callbacks.h"
#include "app/playback/zq_record_player_test_support.h"
#include "app/system/zq_in_vms_managers.h"

namespace {

using namespace record_player_test;

// Fixture that drives the engine directly and reads back what a start left behind, in the path
// table's call list and in the engine's set of playing panes.
class RecordEngine : public RecordPlayerTest {
 protected:
  ZQRecordPlayer &engine() { return *manager_->player(); }
  PathCall lastStart() {
    // Searches backwards through a copy of the calls, so later stops or sound calls don't hide the
    // start. With no start, the test is marked failed but runs on with an empty call.
    for (auto calls = paths_->calls(); !calls.empty(); calls.pop_back())
      if (calls.back().what == "start") return calls.back();
    ADD_FAILURE() << "no start";
    return {};
  }
  // Uses the pane's own selected time and device, so the pane must have been through bind first.
  void start(const Pane &pane) {
    engine().startPlayBackWithRecordCellBean(pane, pane->selectTime, pane->deviceInfo());
  }
  bool inPlaybackSet(const Pane &pane) {
    // The set is read under its own mutex. The pointer is declared before the guard, so it
    // outlives the guard that locks through it.
    auto l = engine().playbackCellSet().lock();
    std::lock_guard<std::mutex> g(*l);
    return engine().playbackCellSet().set().count(pane) == 1;
  }
};

// The window depends on DVR type, SDK and, for type 2, the platform record's access protocol: with
// 2 the window is the wide one from 2016, while with 1 or no record it is the segment's own.
TEST_F(RecordEngine, EachKindOfDevicePlaysItsWindow) {
  struct Case {
    int32_t dvrType;
    const char *sdk;
    int32_t accessProtocol;  // of the platform record; -1 none
    bool segment;
    const char *start, *end;
  };
  const char *kSegStart = "2024-6-15 10:00:00", *kSegStop = "2024-6-15 11:00:00";
  // The wide window ends with the year after the current one. In June 2024 that is the end of
  // 2025, and 2025-01-01 02:00 must give the same end, not 2026.
  const char *kOld = "2016-1-1 00:00:00", *kNext = "2025-12-31 23:59:59";
  const char *kZero = "0-0-0 00:00:00";
  const Case cases[] = {
      {0, "SDK3", -1, true, kSegStart, kSegStop}, {0, "SDK2", -1, false, kZero, kZero},
      {1, "SDK3", -1, true, kSegStart, kNext},    {1, "SDK2", -1, true, kOld, kNext},
      {2, "SDK3", -1, true, kSegStart, kSegStop}, {2, "SDK3", 1, true, kSegStart, kSegStop},
      {2, "SDK3", 2, true, kOld, kNext},          {3, "SDK2", -1, true, kOld, kNext},
  };
  // 02:00 on New Year's Day still counts as the old year.
  for (const char *now : {"2024-06-15 12:00:00", "2025-01-01 02:00:00"}) {
    setNow(now);
    // Each case takes the next row id, 11 to 18, and puts it in the device, the channel and the
    // platform record, so that the three belong together.
    int32_t rowid = 10;
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(now) + " DVR " + std::to_string(c.dvrType) + " " + c.sdk + " " +
                   std::to_string(c.accessProtocol));
      Device d = device(c.dvrType, c.sdk, ++rowid);
      Pane pane = bind(0, d);
      pane->channelInfo->channelDetailInfo()->setVmsDevId(rowid);
      if (c.accessProtocol >= 0) {
        auto record = std::make_shared<ZQInVmsDeviceInfoBean>();
        record->setVmsDeviceId(d->deviceId());
        record->setDevId(rowid);
        record->setAccessProtocol(c.accessProtocol);
        ZQInVmsDeviceInfoManager::sharedInstance().addInVmsDevice(record);
      }
      // File type 2 differs from the helper's default of 5, so finding 2 in the start call shows
      // it was taken from this segment. Without a segment the start passes 0.
      pane->videoRecord =
          c.segment ? segment("2024-06-15 10:00:00", "2024-06-15 11:00:00", 2) : nullptr;
      start(pane);
      const PathCall call = lastStart();
      EXPECT_EQ(timeText(call.start), c.start);
      EXPECT_EQ(timeText(call.end), c.end);
      EXPECT_EQ(timeText(call.to), "2024-6-15 10:30:00");  // the selected time
      EXPECT_EQ(call.value, c.segment ? 2 : 0);
      engine().stopPlayback(pane);
      // The platform records live in a shared manager that outlasts the case, and the row ids
      // repeat for the second clock time, so the record is removed here.
      ZQInVmsDeviceInfoManager::sharedInstance().deleteInVmsDeviceInfoBeanListByVmsDeviceId(
          d->deviceId());
    }
  }
}

TEST_F(RecordEngine, EveryStartMarks61AndJoinsThePlaybackSetEvenWhenItFails) {
  Pane pane = bind(0, device(1, "SDK3"));
  // With a code set, the fake start leaves that code on the channel and returns before setting a
  // handle.
  paths_->failWith = 1544;
  start(pane);
  auto preview = pane->channelInfo->previewInfoBean();
  EXPECT_EQ(preview->lastRecordErrorCode(), 1544);
  EXPECT_EQ(preview->recordCurrentPercentage(), 61);
  EXPECT_TRUE(inPlaybackSet(pane));
  paths_->failWith = 0;
  // Overwrites the first start's 61, so the check below proves that the second start writes the
  // mark again.
  preview->setRecordCurrentPercentage(80);
  start(pane);
  EXPECT_EQ(preview->recordCurrentPercentage(), 61);
  EXPECT_EQ(preview->recordStreamHandleSDK3(), &FakeRecordPaths::handleSDK3);
}

TEST_F(RecordEngine, WithThePlayTimeUsedUpNothingStartsButAHeldStreamIsStopped) {
  Pane pane = bind(0, device(1, "SDK2"));
  auto preview = pane->channelInfo->previewInfoBean();
  preview->setRecordStreamHandleSDK2(5);
  preview->setRecordCurrentPercentage(30);
  // Zero means no play time is left. The handle 5 and the mark 30 were set by hand above: the
  // handle gives the engine something to stop, and a mark still at 30 shows that the start went no
  // further.
  ZQPlayTimeAlertTool::shareInstance().limitTime = 0;
  start(pane);
  EXPECT_EQ(paths_->kinds(), std::vector<std::string>{"stop SDK2"});
  EXPECT_EQ(preview->recordCurrentPercentage(), 30);
  EXPECT_EQ(preview->lastRecordErrorCode(), 0);
  EXPECT_TRUE(inPlaybackSet(pane));
}

TEST_F(RecordEngine, AHeldHandleOfAnyPathIsStoppedBeforeTheStart) {
  struct Case {
    void (*hold)(ZQPreviewInfoBean &);
    int32_t channelDvr;
    std::vector<std::string> calls;
  };
  // Static, so the lambdas below can use it without a capture; only captureless lambdas convert to
  // the plain function pointer in Case.
  static int other = 0;
  const Case cases[] = {
      {[](ZQPreviewInfoBean &p) { p.setRecordStreamHandleSDK2(9); },
       0,
       {"stop SDK2", "start SDK3"}},
      {[](ZQPreviewInfoBean &p) { p.setRecordStreamHandleSDK3(&other); },
       0,
       {"stop SDK3", "start SDK3"}},
      // A platform handle is closed only on a platform channel.
      {[](ZQPreviewInfoBean &p) { p.setRecordStreamHandleVMS(&other); },
       2,
       {"stop VMSSDK", "start SDK3"}},
  };
  for (const Case &c : cases) {
    paths_->clear();
    Pane pane = bind(0, device(0, "SDK3"));
    // Only the channel's type changes. The device stays type 0 on SDK3, which is why the last case
    // stops a platform handle and still starts through SDK3.
    pane->channelInfo->channelDetailInfo()->setDVRType(c.channelDvr);
    c.hold(*pane->channelInfo->previewInfoBean());
    start(pane);
    EXPECT_EQ(paths_->kinds(), c.calls);
  }
}

TEST_F(RecordEngine, AStopClearsPauseWindowAndSetAndClosesTheSoundItOpened) {
  Pane pane = bind(0, device(0, "SDK3"));
  start(pane);
  pane->isPause = true;
  pane->channelInfo->setIsStartAudio(true);
  // Checks that the start did set the window; otherwise finding it empty after the stop would
  // prove nothing.
  ASSERT_TRUE(pane->queryRangeStartDate && pane->queryRangeEndDate);
  paths_->clear();
  engine().stopPlayback(pane);
  EXPECT_FALSE(pane->isPause.load());
  EXPECT_FALSE(pane->queryRangeStartDate);
  EXPECT_FALSE(pane->queryRangeEndDate);
  EXPECT_FALSE(inPlaybackSet(pane));
  // The order matters: the sound is closed while the channel still holds its stream handle, which
  // the stop then clears.
  EXPECT_EQ(paths_->kinds(), (std::vector<std::string>{"closeSound", "stop SDK3"}));
  EXPECT_EQ(pane->channelInfo->previewInfoBean()->recordStreamHandleSDK3(), nullptr);
}

// Without the device record the path is not known: every handle the channel
// holds is closed.
TEST_F(RecordEngine, WithoutItsDeviceAStopClosesWhicheverHandleIsSet) {
  Pane pane = bind(0, device(0, "SDK3"));
  // Both ways to the device are cut, the pane's own reference and the id on the channel.
  pane->setDeviceInfo(nullptr);
  pane->channelInfo->setDeviceId("gone");
  auto preview = pane->channelInfo->previewInfoBean();
  static int vms = 0, sdk3 = 0;
  preview->setRecordStreamHandleVMS(&vms);
  preview->setRecordStreamHandleSDK3(&sdk3);
  preview->setRecordStreamHandleSDK2(3);
  engine().stopPlayback(pane);
  // The platform handle is closed here although the channel's type is 0, unlike when a start stops
  // a held stream.
  EXPECT_EQ(paths_->kinds(), (std::vector<std::string>{"stop VMSSDK", "stop SDK3", "stop SDK2"}));
  EXPECT_FALSE(preview->recordStreamHandleVMS() || preview->recordStreamHandleSDK3() ||
               preview->recordStreamHandleSDK2());
}

TEST_F(RecordEngine, SoundIsOnForThePanesOpenedUntilItIsStoppedForAll) {
  Pane a = bind(0, device(0, "SDK3")), b = bind(1, device(0, "SDK3", 8));
  // A null pane is ignored and must not turn the sound flag on.
  engine().openAudio(nullptr);
  EXPECT_FALSE(engine().isStartAudio.load());
  engine().openAudio(a);
  engine().openAudio(b);
  EXPECT_TRUE(engine().isStartAudio.load());
  // Opening the second pane doesn't drop the first: both stay in the audio set, and the sound cell
  // is the one opened last.
  EXPECT_EQ(engine().soundRecordCell, b);
  EXPECT_EQ(engine().audioCellSet().set().size(), 2u);
  engine().stopAudio();
  EXPECT_FALSE(engine().isStartAudio.load());
  EXPECT_EQ(engine().soundRecordCell, nullptr);
  EXPECT_TRUE(engine().audioCellSet().set().empty());
}

TEST_F(RecordEngine, TheLastEngineMadeReceivesTheCallbacks) {
  EXPECT_EQ(ZQRecordPlayer::current(), manager_->player());
  // The fixture's model is still alive in manager_, so the current engine moves because a newer
  // one was made, not because the old one went away.
  auto newer = zq_playback::ZQRecordManager::create();
  EXPECT_EQ(ZQRecordPlayer::current(), newer->player());
  EXPECT_EQ(newer->player()->captureNum.load(), 0u);
  EXPECT_EQ(newer->player()->isFishEyeBowlModel(), "false");
  newer->player()->setIsFishEyeBowlModel("true");
  EXPECT_EQ(newer->player()->isFishEyeBowlModel(), "true");
}

// ---- run messages of the VexTal player

class RecordRunMessages : public RecordEngine {
 protected:
  // Starts the pane over SDK2, so its channel holds the handle that message sends by default.
  void SetUp() override {
    RecordEngine::SetUp();
    pane_ = bind(0, device(1, "SDK2"));
    start(pane_);
    channel_ = pane_->channelInfo;
  }
  void message(int32_t code, int32_t handle = FakeRecordPaths::kHandleSDK2) {
    // Calls the callback on the test's thread, with only the message code filled in.
    VEXTAL_PLAYER_RUN_INFO_S info{};
    info.lMsgCode = code;
    RECORD_VEXTAL_PLAYER_MSG_CALLBACK(handle, &info, nullptr);
  }
  Pane pane_;
  Channel channel_;
};

TEST_F(RecordRunMessages, FishEyeMessagesSetAndClearTheMark) {
  message(2285);
  EXPECT_TRUE(channel_->isSupportFishEye());
  message(2286);
  EXPECT_FALSE(channel_->isSupportFishEye());
  EXPECT_TRUE(channel_->isNotFishEyeStream());
}

TEST_F(RecordRunMessages, AnUnplayableScrambledStreamStopsThroughTheModelKeeping2287) {
  // A state other than 0, so that the 0 at the end can only come from the stop.
  channel_->setRecordStreamState(3);
  message(2287);
  // The stop runs on a global queue; its log line comes last.
  for (int i = 0; i < 5000 && !logged("[Record]doStopLiveWithCell ok"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The wait gives up after 5000 sleeps of 2 ms, about 10 s. Asserting here keeps the checks below
  // from reading a channel that is not stopped yet.
  ASSERT_TRUE(logged("[Record]doStopLiveWithCell ok"));
  EXPECT_EQ(channel_->previewInfoBean()->lastRecordErrorCode(), 2287);
  EXPECT_EQ(channel_->previewInfoBean()->recordStreamHandleSDK2(), 0);
  EXPECT_EQ(channel_->recordStreamState(), 0);  // the model's stop ran
}

TEST_F(RecordRunMessages, OnlyThePageHandleIsHeardAndAScramblingStreamOnlyLogs) {
  message(2285, FakeRecordPaths::kHandleSDK2 + 1);
  EXPECT_FALSE(channel_->isSupportFishEye());
  // The stream's pane on another page: not heard.
  manager_->setScreenModel(1);
  // With one pane to a screen, selecting pane 1 takes pane 0 off the page, so even its correct
  // handle goes unheard.
  ASSERT_TRUE(manager_->selectRecordCellWithIndex(1));
  message(2285);
  EXPECT_FALSE(channel_->isSupportFishEye());
  // Pane 0 must be back on the page, or message 2287 would be dropped before the scrambling mark
  // is looked at.
  ASSERT_TRUE(manager_->selectRecordCellWithIndex(0));
  channel_->previewInfoBean()->setIsSupportScrambling(1);
  // Removes the start made in SetUp, so an empty list means the message caused no stop.
  paths_->clear();
  message(2287);
  EXPECT_TRUE(logged("scrambled stream supported"));
  EXPECT_EQ(channel_->previewInfoBean()->lastRecordErrorCode(), 0);
  EXPECT_TRUE(paths_->kinds().empty());
}

}  // namespace
