// The live stream state of one channel: a start and a stop of the same
// channel never run on the device at the same time, and the channel ends in
// the state the last request asked for, on the stream type last asked for. A
// request that finds the channel starting or stopping only leaves its wish in
// `cancelStartLive`, `cancelStopLive` or `reopenLive`; the thread that runs
// the device call reads the wish when the call is done and carries it out.
// The state and the flags are decided together under the channel's
// `liveStateLock`, so no wish falls between a device call's end and the
// reading of the flags.
#include "app/live/zq_live_model.h"

#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_live {

namespace {

enum : int64_t {
  kLiveChannelIdle = 0,  // also after a failed start
  kLiveChannelStarting = 1,
  kLiveChannelStopping = 2,
  kLiveChannelPlaying = 3,
};

// The device gave no record: the start is refused as "not logged in".
constexpr int32_t kLiveChannelNoDevice = 103;

void liveChannelOpen(const ZQLiveModel::Channel &channel, const ZQLiveModel::Device &device,
                     bool stopFirst) {
  if (stopFirst) ZQLiveModel::stopLiveChooseSDKWithChannel(channel, device);
  if (!device) {
    channel->previewInfoBean()->setLastErrorCode(kLiveChannelNoDevice);
    return;
  }
  ZQLiveModel::startLiveChooseSDKWithChannel(channel, device);
}

void liveChannelClose(const ZQLiveModel::Channel &channel, const ZQLiveModel::Device &device,
                      bool resetHandles) {
  ZQLiveModel::stopLiveChooseSDKWithChannel(channel, device);
  if (!resetHandles) return;
  auto preview = channel->previewInfoBean();
  preview->setStreamHandle(-1);
  preview->setStreamHandle1(nullptr);
  preview->setStreamHandle2(nullptr);
}

// Runs device calls for the channel until no wish is left. Called by the
// request that moved the channel to starting (`start`) or stopping.
void liveChannelDrive(const ZQLiveModel::Channel &channel, const ZQLiveModel::Device &device,
                      bool start, bool stopFirst, bool resetHandles) {
  const auto preview = channel->previewInfoBean();
  for (;;) {
    int32_t opened = 0;
    {
      // The switch thread of a cloud device holds it for one handle swap.
      std::lock_guard<std::mutex> running(channel->streamLock);
      if (start) {
        opened = preview->liveStreamType();
        liveChannelOpen(channel, device, stopFirst);
      } else {
        liveChannelClose(channel, device, resetHandles);
      }
    }
    std::lock_guard<std::mutex> decide(channel->liveStateLock);
    if (start) {
      const bool playing = preview->lastErrorCode() == 0;
      channel->setStreamState(playing ? kLiveChannelPlaying : kLiveChannelIdle);
      if (playing)
        platform::mainQueue()->async(
            [] { ZQPlayTimeAlertTool::shareInstance().startCountPlayTime(); });
      const bool reopen = channel->reopenLive() && preview->liveStreamType() != opened;
      channel->setReopenLive(false);
      if (reopen && !channel->cancelStartLive()) {
        // Another stream was chosen while this one opened: that one now.
        APP_LOG_INFO("Start Live=>stream type %d chosen while %d opened, opening it",
                     preview->liveStreamType(), opened);
        channel->setStreamState(kLiveChannelStarting);
        stopFirst = playing;
        continue;
      }
      if (!channel->cancelStartLive()) return;
      channel->setCancelStartLive(false);
      if (!playing) return;
      // A stop came while the stream opened: close it (no pane).
      channel->setStreamState(kLiveChannelStopping);
      start = false;
      resetHandles = false;
    } else {
      channel->setStreamState(kLiveChannelIdle);
      if (!channel->cancelStopLive()) return;
      channel->setCancelStopLive(false);
      // A start came while the stream closed: open it again.
      channel->setStreamState(kLiveChannelStarting);
      start = true;
      stopFirst = false;
    }
  }
}

}  // namespace

void ZQLiveModel::startLiveWithChannel(const Channel &channel, const Device &device) {
  if (!channel) return;
  bool stopFirst = false;
  {
    std::lock_guard<std::mutex> decide(channel->liveStateLock);
    switch (channel->streamState()) {
      case kLiveChannelStarting:
        // A stop asked for meanwhile is overtaken; a stream type chosen
        // since the running start began opens once it is done.
        channel->setCancelStartLive(false);
        channel->setReopenLive(true);
        return;
      case kLiveChannelStopping: channel->setCancelStopLive(true); return;
      case kLiveChannelPlaying:
        // A new stream type: the old stream goes first.
        stopFirst = true;
        break;
      default: break;
    }
    channel->setStreamState(kLiveChannelStarting);
    channel->setCancelStartLive(false);
    channel->setCancelStopLive(false);
    channel->setReopenLive(false);
  }
  liveChannelDrive(channel, device, true, stopFirst, false);
}

void ZQLiveModel::stopLiveWithChannel(const Channel &channel, const Device &device,
                                      const Cell &cell) {
  if (!channel) return;
  {
    std::lock_guard<std::mutex> decide(channel->liveStateLock);
    switch (channel->streamState()) {
      case kLiveChannelStarting:
        channel->setCancelStartLive(true);
        channel->setReopenLive(false);
        return;
      case kLiveChannelStopping:
        // A start asked for meanwhile is overtaken.
        channel->setCancelStopLive(false);
        return;
      default: break;
    }
    channel->setStreamState(kLiveChannelStopping);
    channel->setCancelStartLive(false);
    channel->setCancelStopLive(false);
    channel->setReopenLive(false);
  }
  liveChannelDrive(channel, device, false, false, cell != nullptr);
}

}  // namespace zq_live
