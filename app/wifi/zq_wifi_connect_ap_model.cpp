#include "app/wifi/zq_wifi_connect_ap_model.h"

#include <utility>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/text/zq_verify_input_util.h"
#include "app/wifi/wifi_info_tool.h"
#include "app/wifi/zq_wifi_gateway_wait.h"
#include "app/wifi/zq_wifi_local_add.h"
#include "app/wifi/zq_wifi_setup_settings.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

struct ZQWifiConnectApModel::Core {
  ZQWiFiSetupServices services;
  ZQWiFiAddInfo info;
  mutable std::mutex lock;
  int64_t state = 0;
  std::string reason;
  std::string jqName;
  Device device;
  // Cleared when the page's model goes: late work then reaches nobody.
  Listener listener;
};

namespace {

using Core = ZQWifiConnectApModel::Core;
using Update = ZQWifiConnectApUpdate;
using Listener = ZQWifiConnectApModel::Listener;
using Device = ZQWifiConnectApModel::Device;

const char *const kNoGateway = "0.0.0.0";

std::string apText(const std::string &key) { return platform::Localizer::localizedString(key); }

std::string configureFailedText() { return apText("配置设备失败。请确认设备状态后重试"); }
std::string cloudFailedText() { return apText("与云服务器交互失败，请确认网络后重试"); }
std::string wrongWiFiText() { return apText("请根据提示连接到正确的Wi-Fi"); }

// Delivers one update on the main queue to whoever listens then.
void publish(const std::shared_ptr<Core> &core, Update update) {
  core->services.device.main([core, update = std::move(update)] {
    Listener listener;
    {
      std::lock_guard<std::mutex> g(core->lock);
      listener = core->listener;
    }
    if (listener) listener(update);
  });
}

void run(const std::shared_ptr<Core> &core, int64_t state);

// The reason first, then the state: the view built for the state shows it.
void fail(const std::shared_ptr<Core> &core, int64_t state, const std::string &reason) {
  {
    std::lock_guard<std::mutex> g(core->lock);
    core->reason = reason;
    core->state = state;
  }
  run(core, state);
}

void go(const std::shared_ptr<Core> &core, int64_t state) {
  {
    std::lock_guard<std::mutex> g(core->lock);
    core->state = state;
  }
  run(core, state);
}

std::string registerCode(const std::shared_ptr<Core> &core) {
  std::lock_guard<std::mutex> g(core->lock);
  return core->info->registerCode;
}

std::string currentWiFiName() { return WiFiInfoTool::fetchWiFiName().value_or(""); }

void stopConnectApModel(const std::shared_ptr<Core> &core) {
  core->services.device.main([core] {
    QMTKToast::showErrorWithText(wrongWiFiText());
    go(core, 0);
  });
}

void sendNetInfoToDeviceByZEZE(const std::shared_ptr<Core> &core) {
  const std::string gateway =
      zqWiFiWaitForGateway(core->services, "[ConnectAp][getGatewayIpForCurrentWiFi]");
  if (gateway == kNoGateway) {
    APP_LOG_INFO("[ConnectAp][sendNetInfoToDeviceByZEZE][gatewayIp empty]");
    fail(core, 4, configureFailedText());
    return;
  }
  // The home network's password goes only to the camera whose set-up
  // network the computer is still on: the waits above leave time to roam.
  const std::string code = registerCode(core);
  const std::string joined = currentWiFiName();
  if (joined != ZQWiFiSetupSettings::kApPrefix + code) {
    APP_LOG_INFO("[ConnectAp][sendNetInfoToDeviceByZEZE][left access point][%@]",
                 ZQWifiConnectApModel::maskedNetworkName(joined));
    fail(core, 4, platform::stringWithFormat("%@(%d)", configureFailedText(), -1));
    return;
  }
  APP_LOG_INFO("[ConnectAp][sendNetInfoToDeviceByZEZE][start][%@]", gateway);
  std::string ssid, password;
  {
    std::lock_guard<std::mutex> g(core->lock);
    ssid = core->info->wifiName;
    password = core->info->wifiPassword;
  }
  const int64_t result =
      core->services.sendWiFiConfiguration(gateway, ssid, password, password.empty() ? 0 : 2);
  if (result == 0) {
    go(core, 3);
    return;
  }
  APP_LOG_INFO("[ConnectAp][sendNetInfoToDeviceByZEZE][error][%d]", result);
  fail(core, 4, platform::stringWithFormat("%@(%d)", configureFailedText(), result));
}

bool isNetworkAvailable(const std::shared_ptr<Core> &core) {
  const std::string code = registerCode(core);
  if (!code.empty() && currentWiFiName().find(code) != std::string::npos) return false;
  return core->services.networkStatus && core->services.networkStatus() != 0;
}

void bindCloudDevice(const std::shared_ptr<Core> &core) {
  const std::string code = registerCode(core);
  if (code.empty()) {
    APP_LOG_INFO("[ConnectAp][bindCloudDevice][error][registerCode nil]");
    stopConnectApModel(core);
    return;
  }
  bool available = false;
  for (int i = 0; i < ZQWifiConnectApModel::kNetworkTries && !available; ++i) {
    available = isNetworkAvailable(core);
    if (!available) core->services.sleep(1);
  }
  if (!available) {
    APP_LOG_INFO("[ConnectAp][bindCloudDevice][error][NotReachable Network]");
    fail(core, 7, apText("网络不可用，请检查网络设置"));
    return;
  }
  std::string name;
  {
    std::lock_guard<std::mutex> g(core->lock);
    name = core->info->deviceName;
  }
  core->services.device.bindDevice(
      code, name,
      [core](const QMTKHttpResponse &reply) {
        if (reply.status == 2) {
          APP_LOG_INFO("[ConnectAp][bindCloudDevice][error][common]");
          fail(core, 7, cloudFailedText());
          return;
        }
        APP_LOG_INFO("[ConnectAp][bindCloudDevice][error][%d]", reply.apiErrorCode);
        const std::string reason = core->services.device.httpErrorText(reply.apiErrorCode);
        if (reply.apiErrorCode == 22) {
          {
            std::lock_guard<std::mutex> g(core->lock);
            core->reason = reason;
          }
          Update ask;
          ask.kind = Update::Kind::AskLocalAdd;
          ask.state = 3;
          ask.reason = reason;
          publish(core, std::move(ask));
          return;
        }
        fail(core, reply.apiErrorCode == 21 ? 6 : 7, reason);
      },
      [core](const QMTKHttpResponse &reply) {
        const auto bound = zqReplyRecords<ZQCloudDeviceBean>(reply);
        {
          std::lock_guard<std::mutex> g(core->lock);
          core->jqName = bound.empty() ? std::string() : bound.front()->deviceJqName;
        }
        go(core, 5);
      });
}

void queryCloudDeviceInfo(const std::shared_ptr<Core> &core) {
  std::string jqName;
  {
    std::lock_guard<std::mutex> g(core->lock);
    jqName = core->jqName;
  }
  if (jqName.empty()) {
    APP_LOG_INFO("[ConnectAp][queryCloudDeviceInfo][error][JqName nil]");
    stopConnectApModel(core);
    return;
  }
  core->services.device.getDeviceInfoList(
      jqName,
      [core](const QMTKHttpResponse &reply) {
        if (reply.status == 2) {
          APP_LOG_INFO("[ConnectAp][queryCloudDeviceInfo][error][common]");
          fail(core, 9, cloudFailedText());
          return;
        }
        APP_LOG_INFO("[ConnectAp][queryCloudDeviceInfo][error][%d]", reply.apiErrorCode);
        fail(core, 9, core->services.device.httpErrorText(reply.apiErrorCode));
      },
      [core](const QMTKHttpResponse &reply) {
        const auto records = zqReplyRecords<ZQCloudDeviceInfoBean>(reply);
        if (records.empty()) {
          APP_LOG_INFO("[ConnectAp][queryCloudDeviceInfo][error][resultNull]");
          fail(core, 9, apText("获取设备信息失败，请尝试刷新"));
          return;
        }
        const auto &record = records.front();
        ZQAppStorage *storage = core->services.device.storage;
        auto user = storage ? storage->readUserInfo() : nullptr;
        record->uid = user ? user->uid : std::string();
        record->lastRunTime =
            core->services.device.systemUpTime ? core->services.device.systemUpTime() : 0;
        Device device = core->services.deviceWithCloudInfo(record);
        {
          std::lock_guard<std::mutex> g(core->lock);
          core->device = device;
        }
        core->services.device.post(zqnotice::kAddDeviceFinish);
        go(core, 8);
      });
}

void discoveryLocalDevice(const std::shared_ptr<Core> &core) {
  const std::string code = registerCode(core);
  if (code.empty()) {
    APP_LOG_INFO("[ConnectAp][discoveryLocalDevice][error][registerCode nil]");
    stopConnectApModel(core);
    return;
  }
  core->services.discoveryWiFiDevice(code, [core](ZQWiFiSetupServices::Found found) {
    if (!found || found->empty()) {
      APP_LOG_INFO("[ConnectAp][discoveryLocalDevice][error][ResultNull]");
      fail(core, 11,
           platform::stringWithFormat("%@\n%@", apText("未在本地局域网中查询到匹配的设备"),
                                      apText("请确认这台电脑与刚才输入的Wi-"
                                             "Fi处于同一局域网后回到本应用重试，也可以在添加设备中"
                                             "通过局域网搜索或IP地址添加。")));
      return;
    }
    const ZQDiscoveryDeviceInfoBean &camera = found->front();
    std::string name;
    {
      std::lock_guard<std::mutex> g(core->lock);
      name = core->info->deviceName;
    }
    const ZQWiFiLocalAddOutcome outcome = zqWiFiAddFoundCamera(core->services, camera, name);
    if (!outcome.ok()) {
      APP_LOG_INFO("[ConnectAp][discoveryLocalDevice][error][login Failed][ip:%@][code:%d]",
                   camera.ip, outcome.errorCode);
      fail(core, 11, apText("登录设备失败，请确保设备选择无误或将设备恢复出厂设置后重试"));
      return;
    }
    {
      std::lock_guard<std::mutex> g(core->lock);
      core->device = outcome.device;
    }
    core->services.device.main([core] { core->services.device.post(zqnotice::kAddDeviceFinish); });
    go(core, 10);
  });
}

void finishConnectApModel(const std::shared_ptr<Core> &core) {
  Update finish;
  finish.kind = Update::Kind::Finish;
  {
    std::lock_guard<std::mutex> g(core->lock);
    finish.state = core->state;
    finish.device = core->device;
  }
  publish(core, std::move(finish));
}

void runWork(const std::shared_ptr<Core> &core, int64_t state) {
  switch (state) {
    case 1: sendNetInfoToDeviceByZEZE(core); break;
    case 3: {
      int64_t type;
      {
        std::lock_guard<std::mutex> g(core->lock);
        type = core->info->wifiDevAddType;
      }
      type == 1 ? bindCloudDevice(core) : discoveryLocalDevice(core);
      break;
    }
    case 5: queryCloudDeviceInfo(core); break;
    default: finishConnectApModel(core); break;
  }
}

void run(const std::shared_ptr<Core> &core, int64_t state) {
  if (state < 0 || state > ZQWifiConnectApModel::kLastState) return;
  if (ZQWifiConnectApModel::isUserState(state)) {
    Update shown;
    shown.state = state;
    {
      std::lock_guard<std::mutex> g(core->lock);
      shown.reason = core->reason;
    }
    publish(core, std::move(shown));
    return;
  }
  Update working;
  working.kind = Update::Kind::Working;
  working.state = state;
  publish(core, std::move(working));
  core->services.device.background([core, state] { runWork(core, state); });
}

}  // namespace

