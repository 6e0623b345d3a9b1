// The media registry's insert and remove for the flat media functions, the
// log form of stream URLs, and the replaceable cloud pull-stream calls.
#include "sdk/api/talvex_media_cloud.h"
#include "sdk/api/talvex_media_internal.h"
#include "sdk/base/address.h"

namespace ns_RirIRE {

bool InsertMediaHandle(CNetMedia *media) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) {
    media->ReleaseRef();
    SetTalvexLastError(-1);
    return false;
  }
  CWriteLockGuard guard(sdk->m_mediaLock);
  sdk->m_mapMedia[media] = media;
  return true;
}

CNetMedia *TakeMediaHandle(void *lpPlayHandle) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr || lpPlayHandle == nullptr) return nullptr;
  CWriteLockGuard guard(sdk->m_mediaLock);
  auto it = sdk->m_mapMedia.find(static_cast<CNetMedia *>(lpPlayHandle));
  if (it == sdk->m_mapMedia.end()) return nullptr;
  CNetMedia *media = it->first;
  sdk->m_mapMedia.erase(it);
  return media;
}

void DropMediaHandle(CNetMedia *media) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk != nullptr) {
    sdk->releaseMediaRef(media);
  } else if (media != nullptr) {
    media->ReleaseRef();
  }
}

CNetMedia *TalvexTakeSession(const char *function, void *lpPlayHandle) {
  if (!TalvexCheckPtr(function, lpPlayHandle, "lpPlayHandle")) return nullptr;
  CNetMedia *media = TakeMediaHandle(lpPlayHandle);
  if (media == nullptr) {
    TalvexFail(function, kTalvexErrNoPlayHandle, "Not find the play handle : %p", lpPlayHandle);
  }
  return media;
}

std::nullptr_t TalvexDropNewSession(CNetMedia *media) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk != nullptr) sdk->eraseMediaHandle(media);
  return nullptr;
}

// ---- cloud pull-stream calls ----
namespace {

INT32 noCloudLastError() { return -1; }
BOOL noStartPullStream(void *, char *, char *, char *) { return 0; }
BOOL noGetRtmpUrl(void *, char *, INT32, char *) { return 0; }
BOOL noGetPushStreamStatus(void *, char *, INT32 *) { return 0; }
BOOL noStopPullStream(void *, char *, char *) { return 0; }
BOOL noDeleteKeepAlive(void *, char *) { return 0; }

constexpr CTalvexMediaCloudCalls kNoCloud = {noCloudLastError, noStartPullStream,
                                             noGetRtmpUrl,     noGetPushStreamStatus,
                                             noStopPullStream, noDeleteKeepAlive};
JRWLock g_cloudCallsLock;
CTalvexMediaCloudCalls g_cloudCalls = kNoCloud;

}  // namespace

CTalvexMediaCloudCalls TalvexMediaCloudCalls() {
  CReadLockGuard guard(g_cloudCallsLock);
  return g_cloudCalls;
}

CTalvexMediaCloudCalls SetTalvexMediaCloudCalls(const CTalvexMediaCloudCalls *calls) {
  CWriteLockGuard guard(g_cloudCallsLock);
  const CTalvexMediaCloudCalls before = g_cloudCalls;
  CTalvexMediaCloudCalls next = kNoCloud;
  if (calls != nullptr) {
    if (calls->getLastError) next.getLastError = calls->getLastError;
    if (calls->startPullStream) next.startPullStream = calls->startPullStream;
    if (calls->getRtmpUrl) next.getRtmpUrl = calls->getRtmpUrl;
    if (calls->getPushStreamStatus) next.getPushStreamStatus = calls->getPushStreamStatus;
    if (calls->stopPullStream) next.stopPullStream = calls->stopPullStream;
    if (calls->deleteKeepAlivePullStreamParam)
      next.deleteKeepAlivePullStreamParam = calls->deleteKeepAlivePullStreamParam;
  }
  g_cloudCalls = next;
  return before;
}

}  // namespace ns_RirIRE
