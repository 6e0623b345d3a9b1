// The record-list query over path calls that write down each search (its
// kind and window) and answer what the test put there: slices by path,
// the "SDK3" search by device, the incremental check with its bounds and
// its failed sides, the merge, and the device's zone and daylight saving
// brought onto the channel. Phone zone Europe/Berlin.
#include "app/playback/zq_record_query.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/playback/zq_record_paths.h"
#include "platform/foundation/dates.h"

namespace {

using zq_playback::recordSearchName;
using zq_playback::ZQRecordPathCalls;
using zq_playback::ZQRecordQuery;
using Search = ZQRecordPathCalls::Search;
using Pane = ZQRecordQuery::Pane;
using Device = ZQRecordQuery::Device;

double dateOf(const std::string &text) {
  // The text must parse, as the result is dereferenced without a test.
  return *ZQPublicUtil::getDateWithGregorianDateString(text);
}

tagVEXTALTime timeOf(const std::string &text) {
  // Records built from equal texts take the same conversion, so their structs match byte for byte,
  // as the merge needs to see them as one recording.
  return ZQPublicUtil::getGregorianTimeStructWithDate(dateOf(text));
}

// Sets only the two times, which are what the merge compares; tests that must tell records apart
// add a file name.
std::shared_ptr<ZQFindData> record(const std::string &from, const std::string &to) {
  auto r = std::make_shared<ZQFindData>();
  r->setStartTime(timeOf(from));
  r->setStopTime(timeOf(to));
  return r;
}

// One search: its kind and window in seconds from the test's base time,
// and the channel's inquiry state while it ran.
struct Seen {
  std::string kind;
  int64_t from = 0, to = 0;
  int64_t state = 0;
  // The state is left out, so expected slices can be written with three values; tests that care
  // about the state check it by itself.
  bool operator==(const Seen &o) const { return kind == o.kind && from == o.from && to == o.to; }
};
// Lets a failed comparison print the kind and window of each search.
std::ostream &operator<<(std::ostream &os, const Seen &s) {
  return os << s.kind << " [" << s.from << ", " << s.to << "]";
}

// Replaces the path calls with one that writes down each search and then lets the test's answer
// fill in records or error codes. No device is contacted, and the query's own slicing, bounds and
// merging run as they are.
class RecordQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    // Mid June is far from a clock change in Berlin, so offsets of a few hours from the base equal
    // differences on the clock.
    base_ = dateOf("2024-06-15 10:00:00");
    ZQRecordPathCalls calls;
    calls.search = [this](Search kind, ZQFindData::List &out, const ZQRecordQuery::Channel &channel,
                          const Device &, const tagVEXTALTime &s, const tagVEXTALTime &e) {
      // A time that can't be converted becomes -1, which after subtracting the base lies far below
      // zero and can't pass for an expected window.
      const auto from = ZQPublicUtil::getTimestampWithTimeStruct(s).value_or(-1);
      const auto to = ZQPublicUtil::getTimestampWithTimeStruct(e).value_or(-1);
      const int64_t base = static_cast<int64_t>(base_);
      // Noted before the answer runs, so the state recorded is the one the query set for the
      // search.
      seen_.push_back({recordSearchName(kind), from - base, to - base,
                       channel->recordStreamInquiryVideoState()});
      // The answer gets the same preview record whose codes the side search reads afterwards, so
      // setting a code there makes that side fail.
      if (answer) answer(from - base, to - base, out, *channel->previewInfoBean());
    };
    ZQRecordPathCalls::install(std::move(calls));
  }
  void TearDown() override {
    // The installed call holds a pointer to this fixture, so it must be replaced before the
    // fixture is destroyed.
    ZQRecordPathCalls::install({});
    platform::TimeZone::setSystem("");
    // The storage is a member of the fixture too and must not stay in use after it.
    ZQPublicUtil::useStorage(nullptr);
  }

  // Type 2 sends the query down the platform path; with another type the SDK name decides. The
  // default user id only has to differ from -1, which the query takes as not logged in.
  static Device device(int32_t dvrType, const std::string &sdk, int32_t userId = 5) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    d->setDVRType(dvrType);
    d->setSdkType(sdk);
    d->setUserId(userId);
    return d;
  }
  // The pane starts without a searched range or listed records, so tests that need either set
  // them.
  static Pane pane(const Device &d) {
    auto p = std::make_shared<ZQRecordingViewDataBean>();
    p->channelInfo = std::make_shared<ZQChannelInfoBean>();
    p->setDeviceInfo(d);
    return p;
  }
  // Seconds from the base time as a date.
  double at(int64_t seconds) const { return base_ + static_cast<double>(seconds); }
  // Empties the log as it returns it, so the next case in a loop sees only its own searches.
  std::vector<Seen> take() { return std::exchange(seen_, {}); }

  // What a search answers: records appended, codes left on the stream record.
  std::function<void(int64_t from, int64_t to, ZQFindData::List &, ZQPreviewInfoBean &)> answer;
  ZQRecordQuery query_;
  double base_ = 0;

 private:
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::vector<Seen> seen_;
};

