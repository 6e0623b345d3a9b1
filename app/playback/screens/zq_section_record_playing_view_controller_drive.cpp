// The segment playing screen's time line drive: the line stepped at the
// playback speed and moved on to the next recording or searched further,
// proofread against the stream's position, its red-line labels, dragged
// and played where it stops, the speed and the date picker's answers. The
// rules without widgets are zq_section_playing_drive.h's.
//
// Timers, delegate calls and views are the main thread's; device calls
// run on the global queue and the window searches on a serial queue of
// the screen's own, their results applied on the main queue.
#include <QLabel>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_start_time.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "app/playback/zq_section_playing_drive.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

using DriveScreen = ZQSectionRecordPlayingViewController;

constexpr double kSearchFurtherSeconds = 8 * 3600;
constexpr double kDragPlayDelay = 0.5;

void driveStop(std::shared_ptr<platform::Timer> &timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

// `work` on the main queue while the screen lives.
void driveOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// A playback stream is open on one of the three device paths.
bool driveHoldsStream(const ZQPreviewInfoBean &p) {
  return p.recordStreamHandleSDK2() != 0 || p.recordStreamHandleSDK3() || p.recordStreamHandleVMS();
}

tagVEXTALTime driveFields(DriveScreen::Date date) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(date);
}

}  // namespace

// ---------------------------------------------------------- the red line

void DriveScreen::timeLine(ZQTimeLineView *line, double offset) {
  const Pane pane = recordCellBean;
  if (!pane || !line) return;
  const Channel channel = pane->channelInfo;
  const auto zone = channel ? channel->previewDstTimeBean() : nullptr;
  const auto labels = zq_playback::zqRecordingsLabelsAtOffset(
      offset, zeroClock, line->halfHourWidth(), pane->gradutionState.load(),
      zq_playback::zqRecordingsDeviceDst(zone.get()));
  pane->isDstTimeIn = labels.isDstTimeIn;
  if (labels.offsetDstStart) pane->offsetDstStart = *labels.offsetDstStart;
  if (labels.offsetDstEnd) pane->offsetDstEnd = *labels.offsetDstEnd;
  redLineDate = labels.lineDate;
  dateLabelString = labels.dateLabelString;
  timeLabelString = labels.timeLabelString;
  // The labels take the phone's own daylight saving off.
  if (search_->timeLabel) search_->timeLabel->setText(QString::fromStdString(labels.shownTime));
  if (search_->dateLabel) search_->dateLabel->setText(QString::fromStdString(labels.shownDate));
}

DriveScreen::Date DriveScreen::zoomRedLineDate() {
  const Pane pane = recordCellBean;
  int32_t dst = 0;
  if (pane && pane->channelInfo)
    if (const auto bean = pane->channelInfo->previewDstTimeBean()) dst = bean->deviceTimeDST;
  const std::optional<Date> shown = zq_playback::zqRecordingsMiddleDateFromLabels(
      dateLabelString, timeLabelString, pane && pane->isDstTimeIn, dst);
  return shown ? *shown : absDateFromXoffset(timeLineView->xOffset());
}

// ------------------------------------------------------- the zoom's host

DriveScreen::Pane DriveScreen::zoomSelectedPane() const {
  return recordModel ? recordModel->getSelectRecordCell() : nullptr;
}

void DriveScreen::zoomSpanChanged(double half) {
  if (half > 0) halfScreenWidthOfTime = half;
  if (recordCellBean && timeLineView)
    recordCellBean->sectionNowTime = getTimeWithDate(absDateFromXoffset(timeLineView->xOffset()));
}

void DriveScreen::zoomSliderShown(bool open) {
  landBgViewShowed = open;
  if (open && (gIsLandScreen.load() || isCorridorModel)) updateHideViewTimer();
}

void DriveScreen::zoomSliderMoved() {
  if (gIsLandScreen.load() || gIsFullScreen.load())
    updateHideViewTimer();
  else
    driveStop(hideViewTimer);
}

// ------------------------------------------------------------ the timers

void DriveScreen::startTimeLineTimer() {
  timeLineInterval = setInterVal();
  if (timeLineTimer) timeLineTimer->invalidate();
  timeLineTimer = platform::Timer::scheduled(timeLineInterval, true,
                                             [this, life = lifeWeak_](platform::Timer &) {
                                               if (life.lock()) timeLineTimerHander();
                                             });
}

