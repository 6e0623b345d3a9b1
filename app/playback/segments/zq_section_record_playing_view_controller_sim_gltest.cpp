// The segment playing screen's time line drive end to end under Xvfb: the
// screen opened as the segment overview opens it, on the pane the
// recordings screen (and the app's playback model) plays from a "SDK3"
// recorder of tools/zeze_sim.py, whose two records (10:00:00–10:00:30 and
// 10:00:50–10:01:20, searched by their window) tools/rtsp_replay_server.py
// serves from one recording whose pictures carry their index, logging each
// PLAY's Range and Scale and each PAUSE. A drag of the time line plays half
// a second later where the red line stopped, from that time's key frame; a
// drag into the gap plays the later record from its start and one past the
// last pauses; the running line moves on to the next record at its end,
// and pauses after the last one.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/recordings/zq_recordings_sim_test_support.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"
#include "app/playback/widgets/zq_time_line_test_support.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "testsupport/playback_fixture.h"

namespace {

using recordings_sim_test::kSimBase;
using recordings_sim_test::kSimChannel;
using testsupport::kRecordingGop;
using testsupport::kRecordingRate;
using DriveSimScreen = ZQSectionRecordPlayingViewController;

// The two records, in seconds from kSimBase; the recording runs on to 90 s.
constexpr int64_t kDriveSimFirst[] = {0, 30};
constexpr int64_t kDriveSimSecond[] = {50, 80};

// A PLAY's Range as the replay server prints it, for `second` after kSimBase.
std::string driveSimRange(int64_t second) {
  const tagVEXTALTime t = ZQPublicUtil::getTimeStructWithTimestamp(kSimBase + second);
  char text[64];
  std::snprintf(text, sizeof text, "PLAY range=clock=%04u%02u%02uT%02u%02u%02uZ", t.dwYear,
                t.dwMonth, t.dwDay, t.dwHour, t.dwMinute, t.dwSecond);
  return text;
}

// The UTC second of a PLAY line's Range; 0 for a line without one.
int64_t driveSimRangeSecond(const std::string &line) {
  tagVEXTALTime t{};
  const size_t at = line.find("clock=");
  if (at == std::string::npos ||
      std::sscanf(line.c_str() + at, "clock=%4u%2u%2uT%2u%2u%2uZ", &t.dwYear, &t.dwMonth, &t.dwDay,
                  &t.dwHour, &t.dwMinute, &t.dwSecond) != 6)
    return 0;
  return ZQPublicUtil::getTimestampWithTimeStruct(t).value_or(0);
}

class SectionDriveSim : public recordings_sim_test::RecordingsSimTest {
 protected:
  void SetUp() override {
    RecordingsSimTest::SetUp();
    if (HasFatalFailure()) return;
    setQMTKPresenter(toasts_);
    loginRecorder();
  }
  void TearDown() override {
    // Nothing queued for the screen may outlive it.
    platform::DispatchQueue::global()->waitUntilEmpty();
    if (section_ && section_->drive().windowQueue_)
      section_->drive().windowQueue_->waitUntilEmpty();
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    delete section_;
    section_ = nullptr;
    setQMTKPresenter(nullptr);
    RecordingsSimTest::TearDown();
  }

