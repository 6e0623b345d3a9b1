#pragma once
// Devices of every kind and a fake alarm engine for the settings screens'
// tests: the engine keeps the push switches of devices without cloud alarm
// storage in one dictionary and logs each flip in order.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/alarm/zq_push_setting_model.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"

namespace alarm_settings_test {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

// A LAN device shown online (logged in), or the demo device.
inline Device lanDevice(int rowid, const std::string &name, bool demo = false, int dvrType = 1) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->rowid = rowid;
  l->deviceName = name;
  l->DVRType = dvrType;
  l->isDemo = demo;
  d->setLocalDeviceInfo(l);
  d->setSdkType("SDK2");
  d->setUserId(1);
  return d;
}

// A cloud device of a 30-character serial number.
inline Device cloudDevice(int n, const std::string &name, bool alarmStorage = false,
                          bool alarmSetting = true, bool online = true) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->deviceName = name;
  std::string serial = "SN" + std::to_string(n);
  serial.resize(30, '0');
  c->serialNumber = serial;
  c->deviceJqName = "jq" + std::to_string(n);
  c->uid = "u1";
  c->DVRType = 1;
  c->keepLivingState = online ? "true" : "false";
  c->isSupportAlarmSetting = alarmSetting;
  if (alarmStorage) c->cloudStorageCapacity = 1;
  d->setCloudDeviceInfo(c);
  d->setSdkType("SDK2");
  d->setUserId(1);
  return d;
}

class FakeAlarmEngine : public ZQAlarmEventsSeam {
 public:
  std::vector<Device> devices;
  platform::Value::Dict older;  // the devices without cloud alarm storage
  std::map<std::string, bool> cloud;
  std::vector<std::string> flips;  // deviceOnlyIds in order
  std::set<std::string> failing;

  void queryAlarmEventAndPostNoticeWithDevice(const Device &) override {}
  void setDeviceAlarmStatusWithDeviceInfo(const Device &d,
                                          std::function<void(bool)> resultBlock) override {
    const std::string id = d->deviceOnlyId();
    flips.push_back(id);
    const bool ok = !failing.count(id);
    if (ok) {
      if (d->isSupportAlarmStorage())
        cloud[id] = !cloud[id];
      else
        older[id] = platform::Value(!(older.count(id) && older[id].asBool()));
    }
    if (resultBlock) resultBlock(ok);
  }
  bool readPushStatus(const Device &d) override {
    const std::string id = d->deviceOnlyId();
    if (d->isSupportAlarmStorage()) return cloud.count(id) && cloud[id];
    return older.count(id) && older[id].asBool();
  }
  std::vector<Device> getCanSetPushStatesDeviceList() override { return devices; }
  void setOn(const Device &d) { older[d->deviceOnlyId()] = platform::Value(true); }
};

// The services over the fake engine: answers handed on at once.
inline ZQPushSettingServices fakePushServices(const std::shared_ptr<FakeAlarmEngine> &engine,
                                              const bool &plentiful) {
  ZQPushSettingServices s;
  s.engine = [engine] { return std::shared_ptr<ZQAlarmEventsSeam>(engine); };
  s.isPlentifulModel = [&plentiful] { return plentiful; };
  s.readOlderDictionary = [engine] { return std::optional<platform::Value::Dict>(engine->older); };
  s.writeOlderDictionary = [engine](const platform::Value::Dict &d) { engine->older = d; };
  s.runOnMain = [](ZQPushSettingServices::Task t) { t(); };
  return s;
}

// The settings store the device records read, in a scratch folder.
class StorageTest : public testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&store);
    store.networkStatus = 1;
  }
  void TearDown() override { ZQPublicUtil::useStorage(nullptr); }
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
};

}  // namespace alarm_settings_test
