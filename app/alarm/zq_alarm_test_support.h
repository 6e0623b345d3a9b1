#pragma once
// A world of fakes around the alarm engine for headless tests: a real
// alarm-event table and settings store in a scratch folder, a device list
// of the test's own, scripted device logs and cloud replies, recorded
// notices and requests, and a gate that blocks fakes and counts how many
// wait at once. `calls()` builds the engine's table over it; a test
// replaces single entries afterwards.
//
// Background work runs on the caller's thread unless the test says
// otherwise (`inlineBackground`), so a pass has ended when its call returns.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/alarm/zq_alarm_setting_dao.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/dispatch.h"

namespace zq_alarm_test {

using Device = ZQAlarmEngineCalls::Device;
using Event = ZQAlarmEngineCalls::Event;
using Events = ZQAlarmEngineCalls::Events;

struct Post {
  std::string name;
  int64_t count = 0;
  bool withCount = false;
};

struct CloudAsk {
  std::string sn;
  int64_t begin = 0, end = 0;
  std::string types, channels;
};

// Fakes that enter wait here until the test opens the gate; `peak()` is the
// most that ever waited (or ran inside) at once.
class Gate {
 public:
  // Blocks until open. Counts the caller as running while inside.
  void pass() {
    std::unique_lock<std::mutex> l(m_);
    ++inside_;
    ++entered_;
    peak_ = std::max(peak_, inside_);
    cv_.notify_all();
    cv_.wait(l, [&] { return open_; });
    --inside_;
    cv_.notify_all();
  }
  void open() {
    std::lock_guard<std::mutex> l(m_);
    open_ = true;
    cv_.notify_all();
  }
  // Waits until `n` callers have entered in all.
  void waitForEntered(int64_t n) {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] { return entered_ >= n; });
  }
  int64_t inside() const {
    std::lock_guard<std::mutex> l(m_);
    return inside_;
  }
  int64_t peak() const {
    std::lock_guard<std::mutex> l(m_);
    return peak_;
  }
  int64_t entered() const {
    std::lock_guard<std::mutex> l(m_);
    return entered_;
  }

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
  int64_t inside_ = 0, peak_ = 0, entered_ = 0;
};

class FakeAlarmWorld {
 public:
  ScratchStorage scratch;
  ZQDataBase db{scratch.folder.path()};
  ZQAppStorage storage{*scratch.defaults};
  ZQAlarmEventDao dao{db, [this] { return storage.readUserId(); }};
  std::atomic<int64_t> now{1700000000};
  // Inline by default; false sends background work to the global queue.
  bool inlineBackground = true;