ZQWifiConnectApModel::ZQWifiConnectApModel(ZQWiFiSetupServices services, ZQWiFiAddInfo info)
    : core_(std::make_shared<Core>()) {
  core_->services = std::move(services);
  core_->info = info ? std::move(info) : std::make_shared<ZQWiFiAddInfoBean>();
}

ZQWifiConnectApModel::~ZQWifiConnectApModel() {
  std::lock_guard<std::mutex> g(core_->lock);
  core_->listener = nullptr;
}

void ZQWifiConnectApModel::setListener(Listener listener) {
  std::lock_guard<std::mutex> g(core_->lock);
  core_->listener = std::move(listener);
}

int64_t ZQWifiConnectApModel::connectResult() const {
  std::lock_guard<std::mutex> g(core_->lock);
  return core_->state;
}

std::string ZQWifiConnectApModel::errorReason() const {
  std::lock_guard<std::mutex> g(core_->lock);
  return core_->reason;
}

std::string ZQWifiConnectApModel::devJqName() const {
  std::lock_guard<std::mutex> g(core_->lock);
  return core_->jqName;
}

ZQWifiConnectApModel::Device ZQWifiConnectApModel::wifiAddDeviceInfo() const {
  std::lock_guard<std::mutex> g(core_->lock);
  return core_->device;
}

