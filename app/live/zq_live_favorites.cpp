/*
 * Turns the live grid's panes into stored channel rows, and stored rows back into panes. Saving
 * stores the group first, because its rows are keyed by the row id it gets, then writes a row for
 * each pane marked as holding a channel. Restoring sizes a new list in whole pages, finds or
 * builds a channel for each row that fits, and hands the finished list over in one call. Positions
 * are reordered on the way out and back, so the two mappings must stay matched.
 */
#include "app/live/zq_live_favorites.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/logger.h"

namespace {

// Seconds since `start`, for the timing lines on standard output.
double liveFavoritesSecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A null pane counts as empty. The status decides, not `channelInfo`, so callers that use the
// channel still check that pointer.
bool liveFavoritesHoldsChannel(const ZQLiveFavorites::Cell &cell) {
  return cell && cell->cellStatus.load() != 0;
}

std::vector<ZQLiveFavorites::Cell> liveFavoritesEmptyCells(int32_t count, bool autoChange) {
  std::vector<ZQLiveFavorites::Cell> cells;
  for (int32_t i = 0; i < count; ++i) {
    auto cell = std::make_shared<ZQLiveCellBean>();
    cell->isAutoChangeStream = autoChange;
    cells.push_back(std::move(cell));
  }
  return cells;
}

// A bound on the panes a stored group can ask for: a damaged row's pane
// index or pane count would otherwise make billions of panes.
constexpr int64_t kLiveFavoritesMaxPanes = 1024;

// A group that is not live is laid out in row order and does not use `cellIndex`, so its rows
// always fit. In a live group 0 and 1023 fit, -3 and 1024 do not.
bool liveFavoritesFits(const ZQFavoritesChannelBean &row, bool live) {
  return !live || (row.cellIndex >= 0 && row.cellIndex < kLiveFavoritesMaxPanes);
}

}  // namespace

ZQLiveFavorites::Stores ZQLiveFavorites::Stores::shared() {
  return {ZQFavoritesDao::sharedInstance(), ZQFavoritesChannelDao::sharedInstance(),
          ZQAppStorage::sharedInstance()};
}

ZQLiveFavorites::ZQLiveFavorites(ZQLiveFavoritesPanes &panes, ZQLiveFavoritesDevices &devices,
                                 Stores stores)
    : panes_(panes), devices_(devices), stores_(stores) {}

// Hands out a copy of the shared pointer, so the caller's group stays alive if another thread
// replaces the current one. The lock covers the pointer, not the group's fields.
ZQLiveFavorites::Group ZQLiveFavorites::currentFavorites() const {
  std::lock_guard<std::mutex> g(currentLock_);
  return currentFavorites_;
}

void ZQLiveFavorites::setCurrentFavorites(Group group) {
  std::lock_guard<std::mutex> g(currentLock_);
  currentFavorites_ = std::move(group);
}

// ------------------------------------------------------------- saving

bool ZQLiveFavorites::favoritesWithName(const std::string &name) {
  if (stores_.groups.existFavoritesName(name)) {
    QMTKToast::showErrorWithText("收藏名称已存在");
    return false;
  }
  auto group = std::make_shared<ZQFavoritesBean>();
  group->favoritesName = name;
  group->liveScreenNumber = panes_.screenModel();
  if (!stores_.groups.insertFavorites(group) || group->rowid == 0) {
    QMTKToast::showErrorWithText("收藏失败");
    return false;
  }
  // Must come before the rows are saved: saveChannelListWithFavorites marks the panes' channels
  // with the group only when it is the current one.
  setCurrentFavorites(group);
  saveChannelListWithFavorites(group);
  QMTKToast::showWithText("收藏成功");
  return true;
}

