// The access-point page's steps as a program the Wi-Fi lab
// (tools/wifi_lab.py) runs in its phone namespace: the joined network and
// the gateway are the lab's (WiFiLabInfo), the home network's settings go
// to the camera's ZEZE side at the lab's access-point gateway through the
// app's own client, and once the camera has them the phone is moved home
// (`wifi_lab.py ctl join home`), as a camera leaving set-up mode does. The
// cloud and the LAN search are scripted here; waits run on a test clock.
//
// Usage: ap_lab_probe KEY=VALUE...
//   type=1|0          cloud (1) or LAN (0) add
//   bind=N            the cloud's answer to the bind (0 binds; 21, 22, 5)
//   answer=add|cancel the answer to the question after 22
//   gateway=IP        the access point's gateway setting (default: the lab's)
//   roam=wait         the phone goes home during the first wait for the
//                     gateway, before anything is sent
//   flow=steps        the newer flow's connect step instead (the set-up
//                     model's chain): the phone starts at home and joins
//                     the access point through a scripted hotspot service
//                     (`wifi_lab.py ctl join ap`), or by hand after code 10
//                     with hotspot=none; mode=cloud|local; put=fail-once
//                     refuses the first write with 5 and retries it
// Prints "TRAIL <updates>" (S<n> a user state, W<n> a work step, A the
// question, F<n> the finished page; for flow=steps the codes in turn, "ask",
// "qr", "finish"), "REASON <text>", "GATEWAY_READS <n>", "SLEEPS <n>", and a
// line per scripted call ("BIND", "SEARCH", "ADD").
// Refuses to run outside the lab: it would write to a real camera.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/wifi/lab/wifi_lab_info.h"
#include "app/wifi/wifi_hotspot_fake.h"
#include "app/wifi/zq_wifi_add_dev_model.h"
#include "app/wifi/zq_wifi_connect_ap_model.h"
#include "app/wifi/zq_wifi_connect_ap_steps.h"
#include "app/wifi/zq_wifi_setup_settings.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

// The lab's readings, counted.
class CountingLabInfo : public WiFiLabInfo {
 public:
  std::atomic<int> gatewayReads{0};
  std::string gatewayIp() override {
    ++gatewayReads;
    return WiFiLabInfo::gatewayIp();
  }
};

