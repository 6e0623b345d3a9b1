/*
 * Checks time texts, the choice of a recording, merging, the end of playback, spans and the search
 * window, all on one fixed day. The helpers build recordings from clock texts through the same
 * date conversion that the tested functions use, and results are compared as dates or short texts.
 * Recordings are shared objects that a call may change, so tests build their own.
 */
#include "app/playback/zq_section_playing_search.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_public_util.h"

namespace {

using namespace zq_playback;

// The text must be a valid "HH:mm:ss", since the result is dereferenced without a check.
ZQSectionDate sectionAt(const std::string &text) {
  return *ZQPublicUtil::getDateWithGregorianDateString("2024-03-10 " + text);
}
tagVEXTALTime sectionTimeAt(const std::string &text) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(sectionAt(text));
}
std::shared_ptr<ZQFindData> sectionRecord(const std::string &start, const std::string &stop) {
  auto r = std::make_shared<ZQFindData>();
  r->setStartTime(sectionTimeAt(start));
  r->setStopTime(sectionTimeAt(stop));
  return r;
}
// "HH:mm:ss-HH:mm:ss" of each recording.
std::vector<std::string> sectionSpansOf(const ZQFindData::List &list) {
  std::vector<std::string> out;
  for (const auto &r : list) {
    const tagVEXTALTime a = r->startTime(), b = r->stopTime();
    char text[32];
    // Seconds are left out, so expected texts read like 10:00-11:00 and the merge cases use whole
    // minutes.
    std::snprintf(text, sizeof text, "%02u:%02u-%02u:%02u", a.dwHour, a.dwMinute, b.dwHour,
                  b.dwMinute);
    out.push_back(text);
  }
  return out;
}

// The unpadded text must give the same date as the padded one, and an all-zero time must give
// none.
TEST(SectionPlayingSearch, TimesReadAsUnpaddedTextsAndTheirDates) {
  const tagVEXTALTime t{2024, 3, 9, 7, 5, 4};
  EXPECT_EQ(zqSectionTimeString(t), "2024-3-9 7:5:4");
  EXPECT_EQ(zqSectionDateWithTime(t),
            ZQPublicUtil::getDateWithGregorianDateString("2024-03-09 07:05:04"));
  EXPECT_EQ(zqSectionDateWithTime(tagVEXTALTime{}), std::nullopt);
}

TEST(SectionPlayingSearch, TheRecordingForATime) {
  // 10:00–11:00, a gap, 12:00–13:00.
  struct Case {
    const char *what;
    const char *time;
    int chosen;          // index, -1 none
    bool selectTimeSet;  // the chosen one's selectTime is the time
  };
  // Both ends of a recording are exclusive: 12:00:00 is not inside the second one, which is then
  // picked as the first to start at or after that time, with no select time set. One second later
  // it is inside and the time is stored.
  const Case cases[] = {
      {"inside the first", "10:30:00", 0, true},
      {"inside the second", "12:00:01", 1, true},
      {"in the gap: the later one", "11:30:00", 1, false},
      {"at a start: not inside, the one starting there", "12:00:00", 1, false},
      {"at a stop: the next one", "11:00:00", 1, false},
      {"before the first", "09:00:00", 0, false},
      {"after the last: the last", "14:00:00", 1, false},
  };
  for (const Case &c : cases) {
    // The list is built anew for each case, because a select time stored by one case would
    // otherwise show up in the next.
    const ZQFindData::List list = {sectionRecord("10:00:00", "11:00:00"),
                                   sectionRecord("12:00:00", "13:00:00")};
    const auto chosen = zqSectionFindDataWithSelectTime(list, sectionTimeAt(c.time));
    // This compares pointers, so the very object from the list must come back. It is an ASSERT
    // because the following lines dereference the result.
    ASSERT_EQ(chosen, list[static_cast<size_t>(c.chosen)]) << c.what;
    EXPECT_EQ(chosen->selectTime().dwYear != 0, c.selectTimeSet) << c.what;
    if (c.selectTimeSet) {
      EXPECT_EQ(zqSectionDateWithTime(chosen->selectTime()), sectionAt(c.time)) << c.what;
    }
  }
  EXPECT_EQ(zqSectionFindDataWithSelectTime({}, sectionTimeAt("10:00:00")), nullptr);
  EXPECT_EQ(zqSectionFindDataWithSelectTime({sectionRecord("10:00:00", "11:00:00")}, {}), nullptr)
      << "a zero time is no date";
}

TEST(SectionPlayingSearch, AChosenRecordingKeepsAnEarlierSelectTime) {
  const ZQFindData::List list = {sectionRecord("12:00:00", "13:00:00")};
  list[0]->setSelectTime(sectionTimeAt("12:20:00"));
  // The chosen time equals the start, so the recording is picked without being inside it and its
  // 12:20 stays in place.
  const auto chosen = zqSectionFindDataWithSelectTime(list, sectionTimeAt("12:00:00"));
  EXPECT_EQ(zqSectionDateWithTime(zqSectionReplayStartTime(*chosen)), sectionAt("12:20:00"));
  EXPECT_EQ(zqSectionDateWithFindData(*chosen, chosen.get()), sectionAt("12:20:00"));
  const auto fresh = sectionRecord("14:00:00", "15:00:00");
  EXPECT_EQ(zqSectionDateWithTime(zqSectionReplayStartTime(*fresh)), sectionAt("14:00:00"));
  // The recording passed as current has no select time, so the start at 12:00 is used although the
  // chosen one still holds 12:20.
  EXPECT_EQ(zqSectionDateWithFindData(*chosen, fresh.get()), sectionAt("12:00:00"));
}