  // The recordings screen plays the channel from 10:00:11; the overview's
  // segment over both records is then opened on its pane, as the overview
  // hands it over, and plays from its start.
  void openSegment() {
    serve(kSimBase, kSimChannel);
    const auto record = [](const int64_t(&span)[2]) {
      return R"({"FileName": "rec", "RecordType": 128, "Begin": )" +
             std::to_string(kSimBase + span[0]) + R"(, "End": )" +
             std::to_string(kSimBase + span[1]) + "}";
    };
    sim_.config(R"({"records_window": true, "records": [)" + record(kDriveSimFirst) + ", " +
                record(kDriveSimSecond) + "]}");
    ASSERT_NO_FATAL_FAILURE(openOnPicked(simChannel(), kSimBase + 11));
    const auto model = recordings_->playbackModel;
    pane_ = model->getRecordCellList()[0];
    ASSERT_GT(firstDrawn(0, 30).uploads, 0)
        << pane_->channelInfo->previewInfoBean()->lastRecordErrorCode();

    const ZQFindData::List found = model->queryRecordListWithPlaybackCell(
        pane_, kSimBase, kSimBase + recordings_sim_test::kSimSeconds);
    ASSERT_EQ(found.size(), 2u);
    auto segment = std::make_shared<ZQPlayDataBean>();
    segment->sectionStartTime = found.front()->startTime();
    segment->sectionEndTime = found.back()->stopTime();
    segment->videoRecordList.addObjectsFromArray(found);
    pane_->sectionRecordFrameImageList.addObject(segment);
    pane_->channelInfo->previewInfoBean()->setLastErrorCode(0);
    pane_->isSectionPlaying = false;
    pane_->isSectionEnable = false;
    pane_->sectionVideoRecord = found.front();
    pane_->sectionSelectTime = segment->sectionStartTime;
    pane_->sectionVideoRecordList.resetObjectsFromArray(found);

    // The recordings screen leaves for the segments with its pane playing.
    recordings_->segment.isEnterSectionVC = true;
    recordings_->hide();
    section_ = new DriveSimScreen(window_.get());
    section_->resize(window_->size());
    section_->entries().deviceInfoBean = device_;
    section_->entries().recordCellBean = pane_;
    section_->entries().recordModel = model;
    section_->entries().playDataBean = segment;
    section_->loadViewIfNeeded();
    section_->show();
    section_->raise();
    ASSERT_TRUE(nextLine(driveSimRange(0))) << replay_.output();
    // Playing, the line running from the first picture on.
    ASSERT_TRUE(platform::ui::pumpUntil(
        [&] { return section_->drive().timeLineTimer && uploads() > 0 && drawnIndex() >= 0; }, 15));
    // A second after its start the screen sends the pane's speed: a drag
    // comes after it.
    ASSERT_TRUE(nextLine("PLAY ")) << replay_.output();
  }

  // The render tick's uploads to the screen's pane view so far, and the
  // index painted into the picture it drew last.
  int uploads() {
    ZQLiveCollectionViewCell *cell = section_->views().collectionView->cellForItem(0);
    OpenGLView20 *gl = cell ? cell->playerView->renderer() : nullptr;
    return gl ? gl->uploadCount() : 0;
  }
  int drawnIndex() {
    return testsupport::paintedFrameIndex(
        section_->render().displayData.data(), testsupport::kRecordingWidth,
        testsupport::kRecordingWidth, testsupport::kRecordingHeight);
  }

  // A drag of the time line by mouse that brings `second` (after kSimBase)
  // under the red line.
  void dragLineTo(double second) {
    ZQTimeLineView *line = section_->views().timeLineView;
    const double perSecond = line->halfHourWidth() / (pane_->gradutionState.load() * 60.0);
    const double d = (section_->drive().redLineDate - (kSimBase + second)) * perSecond;
    time_line_test::drag(line, {100, 100 + d / 2, 100 + d});
  }

  // The first picture drawn from the jump to `second`: the render tick
  // draws each new picture of the pane's planes, and until the jump is
  // answered they still hold the old position's pictures (earlier ones, as every
  // jump here goes forward), so the first picture from the key-frame
  // interval's start on is the jump's.
  int firstPictureAfterJump(int64_t second) {
    const int from = static_cast<int>(second * kRecordingRate / kRecordingGop * kRecordingGop);
    platform::ui::pumpUntil([&] { return drawnIndex() >= from; }, 15);
    return drawnIndex();
  }

  // The next whole line the replay server printed after `from_` that begins
  // with `start`; `from_` moves past it.
  std::optional<std::string> nextLine(const std::string &start, double seconds = 15) {
    return nextReplayLine(start, from_, seconds);
  }
  // What the server printed from now on is read by nextLine().
  void skipLog() { from_ = replay_.output().size(); }

