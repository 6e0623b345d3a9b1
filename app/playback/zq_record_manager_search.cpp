/*
 * Finds the recordings around a pane's selected time and decides which segment the pane plays
 * from. Binding puts a channel into an empty pane and sets its selected time and first query
 * window. A search then asks the ZQRecordQuery for the span the time line shows, merges the answer
 * into the pane's record list, picks a segment from that list, and either starts playing or
 * reports the pane. The window checks add to the same list later and seek once it covers the
 * wanted time. Both work on a pane that already has its channel.
 */
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_support.h"

#include <algorithm>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_record_choice.h"
#include "app/playback/zq_record_query.h"
#include "app/playback/zq_record_start_time.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/localizer.h"

namespace zq_playback {

using namespace record_manager_detail;

// ---- the playing time (the model's interface, shared with the fakes)

std::shared_ptr<ZQFindData> ZQPlaybackModel::getFindDataWithSelectTime(const tagVEXTALTime &time) {
  const Pane pane = getSelectRecordCell();
  const std::optional<Date> at = ZQPublicUtil::getDateWithTime(time);
  if (!pane) return nullptr;
  const ZQFindData::List list = pane->videoRecordList.snapshot();
  // A time that gives no date falls back on the last record. Unlike the lookup by pane below, this
  // one leaves the pane's selectDate alone.
  if (!at) return list.empty() ? nullptr : list.back();
  const ZQRecordChoice choice = zqRecordChoiceAt(list, *at);
  if (choice.kind == ZQRecordChoice::Inside) choice.record->setSelectTime(time);
  return choice.record;
}

void ZQPlaybackModel::getVideoRecordListWithNewList(const ZQFindData::List &newList) {
  if (const Pane pane = getSelectRecordCell()) ZQRecordQuery::addNewRecordList(newList, *pane);
}

bool ZQPlaybackModel::inRecordList(const ZQFindData::List &list, Date selectDate) {
  return listCovers(list, selectDate);
}

std::optional<ZQPlaybackModel::Date> ZQPlaybackModel::getDateWithTime(const tagVEXTALTime &time) {
  // The fields go in without zero padding, so 5 March 2024, 09:05:07 is parsed from "2024-3-5
  // 9:5:7". All-zero fields give no date.
  return ZQPublicUtil::getDateWithGregorianDateString(
      platform::stringWithFormat("%i-%i-%i %i:%i:%i", time.dwYear, time.dwMonth, time.dwDay,
                                 time.dwHour, time.dwMinute, time.dwSecond));
}

// ---- the record-list query and the time line

void ZQRecordManager::setChecker(std::shared_ptr<ZQRecordQuery> checker) {
  // A null checker puts a fresh ZQRecordQuery in place, so the searches still have one to ask.
  checker_ = checker ? std::move(checker) : std::make_shared<ZQRecordQuery>();
}

double ZQRecordManager::screenSpanOfTime(int32_t gradutionState) {
  TimeLineWidths widths;
  TimeLineBlock timeLine;
  {
    // Only the copy is made under the lock. The block is foreign code and runs after the release,
    // so it may call back into the model without a deadlock on stateLock_.
    std::lock_guard<std::mutex> hold(stateLock_);
    timeLine = timeLine_;
  }
  if (timeLine) widths = timeLine();
  // Widths not laid out yet would give a zero span or a division by zero, so the window used at
  // binding stands in.
  if (widths.screenWidth <= 0 || widths.halfHourWidth <= 0) return 2 * kModelRecordWindow;
  // Seconds across the whole screen: a width of 375 with 100 per half hour and a gradution of 30
  // gives 375 * 60 * 30 / 100 = 6750.
  return widths.screenWidth * 60 * gradutionState / widths.halfHourWidth;
}

// ---- binding

void ZQRecordManager::addRecordCellListWithChannelInfoList(const std::vector<Channel> &channels,
                                                           const std::string &selectTime,
                                                           bool isSingleChannel, int64_t index) {
  const int32_t model = static_cast<int32_t>(screenModel());
  int64_t position = index;
  for (const Channel &channel : channels) {
    if (!channel) continue;
    // The error is cleared even for a channel that a pane already holds and that is skipped below.
    channel->previewInfoBean()->setLastErrorCode(0);
    bool held = false;
    for (const Pane &pane : getRecordCellList())
      if (pane->channelInfo && pane->channelInfo->isSame(*channel)) held = true;
    if (held) continue;
    if (isSingleChannel) position = ZQPublicUtil::sortLiveIndexWithScreenModel(position, model);
    // In a grid each channel starts from the same index; bindChannelInfo moves on past the panes
    // filled by the channels before it.
    bindChannelInfo(channel, position, selectTime, isSingleChannel);
  }
}

bool ZQRecordManager::bindChannelInfo(const Channel &channel, int64_t startIndex,
                                      const std::string &selectTime, bool isSingleChannel) {
  if (!channel) return false;
  const int32_t model = static_cast<int32_t>(screenModel());
  const Panes panes = getRecordCellList();
  // Walks display positions, not pane indexes: each p is mapped to the pane shown there under the
  // current screen model. Positions before startIndex are not tried, so the result can be false
  // while an earlier pane is empty.
  for (int64_t p = std::max<int64_t>(startIndex, 0); p < static_cast<int64_t>(panes.size()); ++p) {
    const int32_t at = ZQPublicUtil::sortLiveIndexWithScreenModel(p, model);
    if (at < 0 || static_cast<size_t>(at) >= panes.size()) continue;
    const Pane &pane = panes[static_cast<size_t>(at)];
    if (pane->cellStatus.load() != 0) continue;
    pane->cellStatus = 1;
    pane->channelInfo = channel;
    // Set from the picked text first; resetRecordCellBean replaces it with the converted time, but
    // returns early if its text gives no date.
    pane->selectDate = ZQPublicUtil::getDateWithGregorianDateString(selectTime);
    const Device device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
    pane->setDeviceInfo(device);
    if (device) channel->previewInfoBean()->setRecordingStreamType(device->recordingStreamType());
    pane->isEnable = false;
    // Only a grid binding is moved by the summer times; a single channel keeps the picked time as
    // it is.
    resetRecordCellBean(
        pane, isSingleChannel ? selectTime : getDstNowtimeWithselectTime(selectTime, device));
    return true;
  }
  return false;
}

void ZQRecordManager::resetRecordCellBean(const Pane &pane, const std::string &selectTime) {
  const auto date = ZQPublicUtil::getDateWithGregorianDateString(selectTime);
  if (!pane || !date) return;
  pane->queryRangeStartDate = *date - kModelRecordWindow;
  pane->queryRangeEndDate = *date + kModelRecordWindow;
  pane->selectDate = *date;
}

std::string ZQRecordManager::getDstNowtimeWithselectTime(const std::string &selectTime,
                                                         const Device &device) {
  APP_LOG_INFO("Dst::Playback time selector, pre-conversion Time = %@", selectTime);
  const auto zone = device ? device->localZoneAndDstTimeBean() : nullptr;
  // Without a converted text the picked one is used unchanged, so the caller gets a start time in
  // either case.
  const std::string converted = zqPlaybackStartText(selectTime, zone.get()).value_or(selectTime);
  APP_LOG_INFO("Dst::Playback time selector, post-conversion time = %@", converted);
  return converted;
}

// ---- the search of a pane and the segment it plays

std::shared_ptr<ZQFindData> ZQRecordManager::getFindDataWithRecordCellBean(const Pane &pane) {
  if (!pane) return nullptr;
  const ZQFindData::List list = pane->videoRecordList.snapshot();
  if (!pane->selectDate) return list.empty() ? nullptr : list.back();
  const ZQRecordChoice choice = zqRecordChoiceAt(list, *pane->selectDate);
  // Only a time inside the segment is noted on it; for other choices the segment's selectTime
  // stays as it was.
  if (choice.kind == ZQRecordChoice::Inside)
    choice.record->setSelectTime(gregorianTime(*pane->selectDate));
  if (choice.kind == ZQRecordChoice::Next)
    pane->selectDate = *choice.record->startDate;  // on to the next recording
  return choice.record;
}

void ZQRecordManager::queryVideoRecordWithCellBean(const Pane &pane) {
  if (!pane) return;
  // Copied before the search, because picking a segment can move selectDate to a later start, and
  // the query range must stay centred on the time asked for.
  const std::optional<Date> selected = pane->selectDate;
  const double half = screenSpanOfTime(pane->gradutionState.load()) / 2;
  const auto query = checker();
  ZQFindData::List found;
  if (selected && pane->channelInfo && query)
    found = query->queryRecordListWithPlaybackCell(pane, *selected - half, *selected + half);
  // Also reached without a selected time, channel or query. Past this point selected is therefore
  // set, which the range below relies on.
  if (found.empty()) {
    pane->isHasVideoFile = false;
    callCompletion(pane);
    return;
  }
  pane->queryRangeStartDate = *selected - half;
  pane->queryRangeEndDate = *selected + half;
  // The merge must come before the pick, which reads the pane's list and not found.
  ZQRecordQuery::addNewRecordList(found, *pane);
  pane->videoRecord = getFindDataWithRecordCellBean(pane);
  pane->isHasVideoFile = true;
  const auto segment = pane->videoRecord;
  // After the last recording the pick still returns that recording, so its stop is compared with
  // the time: 13:10 against a stop of 13:00 does not start.
  if (segment && segment->stopDate && pane->selectDate && *pane->selectDate <= *segment->stopDate) {
    startPlayWithRecordCellBean(pane);
    return;
  }
  // Every segment ends before the selected time.
  pane->isHasVideoFile = false;
  callCompletion(pane);
}

// ---- the window checks

void ZQRecordManager::checkRecordListWithPlaybackCell(const Pane &pane, Date selectDate,
                                                      Date startDate, Date endDate,
                                                      ListBlock completed) {
  if (const auto query = checker())
    query->checkRecordListWithPlaybackCell(pane, selectDate, startDate, endDate, completed);
}

void ZQRecordManager::checkRecordsWithPlaybackCell(const Pane &pane, Date selectDate,
                                                   Date startDate, Date endDate,
                                                   bool isNeedSetPragress, ListBlock compBlock) {
  const auto query = checker();
  if (!pane || !pane->channelInfo || !query) return;
  const auto channel = pane->channelInfo;
  // Taken before the check, which can add records to this list; afterwards it could not be told
  // whether the time was covered all along.
  const bool covered = listCovers(pane->videoRecordList.snapshot(), selectDate);
  if (covered && isNeedSetPragress && holdsPlaybackHandle(*channel->previewInfoBean()))
    playbackControl_SetProgress(channel, gregorianTime(selectDate));
  query->checkRecordListWithPlaybackCell(
      pane, selectDate, startDate, endDate, [&](const ZQFindData::List &fresh) {
        // Seeks only when the new records brought the coverage, so a time covered before is not
        // sought twice. This path depends on neither isNeedSetPragress nor an open handle.
        if (!fresh.empty() && !covered && listCovers(pane->videoRecordList.snapshot(), selectDate))
          playbackControl_SetProgress(channel, gregorianTime(selectDate));
        if (compBlock) compBlock(fresh);
      });
}

// ------------------------------------------------ segment playing search

ZQFindData::List ZQRecordManager::queryRecordListWithPlaybackCell(const Pane &pane, Date startDate,
                                                                  Date endDate) {
  const std::shared_ptr<ZQRecordQuery> query = checker_;
  return query ? query->queryRecordListWithPlaybackCell(pane, startDate, endDate)
               : ZQFindData::List{};
}

}  // namespace zq_playback
