// The record plan editor's choices, summaries and sheet sizes, and the
// remote configuration entry's checks, as tables.
#include "app/config/zq_record_plan_model.h"

#include <gtest/gtest.h>

#include "app/config/zq_remote_config_rules.h"

namespace {

TEST(RecordPlanModel, TypeReadTicksItsRowAndUnknownBecomesNone) {
  struct Case {
    int32_t read;
    std::vector<int32_t> flags;
    std::string summary;
    int32_t after;
  };
  const Case cases[] = {{1, {1, 0}, "全部", 1}, {0, {0, 1}, "运动检测", 0}, {-1, {0, 0}, "", 5}};
  for (const auto &c : cases) {
    ZQRecordPlanModel m;
    m.loadChannel({1, 0, 0, 0, 0, 0, 0}, c.read);
    EXPECT_EQ(m.typeCheckArray, c.flags) << c.read;
    EXPECT_EQ(m.typeSummaryKey(), c.summary) << c.read;
    EXPECT_EQ(m.recordType, c.after) << c.read;
  }
}

TEST(RecordPlanModel, DaySummaries) {
  struct Case {
    std::vector<int32_t> days;
    std::string summary;
  };
  const Case cases[] = {
      {{1, 1, 1, 1, 1, 0, 0}, "[工作日]"},
      {{0, 0, 0, 0, 0, 1, 1}, "[周末]"},
      {{1, 1, 1, 1, 1, 1, 1}, "[每天]"},
      {{1, 0, 1, 0, 0, 0, 0}, "[周一]、[周三]"},
      {{0, 0, 0, 0, 0, 0, 0}, ""},
      {{1, 1, 1, 1, 0, 0, 1}, "[周一]、[周二]、[周三]、[周四]、[周日]"},
  };
  for (const auto &c : cases) {
    ZQRecordPlanModel m;
    m.loadChannel(c.days, 1);
    EXPECT_EQ(m.daySummary([](const std::string &k) { return "[" + k + "]"; }), c.summary);
  }
  EXPECT_EQ(zqRecordPlanDayName(3, true), "周四");
  EXPECT_EQ(zqRecordPlanDayName(7, false), "");
}

TEST(RecordPlanModel, TypeTickMovesAndNeverClears) {
  ZQRecordPlanModel m;
  m.loadChannel({}, 1);
  m.toggle(ZQRecordPlanModel::kType, 0);
  EXPECT_EQ(m.typeCheckArray, (std::vector<int32_t>{1, 0}));
  m.toggle(ZQRecordPlanModel::kType, 1);
  EXPECT_EQ(m.typeCheckArray, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(m.recordType, 0);
  m.refresh();
  EXPECT_EQ(m.recordType, 0);
}

TEST(RecordPlanModel, SelectAllRowChoosesAllThenNone) {
  ZQRecordPlanModel m;
  m.loadChannel({1, 0, 1, 0, 1, 0, 0}, 1);
  EXPECT_EQ(m.allState(ZQRecordPlanModel::kDays), ZQRecordPlanModel::kSome);
  EXPECT_FALSE(m.rowTicked(ZQRecordPlanModel::kDays, 0));
  EXPECT_TRUE(m.rowTicked(ZQRecordPlanModel::kDays, 3));
  m.toggle(ZQRecordPlanModel::kDays, 0);
  EXPECT_EQ(m.timeCheckArray, std::vector<int32_t>(7, 1));
  EXPECT_TRUE(m.rowTicked(ZQRecordPlanModel::kDays, 0));
  m.toggle(ZQRecordPlanModel::kDays, 0);
  EXPECT_EQ(m.timeCheckArray, std::vector<int32_t>(7, 0));
  m.toggle(ZQRecordPlanModel::kDays, 7);
  EXPECT_EQ(m.timeCheckArray[6], 1);
}

// The form shows what the recorder holds: every channel chosen, the days
// and type read from its first channel.
TEST(RecordPlanModel, RecorderOpensWithEveryChannelAndThePlanRead) {
  const auto tr = [](const std::string &key) { return "<" + key + ">"; };
  const std::vector<std::string> names = {"Gate", "Yard", "Hall"};
  ZQRecordPlanModel m;
  m.loadRecorder(3, {1, 1, 1, 1, 1, 0, 0}, 0);
  EXPECT_TRUE(m.isRecorder);
  EXPECT_EQ(m.timeCheckArray, (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(m.typeCheckArray, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(m.typeSummaryKey(), "运动检测");
  EXPECT_EQ(m.daySummary(tr), "<工作日>");
  EXPECT_EQ(m.rowCount(ZQRecordPlanModel::kChannels), 4u);
  EXPECT_EQ(m.allState(ZQRecordPlanModel::kChannels), ZQRecordPlanModel::kAll);
  EXPECT_EQ(m.channelSummary(names, tr), "<全部>");
  m.toggle(ZQRecordPlanModel::kChannels, 2);
  EXPECT_EQ(m.chosenChannels(), (std::vector<size_t>{0, 2}));
  EXPECT_EQ(m.channelSummary(names, tr), "Gate、Hall");
  m.toggle(ZQRecordPlanModel::kChannels, 0);  // some chosen: all
  m.toggle(ZQRecordPlanModel::kChannels, 0);  // all chosen: none
  EXPECT_FALSE(m.hasChosenChannel());
  EXPECT_EQ(m.channelSummary(names, tr), "");
}

// A form without a record type, or without a day, would write no section
// on any day: it is refused until both are chosen.
TEST(RecordPlanModel, AFormWithoutATypeOrADayIsNotWritten) {
  const struct {
    std::vector<int32_t> days;
    int32_t type;
    const char *refusal;
  } cases[] = {
      {std::vector<int32_t>(7, 0), -1, "请选择录像类型"},
      {std::vector<int32_t>(7, 1), -1, "请选择录像类型"},
      {std::vector<int32_t>(7, 0), 1, "请选择录像时间"},
      {std::vector<int32_t>(7, 0), 0, "请选择录像时间"},
      {{0, 0, 0, 0, 0, 0, 1}, 1, ""},
      {std::vector<int32_t>(7, 1), 0, ""},
  };
  for (const auto &c : cases) {
    ZQRecordPlanModel m;
    m.loadRecorder(2, c.days, c.type);
    EXPECT_EQ(m.saveRefusalKey(), c.refusal) << c.type;
    m.loadChannel(c.days, c.type);
    EXPECT_EQ(m.saveRefusalKey(), c.refusal) << c.type;
  }
  ZQRecordPlanModel m;
  m.loadChannel(std::vector<int32_t>(7, 0), -1);
  m.toggle(ZQRecordPlanModel::kType, 1);
  EXPECT_EQ(m.saveRefusalKey(), "请选择录像时间");
  m.toggle(ZQRecordPlanModel::kDays, 3);
  EXPECT_EQ(m.saveRefusalKey(), "");
}

// A recorder whose channels hold different plans opens saying so, with
// nothing of one channel's chosen; a change to a menu is the user's choice
// for every chosen channel. What the channels share shows as it is.
TEST(RecordPlanModel, ARecorderWhoseChannelsDifferOpensSayingSo) {
  const auto tr = [](const std::string &key) { return key; };
  ZQRecordPlanModel m;
  m.loadRecorder(4, std::vector<int32_t>(7, 1), 1, true, true);
  EXPECT_EQ(m.typeSummaryKey(), "各通道不同");
  EXPECT_EQ(m.daySummary(tr), "各通道不同");
  EXPECT_FALSE(m.rowTicked(ZQRecordPlanModel::kType, 0));
  EXPECT_EQ(m.allState(ZQRecordPlanModel::kDays), ZQRecordPlanModel::kNone);
  EXPECT_EQ(m.saveRefusalKey(), "请选择录像类型");
  m.toggle(ZQRecordPlanModel::kType, 1);
  EXPECT_EQ(m.typeSummaryKey(), "运动检测");
  EXPECT_EQ(m.daySummary(tr), "各通道不同");
  EXPECT_EQ(m.saveRefusalKey(), "请选择录像时间");
  m.toggle(ZQRecordPlanModel::kDays, 0);
  EXPECT_EQ(m.daySummary(tr), "每天");
  EXPECT_EQ(m.saveRefusalKey(), "");

  // Same type, different days: the type shows.
  m.loadRecorder(4, {1, 1, 1, 1, 1, 0, 0}, 0, true, false);
  EXPECT_EQ(m.typeSummaryKey(), "运动检测");
  EXPECT_EQ(m.daySummary(tr), "各通道不同");
  // A channel's form never says so.
  m.loadChannel({1, 1, 1, 1, 1, 0, 0}, 0);
  EXPECT_EQ(m.daySummary(tr), "工作日");
}

TEST(RecordPlanModel, SheetHeights) {
  using M = ZQRecordPlanModel;
  EXPECT_EQ(zqRecordPlanSheetHeight(M::kChannels, 4, 34, 812), 340 + 34);
  EXPECT_EQ(zqRecordPlanSheetHeight(M::kChannels, 16, 34, 812), 490 + 34);
  EXPECT_EQ(zqRecordPlanSheetHeight(M::kChannels, 7, 0, 667), 490);
  EXPECT_EQ(zqRecordPlanSheetHeight(M::kType, 0, 21, 375), 211);
  EXPECT_EQ(zqRecordPlanSheetHeight(M::kDays, 0, 21, 375), 330);
  EXPECT_EQ(zqRecordPlanBottomInset(true, false, false), 34);
  EXPECT_EQ(zqRecordPlanBottomInset(true, true, false), 21);
  EXPECT_EQ(zqRecordPlanBottomInset(false, false, true), 20);
  EXPECT_EQ(zqRecordPlanBottomInset(false, true, false), 0);
}

TEST(RemoteConfigEntry, CameraAndRecorderSteps) {
  using S = ZQRemoteEntryStep;
  struct Case {
    bool plentiful, inUse, loggedIn;
    int32_t dvrType;
    S want;
  };
  const Case cameras[] = {
      {false, false, false, 0, S::Offline}, {false, false, true, 2, S::Unsupported},
      {false, false, true, 1, S::Open},     {true, false, false, 0, S::Reload},
      {true, true, false, 0, S::NotOnline}, {true, true, true, 9, S::Open},
  };
  for (const auto &c : cameras)
    EXPECT_EQ(zqRemoteCameraStep(c.plentiful, c.inUse, c.loggedIn, c.dvrType), c.want);
  EXPECT_EQ(zqRemoteRecorderStep(false, false, false, true, true), S::Offline);
  EXPECT_EQ(zqRemoteRecorderStep(false, false, true, true, false), S::ChannelOffline);
  EXPECT_EQ(zqRemoteRecorderStep(false, false, false, false, false), S::Open);
  EXPECT_EQ(zqRemoteRecorderStep(true, false, true, true, true), S::Reload);
  EXPECT_EQ(zqRemoteRecorderStep(true, true, false, false, true), S::NotOnline);
  EXPECT_EQ(zqRemoteEntryToast(S::ChannelOffline), "通道离线，无法操作");
  EXPECT_EQ(zqRemoteCameraChannelIndex(ZQDeviceKind::SDK3), 1);
  EXPECT_EQ(zqRemoteCameraChannelIndex(ZQDeviceKind::SDK2), 0);
}

}  // namespace