  FakeAlarmWorld() { ZQAlarmSettingDao::sharedInstance().setAlarmSettingList({}); }
  ~FakeAlarmWorld() {
    // Work sent to the global queue must end before the world goes.
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] { return background_ == 0; });
    l.unlock();
    ZQAlarmSettingDao::sharedInstance().setAlarmSettingList({});
  }

  // ---------------------------------------------------------------- devices
  std::vector<Device> devices;  // the polled list, in order (set before use)

  // A LAN device (rowid `rowid`), logged in through its SDK when asked.
  Device lanDevice(int32_t rowid, int32_t dvrType = 0, const std::string &sdkType = "SDK2",
                   bool loggedIn = true) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto local = std::make_shared<ZQLocalDeviceInfoBean>();
    local->rowid = rowid;
    local->deviceName = "lan" + std::to_string(rowid);
    local->DVRType = dvrType;
    d->setLocalDeviceInfo(local);
    d->setSdkType(sdkType);
    if (loggedIn) d->setUserId(rowid);
    return d;
  }
  // A cloud device of this account; with cloud alarm storage when asked.
  Device cloudDevice(const std::string &sn, bool alarmStorage = true, int32_t dvrType = 0) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->serialNumber = sn;
    cloud->deviceName = "cloud-" + sn;
    cloud->deviceJqName = "jq-" + sn;
    cloud->uid = "u1";
    cloud->DVRType = dvrType;
    cloud->cloudStorageCapacity = alarmStorage ? 1 : 0;
    cloud->keepLivingState = "true";
    d->setCloudDeviceInfo(cloud);
    return d;
  }
  // The device's push switch, in the dictionary of its kind.
  void setPush(const Device &d, bool on) {
    const bool kind = d->isSupportAlarmStorage();
    auto dict =
        storage.readPushDictionaryIsSuportAlarmStorage(kind).value_or(platform::Value::Dict{});
    dict[d->deviceOnlyId()] = on;
    storage.writePushDictionary(dict, kind);
  }
  // Adds devices to the polled list with their push on.
  void poll(std::initializer_list<Device> list) {
    for (const auto &d : list) {
      setPush(d, true);
      devices.push_back(d);
    }
  }

  // ----------------------------------------------------------------- events
  static Event event(const std::string &deviceId, int32_t timestamp, int32_t subType = 1,
                     int32_t channel = 1, const std::string &sdkType = "SDK2") {
    auto e = std::make_shared<ZQAlarmEventBean>();
    e->uid = "DefaultUID";
    e->deviceId = deviceId;
    e->mainType = 1;
    e->subType = subType;
    e->channelIndex = channel;
    e->timestamp = timestamp;
    e->sdkType = sdkType;
    e->inputSwitchAlarmID = -1;
    return e;
  }
  static Event cloudEvent(const std::string &alarmId, int32_t timestamp, int32_t alarmType = 1,
                          int32_t subType = 0) {
    auto e = std::make_shared<ZQAlarmEventBean>();
    e->alarmID = alarmId;
    e->alarmType = alarmType;
    e->subType = subType;
    e->timestamp = timestamp;
    return e;
  }
  // Fresh copies each call: the engine completes the records it is given.
  static Events copies(const Events &events) {
    Events out;
    for (const auto &e : events) out.push_back(std::make_shared<ZQAlarmEventBean>(*e));
    return out;
  }

  // ------------------------------------------------------- scripted answers
  // Device logs: by `deviceId`, what each query appends (all paths).
  std::map<std::string, Events> logs;
  // Runs inside every device-log query before it answers (a gate, a count).
  std::function<void(const Device &)> onLogQuery;
  // V30 answer: whether the call succeeded (default yes).
  std::function<bool(const std::string &businessType, const std::string &operateType)> v30Ok;
  // Cloud replies by serial number; an error code instead when listed.
  std::map<std::string, Events> cloudReplies;
  std::map<std::string, int64_t> cloudErrors;
  std::function<void(const std::string &sn)> onCloudQuery;
  // The all-device settings the cloud answers (also put in the cache).
  void setCloudSettings(std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>> list) {
    {
      std::lock_guard<std::mutex> l(m_);
      cloudSettings_ = list;
    }
    ZQAlarmSettingDao::sharedInstance().setAlarmSettingList(std::move(list));
  }
  static std::shared_ptr<ZQAlarmSettingInfoBean> setting(const std::string &sn,
                                                         const std::string &types,
                                                         const std::string &channels) {
    auto s = std::make_shared<ZQAlarmSettingInfoBean>();
    s->serialNumber = sn;
    s->alarmTypeSet = types;
    s->alarmChannelSet = channels;
    return s;
  }
  // Snapshot lookups: runs for every fetch (a gate, a fill).
  std::function<void(ZQAlarmEventBean &, const Device &)> onImages;

  // --------------------------------------------------------------- recorded
  std::vector<Post> posts() const {
    std::lock_guard<std::mutex> l(m_);
    return posts_;
  }
  std::vector<Post> postsNamed(const std::string &name) const {
    std::vector<Post> out;
    for (const auto &p : posts())
      if (p.name == name) out.push_back(p);
    return out;
  }
  std::vector<CloudAsk> cloudAsks() const {
    std::lock_guard<std::mutex> l(m_);
    return cloudAsks_;
  }
  std::vector<std::string> settingsAsks() const {
    std::lock_guard<std::mutex> l(m_);
    return settingsAsks_;
  }
  // "<deviceId>@<start>" per device-log query, "<deviceId>:<business>:<operate>" per V30 call.
  std::vector<std::string> logAsks() const {
    std::lock_guard<std::mutex> l(m_);
    return logAsks_;
  }
  std::vector<std::string> imageAsks() const {
    std::lock_guard<std::mutex> l(m_);
    return imageAsks_;
  }
  std::vector<std::string> logins() const {
    std::lock_guard<std::mutex> l(m_);
    return logins_;
  }
  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> l(m_);
    return lines_;
  }
  void clearRecords() {
    std::lock_guard<std::mutex> l(m_);
    posts_.clear();
    cloudAsks_.clear();
    settingsAsks_.clear();
    logAsks_.clear();
    imageAsks_.clear();
  }

  // ------------------------------------------------------------ the table
  ZQAlarmEngineCalls calls() {
    ZQAlarmEngineCalls c;
    c.loggedDevices = [this] { return devices; };
    c.allDevices = [this] { return devices; };
    c.deviceByDeviceId = [this](const std::string &id) -> Device {
      for (const auto &d : devices)
        if (d->deviceId() == id) return d;
      return nullptr;
    };
    c.deviceByDeviceOnlyId = [this](const std::string &id) -> Device {
      for (const auto &d : devices)
        if (d->deviceOnlyId() == id) return d;
      return nullptr;
    };
    c.loginSync = [this](const Device &d) -> int64_t {
      record(logins_, "login " + d->deviceId());
      return -1;
    };
    c.bindAlarmEvent = [this](const Device &d) { record(logins_, "bind " + d->deviceId()); };
    c.isPlentifulModel = [] { return false; };
    c.reloadDeviceAndChannelList = [](const Device &) {};
    c.channelName = [](const std::string &, int32_t) { return std::string(); };
    c.isVmsDecodeChannel = [this](const std::string &id, int32_t ch) {
      return decodeChannels.count(id + "/" + std::to_string(ch)) > 0;
    };
    auto answer = [this](const Device &d, Events &out) {
      if (onLogQuery) onLogQuery(d);
      auto it = logs.find(d->deviceId());
      if (it != logs.end())
        for (const auto &e : copies(it->second)) out.push_back(e);
    };
    auto logQuery = [this, answer](const Device &d, int64_t start, Events &out) {
      record(logAsks_, d->deviceId() + "@" + std::to_string(start));
      answer(d, out);
    };
    c.queryVms = logQuery;
    c.querySdk3 = logQuery;
    c.querySdk2 = logQuery;
    c.querySdk3V30 = [this, answer](const Device &d, int64_t, const std::string &business,
                                    const std::string &operate, Events &out) {
      record(logAsks_, d->deviceId() + ":" + business + ":" + operate);
      if (v30Ok && !v30Ok(business, operate)) return false;
      answer(d, out);
      return true;
    };
    auto images = [this](ZQAlarmEventBean &e, const Device &d) {
      record(imageAsks_, d->deviceId() + "/" + std::to_string(e.timestamp));
      if (onImages) onImages(e, d);
    };
    c.queryImagesSdk3 = images;
    c.queryImagesSdk2 = images;
    c.cloudGetAlarmList = [this](const std::string &sn, int64_t begin, int64_t end,
                                 const std::string &types, const std::string &channels,
                                 ZQAlarmEngineCalls::ErrorHandler error,
                                 std::function<void(Events)> success) {
      {
        std::lock_guard<std::mutex> l(m_);
        cloudAsks_.push_back({sn, begin, end, types, channels});
      }
      if (onCloudQuery) onCloudQuery(sn);
      auto err = cloudErrors.find(sn);
      if (err != cloudErrors.end()) {
        error(err->second);
        return;
      }
      auto it = cloudReplies.find(sn);
      success(it == cloudReplies.end() ? Events{} : copies(it->second));
    };
    c.setCloudAlarm = [](const std::string &, const Device &, bool,
                         ZQAlarmEngineCalls::ErrorHandler, ZQAlarmEngineCalls::Task success) {
      if (success) success();
    };
    c.getAlarmSettings =
        [this](const std::string &name, ZQAlarmEngineCalls::ErrorHandler,
               std::function<void(std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>>)> success) {
          std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>> answer;
          {
            std::lock_guard<std::mutex> l(m_);
            settingsAsks_.push_back(name);
            answer = cloudSettings_;
          }
          success(answer);
        };
    c.runInBackground = [this](ZQAlarmEngineCalls::Task task) {
      if (inlineBackground) {
        task();
        return;
      }
      {
        std::lock_guard<std::mutex> l(m_);
        ++background_;
      }
      platform::DispatchQueue::global()->async([this, task = std::move(task)] {
        task();
        std::lock_guard<std::mutex> l(m_);
        --background_;
        cv_.notify_all();
      });
    };
    c.runOnMain = [](ZQAlarmEngineCalls::Task task) { task(); };
    c.postOnMain = [this](const std::string &name, int64_t count, bool withCount) {
      std::lock_guard<std::mutex> l(m_);
      posts_.push_back({name, count, withCount});
      cv_.notify_all();
    };
    c.now = [this] { return now.load(); };
    c.log = [this](const std::string &line) { record(lines_, line); };
    c.dao = [this]() -> ZQAlarmEventDao & { return dao; };
    c.storage = [this]() -> ZQAppStorage & { return storage; };
    return c;
  }

  // Platform channels ("<deviceId>/<channel>") that pass the decode test.
  std::set<std::string> decodeChannels;

  // Waits until `n` notices of that name were posted (work on other threads).
  // Waits until a logged line holds `part`.
  void waitForLine(const std::string &part) {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] {
      return std::any_of(lines_.begin(), lines_.end(),
                         [&](const std::string &s) { return s.find(part) != std::string::npos; });
    });
  }
  void waitForPosts(const std::string &name, size_t n) {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] {
      size_t got = 0;
      for (const auto &p : posts_)
        if (p.name == name) ++got;
      return got >= n;
    });
  }

 private:
  void record(std::vector<std::string> &list, const std::string &line) {
    std::lock_guard<std::mutex> l(m_);
    list.push_back(line);
    cv_.notify_all();
  }

  mutable std::mutex m_;
  std::condition_variable cv_;
  int64_t background_ = 0;
  std::vector<Post> posts_;
  std::vector<CloudAsk> cloudAsks_;
  std::vector<std::string> settingsAsks_, logAsks_, imageAsks_, logins_, lines_;
  std::vector<std::shared_ptr<ZQAlarmSettingInfoBean>> cloudSettings_;
};

}  // namespace zq_alarm_test
