// Live view: start a channel's stream directly over RTSP or through the
// cloud's distribution over RTMP, and stop it.
#include <cstring>
#include <string>

#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_media_cloud.h"
#include "sdk/api/talvex_media_internal.h"
#include "sdk/base/address.h"
#include "sdk/base/call_deadline.h"
#include "sdk/base/login_info.h"
#include "sdk/base/encoding.h"
#include "sdk/base/url.h"
#include "sdk/zeze/net_zeze_media.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kErrNoLiveID = 46;
constexpr int32_t kErrNoRtmpUrl = 20009;
constexpr int32_t kErrPushStatus = 20010;
constexpr int32_t kErrPullStreamStart = 20011;
constexpr int32_t kErrCtrl = 2001;
constexpr int32_t kCloudFluency = 4;
constexpr size_t kCloudTextSize = 260;
// The stream URL part searched for the straight-connection mark.
constexpr size_t kStraightSearchLen = 511;

enum class LiveKind { kRealPlay, kByUrl, kByUrlV30 };

const char *kindName(LiveKind kind) {
  switch (kind) {
    case LiveKind::kRealPlay: return "TALVEX_RealPlay";
    case LiveKind::kByUrl: return "TALVEX_FastRealPlayByUrl";
    case LiveKind::kByUrlV30: return "TALVEX_FastRealPlayByUrl_V30";
  }
  return "";
}

// The pull stream a live start asked the cloud for; stopped again by any
// later failure of the start, kept (and handed to the session) on success.
struct PullStream {
  CZevAdoice *device = nullptr;
  char szLiveID[kCloudTextSize] = {};
  char szRequestID[kCloudTextSize] = {};
  bool started = false;

  void stop() {
    if (!started) return;
    started = false;
    const CTalvexMediaCloudCalls calls = TalvexMediaCloudCalls();
    CSingleObject *sdk = GetSingleObject();
    void *user = device->getCloudHandle();
    if (sdk != nullptr) {
      CReadLockGuard guard(sdk->m_cloudLoginLock);
      calls.stopPullStream(user, szLiveID, szRequestID);
    } else {
      calls.stopPullStream(user, szLiveID, szRequestID);
    }
  }
};

// Reads one cloud value under the cloud lock (read side).
template <typename F>
BOOL underCloudLock(F &&call) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return call();
  CReadLockGuard guard(sdk->m_cloudLoginLock);
  return call();
}

int32_t decideStreamMode(const tagTALVEXPreviewInfo *p) {
  if (p->dwLiveMode != 0) return p->dwLiveMode == 1 ? 1 : 0;
  if (p->dwDistributeStatus == 0) return 0;
  // Only bit 0 counts; the byte is read as it is, whatever a caller put there.
  uint8_t raw = 0;
  std::memcpy(&raw, &p->bAllowDistribution, 1);
  return (raw & 1) != 0 ? 1 : 0;
}

