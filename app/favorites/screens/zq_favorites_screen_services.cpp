/*
 * Builds the app's own set of services and keeps the one set that the screens share. Each entry is
 * a function that looks up its store or answer when called, so nothing is fetched while the set is
 * built. Replacing an entry through current() changes it for later callers until reset() puts the
 * defaults back.
 */
#include "app/favorites/screens/zq_favorites_screen_services.h"

#include <algorithm>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/system/qmtk_network_util.h"

namespace {

ZQFavoritesScreenServices appServices() {
  ZQFavoritesScreenServices s;
  s.groups = []() -> ZQFavoritesDao & { return ZQFavoritesDao::sharedInstance(); };
  s.channels = []() -> ZQFavoritesChannelDao & {
    ZQFavoritesChannelDao &dao = ZQFavoritesChannelDao::sharedInstance();
    // Without the device lookup the store writes rows without a device
    // name, and the channel list would show none.
    if (!dao.deviceInfoByDeviceId)
      dao.deviceInfoByDeviceId = [](const std::string &deviceId) {
        return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
      };
    return dao;
  };
  s.settings = []() -> ZQAppStorage & { return ZQPublicUtil::storage(); };
  s.channelList = []() -> const ZQChannelInfoManger & {
    return *ZQChannelInfoManger::shareInstance();
  };
  s.canReachAny = [](const std::vector<std::string> &deviceIds) {
    return ZQDeviceInfoManager::sharedInstance().canReachAny(deviceIds);
  };
  s.isShowAlertIfNotWifi = [] { return QMTKNetworkUtil::isShowAlertIfNotWifi(); };
  s.screenRatio = [] {
    const QSize size = zqkit::screenSize();
    // At least 1, so a screen without a size gives 0 and not a division by zero. 390 by 844 gives
    // 844 / 390, about 2.16, whichever way it is turned.
    const int shortSide = std::max(1, std::min(size.width(), size.height()));
    return static_cast<double>(std::max(size.width(), size.height())) / shortSide;
  };
  return s;
}

}  // namespace

ZQFavoritesScreenServices &ZQFavoritesScreenServices::current() {
  static ZQFavoritesScreenServices s = appServices();
  return s;
}

// Assigns into the same object, so references taken from current() stay good and see the defaults.
void ZQFavoritesScreenServices::reset() { current() = appServices(); }
