#pragma once
// What the live screen's shots share: their channels stand in the app's
// channel store as online, as a device's channel list leaves them, so that
// no pane of a shot wears the offline label.

#include <memory>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/http_session.h"

inline void liveShotChannelOnline(const std::shared_ptr<ZQChannelInfoBean> &channel) {
  if (!channel) return;
  channel->channelDetailInfo()->setStatusCode(1);
  ZQChannelInfoManger::shareInstance()->addChannelInfoList({channel});
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
}