// Cloud set-up of a start in stream mode 1. 0 with `streamMode` possibly
// switched to 0 (the cloud serves this stream directly) and, in mode 1, the
// RTMP address in `url`; otherwise the start's error code (already logged).
int32_t cloudSetUp(LiveKind kind, void *lpUserID, CZevAdoice *device, const tagTALVEXPreviewInfo *p,
                   PullStream &pull, int32_t &streamMode, std::string &url) {
  const char *fn = kindName(kind);
  const CTalvexMediaCloudCalls calls = TalvexMediaCloudCalls();
  int32_t liveModeServer = 4;
  const int32_t rc = device->getCloudLiveID(p->dwChannelID, p->dwStreamType, p->dwLiveMode,
                                            pull.szLiveID, &liveModeServer);
  if (rc != 0) {
    if (kind == LiveKind::kByUrlV30) {
      TalvexLog(4, fn, "Get live ID fail, retcode : %d, UserID :%p", rc, lpUserID);
    } else {
      TalvexLog(4, fn, "Get live ID fail, GetLastError : %d, UserID :%p", calls.getLastError(),
                lpUserID);
    }
    return kErrNoLiveID;
  }
  void *cloudUser = device->getCloudHandle();
  CSingleObject *sdk = GetSingleObject();
  std::string clientID = sdk != nullptr ? sdk->getClientID() : std::string();
  const BOOL started = underCloudLock([&] {
    return calls.startPullStream(cloudUser, pull.szLiveID, clientID.data(), pull.szRequestID);
  });
  if (!started) {
    TalvexLog(4, fn, "Start pull stream fail, retcode : %d, UserID :%p", started, lpUserID);
    return kErrPullStreamStart;
  }
  pull.szRequestID[kCloudTextSize - 1] = '\0';
  pull.started = true;
  if (liveModeServer != 4) streamMode = 0;
  if (streamMode != 1) return 0;

  char szUrl[kCloudTextSize] = {};
  const BOOL gotUrl =
      underCloudLock([&] { return calls.getRtmpUrl(cloudUser, pull.szLiveID, 1, szUrl); });
  if (!gotUrl) {
    pull.stop();
    TalvexLog(4, fn, "Get RTMP Url fail, retcode : %d, UserID :%p", gotUrl, lpUserID);
    return kind == LiveKind::kByUrlV30 ? kErrCtrl : kErrNoRtmpUrl;
  }
  szUrl[kCloudTextSize - 1] = '\0';
  url = szUrl;
  // The pull address carries the stream key and may carry an access token:
  // only server and application are logged.
  TalvexLog(4, fn, "Get RTMP Url, userID : %p, szUrl : %s", lpUserID,
            UrlForLog(url, UrlLogPath::kFirstSegment).c_str());

  INT32 status = 0;
  const BOOL gotStatus =
      underCloudLock([&] { return calls.getPushStreamStatus(cloudUser, pull.szLiveID, &status); });
  if (!gotStatus) {
    pull.stop();
    TalvexLog(4, fn, "Get Push stream status fail, retcode : %d, UserID :%p", gotStatus, lpUserID);
    return kind == LiveKind::kByUrlV30 ? kErrCtrl : kErrPushStatus;
  }
  if (status > 3 || status < 1) {
    pull.stop();
    TalvexLog(4, fn, "Get Push stream status %d, UserID :%p", status, lpUserID);
    return kErrPushStatus;
  }
  TalvexLog(4, fn, "Get Push stream status , UserID :%p, dwStatus : %d", lpUserID, status);
  if (status == 3) {
    device->triggerCloudDistribute();
    if (kind == LiveKind::kRealPlay) {
      TalvexLog(4, fn, "trigger Cloud Distribute, UserID :%p", lpUserID);
    } else {
      TalvexLog(4, fn, "trigger Cloud Distribute, UserID :%p, ", lpUserID);
    }
  }
  return 0;
}

// Credentials and host of a direct address (by channel and the V30 by-URL
// start): fallback to the login's, decoding, the mapped host, then the
// credentials into the URL and the straight-connection mark.
void prepareDirectUrl(const char *fn, CZevAdoice *device, const CLoginInfo &info,
                      tagTALVEXPreviewInfo *p, std::string &user, std::string &password,
                      std::string &url) {
  if (user.empty() || password.empty()) {
    user = info.m_strUserName;
    if (info.m_dwConnectMode != 0) {
      device->getDynamicPasswd(password);
    } else {
      password = info.m_strPassword;
    }
  } else if (ZezeLiveCredDecoded() == 0) {
    std::string plainUser, plainPassword;
    Base64DecodeToString(user, plainUser);
    Base64DecodeToString(password, plainPassword);
    user = plainUser;
    password = plainPassword;
  }
  if (info.m_dwConnectMode >= 2 && info.m_dwConnectMode <= 4) {
    // An IPv6 host goes in brackets, or its port would read as part of it.
    const int32_t v6 = info.m_strServerIP.find(':') != std::string::npos ? 1 : 0;
    url = ReplaceUrlHostPort(url, info.m_strServerIP, v6, static_cast<int32_t>(info.m_dwRtspPort));
  }
  Replace2RtspUrl(user, password, url);
  if (url.substr(0, kStraightSearchLen).find("straight") != std::string::npos) {
    p->dwLinkMode = 0;
    TalvexLog(2, fn, "Direct connection first, Proto : %d", p->dwLinkMode);
  }
  TalvexLog(4, fn,
            "Start Real play, UserID :%p, IP: %s, chl : %d, streamID:%d, rtsp port : %d, "
            "dwNetWorkMode = %d",
            static_cast<void *>(device), info.m_strServerIP.c_str(), p->dwChannelID,
            p->dwStreamType, static_cast<int32_t>(info.m_dwRtspPort),
            static_cast<int32_t>(info.m_dwConnectMode));
}

