// The segment playing screen's time line drive panel: the line's tick and
// its next recording or further search, the proofread, the red-line labels,
// the drag and its play, the speed steps and the picked time's search.
#include "app/playback/segments/zq_section_drive_panel.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_start_time.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

using Drive = ZQSectionDrivePanel;

namespace {

constexpr double kSearchFurtherSeconds = 8 * 3600;
constexpr double kDragPlayDelay = 0.5;

void driveStop(std::shared_ptr<platform::Timer> &timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

// `work` on the main queue while the panel lives.
void driveOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// A playback stream is open on one of the three device paths.
bool driveHoldsStream(const ZQPreviewInfoBean &p) {
  return p.recordStreamHandleSDK2() != 0 || p.recordStreamHandleSDK3() || p.recordStreamHandleVMS();
}

tagVEXTALTime driveFields(Drive::Date date) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(date);
}

}  // namespace

Drive::ZQSectionDrivePanel(QObject *parent, ZQSectionDriveHost &host)
    : QObject(parent), host_(host) {}

Drive::~ZQSectionDrivePanel() { leave(); }

void Drive::leave() {
  life_.reset();
  firstImageObserver_.remove();
  stopTimers();
}

void Drive::stopTimers() {
  for (auto *timer : {&timeLineTimer, &proofreadTimer, &dragTimer}) driveStop(*timer);
}

void Drive::stopTickAndProofread() {
  for (auto *timer : {&timeLineTimer, &proofreadTimer}) driveStop(*timer);
}

void Drive::onMain_(std::function<void()> work) { driveOnMain(lifeWeak_, std::move(work)); }

// ---------------------------------------------------------- the red line

void Drive::timeLine(ZQTimeLineView *line, double offset) {
  const Pane pane = host_.sectionPane();
  if (!pane || !line) return;
  const Channel channel = pane->channelInfo;
  const auto zone = channel ? channel->previewDstTimeBean() : nullptr;
  const auto labels = zq_playback::zqRecordingsLabelsAtOffset(
      offset, peers_.records->lineOrigin(), line->halfHourWidth(), pane->gradutionState.load(),
      zq_playback::zqRecordingsDeviceDst(zone.get()));
  pane->isDstTimeIn = labels.isDstTimeIn;
  if (labels.offsetDstStart) pane->offsetDstStart = *labels.offsetDstStart;
  if (labels.offsetDstEnd) pane->offsetDstEnd = *labels.offsetDstEnd;
  redLineDate = labels.lineDate;
  dateLabelString = labels.dateLabelString;
  timeLabelString = labels.timeLabelString;
  // The labels take the phone's own daylight saving off.
  peers_.search->showLabels(labels.shownTime, labels.shownDate);
}

// ------------------------------------------------------------ the timers

void Drive::startTimeLineTimer() {
  timeLineInterval = setInterVal();
  if (timeLineTimer) timeLineTimer->invalidate();
  timeLineTimer = platform::Timer::scheduled(timeLineInterval, true,
                                             [this, life = lifeWeak_](platform::Timer &) {
                                               if (life.lock()) timeLineTimerHander();
                                             });
}

// One second of play time a tick: 1 s at 1X, doubled per slower code,
// halved per faster one.
double Drive::setInterVal() {
  const Pane pane = host_.sectionPane();
  return zq_playback::zqRecordingsTimeLinePeriod(pane ? pane->currentSpeed.load()
                                                      : zq_playback::kZQPlaybackSpeedNormal);
}

void Drive::timeLineTimerHander() {
  const Pane pane = host_.sectionPane();
  ZQTimeLineView *const line = peers_.views->timeLine();
  if (!pane || !pane->isSectionPlaying.load() || !line) return;
  const Channel channel = pane->channelInfo;
  if (!channel) return;
  const auto preview = channel->previewInfoBean();
  // No stream open: the line stands still.
  if (!driveHoldsStream(*preview)) return;
  if (preview->lastRecordErrorCode() != 0) driveStop(timeLineTimer);
  line->setXOffset(line->xOffset() - pane->stepLength);
  line->update();
  const Date w = peers_.records->absDateFromXoffset(line->xOffset());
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

void Drive::startProofread() {
  driveStop(proofreadTimer);
  proofreadTimer = platform::Timer::scheduled(5, true, [life = lifeWeak_, this](platform::Timer &) {
    if (life.lock()) proofreadRecordPlayer();
  });
}

void Drive::playNextRecord_(size_t next) {
  const Pane pane = host_.sectionPane();
  const Model model = host_.sectionModel();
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
      peers_.records->locationTimeLineViewWithTime(record->startTime());
    });
  });
}

