// The playback model's controls: each goes to the path of the channel's
// device with the handle that path's facade takes; the speed code goes as
// the screen chose it (each path translates it for its device); jumps and
// single frames leave the path's error in the channel's codes, and a jump
// on a stream the device cannot play never counts; a resume wakes the
// page's panes of that channel and counts play time again only when the
// path left no error.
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

// One pane per path, each holding every handle, so that the handle a call
// gets names the one chosen.
class RecordManagerRoutes : public RecordManagerControls {
 protected:
  static constexpr int32_t kSDK2 = 41, kVexTalPlayer = 43;
  void SetUp() override {
    RecordManagerControls::SetUp();
    const Device devices[] = {device(2, "SDK3", 8), device(1, "SDK3"), device(1, "SDK2", 9)};
    for (size_t i = 0; i < 3; ++i) {
      channels[i] = bind(i, devices[i])->channelInfo;
      auto preview = channels[i]->previewInfoBean();
      preview->setRecordStreamHandleVMS(&vms_);
      preview->setRecordStreamHandleSDK3(&sdk3_);
      preview->setRecordStreamHandleSDK2(kSDK2);
      preview->setStreamHandle(kVexTalPlayer);
    }
  }
  Channel channels[3];  // platform, "SDK3", VexTal
  int vms_ = 0, sdk3_ = 0;
};

TEST_F(RecordManagerRoutes, EachControlGoesToItsPathsFacadeWithItsHandle) {
  using Control = std::function<void(zq_playback::ZQRecordManager &, const Channel &)>;
  const tagVEXTALTime at{2024, 6, 15, 10, 30, 0};
  const std::pair<const char *, Control> controls[] = {
      {"seek", [&](zq_playback::ZQRecordManager &m,
                   const Channel &c) { m.playbackControl_SetProgress(c, at); }},
      {"position", [](zq_playback::ZQRecordManager &m,
                      const Channel &c) { m.playbackControl_GetProgess(c, {}); }},
      {"frame", [&](zq_playback::ZQRecordManager &m,
                    const Channel &c) { m.playbackControl_PlaySingleFrame(c, at); }},
      {"speed", [](zq_playback::ZQRecordManager &m,
                   const Channel &c) { m.playbackControl_SetSpeed(c, 10); }},
      {"pause",
       [](zq_playback::ZQRecordManager &m, const Channel &c) { m.playbackControl_Pause(c); }},
      {"resume",
       [](zq_playback::ZQRecordManager &m, const Channel &c) { m.playbackControl_Resume(c); }},
  };
  struct Route {
    const char *call;  // the control and its path, as the path table names them
    void *handleSDK3;
    int32_t handleSDK2;
    int64_t value;  // the speed argument
  };
  void *const sdk3 = &sdk3_;
  // Per control: platform (the channel), "SDK3", VexTal.
  const Route routes[][3] = {
      {{"seek VMSSDK", nullptr, 0, 0}, {"seek SDK3", nullptr, 0, 0}, {"seek SDK2", nullptr, 0, 0}},
      {{"position VMSSDK", nullptr, 0, 0},
       {"position SDK3", nullptr, 0, 0},
       {"position SDK2", nullptr, 0, 0}},
      {{"frame VMSSDK", nullptr, 0, 23},
       {"frame SDK3", sdk3, 0, 23},
       {"frame SDK2", nullptr, kVexTalPlayer, 23}},
      {{"speed VMSSDK", nullptr, 0, 10},
       {"speed SDK3", nullptr, 0, 10},
       {"speed SDK2", nullptr, 0, 10}},
      {{"pause VMSSDK", nullptr, 0, 0},
       {"pause SDK3", sdk3, 0, 0},
       {"pause SDK2", nullptr, kSDK2, 0}},
      {{"resume VMSSDK", nullptr, 0, 0},
       {"resume SDK3", nullptr, 0, 0},
       {"resume SDK2", nullptr, 0, 0}},
  };
  for (size_t k = 0; k < std::size(controls); ++k) {
    for (size_t p = 0; p < 3; ++p) {
      const Route &want = routes[k][p];
      SCOPED_TRACE(want.call);
      paths_->clear();
      controls[k].second(*manager_, channels[p]);
      const auto calls = paths_->calls();
      ASSERT_EQ(paths_->kinds(), std::vector<std::string>{want.call});
      EXPECT_EQ(calls[0].stream.handleSDK3, want.handleSDK3);
      EXPECT_EQ(calls[0].stream.handleSDK2, want.handleSDK2);
      if (want.value != 0) {
        EXPECT_EQ(calls[0].value, want.value);
      }
    }
  }
  // Without its stream an "SDK3" or VexTal resume is not sent.
  paths_->clear();
  for (size_t p : {size_t{1}, size_t{2}}) {
    channels[p]->previewInfoBean()->setRecordStreamHandleSDK3(nullptr);
    channels[p]->previewInfoBean()->setRecordStreamHandleSDK2(0);
    manager_->playbackControl_Resume(channels[p]);
  }
  EXPECT_TRUE(paths_->calls().empty());
}

