#include "app/device_manager/zq_device_manager_services.h"

#include "app/device_manager/zq_device_list_stores_db.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

void ZQDeviceManagerServices::applySettings(ZQDeviceManagerServices &s,
                                            const platform::Defaults &defaults) {
  platform::Value hosts = defaults.object(kKeepAliveAllowListKey);
  if (auto *list = hosts.array()) {
    s.keepAliveServerAllowList.clear();
    for (auto &h : *list)
      if (!h.asString().empty()) s.keepAliveServerAllowList.push_back(h.asString());
  }
  if (defaults.has(kDemoServerAddressKey))
    s.demoServerAddress = defaults.object(kDemoServerAddressKey).asString();
  if (defaults.has(kDemoDevicePasswordKey))
    s.demoDevicePassword = defaults.object(kDemoDevicePasswordKey).asString();
  s.quickAddChinaHost = ZQPublicUtil::quickAddChinaHost(defaults);
  s.quickAddForeignHost = ZQPublicUtil::quickAddForeignHost(defaults);
}

ZQDeviceManagerServices ZQDeviceManagerServices::platformDefaults() {
  ZQDeviceManagerServices s;
  s.runInBackground = [](Task t) {
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(t));
  };
  s.runOnUpdateChannelQueue = [](Task t) {
    static auto queue = platform::DispatchQueue::concurrent("updateChannelqueue", 30);
    queue->async(std::move(t));
  };
  s.postOnMain = [](const std::string &name, platform::UserInfo info) {
    platform::NotificationCenter::defaultCenter().postOnMain(name, nullptr, std::move(info));
  };
  s.runOnMain = [](Task t) { platform::mainQueue()->async(std::move(t)); };
  s.runAfterOnMain = [](double seconds, Task t) {
    platform::mainQueue()->after(seconds, std::move(t));
  };
  s.isCloudLoggedIn = [] { return ZQAppStorage::sharedInstance().isLogin(); };
  s.appCloudHost = ZQPublicUtil::hostName();
  s.appModel = ZQAppStorage::sharedInstance().readAppModel();
  applySettings(s, ZQAppStorage::sharedInstance().defaults());
  s.listStores = std::make_shared<ZQDeviceListStoresOnDataBase>(
      ZQDataBase::sharedInstance(),
      [] {
        auto u = ZQAppStorage::sharedInstance().readUserInfo();
        return u ? u->uid : std::string();
      },
      [] { return ZQAppStorage::sharedInstance().networkStatus; });
  // The account service, the SDK facades, the alarm engine and the stores
  // register themselves when their areas start.
  return s;
}

bool ZQAlarmEventsSeam::updatePushStateDictionary(platform::Value::Dict &dictionary,
                                                  const ZQDeviceInfoBean &device) {
  if (!device.cloudDeviceInfo() || device.isQuickAddDevice()) return false;
  auto it = dictionary.find(device.deviceId());
  if (it == dictionary.end()) return false;
  platform::Value value = it->second.isNull() ? platform::Value(int64_t(0)) : it->second;
  dictionary.erase(it);
  dictionary[device.deviceOnlyId()] = std::move(value);
  return true;
}
