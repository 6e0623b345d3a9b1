#include "app/devices/zq_device_network_delete_services.h"

#include <algorithm>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_login_services.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_services.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_talvex_sdk_platform_alarm.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_temp_info_dao.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

using zqcloud::ZQHttpApi;

template <class R>
std::function<void(const QMTKHttpResponse &)> withRecord(std::function<void(const R &)> done) {
  return [done](const QMTKHttpResponse &reply) {
    std::shared_ptr<R> record;
    if (reply.data)
      if (auto *one = std::get_if<YYRecordPtr>(&*reply.data))
        record = std::dynamic_pointer_cast<R>(*one);
    done(record ? *record : R{});
  };
}

void background(std::function<void()> work) {
  platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(work));
}

class AppNetworkTestServices : public ZQDeviceNetworkTestServices {
 public:
  int currentNetworkStatus() override { return QMTKNetworkUtil::currentNetworkStatus(); }
  bool isAllowedServer(const std::string &server) override {
    if (server == ZQPublicUtil::hostName()) return true;
    ZQDeviceManagerServices settings;
    ZQDeviceManagerServices::applySettings(settings, ZQPublicUtil::storage().defaults());
    const auto &allow = settings.keepAliveServerAllowList;
    return std::find(allow.begin(), allow.end(), server) != allow.end();
  }
  void getNetDelay(const std::string &serial, const std::string &server, Fail fail,
                   std::function<void(const ZQNetDelayBean &)> done) override {
    ZQHttpApi::getNetDelayInfoWithWithSerialNumber(serial, server, std::move(fail),
                                                   withRecord<ZQNetDelayBean>(std::move(done)));
  }
  void netTest(const std::string &serial, const std::string &server, Fail fail,
               std::function<void(const ZQNetTestInfoBean &)> done) override {
    ZQHttpApi::netTestDeviceInfoWithSerialNumber(
        serial, ZQDeviceNetworkTest::kPacketSize, ZQDeviceNetworkTest::kPacketNum,
        ZQDeviceNetworkTest::kDuration, server, std::move(fail),
        withRecord<ZQNetTestInfoBean>(std::move(done)));
  }
  void getNetResult(const std::string &testId, const std::string &server, Fail fail,
                    std::function<void(const ZQNetResultInfoBean &)> done) override {
    ZQHttpApi::getNetResultInfoWithTestId(testId, server, std::move(fail),
                                          withRecord<ZQNetResultInfoBean>(std::move(done)));
  }
  void sendBurst(const std::shared_ptr<ZQDeviceInfoBean> &device, int64_t size, int64_t num,
                 int64_t duration, const std::string &url,
                 std::function<void(bool)> done) override {
    background([device, size, num, duration, url, done] {
      ZQError error;
      const bool ok = ZQDeviceInfoManager::sharedInstance().setNetworkDiagnosisWithDeviceInfo(
          device, size, num, duration, url, &error);
      platform::mainQueue()->async([done, ok] { done(ok); });
    });
  }
  void toast(const std::string &text) override { QMTKToast::showWithText(text); }
  void errorToast(const std::string &text) override { QMTKToast::showErrorWithText(text); }
};

