#pragma once
// Fakes of the quick-add service and of the facades' device services, and a
// manager on them with the real stores over a scratch database and settings
// file.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_list_stores_db.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_channel_info_manger.h"

namespace device_test {

// A quick-add service whose servers answer from `servers` (host -> the
// records it lists); a host not there fails its requests.
class FakeQuickAdd : public ZQQuickAddServices {
 public:
  struct Request {
    std::string regCode, host, account, passwd;
  };
  std::map<std::string, CloudRecords> servers;
  std::vector<std::string> cloudLogins;
  std::vector<Request> requests;

  void loginQuickAddDeviceWithNoAccountCloud(const std::string &host) override {
    cloudLogins.push_back(host);
  }
  void getQuickDeviceInfoWithDeviceSn(const std::string &regCode, const std::string &host,
                                      const std::string &account, const std::string &passwd,
                                      std::function<void(int32_t)> err,
                                      std::function<void(CloudRecords)> ok) override {
    requests.push_back({regCode, host, account, passwd});
    auto it = servers.find(host);
    if (it == servers.end()) {
      err(404);
      return;
    }
    // Each reply is a fresh copy, as a parsed reply would be.
    CloudRecords copy;
    for (auto &r : it->second) copy.push_back(std::make_shared<ZQCloudDeviceInfoBean>(*r));
    ok(copy);
  }
};

// The account's single-device request: `servers[host][name]` answers, a
// host or name not there fails. Replies wait in `pending` unless `atOnce`.
class FakeHttpApi : public ZQHttpApiDeviceQueries {
 public:
  std::map<std::string, std::map<std::string, CloudRecords>> servers;
  std::vector<std::string> requests;  // "host name"
  bool atOnce = true;
  std::vector<std::function<void()>> pending;
  void getSingleDeviceInfoWithDeviceName(const std::string &name, const std::string &host,
                                         std::function<void(int32_t)> err,
                                         std::function<void(CloudRecords)> ok) override {
    requests.push_back(host + " " + name);
    std::function<void()> reply = [err] { err(401); };
    auto h = servers.find(host);
    if (h != servers.end()) {
      auto n = h->second.find(name);
      if (n != h->second.end()) {
        CloudRecords copy;
        for (auto &r : n->second) copy.push_back(std::make_shared<ZQCloudDeviceInfoBean>(*r));
        reply = [ok, copy] { ok(copy); };
      }
    }
    if (atOnce)
      reply();
    else
      pending.push_back(reply);
  }
};

// The three facades' device services. A network test leaves `codes[path]`
// in the record; alarm outputs come from `outs[path]`; ZEZE replies wait in
// `zezeReplies` until released unless `zezeAtOnce`.
class FakeDeviceFacades : public ZQTalvexSDKDeviceServices, public ZQSDKDeviceServices {
 public:
  using Dev = std::shared_ptr<ZQDeviceInfoBean>;
  std::vector<std::string> calls;
  std::map<std::string, int32_t> codes;
  std::map<std::string, ZQAlarmOuts> outs;
  bool outsRefused = false;
  int32_t outsCode = 0;  // what a refused read leaves in the record
  std::vector<std::string> stunAddresses;
  int networkChanges = 0;
  int64_t zezeCode = 0;
  nlohmann::json zezeReply;
  bool zezeAtOnce = true;
  std::vector<std::function<void()>> zezeReplies;