const ZQWiFiAddInfo &ZQWifiConnectApModel::wifiAddInfo() const { return core_->info; }

void ZQWifiConnectApModel::setConnectResult(int64_t state) { go(core_, state); }

void ZQWifiConnectApModel::checkCurrentWifi() {
  const std::string name = currentWiFiName();
  const std::string prefix = ZQWiFiSetupSettings::kApPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) {
    APP_LOG_INFO("[ConnectAp][checkCurrentWifi][failed][PreFix isnt IPCWiFi][%@]", name);
    fail(core_, 2, wrongWiFiText());
    return;
  }
  const std::string code = name.substr(prefix.size());
  if (!ZQVerifyInputUtil::verifySerialNumber(code)) {
    APP_LOG_INFO("[ConnectAp][checkCurrentWifi][failed][actCode invalid][%@]",
                 maskedNetworkName(name));
    fail(core_, 2, wrongWiFiText());
    return;
  }
  APP_LOG_INFO("[ConnectAp][checkCurrentWifi][suc][%@]", maskedCode(code));
  {
    std::lock_guard<std::mutex> g(core_->lock);
    core_->info->registerCode = code;
  }
  go(core_, 1);
}

bool ZQWifiConnectApModel::failedNextButton() {
  switch (connectResult()) {
    case 0:
    case 2: checkCurrentWifi(); return false;
    case 4: go(core_, 1); return false;
    case 6: return true;
    case 7:
    case 11: go(core_, 3); return false;
    case 9: go(core_, 5); return false;
    default: return false;
  }
}

