#pragma once
// Where the favourites screens find their stores and ask about the network
// and the screen: the app's own by default, a test's or a shot's in place.

#include <functional>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/system/zq_channel_info_manger.h"

struct ZQFavoritesScreenServices {
  std::function<ZQFavoritesDao &()> groups;
  std::function<ZQFavoritesChannelDao &()> channels;
  std::function<ZQAppStorage &()> settings;
  std::function<const ZQChannelInfoManger &()> channelList;
  // The device list's reachability of any of these devices.
  std::function<bool(const std::vector<std::string> &)> canReachAny;
  std::function<bool()> isShowAlertIfNotWifi;
  // The screen's long side over its short side.
  std::function<double()> screenRatio;

  static ZQFavoritesScreenServices &current();
  static void reset();
};
