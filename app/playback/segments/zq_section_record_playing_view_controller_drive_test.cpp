// The segment playing screen's time line drive on the test clock: steps at
// the playback speed, the next recording after one's end and the search
// eight hours on after the last, drags sent as mouse events and played half
// a second later, proofreading, and jumps that fail.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/foundation/zq_notification_names.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "app/playback/widgets/zq_time_line_test_support.h"
#include "platform/foundation/dispatch.h"

namespace {

using section_playing_test::at;
using section_playing_test::timeAt;
using DriveScreen = ZQSectionRecordPlayingViewController;

std::string hmsOf(const tagVEXTALTime &t) {
  char out[16];
  std::snprintf(out, sizeof out, "%02u:%02u:%02u", t.dwHour, t.dwMinute, t.dwSecond);
  return out;
}

class SectionDrive : public section_playing_test::SectionPlayingTest {
 protected:
  void TearDown() override {
    settle();
    channel_->previewInfoBean()->setRecordStreamHandleSDK3(nullptr);
    SectionPlayingTest::TearDown();
  }
  // The screen playing the segment at 1X with a stream open, from 10:00.
  DriveScreen &playing() {
    DriveScreen &s = makeScreen({390, 844});
    static int stream;
    channel_->previewInfoBean()->setRecordStreamHandleSDK3(&stream);
    pane_->isSectionPlaying = pane_->isSectionEnable = true;
    settle();
    model_->clearCalls();
    toasts_->clear();
    return s;
  }
  // The global queue's work, the window searches and what they queued on
  // the main queue.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      if (screen_ && screen_->drive().windowQueue_) screen_->drive().windowQueue_->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  // The red line put `before` seconds ahead of `clock`.
  void lineAt(DriveScreen &s, const std::string &clock, double before = 0) {
    s.views().timeLineView->setXOffset(s.records().xOffsetFromAbsDate(at(clock) - before));
  }
  // A drag of the line by mouse that brings `clock` under the red line.
  void dragTo(DriveScreen &s, const std::string &clock) {
    const double perSecond = s.views().timeLineView->halfHourWidth() / 1800;
    const double d = (s.drive().redLineDate - at(clock)) * perSecond;
    time_line_test::drag(s.views().timeLineView, {100, 100 + d / 2, 100 + d});
    settle();
  }
  std::vector<std::string> seeks() const { return model_->asked("seek"); }
  void firstPicture() {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kImageNotification);
    settle();
  }
};

TEST_F(SectionDrive, TheLineStepsOneSecondOfRecordingPerTickAtTheSpeed) {
  DriveScreen &s = playing();
  pane_->currentSpeed = 11;  // 4X
  s.drive().startTimeLineTimer();
  EXPECT_DOUBLE_EQ(s.drive().timeLineInterval, 0.25);
  const double x = s.views().timeLineView->xOffset();
  seconds(1);
  EXPECT_NEAR(s.views().timeLineView->xOffset(), x - 4 * pane_->stepLength, 1e-9);
  EXPECT_NEAR(s.drive().redLineDate, at("10:00:04"), 0.01);
  EXPECT_EQ(s.search().timeLabel->text(), "10:00:04");

  // No stream open: the line stands still.
  channel_->previewInfoBean()->setRecordStreamHandleSDK3(nullptr);
  seconds(1);
  EXPECT_NEAR(s.drive().redLineDate, at("10:00:04"), 0.01);
}

TEST_F(SectionDrive, ARecordingsEndPlaysTheNextFromItsStartAndTheTimersWaitForItsPicture) {
  DriveScreen &s = playing();
  lineAt(s, "10:30:00", 0.2);
  s.drive().startTimeLineTimer();
  seconds(1);
  settle();
  EXPECT_EQ(seeks(), std::vector<std::string>{"seek 0 2024-3-10 10:40:00"});
  EXPECT_EQ(pane_->sectionVideoRecord, records_[1]);
  EXPECT_NEAR(s.drive().redLineDate, at("10:40:00"), 0.01);
  EXPECT_TRUE(pane_->isSectionPlaying.load());
  EXPECT_FALSE(s.drive().timeLineTimer);
  EXPECT_FALSE(s.drive().proofreadTimer);
  firstPicture();
  EXPECT_TRUE(s.drive().timeLineTimer);
  EXPECT_TRUE(s.drive().proofreadTimer);
}

TEST_F(SectionDrive, TheLastRecordingsEndSearchesEightHoursOnAndALaterJumpResumes) {
  DriveScreen &s = playing();
  pane_->sectionVideoRecord = records_[1];
  lineAt(s, "12:00:00", 0.2);
  s.drive().startTimeLineTimer();
  seconds(1);
  settle();
  EXPECT_EQ(model_->asked("query"),
            std::vector<std::string>{"query 0 2024-03-10 12:00:00 2024-03-10 20:00:00"});
  EXPECT_EQ(model_->asked("pause"), std::vector<std::string>{"pause 0"});
  EXPECT_TRUE(s.drive().isDragMargin.load());
  EXPECT_FALSE(pane_->isHasVideoFile.load()) << "the pane says there is no recording";
  EXPECT_FALSE(pane_->isSectionPlaying.load());
  EXPECT_FALSE(s.drive().timeLineTimer);
  EXPECT_EQ(hmsOf(pane_->sectionRecordEndTime), "20:00:00");

  model_->clearCalls();
  dragTo(s, "11:00:00");
  seconds(0.5);
  settle();
  EXPECT_EQ(seeks(), std::vector<std::string>{"seek 0 2024-3-10 11:00:00"});
  EXPECT_EQ(model_->asked("resume"), std::vector<std::string>{"resume 0"});
  EXPECT_EQ(model_->asked("speed"), std::vector<std::string>{"speed 0 9"});
  EXPECT_FALSE(s.drive().isDragMargin.load());
  EXPECT_TRUE(pane_->isSectionPlaying.load());
}

