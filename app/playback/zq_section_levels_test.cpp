/*
 * Drives ZQSectionLevels through cuts, picture passes and row changes, then checks which level is
 * shown, with which row, and whose pictures are gone. The fixture's helper runs one whole cut; a
 * test that needs an unfinished pass calls beginCut alone and stores nothing. Segments come from
 * zqSectionCut on a throwaway pane, and the tests keep their own lists of them, which is how they
 * see a dropped level's pictures disappear. The later tests use no levels object: they feed tables
 * of times to the range, span and button functions.
 */
#include "app/playback/zq_section_levels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_section_test_support.h"

namespace {

using namespace zq_playback;
using namespace section_test;

ZQSectionSegments cut(const std::string &start, const std::string &end, uint32_t n) {
  ZQRecordingViewDataBean pane;
  zqSectionCut(pane, timeAt(start), timeAt(end), n);
  return pane.sectionRecordFrameImageList.snapshot();
}
// Stops at the first segment that still holds picture data. An empty list counts as freed, so the
// check only tells something about a list that was really cut.
bool freed(const ZQSectionSegments &segments) {
  for (const auto &s : segments)
    if (s->pucPictureData()) return false;
  return true;
}

// Levels made as the overview makes them: a cut, its pictures, a row.
class SectionLevels : public ::testing::Test {
 protected:
  // beginCut has to come first, since storePictured writes to whichever level is current. The
  // range is two hours whatever the records are; they only reach the level. The segments are
  // returned so that a test can compare them with what is shown and look for their pictures later.
  ZQSectionSegments level(const ZQFindData::List &records, uint32_t n, int64_t row,
                          bool replaces = false) {
    levels.beginCut(records, replaces);
    ZQSectionSegments segments = cut("10:00:00", "12:00:00", n);
    levels.storePictured(segments, row);
    return segments;
  }
  ZQSectionLevels levels;
  const ZQFindData::List found = {record("10:10:00", "11:50:00")};
};

TEST_F(SectionLevels, CutAgainAndBackToTheRememberedRows) {
  EXPECT_EQ(levels.sectionCount(), -1);
  const ZQSectionSegments first = level(found, 4, 0);
  // The first two levels are stored with row 0, so the rows 2 and 3 expected on the way back can
  // only come from rememberRow.
  levels.rememberRow(2);
  const ZQSectionSegments second = level({found.front()}, 4, 0);
  levels.rememberRow(3);
  const ZQSectionSegments third = level({found.front()}, 9, 5);
  EXPECT_EQ(levels.sectionCount(), 2);
  EXPECT_EQ(levels.firstLevelRecords(), found);

  struct Step {
    const ZQSectionSegments *shown;  // null: the overview is left
    int64_t row;
    int64_t sectionCount;
    // The level just left: its pictures must go while those of the level now shown stay.
    const ZQSectionSegments *freed;
  } const steps[] = {{&second, 3, 1, &third}, {&first, 2, 0, &second}, {nullptr, 0, -1, &first}};
  // Index 2 goes to 1 with row 3, then to 0 with row 2. The third back finds nothing above, so it
  // returns none and leaves −1.
  for (const Step &s : steps) {
    const auto shown = levels.back();
    ASSERT_EQ(shown.has_value(), s.shown != nullptr) << s.sectionCount;
    if (shown) {
      EXPECT_EQ(shown->segments, *s.shown);
      EXPECT_EQ(shown->row, s.row);
      EXPECT_FALSE(freed(shown->segments));
    }
    EXPECT_EQ(levels.sectionCount(), s.sectionCount);
    EXPECT_TRUE(freed(*s.freed));
  }
}

TEST_F(SectionLevels, TheOtherCountReplacesTheLevel) {
  level(found, 4, 1);
  const ZQSectionSegments four = level(found, 4, 2);
  levels.beginCut(found, true);
  // Until the new pictures are complete the level keeps its last ones.
  EXPECT_EQ(levels.sectionCount(), 1);
  const ZQSectionSegments nine = cut("10:00:00", "12:00:00", 9);
  // Storing is the moment the four old segments lose their pictures; the nine take their place at
  // index 1.
  levels.storePictured(nine, 0);
  EXPECT_EQ(levels.sectionCount(), 1);
  EXPECT_TRUE(freed(four));
  EXPECT_FALSE(freed(nine));
  // Row 1 is the first level's. Had the recount added a level instead of replacing one, row 2 of
  // the four segments would come up here.
  const auto shown = levels.back();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->row, 1);
  EXPECT_TRUE(freed(nine));
}

