// The panes that reconnect: a stream the network or the device cut (the
// recorder restarted, its stream server went away), or that ended on any
// other failure but refused credentials or pictures, is tried again at live
// view's pauses (app/live/zq_live_stream_retry.h) until a start succeeds,
// the pane is no longer wanted or holds another channel; a first start that
// failed begins the same tries. The pane plays
// again from the time it had reached, not from where the person first put
// it. While its device is not logged in a pane only waits: the keep-alive
// logs the device in again and its login restarts the device's panes; one
// whose account refused the password ends its tries, as does a try whose
// stream refused its credentials. The tries are timed on the main queue;
// the stops and starts run on the model's queues.
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_support.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/zq_live_stream_retry.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_playback {

using namespace record_manager_detail;

namespace {

bool reconnectDeviceReachable(const ZQPlaybackModel::Device &device) {
  return device && (device->isDeviceSDKLoggedIn() || device->isDemoDevice());
}

std::string reconnectName(const ZQPlaybackModel::Channel &channel) {
  return channel ? channel->channelDetailInfo()->channelName() : std::string();
}

}  // namespace

void ZQRecordManager::endReconnect(const Pane &pane) {
  if (!pane) return;
  pane->reconnectTries.store(-1);
  pane->reconnectsAFailedStart.store(false);
  ++pane->reconnectTicket;
}

void ZQRecordManager::streamEndedOnPane(const Pane &pane, int32_t code) {
  if (!pane || pane->cellStatus.load() == 0 || !pane->channelInfo) return;
  const Channel channel = pane->channelInfo;
  channel->previewInfoBean()->setLastRecordErrorCode(code);
  if (!zq_live::zqLiveStreamFailureRetries(code)) {
    endReconnect(pane);
    stopRecordWithArray({pane});
    return;
  }
  pane->reconnectsAFailedStart.store(false);
  pane->reconnectTries.store(0);
  const uint64_t ticket = ++pane->reconnectTicket;
  APP_LOG_INFO("[Record] pane %s: stream ended (%d), reconnecting", reconnectName(channel), code);
  ZQDeviceInfoManager::sharedInstance().liveingOrRecordPlayingChannelList({channel}, false, false);
  const std::weak_ptr<ZQRecordManager> weak = weak_from_this();
  stopPlaybackQueue_.addOperation([weak, pane, channel, ticket] {
    const auto self = weak.lock();
    if (!self) return;
    // Where the stream had got to, asked before its handle closes: the
    // time the pane plays again from.
    bool read = false;
    const tagVEXTALTime reached =
        self->playbackControl_GetProgess(channel, [&read](bool ok) { read = ok; });
    // A path that knows no position answers no year: the pane keeps the
    // time its screen last read.
    const std::optional<Date> date = read && reached.dwYear != 0
                                         ? ZQPublicUtil::getDateWithTime(reached)
                                         : std::optional<Date>{};
    self->stopPlayWithRecordCellBean(pane);
    platform::mainQueue()->async([weak, pane, channel, ticket, reached, date] {
      const auto model = weak.lock();
      if (!model || pane->reconnectTicket.load() != ticket) return;
      if (date && pane->channelInfo == channel) {
        pane->selectDate = date;
        pane->selectTime = reached;
      }
      model->scheduleReconnect(pane);
    });
  });
}

// Any thread: a start of its own that failed (not a try of a reconnect,
// which times its next itself) begins the same tries as a stream that
// ended, unless the pane was stopped or searched again meanwhile.
void ZQRecordManager::reconnectAfterFailedStart_(const Pane &pane, uint64_t ticket) {
  if (!pane || pane->reconnectTries.load() >= 0 || !pane->channelInfo) return;
  const Channel channel = pane->channelInfo;
  const auto preview = channel->previewInfoBean();
  const int32_t code = preview->lastRecordErrorCode() != 0 ? preview->lastRecordErrorCode()
                                                           : preview->lastErrorCode();
  if (!zq_live::zqLiveStreamFailureRetries(code)) return;
  const std::weak_ptr<ZQRecordManager> weak = weak_from_this();
  platform::mainQueue()->async([weak, pane, channel, ticket, code] {
    const auto model = weak.lock();
    if (!model || pane->reconnectTicket.load() != ticket || pane->reconnectTries.load() >= 0 ||
        pane->channelInfo != channel || pane->cellStatus.load() == 0)
      return;
    APP_LOG_INFO("[Record] pane %s: its start failed (%d), trying again", reconnectName(channel),
                 code);
    pane->reconnectsAFailedStart.store(true);
    pane->reconnectTries.store(0);
    model->scheduleReconnect(pane);
  });
}

void ZQRecordManager::scheduleReconnect(const Pane &pane) {
  const int32_t failed = pane->reconnectTries.load();
  if (failed < 0) return;
  const uint64_t ticket = ++pane->reconnectTicket;
  const Channel channel = pane->channelInfo;
  const std::weak_ptr<ZQRecordManager> weak = weak_from_this();
  platform::mainQueue()->after(zq_live::zqLiveStreamRetryDelay(failed),
                               [weak, pane, channel, ticket] {
                                 const auto model = weak.lock();
                                 if (!model || pane->reconnectTicket.load() != ticket) return;
                                 model->tryReconnect(pane, channel);
                               });
}

// Main thread.
void ZQRecordManager::tryReconnect(const Pane &pane, const Channel &channel) {
  if (pane->cellStatus.load() == 0 || pane->channelInfo != channel || !channel ||
      pane->isLongTimeNoTouch.load()) {
    endReconnect(pane);
    return;
  }
  // Started meanwhile by another way (its device's login restarts its
  // panes): nothing to try.
  if (channel->recordStreamState() == kModelPlaying &&
      channel->previewInfoBean()->lastErrorCode() == 0 &&
      channel->previewInfoBean()->lastRecordErrorCode() == 0) {
    endReconnect(pane);
    return;
  }
  const Device device = pane->deviceInfo();
  // Its account refused the password (changed on the device): no login
  // comes by itself, so the pane stops saying it reconnects and says why
  // it does not play; a login with the new password restarts it.
  if (device && !reconnectDeviceReachable(device) && device->loginHold().code != 0) {
    APP_LOG_INFO("[Record] pane %s: its device refused the login (%d), not reconnecting",
                 reconnectName(channel), device->loginHold().code);
    endReconnect(pane);
    return;
  }
  if (ZQPlayTimeAlertTool::shareInstance().isPlayPaused() || !reconnectDeviceReachable(device)) {
    ++pane->reconnectTries;
    scheduleReconnect(pane);
    return;
  }
  const uint64_t ticket = pane->reconnectTicket.load();
  ZQDeviceInfoManager::sharedInstance().liveingOrRecordPlayingChannelList({channel}, false, true);
  const std::weak_ptr<ZQRecordManager> weak = weak_from_this();
  startPlaybackQueue_.addOperation([weak, pane, channel, ticket] {
    const auto self = weak.lock();
    if (!self || pane->reconnectTicket.load() != ticket) return;
    self->startPlayWithRecordCellBean(pane);
    const auto preview = channel->previewInfoBean();
    const int32_t code = preview->lastRecordErrorCode();
    const bool playing =
        channel->recordStreamState() == kModelPlaying && preview->lastErrorCode() == 0 && code == 0;
    platform::mainQueue()->async([weak, pane, channel, ticket, playing, code] {
      const auto model = weak.lock();
      if (!model || pane->reconnectTicket.load() != ticket) return;
      if (playing) {
        APP_LOG_INFO("[Record] pane %s reconnected", reconnectName(channel));
        endReconnect(pane);
        return;
      }
      if (code != 0 && !zq_live::zqLiveStreamFailureRetries(code)) {
        APP_LOG_INFO(
            "[Record] pane %s: its stream refused the credentials or its pictures (%d), not "
            "reconnecting",
            reconnectName(channel), code);
        endReconnect(pane);
        return;
      }
      ++pane->reconnectTries;
      model->scheduleReconnect(pane);
    });
  });
}

}  // namespace zq_playback
