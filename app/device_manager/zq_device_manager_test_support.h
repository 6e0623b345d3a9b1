#pragma once
// Fakes of what the device manager reaches: the account service (replies
// held back and released in any order), the SDK facades, the alarm engine
// and the per-device stores (calls recorded as lines).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"

namespace device_test {

inline std::shared_ptr<ZQCloudDeviceInfoBean> cloudRecord(int n, const std::string &type = "IPC") {
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->serialNumber = "SN" + std::to_string(n);
  c->deviceJqName = "jq" + std::to_string(n);
  c->deviceName = "cam " + std::to_string(n);
  c->deviceType = type;
  c->uid = "u1";
  c->keepLivingState = "true";
  c->keepLiveServerAddress = "ka1.example.test";
  return c;
}

inline std::shared_ptr<ZQDeviceInfoBean> cloudDevice(int n) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setCloudDeviceInfo(cloudRecord(n));
  return d;
}

inline std::shared_ptr<ZQDeviceInfoBean> lanDevice(int rowid, bool demo = false) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->rowid = rowid;
  l->ip = "127.0.0." + std::to_string(rowid % 250 + 1);
  l->port = 80;
  l->deviceName = "lan " + std::to_string(rowid);
  l->isDemo = demo;
  d->setLocalDeviceInfo(l);
  return d;
}

// An account of `count` devices served `pageSize` to a page. Replies wait in
// `pending` until released, unless `answerAtOnce`.
class FakeHttpsApi : public ZQHttpsApi {
 public:
  int64_t count = 0, pageSize = 0;
  bool countFails = false, answerAtOnce = true;
  std::set<int64_t> failingPages;  // page numbers, from 1
  std::set<int64_t> emptyPages;
  std::vector<int64_t> requestedPages;
  std::vector<std::function<void()>> pending;
  int countRequests = 0;

  void getCloudDeviceCounts(ErrorHandler err, std::function<void(int64_t, int64_t)> ok) override {
    ++countRequests;
    if (countFails)
      err(-1);
    else
      ok(count, pageSize);
  }
  void getServicePageDevices(
      int64_t quantity, int64_t startIndex, ErrorHandler err,
      std::function<void(std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>)> ok) override {
    requestedPages.push_back(startIndex);
    std::function<void()> reply;
    if (failingPages.count(startIndex)) {
      reply = [err] { err(500); };
    } else {
      std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>> page;
      int64_t first = (startIndex - 1) * quantity;
      if (!emptyPages.count(startIndex))
        for (int64_t i = first; i < first + quantity && i < count; ++i)
          page.push_back(cloudRecord(static_cast<int>(i)));
      reply = [ok, page] { ok(page); };
    }
    if (answerAtOnce)
      reply();
    else
      pending.push_back(reply);
  }
};

class FakeLogin : public ZQDeviceLoginFacade {
 public:
  std::mutex m;
  int32_t code = 0;
  std::string message;
  std::vector<std::string> calls;
  // Runs inside the login, e.g. to add the same device from "another thread".
  std::function<void()> duringLogin;