TEST_F(SectionLevels, BackPassesOverLevelsWhosePicturesNeverCompleted) {
  const ZQSectionSegments first = level(found, 4, 3);
  levels.beginCut(found, false);  // cut again during the second level's pass...
  levels.beginCut(found, false);  // ...and again
  EXPECT_EQ(levels.sectionCount(), 2);
  // A single call steps from index 2 past both unfinished levels to 0.
  const auto shown = levels.back();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->segments, first);
  EXPECT_EQ(shown->row, 3);
  EXPECT_EQ(levels.sectionCount(), 0);

  ZQSectionLevels unfinished;
  unfinished.beginCut(found, false);
  // With no finished level at all, back still empties the stack, which is why the count falls to
  // 0.
  EXPECT_FALSE(unfinished.back());
  EXPECT_EQ(unfinished.count(), 0u);
}

TEST_F(SectionLevels, CloseReturnsToTheFirstLevel) {
  const ZQSectionSegments first = level(found, 4, 1);
  // A braced list is evaluated from left to right, so these become levels 1, 2 and 3 in that
  // order.
  const ZQSectionSegments deeper[] = {level(found, 4, 0), level(found, 9, 0), level(found, 4, 2)};
  const auto shown = levels.close();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->segments, first);
  EXPECT_EQ(shown->row, 1);
  EXPECT_EQ(levels.sectionCount(), 0);
  for (const auto &d : deeper) EXPECT_TRUE(freed(d));
  EXPECT_FALSE(freed(first));

  ZQSectionLevels unfinished;
  unfinished.beginCut(found, false);
  unfinished.beginCut(found, false);
  // Unlike back, a refused close leaves the stack as it was: both levels remain.
  EXPECT_FALSE(unfinished.close());
  EXPECT_EQ(unfinished.count(), 2u);
}

TEST_F(SectionLevels, ANewRangeDropsEveryLevel) {
  const ZQSectionSegments a = level(found, 4, 0), b = level(found, 9, 0);
  levels.clear();
  EXPECT_EQ(levels.sectionCount(), -1);
  EXPECT_TRUE(freed(a));
  EXPECT_TRUE(freed(b));
  EXPECT_TRUE(levels.firstLevelRecords().empty());
}

TEST_F(SectionLevels, ALevelWithoutRecords) {
  levels.beginCut({}, false);
  EXPECT_FALSE(levels.hasRecords());
  // The answer follows the current level: an empty first level does not hide the second one's
  // records.
  levels.beginCut(found, false);
  EXPECT_TRUE(levels.hasRecords());
}

TEST(SectionLevelRanges, TheOtherCountsRange) {
  struct Case {
    const char *start, *end;
    uint32_t n;
    const char *recutEnd;
  } const cases[] = {
      {"10:00:00", "12:00:00", 9, "12:00:00"},
      {"10:00:00", "10:08:00", 9, "10:09:00"},
      {"10:00:00", "10:09:00", 9, "10:09:00"},
      {"10:00:00", "10:03:00", 4, "10:04:00"},
  };
  for (const Case &c : cases) {
    // The existing level has four segments in every case; only the count asked for varies. Eight
    // minutes recut into 9 end at 10:09, while exactly nine minutes stay as they are.
    const ZQSectionRange r = zqSectionRecountRange(cut(c.start, c.end, 4), c.n);
    EXPECT_EQ(text(r.start), c.start);
    EXPECT_EQ(text(r.end), c.recutEnd) << c.end;
  }
}

