// ZQTalvexSDK's platform session -- LAN and cloud logins on the platform
// login, the account's one cloud handle for platforms and the platform's
// alarm callback.
#include <cinttypes>
#include <cstdint>
#include <string>

#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_talvex_sdk_platform_alarm.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/system/zq_channel_info_manger.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using zqfacade::format;

// What the app copies of an address, user name and password.
constexpr size_t kLoginTextMax = 64;
constexpr int32_t kPlatformDeviceType = 501;
constexpr int32_t kZezeLoginProto = 1;
constexpr int32_t kPlatformDVRType = 2;

long long handleNumber(const void *handle) {
  return static_cast<long long>(reinterpret_cast<intptr_t>(handle));
}

// The alarm types a platform reports that the app acts on.
bool isHandledAlarmType(uint32_t type) {
  switch (type) {
    case 401:
    case 402:
    case 404:
    case 405:
    case 407:
    case 408:
    case 412:
    case 413: return true;
    default: return false;
  }
}

}  // namespace

void ZQTalvexSDK::alarmMessCallBackVMS(void *lpUserID, int32_t, tagTALVEXAlarmInfo stAlarmInfo,
                                       void *, int32_t, void *) {
  const uint32_t type = stAlarmInfo.dwAlarmType;
  if (!isHandledAlarmType(type)) return;
  const long long handle = handleNumber(lpUserID);
  zqfacade::log(format("[VMS]TALVEX_AlarmMessCallBack enter2  userId2 %lld", handle));
  zqfacade::post(zqnotice::kEventAlarmMessageExceptionCallback,
                 {{zqnotice::kKeyHandle, format("%lld", handle)},
                  {zqnotice::kKeyAlarmType, format("%d", static_cast<int32_t>(type))}});
}

void ZQTalvexSDK::setSDKAlarmCallBackWithVms(void *loginHandle) {
  if (!TALVEX_SetAlarmCallBack(loginHandle, alarmMessCallBackVMS, nullptr))
    zqfacade::log("[VMS]:TALVEX_SetAlarmCallBack failed");
}

std::string ZQTalvexSDK::platformLoginAddress(const std::string &storedIp) {
  // "a/b" is stored the other way round from what the SDK takes.
  char field[kLoginTextMax + 1] = {};
  zqfacade::copyText(field, sizeof field, ZQTalvexSDK::loginAddress(storedIp), kLoginTextMax);
  return zqfacade::fieldText(field, sizeof field);
}

void ZQTalvexSDK::localLoginVMS(const Device &device) {
  auto local = device ? device->localDeviceInfo() : nullptr;
  if (!local) {
    if (device) device->setLastErrorCode(-1);
    return;
  }
  tagTALVEXDevLoginInfoV30 rec{};
  tagTALVEXLoginLockInfo lock{};
  zqfacade::copyText(rec.szUserName, sizeof rec.szUserName, local->deviceUserName, kLoginTextMax);
  zqfacade::copyText(rec.szPassword, sizeof rec.szPassword, local->password, kLoginTextMax);
  rec.dwPort = static_cast<uint16_t>(local->port);
  rec.dwLoginProto = kZezeLoginProto;
  rec.dwDeviceType = kPlatformDeviceType;
  zqfacade::copyText(rec.szIPAddr, sizeof rec.szIPAddr, platformLoginAddress(local->ip),
                     kLoginTextMax);

  void *handle = TALVEX_Login_V30(&rec, &lock);
  zqfacade::wipe(rec.szPassword, sizeof rec.szPassword);
  if (!handle) {
    device->setUserId2(nullptr);
    device->setLastErrorCode(TALVEX_GetLastError());
    return;
  }
  device->setUserId2(handle);
  device->setLastErrorCode(0);
  device->setAlreadyLoginFlag(true);
  device->setDVRType(kPlatformDVRType);
  device->settleSdkKind({.opened = ZQDeviceKind::VMSSDK});
  // The LAN login's alarms carry their handle as user data.
  if (!TALVEX_SetAlarmCallBack(handle, alarmMessCallBackVMS, handle))
    zqfacade::log("[VMS]:TALVEX_SetAlarmCallBack failed");
  zqfacade::post(zqnotice::kEventSdkDeviceLogin,
                 {{zqnotice::kKeyLoginDeviceId, device->deviceId()}});
}

void ZQTalvexSDK::loginCloudVMS() {
  auto &storage = ZQPublicUtil::storage();
  std::lock_guard<std::mutex> guard(storage.VMSCloudLoginLock);
  auto user = storage.readUserInfo();
  if (!user || storage.cloudHandleVMS) return;
  std::string password = user->password;
  storage.cloudHandleVMS =
      TALVEX_LoginCloud(ZQPublicUtil::hostName().c_str(), user->username.c_str(), password.c_str());
  zqfacade::wipe(password.data(), password.size());
}

void ZQTalvexSDK::cloudLoginVMS(const Device &device, const std::string &, const std::string &) {
  if (!device) return;
  loginCloudVMS();
  void *account = nullptr;
  {
    auto &storage = ZQPublicUtil::storage();
    std::lock_guard<std::mutex> guard(storage.VMSCloudLoginLock);
    account = storage.cloudHandleVMS;
  }
  if (!account) {
    zqfacade::log("[VMS]Failed to log in to cloud account");
    return;
  }
  auto cloud = device->cloudDeviceInfo();
  const std::string ezName = cloud ? cloud->deviceJqName : std::string();
  const int32_t connectModel = cloud ? cloud->connectModel : 0;
  const std::string name = device->getDeviceName();
  zqfacade::log("[DeviceLogin]CloudLogin ==" + name + "  Start(VMS) ]");
  tagTALVEXCloudDevLoginInfo rec{};
  zqfacade::copyText(rec.szDevName, sizeof rec.szDevName, ezName, sizeof rec.szDevName - 1);
  rec.dwRes0 = 15;
  rec.dwConnectMode = connectModel;
  rec.dwLoginProto = kZezeLoginProto;
  void *handle = TALVEX_LoginCloudDevice_V30(account, &rec);
  device->setUserId2(handle);
  if (!handle) {
    device->setLastErrorCode(TALVEX_GetLastError());
    zqfacade::log(format("[DeviceLogin]CloudLogin == %s  End(VMS),deviceInfo.lastErrorCode: %d]",
                         name.c_str(), device->lastErrorCode()));
    return;
  }
  uint32_t mode = static_cast<uint32_t>(-1);
  TALVEX_GetCloudDevConnMode(handle, &mode);
  zqfacade::log(format("[QPLLOGIN]LoginInfo.Type = %d Model = %d  VMS(%s)",
                       static_cast<int32_t>(mode), connectModel, ezName.c_str()));
  device->setLastErrorCode(0);
  device->setAlreadyLoginFlag(true);
  device->setDVRType(kPlatformDVRType);
  zqfacade::runInBackground([device, ezName] {
    auto &storage = ZQPublicUtil::storage();
    auto pending = storage.readSystemTimeBeanWithDeviceJqName(ezName);
    if (!pending) return;
    VMS_SetDeviceSystemTime(*pending, device);
    storage.defaults().remove(storage.readUserId() + ezName);
  });
  zqfacade::log(format("[DeviceLogin]CloudLogin == %s  End(VMS),deviceInfo.lastErrorCode: %d]",
                       name.c_str(), 0));
  setSDKAlarmCallBackWithVms(handle);
  zqfacade::post(zqnotice::kEventSdkDeviceLogin,
                 {{zqnotice::kKeyLoginDeviceId, device->deviceId()}});
}
