// ZQTalvexSDK: LAN and cloud logins, the cloud account's one login, and the
// logout with the switch's second handle and the channels' preview reset.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_temp_info_dao.h"
#include "app/system/zq_channel_info_manger.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/api/talvex_sdk_api2.h"

namespace {

void copyLoginText(char *dst, size_t size, const std::string &src) {
  // At most 64 characters of address, user name, password and cloud name.
  zqfacade::copyText(dst, size, src, 64);
}

using zqfacade::pointerText;

}  // namespace

void ZQTalvexSDK::reapplyPendingTime(const Device &device, const std::string &name) {
  auto &storage = ZQPublicUtil::storage();
  auto pending = storage.readSystemTimeBeanWithDeviceJqName(name);
  if (!pending) return;
  // A failure is logged by the sender; the time waits for the next login.
  if (sendDeviceSystemTime(*pending, device))
    storage.defaults().remove(storage.readUserId() + name);
}

std::string ZQTalvexSDK::loginAddress(const std::string &storedIp) {
  auto slash = storedIp.find('/');
  if (slash == std::string::npos) return storedIp;
  return storedIp.substr(slash + 1) + "/" + storedIp.substr(0, slash);
}

void ZQTalvexSDK::applyLocalDeviceType(ZQDeviceInfoBean &device, int32_t type) {
  if (type >= 1 && type <= 3) {
    device.setDVRType(0);
    device.setIPChanNum(1);
  } else if (type == 4) {
    device.setDVRType(0);
    device.setIPChanNum(1);
    device.setIsACSDevice(true);
  } else {
    device.setDVRType(1);
  }
}

int32_t ZQTalvexSDK::cloudZezeDeviceType(const ZQDeviceInfoBean &device) {
  return device.DVRType() != 0 ? 101 : 1;
}

void ZQTalvexSDK::applyCloudDeviceType(ZQDeviceInfoBean &device, int32_t type, bool zeze) {
  if (type >= 1 && type <= 3) {
    device.setDVRType(0);
    device.setIPChanNum(1);
  } else if ((type == 4 && !zeze) || (type == 10 && zeze)) {
    device.setDVRType(0);
    device.setIPChanNum(1);
    device.setIsACSDevice(true);
  } else {
    device.setDVRType(1);
  }
}

void ZQTalvexSDK::localLoginSDK3(const Device &device) { localLoginSDK3(device, nullptr); }

void ZQTalvexSDK::localLoginSDK3(const Device &device, LoginLockInfo *lockInfo) {
  if (lockInfo) *lockInfo = LoginLockInfo{};
  auto local = device->localDeviceInfo();
  if (!local) {
    device->setLastErrorCode(-1);
    return;
  }
  tagTALVEXDevLoginInfoV30 rec{};
  tagTALVEXLoginLockInfo lock{};
  copyLoginText(rec.szUserName, sizeof rec.szUserName, local->deviceUserName);
  copyLoginText(rec.szPassword, sizeof rec.szPassword, local->password);
  rec.dwPort = local->port;
  rec.dwLoginProto = device->isSupportZEZE() ? 1 : 0;
  rec.byAllowPlainBasic = local->allowPlainBasic ? 1 : 0;
  copyLoginText(rec.szIPAddr, sizeof rec.szIPAddr, loginAddress(local->ip));

  void *handle = TALVEX_Login_V30(&rec, &lock);
  // The password leaves the stack as soon as the SDK has it.
  zqfacade::wipe(rec.szPassword, sizeof rec.szPassword);
  if (!handle) {
    device->setUserId1(nullptr);
    int32_t code = TALVEX_GetLastError();
    if (code == 0) {
      zqfacade::log("[SDK3]:localLogin_Login failed with error code:TALVEX_E_SUCCEED");
      code = -1;
    }
    // A ZEZE device sends its account's counters only with these refusals;
    // the SDK leaves the record zero otherwise, which is no count at all.
    if (lockInfo && rec.dwLoginProto == 1 && (code == 3 || code == 11201 || code == 11211)) {
      lockInfo->remainTries = std::max<int32_t>(0, lock.dwRemainLockTimes);
      lockInfo->remainUnlockSeconds = std::max<int32_t>(0, lock.dwRemainUnlockTime);
    }
    device->setLastErrorCode(code);
    return;
  }
  device->setUserId1(handle);
  // The password is proved now: what the device is, which its integration
  // page was not asked with a password it might refuse, comes before anyone
  // hears of the login.
  ZQQueryDeviceLoginManager::readOwedIntegrationInfo(device);
  tagTALVEXDeviceBaseInfo base{};
  if (!TALVEX_GetDeviceBaseInfo(handle, &base)) {
    zqfacade::log("TALVEX_GetDeviceBaseInfo get devict:" + device->getDeviceName() +
                  " type failed code:" + std::to_string(TALVEX_GetLastError()));
    logoutSDK3(device);
    device->setLastErrorCode(-1);
    return;
  }
  applyLocalDeviceType(*device, base.dwDeviceType);
  setSDKAlarmCallBackWithSDK3(handle);
  const std::string serial = local->serialNumber;
  zqfacade::runInBackground([device, serial] { reapplyPendingTime(device, serial); });
  device->settleSdkKind(
      {.opened = ZQDeviceKind::SDK3, .choice = zqDeviceKindOf(local->sdkTypeProtocol)});
  device->setLastErrorCode(0);
  device->setAlreadyLoginFlag(true);
  zqfacade::post(zqnotice::kEventSdkDeviceLogin,
                 {{zqnotice::kKeyLoginDeviceId, device->deviceId()}});
  zqfacade::log("[SDK3]:localLogin_lastErrorCode : 0");
}

