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

// The device of a pane's channel: the pane's own record, else the stored one.
ZQPlaybackModel::Device deviceOfChannel(const ZQPlaybackModel::Panes &panes,
                                        const ZQPlaybackModel::Channel &channel) {
  for (const auto &pane : panes)
    if (pane->channelInfo == channel) return pane->deviceInfo();
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
}

}  // namespace

void ZQRecordManager::playbackControl_SetSpeed(const Channel &channel, int64_t speed) {
  if (!channel) return;
  if (const auto device = deviceOfChannel(getRecordCellList(), channel))
    ZQRecordPathCalls::current().setSpeed(recordPathOfDevice(*device), channel, speed);
}

void ZQRecordManager::playbackControl_Pause(const Channel &channel) {
  if (!channel) return;
  if (const auto device = deviceOfChannel(getRecordCellList(), channel))
    ZQRecordPathCalls::current().pause(recordPathOfDevice(*device), channel);
}

void ZQRecordManager::playbackControl_Resume(const Channel &channel) {
  if (!channel || ZQPlayTimeAlertTool::shareInstance().limitTime.load() == 0) return;
  for (const Pane &pane : getCurrentPageCellList())
    if (pane->channelInfo == channel) pane->isLongTimeNoTouch = false;
  const auto device = deviceOfChannel(getRecordCellList(), channel);
  if (!device) return;
  const auto preview = channel->previewInfoBean();
  const ZQRecordPath path = recordPathOfDevice(*device);
  const bool open = path == ZQRecordPath::Platform ||
                    (path == ZQRecordPath::SDK3 && preview->recordStreamHandleSDK3()) ||
                    (path == ZQRecordPath::SDK2 && preview->recordStreamHandleSDK2() != 0);
  if (open) ZQRecordPathCalls::current().resume(path, channel);
  if (preview->lastRecordErrorCode() == 0) postStartCountPlayTime();
}

bool ZQRecordManager::playbackControl_SetProgress(const Channel &channel,
                                                  const tagVEXTALTime &time) {
  if (!channel) return false;
  const auto device = deviceOfChannel(getRecordCellList(), channel);
  if (!device) return false;
  const ZQRecordPath path = recordPathOfDevice(*device);
  const bool moved = ZQRecordPathCalls::current().setProgress(path, channel, device, time);
  if (path == ZQRecordPath::Platform) return moved;
  // A stream the device cannot play keeps its code; no jump counts then.
  const auto preview = channel->previewInfoBean();
  const int32_t kept = path == ZQRecordPath::SDK3 ? kModelSdk3Kept : kModelSdk2Kept;
  if (preview->lastRecordErrorCode() == kept || preview->lastErrorCode() == kept) return false;
  if (moved) {
    preview->setLastSectionErrorCode(0);
    if (path == ZQRecordPath::SDK3)
      preview->setLastRecordErrorCode(0);
    else
      preview->setLastErrorCode(0);
  }
  return moved;
}

tagVEXTALTime ZQRecordManager::playbackControl_GetProgess(
    const Channel &channel, const std::function<void(bool)> &compBlock) {
  const auto device = channel ? deviceOfChannel(getRecordCellList(), channel) : nullptr;
  if (!device) {
    if (compBlock) compBlock(false);
    return {};
  }
  return ZQRecordPathCalls::current().getProgress(recordPathOfDevice(*device), channel, device,
                                                  compBlock);
}

}  // namespace zq_playback
