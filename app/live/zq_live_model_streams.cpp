// The live model's stream requests: the screen changes the wanted panes on
// the main thread, two one-shot reconciler threads compare them with the
// started panes under `playLock` and queue one start or stop operation per
// pane on the operation queue, whose operations call the device paths.
// Also the restarts: the selected pane, a device's panes back online.
#include <pthread.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_live {

namespace {

// Lets a full page of sixteen panes start at the same time; a seventeenth operation waits for one
// to finish.
constexpr size_t kLiveQueueWidth = 16;

std::string liveStreamsCellsText(const ZQLiveModel::Cells &cells) {
  std::ostringstream s;
  s << "(";
  for (size_t i = 0; i < cells.size(); ++i)
    s << (i ? ", " : "") << (cells[i] ? cells[i]->description() : "null");
  s << ")";
  return s.str();
}

// Skips null panes, panes whose cellStatus is not 1 and panes without a channel, so callers can
// pass a page as it is.
ZQLiveModel::Channels liveStreamsChannelsOf(const ZQLiveModel::Cells &cells) {
  ZQLiveModel::Channels out;
  for (const auto &cell : cells)
    if (cell && cell->cellStatus.load() == 1 && cell->channelInfo) out.push_back(cell->channelInfo);
  return out;
}

void liveStreamsSortByLiveIndex(QMTKSaveMutableArray<ZQLiveCellBean> &cells) {
  cells.sortUsingComparator([](const ZQLiveCellBean &a, const ZQLiveCellBean &b) {
    return a.liveIndex.load() < b.liveIndex.load();
  });
}

// Accepts any cellStatus but 0, which is wider than the status 1 a start requires.
bool liveStreamsIsPaneOfDevice(const ZQLiveModel::Cell &cell, const std::string &deviceId) {
  return cell && cell->cellStatus.load() != 0 && cell->channelInfo &&
         cell->channelInfo->deviceId() == deviceId;
}

// Starts are held only while play is paused by the play-time limit.
bool liveStreamsStartsHeld() { return ZQPlayTimeAlertTool::shareInstance().isPlayPaused(); }

}  // namespace

// ---- requests (main thread)

void ZQLiveModel::startLiveWithArray(const Cells &cells) {
  APP_LOG_INFO("startLiveWithArray=>%s", liveStreamsCellsText(cells).c_str());
  {
    // Held over the marking and the device manager's calls too, so a reconciler, which needs the
    // same lock, cannot queue a start before they are done.
    std::lock_guard<std::mutex> g(playLock);
    markChannelLivingState(true, cells);
    const Channels channels = liveStreamsChannelsOf(cells);
    auto &devices = ZQDeviceInfoManager::sharedInstance();
    devices.liveingOrRecordPlayingChannelList(channels, true, true);
    devices.loginPlayingChannelList(channels);
    Cells fresh;
    // Panes already wanted are left out, so a page started twice in a row queues one start per
    // pane.
    for (const auto &cell : cells)
      if (cell && !startLiveCellList.containsObject(cell)) fresh.push_back(cell);
    startLiveCellList.addDiffObjectsFromArray(fresh);
  }
  liveStreamsSortByLiveIndex(startLiveCellList);
  startLivePlayManage();
}

void ZQLiveModel::stopLiveWithArray(const Cells &cells) {
  APP_LOG_INFO("stopLiveWithArray=>%s", liveStreamsCellsText(cells).c_str());
  markChannelLivingState(false, cells);
  // A pane waiting for its next try would otherwise start again after this stop.
  for (const auto &cell : cells) endReconnect(cell);
  {
    std::lock_guard<std::mutex> g(playLock);
    startLiveCellList.removeObjectsInArray(cells);
  }
  startLivePlayManage();
}

void ZQLiveModel::startCurrentPageCell() { startLiveWithArray(getCurrentPageCellList()); }

void ZQLiveModel::stopCurrentPageCell() {
  // Read once so that both stops act on the same panes.
  const Cells page = getCurrentPageCellList();
  stopRecordWithArray(page);
  stopLiveWithArray(page);
}