// One second of play time a tick: 1 s at 1X, doubled per slower code,
// halved per faster one.
double DriveScreen::setInterVal() {
  return zq_playback::zqRecordingsTimeLinePeriod(
      recordCellBean ? recordCellBean->currentSpeed.load() : zq_playback::kZQPlaybackSpeedNormal);
}

void DriveScreen::timeLineTimerHander() {
  const Pane pane = recordCellBean;
  if (!pane || !pane->isSectionPlaying.load() || !timeLineView) return;
  const Channel channel = pane->channelInfo;
  if (!channel) return;
  const auto preview = channel->previewInfoBean();
  // No stream open: the line stands still.
  if (!driveHoldsStream(*preview)) return;
  if (preview->lastRecordErrorCode() != 0) driveStop(timeLineTimer);
  timeLineView->setXOffset(timeLineView->xOffset() - pane->stepLength);
  timeLineView->update();
  const Date w = absDateFromXoffset(timeLineView->xOffset());
  pane->sectionSelectTime = driveFields(w);
  redLineDate = w;
  const auto step = zq_playback::zqSectionLineStep(pane->sectionVideoRecordList.snapshot(),
                                                   pane->sectionVideoRecord, w);
  using Kind = zq_playback::ZQSectionLineStep::Kind;
  if (step.kind == Kind::SearchFurther) {
    pane->hasVideoData = false;
    searchFurther_();
  } else if (step.kind == Kind::NextRecord) {
    driveStop(timeLineTimer);
    driveStop(proofreadTimer);
    pane->hasVideoData = false;
    playNextRecord_(step.next);
  }
}

void DriveScreen::playNextRecord_(size_t next) {
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model || !pane->channelInfo) return;
  pauseTime.reset();
  platform::DispatchQueue::global()->async([this, life = lifeWeak_, pane, model, next] {
    const Channel channel = pane->channelInfo;
    if (!channel || !life.lock()) return;
    pane->sectionVideoRecord = nullptr;
    const Records list = pane->sectionVideoRecordList.snapshot();
    if (next >= list.size()) return;
    const Record record = list[next];
    pane->sectionVideoRecord = record;
    const bool ok = model->playbackControl_SetProgress(channel, record->startTime());
    driveOnMain(life, [this, pane, ok, record] {
      reportJump_(pane, ok);
      locationTimeLineViewWithTime(record->startTime());
    });
  });
}

// The device is asked on the global queue; what it answers is applied on
// the main queue, which alone touches the screen.
void DriveScreen::searchFurther_() {
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model || !pane->channelInfo) return;
  // The line goes on ticking while the device answers: one search at a time.
  if (searchingFurther_) return;
  // A window without an end has nowhere to search from.
  const std::optional<Date> end = getDateWithTime(pane->sectionRecordEndTime);
  if (!end) {
    setProgressFailureUpdateStatusAndTimer(pane);
    return;
  }
  searchingFurther_ = true;
  const Date further = *end + kSearchFurtherSeconds;
  platform::DispatchQueue::global()->async([this, life = lifeWeak_, pane, model, end, further] {
    // The segment search leaves the recordings screen's own list of the
    // pane alone.
    const Records found = model->queryRecordListWithPlaybackCell(pane, *end, further);
    driveOnMain(life, [this, pane, model, further, found] {
      searchingFurther_ = false;
      pane->sectionRecordEndTime = driveFields(further);
      applySearchedFurther_(pane, model, found);
    });
  });
}

void DriveScreen::applySearchedFurther_(const Pane &pane, const Model &model,
                                        const Records &found) {
  const Channel channel = pane->channelInfo;
  if (!channel) return;
  if (found.empty()) {
    setProgressFailureUpdateStatusAndTimer(pane);
    isDragMargin = true;
    pane->isHasVideoFile = false;
    platform::DispatchQueue::global()->async(
        [model, channel] { model->playbackControl_Pause(channel); });
    return;
  }
  getVideoRecordListWithNewList(found);
  timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  const Record record = getFindDataWithSelectTime(pane->sectionSelectTime);
  pane->sectionVideoRecord = record;
  if (!record) return;
  if (const std::optional<Date> at = getDateWithFindData(record)) {
    timeLineView->setXOffset(xOffsetFromAbsDate(*at));
    timeLineView->update();
  }
  const tagVEXTALTime jump =
      record->selectTime().dwYear != 0 ? record->selectTime() : record->startTime();
  jump_(pane, model, jump, isDragMargin.load(),
        [this, record] { locationTimeLineViewWithTime(record->startTime()); });
}

