#pragma once
// A rig for the LAN search page's model: the background and main queues are
// lists the test runs, the search is the app's LAN search utility over fake
// discovery calls (a cycle ends when the test says), the camera's ZEZE
// answer and the cloud replies are set by the test.

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/devices/zq_device_add_batch_test_support.h"
#include "app/devices/zq_local_device_auto_search_util.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/wifi/zq_wifi_setup_services.h"

namespace wifi_lan_test {

class LanRig {
 public:
  batch_test::FakeBatchWorld world;
  std::deque<std::function<void()>> background, main;
  // The search utility's pending pass ends.
  std::deque<std::function<void()>> passEnds;
  int probes = 0;
  fTALVEXDiscoveryCallBack callback = nullptr;
  std::unique_ptr<ZQLocalDeviceAutoSearchUtil> search;
  // The camera's ZEZE answer to the cloud-settings GET.
  int64_t zezeCode = 0;
  nlohmann::json zezeReply;
  // Register and the device-information list: success unless set.
  std::optional<QMTKHttpResponse> bindFailure, listFailure;
  std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>> cloudList;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> stored;

  LanRig() {
    ZQLocalDeviceAutoSearchUtil::Seams s;
    s.setDiscoveryCallBack = [this](fTALVEXDiscoveryCallBack cb, void *) {
      callback = cb;
      return BOOL(1);
    };
    s.discovery = [this](const char *, const char *) {
      ++probes;
      return BOOL(1);
    };
    s.after = [this](double, std::function<void()> task) { passEnds.push_back(std::move(task)); };
    s.existLocalDeviceInfo = [](const std::string &) { return false; };
    s.deviceInfoList = [] { return std::vector<std::shared_ptr<ZQDeviceInfoBean>>(); };
    search = std::make_unique<ZQLocalDeviceAutoSearchUtil>(std::move(s));
    zezeReply = {{"Data", {{"ActiveCode", "ABCDEFGHJKLMNPQRSTUVWXYZ2"}}}};
  }

  ZQWiFiSetupServices services() {
    ZQWiFiSetupServices s;
    s.device = world.services();
    s.device.background = [this](std::function<void()> w) { background.push_back(std::move(w)); };
    s.device.main = [this](std::function<void()> w) { main.push_back(std::move(w)); };
    s.device.bindDevice = [this](const std::string &serial, const std::string &name,
                                 ZQDeviceAddBatchServices::Handler error,
                                 ZQDeviceAddBatchServices::Handler success) {
      world.add("bind " + serial + " " + name);
      QMTKHttpResponse ok;
      auto bound = std::make_shared<ZQCloudDeviceBean>();
      bound->deviceJqName = "JQ-" + serial;
      ok.data = ZQPublicUtil::ModelResult(YYRecordPtr(bound));
      const auto failure = bindFailure;
      main.push_back([=] { failure ? error(*failure) : success(ok); });
    };
    s.device.getDeviceInfoList = [this](const std::string &name,
                                        ZQDeviceAddBatchServices::Handler error,
                                        ZQDeviceAddBatchServices::Handler success) {
      world.add("list " + name);
      QMTKHttpResponse ok;
      YYRecordList records(cloudList.begin(), cloudList.end());
      ok.data = ZQPublicUtil::ModelResult(records);
      const auto failure = listFailure;
      main.push_back([=] { failure ? error(*failure) : success(ok); });
    };
    s.getDevCloudInfo = [this](const std::string &ip,
                               std::function<void(int64_t, const nlohmann::json &)> handler) {
      world.add("zeze " + ip);
      handler(zezeCode, zezeReply);
    };
    s.discoveryAllLocalIPC = [this](std::function<void(ZQWiFiSetupServices::Found)> handler) {
      search->discoveryAllLocalIPCWithResultHandle(std::move(handler));
    };
    s.localDevices = [this] { return stored; };
    s.deleteDevice = [this](const std::shared_ptr<ZQDeviceInfoBean> &d, bool) {
      world.add("delete " + d->localDeviceInfo()->ip);
    };
    s.deviceWithCloudInfo = [](const std::shared_ptr<ZQCloudDeviceInfoBean> &c) {
      auto d = std::make_shared<ZQDeviceInfoBean>();
      d->setCloudDeviceInfo(c);
      return d;
    };
    return s;
  }

  // Runs both queues until both are empty.
  void pump() {
    while (!background.empty() || !main.empty()) {
      auto &q = background.empty() ? main : background;
      auto task = std::move(q.front());
      q.pop_front();
      task();
    }
  }
  // One answer of an IP camera to the running cycle's probe.
  void answer(const std::string &ip, int32_t port = 80) {
    tagDiscoveryDevInfo r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.szAddress, sizeof r.szAddress, "%s", ip.c_str());
    std::snprintf(r.szSerialNo, sizeof r.szSerialNo, "SN%s", ip.c_str());
    r.dwDeviceType = 1;
    r.dwPort = port;
    callback(&r, nullptr);
  }
  // Ends the running cycle with the cameras answering, then runs the queues.
  bool cycle(const std::vector<std::string> &ips) {
    if (passEnds.empty()) return false;
    for (const auto &ip : ips) answer(ip);
    auto end = std::move(passEnds.front());
    passEnds.pop_front();
    end();
    pump();
    return true;
  }
};

}  // namespace wifi_lan_test