// A start still in flight when the app ends would call into an SDK that
// termination has already cleaned up.
void ZQLiveModel::endStreamsBeforeSdkCleanup() {
  stopCurrentPageCell();
  // The page's queued stops run behind any queued start of the same pane, so this wait covers
  // both. After ten seconds it logs and returns regardless.
  if (!waitUntilIdle(10)) APP_LOG_ERROR("the live streams did not end before the SDKs' cleanup");
}

void ZQLiveModel::restartOfflineChannelWithDevice(const Device &device) {
  if (!device || !ZQPublicUtil::storage().isLiveControllerNow) return;
  const std::string id = device->deviceId();
  {
    std::lock_guard<std::mutex> g(playLock);
    // Being in the started list is what keeps a pane from being queued again. A pane whose start
    // failed is still in it, so without this removal the device's return would start nothing.
    for (const auto &cell : getLiveCellList())
      if (liveStreamsIsPaneOfDevice(cell, id)) livingCellList.removeObject(cell);
    Cells again;
    for (const auto &cell : getCurrentPageCellList()) {
      if (!liveStreamsIsPaneOfDevice(cell, id)) continue;
      cell->channelInfo->previewInfoBean()->setLastErrorCode(0);
      again.push_back(cell);
    }
    startLiveCellList.addDiffObjectsFromArray(again);
  }
  liveStreamsSortByLiveIndex(startLiveCellList);
  startLivePlayManage();
}

void ZQLiveModel::markChannelLivingState(bool living, const Cells &cells) {
  for (const auto &channel : liveStreamsChannelsOf(cells)) channel->setIsChannelLiving(living);
}

// ---- starting again, by device

void ZQLiveModel::restartLiveWithSuccess(std::function<void()> block) {
  restartCell(getSelectLiveCell(), std::move(block));
}

// Starts one pane directly, without the wanted and started lists or the operation queue. The work
// runs on a global dispatch queue because both the login and the wait for the pane's lock can
// block.
void ZQLiveModel::restartCell(const Cell &cell, std::function<void()> block) {
  if (!cell || cell->cellStatus.load() != 1 || !cell->channelInfo) return;
  if (ZQPlayTimeAlertTool::shareInstance().isPlayPaused()) return;
  // Counted before the hand-over, so waitUntilIdle cannot see zero while the block is still
  // waiting to run.
  streamsWorkBegan();
  platform::DispatchQueue::global()->async([this, cell, block = std::move(block)] {
    // Pictures for the pane are dropped while its stream starts again. The
    // lock is waited for: a picture being written or drawn holds it for a
    // moment only, and a restart given up then would drop the person's
    // choice without a word.
    std::unique_lock<std::mutex> paneLock(cell->lock);
    {
      // Read again under the lock: the pane may have been emptied or bound to another channel
      // since the request.
      const Channel channel = cell->channelInfo;
      const Device device = cell->deviceInfo();
      if (channel && device) {
        // The pane's own 重试 is the person asking the device again: a
        // password it refused is tried once more before the stream, and
        // a refusal again is what the pane says.
        ZQError refused;
        if (!device->isDeviceSDKLoggedIn() && device->loginHold().code != 0)
          ZQDeviceInfoManager::sharedInstance().loginAskedByUser(device, &refused);
        // Takes both an error from this login and a hold still standing. A login that failed
        // without leaving a hold goes on to the start.
        if (refused.code != 0 && device->loginHold().code != 0) {
          channel->previewInfoBean()->setLastErrorCode(refused.code);
        } else {
          channel->previewInfoBean()->setLastErrorCode(0);
          cell->isLongTimeNoTouch.store(false);
          startLiveWithChannel(channel, device);
          noteStartOutcome(cell);
        }
        // Posted after the attempt whatever its result, a refused login included. It is left out
        // when the pane has lost its channel or device, and on the early returns above.
        if (block) platform::mainQueue()->async(block);
      } else {
        APP_LOG_INFO("Start Live=>Device information does not exist");
      }
    }
    streamsWorkEnded();
  });
}

