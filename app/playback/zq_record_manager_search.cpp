#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_month_search.h"
#include "app/playback/zq_record_paths.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_record_query.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_playback {

using namespace record_manager_detail;

void ZQRecordManager::addRecordCellListWithChannelInfoList(const std::vector<Channel> &channels,
                                                           const std::string &selectTime,
                                                           bool isSingleChannel, int64_t index) {
  const int32_t model = static_cast<int32_t>(screenModel());
  int64_t position = index;
  for (const Channel &channel : channels) {
    if (!channel) continue;
    channel->previewInfoBean()->setLastErrorCode(0);
    bool held = false;
    for (const Pane &pane : getRecordCellList())
      if (pane->channelInfo && pane->channelInfo->isSame(*channel)) held = true;
    if (held) continue;
    if (isSingleChannel) position = ZQPublicUtil::sortLiveIndexWithScreenModel(position, model);
    const Panes panes = getRecordCellList();
    for (int64_t p = position; p < static_cast<int64_t>(panes.size()); ++p) {
      const int32_t at = ZQPublicUtil::sortLiveIndexWithScreenModel(p, model);
      if (at < 0 || static_cast<size_t>(at) >= panes.size()) continue;
      const Pane &pane = panes[static_cast<size_t>(at)];
      if (pane->cellStatus.load() != 0) continue;
      pane->cellStatus = 1;
      pane->channelInfo = channel;
      if (auto device = pane->deviceInfo())
        channel->previewInfoBean()->setRecordingStreamType(device->recordingStreamType());
      pane->isEnable = false;
      resetRecordCellBean(pane, selectTime);
      break;
    }
  }
}

void ZQRecordManager::resetRecordCellBean(const Pane &pane, const std::string &selectTime) {
  const auto date = ZQPublicUtil::getDateWithGregorianDateString(selectTime);
  if (!pane || !date) return;
  pane->queryRangeStartDate = *date - kModelRecordWindow;
  pane->queryRangeEndDate = *date + kModelRecordWindow;
  pane->selectDate = *date;
}

ZQFindData::List ZQRecordManager::searchWindow(const Pane &pane, Date start, Date end) {
  ZQFindData::List found;
  const auto channel = pane->channelInfo;
  const auto device = pane->deviceInfo();
  if (!channel) return found;
  if (!device) {
    channel->previewInfoBean()->setLastErrorCode(kModelNoDevice);
    return found;
  }
  ZQRecordPathCalls::current().query(recordPathOfDevice(*device), found, channel, device,
                                     gregorianTime(start), gregorianTime(end));
  return found;
}

std::shared_ptr<ZQFindData> ZQRecordManager::findDataForPane(ZQRecordingViewDataBean &pane) {
  const auto list = pane.videoRecordList.snapshot();
  if (!pane.selectDate) return list.empty() ? nullptr : list.back();
  const Date at = *pane.selectDate;
  for (const auto &seg : list) {
    if (seg->startDate && seg->stopDate && *seg->startDate < at && at < *seg->stopDate) {
      seg->setSelectTime(gregorianTime(at));
      return seg;
    }
  }
  for (const auto &seg : list) {
    if (seg->startDate && *seg->startDate >= at) {
      pane.selectDate = *seg->startDate;  // on to the next recording
      return seg;
    }
  }
  return list.empty() ? nullptr : list.back();
}

void ZQRecordManager::queryVideoRecordWithCellBean(const Pane &pane) {
  if (!pane) return;
  double half = 0;
  {
    std::lock_guard<std::mutex> hold(stateLock_);
    half = searchHalfSpan_;
  }
  const auto selected = pane->selectDate;
  const ZQFindData::List found =
      selected ? searchWindow(pane, *selected - half, *selected + half) : ZQFindData::List{};
  if (found.empty()) {
    pane->isHasVideoFile = false;
    callCompletion(pane);
    return;
  }
  pane->queryRangeStartDate = *selected - half;
  pane->queryRangeEndDate = *selected + half;
  pane->videoRecordList.addObjectsFromArray(found);
  pane->videoRecord = findDataForPane(*pane);
  pane->isHasVideoFile = true;
  const auto segment = pane->videoRecord;
  if (segment && segment->stopDate && pane->selectDate && *pane->selectDate <= *segment->stopDate) {
    startPlayWithRecordCellBean(pane);
    return;
  }
  pane->isHasVideoFile = false;
  callCompletion(pane);
}

void ZQRecordManager::checkRecordListWithPlaybackCell(const Pane &pane, Date selectDate,
                                                      Date startDate, Date endDate,
                                                      ListBlock completed) {
  if (!pane || !pane->channelInfo) return;
  if (!pane->queryRangeStartDate) pane->queryRangeStartDate = selectDate;
  if (!pane->queryRangeEndDate) pane->queryRangeEndDate = selectDate;
  const auto preview = pane->channelInfo->previewInfoBean();
  ZQFindData::List fresh;
  if (startDate < *pane->queryRangeStartDate) {
    const auto left = searchWindow(pane, startDate, *pane->queryRangeStartDate);
    fresh.insert(fresh.end(), left.begin(), left.end());
    if (preview->lastErrorCode() == 0) pane->queryRangeStartDate = startDate;
  }
  if (endDate > *pane->queryRangeEndDate) {
    const auto right = searchWindow(pane, *pane->queryRangeEndDate, endDate);
    fresh.insert(fresh.end(), right.begin(), right.end());
    if (preview->lastErrorCode() == 0) pane->queryRangeEndDate = endDate;
  }
  if (!fresh.empty()) {
    // New records that begin first go before the old ones.
    const auto old = pane->videoRecordList.snapshot();
    const Date oldFirst = old.empty() || !old.front()->startDate ? 0 : *old.front()->startDate;
    const Date newFirst = fresh.front()->startDate.value_or(0);
    if (oldFirst >= newFirst) {
      ZQFindData::List merged = fresh;
      merged.insert(merged.end(), old.begin(), old.end());
      pane->videoRecordList.resetObjectsFromArray(merged);
    } else {
      pane->videoRecordList.addObjectsFromArray(fresh);
    }
  }
  if (completed) completed(fresh);
}

void ZQRecordManager::checkRecordsWithPlaybackCell(const Pane &pane, Date selectDate,
                                                   Date startDate, Date endDate,
                                                   bool isNeedSetPragress, ListBlock compBlock) {
  if (!pane || !pane->channelInfo) return;
  const auto channel = pane->channelInfo;
  const bool covered = listCovers(pane->videoRecordList.snapshot(), selectDate);
  if (covered && isNeedSetPragress && holdsPlaybackHandle(*channel->previewInfoBean()))
    playbackControl_SetProgress(channel, gregorianTime(selectDate));
  checkRecordListWithPlaybackCell(
      pane, selectDate, startDate, endDate, [&](const ZQFindData::List &fresh) {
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