// `position` counts over every page, and `cellIndex` stores it reordered: with 4 panes 1 becomes
// 2, with 12 panes 13 becomes 15. resetLiveCellWithFavorites has to undo exactly this mapping.
ZQLiveFavorites::Row ZQLiveFavorites::rowForCell(const ZQLiveCellBean &cell, int32_t position,
                                                 int32_t screenModel, int32_t shownRowid) {
  auto row = std::make_shared<ZQFavoritesChannelBean>();
  row->cellIndex = (screenModel == 6 || screenModel == 12)
                       ? ZQPublicUtil::sortLiveIndexWithScreenNewModel(position, screenModel)
                       : ZQPublicUtil::sortLiveIndexWithScreenModel(position, screenModel);
  // The group shown at the time of saving, 0 for none; getFavoritesButtonStates needs it non-zero
  // in every row.
  row->favoritesRowid = shownRowid;
  row->isMicro = cell.isMicro.load();
  row->isLandScreen = panes_.isLandScreen();
  const Channel &channel = cell.channelInfo;
  if (!channel) return row;
  row->deviceId = channel->deviceId();
  row->allowDistribution = channel->allowDistribution();
  if (auto detail = channel->channelDetailInfo()) {
    row->channelIndex = detail->channelIndex();
    row->channelName = detail->channelName();
    row->isSupportPTZ = detail->isSupportPTZ();
    row->demoChannelurl = detail->demoChannelurl();
  }
  if (auto preview = channel->previewInfoBean()) row->liveStreamType = preview->liveStreamType();
  if (auto device = devices_.deviceInfoByDeviceId(row->deviceId)) {
    row->isHNVRChannel = device->isHNVRDevice();
    row->sdkType = device->sdkType();
    if (device->DVRType() == 2) {
      auto vms = devices_.inVmsChannelInfoBeanByVmsDeviceId(device->deviceId(), row->channelIndex);
      row->vmsChannelType = (vms && vms->deviceType() != 0) ? 1 : channel->isVmsUnderIPC();
    }
  }
  return row;
}

void ZQLiveFavorites::saveChannelListWithFavorites(const Group &group) {
  // A group that was never stored has no row id: rows written for it would
  // carry `fid` 0 and be counted as nobody's group.
  if (!group || group->rowid == 0) return;
  const auto shown = stores_.settings.readLiveFavorites();
  const int32_t shownRowid = shown ? shown->rowid : 0;
  const int32_t screenModel = panes_.screenModel();
  const bool isCurrent = group == currentFavorites();
  std::vector<Row> rows;
  const auto cells = panes_.liveCellList();
  // Empty panes are skipped but still counted, so `i` stays the list position: with panes 1 and 6
  // held, rows are built for 1 and 6, not 0 and 1.
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!liveFavoritesHoldsChannel(cells[i])) continue;
    if (isCurrent && cells[i]->channelInfo) cells[i]->channelInfo->setFavorites(group);
    rows.push_back(rowForCell(*cells[i], static_cast<int32_t>(i), screenModel, shownRowid));
  }
  stores_.channels.insertFavoritesChannelList(rows, *group);
}

bool ZQLiveFavorites::isStuffCellList() const {
  const auto cells = panes_.liveCellList();
  return std::any_of(cells.begin(), cells.end(), liveFavoritesHoldsChannel);
}

// Kind 2 replaces the automatic group, any other kind the temporary one. The printed times all run
// from the same start, so each includes the steps before it.
void ZQLiveFavorites::saveKind(int kind) {
  const auto start = std::chrono::steady_clock::now();
  const bool isAuto = kind == 2;
  auto old = isAuto ? stores_.groups.queryAutoFavorites() : stores_.groups.queryTempFavorites();
  if (isAuto)
    std::printf("L-------> queryAutoFavorites use time : %lf \n", liveFavoritesSecondsSince(start));
  if (old) stores_.channels.deleteFavoritesChannelWithFavoritesId(old->rowid);
  if (isAuto)
    std::printf("L-------> deleteFavorites use time : %lf \n", liveFavoritesSecondsSince(start));
  auto group = std::make_shared<ZQFavoritesBean>();
  group->liveScreenNumber = panes_.screenModel();
  const bool stored = isAuto ? stores_.groups.insertAutoFavorites(group)
                             : stores_.groups.insertTempFavorites(group);
  if (isAuto)
    std::printf("L-------> insertAutoFavorites use time : %lf \n",
                liveFavoritesSecondsSince(start));
  // A failed insert is not reported; its panes are simply not written.
  if (stored) saveChannelListWithFavorites(group);
}