TEST(SectionPlayingSearch, MergesKeepStartOrderAndDropDuplicates) {
  struct Case {
    const char *what;
    std::vector<std::pair<const char *, const char *>> listed, found;
    std::vector<std::string> merged;
  };
  // Each case lists the recordings already in the pane, those found, and the expected result in
  // order. In the last case the starts are equal and only the stops differ, so both stay, the
  // listed one first.
  const Case cases[] = {
      {"into an empty list", {}, {{"10:00:00", "11:00:00"}}, {"10:00-11:00"}},
      {"earlier: in front",
       {{"12:00:00", "13:00:00"}},
       {{"10:00:00", "11:00:00"}},
       {"10:00-11:00", "12:00-13:00"}},
      {"later: appended",
       {{"10:00:00", "11:00:00"}},
       {{"12:00:00", "13:00:00"}},
       {"10:00-11:00", "12:00-13:00"}},
      {"the same again: once",
       {{"10:00:00", "11:00:00"}, {"12:00:00", "13:00:00"}},
       {{"12:00:00", "13:00:00"}, {"14:00:00", "15:00:00"}},
       {"10:00-11:00", "12:00-13:00", "14:00-15:00"}},
      {"between listed ones: in order",
       {{"10:00:00", "11:00:00"}, {"14:00:00", "15:00:00"}},
       {{"12:00:00", "13:00:00"}},
       {"10:00-11:00", "12:00-13:00", "14:00-15:00"}},
      {"same start, other stop: both",
       {{"10:00:00", "11:00:00"}},
       {{"10:00:00", "10:30:00"}},
       {"10:00-11:00", "10:00-10:30"}},
  };
  for (const Case &c : cases) {
    ZQFindData::List listed, found;
    for (const auto &[a, b] : c.listed) listed.push_back(sectionRecord(a, b));
    for (const auto &[a, b] : c.found) found.push_back(sectionRecord(a, b));
    const ZQFindData::List merged = zqSectionMergedRecordList(listed, found);
    EXPECT_EQ(sectionSpansOf(merged), c.merged) << c.what;
    // A listed recording stays the object the pane may hold as current.
    for (const auto &r : listed)
      EXPECT_NE(std::find(merged.begin(), merged.end(), r), merged.end()) << c.what;
  }
}

TEST(SectionPlayingSearch, AnEmptySearchEndsPlaybackAtOrPastTheLastStop) {
  const ZQFindData::List list = {sectionRecord("10:00:00", "11:00:00"),
                                 sectionRecord("12:00:00", "13:00:00")};
  struct Case {
    const char *redLine;
    bool ends;
  };
  // Only the last stop, 13:00:00, counts. One second earlier playback goes on, at the stop itself
  // it ends, and 10:30 inside the first recording does not end it.
  for (const Case &c : {Case{"12:59:59", false}, Case{"13:00:00", true}, Case{"13:30:00", true},
                        Case{"10:30:00", false}})
    EXPECT_EQ(zqSectionEmptySearchEndsPlayback(list, sectionAt(c.redLine)), c.ends) << c.redLine;
  EXPECT_TRUE(zqSectionEmptySearchEndsPlayback({}, sectionAt("10:00:00")));
}

TEST(SectionPlayingSearch, SpansAreOffsetWidthAndOne) {
  const ZQSectionDate zero = sectionAt("00:00:00");
  // 60 points per half hour at 30 minutes: one point per 30 s.
  const std::vector<double> spans =
      zqSectionSpans({sectionRecord("10:00:00", "11:00:00")}, zero, 60, 30);
  // From midnight to 10:00 there are 20 half hours of 60 points, giving 1200 with a negative sign,
  // and the one hour recording is two half hours wide, giving 120.
  EXPECT_EQ(spans, (std::vector<double>{-1200, 120, 1}));
}

TEST(SectionPlayingSearch, TheWindowAroundATime) {
  // The half width is in seconds: 7200 is two hours each way, so the window runs from 08:00 to
  // 12:00.
  const auto w = zqSectionWindowAround("2024-03-10 10:00:00", 7200);
  // An ASSERT, since the lines below dereference the window.
  ASSERT_TRUE(w);
  EXPECT_EQ(zqSectionDateWithTime(w->start), sectionAt("08:00:00"));
  EXPECT_EQ(zqSectionDateWithTime(w->stop), sectionAt("12:00:00"));
  EXPECT_EQ(zqSectionDateWithTime(w->select), sectionAt("10:00:00"));
  EXPECT_FALSE(zqSectionWindowAround("no time", 7200));
}

}  // namespace