// The stream moved to `time` on the global queue, resumed with its speed
// sent again when it was held paused, then the outcome on the main queue.
void DriveScreen::jump_(const Pane &pane, const Model &model, const tagVEXTALTime &time,
                        bool resume, std::function<void()> then) {
  const Channel channel = pane->channelInfo;
  platform::DispatchQueue::global()->async(
      [this, life = lifeWeak_, pane, model, channel, time, resume, then] {
        const bool ok = model->playbackControl_SetProgress(channel, time);
        if (ok && resume) {
          model->playbackControl_Resume(channel);
          model->playbackControl_SetSpeed(channel, pane->currentSpeed.load());
        }
        driveOnMain(life, [this, pane, ok, resume, then] {
          if (ok && resume) isDragMargin = false;
          reportJump_(pane, ok);
          if (then) then();
        });
      });
}

// A jump's outcome. The timers start again only once the jump's first
// picture has been drawn.
void DriveScreen::setProgressSuccessUpdateStatusAndTimer(const Pane &pane) {
  if (!pane) return;
  pane->isSectionPlaying = true;
  pane->isSectionEnable = true;
  pane->isHasVideoFile = true;
  updateBarStatus();
  observeFirstImage_();
}

void DriveScreen::reportJump_(const Pane &pane, bool ok) {
  if (ok)
    setProgressSuccessUpdateStatusAndTimer(pane);
  else
    setProgressFailureUpdateStatusAndTimer(pane);
}

void DriveScreen::setProgressFailureUpdateStatusAndTimer(const Pane &pane) {
  if (!pane) return;
  pane->isSectionPlaying = false;
  pane->isSectionEnable = false;
  updateBarStatus();
  driveStop(timeLineTimer);
  driveStop(proofreadTimer);
}

void DriveScreen::observeFirstImage_() {
  firstImageObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kImageNotification, [this, life = lifeWeak_](const platform::Notification &) {
        // Not from inside the delivery: the observer goes with it.
        driveOnMain(life, [this] {
          if (firstImageObserver_.active()) onFirstVideoImage();
        });
      });
}

void DriveScreen::onFirstVideoImage() {
  firstImageObserver_.remove();
  startProofread();
  startTimeLineTimer();
}

void DriveScreen::proofreadRecordPlayer() {
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model) return;
  platform::DispatchQueue::global()->async([this, life = lifeWeak_, pane, model] {
    const Channel channel = pane->channelInfo;
    if (!channel || !pane->hasVideoData.load()) return;
    auto valid = std::make_shared<std::atomic<bool>>(false);
    const tagVEXTALTime at =
        model->playbackControl_GetProgess(channel, [valid](bool ok) { *valid = ok; });
    driveOnMain(life, [this, pane, valid, at] {
      if (!valid->load()) return;
      const std::optional<Date> date = getDateWithTime(at);
      if (!date) return;
      timeLineView->setXOffset(xOffsetFromAbsDate(*date));
      timeLineView->update();
      pane->sectionSelectTime = at;
    });
  });
}

// ------------------------------------------------------------- dragging

void DriveScreen::timeLine(ZQTimeLineView *line, QPointF, int state) {
  const Pane pane = recordCellBean;
  if (!pane || !line) return;
  if (state == 1 || state == 2) {
    driveStop(proofreadTimer);
    driveStop(timeLineTimer);
    driveStop(hideViewTimer);
    if (pane->isRecording.load()) controlsEndRecording_();
    driveStop(dragTimer);
    // A window search still running for an earlier drag plays nothing.
    ++dragSerial_;
    return;
  }
  if (state != 3) return;
  pane->sectionNowTime = driveFields(absDateFromXoffset(line->xOffset()));
  updateRecordBlockWithTimeline(line);
}

