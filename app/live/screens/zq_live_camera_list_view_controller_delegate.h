#pragma once
// What the channel picker of live view and playback hands to the screen
// that opened it (its "delegate" property, a QObject that is also one of
// these): the channels for the panes, a favourite group to show, or one
// channel for one pane. The live screen answers all three; the recordings
// screen is no such delegate and takes the picker's choice as the
// "startPlaybackList" notice instead. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_favorites_bean.h"

class ZQLiveCameraListViewControllerDelegate {
 public:
  virtual ~ZQLiveCameraListViewControllerDelegate() = default;
  virtual void addChannelInfoList(const std::vector<std::shared_ptr<ZQChannelInfoBean>> &list) = 0;
  virtual void addFavoritesBean(const std::shared_ptr<ZQFavoritesBean> &group) = 0;
  virtual void bindChannelInfo(const std::shared_ptr<ZQChannelInfoBean> &channel,
                               int32_t index) = 0;
};