  void diag(const std::shared_ptr<ZQDeviceInfoBean> &d, const std::string &path, int64_t size,
            int64_t num, int64_t duration, const std::string &url) {
    calls.push_back("diag " + path + " " + std::to_string(size) + "/" + std::to_string(num) + "/" +
                    std::to_string(duration) + " " + url);
    d->setLastErrorCode(codes.count(path) ? codes[path] : 0);
  }
  void setNetworkDiagnosisWithDeviceInfoSDK3(const Dev &d, int64_t size, int64_t num,
                                             int64_t duration, const std::string &url) override {
    diag(d, "SDK3", size, num, duration, url);
  }
  bool getAlarmOutCfgWithDevSDK3(const Dev &d, ZQAlarmOuts &list) override {
    calls.push_back("outs SDK3");
    for (auto &o : outs["SDK3"]) list.push_back(o);
    if (outsRefused) d->setLastErrorCode(outsCode);
    return !outsRefused;
  }
  void setNetworkDiagnosisWithDeviceInfo(const Dev &d, int64_t size, int64_t num, int64_t duration,
                                         const std::string &url) override {
    diag(d, "SDK2", size, num, duration, url);
  }
  bool getAlarmOutCfgWithDev(const Dev &d, ZQAlarmOuts &list) override {
    calls.push_back("outs SDK2");
    for (auto &o : outs["SDK2"]) list.push_back(o);
    if (outsRefused) d->setLastErrorCode(outsCode);
    return !outsRefused;
  }
  void setStunAddress(const std::string &address) override { stunAddresses.push_back(address); }
  bool setNetWorkChange() override {
    ++networkChanges;
    return true;
  }
  void zezeDiag(const std::shared_ptr<ZQDeviceInfoBean> &d, int64_t size, int64_t num,
                int64_t duration, const std::string &url) {
    diag(d, "ZEZE", size, num, duration, url);
  }
  void zezeOutputs(ZQZezeApiDeviceServices::ResultHandler handler) {
    calls.push_back("outs ZEZE");
    auto reply = [handler, code = zezeCode, body = zezeReply] { handler(code, body); };
    if (zezeAtOnce)
      reply();
    else
      zezeReplies.push_back(reply);
  }
};

// The ZEZE client's network test: the same name as the VexTal one, so it
// lives in a class of its own.
class FakeZezeApi : public ZQZezeApiDeviceServices {
 public:
  explicit FakeZezeApi(std::shared_ptr<FakeDeviceFacades> all) : all_(std::move(all)) {}
  void setNetworkDiagnosisWithDeviceInfo(const Device &d, int64_t size, int64_t num,
                                         int64_t duration, const std::string &url) override {
    all_->zezeDiag(d, size, num, duration, url);
  }
  void queryOutputSwitchBasicInfosWithDeviceInfo(const Device &, ResultHandler h) override {
    all_->zezeOutputs(std::move(h));
  }

 private:
  std::shared_ptr<FakeDeviceFacades> all_;
};

struct ScopedChannelStore {
  ZQChannelInfoManger store;
  ScopedChannelStore() { ZQChannelInfoManger::setShareInstance(&store); }
  ~ScopedChannelStore() { ZQChannelInfoManger::setShareInstance(nullptr); }
};

// Toasts the user would have seen since the world was made.
inline std::vector<std::string> toastsShown() {
  std::vector<std::string> out;
  auto rec = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
  if (!rec) return out;
  for (auto &c : rec->calls())
    if (c.what == "toast") out.push_back(c.text);
  return out;
}

// A manager with the real stores on a scratch database and settings file,
// the quick-add service and the facades faked. Background work runs inline.
struct ListWorld {
  ScratchStorage s;
  ZQAppStorage store{*s.defaults};
  ZQDataBase db{s.folder.path()};
  std::string uid = "u1";
  std::shared_ptr<ZQDeviceListStoresOnDataBase> stores =
      std::make_shared<ZQDeviceListStoresOnDataBase>(db, [this] { return uid; });
  std::shared_ptr<FakeQuickAdd> quick = std::make_shared<FakeQuickAdd>();
  std::shared_ptr<FakeHttpApi> httpApi = std::make_shared<FakeHttpApi>();
  std::shared_ptr<FakeDeviceFacades> facades = std::make_shared<FakeDeviceFacades>();
  int64_t uptime = 5000;
  ScopedChannelStore channels;
  std::unique_ptr<FakeWorld> w;

  // `more` adds to the services after the fakes above are installed.
  explicit ListWorld(const std::function<void(ZQDeviceManagerServices &)> &more = {}) {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
    setQMTKPresenter(nullptr);
    w = std::make_unique<FakeWorld>([this, &more](ZQDeviceManagerServices &s) {
      s.listStores = stores;
      s.quickAdd = quick;
      s.httpApi = httpApi;
      s.talvexSDK = facades;
      s.vextalSDK = facades;
      s.zezeApi = std::make_shared<FakeZezeApi>(facades);
      s.uptimeSeconds = [this] { return uptime; };
      if (more) more(s);
    });
  }
  ~ListWorld() {
    w.reset();
    ZQDeviceInfoBean::setEnvironment({});
  }
  ZQDeviceInfoManager &mgr() { return *w->mgr; }
};

}  // namespace device_test