bool ZQTalvexSDK::setPlainBasicAllowed(const Device &device, bool allowed) {
  auto local = device ? device->localDeviceInfo() : nullptr;
  if (!local) return false;
  local->allowPlainBasic = allowed;
  const bool saved = ZQLocalDeviceInfoDao::sharedInstance().updateLocalDeviceInfo(local);
  if (void *handle = device->userId1()) TALVEX_SetPlainBasicAllowed(handle, allowed ? 1 : 0);
  zqfacade::log("[SDK3]:plain Basic " + std::string(allowed ? "allowed" : "refused") +
                " for device " + device->deviceId() + (saved ? "" : ", not stored"));
  return saved;
}

void ZQTalvexSDK::loginCloudSDK3() {
  auto &storage = ZQPublicUtil::storage();
  std::lock_guard<std::mutex> guard(storage.SDK3CloudLoginLock);
  auto user = storage.readUserInfo();
  if (!user || storage.cloudHandleSDK3) return;
  if (user->password.empty()) return;
  tagTALVEXCloudLoginInfo rec{};
  copyLoginText(rec.szCloudSrvUrl, sizeof rec.szCloudSrvUrl, ZQPublicUtil::hostName());
  copyLoginText(rec.szUserName, sizeof rec.szUserName, user->username);
  zqfacade::copyText(rec.szPassword, sizeof rec.szPassword, user->password,
                     sizeof rec.szPassword - 1);
  rec.bPasswdDigest = 1;
  rec.bSkipAccountLogin = 1;
  void *handle = TALVEX_LoginCloud_V30(&rec);
  zqfacade::wipe(rec.szPassword, sizeof rec.szPassword);
  storage.cloudHandleSDK3 = handle;
}

