#include "sdk/base/event_tables.h"

#include <gtest/gtest.h>

namespace ns_RirIRE {
namespace {

template <typename Row>
const Row *rowsOf(const Row *(*accessor)(int32_t *), int32_t &count) {
  count = -1;
  const Row *rows = accessor(&count);
  EXPECT_NE(rows, nullptr);
  return rows;
}

template <typename Row>
int32_t countOf(const Row *(*accessor)(int32_t *)) {
  int32_t count = -1;
  rowsOf(accessor, count);
  return count;
}

using TextAccessor = const CodeTextRow *(*)(int32_t *);

TEST(EventTables, RowCounts) {
  struct Case {
    const char *name;
    int32_t count;
    int32_t expected;
  };
  const Case cases[] = {
      {"getWeekPlanUrlTable", countOf(getWeekPlanUrlTable), 20},
      {"getLinkageActionUrlTable", countOf(getLinkageActionUrlTable), 8},
      {"getWeekPlanEventTable", countOf(getWeekPlanEventTable), 22},
      {"getRecordEventTypeTable", countOf(getRecordEventTypeTable), 14},
      {"getOnvifTopicTable", countOf(getOnvifTopicTable), 40},
      {"getZezeAlarmNameTable", countOf(getZezeAlarmNameTable), 42},
      {"getSnapshotAlarmTable", countOf(getSnapshotAlarmTable), 29},
      {"getZezeAlarmTypeTable", countOf(getZezeAlarmTypeTable), 155},
      {"getZezeAlarmSubTypeTable", countOf(getZezeAlarmSubTypeTable), 354},
      {"getLogTypeTable", countOf(getLogTypeTable), 107},
      {"getLogSubTypeTable", countOf(getLogSubTypeTable), 243},
  };
  for (const Case &c : cases) EXPECT_EQ(c.count, c.expected) << c.name;
}

// First and last rows of each table, and rows picked where order matters.
TEST(EventTables, RowsAtPosition) {
  struct Case {
    TextAccessor accessor;
    int32_t index;  // negative counts from the end
    int32_t code;
    const char *text;
  };
  const Case cases[] = {
      {getWeekPlanUrlTable, 0, 280, "/ZEZE/V1.0/Channels/%d/Alarm/MotionDetection/WeekPlan"},
      {getWeekPlanUrlTable, 8, 289, "/ZEZE/V1.0/Channels/%d/Smart/ObjTrack/WeekPlan"},
      {getWeekPlanUrlTable, -1, 302, "/ZEZE/V1.0/Channels/%d/Smart/FaceDetection/WeekPlans"},
      {getLinkageActionUrlTable, 0, 410, "/ZEZE/V1.0/Channels/%d/Alarm/VideoLoss/LinkageActions"},
      {getLinkageActionUrlTable, -1, 461, "/ZEZE/V1.0/IO/InputSwitches/%d/LinkageActions"},
      {getWeekPlanEventTable, 0, 1, "MotionDetect"},
      {getWeekPlanEventTable, 6, 7, "IntrosionZone"},
      {getWeekPlanEventTable, 16, 17, "ScenceChange"},
      {getWeekPlanEventTable, -1, 22, "SDStorage"},
      {getOnvifTopicTable, 0, 1, "tns1:UserAlarm/Motion/AlarmOn"},
      {getOnvifTopicTable, -1, 922, "tns1:RuleEngine/FaceRecognitionDetector/ObjectAttribute"},
      {getZezeAlarmNameTable, 0, 1, "StorageIsFull"},
      {getZezeAlarmNameTable, -1, 42, "MetalDetectorAlarmOff"},
      {getSnapshotAlarmTable, 0, 0, "MotionAlarmOn"},
      {getSnapshotAlarmTable, -1, 28, "HumanShapeDetect"},
      {getZezeAlarmTypeTable, 0, 605, "DiskOffline"},
      {getZezeAlarmTypeTable, 70, 100323, "Zone Trigger Alarm"},
      {getZezeAlarmTypeTable, -1, 1413, "ReachedMaxEncodingChannelNumber"},
      {getZezeAlarmSubTypeTable, 0, 0, "AlarmSubTypeNotConfigured"},
      {getZezeAlarmSubTypeTable, 220, 100348, "OpenDoorbyPassword"},
      {getZezeAlarmSubTypeTable, -1, 100999, " "},
      {getLogTypeTable, 0, 0, "AllTypes"},
      {getLogTypeTable, 5, 91, "Login"},
      {getLogTypeTable, -1, 200, "PermissionAssignmentOperation"},
      {getLogSubTypeTable, 0, 257, "AllTypes"},
      {getLogSubTypeTable, -1, 1027, "PlaybackUnlock"},
  };
  for (const Case &c : cases) {
    int32_t n = 0;
    const CodeTextRow *rows = rowsOf(c.accessor, n);
    const CodeTextRow &row = rows[c.index < 0 ? n + c.index : c.index];
    EXPECT_EQ(row.code, c.code) << c.text;
    EXPECT_STREQ(row.text, c.text) << c.code;
  }
}

// Text -> code, first row wins where a text repeats.
TEST(EventTables, TextToCodeFirstMatch) {
  struct Case {
    TextAccessor accessor;
    const char *text;
    int32_t code;
  };
  const Case cases[] = {
      {getOnvifTopicTable, "tns1:UserAlarm/InputAlarm/AlarmOn", 7},
      {getOnvifTopicTable, "tns1:Device/Trigger/DigitalInput", 7},
      {getOnvifTopicTable, "tns1:RuleEngine/CellMotionDetector/Motion", 1},
      {getOnvifTopicTable, "tns1:VideoSource/GlobalSceneChange/ImagingService", 5},
      {getOnvifTopicTable, "tns1:VideoSource/GlobalSceneChange/AnalyticsService", 1007},
      {getZezeAlarmSubTypeTable, "TamperAlarm", 100281},
      {getLogSubTypeTable, "EnableAlarmOutput", 518},
      {getLogSubTypeTable, "RebuildRAID", 314},
      {getZezeAlarmNameTable, "HumanShapeAlarmOn", 37},
      {getSnapshotAlarmTable, "CF_BJ_EMBNAMZoneAlarm", 26},
      {getZezeAlarmTypeTable, "Keypad Report Protocol Type (Mainly for Electric Fence) ", 100390},
  };
  for (const Case &c : cases) {
    int32_t n = 0;
    const CodeTextRow *rows = rowsOf(c.accessor, n);
    const CodeTextRow *row = findRowByText(rows, n, c.text);
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_EQ(row->code, c.code) << c.text;
  }
}

// Code -> text, first row wins where a code repeats.
TEST(EventTables, CodeToTextFirstMatch) {
  struct Case {
    TextAccessor accessor;
    int32_t code;
    const char *text;
  };
  const Case cases[] = {
      {getZezeAlarmSubTypeTable, 100563, "TamperAlarm"},
      {getLogSubTypeTable, 519, "EnableAlarmOutput"},
      {getLogSubTypeTable, 575, "RebuildRAID"},
      {getWeekPlanUrlTable, 288, "/ZEZE/V1.0/Channels/%d/Smart/ObjTrack/WeekPlan"},
      {getWeekPlanUrlTable, 289, "/ZEZE/V1.0/Channels/%d/Smart/ObjTrack/WeekPlan"},
      {getLinkageActionUrlTable, 451,
       "/ZEZE/V1.0/Channels/%d/Alarm/MotionDetection/LinkageActions"},
      {getOnvifTopicTable, 1, "tns1:UserAlarm/Motion/AlarmOn"},
      {getOnvifTopicTable, 7, "tns1:UserAlarm/InputAlarm/AlarmOn"},
      {getLogTypeTable, 135, "802Dot1xConfig"},
  };
  for (const Case &c : cases) {
    int32_t n = 0;
    const CodeTextRow *rows = rowsOf(c.accessor, n);
    const CodeTextRow *row = findRowByCode(rows, n, c.code);
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_STREQ(row->text, c.text) << c.code;
  }
}

TEST(EventTables, RecordEventTypes) {
  int32_t n = 0;
  const FixedTextRow *rows = rowsOf(getRecordEventTypeTable, n);
  EXPECT_EQ(rows[0].code, 1);
  EXPECT_STREQ(rows[0].text, "Normal");
  EXPECT_EQ(rows[n - 1].code, 14);
  EXPECT_STREQ(rows[n - 1].text, "CareArticle");
  EXPECT_EQ(findRowByText(rows, n, "SmartTracking")->code, 12);
  EXPECT_STREQ(findRowByCode(rows, n, 3)->text, "DigitalInput");
}

TEST(EventTables, AlarmTypeLookups) {
  const char *text = "untouched";
  EXPECT_EQ(alarmTypeCodeToText(9999, &text), kUnknownAlarmCode);
  EXPECT_EQ(kUnknownAlarmCode, 65535u);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(alarmTypeCodeToText(0, &text), kUnknownAlarmCode);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(alarmSubTypeCodeToText(12345, &text), kUnknownAlarmCode);
  EXPECT_STREQ(text, "untouched");

  EXPECT_EQ(alarmTypeCodeToText(1, &text), 0u);
  EXPECT_STREQ(text, "MotionAlarmOn");
  EXPECT_EQ(alarmSubTypeCodeToText(0, &text), 0u);
  EXPECT_STREQ(text, "AlarmSubTypeNotConfigured");
  EXPECT_EQ(alarmSubTypeCodeToText(100563, &text), 0u);
  EXPECT_STREQ(text, "TamperAlarm");

  struct Case {
    const char *text;
    uint32_t type;
    uint32_t subType;
  };
  const Case cases[] = {
      {"MotionAlarmOn", 1, kUnknownAlarmCode},
      {"motionalarmon", kUnknownAlarmCode, kUnknownAlarmCode},
      {"TamperAlarm", kUnknownAlarmCode, 100281},
      {"NoMaskAlarm", 921, 100572},
      {"BodyTemperatureAlarm", 922, 100573},
      {" ", kUnknownAlarmCode, 100999},
      {"", kUnknownAlarmCode, kUnknownAlarmCode},
      {nullptr, kUnknownAlarmCode, kUnknownAlarmCode},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(alarmTypeTextToCode(c.text), c.type) << (c.text ? c.text : "(null)");
    EXPECT_EQ(alarmSubTypeTextToCode(c.text), c.subType) << (c.text ? c.text : "(null)");
  }
}

// The alarm type table holds each code and each text once, so its look-ups
// round-trip for every row.
TEST(EventTables, AlarmTypeTableRoundTrips) {
  int32_t n = 0;
  const CodeTextRow *rows = rowsOf(getZezeAlarmTypeTable, n);
  for (int32_t i = 0; i < n; ++i) {
    const char *text = nullptr;
    ASSERT_EQ(alarmTypeCodeToText(rows[i].code, &text), 0u);
    EXPECT_EQ(text, rows[i].text);
    EXPECT_EQ(alarmTypeTextToCode(rows[i].text), static_cast<uint32_t>(rows[i].code));
  }
}

}  // namespace
}  // namespace ns_RirIRE