  void loginDevice(const std::shared_ptr<ZQDeviceInfoBean> &d, ZQError &e) override {
    {
      std::lock_guard<std::mutex> g(m);
      calls.push_back("login " + d->deviceId());
    }
    if (duringLogin) duringLogin();
    e.code = code;
    e.message = message;
    if (code == 0) {
      d->setAlreadyLoginFlag(true);
      d->setUserId1(d.get());
    }
  }
  // The name the logged-in device gives itself.
  std::string ownName;
  std::string deviceOwnName(const std::shared_ptr<ZQDeviceInfoBean> &) override { return ownName; }
  void logoutDevice(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    std::lock_guard<std::mutex> g(m);
    calls.push_back("logout " + d->deviceId());
    d->setAlreadyLoginFlag(false);
    d->setUserId1(nullptr);
  }
  void bindAlarmEventWithDevice(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    std::lock_guard<std::mutex> g(m);
    calls.push_back("bind " + d->deviceId());
  }
  // The detections asked for, by device id.
  std::vector<std::string> detections;
  void queryDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    std::lock_guard<std::mutex> g(m);
    detections.push_back(d->deviceId());
  }
  // Codes of single paths, where they differ from `code`.
  std::map<std::string, int32_t> pathCodes;
  void loginOnPath(const std::shared_ptr<ZQDeviceInfoBean> &d, ZQDeviceKind kind,
                   ZQError &e) override {
    const std::string path = zqDeviceKindText(kind);
    {
      std::lock_guard<std::mutex> g(m);
      calls.push_back("path " + path + " " + d->deviceId());
    }
    if (duringLogin) duringLogin();
    auto it = pathCodes.find(path);
    e.code = it == pathCodes.end() ? code : it->second;
    if (it == pathCodes.end()) e.message = message;
    if (e.code != 0) return;
    d->setAlreadyLoginFlag(true);
    if (path == "VMSSDK") {
      d->setDVRType(2);
      d->setUserId2(d.get());
    } else {
      d->setUserId1(d.get());
    }
  }
  void switchCloudAccessOnOverSDK3(const std::shared_ptr<ZQDeviceInfoBean> &d,
                                   const std::string &user, const std::string &) override {
    std::lock_guard<std::mutex> g(m);
    calls.push_back("cloud-sdk3 " + d->deviceId() + " " + user);
  }
  int32_t refreshResult = 0;
  int32_t refreshChannelList(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    std::lock_guard<std::mutex> g(m);
    calls.push_back("channels " + d->deviceId());
    return refreshResult;
  }
  int count(const std::string &prefix) {
    std::lock_guard<std::mutex> g(m);
    int n = 0;
    for (auto &c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

class FakeAlarms : public ZQAlarmEventsSeam {
 public:
  std::set<std::string> pushOn;  // deviceIds
  std::vector<std::function<void()>> pendingSwitches;
  std::vector<std::string> switched;
  int queries = 0;
  void queryAlarmEventAndPostNoticeWithDevice(const std::shared_ptr<ZQDeviceInfoBean> &) override {
    ++queries;
  }
  void setDeviceAlarmStatusWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d,
                                          std::function<void(bool)> done) override {
    switched.push_back(d->deviceId());
    pendingSwitches.push_back([done] { done(true); });
  }
  bool readPushStatus(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    return pushOn.count(d->deviceId()) != 0;
  }
};

class FakeStores : public ZQDeviceStores {
 public:
  std::mutex m;
  std::vector<std::string> calls;
  void add(const std::string &s) {
    std::lock_guard<std::mutex> g(m);
    calls.push_back(s);
  }
  bool has(const std::string &s) {
    std::lock_guard<std::mutex> g(m);
    for (auto &c : calls)
      if (c == s) return true;
    return false;
  }
  int nextRow = 500;
  // A write that fails, the disk full or not.
  bool insertFails = false, diskFull = false, readOnly = false;
  bool lastWriteFoundDiskFull() const override { return diskFull; }
  bool isReadOnly() const override { return readOnly; }
  bool insertLocalDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    if (insertFails) return false;
    auto l = d->localDeviceInfo();
    if (l->rowid == 0) l->rowid = nextRow++;
    add("insert " + d->deviceId());
    return true;
  }
  void deleteFilePath(const std::string &id) override { add("thumb " + id); }
  void deleteLocalDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    add("lanrow " + d->deviceId());
  }
  void deleteFastAddDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    add("fastrow " + d->deviceId());
  }
  void deleteAlarmEventListWithDeviceId(const std::string &id) override { add("alarms " + id); }
  void deleteChannelInfoListByDeviceId(const std::string &id) override { add("channels " + id); }
  void deleteFavoritesChannelWithDeviceId(const std::string &id) override {
    add("favourites " + id);
  }
  void deleteVmsListsByVmsDeviceId(const std::string &id) override { add("vms " + id); }
  void writeCloudDeviceLiveStreamType(const std::shared_ptr<ZQDeviceInfoBean> &d,
                                      int32_t t) override {
    add("stream " + d->deviceId() + " " + std::to_string(t));
  }
  void deleteFisheyeInfoWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    add("fisheye " + d->deviceId());
  }
  void removeTempDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    add("temp " + d->deviceId());
  }
  void removeDeviceZoneAndDstTime(const std::string &onlyId) override { add("zone " + onlyId); }
};

