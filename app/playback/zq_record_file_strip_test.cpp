/*
 * Checks the strip's geometry with plain numbers and no view: which lists become spans, their
 * sizes and colours, the labels around midnight, the width that fixes the middle, and the
 * conversion of records to pairs. The drawing tests start from one shared portrait input and
 * change only the fields they are about. The last test sets the system time zone, because it
 * builds its records from calendar times.
 */
#include "app/playback/zq_record_file_strip.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dates.h"

namespace {

using namespace zq_playback;

std::vector<std::string> texts(const ZQTimeLineDrawList &list) {
  std::vector<std::string> out;
  for (const auto &l : list.runs.labels) out.push_back(l.text);
  return out;
}

// Midnight lies at 390 / 2 = 195, as xOffset stays 0. Each list has an offset of its own, so a
// span's x tells which list it came from: 195 - 10 = 185 for the automatic search, then 175, 165
// and 155.
ZQRecordFileDrawInput portraitStrip(int32_t gradution) {
  ZQRecordFileDrawInput in;
  in.centreWidth = in.bounds = 390;
  in.height = 100;
  in.halfHourWidth = 390.0 / 8;
  in.gradution = gradution;
  in.autoSearchFileList = {10, 5};
  in.videoRecordList = {20, 5};
  in.updateRecordList = {30, 5};
  in.focusRecordList = {40, 5};
  return in;
}

TEST(RecordFileStrip, TheListsDrawnFollowTheAutomaticSearchAndTheFocus) {
  struct Case {
    bool autoSearch, focus;
    std::vector<ZQTimeLineColor> colors;  // in drawing order
    std::vector<double> xs;
  };
  const ZQTimeLineColor a = kZQRecordFileAutoSearchColor, u = kZQRecordFileUpdateColor,
                        v = kZQRecordFileVideoColor, f = kZQTimeLineFocusColor;
  const Case cases[] = {
      {false, false, {v}, {175}},
      {true, false, {a, u}, {185, 165}},
      {false, true, {v, f}, {175, 155}},
      {true, true, {a, u, f}, {185, 165, 155}},
  };
  for (const Case &c : cases) {
    ZQRecordFileDrawInput in = portraitStrip(30);
    in.isAutoSearch = c.autoSearch;
    in.isFocus = c.focus;
    const ZQTimeLineDrawList list = zqRecordFileDrawList(in);
    // The loop below indexes the spans by the expected colours, so a wrong count has to end the
    // test here.
    ASSERT_EQ(list.spans.size(), c.colors.size()) << c.autoSearch << c.focus;
    for (size_t i = 0; i < c.colors.size(); ++i) {
      EXPECT_EQ(list.spans[i].color, c.colors[i]) << i;
      EXPECT_DOUBLE_EQ(list.spans[i].x, c.xs[i]) << i;
      EXPECT_EQ(list.spans[i].width, 5);
      EXPECT_TRUE(list.spans[i].stroked);
    }
  }
}

TEST(RecordFileStrip, SpansAre80HighInPortraitAnd57InLandscapeWithTheirLineColours) {
  // The input height of 100 differs from both span heights, which shows that the spans do not
  // follow it while offsetY does.
  ZQRecordFileDrawInput in = portraitStrip(30);
  ZQTimeLineDrawList list = zqRecordFileDrawList(in);
  EXPECT_EQ(list.spans.at(0).height, 80);
  EXPECT_EQ(list.lineColor, (ZQTimeLineColor{0x66, 0x66, 0x66, 1}));
  EXPECT_EQ(list.offsetY, 100);
  in.isLandScreen = true;
  list = zqRecordFileDrawList(in);
  EXPECT_EQ(list.spans.at(0).height, 57);
  EXPECT_EQ(list.lineColor, (ZQTimeLineColor{255, 255, 255, 1}));
  // Every tick 5 high; labels 17.5 above the bottom.
  for (const auto &t : list.runs.ticks) EXPECT_EQ(t.height, 5);
  EXPECT_EQ(list.runs.labels.at(0).y, 100 - 17.5);
}

TEST(RecordFileStrip, LabelsStepTwiceTheLevelFromMidnightAtTheMiddle) {
  struct Case {
    int32_t gradution;
    std::vector<std::string> labels;  // at 0, 97.5, 195, 292.5, 390
  };
  // Two slots of 48.75 points put the labels 97.5 apart. At 30 minutes a slot that is one hour, so
  // x 0 lies two labels before midnight, at 22:00; at 60 minutes a slot it is two hours, which
  // gives 20:00.
  const Case cases[] = {{30, {"22:00", "23:00", "0:00", "1:00", "2:00"}},
                        {10, {"23:20", "23:40", "0:00", "0:20", "0:40"}},
                        {5, {"23:40", "23:50", "0:00", "0:10", "0:20"}},
                        {60, {"20:00", "22:00", "0:00", "2:00", "4:00"}}};
  for (const Case &c : cases) {
    ZQRecordFileDrawInput in = portraitStrip(c.gradution);
    EXPECT_EQ(texts(zqRecordFileDrawList(in)), c.labels) << c.gradution;
  }
  // With no slot width nothing runs.
  ZQRecordFileDrawInput in = portraitStrip(30);
  for (double w : {0.0, -3.0}) {
    in.halfHourWidth = w;
    EXPECT_TRUE(zqRecordFileDrawList(in).runs.ticks.empty()) << w;
  }
}

TEST(RecordFileStrip, TheMiddleIsTheShorterSideInPortraitAndTheLongerLessTheNotchInLandscape) {
  // The sides are passed in both orders to show that only the longer and the shorter count, and
  // the notch is set once in portrait to show that it takes nothing off there.
  EXPECT_EQ(zqRecordFileCentreWidth(390, 844, false, true), 390);
  EXPECT_EQ(zqRecordFileCentreWidth(844, 390, false, false), 390);
  EXPECT_EQ(zqRecordFileCentreWidth(390, 844, true, false), 844);
  EXPECT_EQ(zqRecordFileCentreWidth(844, 390, true, true), 756);
}

TEST(RecordFileStrip, RecordsBecomePairsOfTheirStartAndWholeSeconds) {
  // The calendar times below are converted through the system zone, so it is fixed before midnight
  // is computed. The date lies before Berlin's change to summer time, which keeps the day free of
  // a clock shift.
  ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
  const double midnight = *ZQPublicUtil::getDateWithGregorianDateString("2024-3-12 00:00:00");
  auto record = std::make_shared<ZQFindData>();
  record->setStartTime(ZQPublicUtil::getGregorianTimeStructWithDate(midnight + 3600));
  record->setStopTime(ZQPublicUtil::getGregorianTimeStructWithDate(midnight + 5400));
  // Three entries give one pair: the null record and the one without a start date are both
  // skipped.
  const ZQFindData::List records = {record, nullptr, std::make_shared<ZQFindData>()};
  // 30 minutes a slot of 60 points: 2 points a minute.
  EXPECT_EQ(zqRecordFilePairs(records, midnight, 60, 30), (std::vector<double>{-120, 60}));
  // No graduation: no widths rather than a division by zero.
  EXPECT_EQ(zqRecordFilePairs(records, midnight, 60, 0), (std::vector<double>{0, 0}));
  platform::TimeZone::setSystem("");
}

}  // namespace