void ZQLiveModel::updatePreviewErrorWithDevice(const Device &device) {
  if (!device) return;
  const std::string id = device->deviceId();
  for (const auto &cell : getLiveCellList())
    if (liveStreamsIsPaneOfDevice(cell, id))
      cell->channelInfo->previewInfoBean()->setLastErrorCode(device->lastErrorCode());
}

// Looks at the current page only; the device's panes on other pages keep their streams.
void ZQLiveModel::stopCellListWithDevice(const Device &device) {
  if (!device) return;
  const std::string id = device->deviceId();
  Cells cells;
  for (const auto &cell : getCurrentPageCellList())
    if (cell && cell->channelInfo && cell->channelInfo->deviceId() == id) cells.push_back(cell);
  stopRecordWithArray(cells);
  stopLiveWithArray(cells);
}

// doStopLiveWithCell reads this flag when the last playing pane stops, to decide whether the
// play-time count ends too. A start clears it.
void ZQLiveModel::liveCellLongTimeNoTouch(bool flag) {
  for (const auto &cell : getPlayingCellList()) cell->isLongTimeNoTouch.store(flag);
}

// ---- the reconcilers

void ZQLiveModel::startLivePlayManage() {
  APP_LOG_INFO("startLivePlayManage");
  // A reconciler clears its flag under `playLock` in the same step in which
  // it read the wanted panes: a change made after that finds it cleared.
  struct Reconciler {
    std::atomic<bool> &running;
    const char *name;
    void (ZQLiveModel::*body)();
  };
  const Reconciler reconcilers[] = {
      {liveStartThreadRunning_, "liveStartThread", &ZQLiveModel::liveStartThreadBody},
      {liveStopThreadRunning_, "liveStopThread", &ZQLiveModel::liveStopThreadBody},
  };
  for (const Reconciler &r : reconcilers) {
    // Requests made before the running thread has taken the lock share its one pass, which sees
    // the lists as the last of them left them.
    if (r.running.exchange(true)) continue;
    streamsWorkBegan();
    // Name and body are copied because the array is gone once this method returns, while the
    // detached thread may still be running.
    std::thread([this, name = r.name, body = r.body] {
      pthread_setname_np(pthread_self(), name);
      (this->*body)();
      streamsWorkEnded();
    }).detach();
  }
}

// Queues a start for each pane that is wanted but not yet in the started list: with panes 1, 2 and
// 3 wanted and 1 and 2 started, only 3 is queued. Queuing under `playLock` makes a pane's
// operations follow the order in which the lists changed. The locks taken while queuing come after
// `playLock`, so code holding one of them must not ask for it.
void ZQLiveModel::liveStartThreadBody() {
  std::lock_guard<std::mutex> g(playLock);
  const Cells started = livingCellList.snapshot();
  // Only a shortcut; each pane is checked again in the loop.
  if (!startLiveCellList.isEqualToArray(started)) {
    for (const auto &cell : startLiveCellList.snapshot()) {
      if (livingCellList.containsObject(cell)) continue;
      // Entered before the operation has run, so the list means "start asked for", not "playing".
      // A failed start stays in it.
      livingCellList.addObject(cell);
      addStartOperationToAsyncLiveQueueWithLiveCell(cell);
    }
  }
  liveStartThreadRunning_.store(false);
}

void ZQLiveModel::liveStopThreadBody() {
  std::lock_guard<std::mutex> g(playLock);
  const Cells started = livingCellList.snapshot();
  if (!startLiveCellList.isEqualToArray(started)) {
    // Walks the snapshot because the loop removes panes from the list itself.
    for (const auto &cell : started) {
      if (startLiveCellList.containsObject(cell)) continue;
      livingCellList.removeObject(cell);
      addStopOperationToAsyncLiveQueueWithLiveCell(cell);
    }
  }
  liveStopThreadRunning_.store(false);
}

// ---- the operation queue

