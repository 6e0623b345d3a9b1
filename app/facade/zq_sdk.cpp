#include "app/facade/zq_sdk.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_login_info_bean.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_temp_info_dao.h"
#include "app/system/zq_channel_info_manger.h"
#include "vextal/core/vextal_cloud_api.h"

namespace {

// Bytes of the device record the SDK fills at login.
constexpr size_t kTypeByte = 0;
constexpr size_t kFirstChannelsByte = 4;
constexpr size_t kSecondChannelsByte = 5;
constexpr size_t kTunnelModeByte = 12;
constexpr size_t kTunnelTypeByte = 13;

// The text fields of the cloud login request hold at most 63 characters.
constexpr size_t kCloudTextChars = 63;

void logLine(const std::string &line) { zqfacade::log(line); }

int32_t lastError() { return static_cast<int32_t>(VEXTAL_GetLastError()); }

// Recorder or camera and the channel count, the same for both logins.
void applyDeviceKind(const ZQSDK::Device &device, const tagVEXTALDeviceInfo &info) {
  const int32_t type = info.abyInfo[kTypeByte];
  const int32_t first = info.abyInfo[kFirstChannelsByte];
  const int32_t second = info.abyInfo[kSecondChannelsByte];
  if (type == 4) {
    device->setDVRType(1);
    device->setIPChanNum(first + second);
  } else {
    device->setDVRType(type == 1 || first >= 2 ? 1 : 0);
    device->setIPChanNum(std::max(first, second));
  }
}

void resetChannelHandles(const ZQSDK::Device &device) {
  auto *channels = ZQChannelInfoManger::shareInstance();
  if (!channels) return;
  for (const auto &c : channels->channelInfoListByDeviceId(device->deviceId())) {
    if (!c) continue;
    auto preview = c->previewInfoBean();
    if (!preview) continue;
    preview->setStreamHandle(-1);
    preview->setCopyStreamHandle1(-1);
  }
}

using zqfacade::pointerText;

std::string sessionKey(const std::string &key) {
  return ZQPublicUtil::storage().readUserId() + key;
}

}  // namespace

void ZQSDK::rtspExceptionCallBack(int32_t sessionNo, uint32_t errorType) {
  if (errorType == 4 || errorType > 5) return;
  zqfacade::post(zqnotice::kEventNvrRtspExceptionCallBack,
                 {{zqnotice::kKeySessionNo, platform::Value(std::to_string(sessionNo))},
                  {zqnotice::kKeyErrorType,
                   platform::Value(std::to_string(static_cast<int32_t>(errorType)))}});
}

int32_t ZQSDK::init() {
  // The device record asks for the address the SDK reached a device at.
  ZQDeviceInfoBean::Environment env = ZQDeviceInfoBean::environment();
  env.loginInfoWithUserID = [](int32_t userId) {
    auto info = ZQLoginInfoBean::loginInfoWithUserID(userId);
    return info ? std::make_pair(info->address, info->port) : std::make_pair(std::string(), 0);
  };
  ZQDeviceInfoBean::setEnvironment(std::move(env));
  if (VEXTAL_Init() != 1) return lastError();
  VEXTAL_SetRtspExceptionCallBack(rtspExceptionCallBack);
  return 0;
}

int32_t ZQSDK::setExceptionCB(VEXTAL_ExceptionCallBack callback) {
  return VEXTAL_SetExceptionCallBack(0, nullptr, callback, nullptr) != 0 ? 0 : lastError();
}