void ZQLiveFavorites::favoritesCurrentCellList() {
  // With all panes empty the earlier temporary group is kept, so closing twice does not wipe what
  // can be restored.
  if (!isStuffCellList()) return;
  saveKind(1);
}

// Does not check for held panes: an empty grid is stored too, so that its pane count comes back.
void ZQLiveFavorites::favoritesCurrentCellList2AutoFavorites() { saveKind(2); }

// ---------------------------------------------------------- restoring

ZQLiveFavorites::Channel ZQLiveFavorites::channelForRow(const ZQFavoritesChannelBean &row,
                                                        const Group &current) {
  // A stored stream type outside 1 to 3 becomes 3, so 0 and 5 both give 3.
  const int32_t streamType =
      (row.liveStreamType >= 1 && row.liveStreamType <= 3) ? row.liveStreamType : 3;
  // Used for the lookup, and shifted below when the device's SDK type has changed since the save:
  // 4 saved on SDK2 is looked up as 5 on SDK3, and 4 saved on SDK3 as 3 on SDK2.
  int32_t channelIndex = row.channelIndex;
  auto device = devices_.deviceInfoByDeviceId(row.deviceId);
  const std::string sdkType = device ? device->sdkType() : std::string();
  // An IPC numbers its channel from 0 on one path and from 1 on the other.
  if (device && device->DVRType() == 0 && sdkType != row.sdkType)
    channelIndex += zqDeviceKindOf(row.sdkType) == ZQDeviceKind::SDK2 ? 1 : -1;
  Channel channel = devices_.channelInfoWithDeviceId(row.deviceId, channelIndex);
  if (channel) {
    if (auto preview = channel->previewInfoBean()) preview->setLiveStreamType(streamType);
    if (sdkType.empty())
      if (auto detail = channel->channelDetailInfo()) detail->setIsSupportPTZ(row.isSupportPTZ);
  } else {
    // No listed channel: a record is built from the row, so the pane still gets one. It keeps the
    // saved index, not the shifted one.
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    detail->setChannelIndex(row.channelIndex);
    detail->setChannelName(row.channelName);
    detail->setIsSupportPTZ(row.isSupportPTZ);
    auto preview = std::make_shared<ZQPreviewInfoBean>();
    preview->setLiveStreamType(streamType);
    channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(row.deviceId);
    channel->setChannelDetailInfo(detail);
    channel->setPreviewInfoBean(preview);
    channel->setAllowDistribution(row.allowDistribution);
    if (device && device->DVRType() == 2) {
      if (auto vms = devices_.inVmsChannelInfoBeanByVmsDeviceId(device->deviceId(), channelIndex))
        vms->setDeviceType(row.vmsChannelType);
      channel->setIsVmsUnderIPC(row.vmsChannelType != 0);
    }
  }
  channel->setIsHNVRChannel(row.isHNVRChannel);
  channel->setFavorites(current);
  return channel;
}

