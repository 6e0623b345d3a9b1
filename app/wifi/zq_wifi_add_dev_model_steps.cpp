// The set-up model's five network steps. Each blocks its thread or answers
// on the thread of the service it waits for, and calls its handler once.
#include <utility>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/wifi/wifi_info_tool.h"
#include "app/wifi/zq_wifi_add_dev_model.h"
#include "app/wifi/zq_wifi_connect_ap_model.h"
#include "app/wifi/zq_wifi_gateway_wait.h"
#include "app/wifi/zq_wifi_local_add.h"
#include "app/wifi/zq_wifi_setup_services.h"
#include "app/wifi/zq_wifi_setup_settings.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/wifi/wifi_hotspot.h"

namespace {

using Handler = ZQWiFiAddDevModel::Handler;

constexpr int kNameReads = 10;
constexpr int kHotspotBusy = 8;  // the service's "already joined or joining"

std::string stepText(const std::string &key) { return platform::Localizer::localizedString(key); }
std::string cloudFailedText() { return stepText("与云服务器交互失败，请确认网络后重试"); }
std::string joinFailedText() { return stepText("连接设备失败，可尝试如下操作"); }
std::string configureFailedText(int64_t code) {
  return platform::stringWithFormat("%@(%d)", stepText("配置设备失败。请确认设备状态后重试"), code);
}

std::shared_ptr<ZQWiFiSetupServices> servicesOf(ZQWiFiAddDevModel &model) {
  return model.setupServices();
}

void succeed(const Handler &handler) {
  if (handler) handler(ZQWiFiAddDevModel::kSuccess);
}

void fail(ZQWiFiAddDevModel &model, int32_t code, const std::string &text, const Handler &handler) {
  model.errorCode = code;
  model.errorReson = text;
  if (handler) handler(text);
}

std::string joinedName() { return WiFiInfoTool::fetchWiFiName().value_or(""); }

// After the hotspot service answered without an error: the computer reports
// a network name within 10 readings, and it is the access point's.
void checkJoinedName(ZQWiFiAddDevModel &model, const Handler &handler) {
  const auto services = servicesOf(model);
  std::optional<std::string> name = WiFiInfoTool::fetchWiFiName();
  for (int i = 1; i < kNameReads && !name; ++i) {
    services->sleep(1);
    name = WiFiInfoTool::fetchWiFiName();
  }
  if (!name) {
    services->sleep(1);
    APP_LOG_INFO("[ConnectAp][connectApModelWiFi][iOS11][error][timeOut]");
    fail(model, -1, joinFailedText(), handler);
    return;
  }
  if (*name == model.apSSID()) {
    succeed(handler);
    return;
  }
  APP_LOG_INFO("[ConnectAp][connectApModelWiFi][iOS11][error][incorrectName][c:%@][d:%@]",
               ZQWifiConnectApModel::maskedNetworkName(*name),
               ZQWifiConnectApModel::maskedNetworkName(model.apSSID()));
  fail(model, -1, joinFailedText(), handler);
}

}  // namespace

std::shared_ptr<ZQWiFiSetupServices> ZQWiFiAddDevModel::setupServices() {
  if (!services) services = std::make_shared<ZQWiFiSetupServices>(ZQWiFiSetupServices::app());
  return services;
}

bool ZQWiFiAddDevModel::hasConnectAPWiFi() const {
  const auto name = WiFiInfoTool::fetchWiFiName();
  return name && *name == apSSID();
}

void ZQWiFiAddDevModel::bindCloudDeviceWithHandle(const Handler &handler) {
  const auto services = servicesOf(*this);
  const auto keep = weak_from_this().lock();  // alive until the handler ran
  services->device.bindDevice(
      wifiDevActCode, wifiDevName,
      [this, keep, handler, services](const QMTKHttpResponse &reply) {
        if (reply.status == 2) {
          APP_LOG_INFO("[ConnectAp][bindCloudDevice][error][common]");
          fail(*this, -1, cloudFailedText(), handler);
          return;
        }
        if (reply.apiErrorCode == 22) APP_LOG_INFO("[ConnectAp][bindCloudDevice][error][NotOwner]");
        if (reply.apiErrorCode == 21)
          APP_LOG_INFO("[ConnectAp][bindCloudDevice][error][invalidActiveCode]");
        APP_LOG_INFO("[ConnectAp][bindCloudDevice][error][%d]", reply.apiErrorCode);
        fail(*this, reply.apiErrorCode, services->device.httpErrorText(reply.apiErrorCode),
             handler);
      },
      [this, keep, handler](const QMTKHttpResponse &reply) {
        const auto bound = zqReplyRecords<ZQCloudDeviceBean>(reply);
        wifiDevJqName = bound.empty() ? std::string() : bound.front()->deviceJqName;
        succeed(handler);
      });
}

