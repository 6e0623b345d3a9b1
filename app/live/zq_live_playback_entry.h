#pragma once
// What the screen live view opens with takes from playback: the channel to
// show first. The recordings screens' jump to live view hands the channel
// through it, so that they need not know the live screen's class.

#include <memory>

class ZQChannelInfoBean;

class ZQLivePlaybackEntry {
 public:
  virtual ~ZQLivePlaybackEntry() = default;
  virtual void setPlayBackChannel(std::shared_ptr<ZQChannelInfoBean> channel) = 0;
};
