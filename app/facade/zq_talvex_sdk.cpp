#include "app/facade/zq_talvex_sdk.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_iphone_system_config_util.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

int32_t resultCode(BOOL ok) { return ok ? 0 : TALVEX_GetLastError(); }

}  // namespace

int32_t ZQTalvexSDK::initSDK3() { return resultCode(TALVEX_Init()); }

int32_t ZQTalvexSDK::setExceptionCBSDK3(TALVEX_ExceptionCallBack callback) {
  return resultCode(TALVEX_SetExceptionCallBack(callback, nullptr));
}

int32_t ZQTalvexSDK::setSwitchTurn(fTALVEXSwitchTurnCallBack callback) {
  return resultCode(TALVEX_SetSwitchTurnCallBack(callback, nullptr));
}

bool ZQTalvexSDK::isForwardedAlarmType(uint32_t type) {
  switch (type) {
    case 401:
    case 402:
    case 404:
    case 405:
    case 407:
    case 408:
    case 412:
    case 413:
    case 1264:  // a local recording met a full disk
    case 1544: return true;
    default: return false;
  }
}

void ZQTalvexSDK::alarmMessageCallBack(void *lpUserID, int32_t, tagTALVEXAlarmInfo stAlarmInfo,
                                       void *, int32_t, void *) {
  const uint32_t type = stAlarmInfo.dwAlarmType;
  if (!isForwardedAlarmType(type)) return;
  char handle[32];
  std::snprintf(handle, sizeof handle, "%lld",
                static_cast<long long>(reinterpret_cast<intptr_t>(lpUserID)));
  zqfacade::post(zqnotice::kEventAlarmMessageExceptionCallback,
                 {{zqnotice::kKeyHandle, std::string(handle)},
                  {zqnotice::kKeyAlarmType, std::to_string(static_cast<int32_t>(type))}});
}

void ZQTalvexSDK::setSDKAlarmCallBackWithSDK3(void *loginHandle) {
  if (!TALVEX_SetAlarmCallBack(loginHandle, alarmMessageCallBack, loginHandle))
    zqfacade::log("[SDK3.0]:TALVEX_SetAlarmCallBack failed");
}

std::string ZQTalvexSDK::clientIdentifier(const std::string &pushToken, const std::string &userId) {
  if (!pushToken.empty()) return pushToken;
  std::string id;
  for (char c : userId)
    if (c != '-') id += c;
  return id;
}

bool ZQTalvexSDK::setClientID() {
  auto &storage = ZQPublicUtil::storage();
  const std::string id = clientIdentifier(storage.readPushToken(), storage.readUserId());
  const bool ok = TALVEX_SetClientID(id.c_str());
  zqfacade::log("[SDK3]setClientID " + std::string(ok ? "success" : "failed"));
  return ok;
}

bool ZQTalvexSDK::setiPhoneIsSupportHardDecodeWithiPhoneFlag(bool flag) {
  tagTALVEXGPUAbleState state{};
  state.bH264 = ZQiPHoneSystemConfigUtil::isSupportH264HardDecode();
  state.bH265 = ZQiPHoneSystemConfigUtil::isSupportH265HardDecode();
  return TALVEX_EnabledGPUDecodeEx(flag, &state);
}

void ZQTalvexSDK::setNetworkDiagnosisWithDeviceInfoSDK3(const Device &device, int64_t packetSize,
                                                        int64_t packetNum, int64_t duration,
                                                        const std::string &urlString) {
  tagTALVEXNetworkDiag diag{};
  diag.udwSize = static_cast<uint32_t>(packetSize);
  diag.udwNum = static_cast<uint32_t>(packetNum);
  diag.udwDuration = static_cast<uint32_t>(duration);
  zqfacade::copyText(diag.szUrl, sizeof diag.szUrl, urlString, sizeof diag.szUrl - 1);
  device->setLastErrorCode(resultCode(TALVEX_SetNetworkDiagnosis(device->userId1(), &diag)));
}

void ZQTalvexSDK::upgradeCloudDeviceSDK3(const Device &device) {
  tagTALVEXUpgradeChlInfo request{};
  request.dwUpgradeType = 1;
  char taskNo[TALVEX_UPGRADE_TASK_NO_LEN] = {};
  device->setLastErrorCode(
      resultCode(TALVEX_UpgradeDeviceChl(device->userId1(), &request, taskNo)));
}