void *startLive(LiveKind kind, void *lpUserID, const char *pszUrl, const char *pszUserName,
                const char *pszPassword, tagTALVEXPreviewInfo *p,
                fPlayDataCallBack cbPlayDataCallBack, void *lpUserData) {
  const char *fn = kindName(kind);
  // The caller waits for the stream-address requests and the RTSP session's
  // requests together: one deadline over all of them.
  const CCallDeadline deadline(GetNetworkParam().getCallDeadlineMs());
  if (!TalvexCheckPtr(fn, lpUserID, "lpUserID")) return nullptr;
  if (kind != LiveKind::kRealPlay && !TalvexCheckPtr(fn, pszUrl, "pszUrl")) return nullptr;
  if (!TalvexCheckPtr(fn, p, "pstPreviewInfo")) return nullptr;
  CTalvexDeviceGuard holder(lpUserID, fn);
  CZevAdoice *device = holder.get();
  if (device == nullptr) return nullptr;
  const CLoginInfo info = device->getLoginInfo();
  int32_t streamMode = decideStreamMode(p);
  TalvexLog(4, fn, "dwStreamMode :%d", streamMode);

  std::string url;
  PullStream pull;
  pull.device = device;
  if (streamMode == 1) {
    const int32_t rc = cloudSetUp(kind, lpUserID, device, p, pull, streamMode, url);
    if (rc != 0) {
      SetTalvexLastError(rc);
      return nullptr;
    }
  }
  if (streamMode == 0) {
    if (kind == LiveKind::kRealPlay) {
      std::string user, password;
      const int32_t rc = device->getLivingStreamUrl(p, url, user, password);
      if (rc != 0) {
        TalvexFail(fn, rc,
                   "Get stream url fail, retcode : %d, userID : %p, chl : %d, stream type : %d", rc,
                   lpUserID, p->dwChannelID, p->dwStreamType);
        // A pull stream nobody will play or keep alive is given back.
        pull.stop();
        return nullptr;
      }
      prepareDirectUrl(fn, device, info, p, user, password, url);
    } else if (kind == LiveKind::kByUrlV30) {
      url = pszUrl;
      std::string user = pszUserName != nullptr ? pszUserName : "";
      std::string password = pszPassword != nullptr ? pszPassword : "";
      prepareDirectUrl(fn, device, info, p, user, password, url);
    } else {
      url = pszUrl;
      Replace2RtspUrl(info.m_strUserName, info.m_strPassword, url);
      TalvexLog(4, fn, "Start Real play, UserID :%p, chl : %d, StreamMode:%d, dwStreamType: %d",
                lpUserID, p->dwChannelID, streamMode, p->dwStreamType);
    }
  }

  CNetMedia *media = new CNetMedia();
  media->setDeviceType(static_cast<int32_t>(info.m_dwDeviceType));
  media->setDeviceHandle(lpUserID);
  media->setPlainBasicAllowed(info.m_bPlainBasicAllowed);
  media->setChannelID(p->dwChannelID);
  media->setPlayMode(kMediaPlayModeLive);
  media->setStreamMode(streamMode);
  if (kind != LiveKind::kRealPlay) media->setFastPlay(true);
  if (!InsertMediaHandle(media)) {
    pull.stop();
    return nullptr;
  }

  int32_t fluency = 0;
  if (kind == LiveKind::kByUrlV30) {
    fluency = streamMode == 1 ? kCloudFluency : 0;
  } else {
    if (streamMode == 1) p->dwFluency = kCloudFluency;
    fluency = p->dwFluency;
  }
  int32_t rc = media->openUrl(url, static_cast<uint32_t>(p->dwLinkMode), p->hPlayWnd, 0, 0,
                              p->dwRMStreamType, kMediaSpeedNormal, nullptr);
  if (rc != 0) {
    pull.stop();
    TalvexFail(fn, rc, "Open url fail, retcode : %d", rc);
    return TalvexDropNewSession(media);
  }
  rc = media->setPictureFluency(fluency);
  if (rc != 0) {
    media->closeUrl();
    pull.stop();
    TalvexFail(fn, rc, "Set picture fluency, retcode : %d, play handle : %p, fluency : %d", rc,
               static_cast<void *>(media), fluency);
    return TalvexDropNewSession(media);
  }
  media->setPlayDataCB(cbPlayDataCallBack, true, lpUserData);
  media->setPlayWnd(p->hPlayWnd);
  if (kind == LiveKind::kByUrlV30) {
    TalvexLog(4, fn, "Real play succeed, chl : %d, streamID:%d, playHandle : %p, UserID :%p",
              p->dwChannelID, p->dwStreamType, static_cast<void *>(media), lpUserID);
  } else {
    TalvexLog(4, fn, "Real play succeed, UserID :%p, chl : %d, stream type :%d, play handle : %p",
              lpUserID, p->dwChannelID, p->dwStreamType, static_cast<void *>(media));
  }
  if (pull.started) {
    device->addKeepAlivePullStream(pull.szLiveID, pull.szRequestID);
    media->setLiveID(pull.szLiveID);
    media->setRequestID(pull.szRequestID);
  }
  return media;
}