// The device is asked on the global queue; what it answers is applied on
// the main queue, which alone touches the screen.
void Drive::searchFurther_() {
  const Pane pane = host_.sectionPane();
  const Model model = host_.sectionModel();
  if (!pane || !model || !pane->channelInfo) return;
  // The line goes on ticking while the device answers: one search at a time.
  if (searchingFurther_) return;
  // A window without an end has nowhere to search from.
  const std::optional<Date> end = peers_.records->getDateWithTime(pane->sectionRecordEndTime);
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

void Drive::applySearchedFurther_(const Pane &pane, const Model &model, const Records &found) {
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
  peers_.records->getVideoRecordListWithNewList(found);
  peers_.records->timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  const Record record = peers_.records->getFindDataWithSelectTime(pane->sectionSelectTime);
  pane->sectionVideoRecord = record;
  if (!record) return;
  if (const std::optional<Date> at = peers_.records->getDateWithFindData(record)) {
    if (ZQTimeLineView *line = peers_.views->timeLine()) {
      line->setXOffset(peers_.records->xOffsetFromAbsDate(*at));
      line->update();
    }
  }
  const tagVEXTALTime jump =
      record->selectTime().dwYear != 0 ? record->selectTime() : record->startTime();
  jump_(pane, model, jump, isDragMargin.load(),
        [this, record] { peers_.records->locationTimeLineViewWithTime(record->startTime()); });
}

// The stream moved to `time` on the global queue, resumed with its speed
// sent again when it was held paused, then the outcome on the main queue.
void Drive::jump_(const Pane &pane, const Model &model, const tagVEXTALTime &time, bool resume,
                  std::function<void()> then) {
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
void Drive::setProgressSuccessUpdateStatusAndTimer(const Pane &pane) {
  if (!pane) return;
  pane->isSectionPlaying = true;
  pane->isSectionEnable = true;
  pane->isHasVideoFile = true;
  peers_.controls->updateBarStatus();
  observeFirstImage_();
}

void Drive::reportJump_(const Pane &pane, bool ok) {
  if (ok)
    setProgressSuccessUpdateStatusAndTimer(pane);
  else
    setProgressFailureUpdateStatusAndTimer(pane);
}

void Drive::setProgressFailureUpdateStatusAndTimer(const Pane &pane) {
  if (!pane) return;
  pane->isSectionPlaying = false;
  pane->isSectionEnable = false;
  peers_.controls->updateBarStatus();
  driveStop(timeLineTimer);
  driveStop(proofreadTimer);
}

void Drive::observeFirstImage_() {
  firstImageObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kImageNotification, [this, life = lifeWeak_](const platform::Notification &) {
        // Not from inside the delivery: the observer goes with it.
        driveOnMain(life, [this] {
          if (firstImageObserver_.active()) onFirstVideoImage();
        });
      });
}

void Drive::onFirstVideoImage() {
  firstImageObserver_.remove();
  startProofread();
  startTimeLineTimer();
}

void Drive::proofreadRecordPlayer() {
  const Pane pane = host_.sectionPane();
  const Model model = host_.sectionModel();
  if (!pane || !model) return;
  platform::DispatchQueue::global()->async([this, life = lifeWeak_, pane, model] {
    const Channel channel = pane->channelInfo;
    if (!channel || !pane->hasVideoData.load()) return;
    auto valid = std::make_shared<std::atomic<bool>>(false);
    const tagVEXTALTime at =
        model->playbackControl_GetProgess(channel, [valid](bool ok) { *valid = ok; });
    driveOnMain(life, [this, pane, valid, at] {
      if (!valid->load()) return;
      const std::optional<Date> date = peers_.records->getDateWithTime(at);
      ZQTimeLineView *const line = peers_.views->timeLine();
      if (!date || !line) return;
      line->setXOffset(peers_.records->xOffsetFromAbsDate(*date));
      line->update();
      pane->sectionSelectTime = at;
    });
  });
}

// ------------------------------------------------------------- dragging

void Drive::timeLine(ZQTimeLineView *line, QPointF, int state) {
  const Pane pane = host_.sectionPane();
  if (!pane || !line) return;
  if (state == 1 || state == 2) {
    driveStop(proofreadTimer);
    driveStop(timeLineTimer);
    peers_.fullScreen->stopHideViewTimer();
    if (pane->isRecording.load()) peers_.pictures->endRecording();
    driveStop(dragTimer);
    // A window search still running for an earlier drag plays nothing.
    ++dragSerial_;
    return;
  }
  if (state != 3) return;
  pane->sectionNowTime = driveFields(peers_.records->absDateFromXoffset(line->xOffset()));
  updateRecordBlockWithTimeline(line);
}

void Drive::updateRecordBlockWithTimeline(ZQTimeLineView *line) {
  const Pane pane = host_.sectionPane();
  if (!pane || !pane->channelInfo) return;
  const Channel channel = pane->channelInfo;
  const std::optional<Date> now = peers_.records->getDateWithTime(pane->sectionNowTime);
  if (!now) return;
  const std::optional<Date> start = peers_.records->getDateWithTime(pane->sectionRecordStartTime);
  const std::optional<Date> end = peers_.records->getDateWithTime(pane->sectionRecordEndTime);
  const bool dragged = line != nullptr;
  const uint64_t serial = dragSerial_;
  // The drag's play request is built once the search has merged its
  // recordings, on the main queue.
  auto armDragPlay = [this, life = lifeWeak_, dragged, serial, now] {
    if (!life.lock() || !dragged || serial != dragSerial_ || dragTimer) return;
    const Pane held = host_.sectionPane();
    if (!held) return;
    const auto request =
        zq_playback::zqSectionDragRequest(held->sectionVideoRecordList.snapshot(), *now);
    dragTimer =
        platform::Timer::scheduled(kDragPlayDelay, false, [this, life, request](platform::Timer &) {
          if (!life.lock()) return;
          dragTimer.reset();
          dragPlay(request);
        });
  };
  const auto check = start && end ? zq_playback::zqSectionWindowCheck(
                                        *now, *start, *end, peers_.records->halfSpan(), dragged)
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
  if (!windowQueue_) windowQueue_ = platform::DispatchQueue::serial("segment window search");
  // The screen may close while the device answers: the search reaches it
  // only through the main queue.
  const ZQSectionRecordsSearch search = peers_.records->search();
  windowQueue_->async([search, check, now, widen, armDragPlay] {
    search.queryVideoRecordWithChannelInfoBean(driveFields(check.from), driveFields(check.to),
                                               driveFields(*now),
                                               [widen](const Records &) { widen(); });
    platform::mainQueue()->async(armDragPlay);
  });
}

void Drive::dragPlay(const zq_playback::ZQSectionDragRequest &request) {
  const Pane pane = host_.sectionPane();
  const Model model = host_.sectionModel();
  if (!pane || !model || !pane->channelInfo) return;
  pane->isDraged = true;
  toDate = request.toDate;
  if (peers_.stream->takeChangingStream()) return;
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
    peers_.stream->setChangingStream(false);
    return;
  }
  const Record record = choice.record;
  pane->sectionVideoRecord = record;
  record->setSelectTime(driveFields(choice.toDate));
  pauseTime = ZQPublicUtil::getDateStringWithDate(choice.toDate);
  if (choice.movedToStart) {
    const double x = peers_.records->xOffsetFromAbsDate(choice.toDate);
    pane->xOffsetOfTimeLineView = x;
    if (ZQTimeLineView *line = peers_.views->timeLine()) {
      line->setXOffset(x);
      line->update();
    }
  }
  pane->isHasVideoFile = true;
  const bool resume = isDragMargin.load() || !pane->isSectionPlaying.load();
  jump_(pane, model, driveFields(choice.toDate), resume,
        [this] { peers_.stream->setChangingStream(false); });
}

