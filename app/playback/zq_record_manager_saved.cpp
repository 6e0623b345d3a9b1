/*
 * Saves the playback panes as one temporary group plus a row per bound pane, and later rebuilds
 * four panes from those rows. Saving runs from the pane list through the group insert to the row
 * insert, while restoring reads the group first, because its rowid is the key to the rows. Every
 * access takes its stores from one locked slot, which falls back to the app's shared ones.
 * Deleting the set or changing a device's stream type works on the tables alone, so neither needs
 * the panes.
 */
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_saved_seam.h"
#include "app/playback/zq_record_manager_support.h"

#include <algorithm>
#include <chrono>

#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/logger.h"

namespace zq_playback {

using namespace record_manager_detail;

namespace {

struct SavedStores {
  ZQFavoritesDao *groups = nullptr;
  ZQFavoritesChannelDao *channels = nullptr;
};

// Guards the slot, not the stores: callers copy the two pointers under it and query after it is
// released.
std::mutex &savedStoresLock() {
  static std::mutex lock;
  return lock;
}

SavedStores &savedStoresSlot() {
  static SavedStores slot;
  return slot;
}

// The stores in use: a test's, else the app's.
SavedStores savedStores() {
  std::lock_guard<std::mutex> hold(savedStoresLock());
  SavedStores s = savedStoresSlot();
  if (!s.groups) s.groups = &ZQFavoritesDao::sharedInstance();
  if (!s.channels) s.channels = &ZQFavoritesChannelDao::sharedInstance();
  return s;
}

// Pane dates are seconds since the epoch as a double, and rows hold system clock points. No date
// stays no date, and a fraction finer than the clock's tick is cut off.
YYDate savedRowDate(std::optional<ZQPlaybackModel::Date> date) {
  if (!date) return std::nullopt;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(*date)));
}

std::optional<ZQPlaybackModel::Date> savedPaneDate(const YYDate &date) {
  if (!date) return std::nullopt;
  return std::chrono::duration<double>(date->time_since_epoch()).count();
}

// The saved set's group and rows; no group: no set.
struct SavedSet {
  ZQFavoritesDao::Group group;
  std::vector<ZQFavoritesChannelDao::Channel> rows;
};

// Without a group the rows stay empty, so a caller that only counts them needs no check of its
// own.
SavedSet savedSetOf(const SavedStores &stores) {
  SavedSet set;
  set.group = stores.groups->queryRecordTempFavorites();
  if (set.group) set.rows = stores.channels->queryFavoritesChannelByFavoritesId(set.group->rowid);
  return set;
}

class ZQSavedPaneSetSeam : public ::ZQRecordManager {
 public:
  void clearRecordTempFavorites() override {
    // The qualified name matters: unqualified, the call would find this override and recurse
    // without end.
    zq_playback::ZQRecordManager::clearRecordTempFavorites();
  }
};

}  // namespace

std::shared_ptr<::ZQRecordManager> zqRecordManagerSavedSeam() {
  return std::make_shared<ZQSavedPaneSetSeam>();
}

// The pointers are kept without ownership, so the stores must outlive their use here. A null for
// either one brings back the app's own store for that one.
void ZQRecordManager::useFavoritesStores(ZQFavoritesDao *groups, ZQFavoritesChannelDao *channels) {
  std::lock_guard<std::mutex> hold(savedStoresLock());
  savedStoresSlot() = {groups, channels};
}

void ZQRecordManager::clearRecordTempFavorites() {
  const SavedStores stores = savedStores();
  const auto group = stores.groups->queryRecordTempFavorites();
  if (!group) return;
  // Rows go first, by the rowid read above; once the group is deleted, nothing here could find
  // them.
  stores.channels->deleteFavoritesChannelWithFavoritesId(group->rowid);
  stores.groups->deleteRecordTempFavorites();
}

void ZQRecordManager::updateHistoryCellListLiveStreamType2AutoFavorites(
    int32_t streamType, const std::string &deviceId) {
  const SavedStores stores = savedStores();
  const SavedSet set = savedSetOf(stores);
  if (!set.group) return;
  for (const auto &row : set.rows)
    if (row->deviceId == deviceId) row->recordingStreamType = streamType;
  // The rows keep their keys: written back in place.
  stores.channels->insertFavoritesChannelList(set.rows, *set.group);
}

void ZQRecordManager::favoritesCurrentCellList() {
  const Panes panes = getRecordCellList();
  // Nothing bound: the last set stays.
  if (std::none_of(panes.begin(), panes.end(),
                   [](const Pane &p) { return p->cellStatus.load() != 0; }))
    return;
  const SavedStores stores = savedStores();
  // The old set's rows are removed while its group can still be queried for the rowid they hang
  // on.
  if (const auto old = stores.groups->queryRecordTempFavorites())
    stores.channels->deleteFavoritesChannelWithFavoritesId(old->rowid);
  auto group = std::make_shared<ZQFavoritesBean>();
  group->recordScreenNumber = static_cast<int32_t>(screenModel());
  group->currentPage = getCurrentPageNum();
  if (!stores.groups->insertRecordTempFavorites(group)) {
    APP_LOG_INFO("Save cells to favorites=>the group was not written");
    return;
  }
  saveChannelListWithFavorites(*group);
}

