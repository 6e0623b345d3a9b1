// The playback model's search and playing time: the window the time line
// shows around the selected time, the segment a pane plays, the merge of
// new records, the window checks that jump once the time is covered, and
// the start time of a bound channel under both summer times. The searches
// go to a fake record-list query, the starts to the path table that writes
// calls down.
#include <gtest/gtest.h>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_search_test_support.h"
#include "app/playback/zq_record_player_test_support.h"
#include "app/playback/zq_record_start_time_test_support.h"

namespace {

using namespace record_player_test;
using record_manager_search_test::FakeRecordQuery;
using Widths = zq_playback::ZQPlaybackModel::TimeLineWidths;

// Runs the model against query_ in place of the real record search and collects in done_ each pane
// the completion block reports.
class RecordManagerSearch : public RecordPlayerTest {
 protected:
  void SetUp() override {
    RecordPlayerTest::SetUp();
    manager_->setChecker(query_);
    manager_->setPlayBackCompletionBlock([this](const Pane &pane) {
      std::lock_guard<std::mutex> g(doneLock_);
      done_.push_back(pane);
    });
  }
  std::vector<Pane> done() {
    // Returns a copy, so a test compares a fixed list while the block may go on adding to done_.
    std::lock_guard<std::mutex> g(doneLock_);
    return done_;
  }
  void timeLine(double screenWidth, double halfHourWidth) {
    // The widths are captured by value, because the model keeps the block and calls it after this
    // helper has returned.
    manager_->setTimeLineView([=] { return Widths{screenWidth, halfHourWidth}; });
  }
  static std::vector<std::string> starts(const ZQFindData::List &list) {
    std::vector<std::string> out;
    // timeText writes the month without a leading zero, which is why expected starts read
    // "2024-6-15" while the inputs read "2024-06-15".
    for (const auto &seg : list) out.push_back(timeText(seg->startTime()));
    return out;
  }

  // Shared with the manager, so a test can change the answers and read the windows asked for while
  // the model is using it.
  std::shared_ptr<FakeRecordQuery> query_ = std::make_shared<FakeRecordQuery>();
  std::mutex doneLock_;
  std::vector<Pane> done_;
};

// half is the distance from the selected time to either end of the window. For a gradution of 5
// the span is 375 * 60 * 5 / 100 = 1125 s, so half is 562.5.
TEST_F(RecordManagerSearch, TheWindowIsWhatTheScreenWidthOfTheTimeLineShows) {
  struct Case {
    double screen, halfHour;
    int32_t gradution;
    double half;
  };
  const Case cases[] = {
      {375, 100, 30, 3375},  // 6,750 s in all
      {375, 100, 5, 562.5},
      {0, 0, 30, 7200},  // no time line laid out yet: the first window
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.half);
    timeLine(c.screen, c.halfHour);
    Pane pane = bind(0, device(1, "SDK3"), 1, "2024-06-15 12:00:00");
    // The search reads the gradution from the pane, so it has to be set before the query.
    pane->gradutionState = c.gradution;
    const size_t before = query_->asked().size();
    manager_->queryVideoRecordWithCellBean(pane);
    const auto asked = query_->asked();
    // The query records windows across all cases, so the count is compared with the one before;
    // back() is then known to be this case's search.
    ASSERT_EQ(asked.size(), before + 1);
    EXPECT_FALSE(asked.back().check);
    EXPECT_EQ(asked.back().start, dateOf("2024-06-15 12:00:00") - c.half);
    EXPECT_EQ(asked.back().end, dateOf("2024-06-15 12:00:00") + c.half);
    EXPECT_EQ(manager_->screenSpanOfTime(c.gradution), 2 * c.half);
  }
}

