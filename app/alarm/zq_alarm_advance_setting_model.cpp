#include "app/alarm/zq_alarm_advance_setting_model.h"

#include <utility>

#include "app/alarm/zq_alarm_events_manager.h"
#include "app/alarm/zq_alarm_setting_dao.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

ZQAlarmAdvanceSettingServices ZQAlarmAdvanceSettingServices::app() {
  ZQAlarmAdvanceSettingServices s;
  s.isPlentifulModel = [] { return ZQDeviceInfoManager::sharedInstance().isPlentifulModel(); };
  s.reloadDeviceAndChannelList = [](const Device &d, std::function<void(int32_t)> handler) {
    ZQDeviceInfoManager::sharedInstance().reloadDeviceAndChannelList(d, false, std::move(handler));
  };
  s.networkStatus = [] { return static_cast<int64_t>(QMTKNetworkUtil::currentNetworkStatus()); };
  s.hasStoredPushTypes = [](const std::string &id) {
    return !ZQPublicUtil::storage().readPushTypeByDeviceId(id).isNull();
  };
  s.hasStoredPushSources = [](const std::string &id) {
    return ZQPublicUtil::storage().readChannelAndDevicePushDictionaryByDeviceId(id).has_value();
  };
  s.queryAlarmSetting = [](const std::string &name,
                           std::function<void(bool, std::vector<Setting>)> done) {
    ZQAlarmEventsManager::sharedInstance()->queryAlarmSettingWithDeviceName(name, std::move(done));
  };
  s.cachedSettings = [] { return ZQAlarmSettingDao::sharedInstance().alarmSettingList(); };
  s.runOnMain = [](Task t) { platform::mainQueue()->async(std::move(t)); };
  s.runInBackground = [](Task t) { platform::DispatchQueue::global()->async(std::move(t)); };
  return s;
}

ZQAlarmAdvanceSettingModel::ZQAlarmAdvanceSettingModel(ZQAlarmAdvanceSettingServices services,
                                                       Routes routes)
    : services_(std::move(services)), routes_(std::make_shared<Routes>(std::move(routes))) {}

namespace {

void zqAdvanceRun(const std::function<void(std::function<void()>)> &queue,
                  std::function<void()> task) {
  if (queue)
    queue(std::move(task));
  else
    task();
}

void zqAdvanceCall(const std::function<void()> &f) {
  if (f) f();
}

}  // namespace

void ZQAlarmAdvanceSettingModel::didSelectDevice(const Device &device, const std::string &title) {
  if (!device) return;
  const bool plentiful = services_.isPlentifulModel && services_.isPlentifulModel();
  if (!plentiful || device->isUsingDevice() || !services_.reloadDeviceAndChannelList) {
    jumpToAlarmTimeSetting(title, device);
    return;
  }
  // In a large list a device out of use has neither login nor channels yet.
  zqAdvanceCall(routes_->showLoading);
  const ZQAlarmAdvanceSettingServices services = services_;
  const std::shared_ptr<Routes> routes = routes_;
  services_.reloadDeviceAndChannelList(device, [services, routes, device, title](int32_t result) {
    zqAdvanceRun(services.runOnMain, [services, routes, device, title, result] {
      zqAdvanceCall(routes->dismissLoading);
      if (result != 0) {
        if (routes->toast) routes->toast("请确认设备是否正常在线");
        return;
      }
      ZQAlarmAdvanceSettingModel(services, *routes).jumpToAlarmTimeSetting(title, device);
    });
  });
}

void ZQAlarmAdvanceSettingModel::jumpToAlarmTimeSetting(const std::string &title,
                                                        const Device &device) {
  if (!device) return;
  ZQAlarmTimeSettingInputs inputs;
  inputs.naviTitle = title;
  inputs.deviceBean = device;
  const std::shared_ptr<Routes> routes = routes_;
  if (device->isLocalDevice()) {
    inputs.isLocalDevice = true;
    const std::string id = device->deviceId();
    const bool types = services_.hasStoredPushTypes && services_.hasStoredPushTypes(id);
    const bool sources = services_.hasStoredPushSources && services_.hasStoredPushSources(id);
    inputs.isFirstSetting = !types || !sources;
    if (routes->open) routes->open(inputs);
    return;
  }
  const auto cloud = device->cloudDeviceInfo();
  if (!cloud || cloud->deviceJqName.empty()) {
    // Without a cloud name the query would be the one for every device
    // (and would replace the cached settings): start from the defaults.
    inputs.isFirstSetting = true;
    if (routes->open) routes->open(inputs);
    return;
  }
  const bool online = services_.networkStatus && services_.networkStatus() != 0;
  if (online) {
    zqAdvanceCall(routes->showLoading);
    const ZQAlarmAdvanceSettingServices services = services_;
    const std::string name = cloud->deviceJqName;
    zqAdvanceRun(services.runInBackground, [services, routes, inputs, name] {
      if (!services.queryAlarmSetting) {
        zqAdvanceRun(services.runOnMain, [routes, inputs]() mutable {
          inputs.isFirstSetting = true;
          zqAdvanceCall(routes->dismissLoading);
          if (routes->open) routes->open(inputs);
        });
        return;
      }
      services.queryAlarmSetting(
          name, [services, routes, inputs](
                    bool ok, std::vector<ZQAlarmAdvanceSettingServices::Setting> records) {
            zqAdvanceRun(services.runOnMain, [routes, inputs, ok, records]() mutable {
              // No answer or no record: the screen starts from the defaults.
              inputs.deviceSettingInfo = ok && !records.empty() ? records.front() : nullptr;
              inputs.isFirstSetting = !inputs.deviceSettingInfo;
              zqAdvanceCall(routes->dismissLoading);
              if (routes->open) routes->open(inputs);
            });
          });
    });
    return;
  }
  // Offline: the record cached by the last fetch for all devices, if any.
  const std::string serial = cloud->serialNumber;
  std::shared_ptr<ZQAlarmSettingInfoBean> cached;
  if (services_.cachedSettings)
    for (const auto &record : services_.cachedSettings())
      if (record && !serial.empty() && record->serialNumber == serial) {
        cached = record;
        break;
      }
  if (routes->toast) routes->toast("网络不可用，请检查网络设置");
  if (!cached) return;
  inputs.deviceSettingInfo = cached;
  inputs.isFirstSetting = false;
  if (routes->open) routes->open(inputs);
}