class AppDeleteBindServices : public ZQDeviceDeleteBindServices {
 public:
  void cancelBindingQuickAddDevice(const ZQCloudDeviceInfoBean &record, const std::string &domain,
                                   Handler error, Handler success) override {
    ZQHttpApi::cancelBindingQuickAddDeviceWithDeviceInfo(record, domain, std::move(error),
                                                         std::move(success));
  }
  void cancelShareDeviceFuncPermission(const std::string &name, int32_t channel, Handler error,
                                       Handler success) override {
    ZQHttpApi::cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
        "false", name, channel, std::nullopt, std::move(error), std::move(success));
  }
  void cancelShareDeviceUserPermission(const std::string &name, Handler error,
                                       Handler success) override {
    ZQHttpApi::cancelShareDeviceUserPermissionTypeWithOwnerFlag(
        "false", name, std::nullopt, std::move(error), std::move(success));
  }
  void unbindDevice(const std::string &serial, Handler error, Handler success) override {
    ZQHttpApi::unbindDeviceWithSerialNumber(serial, std::move(error), std::move(success));
  }
  void bindDevice(const std::string &serial, const std::string &name, Handler error,
                  Handler success) override {
    ZQHttpApi::bindDeviceWithSerialNumber(serial, name, std::move(error), std::move(success));
  }
  void getDeviceInfoList(const std::string &name, Handler error, Handler success) override {
    ZQHttpApi::getDeviceInfoListWithDeviceName(name, std::move(error), std::move(success));
  }

  std::vector<Device> allDeviceInfoList() override {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoList.snapshot();
  }
  void deleteDevice(const Device &device, bool favourites) override {
    ZQDeviceInfoManager::sharedInstance().deleteDevice(device, favourites);
  }
  void addDevice(const Device &device, ZQError *error) override {
    ZQDeviceInfoManager::sharedInstance().addDevice(device, error);
  }
  void checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &records) override {
    ZQDeviceInfoManager::sharedInstance().checkCloudDeviceInfoWithCloudDeviceInfoList(records);
  }
  int32_t getDeviceDVRType(const std::string &type, int32_t dvr) override {
    return ZQDeviceInfoManager::getDeviceDVRType(type, dvr);
  }
  bool deleteLocalDeviceInfo(const std::shared_ptr<ZQLocalDeviceInfoBean> &row) override {
    return ZQLocalDeviceInfoDao::sharedInstance().deleteLocalDeviceInfo(row);
  }
  void deleteAlarmEventListWithDeviceId(const std::string &id) override {
    ZQAlarmEventDao::sharedInstance().deleteAlarmEventListWithDeviceId(id);
  }
  void removeTempDeviceInfo(const Device &device) override {
    ZQTempInfoDao::sharedInstance().removeDeviceInfo(*device);
  }
  void removeAlarmEventsWithDeviceInfo(const Device &device) override {
    if (auto alarms = zqCloudAccountServices().alarms)
      alarms->removeAlarmEventsWithDeviceInfo(device);
  }
  bool updatePushStateDictionary(platform::Value::Dict &dict, const ZQDeviceInfoBean &d) override {
    auto &rekey = ZQAppStorage::sharedInstance().updatePushStateDictionary;
    return rekey ? rekey(dict, d.deviceId(), d.deviceOnlyId()) : false;
  }
  bool setCloudState(bool on, const Device &d) override {
    return ZQTalvexSDK::setCloudState(on, d);
  }
  bool vmsSetCloudState(bool on, const Device &d) override {
    return ZQTalvexSDK::VMS_SetCloudState(on, d);
  }
  void localLoginSDK3(const Device &d) override { ZQTalvexSDK::localLoginSDK3(d); }
  void cloudLoginSDK3(const Device &d, const std::string &user,
                      const std::string &password) override {
    ZQTalvexSDK::cloudLoginSDK3(d, user, password);
  }
  bool setDeviceSystemTime(const ZQSystemTimeBean &time, const Device &d) override {
    return ZQTalvexSDK::setDeviceSystemTime(time, d);
  }
  bool vmsSetDeviceSystemTime(const ZQSystemTimeBean &time, const Device &d) override {
    return ZQTalvexSDK::VMS_SetDeviceSystemTime(time, d);
  }
  void loginQuickAddDeviceWithNoAccountCloud(const std::string &host) override {
    // The quick-add model is not in the app yet: the handle cleared above
    // makes its next login start afresh.
    APP_LOG_INFO("quick-add region login wanted for %s", host.c_str());
  }
  int64_t systemUpTime() override {
    return static_cast<int64_t>(platform::Clock::current()->uptime());
  }
  void runInBackground(std::function<void()> work) override { background(std::move(work)); }
  void runOnMain(std::function<void()> work) override {
    platform::mainQueue()->async(std::move(work));
  }
  void postAddNewDevice() override {
    platform::NotificationCenter::defaultCenter().postOnMain(zqnotice::kEventAddNewDevice);
  }
};

}  // namespace

std::shared_ptr<ZQDeviceNetworkTestServices> zqMakeDeviceNetworkTestServices() {
  return std::make_shared<AppNetworkTestServices>();
}

std::shared_ptr<ZQDeviceDeleteBindServices> zqMakeDeviceDeleteBindServices() {
  return std::make_shared<AppDeleteBindServices>();
}