// Each case checks the time played from, the window kept on the pane, the segment picked, and
// whether a start followed.
TEST_F(RecordManagerSearch, ThePaneStartsFromTheSegmentItsTimeFallsIn) {
  struct Case {
    const char *select, *playFrom, *segment;
    bool starts;
  };
  const Case cases[] = {
      // inside a segment
      {"2024-06-15 10:30:00", "2024-06-15 10:30:00", "2024-6-15 10:00:00", true},
      // in a gap: the later one from its start
      {"2024-06-15 11:30:00", "2024-06-15 12:00:00", "2024-6-15 12:00:00", true},
      // at a start
      {"2024-06-15 12:00:00", "2024-06-15 12:00:00", "2024-6-15 12:00:00", true},
      // after the last: no recording
      {"2024-06-15 13:10:00", "2024-06-15 13:10:00", "2024-6-15 12:00:00", false},
  };
  // With a half window of 3375 s, 11:30 asks for 10:33:45 to 12:26:15 and finds both segments,
  // while 13:10 asks from 12:13:45 and finds only the second.
  query_->segments = {segment("2024-06-15 10:00:00", "2024-06-15 11:00:00"),
                      segment("2024-06-15 12:00:00", "2024-06-15 13:00:00")};
  timeLine(375, 100);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.select);
    paths_->clear();
    Pane pane = bind(0, device(1, "SDK3"), 1, c.select);
    // done_ grows through the whole test, so the one report of this case is measured against the
    // count before it.
    const size_t reported = done().size();
    manager_->queryVideoRecordWithCellBean(pane);
    EXPECT_EQ(*pane->selectDate, dateOf(c.playFrom));
    // The window is centred on the picked time even where selectDate has moved on: for 11:30 the
    // pane plays from 12:00 but keeps the range around 11:30.
    EXPECT_EQ(*pane->queryRangeStartDate, dateOf(c.select) - 3375);
    EXPECT_EQ(*pane->queryRangeEndDate, dateOf(c.select) + 3375);
    EXPECT_EQ(pane->isHasVideoFile.load(), c.starts);
    EXPECT_EQ(pane->channelInfo->recordStreamState(), c.starts ? 3 : 0);
    const auto kinds = paths_->kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "start SDK3"), c.starts ? 1 : 0);
    // The block hears of the selected pane once, whether it started or not.
    ASSERT_EQ(done().size(), reported + 1);
    EXPECT_EQ(done().back(), pane);
    // Holds for the case that does not start as well: after the last segment the pane still keeps
    // that segment as its videoRecord.
    ASSERT_TRUE(pane->videoRecord);
    EXPECT_EQ(timeText(pane->videoRecord->startTime()), c.segment);
    manager_->stopPlayWithRecordCellBean(pane);
    // A search merges into the list and does not replace it, so segments left here would be
    // candidates for the next case too.
    pane->videoRecordList.removeAllObjects();
  }
  // Nothing found: no start, and the block hears of any pane.
  query_->segments.clear();
  // An empty answer returns before any record is picked, so the report comes from the search
  // itself and not from a start.
  Pane other = bind(1, device(1, "SDK3"));
  paths_->clear();
  manager_->queryVideoRecordWithCellBean(other);
  EXPECT_FALSE(other->isHasVideoFile.load());
  EXPECT_TRUE(paths_->kinds().empty());
  EXPECT_EQ(done().back(), other);
}

