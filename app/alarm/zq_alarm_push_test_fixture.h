#pragma once
// A table of fakes for the push switch and query condition tests: a scratch
// settings store and event table, an in-memory settings cache, a device list
// of the test's own, a scripted cloud switch, and two hand-run queues (main
// and background) that record the order in which their tasks ran.

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/alarm/zq_alarm_setting_dao.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_storage_test_support.h"

namespace alarm_push_test {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

inline Device lanDevice(int32_t rowid, const std::string &name = "") {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->rowid = rowid;
  l->deviceName = name.empty() ? "lan-" + std::to_string(rowid) : name;
  d->setLocalDeviceInfo(l);
  return d;
}

// deviceId = the serial number, deviceOnlyId = "u1" + the name key.
inline Device cloudDevice(const std::string &sn, const std::string &jq, bool alarmStorage = false,
                          bool quickAdd = false) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->serialNumber = sn;
  c->deviceJqName = jq;
  c->deviceName = "cloud-" + jq;
  c->uid = "u1";
  c->cloudStorageCapacity = alarmStorage ? 1 : 0;
  c->isFastAddDevice = quickAdd;
  d->setCloudDeviceInfo(c);
  return d;
}

struct Fixture {
  using Task = ZQAlarmEngineCalls::Task;

  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  ZQDataBase db{scratch.folder / "Documents"};
  ZQAlarmEventDao eventDao{db, [] { return std::string("DefaultUID"); }};
  ZQAlarmSettingDao settings;

  std::vector<Device> devices;
  bool plentiful = false;
  std::vector<std::string> reloaded;   // device names
  std::vector<std::string> cloudSent;  // "mi sn af"
  // The cloud's answer to a switch: 0 accepts, else the error code.
  int64_t cloudError = 0;
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>>>>
      settingReplies;  // per name asked; missing: error 7
  std::vector<std::string> logs;

  // Queued tasks; true: main.
  std::deque<std::pair<bool, Task>> queue;
  std::vector<std::string> ran;  // "main" / "bg", in order

  ZQAlarmEngineCalls calls() {
    ZQAlarmEngineCalls c;
    c.allDevices = [this] { return devices; };
    c.loggedDevices = [this] { return devices; };
    c.deviceByDeviceOnlyId = [this](const std::string &id) -> Device {
      for (const auto &d : devices)
        if (d->deviceOnlyId() == id) return d;
      return nullptr;
    };
    c.deviceByDeviceId = [this](const std::string &id) -> Device {
      for (const auto &d : devices)
        if (d->deviceId() == id) return d;
      return nullptr;
    };
    c.isPlentifulModel = [this] { return plentiful; };
    c.reloadDeviceAndChannelList = [this](const Device &d) {
      reloaded.push_back(d->getDeviceName());
    };
    c.setCloudAlarm = [this](const std::string &mi, const Device &d, bool on,
                             ZQAlarmEngineCalls::ErrorHandler error, Task success) {
      cloudSent.push_back(mi + " " + d->cloudDeviceInfo()->serialNumber + " " +
                          (on ? "true" : "false"));
      if (cloudError)
        error(cloudError);
      else
        success();
    };
    c.getAlarmSettings =
        [this](const std::string &name, ZQAlarmEngineCalls::ErrorHandler error,
               std::function<void(std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>>)> ok) {
          for (const auto &[n, list] : settingReplies)
            if (n == name) return ok(list);
          error(7);
        };
    c.runInBackground = [this](Task t) { queue.emplace_back(false, std::move(t)); };
    c.runOnMain = [this](Task t) { queue.emplace_back(true, std::move(t)); };
    c.postOnMain = [](const std::string &, int64_t, bool) {};
    c.now = [] { return int64_t{1700000000}; };
    c.log = [this](const std::string &line) { logs.push_back(line); };
    c.dao = [this]() -> ZQAlarmEventDao & { return eventDao; };
    c.storage = [this]() -> ZQAppStorage & { return storage; };
    c.settingDao = [this]() -> ZQAlarmSettingDao & { return settings; };
    return c;
  }

  std::shared_ptr<ZQAlarmEventsManager> make() { return ZQAlarmEventsManager::create(calls()); }

  // Runs the oldest queued task; NO when none was queued.
  bool step() {
    if (queue.empty()) return false;
    auto [main, task] = std::move(queue.front());
    queue.pop_front();
    ran.push_back(main ? "main" : "bg");
    task();
    return true;
  }
  void drain() {
    while (step()) {
    }
  }

  platform::Value::Dict pushDictionary(bool alarmStorage) const {
    return storage.readPushDictionaryIsSuportAlarmStorage(alarmStorage)
        .value_or(platform::Value::Dict{});
  }
};

}  // namespace alarm_push_test