void ZQWiFiAddDevModel::queryCloudDeviceInfoWithHandle(const Handler &handler) {
  const auto services = servicesOf(*this);
  const auto keep = weak_from_this().lock();  // alive until the handler ran
  // With no cloud name the query would list every device of the account and
  // take the first, which need not be this camera.
  if (wifiDevJqName.empty()) {
    APP_LOG_INFO("[ConnectAp][queryCloudDeviceInfo][error][JqName nil]");
    fail(*this, -1, cloudFailedText(), handler);
    return;
  }
  services->device.getDeviceInfoList(
      wifiDevJqName,
      [this, keep, handler, services](const QMTKHttpResponse &reply) {
        if (reply.status == 2) {
          APP_LOG_INFO("[ConnectAp][queryCloudDeviceInfo][error][common]");
          fail(*this, -1, cloudFailedText(), handler);
          return;
        }
        APP_LOG_INFO("[ConnectAp][queryCloudDeviceInfo][error][%d]", reply.apiErrorCode);
        fail(*this, reply.apiErrorCode, services->device.httpErrorText(reply.apiErrorCode),
             handler);
      },
      [this, keep, handler, services](const QMTKHttpResponse &reply) {
        const auto records = zqReplyRecords<ZQCloudDeviceInfoBean>(reply);
        if (records.empty()) {
          APP_LOG_INFO("[ConnectAp][queryCloudDeviceInfo][error][resultNull]");
          fail(*this, -1, cloudFailedText(), handler);
          return;
        }
        const auto &record = records.front();
        ZQAppStorage *storage = services->device.storage;
        auto user = storage ? storage->readUserInfo() : nullptr;
        record->uid = user ? user->uid : std::string();
        const int64_t upTime = services->device.systemUpTime ? services->device.systemUpTime() : 0;
        record->lastRunTime = upTime < 0 ? 0 : upTime;
        wifiDevInfo = services->deviceWithCloudInfo(record);
        services->device.post(zqnotice::kAddDeviceFinish);
        succeed(handler);
      });
}

std::string ZQWiFiAddDevModel::apPassphrase() {
  ZQAppStorage *storage = servicesOf(*this)->device.storage;
  return storage ? ZQWiFiSetupSettings::apPassphrase(*storage)
                 : ZQWiFiSetupSettings::kApPassphraseDefault;
}

void ZQWiFiAddDevModel::connectApModelWiFiWithHandle(const Handler &handler) {
  if (hasConnectAPWiFi()) {
    succeed(handler);
    return;
  }
  const auto hotspot = platform::WifiHotspot::shared();
  if (!hotspot) {
    APP_LOG_INFO("[ConnectAp][connectApModelWiFi][error][noHotspotService]");
    fail(*this, -1, joinFailedText(), handler);
    return;
  }
  const auto keep = weak_from_this().lock();  // alive until the handler ran
  hotspot->apply(apSSID(), apPassphrase(), [this, keep, handler](int error) {
    if (error == kHotspotBusy) {
      // Already on it, or joining it: only the network now joined decides.
      if (hasConnectAPWiFi()) {
        succeed(handler);
        return;
      }
      APP_LOG_INFO("[ConnectAp][connectApModelWiFi][iOS11][error][%d]", error);
      fail(*this, error, joinFailedText(), handler);
      return;
    }
    if (error != 0) {
      APP_LOG_INFO("[ConnectAp][connectApModelWiFi][iOS11][error][%d]", error);
      fail(*this, error, joinFailedText(), handler);
      return;
    }
    checkJoinedName(*this, handler);
  });
}

void ZQWiFiAddDevModel::sendNetInfoToDeviceByZEZEWithHandle(const Handler &handler) {
  const auto services = servicesOf(*this);
  const std::string gateway =
      zqWiFiWaitForGateway(*services, "[ConnectAp][sendNetInfoToDeviceByZEZE]");
  if (gateway == "0.0.0.0") {
    fail(*this, -1, configureFailedText(-1), handler);
    return;
  }
  // The home network's password goes only to the camera whose access point
  // the computer is still on: the waits above leave time to roam.
  if (!hasConnectAPWiFi()) {
    APP_LOG_INFO("[ConnectAp][sendNetInfoToDeviceByZEZE][left access point][%@]",
                 ZQWifiConnectApModel::maskedNetworkName(joinedName()));
    fail(*this, -1, configureFailedText(-1), handler);
    return;
  }
  APP_LOG_INFO("[ConnectAp][sendNetInfoToDeviceByZEZE][start][%@]", gateway);
  const int64_t result = services->sendWiFiConfiguration(gateway, wifiSSID, wifiPwd, 2);
  if (result == 0) {
    succeed(handler);
    return;
  }
  APP_LOG_INFO("[ConnectAp][sendNetInfoToDeviceByZEZE][error][%d]", result);
  fail(*this, static_cast<int32_t>(result), configureFailedText(result), handler);
}

void ZQWiFiAddDevModel::discoveryLocalDeviceWithHandle(const Handler &handler) {
  const auto services = servicesOf(*this);
  const auto keep = weak_from_this().lock();  // alive until the handler ran
  services->discoveryWiFiDevice(
      wifiDevActCode, [this, keep, handler, services](ZQWiFiSetupServices::Found found) {
        if (!found || found->empty()) {
          APP_LOG_INFO("[ConnectAp][discoveryLocalDevice][error][ResultNull]");
          fail(*this, -1,
               platform::stringWithFormat("%@\n%@", stepText("未在本地局域网中查询到匹配的设备"),
                                          stepText("请确认这台电脑与刚才输入的Wi-"
                                                   "Fi处于同一局域网后回到本应用重试，也可以在添加"
                                                   "设备中通过局域网搜索或IP地址添加。")),
               handler);
          return;
        }
        const ZQDiscoveryDeviceInfoBean &camera = found->front();
        const ZQWiFiLocalAddOutcome outcome = zqWiFiAddFoundCamera(*services, camera, wifiDevName);
        if (!outcome.ok()) {
          APP_LOG_INFO("[ConnectAp][discoveryLocalDevice][error][login Failed][ip:%@][code:%d]",
                       camera.ip, outcome.errorCode);
          fail(*this, -1, stepText("登录设备失败，请确保设备选择无误或将设备恢复出厂设置后重试"),
               handler);
          return;
        }
        wifiDevInfo = outcome.device;
        succeed(handler);
      });
}
