// The live model's pane side: the device lookups the favourites use, the
// page cache and page turns, the selected pane's device, binding channels
// to panes, exchanging and deleting panes, and the subsets the screens ask
// for. Everything here runs on the main thread.
#include <algorithm>
#include <mutex>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/zq_live_model.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_managers.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace zq_live {

namespace {

// Answers the favourites' lookups from the app-wide managers and keeps no state of its own, so a
// single instance can serve the whole program.
class ZQLivePanesAppDevices : public ZQLiveFavoritesDevices {
 public:
  std::shared_ptr<ZQDeviceInfoBean> deviceInfoByDeviceId(const std::string &deviceId) override {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
  }
  std::shared_ptr<ZQChannelInfoBean> channelInfoWithDeviceId(const std::string &deviceId,
                                                             int32_t channelIndex) override {
    auto *store = ZQChannelInfoManger::shareInstance();
    // The channel store is reached through a pointer that may be null; the caller then gets no
    // channel, the same answer as for a failed lookup.
    return store ? store->channelInfoWithDeviceId(deviceId, channelIndex) : nullptr;
  }
  std::shared_ptr<ZQInVmsChannelInfoBean> inVmsChannelInfoBeanByVmsDeviceId(
      const std::string &vmsDeviceId, int32_t channelId) override {
    return ZQInVmsChannelInfoManager::sharedInstance().inVmsChannelInfoBeanByVmsDeviceId(
        vmsDeviceId, channelId);
  }
};

// Compares by `isSame`, not by pointer, so another bean for the same channel counts as shown.
// `channel` is dereferenced without a check: callers must rule out null first. Panes without a
// channel are passed over.
bool livePanesShowChannel(const ZQLiveModel::Cells &cells, const ZQLiveModel::Channel &channel) {
  return std::any_of(cells.begin(), cells.end(), [&](const ZQLiveModel::Cell &cell) {
    return cell && cell->channelInfo && cell->channelInfo->isSame(*channel);
  });
}

// Fills a pane for a channel. `device` may be null when the lookup found none; the pane is bound
// all the same, with automatic stream choice off.
void livePanesBind(ZQLiveCellBean &cell, const ZQLiveModel::Channel &channel,
                   const ZQLiveModel::Device &device, int64_t liveIndex) {
  cell.channelInfo = channel;
  cell.setDeviceInfo(device);
  cell.liveIndex = static_cast<int32_t>(liveIndex);
  cell.isAutoChangeStream = device && device->liveStreamType() == 4;
  // Set last: code that tests for status 1 before using a pane then finds its channel and device
  // already in place.
  cell.cellStatus = 1;
}

}  // namespace

// The function-local static is built on the first call and lives until the program ends, so
// callers may keep the reference.
ZQLiveFavoritesDevices &appLiveFavoritesDevices() {
  static ZQLivePanesAppDevices devices;
  return devices;
}

// Starts from page turns and layout changes pass through here, so a test that sets
// `paneStreamRequestsForTests` receives the panes (true for a start, false for a stop) and no
// stream is touched.
void ZQLiveModel::requestStartLive(const Cells &cells) {
  if (paneStreamRequestsForTests) return paneStreamRequestsForTests(true, cells);
  startLiveWithArray(cells);
}

void ZQLiveModel::requestStopLive(const Cells &cells) {
  if (paneStreamRequestsForTests) return paneStreamRequestsForTests(false, cells);
  stopLiveWithArray(cells);
}

// ---- pages

ZQLiveModel::Cells ZQLiveModel::getCachePageCellList() {
  // The page is gathered before the lock is taken, so `fieldsLock_` covers only the swap. The flag
  // is raised after the list is stored; raised earlier, it could let another caller read the
  // previous page.
  if (!cachePageFlag.load()) {
    Cells page = getCurrentPageCellList();
    std::lock_guard<std::mutex> g(fieldsLock_);
    cachePageCellList_ = std::move(page);
    cachePageFlag.store(true);
  }
  std::lock_guard<std::mutex> g(fieldsLock_);
  return cachePageCellList_;
}

// Only lowers the flag; the old list stays until the next `getCachePageCellList` replaces it.
// Whatever changes the page, the selection's page or the pane order has to call this.
void ZQLiveModel::clearCachePageCellList() { cachePageFlag.store(false); }

// Selects the page's first pane: page 2 with four panes a page gives item 8. `oldIndexPath`
// follows only if the selection was accepted, so the two do not drift apart.
void ZQLiveModel::setSelectLiveCellWithPageNum(int64_t page) {
  const int64_t item = page * screenModel();
  if (selectLiveCellWithIndex(item)) oldIndexPath.store(item);
}

