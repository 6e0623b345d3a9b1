// The recordings screen's time line: its origin and scale, the time under
// the middle line, the selected pane's spans, the graduation and the zoom
// slider, and the line's moves. The numbers are app/playback's
// (zq_recordings_screen_time_line.h); this file applies them to the panes,
// the line and the tool bar.
#include <QSignalBlocker>
#include <cmath>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "app/system/zq_in_vms_managers.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

// --------------------------------------------------------------- helpers

int32_t ZQRecordingsViewController::selectedGradution_() {
  const Pane pane = selectedPane_();
  // Without a pane, the half-hour graduation the screen starts at (7200 s
  // in half the screen at a width of W / 8).
  return pane ? pane->gradutionState.load() : 30;
}

ZQTimeLineView *ZQRecordingsViewController::line_() { return timeBgView()->timeLineView; }

double ZQRecordingsViewController::screenWidth_() const { return zqkit::screenSize().width(); }

ZQRecordingsViewController::Device ZQRecordingsViewController::deviceOf_(const Pane &pane) const {
  if (!pane || !pane->channelInfo) return nullptr;
  if (Device d = pane->deviceInfo()) return d;
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(pane->channelInfo->deviceId());
}

int32_t ZQRecordingsViewController::vmsAccessProtocol_(const Pane &pane,
                                                       const Device &device) const {
  if (!pane || !pane->channelInfo || !device) return 0;
  const auto record = ZQInVmsDeviceInfoManager::sharedInstance().inVmsDeviceInfoBeanV2ByVmsDeviceId(
      device->deviceId(), pane->channelInfo->channelDetailInfo()->vmsDevId());
  return record ? record->accessProtocol() : 0;
}

std::optional<ZQRecordingsViewController::Date>
ZQRecordingsViewController::middleDateFromLabels_() {
  const Pane pane = selectedPane_();
  int32_t dst = 0;
  if (pane && pane->channelInfo)
    if (const auto bean = pane->channelInfo->previewDstTimeBean()) dst = bean->deviceTimeDST;
  return zq_playback::zqRecordingsMiddleDateFromLabels(dateLabelString, timeLabelString,
                                                       pane && pane->isDstTimeIn, dst);
}

double ZQRecordingsViewController::sliderValue_(const QSlider *slider) {
  if (!slider || slider->maximum() <= slider->minimum()) return 0;
  return 6.0 * (slider->value() - slider->minimum()) / (slider->maximum() - slider->minimum());
}

void ZQRecordingsViewController::setSliderValue_(QSlider *slider, double value) {
  if (!slider) return;
  // Set from the scale, not by the user: the slider does not report it.
  const QSignalBlocker quiet(slider);
  const double span = slider->maximum() - slider->minimum();
  slider->setValue(slider->minimum() + static_cast<int>(std::lround(value / 6.0 * span)));
}

// ------------------------------------------------------ origin and scale

void ZQRecordingsViewController::initTimeWithDate(std::optional<Date> date) {
  const Date d = date ? *date : platform::dateNow();
  if (gRecordButton) {
    gRecordButton->timeLabel()->setText(
        QString::fromStdString(zq_playback::zqRecordingsTimeText(d)));
    gRecordButton->dateLabel()->setText(
        QString::fromStdString(zq_playback::zqRecordingsDateText(d)));
  }
  ZQTimeLineView *line = line_();
  line->setRecordModel(playbackModel);
  zeroClock = zq_playback::zqRecordingsZeroClock(d);
  line->setDelegate(this);
  setStepLength();
  updateMiddleTimeOfTimeView(d);
}

double ZQRecordingsViewController::xOffsetFromAbsDate(Date date) {
  return zq_playback::zqRecordingsXOffset(zeroClock, date, line_()->halfHourWidth(),
                                          selectedGradution_());
}

void ZQRecordingsViewController::setStepLength() {
  stepLength = zq_playback::zqRecordingsStepLength(line_()->halfHourWidth(), selectedGradution_());
}

double ZQRecordingsViewController::setInterVal() {
  const Pane pane = selectedPane_();
  return zq_playback::zqRecordingsTimeLinePeriod(pane ? pane->currentSpeed.load()
                                                      : zq_playback::kZQPlaybackSpeedNormal);
}

void ZQRecordingsViewController::updateMiddleTimeOfTimeView(std::optional<Date> date) {
  // Always later: callers may still be changing the scale.
  onMainQueue_([this, date] {
    ZQTimeLineView *line = line_();
    line->setXOffset(xOffsetFromAbsDate(date ? *date : platform::dateNow()));
    line->update();
  });
}

// ------------------------------------------------------------------ spans

void ZQRecordingsViewController::timeToSpaceWithNewList(const Pane &source) {
  if (isEnterSectionVC) return;
  const Pane pane = selectedPane_();
  if (!pane) return;
  ZQTimeLineView *line = line_();
  const double hw = line->halfHourWidth();
  const int32_t gradution = selectedGradution_();
  if (pane->channelInfo)
    if (const auto bean = pane->channelInfo->previewDstTimeBean(); bean && bean->deviceTimeDST) {
      const zq_playback::ZQRecordingsDeviceDst dst = zq_playback::zqRecordingsDeviceDst(bean.get());
      pane->offsetDstStart = dst.start ? xOffsetFromAbsDate(*dst.start) : 0;
      pane->offsetDstEnd = dst.end ? xOffsetFromAbsDate(*dst.end) : 0;
    }
  pane->offsetRecordList = source
                               ? zq_playback::zqRecordingsSpans(source->videoRecordList.snapshot(),
                                                                zeroClock, hw, gradution)
                               : std::vector<double>{};
  onMainQueue_([this] { line_()->update(); });
}

