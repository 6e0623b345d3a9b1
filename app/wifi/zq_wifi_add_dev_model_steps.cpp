// The set-up model's network steps (placeholders until they are built:
// each fails at once with -1).
#include "app/wifi/wifi_info_tool.h"
#include "app/wifi/zq_wifi_add_dev_model.h"

namespace {

void zqWiFiStepNotBuilt(ZQWiFiAddDevModel &model, const ZQWiFiAddDevModel::Handler &handler) {
  model.errorCode = -1;
  model.errorReson = "not built";
  if (handler) handler(model.errorReson);
}

}  // namespace

bool ZQWiFiAddDevModel::hasConnectAPWiFi() const {
  const auto name = WiFiInfoTool::fetchWiFiName();
  return name && *name == apSSID();
}

void ZQWiFiAddDevModel::bindCloudDeviceWithHandle(const Handler &handler) {
  zqWiFiStepNotBuilt(*this, handler);
}
void ZQWiFiAddDevModel::queryCloudDeviceInfoWithHandle(const Handler &handler) {
  zqWiFiStepNotBuilt(*this, handler);
}
void ZQWiFiAddDevModel::connectApModelWiFiWithHandle(const Handler &handler) {
  zqWiFiStepNotBuilt(*this, handler);
}
void ZQWiFiAddDevModel::sendNetInfoToDeviceByZEZEWithHandle(const Handler &handler) {
  zqWiFiStepNotBuilt(*this, handler);
}
void ZQWiFiAddDevModel::discoveryLocalDeviceWithHandle(const Handler &handler) {
  zqWiFiStepNotBuilt(*this, handler);
}
