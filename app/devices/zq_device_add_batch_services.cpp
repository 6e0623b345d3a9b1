/*
 * Connects the batch adds to the running app: each service is a small lambda that forwards to the
 * cloud API, the device manager, the SDK facade, the code tables or a queue. A batch takes the
 * filled struct by value and calls its members without knowing what stands behind them. The second
 * half keeps one process-wide set of daylight hooks behind a mutex; callers install a set or take
 * a copy of the current one, from any thread.
 */
#include "app/devices/zq_device_add_batch_services.h"

#include <mutex>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_talvex_sdk_platform_alarm.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

// The lambdas capture nothing and look up the shared instances when called, so the struct can be
// copied freely and kept for as long as needed. The storage is a plain pointer to the shared
// instance and is not owned.
ZQDeviceAddBatchServices ZQDeviceAddBatchServices::app() {
  using zqcloud::ZQHttpApi;
  ZQDeviceAddBatchServices s;
  s.storage = &ZQAppStorage::sharedInstance();
  // The error handler comes before the success handler, here and in the list call below. Both have
  // the same type, so the compiler would not notice a swap.
  s.bindDevice = [](const std::string &serial, const std::string &name, Handler error,
                    Handler success) {
    ZQHttpApi::bindDeviceWithSerialNumber(serial, name, std::move(error), std::move(success));
  };
  s.getDeviceInfoList = [](const std::string &name, Handler error, Handler success) {
    ZQHttpApi::getDeviceInfoListWithDeviceName(name, std::move(error), std::move(success));
  };
  s.addDevice = [](const Device &d, ZQError &e) {
    // As every add by address: the manager logs in on what the record says,
    // and without the detection a ZEZE device found on the LAN would be
    // asked the ONVIF way, which it does not answer.
    ZQQueryDeviceLoginManager::queryDeviceInfo(d);
    // The caller's error object is passed on by address, so the manager's result reaches the batch
    // through it; the service itself returns nothing.
    ZQDeviceInfoManager::sharedInstance().addDevice(d, &e);
  };
  s.checkCloudDeviceInfoList = [](const CloudList &records) {
    ZQDeviceInfoManager::sharedInstance().checkCloudDeviceInfoWithCloudDeviceInfoList(records);
  };
  s.getDeviceDVRType = [](const std::string &type, int32_t dvr) {
    return ZQDeviceInfoManager::getDeviceDVRType(type, dvr);
  };
  s.localLoginSDK3 = [](const Device &d) { ZQTalvexSDK::localLoginSDK3(d); };
  s.logoutSDK3 = [](const Device &d) { ZQTalvexSDK::logoutSDK3(d); };
  s.cloudLoginSDK3 = [](const Device &d, const std::string &u, const std::string &p) {
    ZQTalvexSDK::cloudLoginSDK3(d, u, p);
  };
  s.vmsCloudLogin = [](const Device &d, const std::string &u, const std::string &p) {
    ZQTalvexSDK::cloudLoginVMS(d, u, p);
  };
  // Platforms share one logout function with other logins, so the login kind has to be named here.
  s.vmsLogout = [](const Device &d) { ZQTalvexSDK::logout(ZQTalvexSDK::Login::Platform, d); };
  s.setCloudState = [](bool on, const Device &d) { return ZQTalvexSDK::setCloudState(on, d); };
  s.vmsSetCloudState = [](bool on, const Device &d) {
    return ZQTalvexSDK::VMS_SetCloudState(on, d);
  };
  s.setDeviceSystemTime = [](const ZQSystemTimeBean &t, const Device &d) {
    return ZQTalvexSDK::setDeviceSystemTime(t, d);
  };
  s.vmsSetDeviceSystemTime = [](const ZQSystemTimeBean &t, const Device &d) {
    return ZQTalvexSDK::VMS_SetDeviceSystemTime(t, d);
  };
  s.deviceErrorText = [](int32_t code, unsigned long type) {
    return app::ZQCodeManager::errorStringByCode(code, type);
  };
  s.httpErrorText = [](int32_t code) { return app::ZQCodeManager::httpApiErrorByCode(code); };
  s.systemUpTime = [] { return static_cast<int64_t>(platform::Clock::current()->uptime()); };
  s.background = [](Work w) {
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(w));
  };
  // The work is queued even when the caller is already on the main queue, so it runs after the
  // current main-queue work and not inside the call.
  s.main = [](Work w) { platform::mainQueue()->async(std::move(w)); };
  s.post = [](const std::string &name) {
    platform::NotificationCenter::defaultCenter().postOnMain(name);
  };
  return s;
}

namespace {

// A static inside a function is created on first use, and thread-safely, so hooks can be installed
// even while other files' globals are still being initialised.
std::mutex &daylightHooksLock() {
  static std::mutex lock;
  return lock;
}

// Returns a reference to the shared hooks without locking. Callers must hold the lock above for as
// long as they use it.
ZQLaunchDaylightHooks &daylightHooks() {
  static ZQLaunchDaylightHooks hooks;
  return hooks;
}

}  // namespace

// Replaces the whole set, so a member left empty is not kept from the set before it. Installing an
// empty struct brings back the calls that do nothing.
void ZQLaunchDaylightHooks::install(ZQLaunchDaylightHooks hooks) {
  std::lock_guard<std::mutex> g(daylightHooksLock());
  daylightHooks() = std::move(hooks);
}

// Hands out a copy made under the lock. The hooks then run without the lock, so one of them may
// itself call install without a deadlock; a copy taken earlier keeps its old functions.
ZQLaunchDaylightHooks ZQLaunchDaylightHooks::current() {
  std::lock_guard<std::mutex> g(daylightHooksLock());
  ZQLaunchDaylightHooks h = daylightHooks();
  // Empty members are filled in the copy alone, one by one. Callers can then call all three
  // without a check, where an empty std::function would throw.
  if (!h.clearDaylightArray) h.clearDaylightArray = [] {};
  if (!h.addToDaylightArray) h.addToDaylightArray = [](const Device &) {};
  if (!h.fireDaylightTimer) h.fireDaylightTimer = [] {};
  return h;
}
