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
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_playback {

using namespace record_manager_detail;

namespace {

std::mutex &savedSetLock() {
  static std::mutex lock;
  return lock;
}

std::optional<ZQRecordManager::SavedPaneSet> &savedSet() {
  static std::optional<ZQRecordManager::SavedPaneSet> saved;
  return saved;
}

void keepSavedSet(std::optional<ZQRecordManager::SavedPaneSet> set) {
  std::lock_guard<std::mutex> hold(savedSetLock());
  savedSet() = std::move(set);
}

YYDate rowDate(std::optional<ZQPlaybackModel::Date> date) {
  if (!date) return std::nullopt;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(*date)));
}

std::optional<ZQPlaybackModel::Date> paneDate(const YYDate &date) {
  if (!date) return std::nullopt;
  return std::chrono::duration<double>(date->time_since_epoch()).count();
}

}  // namespace

std::optional<ZQRecordManager::SavedPaneSet> ZQRecordManager::savedPaneSet() {
  std::lock_guard<std::mutex> hold(savedSetLock());
  return savedSet();
}

void ZQRecordManager::setSavedPaneSetForTesting(std::optional<SavedPaneSet> set) {
  keepSavedSet(std::move(set));
}

void ZQRecordManager::clearRecordTempFavorites() { keepSavedSet(std::nullopt); }

void ZQRecordManager::favoritesCurrentCellList() {
  const Panes panes = getRecordCellList();
  const int32_t model = static_cast<int32_t>(screenModel());
  double half = 0;
  {
    std::lock_guard<std::mutex> hold(stateLock_);
    half = searchHalfSpan_;
  }
  SavedPaneSet set;
  set.group.temp = 3;
  set.group.favoritesName = "JQViewRecordTemp";
  set.group.recordScreenNumber = model;
  set.group.currentPage = getCurrentPageNum();
  for (size_t position = 0; position < panes.size(); ++position) {
    const Pane &pane = panes[position];
    if (pane->cellStatus.load() == 0 || !pane->channelInfo) continue;
    const auto channel = pane->channelInfo;
    ZQFavoritesChannelBean row;
    row.cellIndex =
        ZQPublicUtil::sortLiveIndexWithScreenModel(static_cast<int64_t>(position), model);
    row.channelIndex = channel->channelDetailInfo()->channelIndex();
    row.channelName = channel->channelDetailInfo()->channelName();
    row.deviceId = channel->deviceId();
    row.recordingStreamType = channel->previewInfoBean()->recordingStreamType();
    row.selectTime = rowDate(pane->selectDate);
    // The window the time line shows around the play time.
    if (pane->selectDate) {
      row.recordStartDate = rowDate(*pane->selectDate - half);
      row.recordEndDate = rowDate(*pane->selectDate + half);
    }
    row.gradutionState = pane->gradutionState.load();
    row.currentSpeed = pane->currentSpeed.load();
    row.cellStatus = pane->cellStatus.load();
    row.recordType = channel->currentRecordListTpye();
    set.rows.push_back(row);
  }
  // Nothing bound: the last set stays.
  if (set.rows.empty()) return;
  keepSavedSet(std::move(set));
}

void ZQRecordManager::reloadHistoryCellList() {
  const std::optional<SavedPaneSet> set = savedPaneSet();
  if (!set) {
    APP_LOG_INFO("Reset cells with favorites=>The incoming parameter is empty");
    return;
  }
  const bool playbackSet = set->group.isRecordFavorites();
  int64_t k = playbackSet ? 0 : static_cast<int64_t>(set->rows.size());
  if (playbackSet)
    for (const auto &row : set->rows) k = std::max<int64_t>(k, row.cellIndex + 1);
  if (k <= 0) return;
  const int32_t perPage = playbackSet ? set->group.recordScreenNumber : 4;
  Panes panes;
  for (int i = 0; i < 4; ++i) panes.push_back(newEmptyPane());
  for (size_t i = 0; i < set->rows.size(); ++i) {
    const ZQFavoritesChannelBean &row = set->rows[i];
    const Channel channel = ZQChannelInfoManger::sharedInstance().channelInfoWithDeviceId(
        row.deviceId, row.channelIndex);
    if (!channel || !channel->hasPermissonType(kModelPlaybackRight)) continue;
    const int32_t at = ZQPublicUtil::sortLiveIndexWithScreenModel(
        playbackSet ? row.cellIndex : static_cast<int64_t>(i), perPage);
    if (at < 0 || at >= static_cast<int32_t>(panes.size())) continue;
    const Pane &pane = panes[static_cast<size_t>(at)];
    pane->channelInfo = channel;
    pane->cellStatus = 1;
    pane->selectDate = paneDate(row.selectTime);
    if (pane->selectDate) pane->selectTime = gregorianTime(*pane->selectDate);
    pane->queryRangeStartDate = paneDate(row.recordStartDate);
    pane->queryRangeEndDate = paneDate(row.recordEndDate);
    pane->gradutionState = row.gradutionState;
    pane->currentSpeed = row.currentSpeed;
    channel->setCurrentRecordListTpye(row.recordType);
  }
  recordCellList_.resetObjectsFromArray(panes);
}

int32_t ZQRecordManager::getFavoritesScreenNumber() {
  const std::optional<SavedPaneSet> set = savedPaneSet();
  if (!set) return -1;
  selectRecordCellWithIndex(set->group.currentPage);
  return set->group.recordScreenNumber;
}

int32_t ZQRecordManager::tempFavoritesChannelNum() {
  const std::optional<SavedPaneSet> set = savedPaneSet();
  return set ? static_cast<int32_t>(set->rows.size()) : 0;
}

}  // namespace zq_playback
