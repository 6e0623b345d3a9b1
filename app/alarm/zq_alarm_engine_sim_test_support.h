#pragma once
// The alarm engine over the app's real facades and cloud client, for the
// tests that run it against the simulators in tools/: a scratch settings
// store and alarm table, the test's own device list, the notices it posts
// recorded where the test can wait for them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/alarm/zq_alarm_setting_dao.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_storage_test_support.h"

namespace alarm_sim_test {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Event = std::shared_ptr<ZQAlarmEventBean>;

// What the app's shared stores open (the cloud settings cache's table among
// them) lives in a scratch home.
class AlarmSimScratchHome : public ::testing::Environment {
 public:
  void SetUp() override { setenv("APP_HOME", home_.path().c_str(), 1); }

 private:
  foundation_test::ScratchFolder home_;
};
inline ::testing::Environment *const kAlarmSimScratchHome =
    ::testing::AddGlobalTestEnvironment(new AlarmSimScratchHome);

// The notices the engine posted, in order: (name, "newAlarmEventCount" or
// -1 when it had none).
class PostedNotices {
 public:
  void add(const std::string &name, int64_t count) {
    std::lock_guard<std::mutex> g(m_);
    posted_.emplace_back(name, count);
    cv_.notify_all();
  }
  // Until `name` was posted `times` times; the bound only keeps a broken
  // run from hanging.
  bool waitFor(const std::string &name, int times = 1,
               std::chrono::seconds bound = std::chrono::seconds(60)) {
    std::unique_lock<std::mutex> g(m_);
    return cv_.wait_for(g, bound, [&] { return countLocked(name) >= times; });
  }
  std::vector<std::pair<std::string, int64_t>> all() {
    std::lock_guard<std::mutex> g(m_);
    return posted_;
  }
  int count(const std::string &name) {
    std::lock_guard<std::mutex> g(m_);
    return countLocked(name);
  }

 private:
  int countLocked(const std::string &name) const {
    int n = 0;
    for (const auto &p : posted_) n += p.first == name;
    return n;
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::pair<std::string, int64_t>> posted_;
};

struct EngineOnSims {
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  foundation_test::ScratchFolder documents;
  ZQDataBase db{documents.path()};
  ZQAlarmEventDao dao{db, [this] { return store.readUserId(); }};
  device_test::FakeWorld world;
  ZQDeviceInfoManager &devices = *world.mgr;
  PostedNotices notices;
  std::mutex logMutex;
  std::vector<std::string> logLines;  // the engine's log, in order
  // What the cloud settings fetch answers: every device's setting.
  std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>> cloudSettings;
  ZQAlarmEngineCalls calls = zqAlarmEngineDefaultCalls();
  std::shared_ptr<ZQAlarmEventsManager> engine;

  EngineOnSims() {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
    zqcloud::ZQHttpApi::useStorage(&store);
    // The test's device list and stores in place of the app's; the
    // facades, the cloud client, the queues and the clock stay the app's.
    calls.loggedDevices = [this] { return devices.getLoggedDeviceInfoList(); };
    calls.allDevices = [this] { return devices.deviceInfoList.snapshot(); };
    calls.deviceByDeviceId = [this](const std::string &id) {
      return devices.deviceInfoByDeviceId(id);
    };
    calls.deviceByDeviceOnlyId = [this](const std::string &id) {
      return devices.deviceInfoByDeviceOnlyId(id);
    };
    calls.isPlentifulModel = [this] { return devices.isPlentifulModel(); };
    calls.loginSync = [](const Device &) -> int64_t { return -1; };
    calls.reloadDeviceAndChannelList = [](const Device &) {};
    calls.getAlarmSettings = [this](const std::string &, ZQAlarmEngineCalls::ErrorHandler,
                                    std::function<void(decltype(cloudSettings))> success) {
      success(cloudSettings);
    };
    calls.runOnMain = [](ZQAlarmEngineCalls::Task t) { t(); };
    calls.postOnMain = [this](const std::string &name, int64_t count, bool withCount) {
      notices.add(name, withCount ? count : -1);
    };
    calls.log = [this](const std::string &line) {
      std::lock_guard<std::mutex> g(logMutex);
      logLines.push_back(line);
    };
    calls.dao = [this]() -> ZQAlarmEventDao & { return dao; };
    calls.storage = [this]() -> ZQAppStorage & { return store; };
    // The process's cloud settings cache, emptied for each test (the
    // engine's cloud query reads that one).
    ZQAlarmSettingDao::sharedInstance().setAlarmSettingList({});
  }
  ~EngineOnSims() {
    if (engine) {
      engine->stopAlarmTimer();
      // Its snapshot fetches ask the devices and the environment reset below.
      engine->waitUntilSnapshotFetchesFinished();
    }
    ZQAlarmSettingDao::sharedInstance().setAlarmSettingList({});
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ZQDeviceInfoBean::setEnvironment({});
  }

  std::shared_ptr<ZQAlarmEventsManager> start() {
    engine = ZQAlarmEventsManager::create(calls);
    return engine;
  }
  // The device's push switch on, in the dictionary of its kind.
  void pushOn(const Device &d) {
    const bool cloudStore = d->isSupportAlarmStorage();
    auto dict =
        store.readPushDictionaryIsSuportAlarmStorage(cloudStore).value_or(platform::Value::Dict{});
    dict[d->deviceOnlyId()] = true;
    store.writePushDictionary(dict, cloudStore);
  }
  std::vector<Event> storedOf(const std::string &deviceId) {
    std::vector<Event> out;
    for (const auto &e : dao.queryAllAlarmEventList())
      if (e->deviceId == deviceId) out.push_back(e);
    return out;
  }
  bool logged(const std::string &part) {
    std::lock_guard<std::mutex> g(logMutex);
    for (const auto &line : logLines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  static int64_t now() { return static_cast<int64_t>(std::time(nullptr)); }
};

}  // namespace alarm_sim_test
