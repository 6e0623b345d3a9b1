// The recordings screen's time line and timers on the test clock: the line
// following playback at each speed, the move to the next segment, the
// proofread, drags and the drag-play step, the zoom slider, the spans.
#include <gtest/gtest.h>

#include <QSignalBlocker>
#include <functional>

#include "app/playback/recordings/zq_recordings_view_time_line_test_support.h"
#include "app/playback/widgets/zq_time_line_test_support.h"

namespace {

using recordings_view_test::Date;
using recordings_view_test::Pane;
using recordings_view_test::segment;
using recordings_view_test::TimeLineScreenTest;

// Builds each test on a pane with two half-hour recordings and a half-hour gap between them, so
// that a time can fall before, inside, between or after the segments.
class RecordingsTimeLineScreen : public TimeLineScreenTest {
 protected:
  // Pane 0 of a recorder ("SDK3") or a camera with the two recordings
  // 10:00–10:30 and 11:00–11:30, playing from `from`.
  Pane twoSegments(Date from, int32_t dvrType = 1) {
    // The same records go to the model and, below, into the pane's list, so the pane has its
    // segments before a query has run.
    model_->deviceRecords = {segment(at("2024-1-10 10:00:00"), at("2024-1-10 10:30:00")),
                             segment(at("2024-1-10 11:00:00"), at("2024-1-10 11:30:00"), 4)};
    Pane pane = playing(0, channelOf(dvrType, "SDK3"), from);
    pane->videoRecordList.resetObjectsFromArray(model_->deviceRecords);
    return pane;
  }
  // A drag of the line that ends with `date` under the middle line.
  void dragTo(Date date) {
    // The offset is set directly first; the drag that follows moves 10 to the right and 10 back, a
    // net shift of zero, so only the end of the drag matters and `date` stays under the middle
    // line.
    line()->setXOffset(screen_->timeLinePanel.xOffsetFromAbsDate(date));
    // Away and back: the drag ends where it began.
    time_line_test::drag(line(), {100, 110, 100});
    settle();  // the window's query and its completion
  }
};

// Speed changes the timer's period, not the length of a step: each tick is one second of play time
// whatever the speed.
TEST_F(RecordingsTimeLineScreen, TheLineMovesOneSecondOfPlayTimePerTickAtEverySpeed) {
  // The period halves with each speed step: 4 s at 7, 1 s at 9, 0.25 s at 11.
  const std::pair<int32_t, double> speeds[] = {{7, 4}, {8, 2}, {9, 1}, {10, 0.5}, {11, 0.25}};
  for (const auto &[speed, period] : speeds) {
    ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"));
    Pane pane = playing(0, channelOf(1, "SDK3"), at("2024-1-10 10:00:00"));
    pane->currentSpeed = speed;
    const double start = line()->xOffset();
    s.timers.startTimeLineTimer();
    ASSERT_TRUE(s.timers.timeLineTimer);
    EXPECT_DOUBLE_EQ(s.timers.timeLineTimer->interval(), period) << speed;
    // Four seconds is the longest period in the table, so even the slowest speed gets one tick.
    seconds(4);
    // Speed 7 gives 4 / 4 = 1 tick and speed 11 gives 4 / 0.25 = 16, which puts the middle line at
    // 10:00:01 and 10:00:16.
    const double ticks = 4 / period;
    // The offset falls as time goes on, hence start minus the present offset.
    EXPECT_NEAR(start - line()->xOffset(), ticks * s.timeLinePanel.stepLength, 1e-9) << speed;
    // A second of play time per tick under the middle line, and the tool
    // bar follows it.
    EXPECT_NEAR(zq_playback::zqRecordingsDateAtOffset(s.timeLinePanel.zeroClock, line()->xOffset(),
                                                      line()->halfHourWidth(), 30),
                at("2024-1-10 10:00:00") + ticks, 1e-6)
        << speed;
    EXPECT_NE(toolBarTime(), "10:00:00") << speed;
    s.timers.closeTimeLineTimer();
  }
}

// Each case spoils one condition of an otherwise playing pane, so a line that still moves points
// at the condition that was not checked. The unspoiled first case proves that the setup itself
// makes the line move.
TEST_F(RecordingsTimeLineScreen, PanesWithoutAStreamOrWithAnErrorAreNotFollowed) {
  struct Case {
    const char *what;
    std::function<void(const Pane &)> spoil;
  };
  const Case cases[] = {
      {"playing", [](const Pane &) {}},
      {"paused", [](const Pane &p) { p->isPause = true; }},
      {"an error",
       [](const Pane &p) { p->channelInfo->previewInfoBean()->setLastRecordErrorCode(1544); }},
      {"no handle",
       [](const Pane &p) {
         p->channelInfo->previewInfoBean()->setRecordStreamHandleSDK3(nullptr);
       }},
      {"no channel", [](const Pane &p) { p->channelInfo = nullptr; }},
  };
  for (const Case &c : cases) {
    ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"));
    Pane pane = playing(0, channelOf(1, "SDK3"), at("2024-1-10 10:00:00"));
    c.spoil(pane);
    const double start = line()->xOffset();
    s.timers.startTimeLineTimer();
    seconds(3);
    // One comparison serves both outcomes: the line must have moved for "playing" and must stand
    // still for the others. The std::string makes this a comparison of text and not of pointers.
    EXPECT_EQ(start != line()->xOffset(), std::string(c.what) == "playing") << c.what;
  }
}

// Puts the pane at the last instant of a segment and lets one tick pass. What follows depends on
// whether the list holds a later segment and, if it does, on the device type.
TEST_F(RecordingsTimeLineScreen, APlayedOutSegmentMovesTheStreamToTheNext) {
  struct Case {
    int32_t dvrType;
    // Index into the pane's list of the segment that has just played out.
    size_t current;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      // A camera restarts, a recorder seeks; after the last the window is
      // searched again.
      {0, 0, {"stopRecord 0", "start 0"}},
      {1, 0, {"seek 0 2024-1-10 11:00:00"}},
      {1, 1, {"check 0 YES"}},
  };
  for (const Case &c : cases) {
    ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:30:00"));
    Pane pane = twoSegments(at("2024-1-10 10:30:00"), c.dvrType);
    const auto list = pane->videoRecordList.snapshot();
    pane->videoRecord = list[c.current];
    pane->selectDate = list[c.current]->stopDate;  // exactly at its end
    pane->hasVideoData = true;
    model_->clearCalls();
    s.timers.startTimeLineTimer();
    // One tick at the default period of one second.
    seconds(1);
    settle();
    // The whole call list is compared, so an extra or repeated request to the model fails the case
    // too.
    EXPECT_EQ(model_->calls(), c.asked) << c.dvrType << " " << c.current;
    if (c.current == 0) {
      // The half-hour gap is skipped: from 10:30:00 the pane goes straight to 11:00:00, the start
      // of the second segment.
      EXPECT_EQ(pane->videoRecord, list[1]);
      EXPECT_EQ(pane->selectDate, list[1]->startDate);
    } else {
      // With no later segment the flag is dropped along with the new search, since the pane has
      // nothing left to play.
      EXPECT_FALSE(pane->hasVideoData.load());
    }
  }
}

// The line is corrected only when the pane has video and the device's position can be read. With
// both, it goes from 10:00:00 to 10:05:30; if either is missing, the pane's date and the line stay
// as they were.
TEST_F(RecordingsTimeLineScreen, TheProofreadPutsTheLineAtTheDevicesPosition) {
  struct Case {
    bool hasVideo, readable;
    const char *want;
  };
  const Case cases[] = {{true, true, "2024-1-10 10:05:30"},
                        {true, false, "2024-1-10 10:00:00"},
                        {false, true, "2024-1-10 10:00:00"}};
  for (const Case &c : cases) {
    ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:00:00"));
    Pane pane = playing(0, channelOf(1, "SDK3"), at("2024-1-10 10:00:00"));
    pane->hasVideoData = c.hasVideo;
    if (c.readable)
      model_->progress = ZQPublicUtil::getGregorianTimeStructWithDate(at("2024-1-10 10:05:30"));
    s.timers.startProofreadTimer();
    // Five seconds is one period of the proofread timer, so it fires once.
    seconds(5);
    settle();
    EXPECT_EQ(pane->selectDate, at(c.want)) << c.hasVideo << c.readable;
    EXPECT_DOUBLE_EQ(line()->xOffset(), s.timeLinePanel.xOffsetFromAbsDate(at(c.want)));
    // The date part "2024-1-10 " is ten characters long, so substr(10) leaves the time alone, for
    // example "10:05:30".
    EXPECT_EQ(toolBarTime(), std::string(c.want).substr(10));
    s.timers.closeProofreadTimer();
  }
}

// A segment includes its start and excludes its end: 10:00:00 belongs to the first, while 10:30:00
// counts as the gap and goes on at 11:00:00, just as 10:45:00 does. Outside both recordings there
// is nothing to go on to, so the date stays where the drag left it, the current segment is cleared
// and a toast is shown.
TEST_F(RecordingsTimeLineScreen, ADragEndPlaysFromWhereTheLineStopped) {
  struct Case {
    const char *to;
    int32_t dvrType;
    std::vector<std::string> asked;  // after the window's query
    const char *selectDate;
    int segment;  // the current segment afterwards, -1 none
    bool toast;
  };
  const Case cases[] = {
      // Before the first and after the last: the stream stops.
      {"2024-1-10 09:00:00", 1, {"stopRecord 0"}, "2024-1-10 09:00:00", -1, true},
      {"2024-1-10 12:00:00", 1, {"stopRecord 0"}, "2024-1-10 12:00:00", -1, true},
      // In the gap, and at a segment's very end: on from the next one.
      {"2024-1-10 10:45:00", 1, {"seek 0 2024-1-10 11:00:00"}, "2024-1-10 11:00:00", 1, false},
      {"2024-1-10 10:30:00", 1, {"seek 0 2024-1-10 11:00:00"}, "2024-1-10 11:00:00", 1, false},
      // At a start, inside: a recorder's stream goes on, a camera's restarts.
      {"2024-1-10 10:00:00", 1, {}, "2024-1-10 10:00:00", 0, false},
      {"2024-1-10 11:10:00", 0, {"stop 0", "start 0"}, "2024-1-10 11:10:00", 1, false},
  };
  for (const Case &c : cases) {
    setQMTKPresenter(nullptr);
    ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:15:00"));
    Pane pane = twoSegments(at("2024-1-10 10:15:00"), c.dvrType);
    // Both timers run before the drag, so that the checks after it show which of them the drag
    // closed and which was started again.
    s.timers.startTimeLineTimer();
    s.timers.startProofreadTimer();
    dragTo(at(c.to));
    // The window's query after a drag carries YES; the one after a zoom carries NO, because
    // zooming must not seek.
    EXPECT_EQ(model_->asked("check"), std::vector<std::string>{"check 0 YES"}) << c.to;
    // The drag closed the timers; the query's end starts the proofread and
    // the drag-play step half a second on.
    EXPECT_FALSE(s.timers.timeLineTimer);
    EXPECT_TRUE(s.timers.proofreadTimer);
    ASSERT_TRUE(s.timers.dragTimer) << c.to;
    // Forgets the query, so that the list compared below holds only what the drag-play step asked.
    model_->clearCalls();
    // Exactly the delay of the one-shot drag timer.
    seconds(0.5);
    settle();
    EXPECT_EQ(model_->calls(), c.asked) << c.to;
    EXPECT_EQ(pane->selectDate, at(c.selectDate)) << c.to;
    const auto list = pane->videoRecordList.snapshot();
    // The conditional keeps -1 from being cast to size_t and used as an index.
    EXPECT_EQ(pane->videoRecord, c.segment < 0 ? nullptr : list[static_cast<size_t>(c.segment)])
        << c.to;
    EXPECT_EQ(toasts(),
              c.toast ? std::vector<std::string>{"该时间点没有录像"} : std::vector<std::string>{})
        << c.to;
    // Every way out starts the line again and ends the one-shot timer.
    EXPECT_TRUE(s.timers.timeLineTimer) << c.to;
    EXPECT_FALSE(s.timers.dragTimer) << c.to;
    EXPECT_FALSE(s.isChangingStream);
  }
}

// The resume comes with the end of the drag, before the drag-play step is due. The step itself
// respects isChangingStream: it makes no request of its own while another change is under way, yet
// still restarts the line and clears its timer.
TEST_F(RecordingsTimeLineScreen, ADragResumesAPausedPaneAndAStepRunningIsNotDoubled) {
  ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:15:00"));
  Pane pane = twoSegments(at("2024-1-10 10:15:00"), 0);
  pane->isPause = true;
  dragTo(at("2024-1-10 10:20:00"));
  EXPECT_FALSE(pane->isPause.load());
  EXPECT_EQ(model_->asked("resume"), std::vector<std::string>{"resume 0"});
  // A step while another runs changes nothing but the timers.
  s.isChangingStream = true;
  model_->clearCalls();
  // Lets the drag timer set by dragTo fire with the flag already up.
  seconds(0.5);
  settle();
  EXPECT_EQ(model_->calls(), std::vector<std::string>{});
  EXPECT_TRUE(s.timers.timeLineTimer);
  EXPECT_FALSE(s.timers.dragTimer);
}

// A zoom may change the graduation, the width or both, but the time under the middle line has to
// stay at 10:15:00. The direction counts as well as the new value, so the table lists moves and
// not positions.
TEST_F(RecordingsTimeLineScreen, TheSliderSetsTheGraduationAndKeepsTheMiddleTime) {
  const double w = 390;
  struct Case {
    int from, to;
    int32_t gradution;
    double width;
  };
  // Position 1 is reached from both sides: from 0 it gives 60 at w / 8 * 1.5, from 2 it gives 30
  // at w / 16 * 1.5. Both show the same stretch of time, with a half screen of 9600 seconds.
  const Case cases[] = {
      {0, 1, 60, w / 8 * 1.5}, {1, 2, 30, w / 8},        {5, 6, 5, w / 8},
      {3, 2, 10, w / 16},      {2, 1, 30, w / 16 * 1.5}, {1, 0, 60, w / 8},
  };
  for (const Case &c : cases) {
    ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:15:00"));
    Pane pane = twoSegments(at("2024-1-10 10:15:00"));
    QSlider *slider = s.zoomSlider.sliderButton()->timeLineSlider();
    {
      // Placing the slider at its starting value must not count as a zoom, so its signal is held
      // back for this block only.
      const QSignalBlocker quiet(slider);
      slider->setValue(c.from);
    }
    // Set by hand because the blocked signal could not record it; the handler needs the old value
    // to tell the direction.
    s.timeLinePanel.oldSliderValue = c.from;
    model_->clearCalls();
    slider->setValue(c.to);
    settle();
    EXPECT_EQ(pane->gradutionState.load(), c.gradution) << c.from << "→" << c.to;
    EXPECT_DOUBLE_EQ(line()->halfHourWidth(), c.width) << c.from << "→" << c.to;
    EXPECT_DOUBLE_EQ(s.timeLinePanel.oldSliderValue, c.to);
    // One half-hour width stands for 60 * gradution seconds. For the move from 1 to 2 that is 8
    // widths of 1800 seconds across the screen, and half of it is 7200.
    EXPECT_DOUBLE_EQ(s.timeLinePanel.halfScreenWidthOfTime, w * 60 * c.gradution / c.width * 0.5);
    EXPECT_EQ(s.timeLinePanel.timeLabelString, "10:15:00") << c.from << "→" << c.to;
    // Three numbers for each of the two segments.
    EXPECT_EQ(pane->offsetRecordList.size(), 6u);
    // Half a second on, the grown window is searched without a seek.
    seconds(0.5);
    settle();
    EXPECT_EQ(model_->asked("check"), std::vector<std::string>{"check 0 NO"});
  }
}

// With the old value equal to the present one there is no move to apply, so the graduation and the
// width must survive a call of the handler.
TEST_F(RecordingsTimeLineScreen, TheSliderAtTheTopMovedDownChangesNothing) {
  ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:15:00"));
  Pane pane = twoSegments(at("2024-1-10 10:15:00"));
  pane->gradutionState = 5;
  const double before = line()->halfHourWidth();
  QSlider *slider = s.zoomSlider.sliderButton()->timeLineSlider();
  {
    const QSignalBlocker quiet(slider);
    slider->setValue(6);
  }
  s.timeLinePanel.oldSliderValue = 6;
  // Called directly, since a QSlider emits valueChanged only when its value really changes.
  s.zoomSlider.timeLineSliderValueChanged(slider);
  EXPECT_EQ(pane->gradutionState.load(), 5);
  EXPECT_DOUBLE_EQ(line()->halfHourWidth(), before);
  // Lets anything still pending run out before the calls are cleared, so that the empty list at
  // the end speaks only for the scale's own update.
  seconds(0.5);
  settle();
  // The scale puts the slider back without it reporting a move.
  model_->clearCalls();
  line()->setHalfHourWidth(390 / 16.0 * 1.5);
  s.timeLinePanel.updateTimelineSliderWithGradutionStaten(5, nullptr);
  EXPECT_EQ(slider->value(), 5);
  EXPECT_DOUBLE_EQ(s.timeLinePanel.oldSliderValue, 5);
  seconds(0.5);
  settle();
  EXPECT_EQ(model_->calls(), std::vector<std::string>{});
}

// The spans are offsets in the line's own scale, so they must be worked out again when the
// segments or the width change.
TEST_F(RecordingsTimeLineScreen, SpansFollowTheSelectedPanesSegmentsAndScale) {
  ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:15:00"));
  Pane pane = twoSegments(at("2024-1-10 10:15:00"));
  s.timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(true);
  settle();
  const double hw = line()->halfHourWidth();
  EXPECT_EQ(pane->offsetRecordList,
            zq_playback::zqRecordingsSpans(pane->videoRecordList.snapshot(),
                                           s.timeLinePanel.zeroClock, hw, 30));
  // A new width rescales them at once.
  const std::vector<double> before = pane->offsetRecordList;
  line()->setHalfHourWidth(hw * 1.5);
  // Of a segment's three numbers the first two are distances and grow with the width; the third is
  // not a distance and keeps its value.
  EXPECT_DOUBLE_EQ(pane->offsetRecordList[0], before[0] * 1.5);
  EXPECT_DOUBLE_EQ(pane->offsetRecordList[1], before[1] * 1.5);
  EXPECT_EQ(pane->offsetRecordList[2], before[2]);
  // While the segment screen is open they stay; nil clears them.
  s.segment.isEnterSectionVC = true;
  s.timeLinePanel.timeToSpaceWithNewList(nullptr);
  EXPECT_EQ(pane->offsetRecordList.size(), 6u);
  s.segment.isEnterSectionVC = false;
  s.timeLinePanel.timeToSpaceWithNewList(nullptr);
  EXPECT_TRUE(pane->offsetRecordList.empty());
}

// Runs the same contract over each timer: no start while the screen is left, one timer however
// often start is called, and a close that both invalidates the timer and empties its field.
TEST_F(RecordingsTimeLineScreen, TheFiveTimersStartOnceAndNotWhileTheScreenIsLeft) {
  ZQRecordingsViewController &s = screenAt(at("2024-1-10 10:15:00"));
  using Start = void (ZQRecordingsTimersPanel::*)();
  // Pointers to members let one loop body drive the panel's differently named methods and fields.
  struct Case {
    Start start, close;
    std::shared_ptr<platform::Timer> ZQRecordingsTimersPanel::*timer;
    double period;
    bool repeats;
  };
  // Only the drag timer is a one-shot; the others repeat until they are closed.
  const Case cases[] = {
      {&ZQRecordingsTimersPanel::startTimeLineTimer, &ZQRecordingsTimersPanel::closeTimeLineTimer,
       &ZQRecordingsTimersPanel::timeLineTimer, 1, true},
      {&ZQRecordingsTimersPanel::startProofreadTimer, &ZQRecordingsTimersPanel::closeProofreadTimer,
       &ZQRecordingsTimersPanel::proofreadTimer, 5, true},
      {&ZQRecordingsTimersPanel::startPlayTimer, &ZQRecordingsTimersPanel::closePlayTimer,
       &ZQRecordingsTimersPanel::playerTimer, 1.0 / 48, true},
      {&ZQRecordingsTimersPanel::startHideViewTimer, &ZQRecordingsTimersPanel::closeHideViewTimer,
       &ZQRecordingsTimersPanel::hideViewTimer, 5, true},
      {&ZQRecordingsTimersPanel::startDragPlayTimer, &ZQRecordingsTimersPanel::closeDragPlayTimer,
       &ZQRecordingsTimersPanel::dragTimer, 0.5, false},
  };
  for (const Case &c : cases) {
    // A start during this time is dropped, not remembered: clearing the flag does not create the
    // timer, a new start does.
    s.isLeaveViewController = true;
    (s.timers.*c.start)();
    EXPECT_FALSE(s.timers.*c.timer) << c.period;
    s.isLeaveViewController = false;
    (s.timers.*c.start)();
    ASSERT_TRUE(s.timers.*c.timer) << c.period;
    // A second owner keeps the timer alive after the panel lets go of it, so that isValid can
    // still be asked at the end.
    const std::shared_ptr<platform::Timer> first = s.timers.*c.timer;
    (s.timers.*c.start)();
    EXPECT_EQ(s.timers.*c.timer, first);  // a running timer keeps its period
    EXPECT_DOUBLE_EQ(first->interval(), c.period);
    EXPECT_EQ(first->repeats(), c.repeats);
    (s.timers.*c.close)();
    EXPECT_FALSE(s.timers.*c.timer);
    EXPECT_FALSE(first->isValid());
  }
}

}  // namespace