TEST_F(RecordManagerSearch, MergedRecordsKeepStartOrderAndComeOnce) {
  const auto a = segment("2024-06-15 08:00:00", "2024-06-15 09:00:00");
  const auto b = segment("2024-06-15 10:00:00", "2024-06-15 11:00:00");
  const auto c = segment("2024-06-15 12:00:00", "2024-06-15 13:00:00");
  // A separate object with the same start and stop as b: it must count as already listed although
  // the pointers differ.
  const auto bAgain = segment("2024-06-15 10:00:00", "2024-06-15 11:00:00");
  // Shares only the start with b. Both must stay, so an equal start alone does not make a
  // duplicate.
  const auto bLonger = segment("2024-06-15 10:00:00", "2024-06-15 11:30:00");
  struct Case {
    const char *what;
    ZQFindData::List old, fresh;
    std::vector<std::string> merged;
  };
  const Case cases[] = {
      {"earlier ones",
       {b, c},
       {a},
       {"2024-6-15 08:00:00", "2024-6-15 10:00:00", "2024-6-15 12:00:00"}},
      {"later ones",
       {a},
       {c, b},
       {"2024-6-15 08:00:00", "2024-6-15 10:00:00", "2024-6-15 12:00:00"}},
      {"between", {a, c}, {b}, {"2024-6-15 08:00:00", "2024-6-15 10:00:00", "2024-6-15 12:00:00"}},
      {"one listed",
       {a, b},
       {bAgain, c},
       {"2024-6-15 08:00:00", "2024-6-15 10:00:00", "2024-6-15 12:00:00"}},
      {"same start, other stop", {b}, {bLonger}, {"2024-6-15 10:00:00", "2024-6-15 10:00:00"}},
      {"into none", {}, {b, a}, {"2024-6-15 08:00:00", "2024-6-15 10:00:00"}},
  };
  // getVideoRecordListWithNewList takes no pane and merges into the selected one, so one has to be
  // selected first.
  manager_->selectRecordCellWithIndex(0);
  const Pane selected = manager_->getSelectRecordCell();
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    // Replaces the whole list, so each case starts from its own old records.
    selected->videoRecordList.resetObjectsFromArray(k.old);
    manager_->getVideoRecordListWithNewList(k.fresh);
    EXPECT_EQ(starts(selected->videoRecordList.snapshot()), k.merged);
  }
  // A second search of the same window lists nothing twice.
  query_->segments = {a, b};
  // From 08:30 the window has to reach b at 10:00, an hour and a half away. The two-hour half
  // window used without a time line does; 3375 s would end at 09:26:15.
  Pane pane = bind(1, device(1, "SDK3"), 1, "2024-06-15 08:30:00");
  manager_->queryVideoRecordWithCellBean(pane);
  manager_->queryVideoRecordWithCellBean(pane);
  EXPECT_EQ(starts(pane->videoRecordList.snapshot()),
            (std::vector<std::string>{"2024-6-15 08:00:00", "2024-6-15 10:00:00"}));
}

// Covers two questions that differ in a gap: the segment lookup still answers with a neighbour
// there, while the coverage check says no.
TEST_F(RecordManagerSearch, TheSelectedPanesSegmentForATimeAndTheCoveredTimes) {
  const auto a = segment("2024-06-15 08:00:00", "2024-06-15 09:00:00");
  const auto b = segment("2024-06-15 10:00:00", "2024-06-15 11:00:00");
  manager_->selectRecordCellWithIndex(2);
  const Pane selected = manager_->getSelectRecordCell();
  EXPECT_EQ(manager_->getFindDataWithSelectTime(a->startTime()), nullptr);  // no records
  selected->videoRecordList.resetObjectsFromArray({a, b});
  struct Case {
    const char *at;
    std::shared_ptr<ZQFindData> segment;
    // True only well inside a segment. The exact start 08:00 finds a, yet does not mark it.
    bool selectsIt;  // the segment's selectTime becomes the time
  };
  // In the gap at 09:30 the later segment b is chosen; after the last stop it is b again, and
  // before the first start it is a.
  const Case cases[] = {
      {"2024-06-15 08:30:00", a, true},  {"2024-06-15 08:00:00", a, false},
      {"2024-06-15 09:30:00", b, false}, {"2024-06-15 11:30:00", b, false},
      {"2024-06-15 07:00:00", a, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.at);
    // The segments are shared by the cases, so a time set by an earlier case must be wiped, or a
    // false selectsIt could fail wrongly.
    a->setSelectTime({});
    b->setSelectTime({});
    const tagVEXTALTime t = ZQPublicUtil::getGregorianTimeStructWithDate(dateOf(c.at));
    EXPECT_EQ(manager_->getFindDataWithSelectTime(t), c.segment);
    EXPECT_EQ(timeText(c.segment->selectTime()), c.selectsIt ? timeText(t) : timeText({}));
  }
  using Model = zq_playback::ZQPlaybackModel;
  // Coverage includes both ends of a segment.
  EXPECT_TRUE(Model::inRecordList({a, b}, dateOf("2024-06-15 09:00:00")));  // a stop
  EXPECT_TRUE(Model::inRecordList({a, b}, dateOf("2024-06-15 10:00:00")));  // a start
  EXPECT_FALSE(Model::inRecordList({a, b}, dateOf("2024-06-15 09:30:00")));
  EXPECT_FALSE(Model::inRecordList({}, dateOf("2024-06-15 09:30:00")));
  // Single-digit fields must parse although the text built from them has no leading zeros.
  EXPECT_EQ(Model::getDateWithTime({2024, 3, 5, 9, 5, 7}), dateOf("2024-03-05 09:05:07"));
  EXPECT_FALSE(Model::getDateWithTime({}));
}

