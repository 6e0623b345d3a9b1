/*
 * Keeps the daylight-saving rule in the settings store and brings it to a device. A rule for a
 * device is first written under that device's pending key and removed once the device has accepted
 * it, so an offline device or a failed send leaves it pending. Store, zone, queue and device calls
 * come in through ZQDSTServices, and most functions here check for a missing service before using
 * it. The last two functions build and post the notification for adding a device.
 */
#include "app/config/zq_dst_setting.h"

#include "app/config/zq_dst_tables.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"

ZQDSTServices ZQDSTServices::app() {
  ZQDSTServices s;
  s.storage = &ZQPublicUtil::storage();
  s.zone = [] { return static_cast<int64_t>(ZQPublicUtil::getZone()); };
  s.background = [](std::function<void()> work) {
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(work));
  };
  s.localLoginSDK3 = [](const Device &d) { ZQTalvexSDK::localLoginSDK3(d); };
  s.cloudLoginSDK3 = [](const Device &d, const std::string &u, const std::string &p) {
    ZQTalvexSDK::cloudLoginSDK3(d, u, p);
  };
  s.setDeviceSystemTime = [](const ZQSystemTimeBean &t, const Device &d) {
    return ZQTalvexSDK::setDeviceSystemTime(t, d);
  };
  s.logoutSDK3 = [](const Device &d) { ZQTalvexSDK::logoutSDK3(d); };
  return s;
}

// With no store or no archive the rule stays null, and zqDSTShownRule picks what to show from that
// and the zone.
std::shared_ptr<ZQSystemTimeBean> zqDSTLoadRule(const ZQDSTServices &services) {
  const int64_t zone = services.zone ? services.zone() : 0;
  std::shared_ptr<ZQSystemTimeBean> stored;
  if (services.storage) {
    const platform::Value archive = services.storage->defaults().object(kZQDSTSettingKey);
    if (!archive.isNull()) stored = yyUnarchive<ZQSystemTimeBean>(archive);
  }
  return zqDSTShownRule(std::move(stored), zone);
}

// User "42" and serial number "ABC" give "42ABC". When the device has no matching info object, the
// key is the user id alone.
std::string zqDSTPendingKey(const ZQDSTServices &services, const ZQDeviceInfoBean &device) {
  std::string key = services.storage ? services.storage->readUserId() : std::string();
  if (device.isLocalDevice()) {
    if (auto local = device.localDeviceInfo()) key += local->serialNumber;
  } else if (auto cloud = device.cloudDeviceInfo()) {
    key += cloud->deviceJqName;
  }
  return key;
}

// The caller's rule is changed in place, even when there is no store. The zone is set before
// archiving so that the stored copy carries it; without a zone service the rule keeps its own.
void zqDSTStoreRule(const ZQDSTServices &services, ZQSystemTimeBean &rule) {
  if (services.zone) rule.zone = services.zone();
  if (!services.storage) return;
  services.storage->defaults().set(kZQDSTSettingKey, yyArchive(rule));
}

void zqDSTSendRuleToDevice(const ZQDSTServices &services, const ZQSystemTimeBean &rule,
                           const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (!device || !services.storage) return;
  const bool local = device->isLocalDevice();
  const std::string key = zqDSTPendingKey(services, *device);
  if (local)
    APP_LOG_INFO("[ZQDaylightSavingTimeVC][SaveTimeParam][Local][key:%@]", key);
  else
    APP_LOG_INFO("[ZQDaylightSavingTimeVC][SaveTimeParam][Cloud][key:%@]", key);
  platform::Defaults &defaults = services.storage->defaults();
  defaults.remove(key);
  // Written before the online check and the send, so every early return below leaves the rule
  // pending.
  defaults.set(key, yyArchive(rule));
  if (!device->isShowDeviceOnLine()) {
    APP_LOG_INFO("[ZQDaylightSavingTimeVC][SetDSTTime][devOffLine][key:%@]", key);
    return;
  }
  if (!services.background) return;
  // The account is read here, on the caller's thread; the task keeps its
  // own copies of the rule, the key and the account.
  const auto user = local ? nullptr : services.storage->readUserInfo();
  const ZQSystemTimeBean sent = rule;
  // The task can outlive the caller's reference, so it takes a copy. The storage pointer inside is
  // not owned, and the store must live until the task ends.
  const ZQDSTServices s = services;
  s.background([s, device, key, local, user, sent] {
    // Zero means no SDK3 handle, so a login comes first: with the account for a cloud device,
    // without one for a local device. Missing user info gives empty texts.
    if (!device->userId1()) {
      // The login's outcome shows in the send that follows.
      if (!local && s.cloudLoginSDK3)
        s.cloudLoginSDK3(device, user ? user->username : std::string(),
                         user ? user->password : std::string());
      else if (local && s.localLoginSDK3)
        s.localLoginSDK3(device);
    }
    // Without a setter this is false, and the rule stays pending as after a refused send.
    const bool written = s.setDeviceSystemTime && s.setDeviceSystemTime(sent, device);
    // Read before the logout, so that the logged code belongs to the send.
    const int32_t error = device->lastErrorCode();
    if (device->sdkKind() == ZQDeviceKind::SDK2 && s.logoutSDK3) s.logoutSDK3(device);
    if (written) {
      APP_LOG_INFO("[ZQDaylightSavingTimeVC][SetDSTTime][Suc][key:%@]", key);
      s.storage->defaults().remove(key);
    } else {
      APP_LOG_INFO("[ZQDaylightSavingTimeVC][SetDSTTime][Failed][key:%@][error:%d]", key, error);
    }
  });
}

// The three values sit in a dictionary of their own under the single key "sender.userInfo", so an
// observer has to open that entry first.
platform::UserInfo zqDSTAddDeviceInfo(bool isLocalDevice, const std::string &userName,
                                      const std::string &password) {
  platform::Value::Dict inner{{"isLocalDevice", platform::Value(isLocalDevice)},
                              {"userName", platform::Value(userName)},
                              {"password", platform::Value(password)}};
  return platform::UserInfo{{"sender.userInfo", platform::Value(std::move(inner))}};
}

void zqDSTPostAddDevice(bool isLocalDevice, const std::string &userName,
                        const std::string &password) {
  platform::NotificationCenter::defaultCenter().post(
      zqnotice::kAddDevice, nullptr, zqDSTAddDeviceInfo(isLocalDevice, userName, password));
}