  bool toasted(const std::string &text) const {
    for (const auto &call : toasts_->calls())
      if (call.what == "toast" && call.text == text) return true;
    return false;
  }
  int64_t startSecond(const std::shared_ptr<ZQFindData> &record) const {
    const auto stamp =
        record ? ZQPublicUtil::getTimestampWithTimeStruct(record->startTime()) : std::nullopt;
    return stamp ? *stamp - kSimBase : -1;
  }

  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  DriveSimScreen *section_ = nullptr;  // the window's
  ZQRecordingsViewController::Pane pane_;
  size_t from_ = 0;  // of the replay server's log
};

TEST_F(SectionDriveSim, ADragPlaysHalfASecondLaterFromTheKeyFrameOfTheRedLinesTime) {
  ASSERT_NO_FATAL_FAILURE(openSegment());
  skipLog();
  dragLineTo(13.5);
  const double red = section_->drive().redLineDate;
  EXPECT_NEAR(red, kSimBase + 13.5, 0.01);
  EXPECT_FALSE(section_->drive().timeLineTimer) << "the line stands while the drag waits";

  const auto play = nextLine(driveSimRange(static_cast<int64_t>(std::floor(red)) - kSimBase));
  ASSERT_TRUE(play) << replay_.output();
  const int index = firstPictureAfterJump(13);
  EXPECT_EQ(index / kRecordingGop, 13 * kRecordingRate / kRecordingGop) << index;
  EXPECT_EQ(startSecond(pane_->sectionVideoRecord), kDriveSimFirst[0]);
  EXPECT_EQ(section_->drive().pauseTime.value_or(""), recordings_sim_test::simText(kSimBase + 13));
  EXPECT_TRUE(
      platform::ui::pumpUntil([&] { return section_->drive().timeLineTimer != nullptr; }, 30))
      << "the line runs again from the jump's first picture";
}

TEST_F(SectionDriveSim, ADragIntoTheGapPlaysTheLaterRecordAndOnePastTheLastPauses) {
  ASSERT_NO_FATAL_FAILURE(openSegment());
  skipLog();
  dragLineTo(40.5);
  ASSERT_TRUE(nextLine(driveSimRange(kDriveSimSecond[0]))) << replay_.output();
  const int index = firstPictureAfterJump(kDriveSimSecond[0]);
  EXPECT_EQ(index / kRecordingGop, kDriveSimSecond[0] * kRecordingRate / kRecordingGop) << index;
  EXPECT_EQ(startSecond(pane_->sectionVideoRecord), kDriveSimSecond[0]);
  EXPECT_NEAR(section_->drive().redLineDate, kSimBase + kDriveSimSecond[0], 1.5)
      << "the line moved to the record's start";

  skipLog();
  dragLineTo(85.5);
  ASSERT_TRUE(nextLine("PAUSE")) << replay_.output();
  platform::DispatchQueue::global()->waitUntilEmpty();
  platform::mainQueue()->drain();
  EXPECT_TRUE(toasted("该时间点没有录像"));
  EXPECT_FALSE(pane_->sectionVideoRecord);
  EXPECT_FALSE(pane_->isSectionPlaying.load());
  EXPECT_TRUE(section_->drive().isDragMargin.load());
  EXPECT_FALSE(section_->drive().timeLineTimer);
  EXPECT_EQ(replay_.output().find("PLAY range=", from_), std::string::npos)
      << "nothing played past the last record";
}

TEST_F(SectionDriveSim, TheLineMovesOnToTheNextRecordAndPausesAfterTheLastUntilADrag) {
  ASSERT_NO_FATAL_FAILURE(openSegment());
  skipLog();
  // Three seconds before the first record's end: the line runs into the
  // gap and the second record plays from its start.
  dragLineTo(kDriveSimFirst[1] - 3 + 0.5);
  ASSERT_TRUE(nextLine(driveSimRange(kDriveSimFirst[1] - 3))) << replay_.output();
  ASSERT_TRUE(nextLine(driveSimRange(kDriveSimSecond[0]), 20)) << replay_.output();
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return startSecond(pane_->sectionVideoRecord) == kDriveSimSecond[0]; }, 5));

  // Past the second, nothing in the next eight hours: paused.
  ASSERT_TRUE(
      platform::ui::pumpUntil([&] { return section_->drive().timeLineTimer != nullptr; }, 30));
  dragLineTo(kDriveSimSecond[1] - 3 + 0.5);
  ASSERT_TRUE(nextLine(driveSimRange(kDriveSimSecond[1] - 3))) << replay_.output();
  ASSERT_TRUE(nextLine("PAUSE", 20)) << replay_.output();
  // The failed search's report stops the line; the pane says why.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !section_->drive().timeLineTimer; }, 5));
  EXPECT_FALSE(pane_->isSectionPlaying.load());
  EXPECT_TRUE(section_->drive().isDragMargin.load());
  EXPECT_TRUE(platform::ui::pumpUntil(
      [&] {
        return section_->views().collectionView->cellForItem(0)->errorLabel->text() ==
               "该时间点没有录像";
      },
      2));

  // A drag back into the first record resumes and sends the speed again.
  dragLineTo(10.5);
  ASSERT_TRUE(nextLine(driveSimRange(10))) << replay_.output();
  ASSERT_TRUE(nextLine("PLAY ")) << replay_.output();  // the resume
  const auto speed = nextLine("PLAY ");
  ASSERT_TRUE(speed) << replay_.output();
  EXPECT_NE(speed->find("scale=1."), std::string::npos) << *speed;
  EXPECT_TRUE(platform::ui::pumpUntil(
      [&] { return pane_->isSectionPlaying.load() && !section_->drive().isDragMargin.load(); }, 5));
}

