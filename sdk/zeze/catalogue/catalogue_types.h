// Hand-written types the device operations' parameter lists use beside the
// records: callback types and the classes passed by address.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_display_scene_records.h"
#include "sdk/records/talvex_ipm_records.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/base/login_info.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

// Callbacks a device object stores for the event dispatch: the caller's
// alarm callbacks of each generation (their types are the public ones), and
// the record callbacks of the person pushes.
using TALVEXAlarmCallBack = TALVEX_AlarmMessCallBack;
using TALVEXAlarmCallBackV2 = TALVEX_AlarmMessCallBack_V2;
using TALVEXAlarmCallBackV30 = TALVEX_AlarmMessCallBack_V30;
using TALVEXEventCallBack = void (*)(void *lpUserID, int32_t dwType, void *pData, uint32_t dwLen,
                                     void *pUserData);
using TALVEXPersonVerifyCallBack = void (*)(void *lpUserID, tagTALVEXPersonVerification *pstInfo,
                                            void *pUserData);
using TALVEXPersonCallBack = void (*)(void *lpUserID, tagTALVEXPersonEventInfo *pstInfo,
                                      void *pUserData);

}  // namespace ns_RirIRE
