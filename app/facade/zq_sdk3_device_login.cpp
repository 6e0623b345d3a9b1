/*
 * Logs a LAN device in and reads its channel list as one operation, so the caller sees either both
 * done or an error. ZQTalvexSDK leaves its outcome in the device's lastErrorCode(), which is
 * checked after the login and after each channel query and, for a login, copied with its text into
 * ZQError. Logout and refresh work on the same shared record.
 */
#include "app/facade/zq_sdk3_device_login.h"

#include "app/codes/zq_code_manager.h"
#include "app/facade/zq_talvex_sdk.h"

void ZQSdk3DeviceLogin::loginDevice(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                    ZQError &error) {
  if (!device->localDeviceInfo()) {
    // Cloud logins go through the cloud facade, which is not wired here.
    error.code = -1;
    error.message = app::ZQCodeManager::errorStringByCode(-1, 1);
    return;
  }
  ZQTalvexSDK::localLoginSDK3(device);
  int32_t code = device->lastErrorCode();
  if (code != 0) {
    error.code = code;
    error.message = app::ZQCodeManager::errorStringByCode(code, 1);
    return;
  }
  ZQTalvexSDK::Channels channels;
  ZQTalvexSDK::queryChannerListSDK3(channels, device);
  if (device->lastErrorCode() != 0) {
    // A device whose channels cannot be read is of no use: the login is
    // undone and the reason reported.
    code = device->lastErrorCode();
    // The code is already copied, so the report does not depend on what the logout leaves in the
    // record.
    ZQTalvexSDK::logoutSDK3(device);
    error.code = code;
    error.message = app::ZQCodeManager::errorStringByCode(code, 1);
    return;
  }
  device->setChannelList(channels);
  device->setIsQueryChlSuc(true);
  error.code = 0;
  error.message.clear();
}

void ZQSdk3DeviceLogin::logoutDevice(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  ZQTalvexSDK::logoutSDK3(device);
  // The list stays on the record with its channels' status at 0; null channels and those without
  // details are passed over.
  for (const auto &c : device->channelList())
    if (auto d = c ? c->channelDetailInfo() : nullptr) d->setStatusCode(0);
}

int32_t ZQSdk3DeviceLogin::refreshChannelList(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  ZQTalvexSDK::Channels channels;
  ZQTalvexSDK::queryChannerListSDK3(channels, device);
  // A failed refresh keeps the earlier list and returns 1 whatever the code was.
  if (device->lastErrorCode() != 0) return 1;
  device->setChannelList(channels);
  device->setIsQueryChlSuc(true);
  return 0;
}
