#pragma once
// Fakes of the network test's and the deletion and binding's services:
// every call is recorded as one line of text, replies come later on the
// main queue as the real clients' do.

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/devices/zq_device_delete_bind.h"
#include "app/devices/zq_device_network_tester.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/main_queue.h"

class ZQRecordedCalls {
 public:
  void add(const std::string &line) {
    std::lock_guard<std::mutex> g(lock_);
    calls.push_back(line);
  }
  // Calls whose line contains the text.
  size_t count(const std::string &text) const {
    std::lock_guard<std::mutex> g(lock_);
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string &c) { return c.find(text) != std::string::npos; });
  }
  std::vector<std::string> calls;

 private:
  mutable std::mutex lock_;
};

inline QMTKHttpResponse zqFailedReply(int code, int status = 1, const std::string &info = "") {
  QMTKHttpResponse r;
  r.status = status;
  r.apiErrorCode = code;
  r.info = info;
  return r;
}

class FakeNetworkTestServices : public ZQDeviceNetworkTestServices, public ZQRecordedCalls {
 public:
  int networkStatus = 2;
  std::set<std::string> allowed = {"ka1.example.test"};
  std::optional<std::string> delay = "12";
  std::string url = "udp://10.0.0.9:5000";
  std::string testId = "tid-1";
  std::string resultSize = "10000";
  std::optional<int> slotError;
  int slotStatus = 1;
  bool burstOk = true;
  bool holdResults = false;

  void releaseResults() {
    auto held = std::move(held_);
    held_.clear();
    for (auto &r : held) later(r);
  }

  int currentNetworkStatus() override { return networkStatus; }
  bool isAllowedServer(const std::string &server) override { return allowed.count(server) > 0; }
  void getNetDelay(const std::string &serial, const std::string &server, Fail fail,
                   std::function<void(const ZQNetDelayBean &)> done) override {
    add("delay " + serial + " " + label(server));
    const auto d = delay;
    later([d, fail, done] {
      if (!d) return fail(zqFailedReply(1));
      ZQNetDelayBean b;
      b.delay = *d;
      done(b);
    });
  }
  void netTest(const std::string &serial, const std::string &server, Fail fail,
               std::function<void(const ZQNetTestInfoBean &)> done) override {
    add("slot " + serial + " " + label(server));
    const auto error = slotError;
    const int status = slotStatus;
    ZQNetTestInfoBean b;
    b.serialNumber = serial;
    b.urlString = url;
    b.testId = testId;
    later([=] {
      if (error) return fail(zqFailedReply(*error, status, status == 2 ? "网络超时" : ""));
      done(b);
    });
  }
  void getNetResult(const std::string &testId, const std::string &server, Fail,
                    std::function<void(const ZQNetResultInfoBean &)> done) override {
    add("result " + testId + " " + label(server));
    ZQNetResultInfoBean b;
    b.size = resultSize;
    std::function<void()> reply = [done, b] { done(b); };
    if (holdResults)
      held_.push_back(reply);
    else
      later(reply);
  }
  void sendBurst(const std::shared_ptr<ZQDeviceInfoBean> &device, int64_t size, int64_t num,
                 int64_t duration, const std::string &url,
                 std::function<void(bool)> done) override {
    add("burst " + device->cloudDeviceInfo()->serialNumber + " " + std::to_string(size) + " " +
        std::to_string(num) + " " + std::to_string(duration) + " " + url);
    const bool ok = burstOk;
    later([done, ok] { done(ok); });
  }
  void toast(const std::string &text) override { add("toast " + text); }
  void errorToast(const std::string &text) override { add("error " + text); }

 private:
  static std::string label(const std::string &server) {
    return server.empty() ? "<service area>" : server;
  }
  static void later(std::function<void()> f) { platform::mainQueue()->async(std::move(f)); }
  std::vector<std::function<void()>> held_;
};

// The deletion's and binding's world: a device list, scripted cloud
// replies (each operation succeeds unless a failure is set for it) and the
// background work run at once on the calling thread.
class FakeDeleteBindServices : public ZQDeviceDeleteBindServices, public ZQRecordedCalls {
 public:
  std::vector<Device> list;
  // Failures by operation: "quick", "func", "user", "unbind", "bind", "list".
  std::map<std::string, QMTKHttpResponse> failures;
  // The records "list" answers with.
  CloudList records;
  int32_t addErrorCode = 0;
  std::string addErrorMessage;

