#include "app/facade/zq_talvex_sdk.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_iphone_system_config_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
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
    case 1271:  // a local recording holds the pictures only: its sound cannot go in
    case 1544: return true;
    default: return false;
  }
}

namespace {

std::mutex &alarmReportRouteMutex() {
  static std::mutex m;
  return m;
}
ZQTalvexSDK::AlarmReportRoute &alarmReportRoute() {
  static ZQTalvexSDK::AlarmReportRoute route;
  return route;
}

}  // namespace

std::shared_ptr<ZQAlarmEventBean> ZQTalvexSDK::onvifReportedAlarmEvent(
    const ZQDeviceInfoBean &device, const tagTALVEXAlarmInfo &info, int64_t now) {
  static const struct {
    uint32_t onvif;
    int32_t named;
  } kinds[] = {{1, 5}, {2, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {3, 18}, {4, 19}};
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->deviceId = device.deviceId();
  event->deviceName = device.getDeviceName();
  event->uid = ZQPublicUtil::storage().readUserId();
  event->mainType = 1;
  event->subType = static_cast<int32_t>(info.dwAlarmType);
  for (const auto &k : kinds)
    if (k.onvif == info.dwAlarmType) event->subType = k.named;
  event->timestamp = static_cast<int32_t>(info.tAlarmTime > 0 ? info.tAlarmTime : now);
  // A camera's events name no channel, as its log's do.
  event->channelIndex = 0;
  event->setKind(ZQDeviceKind::SDK3);
  return event;
}

void ZQTalvexSDK::alarmMessageCallBack(void *lpUserID, int32_t, tagTALVEXAlarmInfo stAlarmInfo,
                                       void *, int32_t, void *pUserData) {
  const uint32_t type = stAlarmInfo.dwAlarmType;
  if (!isForwardedAlarmType(type)) {
    // A play session's fault names its play handle; what names the login
    // handle itself is an ONVIF camera's event notification.
    if (!pUserData || lpUserID != pUserData) return;
    AlarmReportRoute route;
    {
      std::lock_guard<std::mutex> g(alarmReportRouteMutex());
      route = alarmReportRoute();
    }
    const auto device = route.deviceOf
                            ? route.deviceOf(pUserData)
                            : ZQDeviceInfoManager::sharedInstance().deviceInfoByUserId1(pUserData);
    if (!device || !device->isDeviceSDKLoggedIn()) return;
    std::vector<std::shared_ptr<ZQAlarmEventBean>> events{
        onvifReportedAlarmEvent(*device, stAlarmInfo, static_cast<int64_t>(std::time(nullptr)))};
    auto store = route.reportedEvents;
    if (!store)
      store = [](const Device &d, const std::vector<std::shared_ptr<ZQAlarmEventBean>> &e) {
        ZQDeviceInfoManager::sharedInstance().deviceReportedAlarmEvents(d, e);
      };
    platform::DispatchQueue::global()->async(
        [store = std::move(store), device, events] { store(device, events); });
    return;
  }
  char handle[32];
  std::snprintf(handle, sizeof handle, "%lld",
                static_cast<long long>(reinterpret_cast<intptr_t>(lpUserID)));
  zqfacade::post(zqnotice::kEventAlarmMessageExceptionCallback,
                 {{zqnotice::kKeyHandle, std::string(handle)},
                  {zqnotice::kKeyAlarmType, std::to_string(static_cast<int32_t>(type))}});
}

void ZQTalvexSDK::setAlarmReportRoute(AlarmReportRoute route) {
  std::lock_guard<std::mutex> g(alarmReportRouteMutex());
  alarmReportRoute() = std::move(route);
}

void ZQTalvexSDK::alarmReportCallBackV30(void *, tagTALVEXAlarmInfoV30 *pstAlarmInfo, void *,
                                         int32_t, void *pUserData) {
  if (!pUserData) return;
  AlarmReportRoute route;
  {
    std::lock_guard<std::mutex> g(alarmReportRouteMutex());
    route = alarmReportRoute();
  }
  if (!route.deviceOf)
    route.deviceOf = [](void *handle) {
      return ZQDeviceInfoManager::sharedInstance().deviceInfoByUserId1(handle);
    };
  if (!route.reported)
    route.reported = [](const Device &d) {
      ZQDeviceInfoManager::sharedInstance().deviceReportedAlarm(d);
    };
  // The push itself only says that there is news: the device's log, read
  // by the alarm engine, holds the event with its pictures.
  const auto device = route.deviceOf(pUserData);
  const int32_t type = pstAlarmInfo ? static_cast<int32_t>(pstAlarmInfo->dwAlarmType) : -1;
  if (!device) {
    zqfacade::log(platform::stringWithFormat(
        "[Alarm][SDK3AlarmCallBack] => [type:%d][Device does not exist]", type));
    return;
  }
  if (!device->isDeviceSDKLoggedIn()) {
    zqfacade::log("[Alarm][SDK3AlarmCallBack] => [DN:" + device->getDeviceName() +
                  "][Device is offline]");
    return;
  }
  // Off the report thread: the engine's query asks the device and the cloud.
  platform::DispatchQueue::global()->async(
      [reported = std::move(route.reported), device] { reported(device); });
}

void ZQTalvexSDK::setSDKAlarmCallBackWithSDK3(void *loginHandle) {
  if (!TALVEX_SetAlarmCallBack(loginHandle, alarmMessageCallBack, loginHandle))
    zqfacade::log("[SDK3.0]:TALVEX_SetAlarmCallBack failed");
  // The callback above hears of play faults only; the device's own alarms
  // come once it is subscribed to this host's listener.
  if (loginHandle && !TALVEX_SetAlarmCallBack_V30(loginHandle, alarmReportCallBackV30, loginHandle))
    zqfacade::log(platform::stringWithFormat("[SDK3.0]:TALVEX_SetAlarmCallBack_V30 failed: %d",
                                             TALVEX_GetLastError()));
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
