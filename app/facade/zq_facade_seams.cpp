#include "app/facade/zq_facade_seams.h"

#include <vector>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/facade/zq_sdk.h"
#include "app/facade/zq_sdk_alarm.h"
#include "app/facade/zq_sdk_device.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_vms_sdk_lists.h"
#include "app/facade/zq_zeze_api.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "sdk/api/talvex_sdk_api2.h"

namespace {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

bool isSDK2(ZQDeviceKind path) { return path == ZQDeviceKind::SDK2; }

// The newer SDK's code of a ZEZE login its port does not serve (a 404).
constexpr int32_t kNoZezeLogin = 203;

// The code of a login that left no handle: the record's, or -1 when the
// facade had nothing to say (a cloud login without an account handle).
int32_t loginCode(const Device &device, ZQDeviceKind path) {
  bool held = isSDK2(path) ? device->userId() != -1 : device->userId1() != nullptr;
  int32_t code = device->lastErrorCode();
  if (held) return code;
  return code != 0 ? code : -1;
}

void fail(ZQError &error, int32_t code, ZQDeviceKind path) {
  error.code = code;
  error.message = app::ZQCodeManager::errorStringByCode(code, isSDK2(path) ? 0 : 1);
}

int32_t readChannels(const Device &device, ZQDeviceKind path) {
  ZQTalvexSDK::Channels channels;
  if (isSDK2(path))
    ZQSDK::queryChannerList(channels, device);
  else
    ZQTalvexSDK::queryChannerListSDK3(channels, device);
  if (device->lastErrorCode() != 0) return device->lastErrorCode();
  device->setChannelList(channels);
  device->setIsQueryChlSuc(true);
  return 0;
}

// The path the record logs in by next: its kind and the user's choice, as
// the device manager reads them.
ZQDeviceKind nextPathOf(const ZQDeviceInfoBean &device) {
  return device.loginPath(zqDeviceKindOf(ZQDeviceInfoManager::protocolChoiceOf(device)));
}

// The path of the login the record holds: the one its kind names. The
// user's choice is for the next login; the one held stays what it opened
// (an older SDK's alarms are unbound there after the choice changed).
ZQDeviceKind heldPathOf(const ZQDeviceInfoBean &device) {
  return zqLoginPath(device.sdkKind(), ZQDeviceKind::None);
}

// A platform logs in with its row or through the account; its tree and
// channels are read later through the platform lists.
void loginPlatform(const Device &device, ZQError &error) {
  if (device->localDeviceInfo()) {
    ZQTalvexSDK::localLoginVMS(device);
  } else {
    auto user = ZQPublicUtil::storage().readUserInfo();
    ZQTalvexSDK::cloudLoginVMS(device, user ? user->username : std::string(),
                               user ? user->password : std::string());
  }
  int32_t code = device->lastErrorCode();
  // A cloud login without an account handle leaves the record as it was.
  if (!device->userId2()) code = code != 0 ? code : -1;
  if (code != 0) {
    fail(error, code, ZQDeviceKind::VMSSDK);
    return;
  }
  error.code = 0;
  error.message.clear();
}

}  // namespace

void ZQFacadeDeviceLogin::loginDevice(const Device &device, ZQError &error) {
  loginOnPath(device, nextPathOf(*device), error);
}

