/*
 * Keeps the time line, its labels, the zoom slider and the selected pane in step. Times become x
 * offsets through three values, zeroClock, the line's half-hour width and the pane's graduation,
 * so a change of any of them calls for the step length, middle offset and spans to be worked out
 * again. The line reports its offset back, which fills the labels, and the slider later reads its
 * middle time from those labels. A finished drag turns the offset into the pane's selected time
 * and starts a search there.
 */
#include "app/playback/recordings/zq_recordings_time_line_panel.h"

#include <QSignalBlocker>
#include <cmath>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

ZQRecordingsTimeLinePanel::ZQRecordingsTimeLinePanel(std::unique_ptr<ZQRecordingsTimeLineHost> host,
                                                     zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

ZQRecordingsTimeLinePanel::~ZQRecordingsTimeLinePanel() = default;

// --------------------------------------------------------------- helpers

int32_t ZQRecordingsTimeLinePanel::selectedGradution_() {
  const Pane pane = host_->selectedPane();
  // Without a pane, the half-hour graduation the screen starts at (7200 s
  // in half the screen at a width of W / 8).
  return pane ? pane->gradutionState.load() : 30;
}

void ZQRecordingsTimeLinePanel::wire(ZQRecordingsTimerSwitches &timers) { timers_ = &timers; }

void ZQRecordingsTimeLinePanel::wire(ZQRecordingsScreenViews &views, ZQRecordingsZoomSlider &zoom,
                                     ZQRecordingsPictureTaps &pictures,
                                     ZQRecordingsPaneStatus &status,
                                     ZQRecordingsPaneSearch &search) {
  // views_ and zoom_ are used later without a null test, so this must run before anything reaches
  // the line or the slider. The other pointers are tested at each use.
  views_ = &views;
  zoom_ = &zoom;
  pictures_ = &pictures;
  status_ = &status;
  search_ = &search;
}

ZQTimeLineView *ZQRecordingsTimeLinePanel::line_() { return views_->timeBgView()->timeLineView; }

double ZQRecordingsTimeLinePanel::screenWidth_() const { return zqkit::screenSize().width(); }

std::optional<ZQRecordingsTimeLinePanel::Date> ZQRecordingsTimeLinePanel::middleDateFromLabels_() {
  const Pane pane = host_->selectedPane();
  int32_t dst = 0;
  if (pane && pane->channelInfo)
    if (const auto bean = pane->channelInfo->previewDstTimeBean()) dst = bean->deviceTimeDST;
  // The label text alone does not tell whether daylight time applied, so the flag stored when the
  // labels were last written goes along with the device's deviceTimeDST. Without a channel or its
  // bean, 0 is passed.
  return zq_playback::zqRecordingsMiddleDateFromLabels(dateLabelString, timeLabelString,
                                                       pane && pane->isDstTimeIn, dst);
}

double ZQRecordingsTimeLinePanel::sliderValue_(const QSlider *slider) {
  // An empty range would divide by zero below, so it reads as 0.
  if (!slider || slider->maximum() <= slider->minimum()) return 0;
  // The leading 6.0 keeps the division out of integers: 50 in a range of 0 to 100 gives 3.0.
  return 6.0 * (slider->value() - slider->minimum()) / (slider->maximum() - slider->minimum());
}

void ZQRecordingsTimeLinePanel::setSliderValue_(QSlider *slider, double value) {
  if (!slider) return;
  // Set from the scale, not by the user: the slider does not report it.
  const QSignalBlocker quiet(slider);
  const double span = slider->maximum() - slider->minimum();
  // Rounded to the nearest whole step, so a value may read back slightly changed: 1.0 on a range
  // of 0 to 100 is stored as 17 and reads as 1.02.
  slider->setValue(slider->minimum() + static_cast<int>(std::lround(value / 6.0 * span)));
}

// ------------------------------------------------------ origin and scale

void ZQRecordingsTimeLinePanel::initTimeWithDate(std::optional<Date> date) {
  const Date d = date ? *date : platform::dateNow();
  if (host_->tools()) {
    host_->tools()->timeLabel()->setText(
        QString::fromStdString(zq_playback::zqRecordingsTimeText(d)));
    host_->tools()->dateLabel()->setText(
        QString::fromStdString(zq_playback::zqRecordingsDateText(d)));
  }
  ZQTimeLineView *line = line_();
  line->setRecordModel(host_->model());
  // Set before the delegate and the move below, because the offsets and the labels are both
  // counted from this origin.
  zeroClock = zq_playback::zqRecordingsZeroClock(d);
  line->setDelegate(this);
  setStepLength();
  updateMiddleTimeOfTimeView(d);
}

double ZQRecordingsTimeLinePanel::xOffsetFromAbsDate(Date date) {
  return zq_playback::zqRecordingsXOffset(zeroClock, date, line_()->halfHourWidth(),
                                          selectedGradution_());
}

void ZQRecordingsTimeLinePanel::setStepLength() {
  // A stored result, not a live one: it must be refreshed after each change of width or
  // graduation.
  stepLength = zq_playback::zqRecordingsStepLength(line_()->halfHourWidth(), selectedGradution_());
}

double ZQRecordingsTimeLinePanel::setInterVal() {
  const Pane pane = host_->selectedPane();
  return zq_playback::zqRecordingsTimeLinePeriod(pane ? pane->currentSpeed.load()
                                                      : zq_playback::kZQPlaybackSpeedNormal);
}

void ZQRecordingsTimeLinePanel::updateMiddleTimeOfTimeView(std::optional<Date> date) {
  // Always later: callers may still be changing the scale.
  host_->later([this, date] {
    ZQTimeLineView *line = line_();
    // The offset is worked out inside the queued work, so it uses the scale as it stands then. The
    // slider handler relies on this, as it sets the width after asking for the move. A missing
    // date means the moment the work runs.
    line->setXOffset(xOffsetFromAbsDate(date ? *date : platform::dateNow()));
    line->update();
  });
}

// ------------------------------------------------------------------ spans

void ZQRecordingsTimeLinePanel::timeToSpaceWithNewList(const Pane &source) {
  if (host_->segmentScreenOpen()) return;
  const Pane pane = host_->selectedPane();
  if (!pane) return;
  ZQTimeLineView *line = line_();
  const double hw = line->halfHourWidth();
  const int32_t gradution = selectedGradution_();
  if (pane->channelInfo)
    if (const auto bean = pane->channelInfo->previewDstTimeBean(); bean && bean->deviceTimeDST) {
      const zq_playback::ZQRecordingsDeviceDst dst = zq_playback::zqRecordingsDeviceDst(bean.get());
      // Kept as line offsets, not times, so they hold for the present scale alone; a missing start
      // or end becomes 0.
      pane->offsetDstStart = dst.start ? xOffsetFromAbsDate(*dst.start) : 0;
      pane->offsetDstEnd = dst.end ? xOffsetFromAbsDate(*dst.end) : 0;
    }
  // The spans are stored on the selected pane, whichever pane `source` is. A null source leaves an
  // empty list.
  pane->offsetRecordList = source
                               ? zq_playback::zqRecordingsSpans(source->videoRecordList.snapshot(),
                                                                zeroClock, hw, gradution)
                               : std::vector<double>{};
  host_->later([this] { line_()->update(); });
}

void ZQRecordingsTimeLinePanel::updateTimeLineViewWithIsNeedClearOldList(bool clear) {
  if (clear) timeToSpaceWithNewList(nullptr);
  const Pane pane = host_->selectedPane();
  // With no pane, or none of its times selected yet, the line moves to the present time.
  updateMiddleTimeOfTimeView(pane ? pane->selectDate : std::nullopt);
  timeToSpaceWithNewList(pane);
}

void ZQRecordingsTimeLinePanel::updateGradution(int32_t state, Date date) {
  host_->closeLandscapeSidePanel();
  const Pane pane = host_->selectedPane();
  // Stored before the steps below, which read the graduation back from the pane. With no pane the
  // new state is dropped and they work with 30.
  if (pane) pane->gradutionState = state;
  setStepLength();
  updateMiddleTimeOfTimeView(date);
  timeToSpaceWithNewList(pane);
}

// ----------------------------------------------------------------- labels

void ZQRecordingsTimeLinePanel::timeLine(ZQTimeLineView *line, double offset) {
  const Pane pane = host_->selectedPane();
  if (!pane || !line) return;
  zq_playback::ZQRecordingsDeviceDst dst;
  if (pane->channelInfo)
    dst = zq_playback::zqRecordingsDeviceDst(pane->channelInfo->previewDstTimeBean().get());
  const zq_playback::ZQRecordingsTimeLabels labels = zq_playback::zqRecordingsLabelsAtOffset(
      offset, zeroClock, line->halfHourWidth(), pane->gradutionState.load(), dst);
  // Kept for middleDateFromLabels_, which needs it to turn the label strings back into a time.
  pane->isDstTimeIn = labels.isDstTimeIn;
  // An offset the helper leaves out keeps its earlier value on the pane.
  if (labels.offsetDstStart) pane->offsetDstStart = *labels.offsetDstStart;
  if (labels.offsetDstEnd) pane->offsetDstEnd = *labels.offsetDstEnd;
  // Stored even without a tool bar, since the slider and the pinch read them. The bar gets its own
  // texts, shownTime and shownDate.
  dateLabelString = labels.dateLabelString;
  timeLabelString = labels.timeLabelString;
  if (host_->tools()) {
    host_->tools()->timeLabel()->setText(QString::fromStdString(labels.shownTime));
    host_->tools()->dateLabel()->setText(QString::fromStdString(labels.shownDate));
  }
}

// ----------------------------------------------------------------- drags

void ZQRecordingsTimeLinePanel::timeLine(ZQTimeLineView *line, QPointF, int state) {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  const Pane pane = host_->selectedPane();
  if (state == 1 || state == 2) {
    // While the line is being moved, the timers that would act on it or on playback are stopped.
    if (timers_) timers_->closeProofreadTimer();
    if (timers_) timers_->closeTimeLineTimer();
    if (timers_) timers_->closeHideViewTimer();
    // This branch can run many times in one drag. The press is a button click, so the isRecording
    // test keeps it from being sent when no recording runs.
    if (pane && pane->isRecording && pictures_) pictures_->onVideoButtonClick();
    if (timers_) timers_->closeDragPlayTimer();
    return;
  }
  if (state != 3 || !pane || !line) return;
  const Date d = zq_playback::zqRecordingsDateAtOffset(
      zeroClock, line->xOffset(), line->halfHourWidth(), pane->gradutionState.load());
  // selectDate is made from selectTime and not from d, so that the two name the same moment.
  pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(d);
  pane->selectDate = ZQPublicUtil::getDateWithTime(pane->selectTime);
  if (pane->isPause) {
    // Cleared before the buttons are refreshed below, so they are set for a pane that is no longer
    // paused. The resume call itself is queued and may still be pending then.
    pane->isPause = false;
    const auto model = host_->model();
    const auto channel = pane->channelInfo;
    if (model && channel)
      platform::DispatchQueue::global()->async(
          [model, channel] { model->playbackControl_Resume(channel); });
    if (status_) status_->updateEnableForBurttons(pane);
  }
  if (search_) search_->queryRecordFile(pane, true);
}

// ----------------------------------------------------------------- slider

void ZQRecordingsTimeLinePanel::timeLineSliderValueChanged(QSlider *slider) {
  const Pane pane = host_->selectedPane();
  if (!pane) return;
  const double v = sliderValue_(slider);
  const double w = screenWidth_();
  // Read before the scale changes, so the time under the middle line stays put. If the labels give
  // no time, the pane's selected time is used, then the present.
  const Date d = middleDateFromLabels_().value_or(pane->selectDate.value_or(platform::dateNow()));
  const zq_playback::ZQRecordingsSliderChange change =
      zq_playback::zqRecordingsSliderChange(v, oldSliderValue, w);
  if (change.changes) {
    updateGradution(change.gradution, d);
    // The call above still worked with the old width. The second updateGradution below repeats the
    // step length and the spans with the new one.
    line_()->setHalfHourWidth(change.halfHourWidth);
  }
  oldSliderValue = v;
  updateGradution(pane->gradutionState.load(), d);
  if (timers_) {
    // Each slider move starts the hiding time again, so the bars stay while the user is zooming;
    // outside landscape and full screen it is stopped.
    if (state_.landscape() || state_.fullScreen())
      timers_->startHideViewTimer();
    else
      timers_->closeHideViewTimer();
  }
  // Comes after the final width and graduation are set. At graduation 30 and a half-hour width of
  // W / 8, half the screen holds four half hours, 7200 s.
  halfScreenWidthOfTime = zq_playback::zqRecordingsHalfScreenWidthOfTime(
      w, pane->gradutionState.load(), line_()->halfHourWidth());
  // The visible window may have grown.
  const std::weak_ptr<int> life = life_;
  platform::mainQueue()->after(0.5, [this, life] {
    if (!life.lock()) return;
    // The pane is looked up again after the delay, because the selection may have changed or gone
    // in that half second.
    if (const Pane selected = host_->selectedPane(); selected && search_)
      search_->queryRecordFile(selected, false);
  });
}

void ZQRecordingsTimeLinePanel::sliderShown(QSlider *shown, int32_t gradution) {
  updateTimelineSliderWithGradutionStaten(gradution, nullptr);
  // Replaces the exact value stored by the call above with what the widget really reads after
  // rounding, so the next move is compared with the slider's true position.
  oldSliderValue = sliderValue_(shown);
}

void ZQRecordingsTimeLinePanel::updateTimelineSliderWithGradutionStaten(
    int32_t state, ZQPinchGestureRecognizer *gesture) {
  const double value = zq_playback::zqRecordingsSliderValue(
      state, line_()->halfHourWidth(), screenWidth_(),
      gesture ? std::optional<double>(gesture->scale) : std::nullopt);
  setSliderValue_(zoom_->sliderButton()->timeLineSlider(), value);
  // Set by hand because the slider was changed with its signals blocked, so
  // timeLineSliderValueChanged does not run to store it.
  oldSliderValue = value;
}
