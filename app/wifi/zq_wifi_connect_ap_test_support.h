/*
 * Builds a set-up world in which no camera, cloud or clock is needed: services() hands out fakes
 * that note their calls in one list and take their answers from plain fields a test sets. Work
 * moves between two queues, the background list and the platform's main queue, and nothing queued
 * runs until settle() alternates between them. A model made by model() reports through its
 * listener into updates, which trail() turns into a short string to compare. The constructor also
 * puts fakes into process-wide hooks and the destructor takes them out, so two worlds must not be
 * alive at once.
 */
#pragma once
// Fake services for the access-point page's steps: the background queue is
// a list the test runs, sleeps only count, the Wi-Fi readings are scripted,
// the cloud answers on the main queue as the real client does.

#include "app/wifi/zq_wifi_connect_ap_model.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <map>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/text/zq_verify_input_util.h"
#include "app/wifi/wifi_info_fake.h"
#include "app/wifi/zq_wifi_setup_settings.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace ap_test {

using Update = ZQWifiConnectApUpdate;
using Kind = ZQWifiConnectApUpdate::Kind;

inline const std::string kCode = "ABCDEFGHIJKLMNOPQRSTUVWXY";
// 7 characters and the 25 of the code make 32, the longest name a Wi-Fi network can have.
inline const std::string kApName = "IPCWiFi" + kCode;

// The hooks, services and listeners hold a plain pointer to this object, so it has to outlive the
// models made from it and stay where it is.
struct ApWorld {
  ScratchStorage scratch;
  // Refers to the defaults inside scratch, so scratch has to be declared first and is destroyed
  // last.
  ZQAppStorage storage{*scratch.defaults};
  std::shared_ptr<ScriptedWiFiInfo> wifi = ScriptedWiFiInfo::install();
  std::shared_ptr<QMTKRecordingPresenter> presenter = std::make_shared<QMTKRecordingPresenter>();
  std::deque<std::function<void()>> background;
  std::vector<std::string> calls;
  std::vector<Update> updates;
  std::vector<std::string> logs;
  std::vector<std::string> warnings;  // the input checks' toasts
  int sleeps = 0;
  int oddSleeps = 0;  // sleeps of other than a second
  int offMain = 0;    // updates delivered off the main queue
  int networkStatus = 2;
  // What the camera answers the PUT; after an answer the computer is back
  // on the home network.
  int64_t putResult = 0;
  std::string homeName = "HomeNet";
  // Cloud replies: nothing set is success.
  std::optional<QMTKHttpResponse> bindFailure, listFailure;
  bool emptyList = false;
  ZQWiFiSetupServices::Found found;
  // The device manager's add: the code it refuses with (0 adds).
  int32_t addError = 0;
  std::vector<ZQWiFiSetupServices::Device> stored;
  // Gets the number of the sleep, starting at 1, and lets a test change the world in the middle of
  // a wait, such as moving the computer to another network.
  std::function<void(int)> onSleep;