platform::OperationQueue &ZQLiveModel::asyncLiveQueue() {
  // Reconcilers and finishing operations reach this from different threads; without the lock two
  // of them could each make a queue.
  std::lock_guard<std::mutex> g(queueLock_);
  if (!asyncLiveQueue_)
    asyncLiveQueue_ = std::make_unique<platform::OperationQueue>(kLiveQueueWidth, "asyncLiveQueue");
  return *asyncLiveQueue_;
}

// Runs one pane's operations strictly in turn while different panes run side by side. Only the
// head of a pane's list is handed to the operation queue, and it stays in the list while it runs,
// so a size of 1 after the push means nothing else of this pane is pending. A stop pushed during a
// running start makes the size 2 and is left waiting; when the start ends, it is popped and the
// stop becomes the head.
void ZQLiveModel::queuePaneOperation(const Cell &cell, std::function<void()> operation) {
  streamsWorkBegan();
  bool first = false;
  {
    std::lock_guard<std::mutex> g(paneOperationsLock_);
    auto &operations = paneOperations_[cell.get()];
    operations.push_back(std::move(operation));
    first = operations.size() == 1;
  }
  if (first) runPaneOperationHead(cell);
}

void ZQLiveModel::runPaneOperationHead(const Cell &cell) {
  std::function<void()> operation;
  {
    std::lock_guard<std::mutex> g(paneOperationsLock_);
    // Needs a list that is not empty: the callers come here after a push or after seeing more
    // work.
    operation = paneOperations_[cell.get()].front();
  }
  asyncLiveQueue().addOperation([this, cell, operation] {
    operation();
    bool more = false;
    {
      std::lock_guard<std::mutex> g(paneOperationsLock_);
      auto it = paneOperations_.find(cell.get());
      // Popped only now, after the operation has run. Popped earlier, a new request would find the
      // list empty and run beside it.
      it->second.pop_front();
      more = !it->second.empty();
      // Erased under the same lock as the emptiness test, so a later push makes a fresh entry and
      // becomes its head.
      if (!more) paneOperations_.erase(it);
    }
    if (more) runPaneOperationHead(cell);
    streamsWorkEnded();
  });
}

void ZQLiveModel::addStartOperationToAsyncLiveQueueWithLiveCell(const Cell &cell) {
  if (!cell || cell->cellStatus.load() != 1 || !cell->channelInfo) return;
  queuePaneOperation(cell, [this, cell] {
    cell->hasStreamData.store(false);
    doStartLiveWithCell(cell);
    noteStartOutcome(cell);
    const Channel channel = cell->channelInfo;
    if (!channel || channel->previewInfoBean()->lastErrorCode() != 0) return;
    // Runs on the operation queue's thread, not on the main thread.
    if (cell == selectLiveCell() && startLiveSucessInFocusCellBlock)
      startLiveSucessInFocusCellBlock();
  });
}

void ZQLiveModel::addStopOperationToAsyncLiveQueueWithLiveCell(const Cell &cell) {
  if (!cell) return;
  const bool holdsChannel = cell->cellStatus.load() == 1 && cell->channelInfo;
  // An emptied pane has no channel of its own but may still hold a stop copy, marked by
  // cellStatus2 being 2, whose stream has to be closed.
  if (!holdsChannel && cell->cellStatus2.load() != 2) return;
  queuePaneOperation(cell, [this, cell] {
    doStopLiveWithCell(cell);
    cell->isPlaying.store(false);
  });
}

void ZQLiveModel::streamsWorkBegan() {
  std::lock_guard<std::mutex> g(streamsIdleLock_);
  ++streamsInFlight_;
}

void ZQLiveModel::streamsWorkEnded() {
  std::lock_guard<std::mutex> g(streamsIdleLock_);
  // Each begin needs exactly one end, or waitUntilIdle runs into its timeout.
  if (--streamsInFlight_ == 0) streamsIdle_.notify_all();
}

// Returns false on timeout. A reconciler is counted before its thread begins and counts its
// operations before it ends, so the count does not touch zero between a request and the operations
// it leads to. Blocks posted to the main queue are not covered.
bool ZQLiveModel::waitUntilIdle(double seconds) {
  std::unique_lock<std::mutex> g(streamsIdleLock_);
  return streamsIdle_.wait_for(g, std::chrono::duration<double>(seconds),
                               [this] { return streamsInFlight_ == 0; });
}