// Stops the cloud pull stream of a live session and removes its keep-alive
// entry. False when the device is gone or the cloud refused the stop.
bool stopSessionPullStream(CNetMedia *media, const std::string &liveIDText,
                           const std::string &requestIDText) {
  static const char *const fn = "TALVEX_StopRealPlay";
  const CTalvexMediaCloudCalls calls = TalvexMediaCloudCalls();
  std::string liveID = liveIDText, requestID = requestIDText;
  void *deviceHandle = media->getDeviceHandle();
  void *cloudUser = nullptr;
  BOOL stopped = 0;
  if (deviceHandle != nullptr) {
    CTalvexDeviceGuard device(deviceHandle, fn);
    if (!device) return false;
    cloudUser = device->getCloudHandle();
    underCloudLock([&] {
      stopped = calls.stopPullStream(cloudUser, liveID.data(), requestID.data());
      // The keep-alive entry goes in any case: keeping a stream alive that
      // this phone no longer plays only holds the cloud's resources.
      calls.deleteKeepAlivePullStreamParam(cloudUser, requestID.data());
      return stopped;
    });
  } else {
    cloudUser = media->getCloudHandle();
    stopped = calls.stopPullStream(cloudUser, liveID.data(), requestID.data());
    calls.deleteKeepAlivePullStreamParam(cloudUser, requestID.data());
  }
  if (!stopped) {
    TalvexFail(fn, -1, "Stop pull stream fail, retcode : %d, UserID :%p", calls.getLastError(),
               deviceHandle);
    return false;
  }
  return true;
}

}  // namespace
}  // namespace ns_RirIRE

using namespace ns_RirIRE;

extern "C" void *TALVEX_RealPlay(void *lpUserID, tagTALVEXPreviewInfo *pstPreviewInfo,
                                 fPlayDataCallBack cbPlayDataCallBack, void *lpUserData) {
  return startLive(LiveKind::kRealPlay, lpUserID, nullptr, nullptr, nullptr, pstPreviewInfo,
                   cbPlayDataCallBack, lpUserData);
}

extern "C" void *TALVEX_FastRealPlayByUrl(void *lpUserID, const char *pszUrl,
                                          tagTALVEXPreviewInfo *pstPreviewInfo,
                                          fPlayDataCallBack cbPlayDataCallBack, void *lpUserData) {
  return startLive(LiveKind::kByUrl, lpUserID, pszUrl, nullptr, nullptr, pstPreviewInfo,
                   cbPlayDataCallBack, lpUserData);
}

extern "C" void *TALVEX_FastRealPlayByUrl_V30(void *lpUserID, const char *pszUrl,
                                              const char *pszUserName, const char *pszPassword,
                                              tagTALVEXPreviewInfo *pstPreviewInfo,
                                              fPlayDataCallBack cbPlayDataCallBack,
                                              void *lpUserData) {
  return startLive(LiveKind::kByUrlV30, lpUserID, pszUrl, pszUserName, pszPassword, pstPreviewInfo,
                   cbPlayDataCallBack, lpUserData);
}

extern "C" void *TALVEX_GetCloudLiveByUrl(const char *pszUrl, fPlayDataCallBack cbPlayDataCallBack,
                                          void *lpUserData) {
  if (!TalvexCheckPtr(__func__, pszUrl, "pszUrl")) return nullptr;
  CNetMedia *media = new CNetMedia();
  media->setPlayMode(kMediaPlayModeLive);
  media->setStreamMode(1);
  if (!InsertMediaHandle(media)) return nullptr;
  const std::string url = pszUrl;
  int32_t rc = media->openUrl(url, kMediaTransTcp, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr);
  if (rc != 0) {
    TalvexFail(__func__, rc, "Open url fail, retcode : %d, Url: %s", rc,
               UrlForLog(url, UrlLogPath::kFirstSegment).c_str());
    return TalvexDropNewSession(media);
  }
  rc = media->setPictureFluency(kCloudFluency);
  if (rc != 0) {
    media->closeUrl();
    TalvexFail(__func__, rc, "Set picture fluency, retcode : %d", rc);
    return TalvexDropNewSession(media);
  }
  media->setPlayDataCB(cbPlayDataCallBack, true, lpUserData);
  SDK_LOG(4, "Succeed,  pszUrl : %s ", UrlForLog(url, UrlLogPath::kFirstSegment).c_str());
  return media;
}

extern "C" BOOL TALVEX_StopRealPlay(void *lpPlayHandle) {
  CNetMedia *media = TalvexTakeSession(__func__, lpPlayHandle);
  if (media == nullptr) return FALSE;
  bool ok = true;
  const std::string liveID = media->getLiveID();
  const std::string requestID = media->getRequestID();
  if (!liveID.empty() && !requestID.empty()) ok = stopSessionPullStream(media, liveID, requestID);
  media->closeStream();
  SDK_LOG(4, "Succeed, play handle :%p", lpPlayHandle);
  DropMediaHandle(media);
  return ok ? TRUE : FALSE;
}