// VexTal slices are cut at the stop: 7199 seconds give [0, 7199], and 10800 leave a second slice
// of 3600. SDK3 slices are always 7200 long, so 10800 ends at 14400. Both loop only while the stop
// lies after the start, so lengths of 0 and -60 ask for nothing, while the platform path has no
// such condition and sends [0, 0].
TEST_F(RecordQueryTest, WindowsAreSearchedInSlicesByPath) {
  const Device vextal = device(1, "SDK2"), sdk3 = device(1, "SDK3"), platform = device(2, "VMSSDK");
  struct Case {
    const char *name;
    Device device;
    int64_t length;
    std::vector<Seen> slices;
  } cases[] = {
      {"VexTal 7199 s", vextal, 7199, {{"SDK2", 0, 7199}}},
      {"VexTal 7200 s", vextal, 7200, {{"SDK2", 0, 7200}}},
      {"VexTal 3 h", vextal, 10800, {{"SDK2", 0, 7200}, {"SDK2", 7200, 10800}}},
      {"VexTal empty", vextal, 0, {}},
      {"SDK3 7199 s", sdk3, 7199, {{"SDK3", 0, 7200}}},
      {"SDK3 7200 s", sdk3, 7200, {{"SDK3", 0, 7200}}},
      {"SDK3 3 h", sdk3, 10800, {{"SDK3", 0, 7200}, {"SDK3", 7200, 14400}}},
      {"SDK3 backwards", sdk3, -60, {}},
      {"platform 3 h", platform, 10800, {{"VMS", 0, 10800}}},
      {"platform empty", platform, 0, {{"VMS", 0, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new pane for each case keeps the final state and percentage of an earlier one from
    // satisfying the checks below.
    Pane p = pane(c.device);
    query_.queryRecordListWithPlaybackCell(p, at(0), at(c.length));
    const auto seen = take();
    EXPECT_EQ(seen, c.slices);
    for (const Seen &s : seen) EXPECT_EQ(s.state, ZQRecordQuery::kInquiring);
    // Holds for the cases without a slice as well, since the state is set after the loop whether
    // or not it ran.
    EXPECT_EQ(p->channelInfo->recordStreamInquiryVideoState(), ZQRecordQuery::kInquired);
    EXPECT_EQ(p->channelInfo->previewInfoBean()->recordCurrentPercentage(), 19);
  }
}

TEST_F(RecordQueryTest, WhatTheSlicesFoundComesBackInOrder) {
  // Both slices return a record with the same times, told apart only by the slice's start in the
  // file name. Getting two back shows that the plain query joins results in slice order and leaves
  // repeats to the merge.
  answer = [&](int64_t from, int64_t, ZQFindData::List &out, ZQPreviewInfoBean &) {
    out.push_back(record("2024-06-15 10:00:00", "2024-06-15 10:00:10"));
    out.back()->fileName = std::to_string(from);
  };
  const auto found =
      query_.queryRecordListWithPlaybackCell(pane(device(1, "SDK2")), at(0), at(9000));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->fileName, "0");
  EXPECT_EQ(found[1]->fileName, "7200");
}

TEST_F(RecordQueryTest, AVexTalDeviceWithoutLoginIsNotSearched) {
  // A user id of -1 ends the loop before its first slice, so the log stays empty and the code 103
  // is what remains.
  Pane p = pane(device(1, "SDK2", -1));
  EXPECT_TRUE(query_.queryRecordListWithPlaybackCell(p, at(0), at(600)).empty());
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(p->channelInfo->previewInfoBean()->lastErrorCode(), 103);
  // Nor is a pane whose device is unknown; neither side of its window moves.
  Pane lost = std::make_shared<ZQRecordingViewDataBean>();
  // The channel is there, so the check gets past its argument tests and seeds both bounds with the
  // selected date. The query then finds no device and sets an error code, which is why neither
  // bound leaves 0.
  lost->channelInfo = std::make_shared<ZQChannelInfoBean>();
  lost->channelInfo->setDeviceId("gone");
  query_.checkRecordListWithPlaybackCell(lost, at(0), at(-600), at(600), nullptr);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(lost->queryRangeStartDate, at(0));
  EXPECT_EQ(lost->queryRangeEndDate, at(0));
}

// For type 0 one of the two record-type flags is enough: with ZEZE support the search is then
// LNewApi, without it SDK3, and with neither flag it is IPC whether ZEZE is supported or not. Type
// 6 has no search.
TEST_F(RecordQueryTest, SDK3DevicesSearchByTheirKind) {
  struct Case {
    int32_t dvrType;
    bool zeze, cloudByType, localByType;
    const char *search;  // none: ""
  } cases[] = {
      {1, true, false, false, "LNewApi"}, {1, false, true, true, "SDK3"},
      {0, true, true, false, "LNewApi"},  {0, true, false, true, "LNewApi"},
      {0, true, false, false, "IPC"},     {0, false, true, false, "SDK3"},
      {0, false, false, true, "SDK3"},    {0, false, false, false, "IPC"},
      {6, true, true, true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dvrType << c.zeze << c.cloudByType << c.localByType);
    Device d = device(c.dvrType, "SDK3");
    d->setIsSupportZEZE(c.zeze);
    d->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
    d->cloudDeviceInfo()->isSupportSearchByRecordType = c.cloudByType ? 1 : 0;
    d->localDeviceInfo()->isSupportSearchByRecordType = c.localByType;
    // A window of 60 seconds fits in one slice, so at most one search is expected for each case.
    query_.queryRecordListWithPlaybackCell(pane(d), at(0), at(60));
    const auto seen = take();
    // The query still runs to its end here; the slice is skipped because its device has no search
    // kind.
    if (*c.search == '\0') {
      EXPECT_TRUE(seen.empty());
      continue;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, c.search);
  }
}

TEST_F(RecordQueryTest, AFirstCheckSearchesFromTheSelectedDateToBothEnds) {
  // The platform path makes one request for each side, so the log shows the two side windows as
  // they are, without slices.
  Pane p = pane(device(2, "VMSSDK"));
  answer = [](int64_t from, int64_t, ZQFindData::List &out, ZQPreviewInfoBean &) {
    out.push_back(from < 0 ? record("2024-06-15 09:10:00", "2024-06-15 09:20:00")
                           : record("2024-06-15 10:10:00", "2024-06-15 10:20:00"));
  };
  // Optional, so that a completion never called differs from one called with an empty list.
  std::optional<ZQFindData::List> called;
  const auto fresh = query_.checkRecordListWithPlaybackCell(
      p, at(0), at(-3600), at(3600), [&](const ZQFindData::List &l) { called = l; });
  EXPECT_EQ(take(), (std::vector<Seen>{{"VMS", -3600, 0}, {"VMS", 0, 3600}}));
  EXPECT_EQ(p->queryRangeStartDate, at(-3600));
  EXPECT_EQ(p->queryRangeEndDate, at(3600));
  ASSERT_EQ(fresh.size(), 2u);
  ASSERT_TRUE(called);
  EXPECT_EQ(called->size(), 2u);
  EXPECT_EQ(p->videoRecordList.count(), 2);
}

// The range is fixed at -3600 to 3600 and each window is tried against it. A side is searched when
// the window touches or passes its bound, and it stretches from that bound to the window's end on
// that side.
TEST_F(RecordQueryTest, ACheckSearchesOnlyTheSidesItReaches) {
  struct Case {
    const char *name;
    int64_t start, end;
    std::vector<Seen> searched;
  } cases[] = {
      // A start equal to the searched start still searches its (empty) left side.
      {"equal start", -3600, 1800, {{"VMS", -3600, -3600}}},
      {"equal end", -1800, 3600, {{"VMS", 3600, 3600}}},
      {"inside", -1800, 1800, {}},
      {"wider", -7200, 7200, {{"VMS", -7200, -3600}, {"VMS", 3600, 7200}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Pane p = pane(device(2, "VMSSDK"));
    // With both bounds set beforehand, the selected date passed below is not used for seeding.
    p->queryRangeStartDate = at(-3600);
    p->queryRangeEndDate = at(3600);
    int completions = 0;
    const auto fresh = query_.checkRecordListWithPlaybackCell(
        p, at(0), at(c.start), at(c.end), [&](const ZQFindData::List &) { ++completions; });
    EXPECT_EQ(take(), c.searched);
    EXPECT_TRUE(fresh.empty());
    // The completion runs once in each case, including the window inside the range, where no
    // search is made.
    EXPECT_EQ(completions, 1);
    // A bound only moves outward: a window starting at -1800 leaves -3600 in place, while one
    // starting at -7200 moves it there.
    EXPECT_EQ(p->queryRangeStartDate, at(std::min<int64_t>(c.start, -3600)));
    EXPECT_EQ(p->queryRangeEndDate, at(std::max<int64_t>(c.end, 3600)));
  }
}

TEST_F(RecordQueryTest, MissingArgumentsSearchNothingAndCallNothing) {
  Pane p = pane(device(2, "VMSSDK"));
  // This pane lacks a channel, the other condition that stops both overloads.
  Pane empty = std::make_shared<ZQRecordingViewDataBean>();
  int completions = 0;
  const ZQRecordQuery::Completion count = [&](const ZQFindData::List &) { ++completions; };
  const std::optional<double> none;
  // With a selected date the overload returns a plain list, so missing arguments look the same as
  // finding nothing.
  EXPECT_TRUE(query_.checkRecordListWithPlaybackCell(p, none, at(-60), at(60), count).empty());
  EXPECT_TRUE(query_.checkRecordListWithPlaybackCell(p, at(0), none, at(60), count).empty());
  EXPECT_TRUE(query_.checkRecordListWithPlaybackCell(p, at(0), at(-60), none, count).empty());
  EXPECT_TRUE(query_.checkRecordListWithPlaybackCell(empty, at(0), at(-60), at(60), count).empty());
  // Without a selected date the overload returns an optional, and false here means no list at all,
  // not an empty one.
  EXPECT_FALSE(query_.checkRecordListWithPlaybackCell(p, none, at(60), count));
  EXPECT_FALSE(query_.checkRecordListWithPlaybackCell(empty, at(-60), at(60), count));
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(take().empty());
  // The arguments are tested before the bounds are seeded, so a refused call leaves no half-set
  // range behind.
  EXPECT_FALSE(p->queryRangeStartDate);
}

TEST_F(RecordQueryTest, ASideWidensOnlyWhenItsOwnSearchSucceeded) {
  struct Case {
    const char *name;
    bool failLeft, failRight;
    bool byStreamCode;  // fails through lastErrorCode, else lastRecordErrorCode
  } cases[] = {
      {"left refused", true, false, false},
      {"right refused", false, true, false},
      {"both, by stream code", true, true, true},
      {"none", false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Pane p = pane(device(1, "SDK3"));
    // An earlier failure does not hold a later search back.
    p->channelInfo->previewInfoBean()->setLastRecordErrorCode(60);
    answer = [&](int64_t from, int64_t, ZQFindData::List &out, ZQPreviewInfoBean &preview) {
      // Both sides return the same times, so the merged list holds one record whichever side
      // fails. It would hold none if a failing side's records were thrown away.
      out.push_back(record("2024-06-15 10:00:00", "2024-06-15 10:00:30"));
      out.back()->fileName = from < 0 ? "left" : "right";
      // The left side starts at -600 and the right one at 0, so the sign of the start tells which
      // is being searched.
      if ((from < 0 && c.failLeft) || (from >= 0 && c.failRight)) {
        if (c.byStreamCode)
          preview.setLastErrorCode(7);
        else
          preview.setLastRecordErrorCode(10806);
      }
    };
    p->queryRangeStartDate = at(0);
    p->queryRangeEndDate = at(0);
    query_.checkRecordListWithPlaybackCell(p, at(-600), at(600), nullptr);
    // The sides are judged apart: when only the left fails, the start stays at 0 while the end
    // still moves to 600.
    EXPECT_EQ(p->queryRangeStartDate, at(c.failLeft ? 0 : -600));
    EXPECT_EQ(p->queryRangeEndDate, at(c.failRight ? 0 : 600));
    // What a failed side found before failing is kept.
    EXPECT_EQ(p->videoRecordList.count(), 1);
    take();
  }
}

// No answer is set, so both searches leave the codes at 0 and count as successful. The record
// codes 2287 and 1544 must return, 9 must stay cleared, and the stream error 7 must return.
TEST_F(RecordQueryTest, ASucceededSearchLeavesTheStreamsCodesAsTheyWere) {
  struct Case {
    int32_t errorBefore, recordBefore, recordAfter;
  } cases[] = {{0, 2287, 2287}, {0, 1544, 1544}, {0, 9, 0}, {7, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.errorBefore << " " << c.recordBefore);
    Pane p = pane(device(1, "SDK3"));
    auto preview = p->channelInfo->previewInfoBean();
    preview->setLastErrorCode(c.errorBefore);
    preview->setLastRecordErrorCode(c.recordBefore);
    p->queryRangeStartDate = at(0);
    p->queryRangeEndDate = at(0);
    // Both sides are searched, so the codes are saved, cleared and put back twice; the second
    // round must keep what the first restored.
    query_.checkRecordListWithPlaybackCell(p, at(-600), at(600), nullptr);
    EXPECT_EQ(p->queryRangeStartDate, at(-600));
    EXPECT_EQ(p->queryRangeEndDate, at(600));
    EXPECT_EQ(preview->lastErrorCode(), c.errorBefore);
    EXPECT_EQ(preview->lastRecordErrorCode(), c.recordAfter);
    take();
  }
}

TEST_F(RecordQueryTest, MergesKeepStartOrderAndEachRecordOnce) {
  Pane p = pane(device(2, "VMSSDK"));
  // These two lie inside the range set below, and the left side's answer repeats the first of
  // them.
  p->videoRecordList.addObjectsFromArray({record("2024-06-15 10:00:00", "2024-06-15 10:10:00"),
                                          record("2024-06-15 10:20:00", "2024-06-15 10:30:00")});
  p->queryRangeStartDate = at(0);
  p->queryRangeEndDate = at(1800);
  // The left side finds a recording reaching over its bound again, the
  // right side one that began before the left's: all merge in start order.
  answer = [](int64_t from, int64_t, ZQFindData::List &out, ZQPreviewInfoBean &) {
    if (from < 0) {
      out.push_back(record("2024-06-15 09:40:00", "2024-06-15 09:50:00"));
      out.push_back(record("2024-06-15 10:00:00", "2024-06-15 10:10:00"));
    } else {
      out.push_back(record("2024-06-15 10:40:00", "2024-06-15 10:50:00"));
      out.push_back(record("2024-06-15 09:55:00", "2024-06-15 09:58:00"));
    }
  };
  const auto fresh = query_.checkRecordListWithPlaybackCell(p, at(-1800), at(3600), nullptr);
  ASSERT_TRUE(fresh);
  // Four records are found and the one starting at 10:00 is already listed, which leaves those of
  // 09:40, 10:40 and 09:55.
  EXPECT_EQ(fresh->size(), 3u);  // the one listed already is not new
  std::vector<std::string> starts;
  for (const auto &r : p->videoRecordList.snapshot())
    starts.push_back(ZQPublicUtil::getDateStringWithTimeStruct(r->startTime()));
  // The record of 09:55 came from the right side but sorts between two others, so the merge must
  // sort the whole list and can't just join left, old and right. The text has no leading zero in
  // the month.
  EXPECT_EQ(starts, (std::vector<std::string>{"2024-6-15 09:40:00", "2024-6-15 09:55:00",
                                              "2024-6-15 10:00:00", "2024-6-15 10:20:00",
                                              "2024-6-15 10:40:00"}));
  // Records before the first go in front of an empty or a full list alike.
  Pane q = pane(device(2, "VMSSDK"));
  ZQRecordQuery::addNewRecordList({record("2024-06-15 11:00:00", "2024-06-15 11:01:00")}, *q);
  // Added second but starting earlier, so it has to end up in front.
  ZQRecordQuery::addNewRecordList({record("2024-06-15 08:00:00", "2024-06-15 08:01:00")}, *q);
  ASSERT_EQ(q->videoRecordList.count(), 2);
  EXPECT_EQ(q->videoRecordList.snapshot()[0]->startTime().dwHour, 8u);
}

// A device in Europe/Berlin's rules (last Sunday of March 2:00 to last
// Sunday of October 3:00), or one whose period runs over the new year
// (first Sunday of October to first Sunday of April).
std::shared_ptr<ZQDSTTimeConfigBean> rule(int64_t month, int64_t week, int64_t hour) {
  auto r = std::make_shared<ZQDSTTimeConfigBean>();
  r->month = month;
  // Week 5 stands for the last one in the month, as in the rules for March and October.
  r->weekInMonth = week;
  // Day 0 is Sunday.
  r->dayInWeek = 0;
  r->hour = hour;
  return r;
}

std::shared_ptr<ZQDeviceZoneAndDstTimeBean> zoneRecord(const std::string &zone, int32_t dst,
                                                       bool overTheNewYear = false) {
  auto z = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  z->deviceTimeZone = zone;
  z->deviceTimeDST = dst;
  // Both rules are filled in even when daylight saving is 0, so a missing period in a test comes
  // from that value and not from missing rules.
  z->beginTime = overTheNewYear ? rule(10, 1, 2) : rule(3, 5, 2);
  z->endTime = overTheNewYear ? rule(4, 1, 3) : rule(10, 5, 3);
  return z;
}

// Gives year and month without padding, such as "2024-3", or "none" for an unset date, so tests
// can compare a period's ends without its exact day and hour.
std::string monthOf(const YYDate &date) {
  if (!date) return "none";
  const double seconds = std::chrono::duration<double>(date->time_since_epoch()).count();
  const tagVEXTALTime t = ZQPublicUtil::getGregorianTimeStructWithDate(seconds);
  return std::to_string(t.dwYear) + "-" + std::to_string(t.dwMonth);
}

// A zone name or a daylight-saving value other than 0 is enough to get the record copied, but only
// the latter gives it a period. With neither, no copy is made and the channel's record stays null.
TEST_F(RecordQueryTest, TheDevicesZoneComesOntoTheChannelOnlyWhileTheListIsEmpty) {
  struct Case {
    const char *name;
    std::string zone;
    int32_t dst;
    const char *copied;  // the channel's zone after the search; none: null record
    const char *start;   // its period's start month
  } cases[] = {
      {"zone and daylight saving", "Europe/Berlin", 3600, "Europe/Berlin", "2024-3"},
      {"zone alone", "Asia/Shanghai", 0, "Asia/Shanghai", "none"},
      {"daylight saving alone", "", 3600, "", "2024-3"},
      {"neither", "", 0, nullptr, "none"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Device d = device(1, "SDK3");
    d->setLocalZoneAndDstTimeBean(zoneRecord(c.zone, c.dst));
    Pane p = pane(d);
    query_.queryRecordListWithPlaybackCell(p, at(0), at(60));
    const auto copy = p->channelInfo->previewDstTimeBean();
    if (!c.copied) {
      EXPECT_FALSE(copy);
      continue;
    }
    ASSERT_TRUE(copy);
    // The channel must get an object of its own, since the period is worked out for the channel
    // and must not appear on the device's record.
    EXPECT_NE(copy, d->localZoneAndDstTimeBean());
    EXPECT_EQ(copy->deviceTimeZone, c.copied);
    EXPECT_EQ(monthOf(copy->dstStartDate), c.start);
    EXPECT_EQ(monthOf(copy->dstEndDate), c.dst ? "2024-10" : "none");
  }
  // With records listed the channel keeps the zone of its first search.
  Device d = device(1, "SDK3");
  d->setLocalZoneAndDstTimeBean(zoneRecord("Europe/Berlin", 3600));
  Pane p = pane(d);
  query_.queryRecordListWithPlaybackCell(p, at(0), at(60));
  // One listed record is enough to stop the copying. It is added by hand because the searches here
  // have no answer and find nothing.
  p->videoRecordList.addObject(record("2024-06-15 10:00:00", "2024-06-15 10:01:00"));
  d->setLocalZoneAndDstTimeBean(zoneRecord("America/St_Johns", 3600));
  query_.queryRecordListWithPlaybackCell(p, at(0), at(60));
  // The period is still worked out again by the second search, but on a copy of the channel's own
  // record, so the first zone name stays.
  EXPECT_EQ(p->channelInfo->previewDstTimeBean()->deviceTimeZone, "Europe/Berlin");
}

TEST_F(RecordQueryTest, APeriodOverTheNewYearIsTheOneTheSelectedDateLiesIn) {
  struct Case {
    const char *selected;
    const char *start, *end;
  } cases[] = {
      // January inside the period: the one that began the year before.
      {"2025-01-15 12:00:00", "2024-10", "2025-4"},
      {"2025-11-15 12:00:00", "2025-10", "2026-4"},
      // Summer, outside: the year before's as well.
      {"2025-07-01 12:00:00", "2024-10", "2025-4"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.selected);
    Device d = device(1, "SDK3");
    // The last argument selects the October to April rules, whose end comes before their start
    // within a calendar year.
    d->setLocalZoneAndDstTimeBean(zoneRecord("Australia/Sydney", 3600, true));
    Pane p = pane(d);
    // Set on the pane directly, because the plain query takes no selected date and reads it from
    // there.
    p->selectDate = dateOf(c.selected);
    // An hour before each selected date is still in 2025, so the period tried first is October
    // 2025 to April 2026 in each case. Only the November date lies inside it; January and July
    // fall back to October 2024 to April 2025.
    query_.queryRecordListWithPlaybackCell(p, *p->selectDate - 3600, *p->selectDate + 3600);
    const auto copy = p->channelInfo->previewDstTimeBean();
    ASSERT_TRUE(copy);
    EXPECT_EQ(monthOf(copy->dstStartDate), c.start);
    EXPECT_EQ(monthOf(copy->dstEndDate), c.end);
  }
}

}  // namespace