void ZQTalvexSDK::cloudLoginSDK3(const Device &device, const std::string &, const std::string &) {
  loginCloudSDK3();
  void *account = nullptr;
  {
    auto &storage = ZQPublicUtil::storage();
    std::lock_guard<std::mutex> guard(storage.SDK3CloudLoginLock);
    account = storage.cloudHandleSDK3;
  }
  if (!account) {
    zqfacade::log("[name:" + device->getDeviceName() +
                  "][loginFaild][error:cloudAccountLoginFaild][sdk3][deviceLogin]");
    return;
  }
  device->setLastErrorCode(0);
  auto cloud = device->cloudDeviceInfo();
  const std::string ezName = cloud ? cloud->deviceJqName : std::string();
  const bool zeze = device->isSupportZEZE();
  tagTALVEXCloudDevLoginInfo devRec{};
  copyLoginText(devRec.szDevName, sizeof devRec.szDevName, ezName);
  devRec.dwRes0 = 15;
  devRec.dwConnectMode = cloud ? cloud->connectModel : 0;
  devRec.dwLoginProto = zeze ? 1 : 0;
  tagTALVEXLoginV2Info rec{};
  rec.dwLoginType = 1;
  rec.lpUserID = account;
  rec.pstCloudInfo = &devRec;
  rec.dwLoginOption = 1;
  rec.dwShareSrcType = device->isFuncShareDevice() ? 1 : 0;

  void *handle = TALVEX_LoginV2(&rec);
  if (handle) {
    device->setUserId1(handle);
    const std::string address = zqfacade::fieldText(rec.szDevIP, sizeof rec.szDevIP);
    device->setDeviceIp(address);
    device->setDevicePort(rec.dwDevPort);
    device->setIp(address);
    device->setPort(rec.dwDevPort);
    zqfacade::log("[name:" + device->getDeviceName() +
                  "][loginSuc][lUserID:" + pointerText(handle) + "][sdk3][deviceLogin]");
    int32_t type = rec.dwDevType;
    if (zeze) {
      type = cloudZezeDeviceType(*device);
      TALVEX_SetDeviceType(handle, type);
    }
    applyCloudDeviceType(*device, type, zeze);
    uint32_t mode = static_cast<uint32_t>(-1);
    TALVEX_GetCloudDevConnMode(handle, &mode);
    zqfacade::log("[QPLLOGIN]LoginInfo.Type = " + std::to_string(type) +
                  " Model = " + std::to_string(static_cast<int32_t>(mode)) + "  SDK3(" +
                  device->getDeviceName() + ")");
    zqfacade::runInBackground([device, ezName] {
      reapplyPendingTime(device, ezName);
      ZQTempInfoDao::sharedInstance().saveDeviceInfo(*device);
    });
    device->settleSdkKind(
        {.opened = ZQDeviceKind::SDK3,
         .choice = cloud ? zqDeviceKindOf(cloud->sdkTypeProtocol) : ZQDeviceKind::None});
    device->setLastErrorCode(0);
    device->setAlreadyLoginFlag(true);
  } else {
    device->setUserId1(nullptr);
    int32_t code = TALVEX_GetLastError();
    if (code == 0) {
      zqfacade::log("[SDK3]:cloudLogin_Login failed with error code TALVEX_E_SUCCEED");
      code = -1;
    }
    device->setLastErrorCode(code);
  }
  setSDKAlarmCallBackWithSDK3(device->userId1());
  zqfacade::post(zqnotice::kEventSdkDeviceLogin,
                 {{zqnotice::kKeyLoginDeviceId, device->deviceId()}});
}

void ZQTalvexSDK::logout(Login login, const Device &device) {
  if (!device) return;
  // A login switch leaves its new handle in the controlling record (the
  // device itself unless it is a share of another's).
  auto controller = ZQDeviceInfoManager::getDeviceControllerDeviceInfo(device);
  void *second = controller ? controller->pstLoginCBInfoSDK3().lpUserID : nullptr;
  const bool platform = login == Login::Platform;
  device->setAlreadyLoginFlag(false);
  void *old = loginHandle(*device, login);
  setLoginHandle(*device, login, nullptr);
  device->setLastErrorCode(0);
  const std::string name = device->getDeviceName();
  const char *tag = platform ? "vms" : "sdk3";
  if (old || second)
    zqfacade::runOnLogoutQueue([old, second, name, tag, platform] {
      if (old && TALVEX_Logout(old)) {
        if (!platform)
          zqfacade::log("[name:" + name + "][logoutSuc][lUserID:" + pointerText(old) + "][" + tag +
                        "]");
      } else if (old) {
        zqfacade::log("[name:" + name +
                      "][logoutFaild][error:" + std::to_string(TALVEX_GetLastError()) +
                      "][lUserID:" + pointerText(old) + "][" + tag + "]");
      }
      // The handle a login switch left behind goes too; its outcome is of
      // no use to anyone.
      if (second) TALVEX_Logout(second);
    });
  if (controller) controller->setPstLoginCBInfoSDK3({});
  if (auto *channels = ZQChannelInfoManger::shareInstance())
    for (const auto &channel : channels->channelInfoListByDeviceId(device->deviceId())) {
      auto preview = channel ? channel->previewInfoBean() : nullptr;
      if (!preview) continue;
      preview->setCopyStreamHandle2(nullptr);
      if (platform)
        preview->setStreamHandle2(nullptr);
      else
        preview->setStreamHandle1(nullptr);
    }
  device->setAuthDic({});
  zqfacade::post(zqnotice::kEventSdkDeviceLogout);
}