void ZQRecordManager::saveChannelListWithFavorites(const ZQFavoritesBean &group) {
  const Panes panes = getRecordCellList();
  const int32_t model = static_cast<int32_t>(screenModel());
  std::vector<ZQFavoritesChannelDao::Channel> rows;
  for (size_t position = 0; position < panes.size(); ++position) {
    const Pane &pane = panes[position];
    const Channel channel = pane->channelInfo;
    if (pane->cellStatus.load() == 0 || !channel) continue;
    auto row = std::make_shared<ZQFavoritesChannelBean>();
    // The row keeps a display position, not the pane's index: with four panes, panes 0, 1, 2, 3
    // are written as 0, 2, 1, 3.
    row->cellIndex =
        ZQPublicUtil::sortLiveIndexWithScreenModel(static_cast<int64_t>(position), model);
    row->channelIndex = channel->channelDetailInfo()->channelIndex();
    row->channelName = channel->channelDetailInfo()->channelName();
    row->deviceId = channel->deviceId();
    row->recordingStreamType = channel->previewInfoBean()->recordingStreamType();
    row->selectTime = savedRowDate(pane->selectDate);
    // The span the time line shows around the play time.
    if (pane->selectDate) {
      // Half the span goes to each side: a 6,750 s span at 08:00:00 gives 07:03:45 to 08:56:15. A
      // pane without a date leaves both ends unset.
      const double half = screenSpanOfTime(pane->gradutionState.load()) / 2;
      row->recordStartDate = savedRowDate(*pane->selectDate - half);
      row->recordEndDate = savedRowDate(*pane->selectDate + half);
    }
    row->gradutionState = pane->gradutionState.load();
    row->currentSpeed = pane->currentSpeed.load();
    row->cellStatus = pane->cellStatus.load();
    row->recordType = channel->currentRecordListTpye();
    rows.push_back(row);
  }
  savedStores().channels->insertFavoritesChannelList(rows, group);
}

void ZQRecordManager::reloadHistoryCellList() {
  const SavedSet set = savedSetOf(savedStores());
  if (!set.group) {
    APP_LOG_INFO("Reset cells with favorites=>The incoming parameter is empty");
    return;
  }
  const bool playbackSet = set.group->isRecordFavorites();
  // k only tells whether there is anything to place: the highest cellIndex plus one, or the row
  // count for a group that is not a playback set. The sum is widened to 64 bits so the largest
  // index cannot overflow.
  int64_t k = playbackSet ? 0 : static_cast<int64_t>(set.rows.size());
  if (playbackSet)
    for (const auto &row : set.rows) k = std::max<int64_t>(k, int64_t{row->cellIndex} + 1);
  if (k <= 0) return;
  const int32_t perPage = playbackSet ? set.group->recordScreenNumber : 4;
  Panes panes;
  for (int i = 0; i < 4; ++i) panes.push_back(newEmptyPane());
  const ZQChannelInfoManger &known = *ZQChannelInfoManger::shareInstance();
  for (size_t i = 0; i < set.rows.size(); ++i) {
    const ZQFavoritesChannelBean &row = *set.rows[i];
    const Channel channel = known.channelInfoWithDeviceId(row.deviceId, row.channelIndex);
    if (!channel || !channel->hasPermissonType(kModelPlaybackRight)) continue;
    // The same mapping as in the save turns a display position back into a pane index, since with
    // four panes it only swaps 1 and 2. Groups that are not playback sets use the row's order
    // instead of its cellIndex.
    const int32_t at = ZQPublicUtil::sortLiveIndexWithScreenModel(
        playbackSet ? row.cellIndex : static_cast<int64_t>(i), perPage);
    // Only four panes are built, so a row such as cellIndex 5 is dropped.
    if (at < 0 || at >= static_cast<int32_t>(panes.size())) continue;
    const Pane &pane = panes[static_cast<size_t>(at)];
    pane->channelInfo = channel;
    pane->selectDate = savedPaneDate(row.selectTime);
    if (pane->selectDate) pane->selectTime = gregorianTime(*pane->selectDate);
    pane->queryRangeStartDate = savedPaneDate(row.recordStartDate);
    pane->queryRangeEndDate = savedPaneDate(row.recordEndDate);
    pane->gradutionState = row.gradutionState;
    pane->currentSpeed = row.currentSpeed;
    pane->cellStatus = row.cellStatus;
    // The record type belongs to the channel, so it changes for everything that shares this
    // channel object.
    channel->setCurrentRecordListTpye(row.recordType);
  }
  // The list is replaced only once the new panes are filled; the early returns above leave the
  // current panes untouched.
  recordCellList_.resetObjectsFromArray(panes);
}

// More than a getter: it also selects the pane at the saved currentPage. Without a set it answers
// -1 and leaves the selection alone.
int32_t ZQRecordManager::getFavoritesScreenNumber() {
  const auto group = savedStores().groups->queryRecordTempFavorites();
  if (!group) return -1;
  selectRecordCellWithIndex(group->currentPage);
  return group->recordScreenNumber;
}

// Counts stored rows, including those a restore would skip, such as a channel no longer known.
int32_t ZQRecordManager::tempFavoritesChannelNum() {
  return static_cast<int32_t>(savedSetOf(savedStores()).rows.size());
}

}  // namespace zq_playback