// Turns to `page` by stopping the old page, moving the selection and starting the new page. Asking
// for the current page returns false and changes nothing.
bool ZQLiveModel::jumpNextPage(int64_t page) {
  const int64_t current = getCurrentPageNum();
  APP_LOG_INFO("Page Flip=>%lld -> %lld", static_cast<long long>(current),
               static_cast<long long>(page));
  if (page == current) return false;
  clearCachePageCellList();
  // Gathered before the selection moves, because the current page follows the selection;
  // afterwards this call would return the new page's panes.
  const Cells old = getCurrentPageCellList();
  for (const auto &cell : old) {
    cell->frameCount = 8;
    cell->isPlaying = false;
  }
  stopSoundAndRecordWithArray(old);
  requestStopLive(old);
  // The range is checked after the stops, so a false from here leaves the old page stopped and the
  // selection where it was, unlike the false for an unchanged page.
  if (page < 0 || page >= getPageCount()) {
    APP_LOG_INFO("Page Flip=>Page Illegal");
    return false;
  }
  setSelectLiveCellWithPageNum(page);
  const Cells next = getCurrentPageCellList();
  // Marked before the start request, so the flag is already set when the start looks at the pane.
  for (const auto &cell : next) cell->isAutoChangeStream = true;
  requestStartLive(next);
  return true;
}

// ---- the selected pane's device

bool ZQLiveModel::selectLiveCellIsDemo() {
  Cell cell = getSelectLiveCell();
  Device device = cell ? cell->deviceInfo() : nullptr;
  if (!device) return false;
  auto lan = device->localDeviceInfo();
  return lan && lan->isDemo;
}

int32_t ZQLiveModel::getSelectLiveCellDVRType() {
  Cell cell = getSelectLiveCell();
  Device device = cell ? cell->deviceInfo() : nullptr;
  return device ? device->DVRType() : 0;
}

bool ZQLiveModel::saveSelectLiveCellLiveStream(int32_t streamType) {
  Cell cell = getSelectLiveCell();
  Device device = cell ? cell->deviceInfo() : nullptr;
  // Nothing to store for an empty pane; the demo device's type is fixed.
  if (!device || selectLiveCellIsDemo()) return false;
  // The save runs on the global queue. The lambda holds its own reference to the device, so the
  // selection may change meanwhile; true therefore means that the save was queued, not that it has
  // finished.
  platform::DispatchQueue::global()->async(
      [device, streamType] { ZQDeviceInfoManager::SaveDevice(device, streamType); });
  return true;
}

// ---- binding

void ZQLiveModel::bindLiveCellWithChannelInfo(const Channel &channel, int64_t item) {
  if (!channel) return;
  if (livePanesShowChannel(getLiveCellList(), channel)) {
    APP_LOG_INFO("Live Repeat Add");
    QMTKToast::showWithText(platform::Localizer::localizedString("此监控点已建立实况"));
    return;
  }
  const int32_t n = screenModel();
  // In each orientation this uses the opposite map to the one `bindChannelInfo` applies, turning a
  // list item into the position its search starts from. The two choices must be changed together,
  // or the search would start at a different pane.
  bindChannelInfo(channel, landScreen() ? ZQPublicUtil::sortLiveIndexWithScreenModel(item, n)
                                        : ZQPublicUtil::sortLiveIndexWithScreenNewModel(item, n));
}

// Puts the channel into the first empty pane at or after `startIndex`, counted in channel order;
// `k` is that position and `item` the matching place in the list. Empty panes before `startIndex`
// are not used: with a start of 4, positions 0 to 3 are never looked at. A negative start counts
// as 0.
void ZQLiveModel::bindChannelInfo(const Channel &channel, int64_t startIndex) {
  const int32_t n = screenModel();
  if (!channel || n <= 0) return;
  Cells cells = getLiveCellList();
  const Device device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  const bool land = landScreen();
  const auto count = static_cast<int64_t>(cells.size());
  bool bound = false;
  for (int64_t k = std::max<int64_t>(startIndex, 0); k < count && !bound; ++k) {
    const int64_t item = land ? ZQPublicUtil::sortLiveIndexWithScreenNewModel(k, n)
                              : ZQPublicUtil::sortLiveIndexWithScreenModel(k, n);
    // A trailing page that is not whole maps some items past the end.
    if (item < 0 || item >= count) continue;
    const Cell &cell = cells[static_cast<size_t>(item)];
    if (cell->cellStatus.load() != 0) continue;
    livePanesBind(*cell, channel, device, k);
    bound = true;
  }
  // With no empty pane left, a whole page of new panes is added and the channel takes the first of
  // them. Four full panes and a start of 0 give a list of eight, with the channel at item 4 and
  // `liveIndex` 4.
  if (!bound) {
    const int64_t liveIndex = startIndex >= count ? startIndex : count;
    for (int32_t i = 0; i < n; ++i) cells.push_back(std::make_shared<ZQLiveCellBean>());
    livePanesBind(*cells[static_cast<size_t>(count)], channel, device, liveIndex);
  }
  // `cells` is a copy of the list that shares its panes, so added panes reach the model only
  // through this call.
  liveCellList_.resetObjectsFromArray(cells);
}

