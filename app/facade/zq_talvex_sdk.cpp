#include "app/facade/zq_talvex_sdk.h"

#include "app/facade/zq_facade_support.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/api/talvex_sdk_api2.h"

namespace {

void runLogout(std::function<void()> work) { zqfacade::runOnLogoutQueue(std::move(work)); }

void logLine(const std::string &line) { zqfacade::log(line); }

void copyText(char *dst, size_t size, const std::string &src) {
  // At most 64 characters of address, user name and password.
  zqfacade::copyText(dst, size, src, 64);
}

}  // namespace

int32_t ZQTalvexSDK::initSDK3() { return TALVEX_Init() ? 0 : TALVEX_GetLastError(); }

void ZQTalvexSDK::localLoginSDK3(const Device &device) {
  auto local = device->localDeviceInfo();
  if (!local) {
    device->setLastErrorCode(-1);
    return;
  }
  tagTALVEXDevLoginInfoV30 rec{};
  tagTALVEXLoginLockInfo lock{};
  copyText(rec.szUserName, sizeof rec.szUserName, local->deviceUserName);
  copyText(rec.szPassword, sizeof rec.szPassword, local->password);
  rec.dwPort = local->port;
  rec.dwLoginProto = device->isSupportZEZE() ? 1 : 0;
  std::string address = local->ip;
  if (auto slash = address.find('/'); slash != std::string::npos)
    address = address.substr(slash + 1) + "/" + address.substr(0, slash);
  copyText(rec.szIPAddr, sizeof rec.szIPAddr, address);

  void *handle = TALVEX_Login_V30(&rec, &lock);
  // The password leaves the stack as soon as the SDK has it.
  std::memset(rec.szPassword, 0, sizeof rec.szPassword);
  if (!handle) {
    device->setUserId1(nullptr);
    int32_t code = TALVEX_GetLastError();
    if (code == 0) {
      logLine("[SDK3]:localLogin_Login failed with error code:TALVEX_E_SUCCEED");
      code = -1;
    }
    device->setLastErrorCode(code);
    return;
  }
  device->setUserId1(handle);
  tagTALVEXDeviceBaseInfo base{};
  if (!TALVEX_GetDeviceBaseInfo(handle, &base)) {
    logLine("TALVEX_GetDeviceBaseInfo get devict:" + device->getDeviceName() +
            " type failed code:" + std::to_string(TALVEX_GetLastError()));
    logoutSDK3(device);
    device->setLastErrorCode(-1);
    return;
  }
  int32_t type = base.dwDeviceType;
  if (type >= 1 && type <= 3) {
    device->setDVRType(0);
    device->setIPChanNum(1);
  } else if (type == 4) {
    device->setDVRType(0);
    device->setIPChanNum(1);
    device->setIsACSDevice(true);
  } else {
    device->setDVRType(1);
  }
  if (local->sdkTypeProtocol == "SDK3") device->setSdkType("SDK3");
  device->setLastErrorCode(0);
  device->setAlreadyLoginFlag(true);
  zqfacade::post("EVENT_SDK_DEVICE_LOGIN", {{"DeviceId", device->deviceId()}});
  logLine("[SDK3]:localLogin_lastErrorCode : 0");
}

void ZQTalvexSDK::logoutSDK3(const Device &device) {
  device->setAlreadyLoginFlag(false);
  void *old = device->userId1();
  device->setUserId1(nullptr);
  device->setLastErrorCode(0);
  std::string name = device->getDeviceName();
  if (old)
    runLogout([old, name] {
      if (TALVEX_Logout(old))
        logLine("[name:" + name + "][logoutSuc][sdk3]");
      else
        logLine("[name:" + name + "][logoutFaild][error:" + std::to_string(TALVEX_GetLastError()) +
                "][sdk3]");
    });
  device->setAuthDic({});
  zqfacade::post("EVENT_SDK_DEVICE_LOGOUT");
}

void ZQTalvexSDK::queryChannerListSDK3(Channels &out, const Device &device) {
  void *handle = device->userId1();
  std::vector<tagTALVEXVideoChlDetailInfoEx> records(128);
  int32_t count = static_cast<int32_t>(records.size());
  BOOL ok = TALVEX_QueryVideoChlDetailListEx(handle, &count, records.data());
  if (!ok) {
    records.assign(1024, tagTALVEXVideoChlDetailInfoEx{});
    // The SDK says how many it needs; never more than there is room for.
    if (count < 0 || count > 1024) count = 1024;
    ok = TALVEX_QueryVideoChlDetailListEx(handle, &count, records.data());
  }
  if (!ok) {
    device->setLastErrorCode(TALVEX_GetLastError());
    return;
  }
  if (count < 0) count = 0;
  if (count > static_cast<int32_t>(records.size())) count = static_cast<int32_t>(records.size());
  std::string parent = device->getTempChannelParentDeviceId();
  for (int32_t i = 0; i < count; ++i) {
    const auto &r = records[static_cast<size_t>(i)];
    if (r.enStatus == 2) continue;
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    detail->setChannelIndex(r.dwChannelID);
    detail->setDVRType(1);
    detail->setStatusCode(r.enStatus == 1 ? 1 : 0);
    detail->setStreamNum(r.dwStreamNum);
    detail->setIsSupportPTZ(r.bPtzSupported != 0);
    detail->setIsCacheInfo(false);
    detail->setParentDeviceId(parent);
    detail->setAllowDistribution(r.bAllowDistribution != 0);
    detail->setChannelName(std::string(r.szChnName, strnlen(r.szChnName, sizeof r.szChnName)));
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setChannelDetailInfo(detail);
    channel->setDeviceId(device->deviceId());
    channel->setPermission(-1);
    out.push_back(channel);
  }
  device->setLastErrorCode(0);
}

// Not built yet: the cloud login answers as if no account handle existed.
void ZQTalvexSDK::cloudLoginSDK3(const Device &device, const std::string &, const std::string &) {
  logLine("[name:" + device->getDeviceName() +
          "][loginFaild][error:cloudAccountLoginFaild][sdk3][deviceLogin]");
}

void ZQTalvexSDK::queryEncodeFormatInfoSDK3(const Channel &, const Device &) {}

void ZQTalvexSDK::setNetworkDiagnosisWithDeviceInfoSDK3(const Device &device, int64_t, int64_t,
                                                        int64_t, const std::string &) {
  device->setLastErrorCode(-1);
}
