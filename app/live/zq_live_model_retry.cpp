// The panes that reconnect: a stream the network or the device cut, or one
// whose start failed on a logged-in device, is tried again at the pauses of
// zq_live_stream_retry.h until a start succeeds, the pane is no longer
// wanted or holds another channel. A pane of a device
// that is not logged in does not try: the keep-alive logs the device in
// again, and its login restarts the device's panes; one whose account
// refused the password ends its tries, as does a try whose stream refused
// its credentials. The tries are timed on
// the main queue; the starts run as the pane's other operations do.
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_pane_bell.h"
#include "app/live/zq_live_stream_retry.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_live {

namespace {

bool reconnectDeviceReachable(const ZQLiveModel::Device &device) {
  if (!device) return false;
  if (device->isDeviceSDKLoggedIn()) return true;
  // The demo device on the content-delivery path streams without a login.
  const auto row = device->localDeviceInfo();
  return device->isDemoDevice() && row && row->isDemoSuppurtCdn;
}

}  // namespace

bool ZQLiveModel::isReconnecting(const Cell &cell) {
  return cell && cell->reconnectTries.load() >= 0;
}

void ZQLiveModel::endReconnect(const Cell &cell) {
  if (!cell) return;
  cell->reconnectTries.store(-1);
  cell->restartAwaitsPicture.store(false);
  ++cell->reconnectTicket;
}

void ZQLiveModel::streamEndedOnCell(const Cell &cell, int32_t code) {
  if (!cell || cell->cellStatus.load() != 1 || !cell->channelInfo) return;
  cell->channelInfo->previewInfoBean()->setLastErrorCode(code);
  addStopOperationToAsyncLiveQueueWithLiveCell(cell);
  // No picture comes to wake the drawing: the pane's cover is due now.
  ZQLivePaneBell::shared().ring();
  if (isPreview_ || !zqLiveStreamFailureRetries(code)) {
    endReconnect(cell);
    return;
  }
  int32_t none = -1;
  cell->reconnectTries.compare_exchange_strong(none, 0);
  APP_LOG_INFO("[Live] pane %s: stream ended (%d), reconnecting", cell->description().c_str(),
               code);
  scheduleReconnect(cell);
}

void ZQLiveModel::reconnectCellsOfDevice(const Device &device) {
  if (!device || isPreview_) return;
  const std::string id = device->deviceId();
  for (const auto &cell : getCurrentPageCellList()) {
    if (!cell || cell->cellStatus.load() != 1 || !cell->channelInfo ||
        cell->channelInfo->deviceId() != id || !startLiveCellList.containsObject(cell))
      continue;
    int32_t none = -1;
    if (cell->reconnectTries.compare_exchange_strong(none, 0)) scheduleReconnect(cell);
  }
  ZQLivePaneBell::shared().ring();
}

void ZQLiveModel::scheduleReconnect(const Cell &cell) {
  const int32_t failed = cell->reconnectTries.load();
  if (failed < 0) return;
  const uint64_t ticket = ++cell->reconnectTicket;
  const Channel channel = cell->channelInfo;
  const std::weak_ptr<int> life = life_;
  platform::mainQueue()->after(zqLiveStreamRetryDelay(failed), [this, life, cell, channel, ticket] {
    if (life.expired() || cell->reconnectTicket.load() != ticket) return;
    tryReconnect(cell, channel);
  });
}

// Main thread.
void ZQLiveModel::tryReconnect(const Cell &cell, const Channel &channel) {
  if (cell->cellStatus.load() != 1 || cell->channelInfo != channel || !channel ||
      !startLiveCellList.containsObject(cell) || cell->isLongTimeNoTouch.load()) {
    endReconnect(cell);
    return;
  }
  const Device device = cell->deviceInfo();
  // Its account refused the password (changed on the device): no login
  // comes by itself, so the pane stops saying it reconnects and says why
  // it does not play; a login with the new password restarts it.
  if (device && !reconnectDeviceReachable(device) && device->loginHold().code != 0) {
    APP_LOG_INFO("[Live] pane %s: its device refused the login (%d), not reconnecting",
                 cell->description().c_str(), device->loginHold().code);
    endReconnect(cell);
    return;
  }
  if (ZQPlayTimeAlertTool::shareInstance().isPlayPaused() || !reconnectDeviceReachable(device)) {
    ++cell->reconnectTries;
    scheduleReconnect(cell);
    return;
  }
  ZQDeviceInfoManager::sharedInstance().liveingOrRecordPlayingChannelList({channel}, true, true);
  addStartOperationToAsyncLiveQueueWithLiveCell(cell);
}

// On the start's thread, once a start of the pane ended: a failed start
// is tried again by the same rule as a cut stream, a first start included
// (a camera whose stream server is not ready yet, or answers garbage).
void ZQLiveModel::noteStartOutcome(const Cell &cell) {
  const Channel channel = cell->channelInfo;
  const int32_t code = channel ? channel->previewInfoBean()->lastErrorCode() : 0;
  if (!isReconnecting(cell)) {
    // A device that is not logged in has nothing to try on: its login
    // restarts its panes. A pane taken off meanwhile is not wanted.
    if (isPreview_ || !channel || !zqLiveStreamFailureRetries(code) ||
        cell->cellStatus.load() != 1 || !startLiveCellList.containsObject(cell) ||
        !reconnectDeviceReachable(cell->deviceInfo()))
      return;
    int32_t none = -1;
    if (!cell->reconnectTries.compare_exchange_strong(none, 0)) return;
    APP_LOG_INFO("[Live] pane %s: its start failed (%d), trying again", cell->description().c_str(),
                 code);
    scheduleReconnect(cell);
    return;
  }
  if (channel && code == 0) {
    APP_LOG_INFO("[Live] pane %s reconnected, its first picture to come",
                 cell->description().c_str());
    endReconnect(cell);
    cell->restartAwaitsPicture.store(true);
    return;
  }
  if (!zqLiveStreamFailureRetries(code)) {
    APP_LOG_INFO(
        "[Live] pane %s: its stream refused the credentials or its pictures (%d), "
        "not reconnecting",
        cell->description().c_str(), code);
    endReconnect(cell);
    return;
  }
  ++cell->reconnectTries;
  scheduleReconnect(cell);
}

}  // namespace zq_live