void DriveScreen::updateRecordBlockWithTimeline(ZQTimeLineView *line) {
  const Pane pane = recordCellBean;
  if (!pane || !pane->channelInfo) return;
  const Channel channel = pane->channelInfo;
  const std::optional<Date> now = getDateWithTime(pane->sectionNowTime);
  if (!now) return;
  const std::optional<Date> start = getDateWithTime(pane->sectionRecordStartTime);
  const std::optional<Date> end = getDateWithTime(pane->sectionRecordEndTime);
  const bool dragged = line != nullptr;
  const uint64_t serial = dragSerial_;
  // The drag's play request is built once the search has merged its
  // recordings, on the main queue.
  auto armDragPlay = [this, life = lifeWeak_, dragged, serial, now] {
    if (!life.lock() || !dragged || serial != dragSerial_ || dragTimer) return;
    const auto request =
        zq_playback::zqSectionDragRequest(recordCellBean->sectionVideoRecordList.snapshot(), *now);
    dragTimer =
        platform::Timer::scheduled(kDragPlayDelay, false, [this, life, request](platform::Timer &) {
          if (!life.lock()) return;
          dragTimer.reset();
          dragPlay(request);
        });
  };
  const auto check = start && end ? zq_playback::zqSectionWindowCheck(
                                        *now, *start, *end, halfScreenWidthOfTime, dragged)
                                  : zq_playback::ZQSectionWindowCheck{};
  if (!check.search) {
    armDragPlay();
    return;
  }
  pane->isHasVideoFile = true;
  pane->hasVideoData = false;
  if (lastQueryDate && *lastQueryDate == *now) {
    armDragPlay();
    return;
  }
  const auto widen = [pane, check] {
    if (check.newStart) pane->sectionRecordStartTime = driveFields(*check.newStart);
    if (check.newEnd) pane->sectionRecordEndTime = driveFields(*check.newEnd);
  };
  widen();
  pane->sectionSelectTime = driveFields(*now);
  const Device device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  if (!windowQueue_) windowQueue_ = platform::DispatchQueue::serial("segment window search");
  windowQueue_->async([this, life = lifeWeak_, channel, device, check, now, widen, armDragPlay] {
    if (!life.lock()) return;
    queryVideoRecordWithChannelInfoBean(channel, device, driveFields(check.from),
                                        driveFields(check.to), driveFields(*now),
                                        [widen](const Records &) { widen(); });
    platform::mainQueue()->async(armDragPlay);
  });
}

void DriveScreen::dragPlay(const zq_playback::ZQSectionDragRequest &request) {
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model || !pane->channelInfo) return;
  pane->isDraged = true;
  toDate = request.toDate;
  if (isChangingStream.exchange(true)) return;
  const Channel channel = pane->channelInfo;
  const auto choice =
      zq_playback::zqSectionDragChoice(pane->sectionVideoRecordList.snapshot(), request);
  if (!choice.record) {
    // No recording there: held paused until a jump finds one.
    isDragMargin = true;
    pane->sectionVideoRecord = nullptr;
    pauseTime.reset();
    pane->isHasVideoFile = false;
    QMTKToast::showWithText(platform::Localizer::localizedString("该时间点没有录像"));
    setProgressFailureUpdateStatusAndTimer(pane);
    platform::DispatchQueue::global()->async(
        [model, channel] { model->playbackControl_Pause(channel); });
    isChangingStream = false;
    return;
  }
  const Record record = choice.record;
  pane->sectionVideoRecord = record;
  record->setSelectTime(driveFields(choice.toDate));
  pauseTime = ZQPublicUtil::getDateStringWithDate(choice.toDate);
  if (choice.movedToStart) {
    const double x = xOffsetFromAbsDate(choice.toDate);
    pane->xOffsetOfTimeLineView = x;
    timeLineView->setXOffset(x);
    timeLineView->update();
  }
  pane->isHasVideoFile = true;
  const bool resume = isDragMargin.load() || !pane->isSectionPlaying.load();
  jump_(pane, model, driveFields(choice.toDate), resume, [this] { isChangingStream = false; });
}

// ------------------------------------------------------ line and marks

void DriveScreen::updateTimeLineView() {
  const Pane pane = recordCellBean;
  if (!pane || !timeLineView) return;
  const Record current = pane->sectionVideoRecord;
  std::optional<Date> at = getDateWithFindData(current);
  if (!current)
    at = pane->sectionSelectTime.dwYear != 0 ? getDateWithTime(pane->sectionSelectTime)
                                             : std::optional<Date>(platform::dateNow());
  if (at) {
    timeLineView->setXOffset(xOffsetFromAbsDate(*at));
    timeLineView->update();
  }
  timeToSpaceWithNewList(std::nullopt);
  timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  observeFirstImage_();
}

