/*
 * Puts the daylight setting into storage first and then tries to write it to the device, so that a
 * failed or skipped write leaves a pending entry behind. The key function ties that entry to user
 * and device, and the background closure removes it once the device has taken the setting.
 */
#include "app/wifi/zq_wifi_default_daylight.h"

#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "platform/foundation/logger.h"

namespace {
constexpr const char *kWiFiDaylightLastSetting = "TimeBeanSetting";
}

std::string zqWiFiDaylightDeviceKey(ZQDeviceAddBatchServices &services,
                                    const ZQDeviceInfoBean &device) {
  std::string key = services.storage ? services.storage->readUserId() : std::string();
  const auto cloud = device.cloudDeviceInfo();
  const auto local = device.localDeviceInfo();
  // The cloud name wins when the device has both records: user id "U1" and cloud name "jq-1" give
  // "U1jq-1". With neither record the key is the user id alone.
  if (local && !cloud)
    key += local->serialNumber;
  else if (cloud)
    key += cloud->deviceJqName;
  return key;
}

void zqWiFiSaveDefaultDaylightSetting(ZQDeviceAddBatchServices &services,
                                      const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (!device || !services.storage) return;
  ZQSystemTimeBean bean;
  bean.zone = ZQPublicUtil::getZone();
  bean.isTimeConfigEnable = false;
  const platform::Value archive = yyArchive(bean);
  platform::Defaults &defaults = services.storage->defaults();
  defaults.set(kWiFiDaylightLastSetting, archive);

  const bool cloud = device->cloudDeviceInfo() != nullptr;
  const std::string key = zqWiFiDaylightDeviceKey(services, *device);
  if (cloud)
    APP_LOG_INFO("[wifiAdd][saveDaylightSavingTimeParam][cloud][start set Chinese DST][%@]", key);
  else
    APP_LOG_INFO("[wifiAdd][saveDaylightSavingTimeParam][local][start set Chinese DST][%@]", key);
  defaults.remove(key);
  defaults.set(key, archive);

  if (!device->isShowDeviceOnLine()) {
    APP_LOG_INFO("[wifiAdd][saveDaylightSavingTimeParam][OS is False][%@]", key);
    return;
  }
  // The closure can run after the caller's services are gone, so it takes a copy; the storage
  // behind the pointer still has to outlive it.
  ZQDeviceAddBatchServices s = services;
  s.background([s, device, key, cloud] {
    // An SDK3 handle that is already there is used as it is.
    if (!device->userId1()) {
      const auto user = cloud ? s.storage->readUserInfo() : nullptr;
      if (cloud && user && s.cloudLoginSDK3)
        s.cloudLoginSDK3(device, user->username, user->password);
      else if (!cloud && s.localLoginSDK3)
        s.localLoginSDK3(device);
    }
    ZQSystemTimeBean bean;
    bean.zone = ZQPublicUtil::getZone();
    bean.isTimeConfigEnable = false;
    const bool written = s.setDeviceSystemTime && s.setDeviceSystemTime(bean, device);
    // Comes after the write, which needs the login, and happens whether or not the write worked.
    if (device->sdkKind() == ZQDeviceKind::SDK2 && s.logoutSDK3) s.logoutSDK3(device);
    if (written) {
      s.storage->defaults().remove(key);
      APP_LOG_INFO("[wifiAdd][saveDaylightSavingTimeParam][configuration Success][%@]", key);
    } else {
      APP_LOG_INFO("[wifiAdd][saveDaylightSavingTimeParam][configuration Failed][%@]", key);
    }
  });
}