TEST_F(RecordManagerSearch, AWindowCheckJumpsToTheTimeOnceRecordsCoverIt) {
  Pane pane = bind(0, device(1, "SDK3"), 1, "2024-06-15 12:00:00");
  // The one segment listed from the outset; it covers 12:10, so the first three cases are covered
  // before the check runs.
  pane->videoRecordList.addObject(segment("2024-06-15 12:00:00", "2024-06-15 12:30:00"));
  struct Case {
    const char *what;
    const char *at;
    // open stands for a stream handle on the channel. Together with needJump it decides the seek
    // only for a time that was covered already.
    bool open, needJump;
    ZQFindData::List found;
    size_t jumps;
  };
  // The fake adds what it finds to the pane, and the pane is kept from case to case. Each
  // uncovered time must therefore lie outside the segments of the cases before it: 07:30 is clear
  // of 09:00 to 09:40 and of 12:00 to 12:30.
  const Case cases[] = {
      {"covered, playing", "2024-06-15 12:10:00", true, true, {}, 1},
      {"covered, not asked to jump", "2024-06-15 12:10:00", true, false, {}, 0},
      {"covered, no stream", "2024-06-15 12:10:00", false, true, {}, 0},
      {"found covering it",
       "2024-06-15 09:30:00",
       false,
       false,
       {segment("2024-06-15 09:00:00", "2024-06-15 09:40:00")},
       1},
      {"found elsewhere",
       "2024-06-15 07:30:00",
       true,
       true,
       {segment("2024-06-15 08:00:00", "2024-06-15 08:40:00")},
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A non-null handle is what makes the stream count as open here; clearing it must stop the
    // seek for a covered time but not the one after a find.
    pane->channelInfo->previewInfoBean()->setRecordStreamHandleSDK3(
        c.open ? &FakeRecordPaths::handleSDK3 : nullptr);
    query_->checked = c.found;
    paths_->clear();
    ZQFindData::List heard;
    bool called = false;
    manager_->checkRecordsWithPlaybackCell(pane, dateOf(c.at), dateOf(c.at) - 3600,
                                           dateOf(c.at) + 3600, c.needJump,
                                           [&](const ZQFindData::List &l) {
                                             called = true;
                                             heard = l;
                                           });
    // Read straight after the call, which works because the fake runs its completion before it
    // returns. The caller's block must run even when nothing was found.
    EXPECT_TRUE(called);
    EXPECT_EQ(heard.size(), c.found.size());
    const auto calls = paths_->calls();
    // An exact count, so a covered time that is sought both before and after the check would fail
    // too.
    ASSERT_EQ(calls.size(), c.jumps);
    if (c.jumps) {
      EXPECT_EQ(calls[0].what, "seek");
      EXPECT_EQ(ZQPublicUtil::getDateWithTime(calls[0].to), dateOf(c.at));
    }
    const auto asked = query_->asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().check);
    // The caller's window must reach the query unchanged, without being widened to the span of the
    // time line.
    EXPECT_EQ(asked.back().start, dateOf(c.at) - 3600);
  }
}