TEST_F(SectionDrive, AWindowWithoutAnEndSearchesNothingAndReportsTheFailure) {
  DriveScreen &s = playing();
  pane_->sectionVideoRecord = records_[1];
  pane_->sectionRecordEndTime = {};
  lineAt(s, "12:00:00", 0.2);
  s.drive().startTimeLineTimer();
  seconds(1);
  settle();
  EXPECT_TRUE(model_->asked("query").empty()) << "no search from a zero time";
  EXPECT_FALSE(pane_->isSectionPlaying.load());
  EXPECT_FALSE(s.drive().timeLineTimer);
}

TEST_F(SectionDrive, DragsPlayHalfASecondLaterInsideAGapsNextRecordingOrNotPastTheLast) {
  DriveScreen &s = playing();
  // Two drags within half a second: one jump, to where the second ended.
  dragTo(s, "10:10:00");
  seconds(0.3);
  dragTo(s, "10:20:00");
  // Each drag searches what two hours either side of the line miss of
  // the window (09:00 to 12:00), and the window widens to it.
  EXPECT_EQ(model_->asked("query"),
            (std::vector<std::string>{"query 0 2024-03-10 08:10:00 2024-03-10 09:00:00",
                                      "query 0 2024-03-10 12:00:00 2024-03-10 12:20:00"}));
  seconds(0.4);
  EXPECT_TRUE(seeks().empty());
  seconds(0.2);
  settle();
  EXPECT_EQ(seeks(), std::vector<std::string>{"seek 0 2024-3-10 10:20:00"});
  EXPECT_EQ(s.drive().pauseTime.value_or(""), "2024-03-10 10:20:00");

  // Into the gap: the later recording from its start, the line moved there.
  model_->clearCalls();
  dragTo(s, "10:35:00");
  seconds(0.5);
  settle();
  EXPECT_EQ(seeks(), std::vector<std::string>{"seek 0 2024-3-10 10:40:00"});
  EXPECT_NEAR(s.drive().redLineDate, at("10:40:00"), 0.01);
  EXPECT_EQ(pane_->sectionVideoRecord, records_[1]);

  // Past the last: the window searched on, then nothing plays.
  model_->clearCalls();
  dragTo(s, "12:30:00");
  EXPECT_EQ(model_->asked("query"),
            std::vector<std::string>{"query 0 2024-03-10 12:35:00 2024-03-10 14:30:00"})
      << "from the window's end to two hours past the line";
  seconds(0.5);
  settle();
  EXPECT_TRUE(seeks().empty());
  EXPECT_EQ(model_->asked("pause"), std::vector<std::string>{"pause 0"});
  EXPECT_FALSE(pane_->sectionVideoRecord);
  EXPECT_FALSE(s.drive().pauseTime);
  EXPECT_TRUE(s.drive().isDragMargin.load());
  const auto toasts = toastTexts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "该时间点没有录像"), toasts.end());
}

TEST_F(SectionDrive, AFailedJumpLeavesThePaneStoppedWithoutTimers) {
  DriveScreen &s = playing();
  s.drive().startTimeLineTimer();
  s.drive().startProofread();
  model_->seekSucceeds = false;
  dragTo(s, "10:05:00");
  seconds(0.5);
  settle();
  EXPECT_EQ(seeks().size(), 1u);
  EXPECT_FALSE(pane_->isSectionPlaying.load());
  EXPECT_FALSE(pane_->isSectionEnable.load());
  EXPECT_FALSE(s.drive().timeLineTimer);
  EXPECT_FALSE(s.drive().proofreadTimer);
  firstPicture();
  EXPECT_FALSE(s.drive().timeLineTimer) << "a failed jump waits for no picture";
}

TEST_F(SectionDrive, ProofreadingMovesTheLineToTheStreamsPositionWhenItIsValid) {
  DriveScreen &s = playing();
  pane_->hasVideoData = true;
  model_->progress = timeAt("10:20:00");
  s.drive().startProofread();
  seconds(5);
  settle();
  EXPECT_NEAR(s.drive().redLineDate, at("10:20:00"), 0.01);
  EXPECT_EQ(hmsOf(pane_->sectionSelectTime), "10:20:00");

  model_->progress.reset();  // the position could not be read
  lineAt(s, "10:25:00");
  seconds(5);
  settle();
  EXPECT_NEAR(s.drive().redLineDate, at("10:25:00"), 0.01);
}

// A jump the device answers after the screen has gone: its outcome, queued
// for the main thread, finds the drive gone and touches neither the screen
// nor its stream change; the line's tick and the proofread stop with it.
TEST_F(SectionDrive, AJumpAnsweredAfterTheScreenIsGoneReachesNothing) {
  DriveScreen &s = playing();
  s.drive().startTimeLineTimer();
  s.drive().startProofread();
  dragTo(s, "10:20:00");
  seconds(0.5);  // the drag plays: the jump goes to the global queue
  platform::DispatchQueue::global()->waitUntilEmpty();
  EXPECT_EQ(seeks(), std::vector<std::string>{"seek 0 2024-3-10 10:20:00"});
  screen_.reset();
  platform::mainQueue()->drain();
  seconds(6);
  settle();
  EXPECT_EQ(seeks().size(), 1u) << "nothing more asked of the device";
}

}  // namespace