// ------------------------------------------------------ line and marks

void Drive::updateTimeLineView() {
  const Pane pane = host_.sectionPane();
  ZQTimeLineView *const line = peers_.views->timeLine();
  if (!pane || !line) return;
  const Record current = pane->sectionVideoRecord;
  std::optional<Date> at = peers_.records->getDateWithFindData(current);
  if (!current)
    at = pane->sectionSelectTime.dwYear != 0
             ? peers_.records->getDateWithTime(pane->sectionSelectTime)
             : std::optional<Date>(platform::dateNow());
  if (at) {
    line->setXOffset(peers_.records->xOffsetFromAbsDate(*at));
    line->update();
  }
  peers_.records->timeToSpaceWithNewList(std::nullopt);
  peers_.records->timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  observeFirstImage_();
}

void Drive::timeToSpaceWithPlayDataBean(const Segment &segment) {
  ZQTimeLineView *const line = peers_.views->timeLine();
  if (!line) return;
  std::vector<double> &focus = line->focusOffsetRecordList;
  focus.clear();
  const Pane pane = host_.sectionPane();
  if (!segment || !pane) return;
  const double perSecond = line->halfHourWidth() / (pane->gradutionState.load() * 60.0);
  for (const Record &record : segment->videoRecordList.snapshot()) {
    if (!record || !record->startDate) continue;
    focus.push_back(peers_.records->xOffsetFromAbsDate(*record->startDate));
    focus.push_back(perSecond * static_cast<double>(record->timeIntervel));
  }
}