void ZQFacadeDeviceLogin::loginOnPath(const Device &device, ZQDeviceKind path, ZQError &error) {
  if (path == ZQDeviceKind::VMSSDK) {
    loginPlatform(device, error);
    return;
  }
  if (path != ZQDeviceKind::SDK2 && path != ZQDeviceKind::SDK3) {
    fail(error, -1, path);
    return;
  }
  bool lan = device->localDeviceInfo() != nullptr;
  // Read by the login once it has proved the password.
  const bool owed = lan && device->integrationInfoOwed();
  ZQTalvexSDK::LoginLockInfo lock;
  if (lan) {
    if (isSDK2(path))
      ZQSDK::localLogin(device);
    else
      ZQTalvexSDK::localLoginSDK3(device, &lock);
  } else {
    auto user = ZQPublicUtil::storage().readUserInfo();
    std::string name = user ? user->username : std::string();
    std::string password = user ? user->password : std::string();
    if (isSDK2(path))
      ZQSDK::cloudLogin(device, name, password);
    else
      ZQTalvexSDK::cloudLoginSDK3(device, name, password);
  }
  int32_t code = loginCode(device, path);
  // Whether this call's login was the one over ONVIF after the ZEZE login
  // found none: the path it took is then not taken again below.
  bool overOnvif = false;
  if (code == kNoZezeLogin && owed && !isSDK2(path)) {
    // The port challenged the ZEZE page but serves no ZEZE login: another
    // maker's camera that asks every path for credentials. It is asked
    // over ONVIF, once; the ZEZE login cost the account nothing.
    zqfacade::log("[DeviceLogin] " + device->getDeviceName() + " has no ZEZE login: ONVIF");
    device->setIsSupportZEZE(false);
    device->setIntegrationInfoOwed(false);
    device->setIsZezeAbsent(true);
    ZQTalvexSDK::localLoginSDK3(device, &lock);
    code = loginCode(device, path);
    overOnvif = true;
  }
  device->setLoginRemainTries(lock.remainTries);
  device->setLoginRemainUnlockSeconds(lock.remainUnlockSeconds);
  if (code != 0) {
    fail(error, code, path);
    // What the device said of the account goes with its refusal: the
    // person typing the password learns how many tries are left, or how
    // long the account stays locked.
    if (lock.remainTries >= 0 || lock.remainUnlockSeconds >= 0)
      error.message =
          app::ZQCodeManager::loginRefusalText(code, 1, lock.remainTries, lock.remainUnlockSeconds);
    return;
  }
  // What the device is came with the login: one that turns out to be of
  // another path (a platform, one left to the older SDK, or one whose ZEZE
  // the app does not use, logged in over ONVIF) is logged in there, with
  // the same proved password. The ONVIF login after a ZEZE login that found
  // none is already the one that path asks for: a second would open another
  // session for nothing.
  if (owed && !device->integrationInfoOwed()) {
    const ZQDeviceKind now = nextPathOf(*device);
    if (now != path || (path == ZQDeviceKind::SDK3 && !device->isSupportZEZE() && !overOnvif)) {
      zqfacade::log("[DeviceLogin] " + device->getDeviceName() + " logs in again on " +
                    zqDeviceKindText(now));
      // At once, not on the logout queue: the SDK hands a login to the same
      // address and account the handle it still holds.
      if (void *old = device->userId1()) {
        device->setUserId1(nullptr);
        device->setAlreadyLoginFlag(false);
        TALVEX_Logout(old);
      }
      loginOnPath(device, now, error);
      return;
    }
  }
  code = readChannels(device, path);
  if (code != 0) {
    // A device whose channels cannot be read is of no use: the login is
    // undone and the reason reported.
    logoutDevice(device);
    fail(error, code, path);
    return;
  }
  error.code = 0;
  error.message.clear();
}

void ZQFacadeDeviceLogin::switchCloudAccessOnOverSDK3(
    const std::shared_ptr<ZQDeviceInfoBean> &device, const std::string &user,
    const std::string &password) {
  ZQTalvexSDK::cloudLoginSDK3(device, user, password);
  ZQTalvexSDK::setCloudState(true, device);
  ZQTalvexSDK::logoutSDK3(device);
}

void ZQFacadeDeviceLogin::logoutDevice(const Device &device) {
  if (device->userId1()) ZQTalvexSDK::logoutSDK3(device);
  if (device->userId() != -1) ZQSDK::logout(device);
  if (device->userId2()) ZQTalvexSDK::logout(ZQTalvexSDK::Login::Platform, device);
  for (const auto &c : device->channelList())
    if (auto d = c ? c->channelDetailInfo() : nullptr) d->setStatusCode(0);
}

void ZQFacadeDeviceLogin::bindAlarmEventWithDevice(const Device &device) {
  if (heldPathOf(*device) == ZQDeviceKind::SDK2) ZQSDK::bindAlarmEventWithDevice(device);
}

void ZQFacadeDeviceLogin::unbindAlarmEventWithDevice(const Device &device) {
  if (heldPathOf(*device) == ZQDeviceKind::SDK2) ZQSDK::unbindAlarmEventWithDevice(device);
}

int32_t ZQFacadeDeviceLogin::refreshChannelList(const Device &device) {
  return readChannels(device, heldPathOf(*device)) == 0 ? 0 : 1;
}