void ZQLiveFavorites::resetLiveCellWithFavorites(const Group &group) {
  if (!group) {
    // The logger puts the function and line in front.
    APP_LOG_INFO("Reset cells with favorites=>The incoming parameter is empty");
    return;
  }
  const auto rows = stores_.channels.queryFavoritesChannelByFavoritesId(group->rowid);
  const bool live = group->isLiveFavorites();
  // A group without rows still restores its pane count, clamped before any pane is made: 9 gives 9
  // panes, 2147483647 gives 1024.
  if (rows.empty()) {
    const auto count = std::clamp<int64_t>(group->liveScreenNumber, 0, kLiveFavoritesMaxPanes);
    auto cells = liveFavoritesEmptyCells(static_cast<int32_t>(count), false);
    if (live) panes_.setScreenModel(group->liveScreenNumber);
    panes_.resetObjectsFromArray(std::move(cells));
    if (panes_.isLandScreen()) panes_.updateScreenWithLandScreen(true, group->liveScreenNumber);
    return;
  }
  stores_.settings.maxLiveCounts =
      std::max<int32_t>(stores_.settings.maxLiveCounts, static_cast<int32_t>(rows.size()));
  int64_t slots = static_cast<int64_t>(rows.size());
  const int32_t perPage = live ? group->liveScreenNumber : 4;
  if (live) {
    // Rows that do not fit are passed over, so a huge index cannot size the list. If none fits,
    // `largest` stays -1 and `slots` becomes 0.
    int64_t largest = -1;
    for (const auto &row : rows)
      if (liveFavoritesFits(*row, live)) largest = std::max<int64_t>(largest, row->cellIndex);
    slots = largest + 1;
  }
  // Returns with the panes untouched, and keeps a `perPage` of 0 out of the division below.
  if (slots < 1 || perPage < 1 || perPage > kLiveFavoritesMaxPanes) return;
  // Rounds up to whole pages: a highest index of 9 gives 10 slots, and with 4 per page (10 - 1) /
  // 4 + 1 = 3 pages, so 12 panes.
  const int64_t count = perPage * ((slots - 1) / perPage + 1);
  auto cells = liveFavoritesEmptyCells(static_cast<int32_t>(count), true);
  const Group current = currentFavorites();
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto &row = *rows[i];
    if (!liveFavoritesFits(row, live)) continue;
    const int64_t position = live ? row.cellIndex : static_cast<int64_t>(i);
    // Undoes the reordering of rowForCell: with 4 per page, index 9 is offset 1 on the third page,
    // which maps to offset 2, so pane 10. If two rows share an index, the later one keeps the
    // pane.
    const int32_t p = ZQPublicUtil::sortLiveIndexWithScreenModel(position, perPage);
    if (p < 0 || p >= count) continue;
    auto &cell = cells[static_cast<size_t>(p)];
    cell->channelInfo = channelForRow(row, current);
    cell->cellStatus = 1;
    cell->isMicro = row.isMicro;
    cell->liveIndex = static_cast<int32_t>(position);
  }
  if (live) panes_.setScreenModel(group->liveScreenNumber);
  panes_.resetObjectsFromArray(std::move(cells));
  const bool land = panes_.isLandScreen();
  // The layout is redone only when the orientation differs from the saved one; the first row's
  // flag stands for the whole group.
  if (land != rows.front()->isLandScreen)
    panes_.updateScreenWithLandScreen(land, group->liveScreenNumber);
}

int32_t ZQLiveFavorites::reloadGroup(const Group &group) {
  if (!group) return -1;
  resetLiveCellWithFavorites(group);
  return group->liveScreenNumber;
}

int32_t ZQLiveFavorites::reloadHistoryCellList() {
  return reloadGroup(stores_.groups.queryTempFavorites());
}

int32_t ZQLiveFavorites::reloadHistoryCellList4AutoFavorites() {
  const int32_t panes = reloadGroup(stores_.groups.queryAutoFavorites());
  // The panes as live view left them.
  keepStreamsPlayed();
  return panes;
}

// A restore from rows turns `isAutoChangeStream` on in every pane. This turns it off where the
// channel has a stream of 1 to 3, so that stream is not replaced. Empty panes keep their flag.
void ZQLiveFavorites::keepStreamsPlayed() {
  for (const Cell &cell : panes_.liveCellList()) {
    if (!liveFavoritesHoldsChannel(cell) || !cell->channelInfo) continue;
    const auto preview = cell->channelInfo->previewInfoBean();
    const int32_t stream = preview ? preview->liveStreamType() : 0;
    if (stream >= 1 && stream <= 3) cell->isAutoChangeStream = false;
  }
}

