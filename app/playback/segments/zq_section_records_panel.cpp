// The segment playing screen's record search and replay: the line's
// origin and conversions, the searches, the merges of found recordings,
// the spans and the replay from the recording at a time.
#include "app/playback/segments/zq_section_records_panel.h"

#include <QPushButton>
#include <QString>
#include <mutex>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "app/playback/zq_section_playing_search.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/timer.h"

namespace {

using Records_ = ZQSectionRecordsPanel;

constexpr const char *kRecordsNoRecordingToast = "该时间点没有录像";

// Merges of the pane's list read and replace it whole: one at a time.
std::mutex &recordsListLock() {
  static std::mutex lock;
  return lock;
}

std::optional<double> recordsSeconds(const YYDate &date) {
  if (!date) return std::nullopt;
  return std::chrono::duration<double>(date->time_since_epoch()).count();
}

}  // namespace

Records_::ZQSectionRecordsPanel(QObject *parent, ZQSectionRecordsHost &host)
    : QObject(parent), host_(host) {}

Records_::~ZQSectionRecordsPanel() { life_.reset(); }

void Records_::onMain_(const std::weak_ptr<int> &life, std::function<void()> work) {
  if (platform::mainQueue()->isMainThread()) {
    if (life.lock()) work();
    return;
  }
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// ----------------------------------------------------------------- loading

void Records_::load() {
  initTimeWithDate(std::nullopt);
  const Pane pane = host_.sectionPane();
  if (!pane) return;
  const Records copy = pane->sectionVideoRecordList.snapshot();
  timeToSpaceWithNewList(copy);
  if (copy.empty()) return;
  pane->sectionRecordStartTime = copy.front()->startTime();
  pane->sectionRecordEndTime = copy.back()->stopTime();
  const ZQSectionRecordsHost::Segment segment = host_.sectionSegment();
  pane->sectionVideoRecord =
      getFindDataWithSelectTime(segment ? segment->sectionStartTime : tagVEXTALTime{});
}

// ------------------------------------------------------------ the line

void Records_::initTimeWithDate(std::optional<Date> date) {
  tagVEXTALTime t{};
  Date shown = 0;
  if (date) {
    shown = *date;
    t = ZQPublicUtil::getGregorianTimeStructWithDate(shown);
  } else {
    const ZQSectionRecordsHost::Segment segment = host_.sectionSegment();
    t = segment ? segment->sectionStartTime : tagVEXTALTime{};
    // A segment without a start shows the present day.
    shown = ZQPublicUtil::getDateWithTime(t).value_or(platform::dateNow());
  }
  peers_.search->showLabels(
      QString::asprintf("%02u:%02u:%02u", t.dwHour, t.dwMinute, t.dwSecond).toStdString(),
      QString::asprintf("%04u-%02u-%02u", t.dwYear, t.dwMonth, t.dwDay).toStdString());
  ZQTimeLineView *line = peers_.views->timeLine();
  line->setRecordModel(host_.sectionModel());
  zeroClock = zq_playback::zqRecordingsZeroClock(shown);
  line->setDelegate(peers_.drive->lineDelegate());
  line->setXOffset(xOffsetFromAbsDate(shown));
  line->update();
  peers_.drive->stepLength();
}

double Records_::xOffsetFromAbsDate(Date date) {
  const Pane pane = host_.sectionPane();
  const int32_t gradution = pane ? pane->gradutionState.load() : 30;
  return zq_playback::zqRecordingsXOffset(zeroClock, date,
                                          peers_.views->timeLine()->halfHourWidth(), gradution);
}

Records_::Date Records_::absDateFromXoffset(double x) {
  const Pane pane = host_.sectionPane();
  const int32_t gradution = pane ? pane->gradutionState.load() : 30;
  return zq_playback::zqRecordingsDateAtOffset(
      zeroClock, x, peers_.views->timeLine()->halfHourWidth(), gradution);
}

void Records_::spanChanged(double half) {
  if (half > 0) halfScreenWidthOfTime = half;
  const Pane pane = host_.sectionPane();
  ZQTimeLineView *line = peers_.views->timeLine();
  if (pane && line) pane->sectionNowTime = getTimeWithDate(absDateFromXoffset(line->xOffset()));
}

Records_::Pane Records_::updateStartAndEndTimeWithCell(const Pane &pane) {
  if (!pane) return pane;
  const double half = zq_playback::zqRecordingsHalfScreenWidthOfTime(
      zqkit::screenSize().width(), pane->gradutionState.load(),
      peers_.views->timeLine()->halfHourWidth());
  // A line not yet laid out has no scale: the window keeps its width.
  if (half > 0) halfScreenWidthOfTime = half;
  const auto d = ZQPublicUtil::getDateWithGregorianDateString(getTimeString(pane->selectTime));
  if (!d) return pane;
  pane->recordStartTime = ZQPublicUtil::getGregorianTimeStructWithDate(*d - halfScreenWidthOfTime);
  pane->recordEndTime = ZQPublicUtil::getGregorianTimeStructWithDate(*d + halfScreenWidthOfTime);
  pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(*d);
  pane->selectDate = *d;
  return pane;
}

// ------------------------------------------------------------------ search

Records_::Search Records_::search() {
  return {host_.sectionPane(), host_.sectionModel(), halfScreenWidthOfTime, this, lifeWeak_};
}

namespace {

// The pane's recordings merged with `newList`, one merge at a time.
void recordsMerge(const ZQSectionRecordsPanel::Pane &pane, const ZQFindData::List &newList) {
  if (!pane) return;
  std::lock_guard<std::mutex> hold(recordsListLock());
  QMTKSaveMutableArray<ZQFindData> &list = pane->sectionVideoRecordList;
  list.resetObjectsFromArray(zq_playback::zqSectionMergedRecordList(list.snapshot(), newList));
}

ZQSectionRecordsPanel::Record recordsAt(const ZQSectionRecordsPanel::Pane &pane,
                                        const tagVEXTALTime &time) {
  if (!pane) return nullptr;
  return zq_playback::zqSectionFindDataWithSelectTime(pane->sectionVideoRecordList.snapshot(),
                                                      time);
}

std::optional<ZQSectionRecordsPanel::Date> recordsDateOf(
    const ZQSectionRecordsPanel::Pane &pane, const ZQSectionRecordsPanel::Record &record) {
  if (!record) return std::nullopt;
  const ZQSectionRecordsPanel::Record current = pane ? pane->sectionVideoRecord : nullptr;
  return zq_playback::zqSectionDateWithFindData(*record, current.get());
}

}  // namespace

void Records_::getRecordListWithTime(const Search &search, const std::string &time) {
  if (search.life.expired()) return;
  const Pane &pane = search.pane;
  Records_ *const panel = search.panel;
  if (pane && pane->isRecording.load())
    onMain_(search.life, [panel, pane] {
      if (pane->isRecording.load()) panel->peers_.pictures->onVideoButtonClick(nullptr);
    });
  if (!ZQDeviceInfoManager::sharedInstance().canReach(
          pane && pane->channelInfo ? pane->channelInfo->deviceId() : std::string())) {
    onMain_(search.life, [panel] { panel->host_.recordsNoNetwork_(); });
    return;
  }
  startReplaybackWithTime(search, time);
}

void Records_::startReplaybackWithTime(const Search &search, const std::string &time) {
  const Pane &pane = search.pane;
  if (!pane || !pane->channelInfo) return;
  const auto window = zq_playback::zqSectionWindowAround(time, search.halfScreenWidthOfTime);
  if (!window) return;
  queryVideoRecordWithChannelInfoBean(search, window->start, window->stop, window->select, nullptr);
}

void Records_::queryVideoRecordWithChannelInfoBean(const Search &search,
                                                   const tagVEXTALTime &startTime,
                                                   const tagVEXTALTime &stopTime,
                                                   const tagVEXTALTime &selectedTime,
                                                   ListBlock compBlock) {
  const Pane &pane = search.pane;
  const Model &model = search.model;
  Records_ *const panel = search.panel;
  if (!pane || !model) return;
  const std::optional<Date> selected = ZQPublicUtil::getDateWithTime(selectedTime);
  onMain_(search.life, [panel, selected] { panel->peers_.drive->setLastQueryDate(selected); });
  const std::optional<Date> start = ZQPublicUtil::getDateWithTime(startTime);
  const std::optional<Date> stop = ZQPublicUtil::getDateWithTime(stopTime);
  const Records found =
      start && stop ? model->queryRecordListWithPlaybackCell(pane, *start, *stop) : Records{};

  if (!found.empty()) {
    pane->isHasVideoFile = true;
    recordsMerge(pane, found);
    timeToSpaceWithNewList(search, pane->sectionVideoRecordList.snapshot());
    if (compBlock) {
      compBlock(found);
      return;
    }
    const Record current = recordsAt(pane, selectedTime);
    pane->sectionVideoRecord = current;
    const std::optional<Date> at = recordsDateOf(pane, current);
    onMain_(search.life, [panel, at] {
      panel->host_.viewsOfScreen().pause->setChecked(true);
      if (at) {
        ZQTimeLineView *line = panel->peers_.views->timeLine();
        line->setXOffset(panel->xOffsetFromAbsDate(*at));
        line->update();
      }
      panel->peers_.drive->clearPauseTime();
    });
    pane->isSectionEnable = true;
    pane->isSectionPlaying = true;
    pane->sectionSelectTime = selectedTime;
    startReplayWithSpeed(search);
    return;
  }

  APP_LOG_INFO("Query failed!Error code:%i",
               pane->channelInfo ? pane->channelInfo->previewInfoBean()->lastRecordErrorCode() : 0);
  // The red line and the timers are the main thread's: the end of playback
  // is decided there.
  onMain_(search.life, [panel, pane] {
    if (!zq_playback::zqSectionEmptySearchEndsPlayback(pane->sectionVideoRecordList.snapshot(),
                                                       panel->peers_.drive->dateUnderRedLine()))
      return;
    panel->peers_.drive->stopTickAndProofread();
    pane->isSectionPlaying = false;
    pane->isSectionEnable = false;
    pane->isHasVideoFile = false;
    panel->peers_.controls->updateBarStatus();
    QMTKToast::showWithText(platform::Localizer::localizedString(kRecordsNoRecordingToast));
  });
}

void Records_::getVideoRecordListWithNewList(Records newList) {
  recordsMerge(host_.sectionPane(), newList);
}

Records_::Record Records_::getFindDataWithSelectTime(const tagVEXTALTime &time) {
  return recordsAt(host_.sectionPane(), time);
}

void Records_::startReplayWithSpeed(const Search &search) {
  const Pane &pane = search.pane;
  const Model &model = search.model;
  Records_ *const panel = search.panel;
  if (!pane || !model) return;
  const Record current = pane->sectionVideoRecord;
  const tagVEXTALTime start =
      current ? zq_playback::zqSectionReplayStartTime(*current) : pane->sectionSelectTime;
  pane->selectTime = start;
  pane->selectDate = ZQPublicUtil::getDateWithTime(start);
  // A screen closed while the device answered has stopped the pane's
  // stream: nothing starts it again.
  if (search.life.expired()) return;
  onMain_(search.life, [panel] { panel->peers_.drive->stepLength(); });
  // The model applies the pane's speed as the stream starts.
  model->startPlayWithRecordCellBean(pane);
  onMain_(search.life, [panel, start] {
    const auto &pauseTime = panel->peers_.drive->pausedAt();
    const std::string text = pauseTime ? *pauseTime : panel->getTimeString(start);
    if (const auto d = ZQPublicUtil::getDateWithGregorianDateString(text)) {
      ZQTimeLineView *line = panel->peers_.views->timeLine();
      line->setXOffset(panel->xOffsetFromAbsDate(*d));
      line->update();
    }
  });
}

void Records_::timeToSpaceWithNewList(const Search &search, const std::optional<Records> &list) {
  Records_ *const panel = search.panel;
  onMain_(search.life, [panel, list] { panel->timeToSpaceWithNewList(list); });
}

void Records_::timeToSpaceWithNewList(const std::optional<Records> &list) {
  onMain_([this, list] {
    const Pane pane = host_.sectionPane();
    if (!pane) return;
    pane->offsetRecordList.clear();
    const Channel channel = pane->channelInfo;
    const auto dst = channel ? channel->previewDstTimeBean() : nullptr;
    if (ZQPublicUtil::storage().readRecodTimeSynFlag() && dst && !dst->deviceTimeZone.empty()) {
      if (const auto d = recordsSeconds(dst->dstStartDate))
        pane->offsetDstStart = xOffsetFromAbsDate(*d);
      if (const auto d = recordsSeconds(dst->dstEndDate))
        pane->offsetDstEnd = xOffsetFromAbsDate(*d);
    }
    ZQTimeLineView *line = peers_.views->timeLine();
    if (list)
      pane->offsetRecordList = zq_playback::zqSectionSpans(*list, zeroClock, line->halfHourWidth(),
                                                           pane->gradutionState.load());
    peers_.drive->timeToSpaceWithPlayDataBean(list ? host_.sectionSegment() : nullptr);
    line->update();
  });
}

std::optional<Records_::Date> Records_::getDateWithFindData(const Record &record) {
  return recordsDateOf(host_.sectionPane(), record);
}

void Records_::locationTimeLineViewWithTime(const tagVEXTALTime &) {
  const Pane pane = host_.sectionPane();
  const std::optional<Date> at = getDateWithFindData(pane ? pane->sectionVideoRecord : nullptr);
  if (!at) return;
  onMain_([this, at] {
    ZQTimeLineView *line = peers_.views->timeLine();
    line->setXOffset(xOffsetFromAbsDate(*at));
    line->update();
  });
}

tagVEXTALTime Records_::getTimeWithDate(Date date) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(date);
}

std::string Records_::getTimeString(const tagVEXTALTime &time) {
  return zq_playback::zqSectionTimeString(time);
}

std::optional<Records_::Date> Records_::getDateWithTime(const tagVEXTALTime &time) {
  return zq_playback::zqSectionDateWithTime(time);
}

// ------------------------------------------- the search sent off the main thread

void ZQSectionRecordsSearch::getRecordListWithTime(const std::string &time) const {
  Records_::getRecordListWithTime(*this, time);
}

void ZQSectionRecordsSearch::queryVideoRecordWithChannelInfoBean(
    const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime,
    const tagVEXTALTime &selectedTime,
    std::function<void(const ZQFindData::List &)> compBlock) const {
  Records_::queryVideoRecordWithChannelInfoBean(*this, startTime, stopTime, selectedTime,
                                                std::move(compBlock));
}

void ZQSectionRecordsSearch::timeToSpaceWithNewList(
    const std::optional<ZQFindData::List> &list) const {
  Records_::timeToSpaceWithNewList(*this, list);
}
