// The cloud SDK's pull-stream functions that the live view start and stop
// call. The device SDK does not link the cloud SDK, so they are reached
// through a replaceable set; the built-in one fails every call (FALSE, last
// error -1) until a build or a test installs the real or a fake one.
#pragma once

#include <cstdint>

#include "cloud/api/skyhaven_api.h"

namespace ns_RirIRE {

struct CTalvexMediaCloudCalls {
  INT32 (*getLastError)();
  // Request ID buffer of 260 bytes.
  BOOL (*startPullStream)(void *lpUserID, char *pszLiveID, char *pszClientID, char *pszRequestID);
  // URL type 1: the RTMP pull address; URL buffer of 260 bytes.
  BOOL (*getRtmpUrl)(void *lpUserID, char *pszLiveID, INT32 dwUrlType, char *pszUrl);
  BOOL (*getPushStreamStatus)(void *lpUserID, char *pszLiveID, INT32 *pdwStatus);
  BOOL (*stopPullStream)(void *lpUserID, char *pszLiveID, char *pszRequestID);
  BOOL (*deleteKeepAlivePullStreamParam)(void *lpUserID, char *pszRequestID);
};

// Installs `calls` (copied; a null member keeps the built-in failing one)
// and returns the set in use before. Null restores the built-in set. Meant
// for start-up and tests, not while live views start or stop.
CTalvexMediaCloudCalls SetTalvexMediaCloudCalls(const CTalvexMediaCloudCalls *calls);

}  // namespace ns_RirIRE
