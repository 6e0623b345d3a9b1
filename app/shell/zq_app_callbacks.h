#pragma once
// The six callbacks both device SDKs report into the app through, registered
// once at launch (`ZQAppDelegate::setSDKCallBack`). They run on the SDKs'
// threads and keep no state; a device that dropped out is logged out and in
// again on a serial queue of its own, in the order the reports came, so
// that a 20 s login never holds an SDK's report thread. The names are the
// SDKs' callback type names, hence their own namespace.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/dispatch.h"
#include "sdk/api/talvex_sdk_api.h"
#include "vextal/base/vextal_sdk_api.h"

namespace zqappcb {

// (cloud user handle or null for a registration code, the new login, unused)
void TALVEX_SwitchTurnCallBack(void *lpCloudUserID, tagTALVEXDevLoginCBInfo *pInfo,
                               void *pUserData);
void VEXTAL_ExceptionCallBack(uint32_t dwType, int32_t lUserID, int32_t lHandle, void *pUser);
// The alarm's content is not read: the device's new events are fetched.
void VEXTAL_AlarmMessCallBack(int32_t lUserID, uint32_t dwChannelID, void *pvData, uint32_t ulLen);
void TALVEX_ExceptionCallBack(void *lpUserID, int32_t dwType, void *pHandle, void *pUserData,
                              TALVEX_EXCEPTION_OUTPUT_INFO_S *pstOutputInfo);
void VEXTAL_AppLogCallBack(int32_t lResult, const char *pcFile, int32_t lLine, const char *pcText);
void VEXTAL_CloudLoginCallBack(int32_t lUserID, tagVEXTALDevLoginCBInfo *pstInfo, void *pvUser);

// The queue the offline handling runs on (serial, in report order).
std::shared_ptr<platform::DispatchQueue> offlineQueue();

// What the callbacks end or hand over besides the device manager; tests
// replace them and put back a default. Empty members: the SDKs and the
// login switch.
struct ZQAppCallbackHooks {
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  // YES when the SDK ended the login.
  std::function<bool(void *handle)> logoutSDK3;
  std::function<bool(int32_t handle)> logoutSDK2;
  std::function<void(const ZQSdk3LoginCBInfo &, const ZQSdk2LoginCBInfo &, void *lpCloudUserID,
                     const Device &controller)>
      switchTurn;
};
ZQAppCallbackHooks &zqAppCallbackHooks();

}  // namespace zqappcb
