/*
 * Gives tests a found-device builder and a world whose services record calls and answer from
 * tables that the test fills beforehand. An add counts itself in, waits while held, records its
 * row, looks up its result and counts itself out, so the counters show how many adds overlap. Adds
 * may run on several threads, while binding replies are queued on the main queue, which the test
 * must run to receive them. The world has to outlive the services it hands out, since they point
 * back to it.
 */
#pragma once
// Fake services for the batch adds of found LAN devices: every call is
// recorded as one line, cloud replies come later on the main queue as the
// real client's do, device adds answer from a table and may be held to see
// how many run at once.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/devices/zq_device_add_batch_services.h"
#include "app/devices/zq_device_network_delete_test_support.h"
#include "app/devices/zq_discovery_device_info_bean.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace batch_test {

using Found = std::shared_ptr<ZQDiscoveryDeviceInfoBean>;

// The defaults describe a device that can be added on the LAN without anything special: no
// activation code, no cloud owner and no announced port (0).
inline Found found(const std::string &ip, const std::string &category, const std::string &code = "",
                   const std::string &cloudUser = "", int64_t port = 0) {
  auto d = std::make_shared<ZQDiscoveryDeviceInfoBean>();
  d->ip = ip;
  d->port = port;
  d->deviceCategory = category;
  d->deviceName = ip + "(" + category + ")";
  // The serial number comes from the address, which keeps devices distinct, while the MAC below is
  // the same for all of them unless a test changes it.
  d->deviceSN = "SN-" + ip;
  d->deviceMAC = "00:11:22:33:44:55";
  d->activeCode = code;
  d->cloudUserName = cloudUser;
  return d;
}

class FakeBatchWorld : public ZQRecordedCalls {
 public:
  ScratchStorage scratch;
  // The storage is built on the scratch defaults, so the scratch member has to stay declared
  // before it.
  ZQAppStorage storage{*scratch.defaults};
  // Failing device adds by address, with their code.
  std::map<std::string, int32_t> addErrors;
  // Failing Register replies by code: (status, apiErrorCode, info).
  std::map<std::string, QMTKHttpResponse> bindFailures;
  // Adds wait until released while held.
  bool hold = false;
  // The three counters are atomic because adds change them on worker threads while the test reads
  // them from its own.
  std::atomic<int> inFlight{0};
  std::atomic<int> peak{0};
  std::atomic<int> started{0};
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> added;

  // Signing in only writes a user to the storage. A batch that is already loaded has to load its
  // devices again to be split by the new state.
  void signIn() {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "U1";
    user->username = "alice";
    user->password = "digest";
    storage.writeUserInfo(user);
  }
  void release() {
    // The flag changes under the lock the waiting adds use. Otherwise an add could see it still
    // set, miss the notification and then sleep for good.
    std::lock_guard<std::mutex> g(holdLock_);
    hold = false;
    holdChanged_.notify_all();
  }

  ZQDeviceAddBatchServices services() {
    ZQDeviceAddBatchServices s;
    s.storage = &storage;
    s.bindDevice = [this](const std::string &serial, const std::string &name,
                          ZQDeviceAddBatchServices::Handler error,
                          ZQDeviceAddBatchServices::Handler success) {
      add("bind " + serial + " " + name);
      auto failure = bindFailures.find(serial);
      const bool fails = failure != bindFailures.end();
      // A serial without an entry in the table succeeds with a default reply, which carries no
      // data of its own.
      const QMTKHttpResponse reply = fails ? failure->second : QMTKHttpResponse{};
      // The reply and both handlers are captured by value, because they run after this call has
      // returned and its parameters are gone.
      platform::mainQueue()->async([=] { fails ? error(reply) : success(reply); });
    };
    // Only the request is recorded; neither handler is called, so a caller waiting for a list
    // reply gets none.
    s.getDeviceInfoList = [this](const std::string &name, ZQDeviceAddBatchServices::Handler,
                                 ZQDeviceAddBatchServices::Handler) { add("list " + name); };
    s.addDevice = [this](const std::shared_ptr<ZQDeviceInfoBean> &d, ZQError &e) {
      const int now = ++inFlight;
      ++started;
      int seen = peak;
      // Raises the peak without a lock. A failed exchange reloads the value seen: with 7 in flight
      // and a peak of 5, another thread storing 9 first makes the retry see 9 and stop, so the
      // peak does not go down.
      while (now > seen && !peak.compare_exchange_weak(seen, now)) {
      }
      {
        std::unique_lock<std::mutex> g(holdLock_);
        // The add is already counted as in flight while it waits here, which is how a test sees
        // how many run at once. The predicate also covers spurious wake-ups and the case where
        // nothing is held.
        holdChanged_.wait(g, [this] { return !hold; });
      }
      const auto row = d->localDeviceInfo();
      // A record without a local row is still recorded, with an empty address and port 0, and does
      // not crash the fake.
      const std::string ip = row ? row->ip : "";
      add("add " + ip + ":" + std::to_string(row ? row->port : 0) +
          " code=" + (row ? row->activeCode : "") + " user=" + (row ? row->deviceUserName : ""));
      // A lookup with find leaves the map unchanged. Using [] would insert an entry, which is not
      // allowed while other adds read the map at the same time.
      auto err = addErrors.find(ip);
      if (err != addErrors.end()) {
        e.code = err->second;
        e.message = "refused";
      } else {
        // Several adds may succeed at once, so the list is appended to under the same lock that
        // guards the hold flag.
        std::lock_guard<std::mutex> g(holdLock_);
        added.push_back(d);
      }
      --inFlight;
    };
    s.checkCloudDeviceInfoList = [](const ZQDeviceAddBatchServices::CloudList &) {};
    s.getDeviceDVRType = [](const std::string &, int32_t t) { return t; };
    auto none = [](const std::shared_ptr<ZQDeviceInfoBean> &) {};
    s.localLoginSDK3 = none;
    s.logoutSDK3 = none;
    s.vmsLogout = none;
    s.cloudLoginSDK3 = [](const std::shared_ptr<ZQDeviceInfoBean> &, const std::string &,
                          const std::string &) {};
    s.vmsCloudLogin = s.cloudLoginSDK3;
    s.setCloudState = [](bool, const std::shared_ptr<ZQDeviceInfoBean> &) { return true; };
    s.vmsSetCloudState = s.setCloudState;
    s.setDeviceSystemTime = [](const ZQSystemTimeBean &,
                               const std::shared_ptr<ZQDeviceInfoBean> &) { return true; };
    s.vmsSetDeviceSystemTime = s.setDeviceSystemTime;
    // The text repeats the code and the type, so a test can tell from a device's message exactly
    // what was asked for.
    s.deviceErrorText = [](int32_t code, unsigned long type) {
      return "device error " + std::to_string(code) + "/" + std::to_string(type);
    };
    s.httpErrorText = [](int32_t code) { return "cloud error " + std::to_string(code); };
    s.systemUpTime = [] { return int64_t{42}; };
    s.background = [](std::function<void()> w) { platform::DispatchQueue::global()->async(w); };
    s.main = [](std::function<void()> w) { platform::mainQueue()->async(std::move(w)); };
    // The name is recorded at once on the calling thread and does not pass through the main queue
    // as the app's notification does.
    s.post = [this](const std::string &name) { add("post " + name); };
    return s;
  }

 private:
  std::mutex holdLock_;
  std::condition_variable holdChanged_;
};

}  // namespace batch_test