void ZQSDK::pushPendingSystemTime(const Device &device, const std::string &key,
                                  const std::optional<CloudAccount> &cloudAccount) {
  auto pending = ZQPublicUtil::storage().readSystemTimeBeanWithDeviceJqName(key);
  if (!pending) return;
  // The "SDK3" login, its errors and its logout stay on a record of their
  // own over a copy of the row (the kind a login finds is kept in the row):
  // the "SDK2" record keeps its user ID, flags, address and kind.
  auto sdk3 = std::make_shared<ZQDeviceInfoBean>();
  if (cloudAccount) {
    if (auto cloud = device->cloudDeviceInfo())
      sdk3->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>(*cloud));
  } else if (auto local = device->localDeviceInfo()) {
    sdk3->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>(*local));
  }
  sdk3->setIsSupportZEZE(device->isSupportZEZE());
  zqfacade::QuietNotices quiet;
  if (cloudAccount)
    ZQTalvexSDK::cloudLoginSDK3(sdk3, cloudAccount->user, cloudAccount->password);
  else
    ZQTalvexSDK::localLoginSDK3(sdk3);
  bool written = false;
  if (sdk3->userId1()) {
    written = ZQTalvexSDK::setDeviceSystemTime(*pending, sdk3);
    ZQTalvexSDK::logoutSDK3(sdk3);
  }
  // The copy's password goes with the copy.
  if (auto copy = sdk3->localDeviceInfo())
    zqfacade::wipe(copy->password.data(), copy->password.size());
  if (written) {
    auto &defaults = ZQPublicUtil::storage().defaults();
    defaults.remove(sessionKey(key));
    defaults.synchronize();
    logLine("[sdk2] pending system time set, device:" + device->getDeviceName());
  } else {
    logLine("[sdk2] pending system time not set, device:" + device->getDeviceName() +
            " error:" + std::to_string(sdk3->lastErrorCode()));
  }
}

void ZQSDK::localLogin(const Device &device) {
  auto local = device->localDeviceInfo();
  if (!local) {
    device->setUserId(-1);
    device->setLastErrorCode(102);
    return;
  }
  tagVEXTALDeviceInfo info{};
  std::string password = local->password;
  int32_t id = VEXTAL_Login(local->ip.c_str(), static_cast<uint16_t>(local->port),
                            local->deviceUserName.c_str(), password.c_str(), &info);
  // The copy handed to the SDK goes at once.
  zqfacade::wipe(password.data(), password.size());
  if (id == -1) {
    device->setUserId(-1);
    int32_t code = lastError();
    if (code == 0) {
      logLine("Login failed with error code:VEXTAL_E_SUCCES");
      code = -1;
    }
    device->setLastErrorCode(code);
    return;
  }
  applyDeviceKind(device, info);
  device->settleSdkKind({.opened = ZQDeviceKind::SDK2});
  device->setUserId(id);
  if (auto where = ZQLoginInfoBean::loginInfoWithUserID(id)) {
    device->setIp(where->address);
    device->setPort(where->port);
  }
  device->setLastErrorCode(0);
  device->setAlreadyLoginFlag(true);
  std::string serial = local->serialNumber;
  zqfacade::runInBackground([device, serial] { pushPendingSystemTime(device, serial, {}); });
  zqfacade::post(zqnotice::kEventSdkDeviceLogin,
                 {{zqnotice::kKeyLoginDeviceId, platform::Value(device->deviceId())}});
}

