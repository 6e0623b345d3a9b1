// The upgrade run's calls in the app: the device SDK's and the VexTal SDK's
// facades and the app's ZEZE client. The two-way talk's close belongs to the
// live layer above: the composition root fills it.
#include <vector>

#include "app/config/zq_upgrade_run_services.h"
#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_api.h"
#include "sdk/api/talvex_config_api.h"

ZQUpgradeRunServices zqAppUpgradeRunServices() {
  ZQUpgradeRunServices s;
  s.upgradeCloudDeviceSDK3 = [](const auto &d) { ZQTalvexSDK::upgradeCloudDeviceSDK3(d); };
  s.upgradeCloudDevice = [](const auto &d) { ZQSDK::upgradeCloudDevice(d); };
  s.upgradeDeviceChannelsSDK3 = [](const ZQUpgradeRunServices::Device &recorder,
                                   const std::vector<int32_t> &channels) {
    if (!recorder || channels.empty() || channels.size() > TALVEX_MAX_UPGRADE_CHANNELS)
      return false;
    tagTALVEXUpgradeChlInfo request{};
    request.dwUpgradeType = 1;
    request.dwChannelNum = static_cast<int32_t>(channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) request.adwChannelIDList[i] = channels[i];
    char taskNo[TALVEX_UPGRADE_TASK_NO_LEN] = {};
    return TALVEX_UpgradeDeviceChl(recorder->userId1(), &request, taskNo) != 0;
  };
  s.getUpgradeStatusSDK3 = [](const ZQUpgradeRunServices::Device &device,
                              int32_t channel) -> ZQUpgradeRunServices::Status {
    if (!device) return std::nullopt;
    tagTALVEXUpgradeStatus status{};
    if (!TALVEX_GetUpgradeStatus(device->userId1(), channel, &status)) return std::nullopt;
    return std::make_pair(int64_t{status.dwStatus}, int64_t{status.dwPercent});
  };
  s.startUpgradeIPCHTTP = [](const auto &d, auto handler) {
    ZQZezeApi::startUpgradeIPCWithDeviceInfo(d, handler);
  };
  s.startUpgradeChannelHTTP = [](const auto &d, const auto &c, auto handler) {
    ZQZezeApi::startUpgradeChannelWithDeviceInfo(d, c, handler);
  };
  s.queryIPCUpgradeStatusHTTP = [](const auto &d, auto handler) {
    ZQZezeApi::queryIPCUpgradeStatusWithDeviceInfo(d, handler);
  };
  s.queryChannelUpgradeStatusHTTP = [](const auto &d, bool isNew, auto handler) {
    ZQZezeApi::queryChannelUpgradeStatusWithDeviceInfo(d, isNew, handler);
  };
  return s;
}