// The chosen segment's recordings drawn highlighted on the line.
void DriveScreen::timeToSpaceWithPlayDataBean(const Segment &segment) {
  if (!timeLineView) return;
  std::vector<double> &focus = timeLineView->focusOffsetRecordList;
  focus.clear();
  if (!segment || !recordCellBean) return;
  const double perSecond =
      timeLineView->halfHourWidth() / (recordCellBean->gradutionState.load() * 60.0);
  for (const Record &record : segment->videoRecordList.snapshot()) {
    if (!record || !record->startDate) continue;
    focus.push_back(xOffsetFromAbsDate(*record->startDate));
    focus.push_back(perSecond * static_cast<double>(record->timeIntervel));
  }
}

void DriveScreen::initAssociativeProperties(const Pane &pane) {
  if (!pane) return;
  pane->isSectionEnable = false;
  pane->isSectionPlaying = false;
  pane->sectionVideoRecordList.removeAllObjects();
  updateBarStatus();
  updateTimeLineView();
}

void DriveScreen::recordCurrentPageCell() {
  const Model model = recordModel;
  const Pane pane = recordCellBean;
  if (!model || !pane) return;
  if (model->getStuffCellNum() > 0) {
    startPlay();
    timeLineView->setXOffset(xOffsetFromAbsDate(platform::dateNow()));
    timeLineView->update();
  }
  platform::DispatchQueue::global()->async([this, life = lifeWeak_, model, pane] {
    model->startQueryRecordWithArray({pane});
    std::weak_ptr<zq_playback::ZQPlaybackModel> weakModel = model;
    model->setPlayBackCompletionBlock([this, life, weakModel](const Pane &) {
      driveOnMain(life, [this, weakModel] {
        const auto held = weakModel.lock();
        if (held && held->getStuffCellNum() > 0) {
          startTimeLineTimer();
          startProofread();
        }
        updateTimeLineView();
        updateBarStatus();
      });
    });
  });
}

void DriveScreen::clearScreen() {
  if (recordModel) recordModel->clearCellList();
  timeToSpaceWithNewList(std::nullopt);
  for (auto *timer : {&timeLineTimer, &playerTimer, &proofreadTimer, &hideViewTimer, &dragTimer})
    driveStop(*timer);
}

// --------------------------------------------------- speed and picker

void DriveScreen::setSpeed() {
  stepLength();
  const Pane pane = recordCellBean;
  if (!pane || !pane->channelInfo || !recordModel) return;
  const int32_t speed = pane->currentSpeed.load();
  controlsCommand_([model = recordModel, channel = pane->channelInfo,
                    speed] { model->playbackControl_SetSpeed(channel, speed); },
                   [this] { startTimeLineTimer(); });
}
void DriveScreen::stepLength() {
  if (recordCellBean && timeLineView)
    recordCellBean->stepLength = zq_playback::zqRecordingsStepLength(
        timeLineView->halfHourWidth(), recordCellBean->gradutionState.load());
}

tagVEXTALTime DriveScreen::datePickerStart() const {
  return playDataBean ? playDataBean->sectionStartTime : tagVEXTALTime{};
}

// The picker shows the phone's clock: the search asks for the device's.
void DriveScreen::searchPickedTime(const std::string &time) {
  const Pane pane = recordCellBean;
  if (!pane || !recordModel) return;
  const Channel channel = pane->channelInfo;
  const auto zone = channel ? channel->previewDstTimeBean() : nullptr;
  pane->hasVideoData = false;
  const std::string start = zq_playback::zqPlaybackStartText(time, zone.get()).value_or(time);
  controlsCommand_(
      [this, life = lifeWeak_, model = recordModel, pane, time, start] {
        if (pane->channelInfo) model->stopPlayWithRecordCellBean(pane);
        pane->sectionVideoRecordList.removeAllObjects();
        APP_LOG_INFO("Dst::Slice Time Selector, Time Before Conversion = %s", time.c_str());
        APP_LOG_INFO("Dst::Slice Time Selector, Post-Conversion Time = %s", start.c_str());
        if (!life.lock()) return;
        timeToSpaceWithNewList(Records{});
        getRecordListWithTime(start);
      },
      [this] {
        updateBarStatus();
        setSpeed();
      });
}
