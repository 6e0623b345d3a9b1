/*
 * Keeps the playback panes and derives everything about position from one selected pane: its index
 * gives the page number, and the page number gives the panes shown. The selection, the page size,
 * the callbacks and the remembered index are guarded by stateLock_, which is not recursive, so
 * methods that need several of these values call the getters one after another without holding it.
 * Panes are emptied or replaced in place, which keeps the list's length and the other indexes
 * stable. A separate process-wide pointer holds the model that create made last.
 */
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/zq_play_time_alert_tool.h"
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

// ---- life and pane list

namespace {

std::mutex g_recordManagerCurrentLock;
// A strong reference: the current model lives at least until another replaces it or
// resetCurrentForTests clears it.
std::shared_ptr<ZQRecordManager> g_recordManagerCurrent;

// The model replaced, handed out of the lock, so that its end (which
// resets its engine) runs outside it.
std::shared_ptr<ZQRecordManager> swapRecordManagerCurrent(std::shared_ptr<ZQRecordManager> model) {
  std::lock_guard<std::mutex> hold(g_recordManagerCurrentLock);
  // After the swap `model` holds the former pointer. Callers drop the returned value, so if it was
  // the last reference the destructor runs once the lock has been released.
  g_recordManagerCurrent.swap(model);
  return model;
}

ZQFacadeNeighbours::Panes recordManagerCurrentPanes() {
  const auto model = ZQRecordManager::currentRecordManager();
  return model ? ZQFacadeNeighbours::panesOf(model->getRecordCellList())
               : ZQFacadeNeighbours::Panes{};
}

}  // namespace

ZQRecordManager::ZQRecordManager() = default;

// The player may be null, as create passes none and sets it afterwards; the destructor allows for
// that. The model is not made current here.
std::shared_ptr<ZQRecordManager> ZQRecordManager::initWithPlayer(
    std::shared_ptr<ZQRecordPlayer> player, std::shared_ptr<ZQRecordQuery> checker) {
  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<ZQRecordManager> model(new ZQRecordManager());
  model->player_ = std::move(player);
  model->checker_ = std::move(checker);
  model->initRecordCellList();
  return model;
}

// The engine is made once the model exists: it is given its owner before
// it becomes the receiver of the stream callbacks.
std::shared_ptr<ZQRecordManager> ZQRecordManager::create() {
  auto model = initWithPlayer(nullptr, std::make_shared<ZQRecordQuery>());
  model->player_ = ZQRecordPlayer::init(model);
  // If nobody else holds the former model it ends in this statement, so its engine is reset after
  // the new one has been made.
  swapRecordManagerCurrent(model);
  return model;
}

std::shared_ptr<ZQRecordManager> ZQRecordManager::currentRecordManager() {
  std::lock_guard<std::mutex> hold(g_recordManagerCurrentLock);
  return g_recordManagerCurrent;
}

void ZQRecordManager::resetCurrentForTests() { swapRecordManagerCurrent(nullptr); }

void installRecordManagerNeighbours() {
  // Starts from a copy of the installed set and changes one entry, so the other neighbours stay as
  // they were.
  ZQFacadeNeighbours n = ZQFacadeNeighbours::current();
  n.getRecordCellList = &recordManagerCurrentPanes;
  ZQFacadeNeighbours::install(std::move(n));
}

ZQRecordManager::~ZQRecordManager() {
  if (player_) player_->reset();
}

Pane ZQRecordManager::newEmptyPane() {
  auto pane = std::make_shared<ZQRecordingViewDataBean>();
  pane->cellStatus = 0;
  pane->currentSpeed = kZQPlaybackSpeedNormal;
  pane->videoRecord = std::make_shared<ZQFindData>();
  return pane;
}

// Neither stops the former panes nor touches the selection. Callers stop the streams first, as
// clearNoFavoritesCellList does, and selectRecordCell_ keeps pointing at a former pane until
// getSelectIndex misses it in the list and takes the first one.
void ZQRecordManager::initRecordCellList() {
  Panes panes;
  for (int i = 0; i < 4; ++i) panes.push_back(newEmptyPane());
  recordCellList_.resetObjectsFromArray(panes);
}

void ZQRecordManager::waitUntilQueuesAreIdle() {
  // A stop may queue a start and a start a stop: wait until all stay empty.
  for (;;) {
    queryAndPlaybackQueue_.waitUntilAllOperationsAreFinished();
    startPlaybackQueue_.waitUntilAllOperationsAreFinished();
    stopPlaybackQueue_.waitUntilAllOperationsAreFinished();
    if (queryAndPlaybackQueue_.operationCount() == 0 && startPlaybackQueue_.operationCount() == 0 &&
        stopPlaybackQueue_.operationCount() == 0)
      return;
  }
}

ZQPlaybackModel::Panes ZQRecordManager::getRecordCellList() { return recordCellList_.snapshot(); }