void ZQLiveModel::addLiveCellListWithChannelInfoList(const Channels &channels, bool clearCache) {
  if (channels.empty()) return;
  const int64_t startIndex = getCurrentPageNum() * screenModel();
  if (clearCache) liveCellList_.removeAllObjects();
  // Taken after the optional clearing, so with `clearCache` there is nothing to repeat and each
  // non-null channel is bound. Without it, channels already on a pane are skipped and the rest
  // fill empty panes from the current page on.
  const Cells before = getLiveCellList();
  for (const auto &channel : channels) {
    if (!channel) continue;
    if (livePanesShowChannel(before, channel)) {
      APP_LOG_INFO("Live Repeat Add");
      continue;
    }
    bindChannelInfo(channel, startIndex);
  }
}

void ZQLiveModel::exchangeLiveCellAtIndex(int64_t a, int64_t b) {
  // Negative indexes are stopped here because the cast to unsigned would turn -1 into a huge
  // index. The upper bound is not checked at this point.
  if (a < 0 || b < 0) {
    APP_LOG_INFO("array index=%lld、%lld,over err!", static_cast<long long>(a),
                 static_cast<long long>(b));
  } else {
    liveCellList_.exchangeObjectAtIndex(static_cast<unsigned long>(a),
                                        static_cast<unsigned long>(b));
  }
  clearCachePageCellList();
}

// Empties a pane but leaves it in the list, so the other panes keep their positions. Only a pane
// of the current page qualifies: with four panes a page, item 6 belongs to page 1 and is refused
// while page 0 is showing.
void ZQLiveModel::deleteVideoCellWithIndex(int64_t item) {
  const int32_t n = screenModel();
  if (n <= 0 || item < 0 || item >= liveCellList_.count() || item / n != getCurrentPageNum()) {
    APP_LOG_INFO("Illegal Delete");
    return;
  }
  Cell cell = liveCellList_.objectAtIndex(static_cast<unsigned long>(item));
  if (!cell || cell->cellStatus.load() != 1 || !cell->channelInfo) return;
  const Channel channel = cell->channelInfo;
  // The stop runs later on the queue, after the pane may hold another
  // channel: it works on this copy of what it needs.
  auto copy = std::make_shared<ZQChannelInfoBean>();
  copy->setDeviceId(channel->deviceId());
  auto preview = channel->previewInfoBean();
  auto copyPreview = copy->previewInfoBean();
  copyPreview->setStreamHandle(preview->streamHandle());
  copyPreview->setStreamHandle1(preview->streamHandle1());
  copyPreview->setStreamHandle2(preview->streamHandle2());
  copyPreview->setLiveStreamType(preview->liveStreamType());
  auto detail = channel->channelDetailInfo();
  copy->channelDetailInfo()->setEncodeFormatInfoArray(detail->encodeFormatInfoArray());
  copy->channelDetailInfo()->setChannelIndex(detail->channelIndex());
  cell->channelInfo2 = copy;
  cell->cellStatus2 = 2;
  // From here the pane counts as empty, while `channelInfo2` and `cellStatus2` carry what the stop
  // needs. They are filled first, so the stop requested below finds them ready.
  cell->cellStatus = 0;
  stopSoundAndRecordWithArray({cell});
  requestStopLive({cell});
  ZQDeviceInfoManager::sharedInstance().liveingOrRecordPlayingChannelList({channel}, true, false);
  // Cleared only after the sound, recording and stop requests, which are handed the pane itself.
  // The local `channel` keeps the bean alive through the call above.
  cell->setDeviceInfo(nullptr);
  cell->channelInfo = nullptr;
  cell->hasVideoData = false;
  clearCachePageCellList();
}

// ---- subsets

int64_t ZQLiveModel::getStuffCellNum() const {
  return static_cast<int64_t>(getAllStuffCell().size());
}

