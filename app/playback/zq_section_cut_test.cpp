/*
 * Checks the cutting functions with clock times on a single day, mostly by comparing results as
 * text. Most tests run a table of cases or cut a fresh pane, take a snapshot of its segments and
 * read their bounds. Those snapshots are in grid order, so expected lists of four run through
 * shares 0, 2, 1, 3 and not through time.
 */
#include "app/playback/zq_section_cut.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_section_test_support.h"

namespace {

using namespace zq_playback;
using namespace section_test;

// Keeps the order of the list it is given and does not sort by time, so a wrong grid order shows
// up as a mismatch.
std::vector<std::string> boundsOf(const ZQSectionSegments &segments) {
  std::vector<std::string> out;
  for (const auto &s : segments)
    out.push_back(text(s->sectionStartTime) + "-" + text(s->sectionEndTime));
  return out;
}

// The present is fixed at 12:00, so each case differs only in how far the play time lies from it.
// At 11:00 the natural end equals the present, where holding the end and leaving it alone give the
// same answer.
TEST(SectionCut, TheFirstRangeAroundThePlayTime) {
  struct Case {
    const char *what;
    const char *play;  // "" : no date
    const char *start, *end;
  } const cases[] = {
      {"two hours back: an hour either side", "10:00:00", "09:00:00", "11:00:00"},
      {"20 minutes back: the end held at now", "11:40:00", "10:40:00", "12:00:00"},
      {"an hour back: the end just at now", "11:00:00", "10:00:00", "12:00:00"},
      {"after now: the hour before now", "13:30:00", "11:00:00", "12:00:00"},
      {"no play time: the hour before now", "", "11:00:00", "12:00:00"},
  };
  const double now = dateAt("12:00:00");
  for (const Case &c : cases) {
    const tagVEXTALTime play = *c.play ? timeAt(c.play) : tagVEXTALTime{};
    const ZQSectionRange r = zqSectionFirstRange(play, now);
    EXPECT_EQ(text(r.start), c.start) << c.what;
    EXPECT_EQ(text(r.end), c.end) << c.what;
  }
}

// Equal start and end are refused just like a reversed pair, and a text without its seconds is no
// date. Only one case is accepted, which is why the expected bounds can be written as constants in
// the loop.
TEST(SectionCut, ANewRangeFromTexts) {
  struct Case {
    const char *start, *end;
    bool taken;
  } const cases[] = {
      {"2024-03-05 10:00:00", "2024-03-05 12:00:00", true},
      {"2024-03-05 12:00:00", "2024-03-05 12:00:00", false},
      {"2024-03-05 13:00:00", "2024-03-05 12:00:00", false},
      {"2024-03-05 10:00", "2024-03-05 12:00:00", false},
      {"", "2024-03-05 12:00:00", false},
  };
  for (const Case &c : cases) {
    const auto r = zqSectionRangeFromTexts(c.start, c.end);
    ASSERT_EQ(r.has_value(), c.taken) << c.start << " " << c.end;
    if (!r) continue;
    EXPECT_EQ(text(r->start), "10:00:00");
    EXPECT_EQ(text(r->end), "12:00:00");
  }
  // A time within the day goes back to its midnight, and midnight itself stays where it is instead
  // of falling to the day before.
  EXPECT_EQ(zqSectionZeroClock(dateAt("10:37:12")), dateAt("00:00:00"));
  EXPECT_EQ(zqSectionZeroClock(dateAt("00:00:00")), dateAt("00:00:00"));
}

// The end is held at the present, so the range is 10:40 to 12:00, or 80 minutes, and each quarter
// lasts 20. The second grid cell holds the third share, 11:20 to 11:40.
TEST(SectionCut, TwentyMinutesBeforeNowGivesFourTwentyMinuteSegments) {
  const ZQSectionRange r = zqSectionFirstRange(timeAt("11:40:00"), dateAt("12:00:00"));
  ZQRecordingViewDataBean pane;
  zqSectionCut(pane, r.start, r.end, 4);
  EXPECT_EQ(boundsOf(pane.sectionRecordFrameImageList.snapshot()),
            (std::vector<std::string>{"10:40:00-11:00:00", "11:20:00-11:40:00", "11:00:00-11:20:00",
                                      "11:40:00-12:00:00"}));
}

TEST(SectionCut, SegmentsInGridOrder) {
  struct Case {
    uint32_t n;
    const char *start, *end;
    std::vector<int32_t> order;
    double length;
  } const cases[] = {
      {4, "10:00:00", "12:00:00", {0, 2, 1, 3}, 1800},
      {9, "10:00:00", "12:00:00", {0, 3, 6, 1, 4, 7, 2, 5, 8}, 800},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(zqSectionGridOrder(c.n), c.order);
    ZQRecordingViewDataBean pane;
    // Both fields are given values other than their reset ones, so the checks below fail if the
    // cut leaves them alone.
    pane.sectionCopyIndex = 5;
    pane.hasSectionCopyYUV = true;
    zqSectionCut(pane, timeAt(c.start), timeAt(c.end), c.n);
    const ZQSectionSegments grid = pane.sectionRecordFrameImageList.snapshot();
    // This stops the test on a wrong size, since the loop below indexes the expected order by grid
    // position.
    ASSERT_EQ(grid.size(), c.n);
    EXPECT_EQ(pane.sectionCopyIndex, 0);
    EXPECT_FALSE(pane.hasSectionCopyYUV);
    for (size_t p = 0; p < grid.size(); ++p) {
      // For n = 4, position 1 holds share 2, so its start is 10:00 plus 2 × 1800 s, which is
      // 11:00. Both lengths are whole seconds (7200 / 4 and 7200 / 9), so no fraction is dropped
      // and exact comparison works.
      const double start = dateAt(c.start) + c.order[p] * c.length;
      EXPECT_EQ(*ZQPublicUtil::getDateWithTime(grid[p]->sectionStartTime), start)
          << c.n << " " << p;
      EXPECT_EQ(*ZQPublicUtil::getDateWithTime(grid[p]->sectionEndTime), start + c.length);
      EXPECT_TRUE(grid[p]->videoRecordList.snapshot().empty());
    }
    EXPECT_EQ(text(zqSectionLevelRange(grid).start), c.start);
    EXPECT_EQ(text(zqSectionLevelRange(grid).end), c.end);
  }
}

TEST(SectionCut, AnOddRangeHasWholeSecondBoundsAndEndsAtItsEnd) {
  // 3601 s in nine: 400.11… s a share.
  const tagVEXTALTime s = timeAt("10:00:00"), e = timeAt("11:00:01");
  EXPECT_DOUBLE_EQ(zqSectionSegmentSeconds(s, e, 9), 3601.0 / 9);
  const char *bounds[] = {"10:00:00", "10:06:40", "10:13:20", "10:20:00", "10:26:40",
                          "10:33:20", "10:40:00", "10:46:40", "10:53:20", "11:00:01"};
  // Each bound is rounded down from the start and not added to the previous one, so errors do not
  // pile up. Bound 8 is 3200.89 s, kept as 3200, or 10:53:20; bound 9 is the full 3601 s. The last
  // share is therefore 401 s long.
  for (uint32_t i = 0; i <= 9; ++i) EXPECT_EQ(text(zqSectionBound(s, e, 9, i)), bounds[i]) << i;
  ZQRecordingViewDataBean pane;
  zqSectionCut(pane, s, e, 9);
  EXPECT_EQ(text(pane.sectionRecordFrameImageList.snapshot().back()->sectionEndTime), "11:00:01");
}

// The pair a and b is 239 s apart, one second under four minutes, and the following check moves
// the end to exactly 240 s to show that the limit is exclusive. A zero record makes the comparison
// false on either side.
TEST(SectionCut, TimeTests) {
  const tagVEXTALTime a = timeAt("10:00:00"), b = timeAt("10:03:59"), zero{};
  EXPECT_TRUE(zqSectionNotLater(a, a));
  EXPECT_TRUE(zqSectionNotLater(a, b));
  EXPECT_FALSE(zqSectionNotLater(b, a));
  EXPECT_FALSE(zqSectionNotLater(zero, a));
  EXPECT_FALSE(zqSectionNotLater(a, zero));
  EXPECT_TRUE(zqSectionShorterThanMinutes(a, b, 4));
  EXPECT_FALSE(zqSectionShorterThanMinutes(a, timeAt("10:04:00"), 4));
  EXPECT_EQ(text(zqSectionTimeAdding(a, -3600)), "09:00:00");
  // The added 0.9 s disappears when the date is turned back into a record of whole seconds, so
  // small steps cannot be accumulated through this function.
  EXPECT_EQ(text(zqSectionTimeAdding(a, 0.9)), "10:00:00");
  EXPECT_EQ(zqSectionTimeAdding(zero, 60).dwYear, 0u);
  EXPECT_EQ(zqSectionSegmentSeconds(zero, b, 4), 0);
  EXPECT_EQ(zqSectionSegmentSeconds(a, b, 0), 0);
}

// The length 0 cases fix that touching ends count as overlap, while the before and after cases
// miss the segment by a single second and give nothing.
TEST(SectionCut, ClippingARecordToASegment) {
  struct Case {
    const char *what;
    const char *start, *stop;  // the record; the segment is 10:00–10:30
    const char *clipped;
  } const cases[] = {
      {"inside", "10:07:00", "10:21:00", "10:07:00-10:21:00"},
      {"over the start", "09:50:00", "10:05:00", "10:00:00-10:05:00"},
      {"over the end", "10:25:00", "10:40:00", "10:25:00-10:30:00"},
      {"over both", "09:00:00", "11:00:00", "10:00:00-10:30:00"},
      {"ends at the start: length 0", "09:40:00", "10:00:00", "10:00:00-10:00:00"},
      {"starts at the end: length 0", "10:30:00", "10:45:00", "10:30:00-10:30:00"},
      {"before", "09:00:00", "09:59:59", "none"},
      {"after", "10:30:01", "10:45:00", "none"},
  };
  for (const Case &c : cases) {
    const auto r = record(c.start, c.stop);
    // Set to something other than the default, so that the check for 0 below proves the clip
    // carries over only the times.
    r->fileType = 2;
    const auto got = zqSectionClip(r.get(), timeAt("10:00:00"), timeAt("10:30:00"));
    EXPECT_EQ(spanOf(got.get()), c.clipped) << c.what;
    if (got) {
      EXPECT_NE(got, r) << c.what;
      EXPECT_EQ(got->fileType, 0) << c.what;
      // The duration must follow the clipped times: a record of 09:50 to 10:05 clipped at 10:00
      // lasts 300 s, not 900.
      EXPECT_EQ(got->timeIntervel, *got->stopDate - *got->startDate) << c.what;
    }
  }
  EXPECT_EQ(zqSectionClip(nullptr, timeAt("10:00:00"), timeAt("10:30:00")), nullptr);
  // The record lies inside the half hour, so the missing segment start is the sole reason for the
  // null result.
  EXPECT_EQ(
      zqSectionClip(record("10:07:00", "10:21:00").get(), tagVEXTALTime{}, timeAt("10:30:00")),
      nullptr);
}

TEST(SectionCut, RecordsHandedToTheSegmentsNarrowThem) {
  ZQRecordingViewDataBean pane;
  zqSectionCut(pane, timeAt("10:00:00"), timeAt("12:00:00"), 4);
  const ZQSectionSegments grid = pane.sectionRecordFrameImageList.snapshot();
  // 10:07–10:21 inside the first share, 10:50–11:10 over the border of the
  // second and third, 11:50–12:20 over the range's end, 12:20–12:29 past it.
  const ZQFindData::List found = {record("10:07:00", "10:21:00"), record("10:50:00", "11:10:00"),
                                  record("11:50:00", "12:20:00"), record("12:20:00", "12:29:00")};
  // The record over the 11:00 border is split: share 1 gets 10:50 to 11:00 and share 2 gets 11:00
  // to 11:10. The one starting at 12:20 reaches no share.
  zqSectionDealRecords(grid, found);
  // Grid order: shares 0, 2, 1, 3.
  EXPECT_EQ(boundsOf(grid), (std::vector<std::string>{"10:07:00-10:21:00", "11:00:00-11:10:00",
                                                      "10:50:00-11:00:00", "11:50:00-12:00:00"}));
  EXPECT_EQ(spansOf(grid[2]->videoRecordList.snapshot()),
            (std::vector<std::string>{"10:50:00-11:00:00"}));
  EXPECT_EQ(spansOf(grid[1]->videoRecordList.snapshot()),
            (std::vector<std::string>{"11:00:00-11:10:00"}));
  // A share without recordings keeps its bounds.
  ZQRecordingViewDataBean empty;
  zqSectionCut(empty, timeAt("10:00:00"), timeAt("12:00:00"), 4);
  zqSectionDealRecords(empty.sectionRecordFrameImageList.snapshot(),
                       {record("10:07:00", "10:21:00")});
  // Index 1 is share 2 in grid order. The single record went to share 0, so this one still has its
  // full half hour.
  EXPECT_EQ(boundsOf(empty.sectionRecordFrameImageList.snapshot())[1], "11:00:00-11:30:00");
}

// The first record began before the span, so the start stays at 10:00; the second stops at 10:25
// and pulls the end back from 10:30. The gap between the two records does not affect the range.
TEST(SectionCut, NarrowingASpanToItsRecords) {
  const ZQFindData::List first = {record("09:00:00", "10:05:00"), record("10:20:00", "10:25:00")};
  const ZQSectionSpan inside = zqSectionNarrowed(first, timeAt("10:00:00"), timeAt("10:30:00"));
  EXPECT_EQ(text(inside.range.start), "10:00:00");
  EXPECT_EQ(text(inside.range.end), "10:25:00");
  EXPECT_EQ(spansOf(inside.records),
            (std::vector<std::string>{"10:00:00-10:05:00", "10:20:00-10:25:00"}));
  const ZQSectionSpan none = zqSectionNarrowed(first, timeAt("11:00:00"), timeAt("11:30:00"));
  EXPECT_EQ(text(none.range.start), "11:00:00");
  EXPECT_EQ(text(none.range.end), "11:30:00");
  EXPECT_TRUE(none.records.empty());
}

TEST(SectionCut, TheRecordsOfALevel) {
  ZQRecordingViewDataBean pane;
  zqSectionCut(pane, timeAt("10:00:00"), timeAt("11:00:00"), 4);
  const ZQFindData::List first = {record("09:00:00", "09:30:00"), record("09:50:00", "10:10:00"),
                                  record("10:40:00", "11:20:00")};
  EXPECT_EQ(spansOf(zqSectionLevelRecords(first, pane.sectionRecordFrameImageList.snapshot())),
            (std::vector<std::string>{"10:00:00-10:10:00", "10:40:00-11:00:00"}));
  // Without segments the level's range is two zero records, and since those compare as nothing,
  // every record is clipped away.
  EXPECT_TRUE(zqSectionLevelRecords(first, {}).empty());
}

TEST(SectionCut, TheMiddleOfALevel) {
  ZQRecordingViewDataBean pane;
  zqSectionCut(pane, timeAt("09:00:00"), timeAt("11:00:00"), 4);
  EXPECT_EQ(zqSectionMiddleDate(pane.sectionRecordFrameImageList.snapshot()), dateAt("10:00:00"));
  // An empty list must give no date at all, so a caller can tell it from a real midpoint.
  EXPECT_EQ(zqSectionMiddleDate({}), std::nullopt);
}

// The range ends at 12:00, so the search reached 12:30, and the cases move the present around that
// point. With the present exactly at 12:30 the reach no longer lies before it, and the last stop
// decides.
TEST(SectionCut, WhereTheSearchedWindowEnds) {
  struct Case {
    const char *what;
    const char *now;
    ZQFindData::List found;
    const char *end;
  } const cases[] = {
      {"the reach before now: the reach", "13:00:00", {record("10:00:00", "10:40:00")}, "12:30:00"},
      {"the reach at now: the last record's stop",
       "12:30:00",
       {record("10:00:00", "10:40:00"), record("11:00:00", "12:10:00")},
       "12:10:00"},
      {"the reach past now, nothing found: now", "12:10:00", {}, "12:10:00"},
      {"records without stops count as none",
       "12:10:00",
       {std::make_shared<ZQFindData>()},
       "12:10:00"},
  };
  for (const Case &c : cases) {
    const tagVEXTALTime end = zqSectionSearchedEnd(timeAt("12:00:00"), c.found, dateAt(c.now));
    EXPECT_EQ(text(end), c.end) << c.what;
    // A zero time would make later searches start from nowhere, so this is checked in every case,
    // including the record that has no stop.
    EXPECT_NE(end.dwYear, 0u) << c.what;
  }
}

}  // namespace