void ZQWifiConnectApModel::answerLocalAdd(bool addLocally) {
  if (!addLocally) {
    go(core_, 6);
    return;
  }
  {
    std::lock_guard<std::mutex> g(core_->lock);
    core_->info->wifiDevAddType = 2;
  }
  go(core_, 3);
}

void ZQWifiConnectApModel::leaving() {
  std::lock_guard<std::mutex> g(core_->lock);
  if (core_->info->wifiDevAddType == 2) core_->info->wifiDevAddType = 1;
}

bool ZQWifiConnectApModel::isUserState(int64_t state) {
  switch (state) {
    case 0:
    case 2:
    case 4:
    case 6:
    case 7:
    case 9:
    case 11: return true;
    default: return false;
  }
}

std::string ZQWifiConnectApModel::instructionText() const {
  std::string join = apText("请在电脑的网络设置中连接名为'%'的WiFi，密码93071846");
  const std::string pattern = std::string(ZQWiFiSetupSettings::kApPrefix) + "+xxx";
  for (size_t at = join.find('%'); at != std::string::npos; at = join.find('%', at + 1)) {
    join.replace(at, 1, pattern);
    at += pattern.size() - 1;
  }
  // The text quotes the factory passphrase; the settings may hold another.
  ZQAppStorage *storage = core_->services.device.storage;
  const std::string passphrase = storage ? ZQWiFiSetupSettings::apPassphrase(*storage)
                                         : ZQWiFiSetupSettings::kApPassphraseDefault;
  const std::string factory = ZQWiFiSetupSettings::kApPassphraseDefault;
  for (size_t at = join.find(factory); at != std::string::npos;
       at = join.find(factory, at + passphrase.size()))
    join.replace(at, factory.size(), passphrase);
  return platform::stringWithFormat("%@\n%@", join, apText("连接成功后回到本应用继续下一步"));
}

std::string ZQWifiConnectApModel::maskedCode(const std::string &code) {
  if (code.size() <= 6) return std::string(code.size(), '*');
  return code.substr(0, 4) + std::string(code.size() - 6, '*') + code.substr(code.size() - 2);
}

std::string ZQWifiConnectApModel::maskedNetworkName(const std::string &name) {
  const std::string prefix = ZQWiFiSetupSettings::kApPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return name;
  return prefix + maskedCode(name.substr(prefix.size()));
}
