// What the ZEZE device object's stream-address and cloud slots need besides
// the device object itself: the cloud SDK functions they call, replaceable
// because the device SDK does not link the cloud SDK, and the credential
// state of the calling thread's last live address.
#pragma once

#include <cstdint>

#include "cloud/api/skyhaven_api.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

// The cloud SDK functions the device object calls. The built-in set fails
// every call (FALSE, null, last error -1) until a build or a test installs
// the real or a fake one.
// The BOOL members would be read as calls and split:
// clang-format off
struct CZezeCloudCalls {
  INT32 (*getLastError)();
  BOOL (*getLiveID)(void *lpUserID, UINT32 dwChannelID, UINT32 dwSID, UINT32 dwCM, UINT32 dwLMC,
                    char *pszSerialNum, char *pszLiveID, UINT32 *pdwLiveModeServer);
  BOOL (*addKeepAlivePullStreamParam)(void *lpUserID, char *pszRequestId, char *pszLiveId);
  BOOL (*getDeviceNatInfo)(void *lpUserID, char *pszDeviceName, INT32 dwNatQueryType,
                           INT32 dwNatQueryOption, tagSKYHAVENDevNatInfo *pstNatInfo);
  void *(*findVideoTimeList)(void *lpUserID, tagSKYHAVENFindVideoTimeCond *pstCond,
                             char *pszSerialNum);
  BOOL (*getVideoM3u8Info)(void *lpUserID, tagSKYHAVENFindVideoTimeCond *pstCond,
                           char *pszSerialNum, tagSKYHAVENVideoM3u8Info *pstVideoInfo);
};
// clang-format on

// Installs `calls` (copied; a null member keeps the built-in failing one)
// and returns the set in use before. Null restores the built-in set. Meant
// for start-up and tests, not while cloud slots run.
CZezeCloudCalls SetZezeCloudCalls(const CZezeCloudCalls *calls);

// The set in use, and the singleton's cloud login and pull-stream locks
// (stand-ins without a singleton), for the other device objects that call
// the cloud SDK through the same set.
CZezeCloudCalls ZezeCloudCallsInUse();
JRWLock &ZezeCloudLoginLock();
JRWLock &ZezeCloudStreamLock();

// Credentials of the live address the calling thread got last from a ZEZE
// device object: 1 when they are ready for use (decoded from the RSA form,
// or the plain form's clear texts), 0 when they still need decoding. Per thread, so that live
// starts of other devices on other threads cannot change what this caller sees.
int32_t ZezeLiveCredDecoded();
// Sets what ZezeLiveCredDecoded tells the calling thread: for the other
// device objects whose live addresses fall back to a ZEZE request.
void SetZezeLiveCredDecoded(int32_t decoded);

}  // namespace ns_RirIRE