  ApWorld() {
    setQMTKPresenter(presenter);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "U1";
    user->username = "alice";
    user->password = "digest";
    storage.writeUserInfo(user);
    wifi->setSSID(kApName);
    wifi->setGatewayReadings({"192.168.1.1"});
    ZQVerifyInputUtil::setToastPresenter(
        [this](const std::string &text, ZQVerifyInputUtil::ToastKind) {
          warnings.push_back(text);
        });
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      // Log lines may come from other threads.
      std::lock_guard<std::mutex> g(logLock);
      logs.push_back(line);
    });
  }
  // The sinks write into members, so they are taken out here, before the members are destroyed.
  ~ApWorld() {
    platform::Logger::setSink(nullptr);
    ZQVerifyInputUtil::setToastPresenter(nullptr);
    WiFiInfoTool::setBackend(nullptr);
    setQMTKPresenter(nullptr);
  }
  std::mutex logLock;

  // The fakes read the world's fields when they are called, not when this runs, so a test can
  // still change an answer after the model has its services.
  ZQWiFiSetupServices services() {
    ZQWiFiSetupServices s;
    s.device.storage = &storage;
    s.device.background = [this](std::function<void()> w) { background.push_back(std::move(w)); };
    s.device.main = [](std::function<void()> w) { platform::mainQueue()->async(std::move(w)); };
    s.device.post = [this](const std::string &name) { calls.push_back("post " + name); };
    s.device.httpErrorText = [](int32_t code) { return "cloud error " + std::to_string(code); };
    s.device.systemUpTime = [] { return int64_t{42}; };
    s.device.bindDevice = [this](const std::string &code, const std::string &name,
                                 ZQDeviceAddBatchServices::Handler error,
                                 ZQDeviceAddBatchServices::Handler success) {
      calls.push_back("bind " + code + " " + name);
      QMTKHttpResponse reply;
      if (!bindFailure) {
        auto bound = std::make_shared<ZQCloudDeviceBean>();
        bound->deviceJqName = "jq-1";
        reply.data = ZQPublicUtil::ModelResult(YYRecordPtr(bound));
      }
      // A local copy fixes the answer at the time of the call. With the member itself, [=] would
      // capture this and read whatever the field holds once the main queue runs.
      auto failure = bindFailure;
      platform::mainQueue()->async([=] { failure ? error(*failure) : success(reply); });
    };
    s.device.getDeviceInfoList = [this](const std::string &name,
                                        ZQDeviceAddBatchServices::Handler error,
                                        ZQDeviceAddBatchServices::Handler success) {
      calls.push_back("list " + name);
      QMTKHttpResponse reply;
      // An empty list still goes to the success handler, with no data in the reply; listFailure,
      // when set, wins over it.
      if (!emptyList) {
        auto record = std::make_shared<ZQCloudDeviceInfoBean>();
        record->deviceJqName = name;
        reply.data = ZQPublicUtil::ModelResult(YYRecordList{record});
      }
      auto failure = listFailure;
      platform::mainQueue()->async([=] { failure ? error(*failure) : success(reply); });
    };
    s.sendWiFiConfiguration = [this](const std::string &gateway, const std::string &ssid,
                                     const std::string &password, int32_t authMode) {
      calls.push_back("put " + gateway + " " + ssid + " " + password + " " +
                      std::to_string(authMode));
      // The computer goes home even when putResult is a failure code, so a test of a refusal that
      // starts again has to set the access point's name again.
      wifi->setSSID(homeName);
      return putResult;
    };
    s.discoveryWiFiDevice = [this](const std::string &code,
                                   std::function<void(ZQWiFiSetupServices::Found)> handler) {
      calls.push_back("search " + code);
      // The result is copied now but handed over on the background queue, so a search needs a
      // settle() to finish; with found unset the handler gets an empty result.
      background.push_back([handler, f = found] { handler(f); });
    };
    s.device.addDevice = [this](const ZQWiFiSetupServices::Device &d, ZQError &e) {
      const auto row = d->localDeviceInfo();
      calls.push_back("add " + row->ip + ":" + std::to_string(row->port) + " " +
                      row->deviceUserName + " " + row->sdkTypeProtocol);
      // A refused add is in calls as well. Neither outcome touches stored, so a test that wants
      // the device listed afterwards puts it there itself.
      e.code = addError;
    };
    s.localDevices = [this] { return stored; };
    s.deleteDevice = [this](const ZQWiFiSetupServices::Device &d, bool favorites) {
      const auto row = d->localDeviceInfo();
      calls.push_back("delete " + row->ip + ":" + std::to_string(row->port) +
                      (favorites ? " with favourites" : ""));
    };
    s.deviceWithCloudInfo = [](const std::shared_ptr<ZQCloudDeviceInfoBean> &cloud) {
      auto device = std::make_shared<ZQDeviceInfoBean>();
      device->setCloudDeviceInfo(cloud);
      return device;
    };
    s.sleep = [this](double seconds) {
      // No time passes here; the steps are expected to wait in whole seconds, and another length
      // shows up in oddSleeps.
      if (seconds != 1.0) ++oddSleeps;
      ++sleeps;
      if (onSleep) onSleep(sleeps);
    };
    s.networkStatus = [this] { return networkStatus; };
    return s;
  }

  std::unique_ptr<ZQWifiConnectApModel> model(int64_t addType = 1) {
    auto info = std::make_shared<ZQWiFiAddInfoBean>();
    info->wifiDevAddType = addType;
    info->deviceName = "Porch";
    info->wifiName = "Home";
    info->wifiPassword = "secret-pw";
    auto m = std::make_unique<ZQWifiConnectApModel>(services(), info);
    m->setListener([this](const Update &u) {
      if (!platform::mainQueue()->isMainThread()) ++offMain;
      updates.push_back(u);
    });
    return m;
  }

  // Runs both queues until nothing is left.
  void settle() {
    // The main queue is drained before each background item, so an answer or update is delivered
    // before the next piece of work starts. The loop can end only right after a drain that left
    // the background list empty, which means both are empty then.
    for (;;) {
      platform::mainQueue()->drain();
      if (background.empty()) break;
      auto work = std::move(background.front());
      background.pop_front();
      work();
    }
  }

  // "W1" a work step, "S4" a user state, "A" the local-add question, "F8"
  // the finished page.
  std::string trail() const {
    std::string out;
    for (const Update &u : updates) {
      if (!out.empty()) out += " ";
      switch (u.kind) {
        case Kind::Working: out += "W" + std::to_string(u.state); break;
        case Kind::State: out += "S" + std::to_string(u.state); break;
        case Kind::AskLocalAdd: out += "A"; break;
        case Kind::Finish: out += "F" + std::to_string(u.state); break;
      }
    }
    return out;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  int puts() const {
    int n = 0;
    // rfind from position 0 matches at the start alone, and the comparison adds 1 or 0.
    for (const auto &c : calls) n += c.rfind("put ", 0) == 0;
    return n;
  }
};

}  // namespace ap_test
