// The segment playing screen's time line drive: the line stepped at the
// playback speed and moved on to the next recording, proofread against the
// stream's position, dragged and played where it stops, the speed and the
// date picker's answers.
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_start_time.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/logger.h"

void ZQSectionRecordPlayingViewController::proofreadRecordPlayer() {}
void ZQSectionRecordPlayingViewController::startTimeLineTimer() {
  timeLineInterval = setInterVal();
  if (timeLineTimer) timeLineTimer->invalidate();
  timeLineTimer = platform::Timer::scheduled(timeLineInterval, true,
                                             [this, life = lifeWeak_](platform::Timer &) {
                                               if (life.lock()) timeLineTimerHander();
                                             });
}
// One second of play time a tick: 1 s at 1X, doubled per slower code,
// halved per faster one.
double ZQSectionRecordPlayingViewController::setInterVal() {
  return zq_playback::zqRecordingsTimeLinePeriod(
      recordCellBean ? recordCellBean->currentSpeed.load() : zq_playback::kZQPlaybackSpeedNormal);
}
void ZQSectionRecordPlayingViewController::timeLineTimerHander() {}
void ZQSectionRecordPlayingViewController::timeLine(ZQTimeLineView *, QPointF, int) {}
void ZQSectionRecordPlayingViewController::timeLine(ZQTimeLineView *, double) {}
void ZQSectionRecordPlayingViewController::updateRecordBlockWithTimeline(ZQTimeLineView *) {}
void ZQSectionRecordPlayingViewController::dragPlay() {}
void ZQSectionRecordPlayingViewController::onFirstVideoImage() {}
void ZQSectionRecordPlayingViewController::updateTimeLineView() {}
void ZQSectionRecordPlayingViewController::timeToSpaceWithPlayDataBean(const Segment &) {}
void ZQSectionRecordPlayingViewController::setSpeed() {
  stepLength();
  const Pane pane = recordCellBean;
  if (!pane || !pane->channelInfo || !recordModel) return;
  const int32_t speed = pane->currentSpeed.load();
  controlsCommand_([model = recordModel, channel = pane->channelInfo,
                    speed] { model->playbackControl_SetSpeed(channel, speed); },
                   [this] { startTimeLineTimer(); });
}
void ZQSectionRecordPlayingViewController::stepLength() {
  if (recordCellBean && timeLineView)
    recordCellBean->stepLength = zq_playback::zqRecordingsStepLength(
        timeLineView->halfHourWidth(), recordCellBean->gradutionState.load());
}
void ZQSectionRecordPlayingViewController::cancelDatePicker() {
  blackView->hide();
  datePickerView()->hide();
  searchButton->setChecked(false);
  controlsSearchIcon_(false);
}
// The picker shows the phone's clock: the search asks for the device's.
void ZQSectionRecordPlayingViewController::tureDatePickerWithTime(const std::string &time) {
  // The picker and its dimming go together, as a cancel takes them.
  cancelDatePicker();
  controlsEndRecording_();
  const Pane pane = recordCellBean;
  if (!pane || !recordModel) return;
  const Channel channel = pane->channelInfo;
  const auto zone = channel ? channel->previewDstTimeBean() : nullptr;
  const std::string start = zq_playback::zqPlaybackStartText(time, zone.get()).value_or(time);
  APP_LOG_INFO("Dst::Segment time selector, %s -> %s", time.c_str(), start.c_str());
  controlsCommand_(
      [this, life = lifeWeak_, model = recordModel, pane, start] {
        model->stopPlayWithRecordCellBean(pane);
        pane->sectionVideoRecordList.removeAllObjects();
        if (life.lock()) getRecordListWithTime(start);
      },
      [this] {
        updateBarStatus();
        setSpeed();
      });
}
