// Hand-written types the device operations' parameter lists use beside the
// records: callback types and the classes passed by address.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/records/talvex_records.h"
#include "sdk/base/login_info.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

// Callbacks a device object stores for the event dispatch; the dispatcher
// decides what the buffer holds, the device only keeps the pointers.
using TALVEXAlarmCallBack = void (*)(int32_t dwCommand, void *lpUserID, char *pBuf,
                                     uint32_t dwBufLen, void *pUserData);
using TALVEXAlarmCallBackV30 = void (*)(int32_t dwCommand, void *lpUserID, char *pBuf,
                                        uint32_t dwBufLen, void *pUserData);
using TALVEXEventCallBack = void (*)(void *lpUserID, int32_t dwType, void *pData, uint32_t dwLen,
                                     void *pUserData);
using TALVEXPersonVerifyCallBack = void (*)(void *lpUserID, void *pstInfo, void *pUserData);
using TALVEXPersonCallBack = void (*)(void *lpUserID, void *pstInfo, void *pUserData);

}  // namespace ns_RirIRE