void ZQSDK::cloudLogin(const Device &device, const std::string &cloudUsername,
                       const std::string &cloudPassword) {
  device->setLastErrorCode(0);
  auto cloud = device->cloudDeviceInfo();
  auto share = device->shareDeviceInfo();
  std::string ezName = cloud ? cloud->deviceJqName : std::string();
  std::string server = cloud ? cloud->keepLiveServerAddress : std::string();
  if (server.empty()) server = ZQPublicUtil::hostName();

  tagVEXTALCloudLoginInfo request{};
  zqfacade::copyText(request.szAccount, sizeof request.szAccount, cloudUsername, kCloudTextChars);
  zqfacade::copyText(request.szAccountPassword, sizeof request.szAccountPassword, cloudPassword,
                     kCloudTextChars);
  zqfacade::copyText(request.szDeviceName, sizeof request.szDeviceName, ezName, kCloudTextChars);
  zqfacade::copyText(request.szServer, sizeof request.szServer, server, kCloudTextChars);
  request.lTunnelWait = 15;
  request.lShare = share && share->shareClient == 1 ? 0 : 1;
  tagVEXTALDeviceInfo info{};
  int32_t id = VEXTAL_LoginCloud(&request, &info);
  // The account password leaves the stack as soon as the SDK has it.
  zqfacade::wipe(request.szAccountPassword, sizeof request.szAccountPassword);
  logLine("[NVRAuthFailed:" + device->getDeviceName() +
          "][Login][SDK2][start][dp:" + pointerText(device.get()) + "]P2P mode " +
          std::to_string(static_cast<int32_t>(info.abyInfo[kTunnelModeByte])) +
          " lUserID = " + std::to_string(id));

  if (id == -1) {
    // The cloud-login callback may have logged the device in meanwhile.
    device->sdk2SwitchLock.lock();
    int32_t meanwhile = device->userId();
    if (meanwhile != -1) VEXTAL_Logout(meanwhile);
    device->sdk2SwitchLock.unlock();
    device->setUserId(-1);
    int32_t code = lastError();
    if (code == 0) {
      logLine("[" + device->getDeviceName() + "]Login failed with error code VEXTAL_E_SUCCES");
      code = -1;
    }
    device->setLastErrorCode(code);
    return;
  }

  device->setSDK2byP2PType(info.abyInfo[kTunnelTypeByte]);
  device->sdk2SwitchLock.lock();
  if (device->userId() == -1) {
    device->setUserId(id);
  } else {
    // Already logged in by the callback: that login stays.
    VEXTAL_Logout(id);
    device->setSDK2byP2PType(1);
  }
  device->sdk2SwitchLock.unlock();
  device->setLastErrorCode(0);
  device->settleSdkKind({.opened = ZQDeviceKind::SDK2});
  applyDeviceKind(device, info);
  device->setAlreadyLoginFlag(true);

  CloudAccount account{cloudUsername, cloudPassword};
  zqfacade::runInBackground([device, ezName, account]() mutable {
    pushPendingSystemTime(device, ezName, account);
    zqfacade::wipe(account.password.data(), account.password.size());
    ZQTempInfoDao::sharedInstance().saveDeviceInfo(*device);
  });
  if (device->isHNVRDevice()) {
    device->setIsHNVRLoginSDK2(true);
    return;
  }
  zqfacade::post(zqnotice::kEventSdkDeviceLogin,
                 {{zqnotice::kKeyLoginDeviceId, platform::Value(device->deviceId())}});
}

void ZQSDK::logout(const Device &device) {
  const int32_t old = device->userId();
  logLine("[NVRAuthFailed:" + device->getDeviceName() + "][LogOut][SDK2][start][dp:" +
          pointerText(device.get()) + "][dUserid:" + std::to_string(old) + "]");
  if (old == -1) {
    resetChannelHandles(device);
    return;
  }
  auto controller = ZQDeviceInfoManager::getDeviceControllerDeviceInfo(device);
  const int32_t callbackUser = controller ? controller->pstLoginCBInfoSDK2().lpUserID : 0;
  device->setAlreadyLoginFlag(false);
  device->setUserId(-1);
  device->setLastErrorCode(0);
  std::string name = device->getDeviceName();
  zqfacade::runOnLogoutQueue([old, callbackUser, name] {
    if (VEXTAL_LogoutEx(old) == 1)
      logLine("[name:" + name + "][logoutSuc][userID:" + std::to_string(old) + "][sdk2]");
    else
      logLine("[name:" + name + "][logoutFaild][error:" + std::to_string(lastError()) +
              "][sdk2][deviceLogin]");
    if (callbackUser != 0) VEXTAL_Logout(callbackUser);
  });
  if (controller) controller->setPstLoginCBInfoSDK2({});
  resetChannelHandles(device);
  device->setAuthDic({});
  logLine("[sdk2] logoutDevice end");
  zqfacade::post(zqnotice::kEventSdkDeviceLogout);
}

std::optional<std::string> ZQSDK::getPublicNetworkIP() {
  char address[20] = {};
  if (VEXTAL_GetPublicIp(address) != 1) {
    logLine("Failed to get public IP, error code:" + std::to_string(lastError()));
    return std::nullopt;
  }
  std::string text = zqfacade::fieldText(address, sizeof address);
  logLine("[QPLLOGIN]Public IP address:" + text);
  return text;
}

void ZQSDK::setStunAddress(const std::string &address) { VEXTAL_SetStunAddress(address.c_str()); }

bool ZQSDK::setNetWorkChange() { return VEXTAL_SetNetworkChange() != 0; }

int32_t ZQSDK::getHandleWithSession(int32_t sessionNo) {
  return VEXTAL_GetHandleWithSession(sessionNo);
}