void ZQRecordingsViewController::updateTimeLineViewWithIsNeedClearOldList(bool clear) {
  if (clear) timeToSpaceWithNewList(nullptr);
  const Pane pane = selectedPane_();
  updateMiddleTimeOfTimeView(pane ? pane->selectDate : std::nullopt);
  timeToSpaceWithNewList(pane);
}

void ZQRecordingsViewController::updateGradution(int32_t state, Date date) {
  if (gIsLandScreen && landBgViewShowed) showView(graduationView(), false);
  const Pane pane = selectedPane_();
  if (pane) pane->gradutionState = state;
  setStepLength();
  updateMiddleTimeOfTimeView(date);
  timeToSpaceWithNewList(pane);
}

// ----------------------------------------------------------------- labels

void ZQRecordingsViewController::timeLine(ZQTimeLineView *line, double offset) {
  const Pane pane = selectedPane_();
  if (!pane || !line) return;
  zq_playback::ZQRecordingsDeviceDst dst;
  if (pane->channelInfo)
    dst = zq_playback::zqRecordingsDeviceDst(pane->channelInfo->previewDstTimeBean().get());
  const zq_playback::ZQRecordingsTimeLabels labels = zq_playback::zqRecordingsLabelsAtOffset(
      offset, zeroClock, line->halfHourWidth(), pane->gradutionState.load(), dst);
  pane->isDstTimeIn = labels.isDstTimeIn;
  if (labels.offsetDstStart) pane->offsetDstStart = *labels.offsetDstStart;
  if (labels.offsetDstEnd) pane->offsetDstEnd = *labels.offsetDstEnd;
  dateLabelString = labels.dateLabelString;
  timeLabelString = labels.timeLabelString;
  if (gRecordButton) {
    gRecordButton->timeLabel()->setText(QString::fromStdString(labels.shownTime));
    gRecordButton->dateLabel()->setText(QString::fromStdString(labels.shownDate));
  }
}

// ----------------------------------------------------------------- drags

void ZQRecordingsViewController::timeLine(ZQTimeLineView *line, QPointF, int state) {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  const Pane pane = selectedPane_();
  if (state == 1 || state == 2) {
    closeProofreadTimer();
    closeTimeLineTimer();
    closeHideViewTimer();
    if (pane && pane->isRecording) onVideoButtonClick();
    closeDragPlayTimer();
    return;
  }
  if (state != 3 || !pane || !line) return;
  const Date d = zq_playback::zqRecordingsDateAtOffset(
      zeroClock, line->xOffset(), line->halfHourWidth(), pane->gradutionState.load());
  pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(d);
  pane->selectDate = ZQPublicUtil::getDateWithTime(pane->selectTime);
  if (pane->isPause) {
    pane->isPause = false;
    const Model model = playbackModel;
    const Channel channel = pane->channelInfo;
    if (model && channel)
      platform::DispatchQueue::global()->async(
          [model, channel] { model->playbackControl_Resume(channel); });
    updateEnableForBurttons(pane);
  }
  queryRecordFile(pane, true);
}

// ----------------------------------------------------------------- slider

void ZQRecordingsViewController::timeLineSliderValueChanged(QSlider *slider) {
  const Pane pane = selectedPane_();
  if (!pane) return;
  const double v = sliderValue_(slider);
  const double w = screenWidth_();
  const Date d = middleDateFromLabels_().value_or(pane->selectDate.value_or(platform::dateNow()));
  const zq_playback::ZQRecordingsSliderChange change =
      zq_playback::zqRecordingsSliderChange(v, oldSliderValue, w);
  if (change.changes) {
    updateGradution(change.gradution, d);
    line_()->setHalfHourWidth(change.halfHourWidth);
  }
  oldSliderValue = v;
  updateGradution(pane->gradutionState.load(), d);
  if (gIsLandScreen || gIsFullScreen)
    startHideViewTimer();
  else
    closeHideViewTimer();
  halfScreenWidthOfTime = zq_playback::zqRecordingsHalfScreenWidthOfTime(
      w, pane->gradutionState.load(), line_()->halfHourWidth());
  // The visible window may have grown.
  const std::weak_ptr<int> life = life_;
  platform::mainQueue()->after(0.5, [this, life] {
    if (!life.lock()) return;
    if (const Pane selected = selectedPane_()) queryRecordFile(selected, false);
  });
}

void ZQRecordingsViewController::updateTimelineSliderWithGradutionStaten(
    int32_t state, ZQPinchGestureRecognizer *gesture) {
  const double value = zq_playback::zqRecordingsSliderValue(
      state, line_()->halfHourWidth(), screenWidth_(),
      gesture ? std::optional<double>(gesture->scale) : std::nullopt);
  setSliderValue_(sliderButton()->timeLineSlider(), value);
  oldSliderValue = value;
}
