#include <cstring>
#include <memory>
#include <mutex>

#include "app/config/zq_upgrade_query_services.h"
#include "app/config/zq_upgrade_server_client.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_zeze_api.h"
#include "app/foundation/zq_public_util.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/http_session.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

// The device SDK's configuration command of the device's identity texts.
constexpr uint32_t kGetDeviceCfgCommand = 100;

template <std::size_t N>
std::string zqUpgradeFieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

ZQFirmwareIdentity zqUpgradeIdentityOf(const tagTALVEXChlDeviceInfo &r) {
  ZQFirmwareIdentity out;
  out.channel = r.dwChannelID;
  out.model = zqUpgradeFieldText(r.szDeviceModel);
  out.serialNumber = zqUpgradeFieldText(r.szSerialNumber);
  out.firmwareVersion = zqUpgradeFieldText(r.szFirmwareVersion);
  return out;
}

// One client for the app run, trusting what the cloud service trusts.
zqupgrade::ZQUpgradeServerClient &zqUpgradeServerClient() {
  static std::once_flag once;
  static zqupgrade::ZQUpgradeServerClient *client = nullptr;
  std::call_once(once, [] {
    client = new zqupgrade::ZQUpgradeServerClient(
        ZQAfnetWorkManager::current().session().config().caBundle);
  });
  return *client;
}

}  // namespace

ZQUpgradeQueryServices zqAppUpgradeQueryServices() {
  using Device = ZQUpgradeQueryServices::Device;
  ZQUpgradeQueryServices s;
  s.deviceInfoByDeviceOnlyId = [](const std::string &id) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceOnlyId(id);
  };
  s.channelInfoListByDeviceId = [](const std::string &id) {
    return ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(id);
  };
  s.channelInfoByDeviceIdAndChannelNum = [](const std::string &id, int32_t num) {
    return ZQChannelInfoManger::shareInstance()->channelInfoByDeviceId(id, num);
  };
  s.addOrUpdateChannelInfo = [](const ZQUpgradeQueryServices::Channel &c) {
    ZQChannelInfoManger::shareInstance()->addOrUpdateChannelInfo(c);
  };

  s.getUpgradeInfoSDK3 = [](const Device &device) -> std::optional<ZQFirmwareAvailability> {
    tagTALVEXUpgradeInfo record{};
    if (!TALVEX_GetUpgradeInfo(device->userId1(), 0, &record)) return std::nullopt;
    return ZQFirmwareAvailability{record.bHasNewVersion != 0,
                                  zqUpgradeFieldText(record.szNewFirmwareVersion)};
  };
  s.getDeviceIdentitySDK3 = [](const Device &device) -> std::optional<ZQFirmwareIdentity> {
    tagTALVEXDeviceCfg record{};
    uint32_t returned = 0;
    if (!TALVEX_GetDevConfig(device->userId1(), 0, kGetDeviceCfgCommand, &record, sizeof record,
                             &returned))
      return std::nullopt;
    ZQFirmwareIdentity out;
    out.model = zqUpgradeFieldText(record.szDeviceModel);
    out.serialNumber = zqUpgradeFieldText(record.szSerialNumber);
    out.firmwareVersion = zqUpgradeFieldText(record.szFirmwareVersion);
    return out;
  };
  s.channelIdentitiesSDK3 = [](const Device &device,
                               size_t count) -> std::optional<std::vector<ZQFirmwareIdentity>> {
    void *find = TALVEX_FindDevChlBasicInfoList(device->userId1());
    if (!find) return std::nullopt;
    std::vector<ZQFirmwareIdentity> out;
    for (size_t i = 0; i < count; ++i) {
      tagTALVEXChlDeviceInfo record{};
      if (TALVEX_FindNextDevChlBasicInfo(find, &record)) out.push_back(zqUpgradeIdentityOf(record));
    }
    TALVEX_FindCloseDevChlBasicInfo(find);
    return out;
  };

  s.queryIPCUpgradeInfo = [](const Device &d, ZQUpgradeQueryServices::ZezeHandler h) {
    ZQZezeApi::queryIPCUpgradeInfoWithDeviceInfo(d, std::move(h));
  };
  s.queryDeviceInfo = [](const Device &d, ZQUpgradeQueryServices::ZezeHandler h) {
    ZQZezeApi::queryDeviceInfoWithDeviceInfo(d, std::move(h));
  };
  s.queryChannelDeviceInfos = [](const Device &d, ZQUpgradeQueryServices::ZezeHandler h) {
    ZQZezeApi::queryChannelDeviceInfosWithDeviceInfo(d, std::move(h));
  };
  s.queryNVRNewVersion = [](const Device &d) { ZQSDK::queryNVRNewVersionWithDeviceInfo(d); };

  s.hostName = [] { return ZQPublicUtil::hostName(); };
  s.queryWithPostBody = [](const std::string &body, const std::string &url) {
    return zqUpgradeServerClient().queryWithPostBody(body, url);
  };
  return s;
}
