// Hands the cloud SDK's own functions to every set the device SDK reaches
// them through. Without the cloud SDK in the build there is nothing to
// install, and every cloud call keeps failing as the cloud SDK does when its
// service cannot be reached.
#include "sdk/api/talvex_cloud_calls.h"

#ifdef TALVEX_HAVE_CLOUD_SDK
#include "sdk/api/talvex_media_cloud.h"
#include "sdk/service/keep_alive_thread.h"
#include "sdk/zeze/net_zeze_media.h"
#include "sdk/zeze/zeze_domain.h"
#endif

namespace ns_RirIRE {

#ifdef TALVEX_HAVE_CLOUD_SDK
namespace {

// Adapts the signed URL type of the media set's slot to the unsigned parameter of the cloud SDK; a
// function pointer would not convert by itself.
BOOL getRtmpUrl(void *lpUserID, char *pszLiveID, INT32 dwUrlType, char *pszUrl) {
  return SKYHAVEN_GetRtmpUrl(lpUserID, pszLiveID, static_cast<UINT32>(dwUrlType), pszUrl);
}
// The status goes through a local because the two sides differ in signedness. The caller's value
// is written only on success, so it stays as it was after a failure, and a null pdwStatus is
// accepted.
BOOL getPushStreamStatus(void *lpUserID, char *pszLiveID, INT32 *pdwStatus) {
  UINT32 status = 0;
  const BOOL ok = SKYHAVEN_GetPushStreamStatus(lpUserID, pszLiveID, &status);
  if (ok != 0 && pdwStatus != nullptr) *pdwStatus = static_cast<INT32>(status);
  return ok;
}

int keepAlivePullStream(void *lpUserID, char *pszClientId, uint32_t *pdwNextDelay) {
  return SKYHAVEN_KeepAlivePullStream(lpUserID, pszClientId, pdwNextDelay);
}

}  // namespace

// Each set is value-initialised first, so a slot without an assignment is null; in the first set a
// null slot ends up as the failing stub.
void InstallCloudSdkCalls() {
  CTalvexCloudCalls calls{};
  calls.init = SKYHAVEN_Init;
  calls.cleanup = SKYHAVEN_Cleanup;
  calls.setClientID = SKYHAVEN_SetClientID;
  calls.getLastError = SKYHAVEN_GetLastError;
  calls.login = SKYHAVEN_Login;
  calls.logout = SKYHAVEN_Logout;
  calls.getDeviceNatInfo = SKYHAVEN_GetDeviceNatInfo;
  calls.connect = SKYHAVEN_Connect;
  calls.disconnect = SKYHAVEN_Disconnect;
  calls.cleanKeepAlivePullStreamParam = SKYHAVEN_CleanKeepAlivePullStreamParam;
  calls.getNatIP = SKYHAVEN_GetNatIP;
  calls.findCloudDevList = SKYHAVEN_FindCloudDevList;
  calls.findNextDevInfo = SKYHAVEN_FindNextDevInfo;
  calls.findCloseDevList = SKYHAVEN_FindCloseDevList;
  calls.setT2UPayLoad = SKYHAVEN_SetT2UPayLoad;
  SetTalvexCloudCalls(&calls);

  CZezeCloudCalls zeze{};
  // The sets are independent although they share functions: SKYHAVEN_GetLastError goes into three
  // of them and SKYHAVEN_GetDeviceNatInfo into two. Replacing one set later, as a test does with
  // SetTalvexCloudCalls, leaves the others as installed here.
  zeze.getLastError = SKYHAVEN_GetLastError;
  zeze.getLiveID = SKYHAVEN_GetLiveID;
  zeze.addKeepAlivePullStreamParam = SKYHAVEN_AddKeepAlivePullStreamParam;
  zeze.getDeviceNatInfo = SKYHAVEN_GetDeviceNatInfo;
  zeze.findVideoTimeList = SKYHAVEN_FindVideoTimeList;
  zeze.getVideoM3u8Info = SKYHAVEN_GetVideoM3u8Info;
  SetZezeCloudCalls(&zeze);

  CTalvexMediaCloudCalls media{};
  media.getLastError = SKYHAVEN_GetLastError;
  media.startPullStream = SKYHAVEN_StartPullStream;
  media.getRtmpUrl = getRtmpUrl;
  media.getPushStreamStatus = getPushStreamStatus;
  media.stopPullStream = SKYHAVEN_StopPullStream;
  media.deleteKeepAlivePullStreamParam = SKYHAVEN_DeleteKeepAlivePullStreamParam;
  SetTalvexMediaCloudCalls(&media);

  SetDdnsQueryFunction(SKYHAVEN_GetDDNSInfo);
  SetRtmpKeepAliveCall(keepAlivePullStream);
}
#else
// Defined even here so that callers need no build switch. It leaves the current set alone, be it
// the stubs or a fake.
void InstallCloudSdkCalls() {}
#endif

}  // namespace ns_RirIRE
