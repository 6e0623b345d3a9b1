#pragma once
// What the camera-list screens ask of the device records before they hand
// a channel on. Class operations, no state.

#include <memory>
#include <vector>

class ZQChannelInfoBean;

class ZQCameraListModel {
 public:
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  // The channel is one of the list's (same device, same channel index).
  static bool channelInfoInExistingChannelList(const Channel &channel,
                                               const std::vector<Channel> &list);
  // The channel is about to play: a demo device is marked playing, and a
  // device not logged in to its SDK is logged in now (synchronously; its
  // error is not looked at).
  static void loginDemoWithChannel(const Channel &channel);
};
