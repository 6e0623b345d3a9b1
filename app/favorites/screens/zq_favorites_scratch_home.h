#pragma once
// The favourites stores in a scratch folder of their own, installed as the
// screens' services while the value lives (tests and shots): the groups and
// channel rows, the device list's devices and channels, and the app home
// for the channel thumbnails. The settings store is the caller's.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_channel_info_manger.h"

class ZQFavoritesScratchHome {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Group = ZQFavoritesDao::Group;

  explicit ZQFavoritesScratchHome(ZQAppStorage &settings, double screenRatio = 844.0 / 390);
  ~ZQFavoritesScratchHome();
  ZQFavoritesScratchHome(const ZQFavoritesScratchHome &) = delete;
  ZQFavoritesScratchHome &operator=(const ZQFavoritesScratchHome &) = delete;

  // A LAN device in the device list with channels 1, 2 … of these names.
  Device addDevice(int64_t rowid, const std::string &name, int32_t dvrType,
                   const std::vector<std::string> &channelNames);
  // A stored user group with rows for (device, channel number) in order.
  Group addGroup(const std::string &name,
                 const std::vector<std::pair<Device, int32_t>> &channels = {});
  // A JPEG thumbnail for the channel, where the channel list looks for it.
  void writeThumbnail(const std::string &deviceId, int32_t channelIndex);

  foundation_test::ScratchFolder folder;
  ZQDataBase db{folder.path()};
  ZQFavoritesDao groups{db, [] { return std::string("DefaultUID"); }};
  ZQFavoritesChannelDao channels{db};
  ZQChannelInfoManger channelList;
  bool mobileData = false;
  double ratio;
};