ZQPlaybackModel::Panes ZQRecordManager::getCurrentPageCellList() {
  const Panes all = getRecordCellList();
  const int64_t n = screenModel();
  // With one pane a page and index 2 selected the page is 2 and holds only pane 2; with four a
  // page it is page 0 and holds panes 0 to 3. A page size of 0 gives an empty page.
  const int64_t first = n * getCurrentPageNum();
  Panes page;
  for (int64_t i = first; i < first + n && i < static_cast<int64_t>(all.size()); ++i)
    page.push_back(all[static_cast<size_t>(i)]);
  return page;
}

int32_t ZQRecordManager::getCurrentPageNum() {
  const int64_t n = screenModel();
  // A page size of 0 would otherwise divide by zero.
  return n == 0 ? 0 : static_cast<int32_t>(getSelectIndex() / n);
}

Pane ZQRecordManager::getSelectRecordCell() {
  // Called for its side effect: it moves the selection to the first pane if the selected one has
  // left the list. It takes stateLock_ itself, so it has to return before the lock is taken here.
  getSelectIndex();
  std::lock_guard<std::mutex> hold(stateLock_);
  return selectRecordCell_;
}

int64_t ZQRecordManager::getSelectIndex() {
  std::lock_guard<std::mutex> hold(stateLock_);
  const int32_t at = recordCellList_.indexOfObject(selectRecordCell_);
  if (at >= 0) return at;
  if (recordCellList_.count() > 0) selectRecordCell_ = recordCellList_.objectAtIndex(0);
  // Also the answer for an empty list, where the selection is left as it was.
  return 0;
}

int64_t ZQRecordManager::getIndex(const Pane &pane) {
  const int32_t at = recordCellList_.indexOfObject(pane);
  // A pane that is not in the list gives 0, the same as the first pane, so callers cannot tell the
  // two apart.
  return at < 0 ? 0 : at;
}

// Counts over all pages, whereas getPlayingCellList looks at the current page alone.
int64_t ZQRecordManager::getStuffCellNum() {
  int64_t n = 0;
  for (const Pane &pane : getRecordCellList())
    if (pane->cellStatus.load() == 1) ++n;
  return n;
}

ZQPlaybackModel::Panes ZQRecordManager::getPlayingCellList() {
  Panes playing;
  for (const Pane &pane : getCurrentPageCellList())
    if (pane->isPlaying()) playing.push_back(pane);
  return playing;
}

// Keeps pane order and repeats a channel that is bound to two panes. Null panes are skipped, so
// the result may be shorter than the input.
std::vector<ZQPlaybackModel::Channel> ZQRecordManager::channelListFromCellList(const Panes &panes) {
  std::vector<Channel> channels;
  for (const Pane &pane : panes)
    if (pane && pane->cellStatus.load() == 1 && pane->channelInfo)
      channels.push_back(pane->channelInfo);
  return channels;
}

bool ZQRecordManager::selectRecordCellWithIndex(int64_t index) {
  if (index < 0 || index >= recordCellList_.count()) {
    APP_LOG_INFO("Start playback=>Subscript (%li) out of bounds", static_cast<long>(index));
    return false;
  }
  std::lock_guard<std::mutex> hold(stateLock_);
  // The page follows from the selection: with one pane a page, choosing index 2 also turns to page
  // 2.
  selectRecordCell_ = recordCellList_.objectAtIndex(static_cast<unsigned long>(index));
  return true;
}

void ZQRecordManager::exchangeLiveCellAtIndex(int64_t i, int64_t j) {
  // A negative index would become a huge unsigned number in the casts below. The selection is held
  // as a pane and not as an index, so it follows its pane to the new place.
  if (i < 0 || j < 0) return;
  recordCellList_.exchangeObjectAtIndex(static_cast<unsigned long>(i),
                                        static_cast<unsigned long>(j));
}

void ZQRecordManager::deleteVideoCellWithIndex(int64_t index) {
  if (index < 0 || index >= recordCellList_.count()) return;
  const int64_t n = screenModel();
  const int64_t first = n * getCurrentPageNum();
  // Only panes of the page on screen can be deleted. With two a page and pane 0 selected, index 2
  // is refused.
  if (index < first || index >= first + n) {
    APP_LOG_INFO("Illegal Delete");
    return;
  }
  const Pane pane = recordCellList_.objectAtIndex(static_cast<unsigned long>(index));
  stopSoundAndRecordWithArray({pane});
  stopRecordWithArray({pane});
  // The pane is replaced rather than removed, so the other indexes do not shift. If it was the
  // selected one, the next getSelectIndex falls back to pane 0.
  recordCellList_.replaceObjectAtIndex(static_cast<unsigned long>(index), newEmptyPane());
}

