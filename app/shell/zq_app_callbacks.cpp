#include "app/shell/zq_app_callbacks.h"

#include <cstring>
#include <string>
#include <utility>

#include "app/cloud/zq_login_services.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_device_swith_model.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"
#include "vextal/core/vextal_cloud_api.h"

namespace zqappcb {

namespace {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

// The app's formatter has no "%p": handles go in as their "%p" text.
std::string withPointers(std::string format) {
  for (size_t at = format.find("%p"); at != std::string::npos; at = format.find("%p", at + 2))
    format[at + 1] = '@';
  return format;
}
#define ZQ_CB_LOG(format, ...) APP_LOG_INFO(withPointers(format), ##__VA_ARGS__)

std::string ptr(const void *p) { return zqfacade::pointerText(p); }

ZQDeviceInfoManager &manager() { return zqCloudAccountServices().deviceManager(); }

void post(const char *name, platform::UserInfo info) {
  platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

bool logoutSDK3(void *handle) {
  auto &hook = zqAppCallbackHooks().logoutSDK3;
  return hook ? hook(handle) : TALVEX_Logout(handle) != 0;
}

bool logoutSDK2(int32_t handle) {
  auto &hook = zqAppCallbackHooks().logoutSDK2;
  return hook ? hook(handle) : VEXTAL_Logout(handle) == 1;
}

void switchTurn(const ZQSdk3LoginCBInfo &sdk3, const ZQSdk2LoginCBInfo &sdk2, void *cloudUser,
                const Device &controller) {
  auto &hook = zqAppCallbackHooks().switchTurn;
  if (hook)
    hook(sdk3, sdk2, cloudUser, controller);
  else
    ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo(sdk3, sdk2, cloudUser, controller);
}

// A controller's name in the switch lines: its cloud name, else the name
// of the first device its share record lists.
std::string controllerName(const Device &controller) {
  if (!controller) return "(null)";
  if (auto cloud = controller->cloudDeviceInfo(); cloud && !cloud->deviceJqName.empty())
    return cloud->deviceJqName;
  if (auto share = controller->shareDeviceInfo())
    if (auto first = share->showInfoArray ? share->showInfoArray->objectAtIndex(0) : nullptr)
      return first->getDeviceName();
  return "(null)";
}

std::string cloudName(const Device &device) {
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  return cloud ? cloud->deviceJqName : "(null)";
}

// Logs the device out (with every device its controller shares, when
// `withShares`), marks it offline, logs it in again and announces it. A
// device given up because its account was refused (`givenUpCode`, the
// keep-alive's last answer) is not asked again with the same password.
void offlineHandling(const Device &device, int32_t errorCode, bool withShares,
                     int32_t givenUpCode = 0) {
  auto &m = manager();
  // The logout of a function share drops its link to the controller: take
  // the controller first.
  Device control;
  if (withShares && device->isFuncShareDevice())
    if (auto share = device->shareDeviceInfo()) control = share->controlInfo.lock();
  m.syLogoutDevice(device, nullptr);
  if (auto cs = control ? control->shareDeviceInfo() : nullptr) {
    std::vector<Device> shown;
    for (int64_t i = 0; cs->showInfoArray && i < cs->showInfoArray->count(); ++i)
      if (auto d = cs->showInfoArray->objectAtIndex(static_cast<unsigned long>(i)))
        shown.push_back(d);
    for (auto &d : shown) m.syLogoutDevice(d, nullptr);
  }
  device->setLastErrorCode(errorCode);
  platform::UserInfo info{{"deviceId", device->deviceId()}};
  m.holdRefusedAccount(device, givenUpCode);
  m.loginSyncDevice(device, nullptr);
  post(zqnotice::kEventSdkExceptionCallBack, std::move(info));
}

constexpr int32_t kSdk2OfflineCode = 103;
constexpr int32_t kSdk3OfflineCode = 101200;
constexpr int32_t kSdk3AlarmType = 1544;
// A live or playback stream that brought no data within the time-out or
// that its server stopped; the record names the play handle.
constexpr int32_t kSdk3StreamEndedType = 1539;
// A stream whose sound is in a format the player cannot decode (its
// pictures play on); the record names the play handle.
constexpr int32_t kSdk3SoundUnplayableType = 1522;
// A stream whose pictures the decoder refuses (said once per stream); the
// record names the play handle. Its pane stops it and says why.
constexpr int32_t kSdk3PicturesUndecodableType = 1545;

bool isSdk3Offline(int32_t type) { return type == 0x8000 || type == 0x8003 || type == 0x8004; }

void sdk3Offline(void *lpUserID, int32_t givenUpCode) {
  auto &m = manager();
  if (auto d = m.deviceInfoByUserId1(lpUserID)) {
    auto closer = ZQAppDelegate::sharedAppDelegate().delegate();
    if (d->talkHandle() && closer) closer->closeVoiceIntercomStateByDeviceInfo(d);
    offlineHandling(d, kSdk3OfflineCode, true, givenUpCode);
    return;
  }
  if (auto d = m.deviceInfoByUserId2(lpUserID)) {
    offlineHandling(d, kSdk3OfflineCode, false, givenUpCode);
    return;
  }
  auto d = m.deviceInfoBypstLoginCBInfoSDK3(lpUserID);
  auto control = d ? ZQDeviceInfoManager::getDeviceControllerDeviceInfo(d) : nullptr;
  if (!control) {
    ZQ_CB_LOG("[DeviceLogin][SDK3.0]:no device holds userid:%p", ptr(lpUserID));
    return;
  }
  if (lpUserID && logoutSDK3(lpUserID))
    ZQ_CB_LOG("[QPLLOGIN]CopyId CallBack LogOut (%@)", controllerName(control));
  control->setPstLoginCBInfoSDK3({});
}

void sdk2Offline(int32_t lUserID) {
  auto &m = manager();
  auto d = m.deviceInfoByUserId(lUserID);
  ZQ_CB_LOG("[NVRAuthFailed:%@][DevOffLine][SDK2][dUserid:%d][dp:%p][lUserID:%d]",
            d ? d->getDeviceName() : std::string("(null)"), d ? d->userId() : 0, ptr(d.get()),
            lUserID);
  if (d) {
    offlineHandling(d, kSdk2OfflineCode, true);
    return;
  }
  auto pending = m.deviceInfoBypstLoginCBInfoSDK2(lUserID);
  auto control = pending ? ZQDeviceInfoManager::getDeviceControllerDeviceInfo(pending) : nullptr;
  if (!control) {
    ZQ_CB_LOG("[DevOffLine][SDK2]:no device holds lUserID:%d", lUserID);
    return;
  }
  if (lUserID != 0 && logoutSDK2(lUserID))
    ZQ_CB_LOG("[QPLLOGIN]CopyId CallBack LogOut SDK2(%@)", controllerName(control));
  control->setPstLoginCBInfoSDK2({});
}

}  // namespace

std::shared_ptr<platform::DispatchQueue> offlineQueue() {
  static auto queue = platform::DispatchQueue::serial("deviceOfflineQueue");
  return queue;
}

ZQAppCallbackHooks &zqAppCallbackHooks() {
  static ZQAppCallbackHooks *hooks = new ZQAppCallbackHooks();
  return *hooks;
}

void TALVEX_ExceptionCallBack(void *lpUserID, int32_t dwType, void *pHandle, void *,
                              TALVEX_EXCEPTION_OUTPUT_INFO_S *info) {
  ZQ_CB_LOG(
      "[DeviceLogin][SDK3.0]:TALVEX_ExceptionCallBack[DevOffLine],SDK3type:%d,userid:%p,"
      "handle:%p",
      dwType, ptr(lpUserID), ptr(pHandle));
  if (isSdk3Offline(dwType)) {
    ZQ_CB_LOG("[DeviceLogin][SDK3.0]:SDK3type:%d", dwType);
    // The record's value is the keep-alive's last answer.
    const int32_t givenUpCode = info != nullptr ? info->dwValue : 0;
    offlineQueue()->async([lpUserID, givenUpCode] { sdk3Offline(lpUserID, givenUpCode); });
    return;
  }
  if (dwType == kSdk3StreamEndedType) {
    // The panes know their streams by play handle: the pane of that stream
    // stops and shows the cause, from the stream client's state.
    void *play = info != nullptr ? info->pData : nullptr;
    if (play == nullptr) return;
    post(zqnotice::kEventAlarmMessageExceptionCallback,
         {{"handle", platform::stringWithFormat(
                         "%lld", static_cast<long long>(reinterpret_cast<intptr_t>(play)))},
          {"alarmType", std::to_string(kSdk3StreamEndedType)},
          {"state", std::to_string(info->dwParam[1])}});
    return;
  }
  if (dwType == kSdk3SoundUnplayableType || dwType == kSdk3PicturesUndecodableType) {
    // Sound that cannot be decoded: the pane of that stream keeps playing
    // and tells whoever hears it. Pictures: the pane says why it shows none.
    void *play = info != nullptr ? info->pData : nullptr;
    if (play == nullptr) return;
    post(zqnotice::kEventAlarmMessageExceptionCallback,
         {{"handle", platform::stringWithFormat(
                         "%lld", static_cast<long long>(reinterpret_cast<intptr_t>(play)))},
          {"alarmType", std::to_string(dwType)}});
    return;
  }
  if (dwType == kSdk3AlarmType)
    post(zqnotice::kEventAlarmMessageExceptionCallback,
         {{"handle", platform::stringWithFormat(
                         "%lld", static_cast<long long>(reinterpret_cast<intptr_t>(lpUserID)))},
          {"alarmType", std::to_string(kSdk3AlarmType)}});
}

void VEXTAL_ExceptionCallBack(uint32_t dwType, int32_t lUserID, int32_t, void *) {
  if (dwType != 0x8000) return;
  offlineQueue()->async([lUserID] { sdk2Offline(lUserID); });
}

void VEXTAL_AlarmMessCallBack(int32_t lUserID, uint32_t dwChannelID, void *, uint32_t) {
  auto d = manager().deviceInfoByUserId(lUserID);
  if (!d) {
    ZQ_CB_LOG("[Alarm][AlarmMessCallBack] => [lUserID:%d][dwChannelID:%d][Device does not exist]",
              lUserID, dwChannelID);
    return;
  }
  if (!d->isDeviceSDKLoggedIn()) {
    ZQ_CB_LOG("[Alarm][AlarmMessCallBack] => [DN:%@][Device is offline]", d->getDeviceName());
    return;
  }
  auto alarms = zqCloudAccountServices().alarms;
  if (!alarms) return;
  zqCloudAccountServices().background([alarms, d] {
    alarms->queryAlarmSettingWithDeviceName("", [alarms, d](bool ok) {
      if (ok)
        alarms->queryAlarmEventAndPostNoticeWithDevice(d);
      else
        ZQ_CB_LOG(
            "[Alarm][AlarmMessCallBack] => [DN:%@][Query Alert Advanced Configuration Failed]",
            d->getDeviceName());
    });
  });
}

void TALVEX_SwitchTurnCallBack(void *lpCloudUserID, tagTALVEXDevLoginCBInfo *pInfo, void *) {
  if (!pInfo) return;
  ZQSdk3LoginCBInfo sdk3;
  sdk3.lpUserID = pInfo->lpUserID;
  sdk3.szDevIP = zqfacade::fieldText(pInfo->szDevIP, sizeof pInfo->szDevIP);
  sdk3.szName = zqfacade::fieldText(pInfo->szName, sizeof pInfo->szName);
  sdk3.dwDevPort = static_cast<uint32_t>(pInfo->dwDevPort);
  auto &m = manager();
  auto d = lpCloudUserID ? m.cloudDeviceInfoByDeviceJqName(sdk3.szName, ZQDeviceKind::SDK3)
                         : m.deviceInfoByregCode(sdk3.szName);
  auto control = d ? ZQDeviceInfoManager::getDeviceControllerDeviceInfo(d) : nullptr;
  ZQ_CB_LOG("[QPLLOGIN]CallBack P2P SDK3 = %@ %s(%@)", controllerName(control), sdk3.szName,
            cloudName(d));
  // Without a device the switch only ends the orphaned new login.
  switchTurn(sdk3, ZQSdk2LoginCBInfo{}, lpCloudUserID, control);
}

void VEXTAL_CloudLoginCallBack(int32_t, tagVEXTALDevLoginCBInfo *pstInfo, void *pvUser) {
  if (!pstInfo) return;
  ZQSdk2LoginCBInfo sdk2;
  sdk2.lpUserID = pstInfo->lpUserID;
  sdk2.szDevIP = zqfacade::fieldText(pstInfo->szDevIP, sizeof pstInfo->szDevIP);
  sdk2.szName = zqfacade::fieldText(pstInfo->szName, sizeof pstInfo->szName);
  sdk2.dwDevPort = pstInfo->dwDevPort;
  auto d = manager().cloudDeviceInfoByDeviceJqName(sdk2.szName, ZQDeviceKind::SDK2);
  if (!d) {
    ZQ_CB_LOG("[QPLLOGIN]CallBack P2P SDK2 = %@ %s", std::string("(null)"), sdk2.szName);
    switchTurn(ZQSdk3LoginCBInfo{}, sdk2, pvUser, nullptr);
    return;
  }
  // Two switches of one device never overlap.
  d->sdk2SwitchLock.lock();
  auto control = ZQDeviceInfoManager::getDeviceControllerDeviceInfo(d);
  ZQ_CB_LOG("[QPLLOGIN]CallBack P2P SDK2 = %@ %s", controllerName(control), sdk2.szName);
  switchTurn(ZQSdk3LoginCBInfo{}, sdk2, pvUser, control);
  d->sdk2SwitchLock.unlock();
}

void VEXTAL_AppLogCallBack(int32_t lResult, const char *pcFile, int32_t lLine, const char *pcText) {
  std::string file = pcFile ? pcFile : "";
  if (auto slash = file.rfind('/'); slash != std::string::npos) file = file.substr(slash + 1);
  ZQ_CB_LOG("SDK2:ulRet:%d %s %d %s \n", lResult, file, lLine, std::string(pcText ? pcText : ""));
}

}  // namespace zqappcb

void ZQAppDelegate::setSDKCallBack() {
  using namespace zqappcb;
  if (ZQTalvexSDK::setSwitchTurn(&zqappcb::TALVEX_SwitchTurnCallBack) != 0)
    APP_LOG_INFO("[SDK3.0]:TALVEX_SetSwitchTurnCallBack failed");
  if (VEXTAL_SetExceptionCallBack(0, nullptr, &zqappcb::VEXTAL_ExceptionCallBack, nullptr) != 1)
    APP_LOG_INFO("VEXTAL_SetExceptionCallBack failed");
  if (VEXTAL_SetAlarmCallBack(&zqappcb::VEXTAL_AlarmMessCallBack) != 1)
    APP_LOG_INFO("VEXTAL_SetAlarmCallBack failed");
  if (ZQTalvexSDK::setExceptionCBSDK3(&zqappcb::TALVEX_ExceptionCallBack) != 0)
    APP_LOG_INFO("[SDK3.0]:TALVEX_SetExceptionCallBack failed");
  if (VEXTAL_SetAppLogCallBack(&zqappcb::VEXTAL_AppLogCallBack) != 1)
    APP_LOG_INFO("VEXTAL_SetAppLogCallBack failed");
  if (VEXTAL_SetCloudLoginCallBack(&zqappcb::VEXTAL_CloudLoginCallBack, nullptr) != 1)
    APP_LOG_INFO("VEXTAL_SetCloudLoginCallBack failed");
}
