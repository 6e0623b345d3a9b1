#include "app/devices/zq_devices_manager_live.h"

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"

namespace zq_devices_manager {

namespace {
constexpr int32_t kLivePermission = 1;
}

Channels liveChannelsOf(const ZQDeviceInfoBean &device, const Channels &stored,
                        int64_t networkStatus) {
  Channels out;
  // A device added by its address plays over a LAN without a gateway.
  networkStatus = device.reachabilityFor(networkStatus);
  const auto local = device.localDeviceInfo();
  if (local && local->isDemo) {
    for (const auto &c : stored)
      if (c) out.push_back(c);
    return out;
  }
  if (device.isFuncShareDevice()) {
    const auto share = device.shareDeviceInfo();
    const bool single = share && share->deviceShareType == 3;
    for (const auto &c : stored) {
      if (!c || !c->isOnline(networkStatus)) continue;
      if (single) {
        const auto detail = c->channelDetailInfo();
        if (detail && detail->channelIndex() == share->shareChlId) {
          out.push_back(c);
          break;
        }
        continue;
      }
      out.push_back(c);
    }
    return out;
  }
  for (const auto &c : stored)
    if (c && c->isOnline(networkStatus) && c->hasPermissonType(kLivePermission)) out.push_back(c);
  return out;
}

}  // namespace zq_devices_manager
