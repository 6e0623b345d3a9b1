#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/device_manager/zq_device_info_manager.h"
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

void ZQRecordManager::startQueryRecordWithArray(const Panes &panes) {
  std::lock_guard<std::mutex> hold(playLock_);
  queryAndPlaybackQueue_.cancelAllOperations();
  const auto channels = channelListFromCellList(panes);
  auto &devices = ZQDeviceInfoManager::sharedInstance();
  devices.liveingOrRecordPlayingChannelList(channels, false, true);
  devices.loginPlayingChannelList(channels);
  for (const Pane &pane : panes) {
    // A search of the person's (or a login's restart) plays the pane: its
    // own tries end.
    endReconnect(pane);
    if (!pane || pane->cellStatus.load() == 0) continue;
    queryAndPlaybackQueue_.addOperation(
        [self = shared_from_this(), pane] { self->queryVideoRecordWithCellBean(pane); });
  }
}

void ZQRecordManager::setProgressAfterStart(const Pane &pane, const Device &device) {
  const auto channel = pane->channelInfo;
  if (channel->previewInfoBean()->lastRecordErrorCode() != 0) return;
  if (device && device->DVRType() == kModelDvrPlatform && device->isNeedSetProgress()) {
    if (pane->selectDate &&
        playbackControl_SetProgress(channel, gregorianTime(*pane->selectDate))) {
      // The platform needs a moment before it plays from the new time.
      platform::Clock::waitUntilUptime(platform::Clock::current()->uptime() +
                                       std::chrono::duration<double>(kModelSettle).count());
      channel->setIsSetProgressSucceed(true);
    }
  } else {
    channel->setIsSetProgressSucceed(true);
  }
  postStartCountPlayTime();
}

void ZQRecordManager::startPlayWithRecordCellBean(const Pane &pane) {
  if (!pane || !pane->channelInfo) return;
  const auto channel = pane->channelInfo;
  const auto preview = channel->previewInfoBean();
  const Device device = pane->deviceInfo();
  std::unique_lock<std::mutex> streamLock(channel->recordStreamLock, std::try_to_lock);
  const int64_t state = channel->recordStreamState();
  if (!streamLock.owns_lock()) {
    // A stop runs: it starts the pane again when it ends. A start runs: a
    // stop asked meanwhile is withdrawn.
    if (state == kModelStopping) channel->setCancelStopPlayBack(true);
    if (channel->recordStreamState() == kModelStarting && channel->cancelStartPlayBack())
      channel->setCancelStartPlayBack(false);
    return;
  }
  if (state == kModelPlaying) {
    channel->setRecordStreamState(kModelStarting);
    player_->stopPlayback(pane);
  }
  channel->setRecordStreamState(kModelStarting);
  channel->setIsSetProgressSucceed(false);
  // A stop or a search meanwhile ends the tries a failed start begins.
  const uint64_t ticket = pane->reconnectTicket.load();
  player_->startPlayBackWithRecordCellBean(pane, pane->selectTime, device);
  setProgressAfterStart(pane, device);
  // Each path leaves its failure in one of the two codes.
  const bool started = preview->lastErrorCode() == 0 && preview->lastRecordErrorCode() == 0;
  channel->setRecordStreamState(started ? kModelPlaying : kModelIdle);
  streamLock.unlock();
  // A stop asked while this start ran: a stream that came up is stopped
  // now; one that failed is gone already, and the request ends with it, so
  // that it cannot stop a later start.
  if (channel->cancelStartPlayBack()) {
    channel->setCancelStartPlayBack(false);
    if (started) {
      stopPlayWithRecordCellBean(pane);
      return;
    }
  } else if (!started) {
    reconnectAfterFailedStart_(pane, ticket);
  }
  if (pane->currentSpeed.load() != kZQPlaybackSpeedNormal)
    playbackControl_SetSpeed(channel, pane->currentSpeed.load());
  if (pane == getSelectRecordCell()) callCompletion(pane);
}

void ZQRecordManager::stopPlayWithRecordCellBean(const Pane &pane) {
  if (!pane || !pane->channelInfo) return;
  const auto channel = pane->channelInfo;
  std::unique_lock<std::mutex> streamLock(channel->recordStreamLock, std::try_to_lock);
  if (!streamLock.owns_lock()) {
    const int64_t state = channel->recordStreamState();
    if (state == kModelStarting)
      channel->setCancelStartPlayBack(true);
    else if (state == kModelStopping && channel->cancelStopPlayBack())
      channel->setCancelStopPlayBack(false);
    player_->stopPlayback(pane);
    return;
  }
  channel->setRecordStreamState(kModelStopping);
  player_->stopPlayback(pane);
  channel->setRecordStreamState(kModelIdle);
  streamLock.unlock();
  if (channel->cancelStopPlayBack()) {
    channel->setCancelStopPlayBack(false);
    startPlayWithRecordCellBean(pane);
    callCompletion(pane);
  }
}

void ZQRecordManager::stopRecordWithArray(const Panes &panes) {
  std::lock_guard<std::mutex> hold(playLock_);
  for (const Pane &pane : panes) {
    if (!pane) continue;
    endReconnect(pane);
    if (pane->channelInfo) pane->channelInfo->previewInfoBean()->setLastErrorCode(0);
    if (pane->cellStatus.load() == 0) continue;
    stopPlaybackQueue_.addOperation(
        [self = shared_from_this(), pane] { self->stopPlayWithRecordCellBean(pane); });
  }
  ZQDeviceInfoManager::sharedInstance().liveingOrRecordPlayingChannelList(
      channelListFromCellList(panes), false, false);
}

void ZQRecordManager::playbackListControl_Stop(const Panes &panes) {
  std::lock_guard<std::mutex> hold(playLock_);
  for (const Pane &pane : panes) {
    if (!pane) continue;
    endReconnect(pane);
    player_->stopPlayback(pane);
    pane->videoRecordList.removeAllObjects();
    pane->videoRecord = nullptr;
    pane->hasVideoData = false;
    pane->hasStreamData = false;
  }
}

void ZQRecordManager::stopSoundAndRecordWithArray(const Panes &panes) {
  APP_LOG_INFO("stopSoundAndRecordWithArray=>%lu", static_cast<unsigned long>(panes.size()));
  for (const Pane &pane : panes) {
    if (!pane) continue;
    player_->stopRecordVideo(pane);
    pane->isRecording = false;
    player_->stopAudio();
    pane->isPlayAudio = false;
  }
}

void ZQRecordManager::startPlayOfflineChannelWithDevice(const Device &device, const std::string &) {
  if (!device) return;
  Panes back;
  for (const Pane &pane : getRecordCellList()) {
    const auto channel = pane->channelInfo;
    if (pane->cellStatus.load() == 0 || !channel || channel->deviceId() != device->deviceId())
      continue;
    channel->previewInfoBean()->setLastRecordErrorCode(0);
    back.push_back(pane);
  }
  if (!back.empty()) startQueryRecordWithArray(back);
}

}  // namespace zq_playback