  void cancelBindingQuickAddDevice(const ZQCloudDeviceInfoBean &record, const std::string &domain,
                                   Handler error, Handler success) override {
    add("quick " + record.serialNumber + " " + domain);
    reply("quick", error, success);
  }
  void cancelShareDeviceFuncPermission(const std::string &name, int32_t channel, Handler error,
                                       Handler success) override {
    add("func " + name + " " + std::to_string(channel));
    reply("func", error, success);
  }
  void cancelShareDeviceUserPermission(const std::string &name, Handler error,
                                       Handler success) override {
    add("user " + name);
    reply("user", error, success);
  }
  void unbindDevice(const std::string &serial, Handler error, Handler success) override {
    add("unbind " + serial);
    reply("unbind", error, success);
  }
  void bindDevice(const std::string &serial, const std::string &name, Handler error,
                  Handler success) override {
    add("bind " + serial + " " + name);
    auto record = std::make_shared<ZQCloudDeviceBean>();
    record->deviceJqName = "jq-" + serial;
    QMTKHttpResponse ok;
    ok.data = ZQPublicUtil::ModelResult(YYRecordPtr(record));
    reply("bind", error, success, ok);
  }
  void getDeviceInfoList(const std::string &name, Handler error, Handler success) override {
    add("list " + name);
    QMTKHttpResponse ok;
    YYRecordList out(records.begin(), records.end());
    ok.data = ZQPublicUtil::ModelResult(out);
    reply("list", error, success, ok);
  }

  std::vector<Device> allDeviceInfoList() override { return list; }
  void deleteDevice(const Device &device, bool favourites) override {
    add("manager delete " + device->deviceId() + (favourites ? " with favourites" : ""));
    list.erase(std::remove(list.begin(), list.end(), device), list.end());
  }
  void addDevice(const Device &device, ZQError *error) override {
    add("manager add " + device->cloudDeviceInfo()->deviceJqName + " " + device->sdkType());
    error->code = addErrorCode;
    error->message = addErrorMessage;
    if (addErrorCode == 0) list.push_back(device);
  }
  void checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &r) override {
    add("check " + std::to_string(r.size()));
  }
  int32_t getDeviceDVRType(const std::string &type, int32_t dvr) override {
    return type == "NVR" ? 1 : dvr;
  }
  bool deleteLocalDeviceInfo(const std::shared_ptr<ZQLocalDeviceInfoBean> &row) override {
    add("row delete " + row->serialNumber);
    return true;
  }
  void deleteAlarmEventListWithDeviceId(const std::string &id) override {
    add("stored events " + id);
  }
  void removeTempDeviceInfo(const Device &d) override { add("temp " + d->deviceId()); }
  void removeAlarmEventsWithDeviceInfo(const Device &d) override {
    add("memory events " + d->deviceId());
  }
  bool updatePushStateDictionary(platform::Value::Dict &dict, const ZQDeviceInfoBean &d) override {
    add("push move " + d.deviceId());
    auto it = dict.find(d.deviceId());
    if (it == dict.end()) return false;
    dict[d.deviceOnlyId()] = it->second;
    dict.erase(d.deviceId());
    return true;
  }
  bool setCloudState(bool on, const Device &d) override {
    add(std::string("cloud state ") + (on ? "on " : "off ") + name(d));
    return true;
  }
  bool vmsSetCloudState(bool on, const Device &d) override {
    add(std::string("vms cloud state ") + (on ? "on " : "off ") + name(d));
    return true;
  }
  void localLoginSDK3(const Device &d) override { add("local login " + name(d)); }
  void cloudLoginSDK3(const Device &d, const std::string &user, const std::string &) override {
    add("cloud login " + name(d) + " " + user);
  }
  bool setDeviceSystemTime(const ZQSystemTimeBean &, const Device &d) override {
    add("time " + name(d));
    return true;
  }
  bool vmsSetDeviceSystemTime(const ZQSystemTimeBean &, const Device &d) override {
    add("vms time " + name(d));
    return true;
  }
  void loginQuickAddDeviceWithNoAccountCloud(const std::string &host) override {
    add("region login " + host);
  }
  int64_t systemUpTime() override { return 4242; }
  void runInBackground(std::function<void()> work) override { work(); }
  void runOnMain(std::function<void()> work) override {
    platform::mainQueue()->async(std::move(work));
  }
  void postAddNewDevice() override { add("post EVENT_ADD_NEW_DEVICE"); }

 private:
  static std::string name(const Device &d) {
    if (d->localDeviceInfo()) return "lan:" + d->localDeviceInfo()->serialNumber;
    return "cloud:" + d->cloudDeviceInfo()->deviceJqName;
  }
  void reply(const std::string &op, Handler error, Handler success,
             QMTKHttpResponse ok = QMTKHttpResponse{}) {
    auto it = failures.find(op);
    const bool fails = it != failures.end();
    QMTKHttpResponse r = fails ? it->second : ok;
    platform::mainQueue()->async([fails, r, error, success] { (fails ? error : success)(r); });
  }
};