ZQLiveModel::Cells ZQLiveModel::getAllStuffCell() const {
  Cells out;
  for (const auto &cell : getLiveCellList())
    if (cell->cellStatus.load() == 1) out.push_back(cell);
  return out;
}

// Also asks for a channel, so the result can be shorter than the number of panes with status 1.
// Order follows `cells`.
ZQLiveModel::Channels ZQLiveModel::channelListFromCellList(const Cells &cells) {
  Channels out;
  for (const auto &cell : cells)
    if (cell && cell->cellStatus.load() == 1 && cell->channelInfo) out.push_back(cell->channelInfo);
  return out;
}

// Gives one entry per pane, with a blank bean for a pane without a channel, so entry i still
// belongs to pane i. The beans are new and carry only the device id and channel index; changing
// them does not touch the panes.
ZQLiveModel::Channels ZQLiveModel::channelFlagListFromLiveCellList() const {
  Channels out;
  for (const auto &cell : getLiveCellList()) {
    auto flag = std::make_shared<ZQChannelInfoBean>();
    if (const Channel channel = cell->channelInfo) {
      flag->setDeviceId(channel->deviceId());
      flag->channelDetailInfo()->setChannelIndex(channel->channelDetailInfo()->channelIndex());
    }
    out.push_back(flag);
  }
  return out;
}

// The panes of `a` that are not in the second list, in `a`'s order, compared by pointer. A layout
// change calls it both ways: old page {A, B, C, D} against new page {A, B} gives C and D to stop,
// and the reverse gives none to start.
ZQLiveModel::Cells ZQLiveModel::firstArray(const Cells &a, const Cells &subSecondArray) {
  Cells out;
  for (const auto &cell : a)
    if (std::find(subSecondArray.begin(), subSecondArray.end(), cell) == subSecondArray.end())
      out.push_back(cell);
  return out;
}

// ---- favourites

ZQFavoritesDao::Group ZQLiveModel::currentFavorites() const {
  return favorites_->currentFavorites();
}

bool ZQLiveModel::cancelCurrentFavorites() {
  const ZQFavoritesDao::Group group = favorites_->currentFavorites();
  // Having no current group counts as success. If the delete fails, the group stays current, so
  // the model and the database still agree.
  if (!group) return true;
  if (!ZQFavoritesDao::sharedInstance().deleteFavorites(group)) return false;
  favorites_->setCurrentFavorites(nullptr);
  return true;
}

void ZQLiveModel::clearAutoFavorites() { ZQLiveFavorites::clearAutoFavorites(); }
void ZQLiveModel::clearTempFavorites() { ZQLiveFavorites::clearTempFavorites(); }
void ZQLiveModel::favoritesCurrentCellList2AutoFavorites() {
  favorites_->favoritesCurrentCellList2AutoFavorites();
  // The picked pane's channel beside the stored group, in the settings:
  // the next live view, after a restart too, opens on it as the person
  // left it (one pane a page shows that pane's page).
  const Cell picked = selectLiveCell();
  const Channel channel = picked && picked->cellStatus.load() == 1 ? picked->channelInfo : nullptr;
  const auto detail = channel ? channel->channelDetailInfo() : nullptr;
  // Written even when no bound pane is picked, then with an empty id and index -1, so the settings
  // do not go on naming a pane picked earlier.
  ZQPublicUtil::storage().writeLivePickedChannel(detail ? channel->deviceId() : std::string(),
                                                 detail ? detail->channelIndex() : -1);
}

// Finds the pane by device id and channel index, not by position, so the pick survives a changed
// pane order. The panes must be bound before this runs, since only those with status 1 are
// searched. Returns false when nothing is stored, no pane matches or the selection is refused.
bool ZQLiveModel::selectPaneOfStoredPick() {
  const auto kept = ZQPublicUtil::storage().readLivePickedChannel();
  if (!kept) return false;
  const auto &[deviceId, channelIndex] = *kept;
  const Cells cells = getLiveCellList();
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell &cell = cells[i];
    if (!cell || cell->cellStatus.load() != 1 || !cell->channelInfo) continue;
    const auto detail = cell->channelInfo->channelDetailInfo();
    if (!detail || cell->channelInfo->deviceId() != deviceId ||
        detail->channelIndex() != channelIndex)
      continue;
    const auto item = static_cast<int64_t>(i);
    if (!selectLiveCellWithIndex(item)) return false;
    oldIndexPath.store(item);
    return true;
  }
  return false;
}

}  // namespace zq_live