// The picked time of a channel bound in a grid is moved by the phone's and
// the device's summer times; a single channel keeps the picked time.
TEST_F(RecordManagerSearch, ABoundChannelStartsWhereBothSummerTimesSay) {
  struct Case {
    const char *zone, *picked;
    // Seconds the device's own summer time adds; 0 stands for a device without one.
    int32_t deviceShift;
    bool single;
    const char *start;
  };
  // The expected starts fit the picked time plus the phone's shift in force minus the device's.
  // Berlin in July gives 3600 - 3600 = 0 and stays at 10:00; with a device shift of 0 it gives
  // 3600 and becomes 11:00.
  const Case cases[] = {
      {"Europe/Berlin", "2024-07-01 10:00:00", 3600, false, "2024-07-01 10:00:00"},
      {"Europe/Berlin", "2024-07-01 10:00:00", 0, false, "2024-07-01 11:00:00"},
      {"Europe/Berlin", "2024-03-20 10:00:00", 3600, false, "2024-03-20 10:00:00"},
      {"America/St_Johns", "2024-07-01 10:00:00", 3600, false, "2024-07-01 10:00:00"},
      // The phone's summer time began on 10 March, the device's on 31 March.
      {"America/St_Johns", "2024-03-20 10:00:00", 3600, false, "2024-03-20 11:00:00"},
      {"America/St_Johns", "2024-03-20 10:00:00", 0, false, "2024-03-20 11:00:00"},
      {"America/St_Johns", "2024-03-20 10:00:00", 3600, true, "2024-03-20 10:00:00"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.picked + " " + std::to_string(c.deviceShift));
    // The phone's summer time comes from the system zone, so it has to be set before the channel
    // is bound.
    ASSERT_TRUE(platform::TimeZone::setSystem(c.zone));
    {
      // Two cases in a row log the same converted time; without clearing, the line of one could
      // satisfy the check of the next.
      std::lock_guard<std::mutex> g(linesLock_);
      lines_.clear();
    }
    // Starts each case with empty panes, so that the channel lands in pane 0, which is read back
    // below.
    manager_->initRecordCellList();
    const Device d = addDevice("dst device");
    // The zone data must be on the device before binding, since the conversion looks the device up
    // by its id.
    d->setLocalZoneAndDstTimeBean(std::make_shared<ZQDeviceZoneAndDstTimeBean>(
        record_start_time_test::europeanDevice(c.deviceShift)));
    d->setRecordingStreamType(1);
    auto ch = live_model_test::LiveModelTest::channel(d->deviceId(), 1);
    manager_->addRecordCellListWithChannelInfoList({ch}, c.picked, c.single, 0);
    const Pane pane = manager_->getRecordCellList()[0];
    ASSERT_EQ(pane->channelInfo, ch);
    EXPECT_EQ(ZQPublicUtil::getDateStringWithDate(*pane->selectDate), c.start);
    // The first window reaches 7200 s to each side of the converted time, not of the picked one.
    EXPECT_EQ(*pane->queryRangeEndDate - *pane->selectDate, 7200);
    EXPECT_EQ(ch->previewInfoBean()->recordingStreamType(), 1);
    // The line is logged only on the way through the conversion, so its absence shows that a
    // single channel skipped it.
    EXPECT_EQ(logged(std::string("Dst::Playback time selector, post-conversion time = ") + c.start),
              !c.single);
    // The device list belongs to a shared instance and would otherwise carry this device into the
    // next case and other tests.
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  }
}

// A binding looks only forward from its start position, and that position is one on the display,
// not a pane index.
TEST_F(RecordManagerSearch, ABindingNeedsAnEmptyPaneFromItsPosition) {
  const Device d = device(1, "SDK3");
  std::vector<Channel> channels;
  for (int32_t i = 1; i <= 3; ++i)
    channels.push_back(live_model_test::LiveModelTest::channel(d->deviceId(), i));
  // Display positions 1 to 3 of four are panes 2, 1, 3.
  EXPECT_TRUE(manager_->bindChannelInfo(channels[0], 1, "2024-06-15 12:00:00", true));
  // The same start position again: the pane it leads to is taken, so the channel moves on to the
  // next display position, which is pane 1.
  EXPECT_TRUE(manager_->bindChannelInfo(channels[1], 1, "2024-06-15 12:00:00", true));
  EXPECT_TRUE(manager_->bindChannelInfo(channels[2], 1, "2024-06-15 12:00:00", true));
  const auto panes = manager_->getRecordCellList();
  EXPECT_EQ(panes[2]->channelInfo, channels[0]);
  EXPECT_EQ(panes[1]->channelInfo, channels[1]);
  EXPECT_EQ(panes[3]->channelInfo, channels[2]);
  const auto another = live_model_test::LiveModelTest::channel(d->deviceId(), 4);
  // Position 0 is still empty but lies before the start, so the binding fails and fills nothing;
  // the count of 3 confirms it.
  EXPECT_FALSE(manager_->bindChannelInfo(another, 1, "2024-06-15 12:00:00", true));
  EXPECT_EQ(manager_->getStuffCellNum(), 3);
  // Starting from 0 the same channel finds the pane that was left.
  EXPECT_TRUE(manager_->bindChannelInfo(another, 0, "2024-06-15 12:00:00", true));
  EXPECT_EQ(panes[0]->channelInfo, another);
}

}  // namespace