std::string ZQFacadeDeviceLogin::deviceOwnName(const Device &device) {
  void *handle = device && heldPathOf(*device) == ZQDeviceKind::SDK3 ? device->userId1() : nullptr;
  if (!handle) return {};
  tagTALVEXDeviceBaseInfo base{};
  if (!TALVEX_GetDeviceBaseInfo(handle, &base)) return {};
  const std::string name = zqfacade::fieldText(base.szDeviceName, sizeof base.szDeviceName);
  if (!name.empty()) return name;
  const std::string maker = zqfacade::fieldText(base.szManufacturer, sizeof base.szManufacturer);
  const std::string model = zqfacade::fieldText(base.szDeviceModel, sizeof base.szDeviceModel);
  return maker.empty() || model.empty() ? maker + model : maker + " " + model;
}

void ZQFacadeDeviceLogin::queryDeviceInfo(const Device &device) {
  ZQQueryDeviceLoginManager::queryDeviceInfo(device);
}

bool ZQFacadeChannelFacade::queryIPCPtzSupportSDK3(const Device &device) {
  void *handle = device->userId1();
  if (!handle) return false;
  if (device->isSupportZEZE()) {
    tagTALVEXPTZCapInfo cap{};
    return TALVEX_GetPtzCapability(handle, 0, &cap) && cap.bIsSupportPTZ;
  }
  // Older devices say it in their channel records; a camera's first record
  // is its one channel.
  std::vector<tagTALVEXVideoChlDetailInfoEx> records(128);
  int32_t count = static_cast<int32_t>(records.size());
  if (!TALVEX_QueryVideoChlDetailListEx(handle, &count, records.data()) || count < 1) return false;
  return records[0].bPtzSupported != 0;
}

void ZQFacadeChannelFacade::queryChannerListSDK3(Channels &out, const Device &device) {
  ZQTalvexSDK::queryChannerListSDK3(out, device);
}

void ZQFacadeChannelFacade::queryChannerList(Channels &out, const Device &device) {
  ZQSDK::queryChannerList(out, device);
}

void ZQFacadeChannelFacade::queryEncodeFormatInfoSDK3(
    const std::shared_ptr<ZQChannelInfoBean> &channel, const Device &device) {
  ZQTalvexSDK::queryEncodeFormatInfoSDK3(channel, device);
}

void ZQFacadeChannelFacade::queryEncodeFormatInfo(const std::shared_ptr<ZQChannelInfoBean> &channel,
                                                  const Device &device) {
  ZQSDK::queryEncodeFormatInfo(channel, device);
}

void ZQFacadeChannelFacade::logoutSDK3(const Device &device) { ZQTalvexSDK::logoutSDK3(device); }

void ZQTalvexSDKServices::setNetworkDiagnosisWithDeviceInfoSDK3(const Device &device,
                                                                int64_t packetSize,
                                                                int64_t packetNum, int64_t duration,
                                                                const std::string &urlString) {
  ZQTalvexSDK::setNetworkDiagnosisWithDeviceInfoSDK3(device, packetSize, packetNum, duration,
                                                     urlString);
}

bool ZQTalvexSDKServices::getAlarmOutCfgWithDevSDK3(const Device &device, ZQAlarmOuts &alarmList) {
  return ZQTalvexSDK::getAlarmOutCfgWithDevSDK3(device, alarmList);
}

void ZQSDKServices::setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize,
                                                      int64_t packetNum, int64_t duration,
                                                      const std::string &urlString) {
  ZQSDK::setNetworkDiagnosisWithDeviceInfo(device, packetSize, packetNum, duration, urlString);
}

bool ZQSDKServices::getAlarmOutCfgWithDev(const Device &device, ZQAlarmOuts &alarmList) {
  return ZQSDK::getAlarmOutCfgWithDev(device, alarmList);
}

void ZQSDKServices::setStunAddress(const std::string &address) { ZQSDK::setStunAddress(address); }

bool ZQSDKServices::setNetWorkChange() { return ZQSDK::setNetWorkChange(); }

void installFacadeSeams(ZQDeviceManagerServices &services) {
  services.login = std::make_shared<ZQFacadeDeviceLogin>();
  services.channelServices.facade = std::make_shared<ZQFacadeChannelFacade>();
  services.talvexSDK = std::make_shared<ZQTalvexSDKServices>();
  services.vextalSDK = std::make_shared<ZQSDKServices>();
  services.channelServices.vms = std::make_shared<ZQVmsSDKTreeLists>();
  services.zezeApi = std::make_shared<ZQZezeApiServices>();
}
