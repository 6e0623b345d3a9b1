/*
 * Gives the login and push code one shared set of replaceable services, where an empty hook falls
 * back to the app's device manager, the platform or the SDK, except for toasts, which are then
 * dropped.
 */
#include "app/cloud/zq_login_services.h"

#include "app/cloud/zq_account_adapters.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/notification_center.h"
#include "sdk/api/talvex_sdk_api.h"

ZQDeviceInfoManager &ZQCloudAccountServices::deviceManager() const {
  return devices ? *devices : ZQDeviceInfoManager::sharedInstance();
}

ZQCloudDeviceServiceCalls &ZQCloudAccountServices::deviceServiceCalls() const {
  // Created on the first call and kept for the life of the program, even when an installed service
  // is returned instead.
  static zqaccount::ZQDeviceServicePushCalls client;
  return deviceService ? *deviceService : client;
}

void ZQCloudAccountServices::background(Task task) const {
  if (runInBackground)
    runInBackground(std::move(task));
  else
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(task));
}

void ZQCloudAccountServices::post(const std::string &name) const {
  if (postNotification)
    postNotification(name);
  else
    platform::NotificationCenter::defaultCenter().post(name);
}

void ZQCloudAccountServices::showToast(const std::string &text, bool error) const {
  if (toast) toast(text, error);
}

ZQCloudAccountServices &zqCloudAccountServices() {
  static ZQCloudAccountServices s;
  return s;
}

void zqCloudLogoutHandle(void *handle) {
  ZQCloudAccountServices &s = zqCloudAccountServices();
  // An installed hook receives a null handle too; only the SDK's logout is spared it.
  if (s.logoutHandle)
    s.logoutHandle(handle);
  else if (handle)
    TALVEX_Logout(handle);
}