// A jump's answer and the codes it leaves, by path: the facade's answer,
// the path's last error on failure; a stream the device cannot play keeps
// its code and no jump counts on it.
TEST_F(RecordManagerRoutes, JumpsLeaveThePathsCodesAndNeverCountOnAnUnplayableStream) {
  struct Case {
    size_t path;
    int32_t recordCode, liveCode;  // held before
    bool facadeMoves;
    bool result;
    int32_t recordAfter, liveAfter, sectionAfter;
  };
  const Case cases[] = {
      {1, 0, 0, true, true, 0, 0, 0},
      {1, 7, 0, false, false, 17, 0, 17},     // the TalVEX SDK's error
      {1, 1544, 0, true, false, 1544, 0, 4},  // kept
      {2, 0, 7, true, true, 0, 0, 0},
      {2, 0, 0, false, false, 0, 12, 12},     // the VexTal SDK's error
      {2, 2287, 0, true, false, 2287, 0, 4},  // kept where the engine keeps it
      {2, 0, 2287, true, false, 0, 2287, 4},  // and where the live view does
      {0, 5, 6, false, false, 5, 6, 4},       // the platform: the answer only
      {0, 5, 6, true, true, 5, 6, 4},
  };
  paths_->lastErrorTalvex = 17;
  paths_->lastErrorSDK2 = 12;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " " << c.recordCode << " " << c.liveCode);
    auto preview = channels[c.path]->previewInfoBean();
    preview->setLastRecordErrorCode(c.recordCode);
    preview->setLastErrorCode(c.liveCode);
    preview->setLastSectionErrorCode(4);
    paths_->controlsSucceed = c.facadeMoves;
    EXPECT_EQ(manager_->playbackControl_SetProgress(channels[c.path], {}), c.result);
    EXPECT_EQ(preview->lastRecordErrorCode(), c.recordAfter);
    EXPECT_EQ(preview->lastErrorCode(), c.liveAfter);
    EXPECT_EQ(preview->lastSectionErrorCode(), c.sectionAfter);
  }
}

TEST_F(RecordManagerRoutes, SingleFramesLeaveThePathsErrorOrClearTheCodes) {
  paths_->lastErrorTalvex = 17;
  paths_->lastErrorSDK2 = 12;
  const int32_t failure[] = {17, 17, 12};  // platform, "SDK3", VexTal
  for (size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    auto preview = channels[p]->previewInfoBean();
    preview->setLastRecordErrorCode(3);
    paths_->controlsSucceed = false;
    EXPECT_FALSE(manager_->playbackControl_PlaySingleFrame(channels[p], {}));
    EXPECT_EQ(preview->lastErrorCode(), failure[p]);
    EXPECT_EQ(preview->lastSectionErrorCode(), failure[p]);
    paths_->controlsSucceed = true;
    EXPECT_TRUE(manager_->playbackControl_PlaySingleFrame(channels[p], {}));
    EXPECT_EQ(preview->lastErrorCode(), 0);
    EXPECT_EQ(preview->lastSectionErrorCode(), 0);
    EXPECT_EQ(preview->lastRecordErrorCode(), 3);
  }
}

}  // namespace