void say(const std::string &line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void labJoin(const std::string &network) {
  const std::string lab = std::string(TALVEX_SOURCE_DIR) + "/tools/wifi_lab.py";
  const std::string command = "/usr/bin/python3 " + lab + " ctl join " + network + " >/dev/null";
  say(std::system(command.c_str()) == 0 ? "ROAMED " + network : "ROAMED failed");
}

void joinHome() { labJoin("home"); }

// The newer flow's connect step on the set-up model, as its screen runs it:
// the view hands each code that is not a wait back to the chain.
int runSteps(std::map<std::string, std::string> &args, ZQWiFiSetupServices s) {
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  model->addDevConnectMode = args["mode"] == "local" ? 1 : 0;
  model->wifiDevActCode = "ABCDEFGHJKLMNPQRSTUVWXYZ2";  // the lab's access point
  model->wifiDevName = "Porch";
  model->wifiSSID = "TalvexHome";
  model->wifiPwd = args.count("password") ? args["password"] : "home-password";
  if (args["put"] == "fail-once") {
    auto refused = std::make_shared<bool>(false);
    const auto write = s.sendWiFiConfiguration;
    s.sendWiFiConfiguration = [write, refused](const std::string &g, const std::string &ssid,
                                               const std::string &password, int32_t mode) {
      if (!*refused) {
        *refused = true;
        say("PUT refused 5");
        return int64_t{5};
      }
      return write(g, ssid, password, mode);
    };
  }
  model->services = std::make_shared<ZQWiFiSetupServices>(s);
  std::shared_ptr<ScriptedWifiHotspot> hotspot;
  if (args["hotspot"] != "none") {
    hotspot = ScriptedWifiHotspot::install();
    hotspot->onAnswer = [](const std::string &, int) { labJoin("ap"); };
  }
  std::string trail, answer = args["answer"];
  bool ended = false;
  bool retried = false;
  std::shared_ptr<ZQWiFiConnectApSteps> steps;
  ZQWiFiConnectApSteps::Ui ui;
  ui.setConnectResult = [&](int64_t code) {
    trail += (trail.empty() ? "" : " ") + std::to_string(code);
    if (!ZQWiFiConnectApSteps::isWaiting(code)) {
      steps->execute(code);
      return;
    }
    say("REASON " + model->errorReson);
    if (code == 10) {
      // The user joins the access point with the system's menu, then taps
      // "连接成功，下一步".
      labJoin("ap");
      ui.setConnectResult(3);
      return;
    }
    if (code == 11 && !retried) {
      retried = true;  // "重试"
      ui.setConnectResult(ZQWiFiConnectApSteps::retryCode(code));
      return;
    }
    ended = true;
  };
  const auto mark = [&trail](const char *what) {
    trail += (trail.empty() ? "" : " ") + std::string(what);
  };
  ui.askLocalAdd = [&] {
    mark("ask");
    steps->answerLocalAdd(answer == "add");
  };
  ui.switchToQRCode = [&](bool) {
    mark("qr");
    ended = true;
  };
  ui.finish = [&] {
    mark("finish");
    ended = true;
  };
  ZQWiFiConnectApSteps::Queues queues;
  queues.global = [](std::function<void()> w) {
    platform::DispatchQueue::global()->async(std::move(w));
  };
  queues.main = [](std::function<void()> w) { platform::mainQueue()->async(std::move(w)); };
  steps = std::make_shared<ZQWiFiConnectApSteps>(model, ui, queues,
                                                 &ZQWiFiConnectApSteps::defaultCannotJoinReason);
  steps->execute(0);
  const bool finished = platform::mainQueue()->runUntil([&] { return ended; }, 60);
  say("TRAIL " + trail);
  if (model->wifiDevInfo && model->wifiDevInfo->localDeviceInfo())
    say("STORED " + model->wifiDevInfo->localDeviceInfo()->ip);
  platform::WifiHotspot::setShared(nullptr);
  return finished ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  std::map<std::string, std::string> args{{"type", "1"}, {"bind", "0"}, {"answer", "cancel"}};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const size_t eq = a.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "usage: ap_lab_probe KEY=VALUE...\n");
      return 2;
    }
    args[a.substr(0, eq)] = a.substr(eq + 1);
  }
  if (!WiFiLabInfo::inWiFiLab()) {
    say("REFUSED not in the Wi-Fi lab's phone namespace");
    return 3;
  }
  auto info = std::make_shared<CountingLabInfo>();
  WiFiInfoTool::setBackend(info);
  char folder[] = "/tmp/ap-lab-probe-XXXXXX";
  if (!mkdtemp(folder)) return 4;
  platform::Defaults defaults(std::string(folder) + "/settings.json");
  ZQAppStorage storage(defaults);
  ZQPublicUtil::useStorage(&storage);
  const std::string gateway =
      args.count("gateway") ? args["gateway"] : WiFiLabInfo::readFields()["gateway"];
  storage.defaults().set(ZQWiFiSetupSettings::kApGatewayKey, gateway);

  std::atomic<int> sleeps{0};
  const bool roamDuringWait = args["roam"] == "wait";
  ZQWiFiSetupServices s = ZQWiFiSetupServices::app();
  // Nothing of the app's cloud or device manager: those are scripted.
  s.device = ZQDeviceAddBatchServices{};
  s.device.storage = &storage;
  s.device.main = [](std::function<void()> w) { platform::mainQueue()->async(std::move(w)); };
  s.device.background = [](std::function<void()> w) {
    platform::DispatchQueue::global()->async(std::move(w));
  };
  s.device.post = [](const std::string &name) { say("POST " + name); };
  s.device.httpErrorText = [](int32_t code) { return "cloud error " + std::to_string(code); };
  s.device.systemUpTime = [] { return int64_t{1}; };
  s.sleep = [&](double) {
    if (sleeps++ == 0 && roamDuringWait) joinHome();
  };
  s.networkStatus = [] { return WiFiLabInfo::readFields()["ip"].empty() ? 0 : 2; };
  const auto write = s.sendWiFiConfiguration;
  s.sendWiFiConfiguration = [write](const std::string &g, const std::string &ssid,
                                    const std::string &password, int32_t mode) {
    const int64_t code = write(g, ssid, password, mode);
    say("PUT " + g + " " + std::to_string(code));
    joinHome();
    return code;
  };
  const int32_t bindCode = std::atoi(args["bind"].c_str());
  s.device.bindDevice = [bindCode](const std::string &, const std::string &name,
                                   ZQDeviceAddBatchServices::Handler error,
                                   ZQDeviceAddBatchServices::Handler success) {
    say("BIND " + name);
    QMTKHttpResponse reply;
    if (bindCode != 0) {
      reply.status = 1;
      reply.apiErrorCode = bindCode;
      platform::mainQueue()->async([=] { error(reply); });
      return;
    }
    auto bound = std::make_shared<ZQCloudDeviceBean>();
    bound->deviceJqName = "jq-lab";
    reply.data = ZQPublicUtil::ModelResult(YYRecordPtr(bound));
    platform::mainQueue()->async([=] { success(reply); });
  };
  s.device.getDeviceInfoList = [](const std::string &name, ZQDeviceAddBatchServices::Handler,
                                  ZQDeviceAddBatchServices::Handler success) {
    say("LIST " + name);
    auto record = std::make_shared<ZQCloudDeviceInfoBean>();
    record->deviceJqName = name;
    QMTKHttpResponse reply;
    reply.data = ZQPublicUtil::ModelResult(YYRecordList{record});
    platform::mainQueue()->async([=] { success(reply); });
  };
  s.deviceWithCloudInfo = [](const std::shared_ptr<ZQCloudDeviceInfoBean> &cloud) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setCloudDeviceInfo(cloud);
    return d;
  };
  s.discoveryWiFiDevice = [](const std::string &,
                             std::function<void(ZQWiFiSetupServices::Found)> handler) {
    say("SEARCH");
    ZQDiscoveryDeviceInfoBean camera;
    camera.ip = "10.78.0.10";
    camera.port = 80;
    camera.deviceSN = "SN-LAB";
    handler(std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>(
        std::vector<ZQDiscoveryDeviceInfoBean>{camera}));
  };
  s.localDevices = [] { return std::vector<ZQWiFiSetupServices::Device>{}; };
  s.device.addDevice = [](const ZQWiFiSetupServices::Device &d, ZQError &) {
    say("ADD " + d->localDeviceInfo()->ip);
  };

  if (args["flow"] == "steps") {
    const int status = runSteps(args, s);
    say("GATEWAY_READS " + std::to_string(info->gatewayReads.load()));
    WiFiInfoTool::setBackend(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    return status;
  }

  auto add = std::make_shared<ZQWiFiAddInfoBean>();
  add->wifiDevAddType = std::atoi(args["type"].c_str());
  add->deviceName = "Porch";
  add->wifiName = "TalvexHome";
  add->wifiPassword = "home-password";
  std::string trail;
  std::string reason;
  bool ended = false;
  ZQWifiConnectApModel model(s, add);
  const std::string answer = args["answer"];
  model.setListener([&](const ZQWifiConnectApUpdate &u) {
    using Kind = ZQWifiConnectApUpdate::Kind;
    const std::string n = std::to_string(u.state);
    trail +=
        (trail.empty() ? "" : " ") + std::string(u.kind == Kind::Working       ? "W" + n
                                                 : u.kind == Kind::State       ? "S" + n
                                                 : u.kind == Kind::AskLocalAdd ? std::string("A")
                                                                               : "F" + n);
    if (u.kind == Kind::State) reason = u.reason;
    if (u.kind == Kind::AskLocalAdd) {
      model.answerLocalAdd(answer == "add");
      return;
    }
    // The run ends at the finished page or at any user state but the first.
    if (u.kind == Kind::Finish || (u.kind == Kind::State && trail != "S0")) ended = true;
  });
  model.setConnectResult(0);
  platform::mainQueue()->runUntil([&] { return trail == "S0"; }, 5);
  model.checkCurrentWifi();
  const bool finished = platform::mainQueue()->runUntil([&] { return ended; }, 60);
  say("TRAIL " + trail);
  say("REASON " + reason);
  say("GATEWAY_READS " + std::to_string(info->gatewayReads.load()));
  say("SLEEPS " + std::to_string(sleeps.load()));
  model.setListener(nullptr);
  WiFiInfoTool::setBackend(nullptr);
  ZQPublicUtil::useStorage(nullptr);
  return finished ? 0 : 1;
}
