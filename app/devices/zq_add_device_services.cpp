// The manual add's services over the shared device manager, the cloud
// device service client, the device facades and the account.

#include <memory>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_login_model.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/zq_add_device_model.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_talvex_sdk_platform_alarm.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

// Passes each request on to the part of the app that handles it. It keeps no state of its own
// beyond references to the manager and the row table, so the rules of an add stay with the
// callers.
class AppAddDeviceServices : public ZQAddDeviceServices {
 public:
  // A null argument selects the shared instance. Anything passed in is held by reference and not
  // owned, so it must outlive these services and whatever keeps them.
  AppAddDeviceServices(ZQDeviceInfoManager *manager, ZQLocalDeviceInfoDao *rows)
      : manager_(manager ? *manager : ZQDeviceInfoManager::sharedInstance()),
        rows_(rows ? *rows : ZQLocalDeviceInfoDao::sharedInstance()) {}
  void bindDevice(const std::string &serial, const std::string &name, Handler error,
                  Handler success) override {
    zqcloud::ZQHttpApi::bindDeviceWithSerialNumber(serial, name, std::move(error),
                                                   std::move(success));
  }
  void getDeviceInfoList(const std::string &name, Handler error, Handler success) override {
    zqcloud::ZQHttpApi::getDeviceInfoListWithDeviceName(name, std::move(error), std::move(success));
  }
  void probeDevice(const Device &device) override {
    ZQQueryDeviceLoginManager::queryDeviceInfo(device);
  }
  void addDevice(const Device &device, ZQError *error) override {
    manager_.addDevice(device, error);
  }
  void addOrUpdateChannelList(const Device &device) override {
    manager_.addOrUpdateChannelListWithDeviceInfo(device, {});
  }
  void asyAddCloudDevice(const Device &device, ZQError *error) override {
    manager_.asyAddCloudDevice(device, error);
  }
  void checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &records) override {
    manager_.checkCloudDeviceInfoWithCloudDeviceInfoList(records);
  }
  int32_t getDeviceDVRType(const std::string &type, int32_t dvr) override {
    // A static rule of the manager class, so the answer does not depend on which manager was
    // passed in.
    return ZQDeviceInfoManager::getDeviceDVRType(type, dvr);
  }
  bool updateLocalDeviceInfo(const Device &device) override {
    // A null device, or one with no local row, gives false without touching the table; otherwise
    // the result is that of the update.
    auto row = device ? device->localDeviceInfo() : nullptr;
    return row && rows_.updateLocalDeviceInfo(row);
  }
  void getDevManageInfo(const Device &d) override {
    ZQTalvexSDK::getDevManageInfoWithDeviceInfo(d);
  }
  void vmsGetDevManageInfo(const Device &d) override {
    ZQTalvexSDK::VMS_GetDevManageInfoWithDeviceInfo(d);
  }
  void localLoginSDK3(const Device &d) override { ZQTalvexSDK::localLoginSDK3(d); }
  void cloudLoginSDK3(const Device &d, const std::string &user,
                      const std::string &password) override {
    ZQTalvexSDK::cloudLoginSDK3(d, user, password);
  }
  void logoutSDK3(const Device &d) override { ZQTalvexSDK::logoutSDK3(d); }
  bool setCloudState(bool on, const Device &d) override {
    return ZQTalvexSDK::setCloudState(on, d);
  }
  bool vmsSetCloudState(bool on, const Device &d) override {
    return ZQTalvexSDK::VMS_SetCloudState(on, d);
  }
  void logOutWithAccount() override { ZQLoginModel::logOutWithAccount(); }
  int64_t systemUpTime() override {
    // Uptime rather than the time of day, cut to a whole number by the cast.
    return static_cast<int64_t>(platform::Clock::current()->uptime());
  }
  void runInBackground(std::function<void()> work) override {
    // Returns before the work has run, so the work must itself keep alive whatever it uses.
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(work));
  }
  void runOnMain(std::function<void()> work) override {
    // Queued even when the caller is already on the main thread, so the work runs after the
    // current main-queue work and not inside this call.
    platform::mainQueue()->async(std::move(work));
  }
  void postAddNewDevice() override {
    // Delivered on the main thread, so an add that ends on a background queue may call this
    // directly.
    platform::NotificationCenter::defaultCenter().postOnMain(zqnotice::kEventAddNewDevice);
  }

 private:
  ZQDeviceInfoManager &manager_;
  ZQLocalDeviceInfoDao &rows_;
};

}  // namespace

// Both pointers may be null for the app's shared instances; tests pass their own so that an add
// stays within their database.
std::shared_ptr<ZQAddDeviceServices> zqMakeAddDeviceServices(ZQDeviceInfoManager *manager,
                                                             ZQLocalDeviceInfoDao *rows) {
  return std::make_shared<AppAddDeviceServices>(manager, rows);
}