TEST(SectionLevelRanges, TheSpanACutAgainCuts) {
  const ZQFindData::List first = {record("09:00:00", "10:01:00"), record("10:02:30", "10:03:00"),
                                  record("11:00:00", "11:02:00")};
  struct Case {
    const char *what;
    const char *start, *end;  // the segment, holding the first level's records clipped
    const char *spanStart, *spanEnd;
    size_t records;
  } const cases[] = {
      {"long enough: itself", "10:00:00", "10:30:00", "10:00:00", "10:30:00", 2},
      {"short: four minutes, the first level's records in them", "10:00:30", "10:01:00", "10:00:30",
       "10:04:30", 2},
      {"records ending early: still four minutes", "11:00:00", "11:01:00", "11:00:00", "11:04:00",
       1},
  };
  for (const Case &c : cases) {
    ZQPlayDataBean segment;
    segment.sectionStartTime = timeAt(c.start);
    segment.sectionEndTime = timeAt(c.end);
    // In the short case the segment itself holds one record, up to 10:01:00. The second one
    // expected, from 10:02:30, lies outside it and can only come from the first level's list.
    segment.videoRecordList.addObjectsFromArray(
        zqSectionClipped(first, segment.sectionStartTime, segment.sectionEndTime));
    const ZQSectionSpan span = zqSectionCutAgainSpan(segment, 4, first);
    EXPECT_EQ(text(span.range.start), c.spanStart) << c.what;
    EXPECT_EQ(text(span.range.end), c.spanEnd) << c.what;
    EXPECT_EQ(span.records.size(), c.records) << c.what;
  }
}

// The match is exact: 10:04:01 is one second too long for four segments, and four minutes cut into
// 9 give segments under a minute, which do not count either.
TEST(SectionLevelRanges, CutAgainRefusedAtOneMinuteSegments) {
  struct Case {
    const char *end;
    uint32_t n;
    bool oneMinute;
  } const cases[] = {
      {"10:04:00", 4, true},  {"10:09:00", 9, true},  {"10:08:00", 4, false},
      {"10:04:01", 4, false}, {"10:04:00", 9, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqSectionSegmentsAreOneMinute(cut("10:00:00", c.end, c.n), c.n), c.oneMinute)
        << c.end << " " << c.n;
  EXPECT_FALSE(zqSectionSegmentsAreOneMinute({}, 4));
}

TEST(SectionLevelRanges, TheSegmentButtonsFollowTheSelectedSegment) {
  struct Case {
    const char *what;
    const char *end;  // of four segments from 10:00
    int64_t row;
    bool enabled;  // the selected segment's
    std::optional<ZQSectionBarState> state;
  } const cases[] = {
      {"enabled", "12:00:00", 1, true, ZQSectionBarState{true, true, true, true}},
      {"disabled", "12:00:00", 1, false, ZQSectionBarState{false, false, false, false}},
      {"one-minute segments: no cut again", "10:04:00", 2, true,
       ZQSectionBarState{true, false, true, true}},
      {"row out of range: nothing changes", "12:00:00", 4, true, std::nullopt},
      {"no row", "12:00:00", -1, true, std::nullopt},
  };
  for (const Case &c : cases) {
    const ZQSectionSegments segments = cut("10:00:00", c.end, 4);
    // The other segments get the opposite flag, so reading the wrong row would give the wrong
    // state. Rows 4 and −1 lie outside the four segments and must not be used as an index.
    for (const auto &s : segments) s->isEnadble = !c.enabled;
    if (c.row >= 0 && c.row < 4) segments[c.row]->isEnadble = c.enabled;
    const auto state = zqSectionBarState(segments, c.row, 4);
    ASSERT_EQ(state.has_value(), c.state.has_value()) << c.what;
    if (!state) continue;
    EXPECT_EQ(state->save, c.state->save) << c.what;
    EXPECT_EQ(state->cutAgain, c.state->cutAgain) << c.what;
    EXPECT_EQ(state->play, c.state->play) << c.what;
    EXPECT_EQ(state->otherCount, c.state->otherCount) << c.what;
  }
}

}  // namespace
