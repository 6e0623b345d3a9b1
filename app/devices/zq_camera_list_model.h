#pragma once
// What the camera-list screens ask of the device records: membership tests
// of the tree builders, a favourite group's channel records, and the login
// before a channel plays. Class operations, no state.

#include <memory>
#include <vector>

class ZQChannelInfoBean;
class ZQInVmsDeviceInfoBean;
struct ZQFavoritesBean;

class ZQCameraListModel {
 public:
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using VmsDevice = std::shared_ptr<ZQInVmsDeviceInfoBean>;

  // The channel is one of the list's (same device, same channel index).
  static bool channelInfoInExistingChannelList(const Channel &channel,
                                               const std::vector<Channel> &list);
  // Some entry has the same `devId` and the same platform.
  static bool inVmsDeviceInfoBeanInExistinginVmsDeviceInfoBeanList(
      const VmsDevice &device, const std::vector<VmsDevice> &list);
  // The channel records of the group's rows; rows whose record is gone are
  // left out.
  static std::vector<Channel> channelListWithFavorites(const ZQFavoritesBean &group);
  // The channel is about to play: a demo device is marked playing, and a
  // device not logged in to its SDK is logged in now (synchronously; its
  // error is not looked at).
  static void loginDemoWithChannel(const Channel &channel);
};