int32_t ZQLiveFavorites::tempFavoritesChannelNum() {
  const auto start = std::chrono::steady_clock::now();
  auto group = stores_.groups.queryTempFavorites();
  std::printf("L-------> queryTempFavorites use time : %lf \n", liveFavoritesSecondsSince(start));
  // Without a temporary group this asks for row id 0, which stays empty because
  // saveChannelListWithFavorites refuses to write rows for that id.
  const auto rows = stores_.channels.queryFavoritesChannelByFavoritesId(group ? group->rowid : 0);
  std::printf("L-------> queryFavoritesChannel use time : %lf \n",
              liveFavoritesSecondsSince(start));
  return static_cast<int32_t>(rows.size());
}

// ------------------------------------------------------------ clearing

void ZQLiveFavorites::clearCellList() {
  favoritesCurrentCellList();
  clearNoFavoritesCellList();
}

void ZQLiveFavorites::clearNoFavoritesCellList() {
  // Playback and sound are stopped while the old panes are still in the list; initCellList then
  // replaces them.
  panes_.stopCurrentPageCell();
  panes_.stopAudio();
  panes_.initCellList();
}

ZQLiveFavorites::Channel ZQLiveFavorites::clearCurrentCellListWithNewList(
    const std::vector<Channel> &newList) {
  // Talk or sound is handed over while the old page can still be read. No temporary group is saved
  // on this path.
  Channel next = panes_.stopOrNoVoiceIntercomWithArray(panes_.getCurrentPageCellList(), newList);
  panes_.initCellList();
  return next;
}

// ------------------------------------------------------------- button

bool ZQLiveFavorites::getFavoritesButtonStates() {
  // True when the shown group still has rows and the automatic group has rows that were all saved
  // while some group was shown. That id is tested for being non-zero, not compared with the shown
  // group's.
  auto shown = stores_.settings.readLiveFavorites();
  if (!shown || stores_.channels.queryFavoritesChannelByFavoritesId(shown->rowid).empty())
    return false;
  auto autoGroup = stores_.groups.queryAutoFavorites();
  if (!autoGroup) return false;
  const auto rows = stores_.channels.queryFavoritesChannelByFavoritesId(autoGroup->rowid);
  if (rows.empty()) return false;
  for (const auto &row : rows)
    if (row->favoritesRowid == 0) return false;
  // Test and assignment share one lock, so a group set meanwhile by another thread is not
  // overwritten. Calling setCurrentFavorites here would lock the same mutex twice.
  std::lock_guard<std::mutex> g(currentLock_);
  if (!currentFavorites_) currentFavorites_ = shown;
  return true;
}

// ------------------------------------------------------- class methods

void ZQLiveFavorites::updateHistoryCellListLiveStreamType2AutoFavorites(
    int32_t liveStreamType, const std::string &deviceId) {
  updateHistoryCellListLiveStreamType2AutoFavorites(liveStreamType, deviceId, Stores::shared());
}

void ZQLiveFavorites::updateHistoryCellListLiveStreamType2AutoFavorites(int32_t liveStreamType,
                                                                        const std::string &deviceId,
                                                                        Stores stores) {
  auto group = stores.groups.queryAutoFavorites();
  if (!group) return;
  auto rows = stores.channels.queryFavoritesChannelByFavoritesId(group->rowid);
  for (const auto &row : rows)
    if (row->deviceId == deviceId) row->liveStreamType = liveStreamType;
  stores.channels.insertFavoritesChannelList(rows, *group);
}

void ZQLiveFavorites::clearTempFavorites() { clearTempFavorites(Stores::shared()); }
void ZQLiveFavorites::clearAutoFavorites() { clearAutoFavorites(Stores::shared()); }

void ZQLiveFavorites::clearTempFavorites(Stores stores) {
  auto group = stores.groups.queryTempFavorites();
  if (!group) return;
  // Rows go before their group, so stopping in between leaves a group without rows, not rows that
  // no group owns.
  stores.channels.deleteFavoritesChannelWithFavoritesId(group->rowid);
  stores.groups.deleteTempFavorites();
}

void ZQLiveFavorites::clearAutoFavorites(Stores stores) {
  auto group = stores.groups.queryAutoFavorites();
  if (!group) return;
  stores.channels.deleteFavoritesChannelWithFavoritesId(group->rowid);
  stores.groups.deleteAutoFavorites();
}
