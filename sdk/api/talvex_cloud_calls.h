// The cloud SDK functions the cloud account login, the cloud device lists,
// the login manager and its login threads, the logout and the SDK's start
// and clean-up call. They are reached through a replaceable set: the
// built-in one fails every call (FALSE or null, last error -1) until
// TALVEX_Init installs the cloud SDK's own functions, or a test a fake.
#pragma once

#include <cstdint>

#include "cloud/api/skyhaven_api.h"

namespace ns_RirIRE {

// The BOOL members would be read as calls and split:
// clang-format off
struct CTalvexCloudCalls {
  BOOL (*init)();
  BOOL (*cleanup)();
  BOOL (*setClientID)(char *pszClientID);
  INT32 (*getLastError)();
  void *(*login)(tagSKYHAVENAccountInfo *pstAccountInfo);
  BOOL (*logout)(void *lpUserID);
  BOOL (*getDeviceNatInfo)(void *lpUserID, char *pszDeviceName, INT32 dwNatQueryType,
                           INT32 dwNatQueryOption, tagSKYHAVENDevNatInfo *pstNatInfo);
  void *(*connect)(void *lpUserID, char *pszDeviceName, UINT32 dwNetworkMode, UINT32 dwReserved,
                   UINT32 bSkipNatProbe, tagSKYHAVENDevNatInfo *pstNatInfo,
                   tagSKYHAVENConnectInfo *pstConnInfo);
  BOOL (*disconnect)(void *lpConnHandle);
  BOOL (*cleanKeepAlivePullStreamParam)(void *lpUserID);
  BOOL (*getNatIP)(void *lpUserID, char *pszStunIp, char *pszIPAddr, INT32 *pdwPort);
  void *(*findCloudDevList)(void *lpUserID);
  BOOL (*findNextDevInfo)(void *lpFindHandle, tagSKYHAVENDevInfo *pstDevInfo);
  BOOL (*findCloseDevList)(void *lpFindHandle);
  BOOL (*setT2UPayLoad)(UINT32 dwPayload);
};
// clang-format on

// Installs `calls` (copied; a null member keeps the built-in failing one)
// and returns the set in use before. Null restores the built-in set. Meant
// for start-up and tests, not while cloud logins run.
CTalvexCloudCalls SetTalvexCloudCalls(const CTalvexCloudCalls *calls);
// The set in use.
CTalvexCloudCalls TalvexCloudCalls();

// The device SDK's code for a cloud SDK code (the cloud-to-SDK error
// table); -1 when the table has no row for it.
int32_t ConvertCloudError(int32_t cloudError);

// Installs the cloud SDK's own functions in every set the device SDK keeps
// (this one, the device objects' cloud slots, the live view's pull streams
// and the DDNS query). A build without the cloud SDK installs nothing.
void InstallCloudSdkCalls();

}  // namespace ns_RirIRE
