// The segment playing screen's loading, record search and replay and its
// life cycle, offscreen over the fake playback model and the test clock:
// the recording chosen for a time, merges of found recordings, searches
// with a completion and without network, appearing, disappearing, the
// background and back, and rotation.
#include <gtest/gtest.h>

#include <QMessageBox>

#include "app/foundation/zq_app_storage.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "app/playback/zq_section_playing_search.h"
#include "platform/foundation/application.h"
#include "platform/foundation/dispatch.h"

namespace {

using section_playing_test::at;
using section_playing_test::SectionPlayingTest;
using section_playing_test::timeAt;
using Strings = std::vector<std::string>;

// Tests work on the fake model's call list: they clear it, do one thing, let the queues run dry
// with settle() and compare the commands sent, such as "seek 0 ..." or "stop 0". Time moves only
// through seconds(), so delayed commands come when a test asks for them. makeScreen() alone gives
// a loaded screen; shownScreen() also lets it appear and get past its first second.
class SectionSearchTest : public SectionPlayingTest {
 protected:
  void TearDown() override {
    // The agreement and the idle timer belong to the whole application, so they are put back here
    // or the next test would start with them changed.
    ZQPublicUtil::storage().isAgreePlayIn3G = false;
    platform::Application::shared().setIdleTimerDisabled(false);
    SectionPlayingTest::TearDown();
  }
  // The global queue's work and what it sends back to the main queue.
  static void settle() {
    // Work on one queue can post to the other, so one pass could leave a second hop waiting. Three
    // rounds cover global to main and back again.
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  // The screen loaded and shown, the model's notes of that cleared.
  Screen &shownScreen(QSize size = {390, 844}) {
    // Appearing sends one command at once and another a second later. Both are let out and then
    // cleared, so that a test's own calls are the first in the list.
    Screen &s = makeScreen(size);
    appear();
    settle();
    seconds(1);
    settle();
    model_->clearCalls();
    return s;
  }
  // The numbers come without padding: nine o'clock reads "9:0:0", which is why the expected texts
  // look uneven.
  std::string timeOf(const tagVEXTALTime &t) { return zq_playback::zqSectionTimeString(t); }
  bool noNetworkAlertShown() const {
    return screen_->findChild<QMessageBox *>("noNetworkAlertView") != nullptr;
  }
  // A timer never made and one invalidated both count as not running.
  static bool running(const std::shared_ptr<platform::Timer> &t) { return t && t->isValid(); }
};

TEST_F(SectionSearchTest, LoadingAnchorsTheLineAtTheSegmentAndPicksItsRecording) {
  Screen &s = makeScreen();
  EXPECT_EQ(s.search().timeLabel->text(), "10:00:00");
  EXPECT_EQ(s.search().dateLabel->text(), "2024-03-10");
  EXPECT_EQ(s.records().zeroClock, zq_playback::zqRecordingsZeroClock(at("10:00:00")));
  EXPECT_EQ(s.views().timeLineView->delegate(), &s.drive());
  // With the line's scale (the layout gives it one), the offset is the
  // shown time's.
  s.views().timeLineView->setHalfHourWidth(50);
  s.records().initTimeWithDate(std::nullopt);
  EXPECT_EQ(s.records().xOffsetFromAbsDate(at("10:00:00")), s.views().timeLineView->xOffset());
  EXPECT_DOUBLE_EQ(s.records().absDateFromXoffset(s.views().timeLineView->xOffset()),
                   at("10:00:00"));
  // Offsets grow towards the past: 1800 seconds before the zero clock is one half hour, so one
  // width of 50.
  EXPECT_DOUBLE_EQ(s.records().xOffsetFromAbsDate(s.records().zeroClock - 1800), 50);
  EXPECT_EQ(timeOf(pane_->sectionRecordStartTime), "2024-3-10 9:0:0");
  EXPECT_EQ(timeOf(pane_->sectionRecordEndTime), "2024-3-10 12:0:0");
  // 10:00 lies inside the first recording, which now plays from there.
  EXPECT_EQ(pane_->sectionVideoRecord, records_[0]);
  EXPECT_EQ(timeOf(records_[0]->selectTime()), "2024-3-10 10:0:0");
  // Two spans of three numbers, the last of each 1.
  ASSERT_EQ(pane_->offsetRecordList.size(), 6u);
  EXPECT_EQ(pane_->offsetRecordList[2], 1);
  EXPECT_EQ(pane_->offsetRecordList[5], 1);
}

TEST_F(SectionSearchTest, ASearchPlaysTheRecordingThatHoldsTheTime) {
  struct Case {
    const char *what;
    const char *time;
    int chosen;  // -1: nothing found, nothing started
    const char *playsFrom;
  };
  // The search reaches two hours to each side of the time. 13:00 looks from 11:00 to 15:00 and
  // still meets the second recording, while 20:00 looks from 18:00 to 22:00 and meets none.
  // `chosen` is an index into records_.
  const Case cases[] = {
      {"inside a segment", "11:00:00", 1, "2024-3-10 11:0:0"},
      {"in a gap: the later one from its start", "10:35:00", 1, "2024-3-10 10:40:0"},
      {"at a start: not inside, from its start", "10:40:00", 1, "2024-3-10 10:40:0"},
      {"after the last: the last from its start", "13:00:00", 1, "2024-3-10 10:40:0"},
      {"nothing in the window", "20:00:00", -1, ""},
  };
  Screen &s = makeScreen();
  for (const Case &c : cases) {
    // The recordings are shared by the rows and keep the time picked in them, so that is wiped
    // along with the pane's choice; otherwise a row could pass on the result of the one before.
    for (const auto &r : records_) r->setSelectTime({});
    pane_->sectionVideoRecord = nullptr;
    pane_->isSectionPlaying = false;
    model_->clearCalls();
    s.records().getRecordListWithTime(std::string("2024-03-10 ") + c.time);
    if (c.chosen < 0) {
      EXPECT_EQ(model_->count("start"), 0) << c.what;
      EXPECT_EQ(pane_->sectionVideoRecord, nullptr) << c.what;
      continue;
    }
    // For 11:00 the query runs from 09:00 to 13:00, 7200 seconds each way.
    EXPECT_EQ(model_->asked("query"),
              Strings{"query 0 " + ZQPublicUtil::getDateStringWithDate(at(c.time) - 7200) + " " +
                      ZQPublicUtil::getDateStringWithDate(at(c.time) + 7200)})
        << c.what;
    EXPECT_EQ(model_->asked("start"), Strings{"start 0"}) << c.what;
    EXPECT_EQ(pane_->sectionVideoRecord, records_[static_cast<size_t>(c.chosen)]) << c.what;
    EXPECT_EQ(timeOf(pane_->selectTime), c.playsFrom) << c.what;
    EXPECT_EQ(pane_->selectDate, ZQPublicUtil::getDateWithTime(pane_->selectTime)) << c.what;
    EXPECT_TRUE(pane_->isSectionPlaying && pane_->isSectionEnable && pane_->isHasVideoFile)
        << c.what;
    // The pane keeps two times: selectTime is where playing starts, sectionSelectTime the one
    // asked for. In the gap row they differ, 10:40 against 10:35.
    EXPECT_EQ(timeOf(pane_->sectionSelectTime), zq_playback::zqSectionTimeString(timeAt(c.time)))
        << c.what;
    EXPECT_TRUE(s.views().pauseButton->isChecked()) << c.what;
    EXPECT_EQ(s.drive().lastQueryDate, at(c.time)) << c.what;
  }
}

TEST_F(SectionSearchTest, FoundRecordingsMergeInStartOrderOnce) {
  Screen &s = makeScreen();
  // The pane knows only the later recording; the device has both and one more.
  pane_->sectionVideoRecordList.resetObjectsFromArray({records_[1]});
  // Ends at 13:00, so it still lies in the window of a search at 11:00, which runs from 09:00 to
  // 13:00.
  const auto late = recordings_view_test::segment(at("12:30:00"), at("13:00:00"));
  model_->deviceRecords.push_back(late);
  s.records().getRecordListWithTime("2024-03-10 11:00:00");
  // The first recording goes in ahead of the one the pane had, so the list is kept by start and
  // not by arrival. Pointers are compared, so the known recording has to stay the same object.
  EXPECT_EQ(pane_->sectionVideoRecordList.snapshot(),
            (ZQFindData::List{records_[0], records_[1], late}));
  // Three recordings with three numbers each make 9.
  EXPECT_EQ(pane_->offsetRecordList.size(), 9u);
  // The same window again adds nothing.
  s.records().getRecordListWithTime("2024-03-10 11:00:00");
  EXPECT_EQ(pane_->sectionVideoRecordList.count(), 3);
}

TEST_F(SectionSearchTest, ASearchWithACompletionOnlyHandsOverWhatItFound) {
  Screen &s = makeScreen();
  // Loading has already picked a recording; a search with a completion must leave it alone.
  const auto current = pane_->sectionVideoRecord;
  struct Case {
    const char *from, *to;
    size_t found;  // 0: the block is not called
  };
  for (const Case &c : {Case{"08:00:00", "11:00:00", 2}, Case{"19:00:00", "21:00:00", 0}}) {
    model_->clearCalls();
    int called = 0;
    size_t handed = 0;
    s.records().queryVideoRecordWithChannelInfoBean(channel_, device_, timeAt(c.from), timeAt(c.to),
                                                    timeAt(c.from),
                                                    [&](const ZQFindData::List &list) {
                                                      ++called;
                                                      handed = list.size();
                                                    });
    // An empty result does not reach the block at all, so a caller cannot rely on it to learn that
    // the search has ended.
    EXPECT_EQ(called, c.found ? 1 : 0) << c.from;
    EXPECT_EQ(handed, c.found) << c.from;
    EXPECT_EQ(model_->count("start"), 0) << c.from;
    EXPECT_EQ(pane_->sectionVideoRecord, current) << c.from;
  }
}

TEST_F(SectionSearchTest, NothingFoundPastTheLastRecordingEndsPlayback) {
  struct Case {
    const char *redLine;
    bool ends;
  };
  // The section ends at 12:00. A red line at 11:30 still has something to play, so an empty search
  // changes nothing; a red line exactly on the end already counts as past it.
  for (const Case &c : {Case{"11:30:00", false}, Case{"12:00:00", true}}) {
    // A fresh shown screen for each row, because the row that ends playback stops the proofreading
    // timer, which only appearing starts.
    Screen &s = shownScreen();
    toasts_->clear();
    s.drive().redLineDate = at(c.redLine);
    pane_->isSectionPlaying = pane_->isSectionEnable = pane_->isHasVideoFile = true;
    // Looks from 18:00 to 22:00, where the device has nothing.
    s.records().getRecordListWithTime("2024-03-10 20:00:00");
    EXPECT_EQ(pane_->isSectionPlaying.load(), !c.ends) << c.redLine;
    EXPECT_EQ(pane_->isHasVideoFile.load(), !c.ends) << c.redLine;
    EXPECT_EQ(running(s.drive().proofreadTimer), !c.ends) << c.redLine;
    EXPECT_EQ(toastTexts(), c.ends ? Strings{"该时间点没有录像"} : Strings{}) << c.redLine;
    EXPECT_EQ(model_->count("start"), 0) << c.redLine;
  }
}

TEST_F(SectionSearchTest, WithoutNetworkASearchOnlyShowsTheAlert) {
  Screen &s = makeScreen();
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  // A recorder on a LAN without a gateway is searched all the same.
  s.records().getRecordListWithTime("2024-03-10 11:00:00");
  // The absence of an alert proves something only once both queues are empty.
  settle();
  EXPECT_FALSE(noNetworkAlertShown());
  EXPECT_EQ(model_->count("query"), 1);
  model_->clearCalls();
  // Comes after the LAN half on purpose: the same network state now has to stop the search before
  // it reaches the model.
  asCloudDevice(device_);
  s.records().getRecordListWithTime("2024-03-10 11:00:00");
  settle();
  EXPECT_TRUE(noNetworkAlertShown());
  EXPECT_EQ(model_->count("query"), 0);
}

TEST_F(SectionSearchTest, AppearingMovesToTheSegmentStartOrResumesFromTheFiles) {
  struct Case {
    const char *what;
    bool pausePlaying;
    Strings atOnce, aSecondLater;
  };
  // atOnce is compared once the queues are empty, aSecondLater after the clock has moved a second
  // on. An ordinary appearance moves the stream first and sends the speed later; a resume sends
  // both together, so nothing is left for later.
  const Case cases[] = {
      {"any appearance", false, {"seek 0 2024-3-10 10:00:00"}, {"speed 0 9"}},
      {"back from the local files", true, {"resume 0", "speed 0 9"}, {}},
  };
  for (const Case &c : cases) {
    Screen &s = makeScreen();
    // Set before appear(), which chooses between moving and resuming by it.
    s.controls().isPausePlaying = c.pausePlaying;
    pane_->isSectionPlaying = pane_->isSectionEnable = false;
    model_->clearCalls();
    appear();
    settle();
    EXPECT_EQ(model_->calls(), c.atOnce) << c.what;
    EXPECT_TRUE(pane_->isSectionPlaying) << c.what;
    // Both flags were off before. A resume turns on playing but leaves the controls off, whereas
    // an ordinary appearance turns on both.
    EXPECT_EQ(pane_->isSectionEnable.load(), !c.pausePlaying) << c.what;
    EXPECT_TRUE(running(s.render().playerTimer) && running(s.drive().proofreadTimer)) << c.what;
    // 48 render ticks a second, about 21 ms apart, against a proofreading every 5 seconds.
    EXPECT_EQ(s.render().playerTimer->interval(), 1.0 / 48) << c.what;
    EXPECT_EQ(s.drive().proofreadTimer->interval(), 5) << c.what;
    EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled()) << c.what;
    model_->clearCalls();
    seconds(1);
    settle();
    EXPECT_EQ(model_->calls(), c.aSecondLater) << c.what;
  }
}

TEST_F(SectionSearchTest, AppearingWithoutNetworkOrOnMobileData) {
  struct Case {
    int status;
    bool alert, enabled;
    Strings toasts;
  };
  const Case cases[] = {
      {platform::kReachabilityNotReachable, true, false, {}},
      {platform::kReachabilityViaWWAN, false, true, {"您正在使用数据流量，可能产生额外费用。"}},
  };
  for (const Case &c : cases) {
    platform::Reachability::setStatus(c.status);
    // The agreement silences the warning, so it is reset for each row.
    ZQPublicUtil::storage().isAgreePlayIn3G = false;
    toasts_->clear();
    makeScreen();
    // On a LAN without a gateway the recorder plays on without network, so only a cloud device can
    // show the alert.
    asCloudDevice(device_);
    // On beforehand, so that finding it off afterwards shows that something turned it off.
    pane_->isSectionEnable = true;
    // Without network the device refuses the move too.
    model_->seekSucceeds = c.enabled;
    appear();
    settle();
    EXPECT_EQ(pane_->isSectionEnable.load(), c.enabled) << c.status;
    EXPECT_EQ(noNetworkAlertShown(), c.alert) << c.status;
    EXPECT_EQ(toastTexts(), c.toasts) << c.status;
    // The stream is asked to move to the segment start either way.
    EXPECT_EQ(model_->count("seek"), 1) << c.status;
    // Leaves the screen before the next row makes another, so that its timers do not run on into
    // that row.
    disappear();
    model_->clearCalls();
  }
  // The warning once until the agreement is reset.
  toasts_->clear();
  // Mobile data and the agreement state are still those of the last row, whose warning has been
  // shown, so a second appearance stays quiet.
  appear();
  EXPECT_EQ(toastTexts(), Strings{});
}

TEST_F(SectionSearchTest, DisappearingPausesOrStopsAsTheScreenWasLeft) {
  struct Case {
    const char *what;
    bool pausePlaying, stopStream;
    Strings calls;
  };
  const Case cases[] = {
      {"back to the overview", false, false, {}},
      {"to the local files", true, false, {"pause 0"}},
      {"to live", false, true, {"stop 0"}},
  };
  for (const Case &c : cases) {
    Screen &s = shownScreen();
    // Both flags are set once the screen is shown: isPausePlaying set earlier would turn the
    // appearance into a resume.
    s.controls().isPausePlaying = c.pausePlaying;
    s.controls().isStopStream = c.stopStream;
    disappear();
    settle();
    EXPECT_EQ(model_->calls(), c.calls) << c.what;
    // Compared with null and not only checked for running: leaving has to let go of each timer,
    // since an invalidated one that was kept would fail here.
    for (const auto *t :
         {&s.render().playerTimer, &s.drive().proofreadTimer, &s.drive().timeLineTimer,
          &s.fullScreen().hideViewTimer, &s.drive().dragTimer})
      EXPECT_EQ(*t, nullptr) << c.what;
    EXPECT_FALSE(platform::Application::shared().isIdleTimerDisabled()) << c.what;
    // Gone from the screen, it hears no background notice.
    platform::NotificationCenter::defaultCenter().post(
        platform::Application::kDidEnterBackgroundNotification);
    settle();
    // The list was not cleared, so a stop sent for the background notice would show up as an extra
    // entry.
    EXPECT_EQ(model_->calls(), c.calls) << c.what;
  }
}

TEST_F(SectionSearchTest, TheBackgroundStopsAndTheForegroundRestartsAtTheRedLine) {
  Screen &s = shownScreen();
  // Away from the segment start at 10:00, so that a restart at 11:15 can only have come from the
  // red line.
  s.drive().redLineDate = at("11:15:00");
  platform::NotificationCenter::defaultCenter().post(
      platform::Application::kDidEnterBackgroundNotification);
  settle();
  EXPECT_EQ(model_->calls(), Strings{"stop 0"});
  EXPECT_EQ(s.render().playerTimer, nullptr);
  EXPECT_EQ(s.drive().proofreadTimer, nullptr);

  model_->clearCalls();
  platform::NotificationCenter::defaultCenter().post(
      platform::Application::kWillEnterForegroundNotification);
  settle();
  EXPECT_EQ(model_->calls(), Strings{"start 0"});
  EXPECT_EQ(timeOf(pane_->selectTime), "2024-3-10 11:15:0");
  EXPECT_EQ(pane_->selectDate, at("11:15:00"));
  // The model's completion brings the timers back while the device is logged in.
  struct Case {
    int32_t userId;
    bool timers;
  };
  // The same completion is called twice. The logged-out row comes first, while the timers are
  // still gone from the background; after the other row they would already be running.
  for (const Case &c : {Case{-1, false}, Case{1, true}}) {
    device_->setUserId(c.userId);
    ASSERT_TRUE(model_->completion());
    model_->completion()(pane_);
    settle();
    EXPECT_EQ(running(s.render().playerTimer), c.timers) << c.userId;
    EXPECT_EQ(running(s.drive().proofreadTimer), c.timers) << c.userId;
  }
  // The model outlives the screen: a completion after it went reaches
  // nothing of it.
  const auto completion = model_->completion();
  screen_.reset();
  completion(pane_);
  settle();
  // Still the one start from the foreground: the late completion sent nothing to the model either.
  EXPECT_EQ(model_->calls(), Strings{"start 0"});
}

TEST_F(SectionSearchTest, RotationLaysOutAgainAndResetsTheZoomOnlyAcrossShapes) {
  struct Case {
    const char *what;
    QSize to;
    bool land, resumeZoom;
  };
  // Each row starts in the shape the one before left, so the order is part of the test: portrait,
  // landscape, landscape turned round, portrait.
  const Case cases[] = {
      {"portrait to landscape", {844, 390}, true, false},
      {"landscape to the other landscape", {844, 390}, true, true},
      {"landscape to portrait", {390, 844}, false, false},
  };
  Screen &s = shownScreen();
  for (const Case &c : cases) {
    // Emptied first, so that the six numbers found afterwards, three for each of two recordings,
    // must come from this rotation.
    pane_->offsetRecordList.clear();
    if (std::string(c.what) == "landscape to the other landscape") {
      // The window keeps its 844 by 390 here, so a resize would change nothing; the layout is told
      // of the turn directly.
      s.layout().willAnimateRotationToInterfaceOrientation(platform::ui::Orientation::LandscapeLeft,
                                                           0.3);
    } else {
      rotate(c.to);
    }
    EXPECT_EQ(zqVideoLandScreen(), c.land) << c.what;
    EXPECT_EQ(s.fullScreen().statusBarHidden, c.land) << c.what;
    // The zoom is kept only when the shape stays the same; going between portrait and landscape
    // drops it.
    EXPECT_EQ(pane_->isResumeZoom.load(), c.resumeZoom) << c.what;
    // The spans are drawn again from the record list.
    EXPECT_EQ(pane_->offsetRecordList.size(), 6u) << c.what;
  }
  // Without network the controls of a cloud recorder go off.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  asCloudDevice(device_);
  pane_->isSectionEnable = true;
  // The last row ended in portrait, so this is a real turn, and the layout checks the network
  // again on the way.
  rotate({844, 390});
  EXPECT_FALSE(pane_->isSectionEnable);
  EXPECT_EQ(s.supportedInterfaceOrientations(), platform::ui::kMaskAllButUpsideDown);
  EXPECT_FALSE(s.gestureRecognizerShouldBegin(nullptr));
}

}  // namespace