ZQPlaybackModel::Panes ZQRecordManager::sortRecordCellList(const Panes &panes, int32_t model) {
  Panes sorted;
  for (size_t k = 0; k < panes.size(); ++k) {
    // Maps display position k to an index into `panes`. Positions that map outside the input are
    // dropped, so the result may be shorter.
    const int32_t at = ZQPublicUtil::sortLiveIndexWithScreenModel(static_cast<int64_t>(k), model);
    if (at >= 0 && static_cast<size_t>(at) < panes.size())
      sorted.push_back(panes[static_cast<size_t>(at)]);
  }
  return sorted;
}

// Marks only the panes playing on the current page; playbackControl_Resume clears the mark again
// for its channel.
void ZQRecordManager::recordCellLongTimeNoTouch(bool flag) {
  for (const Pane &pane : getPlayingCellList()) pane->isLongTimeNoTouch = flag;
}

int64_t ZQRecordManager::screenModel() {
  std::lock_guard<std::mutex> hold(stateLock_);
  return screenModel_;
}

void ZQRecordManager::setScreenModel(int64_t n) {
  std::lock_guard<std::mutex> hold(stateLock_);
  screenModel_ = n;
}

int64_t ZQRecordManager::oldRecordIndexPath() {
  std::lock_guard<std::mutex> hold(stateLock_);
  return oldRecordIndexPath_;
}

void ZQRecordManager::setOldRecordIndexPath(int64_t item) {
  std::lock_guard<std::mutex> hold(stateLock_);
  oldRecordIndexPath_ = item;
}

// The rights are the channel list's: a pane's channel may be a copy that
// carries none (the live screen hands one over).
void ZQRecordManager::clearNoPermissionChlRecordCellList() {
  const ZQChannelInfoManger &stored = *ZQChannelInfoManger::shareInstance();
  for (const Pane &pane : getRecordCellList()) {
    const auto channel = pane->channelInfo;
    if (!channel) continue;
    const auto record = stored.channelInfoWithDeviceId(
        channel->deviceId(), channel->channelDetailInfo()->channelIndex());
    // A channel the stored list no longer knows counts as one without the right.
    if (record && record->hasPermissonType(kModelPlaybackRight)) continue;
    // The pane is emptied in place, so it keeps its index and whoever holds the pane sees the
    // change.
    pane->cellStatus = 0;
    pane->currentSpeed = kZQPlaybackSpeedNormal;
    pane->videoRecord = std::make_shared<ZQFindData>();
    pane->videoRecordList.removeAllObjects();
    channel->previewInfoBean()->setLastRecordErrorCode(0);
    pane->channelInfo = nullptr;
  }
}

// ---- the completion block and the time line

void ZQRecordManager::setPlayBackCompletionBlock(CompletionBlock block) {
  // An empty block turns the notifications off, since callCompletion tests it before the call.
  std::lock_guard<std::mutex> hold(stateLock_);
  completion_ = std::move(block);
}

void ZQRecordManager::setTimeLineView(TimeLineBlock timeLine) {
  std::lock_guard<std::mutex> hold(stateLock_);
  timeLine_ = std::move(timeLine);
}

void ZQRecordManager::callCompletion(const Pane &pane) {
  CompletionBlock block;
  {
    std::lock_guard<std::mutex> hold(stateLock_);
    // The block is copied under the lock and called outside it, so it may call back into the
    // model, for example getSelectIndex, without a deadlock.
    block = completion_;
  }
  if (block) block(pane);
}

int32_t ZQRecordManager::captureNum() {
  std::lock_guard<std::mutex> hold(stateLock_);
  return captureNum_;
}

void ZQRecordManager::setCaptureNum(int32_t n) {
  std::lock_guard<std::mutex> hold(stateLock_);
  captureNum_ = n;
}

void ZQRecordManager::clearCellList() {
  // Has to come first: the next call puts four empty panes in the list, after which the bound
  // channels can no longer be found there.
  favoritesCurrentCellList();
  clearNoFavoritesCellList();
}

void ZQRecordManager::clearNoFavoritesCellList() {
  // One snapshot serves both stops, so they work on the same panes even if the list changes in
  // between.
  const Panes panes = getRecordCellList();
  stopSoundAndRecordWithArray(panes);
  stopRecordWithArray(panes);
  initRecordCellList();
  setOldRecordIndexPath(0);
}

// ---- navigation and panels

std::vector<ZQPlaybackModel::Channel> ZQRecordManager::channelFlagListFromRecordCellList() {
  std::vector<Channel> flags;
  for (const Pane &pane : getRecordCellList()) {
    // Each pane gets a flag, an empty one included, so positions match the pane list. The flag is
    // a new object with only the device id and channel index copied, so changing it leaves the
    // pane's channel alone.
    auto flag = std::make_shared<ZQChannelInfoBean>();
    if (const Channel channel = pane ? pane->channelInfo : nullptr) {
      flag->setDeviceId(channel->deviceId());
      flag->channelDetailInfo()->setChannelIndex(channel->channelDetailInfo()->channelIndex());
    }
    flags.push_back(flag);
  }
  return flags;
}

}  // namespace zq_playback