void Drive::initAssociativeProperties(const Pane &pane) {
  if (!pane) return;
  pane->isSectionEnable = false;
  pane->isSectionPlaying = false;
  pane->sectionVideoRecordList.removeAllObjects();
  peers_.controls->updateBarStatus();
  updateTimeLineView();
}

void Drive::recordCurrentPageCell() {
  const Model model = host_.sectionModel();
  const Pane pane = host_.sectionPane();
  if (!model || !pane) return;
  if (model->getStuffCellNum() > 0) {
    peers_.render->startPlay();
    if (ZQTimeLineView *line = peers_.views->timeLine()) {
      line->setXOffset(peers_.records->xOffsetFromAbsDate(platform::dateNow()));
      line->update();
    }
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
        peers_.controls->updateBarStatus();
      });
    });
  });
}

// --------------------------------------------------- speed and picker

void Drive::setSpeed() {
  stepLength();
  const Pane pane = host_.sectionPane();
  const Model model = host_.sectionModel();
  if (!pane || !pane->channelInfo || !model) return;
  const int32_t speed = pane->currentSpeed.load();
  host_.controlsCommand_([model, channel = pane->channelInfo,
                          speed] { model->playbackControl_SetSpeed(channel, speed); },
                         [this, life = lifeWeak_] {
                           if (life.lock()) startTimeLineTimer();
                         });
}

void Drive::stepLength() {
  const Pane pane = host_.sectionPane();
  ZQTimeLineView *const line = peers_.views->timeLine();
  if (pane && line)
    pane->stepLength =
        zq_playback::zqRecordingsStepLength(line->halfHourWidth(), pane->gradutionState.load());
}

// The picker shows the phone's clock: the search asks for the device's.
void Drive::searchPickedTime(const std::string &time) {
  const Pane pane = host_.sectionPane();
  const Model model = host_.sectionModel();
  if (!pane || !model) return;
  const Channel channel = pane->channelInfo;
  const auto zone = channel ? channel->previewDstTimeBean() : nullptr;
  pane->hasVideoData = false;
  const std::string start = zq_playback::zqPlaybackStartText(time, zone.get()).value_or(time);
  const ZQSectionRecordsSearch search = peers_.records->search();
  host_.controlsCommand_(
      [search, model, pane, time, start] {
        if (pane->channelInfo) model->stopPlayWithRecordCellBean(pane);
        pane->sectionVideoRecordList.removeAllObjects();
        APP_LOG_INFO("Dst::Slice Time Selector, Time Before Conversion = %s", time.c_str());
        APP_LOG_INFO("Dst::Slice Time Selector, Post-Conversion Time = %s", start.c_str());
        search.timeToSpaceWithNewList(Records{});
        search.getRecordListWithTime(start);
      },
      [this, life = lifeWeak_] {
        if (!life.lock()) return;
        peers_.controls->updateBarStatus();
        setSpeed();
      });
}