// The stream button switches between the third stream the pane plays and
// the main stream: the screen stops, searches the chosen stream's records
// and plays again from the pane's time; a second press while that runs
// changes nothing. The device's replay address names no stream on this
// wire, so the same recording answers and the pane draws again.
TEST_F(SectionDriveSim, TheStreamSwitchSearchesTheChosenStreamAndPlaysOnFromThePanesTime) {
  ASSERT_NO_FATAL_FAILURE(openSegment());
  auto preview = pane_->channelInfo->previewInfoBean();
  ASSERT_EQ(preview->recordingStreamTypePlaying(), 3);
  // Inside the first record, so that the windows before and after the
  // pane's time both hold recordings.
  skipLog();
  dragLineTo(20.5);
  ASSERT_TRUE(nextLine(driveSimRange(20))) << replay_.output();
  ASSERT_TRUE(
      platform::ui::pumpUntil([&] { return section_->drive().timeLineTimer != nullptr; }, 30));
  section_->controls().updateBarStatus();
  ASSERT_FALSE(section_->views().streamButton->isChecked());

  struct Step {
    int32_t type;     // the stream asked for
    int streamIndex;  // its records' address on the wire
    bool checked;     // the button afterwards
  };
  for (const Step step : {Step{1, 0, true}, Step{3, 2, false}}) {
    const std::string records = "/ZEZE/V1.0/Channels/" + std::to_string(kSimChannel) +
                                "/Media/Video/Streams/" + std::to_string(step.streamIndex) +
                                "/Records";
    const size_t searchedBefore = sim_.requestsTo(records).size();
    skipLog();
    const int64_t at =
        ZQPublicUtil::getTimestampWithTimeStruct(pane_->sectionSelectTime).value_or(0);
    const int uploadsBefore = uploads();

    section_->views().streamButton->click();
    EXPECT_TRUE(section_->stream().isChangingStream.load());
    section_->views().streamButton->click();  // while the switch runs
    EXPECT_EQ(preview->recordingStreamType(), step.type);
    const auto play = nextLine("PLAY range=clock=", 20);
    ASSERT_TRUE(play) << replay_.output();
    EXPECT_NEAR(static_cast<double>(driveSimRangeSecond(*play)), static_cast<double>(at), 1.0)
        << *play;
    ASSERT_TRUE(
        platform::ui::pumpUntil([&] { return !section_->stream().isChangingStream.load(); }, 15));
    EXPECT_GT(sim_.requestsTo(records).size(), searchedBefore) << step.type;
    EXPECT_EQ(preview->recordingStreamTypePlaying(), step.type);
    EXPECT_EQ(section_->views().streamButton->isChecked(), step.checked) << step.type;
    EXPECT_TRUE(platform::ui::pumpUntil([&] { return uploads() > uploadsBefore; }, 15))
        << step.type;
  }
}

}  // namespace