// ---- the operations' bodies

void ZQLiveModel::doStartLiveWithCell(const Cell &cell) {
  if (!cell || cell->cellStatus.load() != 1) return;
  const Channel channel = cell->channelInfo;
  if (!channel || liveStreamsStartsHeld()) return;
  const Device device = cell->deviceInfo();
  // Goes on without a device: the start then leaves code 103 on the channel and makes no device
  // call.
  if (!device) APP_LOG_INFO("Start Live=>Device information does not exist");
  auto preview = channel->previewInfoBean();
  // Compared by the channel's address, so a choice made for a channel the pane showed earlier does
  // not count.
  const bool chosen = cell->streamChosenFor.load() == channel.get();
  const bool automatic = cell->isAutoChangeStream.load() && device && device->liveStreamType() == 4;
  // Type 4 means automatic and is replaced by a concrete type before the start: on a nine-pane
  // page it becomes 3. A stream chosen for this channel is left alone.
  if (!chosen && (automatic || preview->liveStreamType() == 4)) {
    const auto panes = static_cast<int32_t>(getCurrentPageCellList().size());
    preview->setLiveStreamType(autoChangeLiveStreamWithScreenNum(panes, channel));
  }
  cell->isAutoChangeStream.store(false);
  cell->isLongTimeNoTouch.store(false);
  auto current = currentLiveModel();
  if (current && current->isFishEyeBowlModel() == "true") cell->fishEyeDataCount.store(3);
  startLiveWithChannel(channel, device);
}

void ZQLiveModel::doStopLiveWithCell(const Cell &cell) {
  if (!cell) return;
  Channel channel;
  Device device;
  // A stop copy goes first: channelInfo2 then holds the old stream of an emptied pane, and a
  // channel bound to the pane since must not be stopped in its place.
  const bool stopCopy = cell->cellStatus2.load() == 2;
  if (stopCopy) {
    cell->cellStatus2.store(0);
    channel = cell->channelInfo2;
    // Looked up by id, because the pane's own device record may be cleared or belong to the new
    // channel.
    if (channel)
      device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  } else if (cell->cellStatus.load() == 1) {
    channel = cell->channelInfo;
    device = cell->deviceInfo();
  }
  if (!channel) return;
  if (!device) APP_LOG_INFO("Start Live=>Device information does not exist");
  stopLiveWithChannel(channel, device, cell);
  // After a copy's stop the flag is kept, as it concerns the channel the pane shows now.
  if (!stopCopy) cell->restartAwaitsPicture.store(false);
  cell->hasVideoData.store(false);
  cell->hasStreamData.store(false);
  cell->freeYUVBuff();
  ZQDeviceInfoManager::sharedInstance().liveingOrRecordPlayingChannelList({channel}, true, false);
  if (getPlayingCellList().empty()) {
    // Read before the hand-over, since a new start could clear the flag before the main queue gets
    // to the block.
    const bool paused = cell->isLongTimeNoTouch.load();
    platform::mainQueue()->async([paused] {
      if (paused) ZQPlayTimeAlertTool::shareInstance().stopCountPlayTime();
    });
  }
  if (stopCopy) cell->channelInfo2 = nullptr;
}

// Maps the pane count to a stream type. One pane gives 1, or 2 if the channel allows distribution
// or the person agreed to play on mobile data and is on it. Four or six panes give 2. Every other
// count gives 3, such as 9 or 16, but also 0 and 8.
int32_t ZQLiveModel::autoChangeLiveStreamWithScreenNum(int32_t screenNum, const Channel &channel) {
  switch (screenNum) {
    case 1:
      if (QMTKNetworkUtil::isShowAlertIfNotWifi() && ZQPublicUtil::storage().isAgreePlayIn3G)
        return 2;
      return channel && channel->allowDistribution() ? 2 : 1;
    case 4:
    case 6: return 2;
    default: return 3;
  }
}

}  // namespace zq_live
