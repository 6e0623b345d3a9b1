/*
 * Answers whether a camera has PTZ by asking the device through its handle, in one of two ways
 * depending on isSupportZEZE(), and hands the channel list and the logout to ZQTalvexSDK
 * unchanged.
 */
#include "app/facade/zq_sdk3_channel_facade.h"

#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "sdk/api/talvex_sdk_api2.h"

bool ZQSdk3ChannelFacade::queryIPCPtzSupportSDK3(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  void *handle = device->userId1();
  if (!handle) return false;
  if (device->isSupportZEZE()) {
    tagTALVEXPTZCapInfo cap{};
    return TALVEX_GetPtzCapability(handle, 0, &cap) && cap.bIsSupportPTZ;
  }
  // Older devices say it in their channel records; a camera's first record
  // is its one channel.
  std::vector<tagTALVEXVideoChlDetailInfoEx> records(128);
  int32_t count = static_cast<int32_t>(records.size());
  // The count goes in as the room for 128 records and is read back as the number filled in; below
  // one, records[0] holds nothing the device said.
  if (!TALVEX_QueryVideoChlDetailListEx(handle, &count, records.data()) || count < 1) return false;
  return records[0].bPtzSupported != 0;
}

void ZQSdk3ChannelFacade::queryChannerListSDK3(Channels &out,
                                               const std::shared_ptr<ZQDeviceInfoBean> &device) {
  ZQTalvexSDK::queryChannerListSDK3(out, device);
}

void ZQSdk3ChannelFacade::logoutSDK3(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  ZQTalvexSDK::logoutSDK3(device);
}
