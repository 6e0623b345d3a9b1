#pragma once
// What the playback model's files share: the stream states, the codes and
// times they compare, and small reads of panes and channels.

#include <chrono>
#include <cstdint>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_playback_model.h"
#include "platform/foundation/main_queue.h"

namespace zq_playback {

namespace record_manager_detail {

using Pane = ZQPlaybackModel::Pane;

inline constexpr int64_t kModelIdle = 0, kModelStarting = 1, kModelStopping = 2, kModelPlaying = 3;
inline constexpr int32_t kModelNoDevice = 103;
inline constexpr int32_t kModelPlaybackRight = 2;
inline constexpr int32_t kModelDvrPlatform = 2;
inline constexpr double kModelRecordWindow = 7200;
inline constexpr auto kModelSettle = std::chrono::milliseconds(500);

inline tagVEXTALTime gregorianTime(ZQPlaybackModel::Date date) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(date);
}

inline bool holdsPlaybackHandle(const ZQPreviewInfoBean &p) {
  return p.recordStreamHandleSDK3() || p.recordStreamHandleSDK2() != 0 || p.recordStreamHandleVMS();
}

// Whether a segment covers the date, both ends included.
inline bool listCovers(const ZQFindData::List &list, ZQPlaybackModel::Date date) {
  for (const auto &seg : list)
    if (seg && seg->startDate && seg->stopDate && *seg->startDate <= date && date <= *seg->stopDate)
      return true;
  return false;
}

inline void postStartCountPlayTime() {
  platform::mainQueue()->async([] { ZQPlayTimeAlertTool::shareInstance().startCountPlayTime(); });
}

// streams: the device a channel's controls and month search go to: that of
// the pane showing the channel, else the stored record.
inline ZQPlaybackModel::Device deviceOfChannel(const ZQPlaybackModel::Panes &panes,
                                               const ZQPlaybackModel::Channel &channel) {
  if (!channel) return nullptr;
  for (const auto &pane : panes)
    if (pane && pane->channelInfo == channel) return pane->deviceInfo();
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
}

}  // namespace record_manager_detail

}  // namespace zq_playback
