// Time of one alarm polling pass of the engine over cloud devices, against
// the same queries run one after the other.
//
//   alarm_pass_bench --host HOST:PORT --ca CA.pem --user NAME --digest D
//                    [--devices N] [--runs R]
//
// The cloud device service (tools/cloud_sim.py, started by
// bench/run_alarm_pass.sh with an alarm store per serial "SN1".."SN<N>") is
// asked by N cloud devices with alarm storage. A run is one manual pass of
// the engine (at most ten queries at once, each reply stored), then the same
// N alarm queries of the same window in series, each reply stored the same
// way; the stores are emptied after each. Prints the medians
// "devices=N events=E (the alarms one side asked) pass_ms=... series_ms=... ratio=... peak_kb=...".
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/main_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long peakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv) {
  std::string host, ca, user, digest;
  int devices = 64, runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    if (k == "--host")
      host = argv[i + 1];
    else if (k == "--ca")
      ca = argv[i + 1];
    else if (k == "--user")
      user = argv[i + 1];
    else if (k == "--digest")
      digest = argv[i + 1];
    else if (k == "--devices")
      devices = std::atoi(argv[i + 1]);
    else if (k == "--runs")
      runs = std::atoi(argv[i + 1]);
  }
  if (host.empty() || ca.empty() || user.empty() || devices < 1 || runs < 1) {
    std::fprintf(stderr,
                 "usage: %s --host HOST:PORT --ca CA --user NAME --digest D [--devices N]"
                 " [--runs R]\n",
                 argv[0]);
    return 2;
  }

  ScratchStorage scratch;
  setenv("APP_HOME", scratch.folder.path().c_str(), 1);
  ZQAppStorage store(*scratch.defaults);
  zqcloud::ZQHttpApi::useStorage(&store);
  ZQAfnetWorkManager http(ZQAfnetWorkManager::configuration(ca));
  ZQAfnetWorkManager::useManager(&http);
  store.writeAppModel(3);
  store.defaults().set(ZQPublicUtil::kForeignHostKey, host);
  store.defaults().set(ZQPublicUtil::kChinaHostKey, host);
  auto account = std::make_shared<ZQUserInfoBean>();
  account->username = user;
  account->password = digest;
  store.writeUserInfo(account);
  ZQDeviceInfoBean::Environment env;
  env.storage = &store;
  ZQDeviceInfoBean::setEnvironment(env);

  ZQDataBase db(scratch.folder / "Documents");
  ZQAlarmEventDao dao(db, [&store] { return store.readUserId(); });
  device_test::FakeWorld world;
  platform::Value::Dict pushOn;
  for (int n = 1; n <= devices; ++n) {
    auto d = device_test::cloudDevice(n);
    d->cloudDeviceInfo()->cloudStorageCapacity = 1;
    world.mgr->deviceInfoList.addObject(d);
    pushOn[d->deviceOnlyId()] = true;
  }
  store.writePushDictionary(pushOn, true);
  const auto list = world.mgr->deviceInfoList.snapshot();

  std::mutex m;
  std::condition_variable cv;
  int manualEnds = 0;
  ZQAlarmEngineCalls calls = zqAlarmEngineDefaultCalls();
  calls.loggedDevices = [&] { return world.mgr->getLoggedDeviceInfoList(); };
  calls.allDevices = [&] { return world.mgr->deviceInfoList.snapshot(); };
  calls.deviceByDeviceId = [&](const std::string &id) {
    return world.mgr->deviceInfoByDeviceId(id);
  };
  calls.deviceByDeviceOnlyId = [&](const std::string &id) {
    return world.mgr->deviceInfoByDeviceOnlyId(id);
  };
  calls.isPlentifulModel = [] { return false; };
  calls.runOnMain = [](ZQAlarmEngineCalls::Task t) { t(); };
  calls.postOnMain = [&](const std::string &name, int64_t, bool) {
    if (name != ZQAlarmEventsManager::kManualQueryHasNewAlarmEvent) return;
    std::lock_guard<std::mutex> g(m);
    ++manualEnds;
    cv.notify_all();
  };
  calls.log = [](const std::string &) {};
  calls.dao = [&]() -> ZQAlarmEventDao & { return dao; };
  calls.storage = [&]() -> ZQAppStorage & { return store; };
  auto engine = ZQAlarmEventsManager::create(calls);

  auto stored = [&] {
    size_t n = 0;
    for (const auto &d : list) n += dao.queryLastAlarmEventWithDeviceId(d->deviceId()) ? 1 : 0;
    return n;
  };
  auto clear = [&] {
    for (const auto &d : list) dao.deleteAlarmEventListWithDeviceId(d->deviceId());
  };

  std::vector<double> passMs, seriesMs;
  size_t events = 0;
  for (int r = 0; r < runs; ++r) {
    // The engine's pass: its cloud replies come on the main queue.
    auto t0 = Clock::now();
    engine->queryAlarmEventAndPostNoticeForAllDeviceWithType(1);
    platform::mainQueue()->runUntil(
        [&] {
          std::lock_guard<std::mutex> g(m);
          return manualEnds > r;
        },
        120);
    passMs.push_back(msSince(t0));
    if (stored() != list.size()) {
      std::fprintf(stderr, "the pass stored events of %zu devices of %zu\n", stored(), list.size());
      return 1;
    }
    clear();

    // The same queries, one after the other.
    const int64_t end = calls.now(), begin = end - 86400;
    t0 = Clock::now();
    for (const auto &d : list) {
      bool done = false;
      calls.cloudGetAlarmList(
          d->cloudDeviceInfo()->serialNumber, begin, end, "-1", "-1", [&](int64_t) { done = true; },
          [&](ZQAlarmEngineCalls::Events got) {
            events += got.size();
            for (auto &e : got) {
              e->uid = store.readUserId();
              e->deviceId = d->deviceId();
              e->isCloudAlarm = true;
            }
            dao.insertAlarmEventList(got, *d);
            done = true;
          });
      platform::mainQueue()->runUntil([&] { return done; }, 30);
    }
    seriesMs.push_back(msSince(t0));
    clear();
  }
  events /= static_cast<size_t>(runs);
  const double pass = median(passMs), series = median(seriesMs);
  std::printf("devices=%d events=%zu pass_ms=%.1f series_ms=%.1f ratio=%.2f peak_kb=%ld\n", devices,
              events, pass, series, series / pass, peakKb());
  ZQAfnetWorkManager::useManager(nullptr);
  zqcloud::ZQHttpApi::useStorage(nullptr);
  ZQDeviceInfoBean::setEnvironment({});
  return 0;
}