class FakeSnapshots : public ZQLiveSnapshotSource {
 public:
  std::shared_ptr<ZQChannelInfoBean> channel;
  int32_t startCode = 0;
  int starts = 0, stops = 0;
  std::shared_ptr<ZQChannelInfoBean> channelInfoWithDeviceId(const std::string &,
                                                             int32_t) override {
    return channel;
  }
  int32_t startLiveChooseSDKWithChannel(const std::shared_ptr<ZQChannelInfoBean> &,
                                        const std::shared_ptr<ZQDeviceInfoBean> &) override {
    ++starts;
    return startCode;
  }
  void stopLiveChooseSDKWithChannel(const std::shared_ptr<ZQChannelInfoBean> &,
                                    const std::shared_ptr<ZQDeviceInfoBean> &) override {
    ++stops;
  }
};

// A manager on fakes; background work runs inline, notifications and log
// lines are recorded.
struct FakeWorld {
  std::shared_ptr<FakeHttpsApi> api = std::make_shared<FakeHttpsApi>();
  std::shared_ptr<FakeLogin> login = std::make_shared<FakeLogin>();
  std::shared_ptr<FakeAlarms> alarms = std::make_shared<FakeAlarms>();
  std::shared_ptr<FakeStores> stores = std::make_shared<FakeStores>();
  std::shared_ptr<FakeSnapshots> snapshots = std::make_shared<FakeSnapshots>();
  // Work scheduled for later on the main queue: (delay, task), run by hand.
  std::vector<std::pair<double, ZQDeviceManagerServices::Task>> timers;
  std::mutex m;
  std::vector<std::string> posted;
  std::vector<std::string> logs;
  bool loggedIn = true;
  std::unique_ptr<ZQDeviceInfoManager> mgr;

  // `more` adds to the services before the manager is made.
  explicit FakeWorld(const std::function<void(ZQDeviceManagerServices &)> &more = {}) {
    ZQDeviceManagerServices s;
    s.runInBackground = [](ZQDeviceManagerServices::Task t) { t(); };
    s.postOnMain = [this](const std::string &name, platform::UserInfo) {
      std::lock_guard<std::mutex> g(m);
      posted.push_back(name);
    };
    s.log = [this](const std::string &line) {
      std::lock_guard<std::mutex> g(m);
      logs.push_back(line);
    };
    s.isCloudLoggedIn = [this] { return loggedIn; };
    s.runOnMain = [](ZQDeviceManagerServices::Task t) { t(); };
    s.runAfterOnMain = [this](double seconds, ZQDeviceManagerServices::Task t) {
      timers.emplace_back(seconds, std::move(t));
    };
    s.fileServerAddress = "http://127.0.0.1:8080";
    s.snapshots = snapshots;
    s.appCloudHost = "cloud.example.test";
    s.keepAliveServerAllowList = {"ka1.example.test"};
    s.httpsApi = api;
    s.login = login;
    s.alarms = alarms;
    s.stores = stores;
    if (more) more(s);
    mgr = std::make_unique<ZQDeviceInfoManager>(std::move(s));
  }
  int postedCount(const std::string &name) {
    std::lock_guard<std::mutex> g(m);
    int n = 0;
    for (auto &p : posted) n += p == name;
    return n;
  }
  bool logged(const std::string &line) {
    std::lock_guard<std::mutex> g(m);
    for (auto &l : logs)
      if (l == line) return true;
    return false;
  }
};

}  // namespace device_test
