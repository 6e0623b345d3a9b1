#include "app/playback/zq_section_playing_drive.h"

#include <gtest/gtest.h>

#include "app/playback/zq_section_test_support.h"

namespace {

using namespace zq_playback;
using section_test::dateAt;
using section_test::record;
using section_test::spanOf;

std::string hmsOf(ZQSectionDate d) {
  return section_test::text(ZQPublicUtil::getGregorianTimeStructWithDate(d));
}

TEST(SectionPlayingDrive, ALineStepPastARecordingsEndPlaysTheNextOrSearchesOn) {
  const ZQFindData::List list = {record("09:00:00", "10:30:00"), record("10:40:00", "12:00:00")};
  using Kind = ZQSectionLineStep::Kind;
  struct Case {
    const char *what;
    std::shared_ptr<ZQFindData> current;
    const char *line;
    Kind kind;
    size_t next;
  } cases[] = {
      {"inside", list[0], "10:00:00", Kind::Within, 0},
      {"at the stop", list[0], "10:30:00", Kind::Within, 0},
      {"past the first", list[0], "10:30:01", Kind::NextRecord, 1},
      {"past the last", list[1], "12:00:01", Kind::SearchFurther, 0},
      {"no current recording", nullptr, "13:00:00", Kind::Within, 0},
      {"a recording no longer listed", record("08:00:00", "08:30:00"), "08:31:00", Kind::NextRecord,
       2},
  };
  for (const Case &c : cases) {
    const ZQSectionLineStep step = zqSectionLineStep(list, c.current, dateAt(c.line));
    EXPECT_EQ(step.kind, c.kind) << c.what;
    if (c.kind == Kind::NextRecord) {
      EXPECT_EQ(step.next, c.next) << c.what;
    }
  }
}

TEST(SectionPlayingDrive, TheWindowCheckSearchesOnlyWhatHalfAScreenMisses) {
  const double S = dateAt("08:00:00"), E = dateAt("12:00:00");
  struct Case {
    const char *what;
    const char *now;
    double half;
    bool dragged;
    bool search;
    const char *from, *to;
    bool widensStart, widensEnd;
  } cases[] = {
      {"covered on both sides", "10:00:00", 7200, true, false, "", "", false, false},
      // Three hours past the end with two hours a half screen: from the
      // old end to two hours after the line.
      {"dragged past the end", "15:00:00", 7200, true, true, "12:00:00", "17:00:00", false, true},
      {"dragged before the start", "08:30:00", 7200, true, true, "06:30:00", "08:00:00", true,
       false},
      {"zoomed out past both ends", "10:00:00", 4 * 3600, false, true, "05:30:00", "14:30:00", true,
       true},
      {"zoomed, still covered", "10:00:00", 3600, false, false, "", "", false, false},
  };
  for (const Case &c : cases) {
    const auto check = zqSectionWindowCheck(dateAt(c.now), S, E, c.half, c.dragged);
    EXPECT_EQ(check.search, c.search) << c.what;
    if (!c.search) continue;
    EXPECT_EQ(hmsOf(check.from), c.from) << c.what;
    EXPECT_EQ(hmsOf(check.to), c.to) << c.what;
    EXPECT_EQ(check.newStart.has_value(), c.widensStart) << c.what;
    EXPECT_EQ(check.newEnd.has_value(), c.widensEnd) << c.what;
  }
  // Zoomed with the line near the end: the stretch reaches past it only.
  const auto late = zqSectionWindowCheck(dateAt("11:30:00"), S, E, 3600, false);
  ASSERT_TRUE(late.search);
  EXPECT_FALSE(late.newStart);
  ASSERT_TRUE(late.newEnd);
  EXPECT_EQ(hmsOf(*late.newEnd), "13:00:00");
}

TEST(SectionPlayingDrive, ADragPlaysInsideAGapsLaterRecordingOrNothingOutside) {
  const ZQFindData::List list = {record("09:00:00", "10:30:00"), record("10:40:00", "12:00:00")};
  struct Case {
    const char *what;
    const char *to;
    bool isMiddle;
    const char *plays;  // the recording, "none" for nothing
    const char *at;
    bool moved;
  } cases[] = {
      {"inside", "10:00:00", true, "09:00:00-10:30:00", "10:00:00", false},
      {"in the gap", "10:35:00", false, "10:40:00-12:00:00", "10:40:00", true},
      {"before the first", "08:00:00", false, "09:00:00-10:30:00", "09:00:00", true},
      {"on a recording's start", "10:40:00", false, "10:40:00-12:00:00", "10:40:00", false},
      {"past the last", "12:30:00", false, "none", "12:30:00", false},
  };
  for (const Case &c : cases) {
    const ZQSectionDragRequest request = zqSectionDragRequest(list, dateAt(c.to));
    EXPECT_EQ(request.isMiddle, c.isMiddle) << c.what;
    if (!c.isMiddle) {
      EXPECT_EQ(request.info, list.back()) << c.what << ": the last recording";
    }
    const ZQSectionDragChoice choice = zqSectionDragChoice(list, request);
    EXPECT_EQ(spanOf(choice.record.get()), c.plays) << c.what;
    EXPECT_EQ(hmsOf(choice.toDate), c.at) << c.what;
    EXPECT_EQ(choice.movedToStart, c.moved) << c.what;
  }
  const ZQSectionDragRequest none = zqSectionDragRequest({}, dateAt("10:00:00"));
  EXPECT_FALSE(none.info);
  EXPECT_FALSE(zqSectionDragChoice({}, none).record) << "no recordings: nothing plays";
}

}  // namespace
