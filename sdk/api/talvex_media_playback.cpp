// Playback of a device's recordings by time or by a replay address, its
// control and its stop.
#include <string>

#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_media_internal.h"
#include "sdk/base/address.h"
#include "sdk/base/call_deadline.h"
#include "sdk/base/login_info.h"

using namespace ns_RirIRE;

namespace {

constexpr int32_t kSpeedOneFrameForward = 23;
constexpr int32_t kSpeedOneFrameBackward = 24;

// Where playing begins: the requested position, kept inside the span.
int64_t startPosition(const tagTALVEXPlayBackInfo *info) {
  int64_t start = info->tPlayTime;
  if (info->tPlayTime < info->tBeginTime) start = info->tBeginTime;
  if (info->tEndTime < info->tPlayTime) start = info->tEndTime;
  return start;
}

// Registers and opens a playback session; null (session gone, last error
// set) on failure.
CNetMedia *openPlayBack(const char *fn, void *lpUserID, const CLoginInfo &info, bool byUrl,
                        const std::string &url, const tagTALVEXPlayBackInfo *pb) {
  CNetMedia *media = new CNetMedia();
  media->setDeviceType(static_cast<int32_t>(info.m_dwDeviceType));
  media->setDeviceHandle(lpUserID);
  media->setPlainBasicAllowed(info.m_bPlainBasicAllowed);
  if (byUrl) {
    media->setFastPlay(true);
  } else {
    media->setChannelID(pb->dwChannelID);
  }
  media->setPlayMode(kMediaPlayModePlayBack);
  media->setStreamMode(0);
  media->setOneFrameDecodeMode(pb->bOneFrameDecode);
  if (!InsertMediaHandle(media)) return nullptr;
  const int32_t speed = pb->bOneFrameDecode ? pb->dwPlaySpeed : kMediaSpeedNormal;
  const fDecodeVideoCallBack decodeCB = pb->bOneFrameDecode ? pb->pfDecodeVideoCB : nullptr;
  const int rc =
      media->openUrl(url, static_cast<uint32_t>(pb->dwLinkMode), pb->hPlayWnd, startPosition(pb),
                     pb->tEndTime, pb->dwRMStreamType, speed, decodeCB);
  if (rc != 0) {
    TalvexFail(fn, rc, "Open url fail, retcode : %d, userID : %p", rc, lpUserID);
    return TalvexDropNewSession(media);
  }
  media->setPlayWnd(pb->hPlayWnd);
  return media;
}

// The buffer of a control command that needs one; the line about a missing
// one starts with `command` (the command's name and ". ", or nothing).
bool needBuffer(const char *fn, const void *lpBuffer, const char *command) {
  if (lpBuffer != nullptr) return true;
  TalvexLog(4, fn, "%sInvalid param. lpBuffer : %p", command, lpBuffer);
  return false;
}

int runControl(const char *fn, CNetMedia *media, uint32_t code, void *lpBuffer) {
  switch (code) {
    case TALVEX_PLAY_CTRL_START: media->normalizePlaySpeed(); return media->play(true);
    case TALVEX_PLAY_CTRL_PAUSE: return media->pause();
    case TALVEX_PLAY_CTRL_RESUME: return media->resumePlay();
    case TALVEX_PLAY_CTRL_GETPLAYTIME:
      if (!needBuffer(fn, lpBuffer, "TALVEX_PLAY_CTRL_GETPLAYTIME. "))
        return kTalvexErrInvalidParam;
      return media->getPlayTime(static_cast<uint32_t *>(lpBuffer));
    case TALVEX_PLAY_CTRL_SETPLAYTIME:
      if (!needBuffer(fn, lpBuffer, "TALVEX_PLAY_CTRL_SETPLAYTIME. "))
        return kTalvexErrInvalidParam;
      return media->setPlayTime(*static_cast<const uint32_t *>(lpBuffer));
    case TALVEX_PLAY_CTRL_GETPLAYSPEED:
      if (!needBuffer(fn, lpBuffer, "TALVEX_PLAY_CTRL_GETPLAYSPEED. "))
        return kTalvexErrInvalidParam;
      return media->getPlaySpeed(static_cast<int32_t *>(lpBuffer));
    case TALVEX_PLAY_CTRL_SETPLAYSPEED:
      if (!needBuffer(fn, lpBuffer, "TALVEX_PLAY_CTRL_SETPLAYSPEED. "))
        return kTalvexErrInvalidParam;
      return media->setPlaySpeed(*static_cast<const int32_t *>(lpBuffer), true);
    case TALVEX_PLAY_CTRL_SINGLEFRAME: {
      if (!needBuffer(fn, lpBuffer, "")) return kTalvexErrInvalidParam;
      const int32_t step = *static_cast<const int32_t *>(lpBuffer);
      if (step == kSpeedOneFrameForward) return media->oneFramePlay(true);
      if (step == kSpeedOneFrameBackward) return media->oneFramePlay(false);
      return kTalvexErrInvalidParam;
    }
    case TALVEX_PLAY_CTRL_UPDATE_M3U8URL:
      if (!needBuffer(fn, lpBuffer, "TALVEX_PLAY_CTRL_UPDATE_M3U8URL. "))
        return kTalvexErrInvalidParam;
      return media->setUpdateM3u8Url(static_cast<const char *>(lpBuffer));
    default: return -1;
  }
}

}  // namespace

extern "C" void *TALVEX_PlayBackByTime(void *lpUserID, tagTALVEXPlayBackInfo *pstPlayBackInfo) {
  // The caller waits for the replay-address request and the RTSP session's
  // requests together, up to its PLAY: one deadline over all of them, so
  // that a server that stops answering midway ends the start with the
  // time-out rather than keeping the caller for the session's own waits.
  const CCallDeadline deadline(GetNetworkParam().getCallDeadlineMs());
  if (!TalvexCheckPtr(__func__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__func__, pstPlayBackInfo, "pstPlayBackInfo")) return nullptr;
  CLoginInfo info;
  std::string url;
  int32_t rc = 0;
  {
    CTalvexDeviceGuard device(lpUserID, __func__);
    if (!device) return nullptr;
    info = device->getLoginInfo();
    const tagTALVEXPlayBackInfo *cond = pstPlayBackInfo;
    rc = device->getRecordStreamUrlByCond(cond, url);
  }
  if (rc != 0) {
    TalvexFail(__func__, rc,
               "Get replay url fail, retcode : %d, userID : %p, chl : %d, store file type : %d", rc,
               lpUserID, pstPlayBackInfo->dwChannelID, pstPlayBackInfo->dwFileType);
    return nullptr;
  }
  if (info.m_dwConnectMode >= 2 && info.m_dwConnectMode <= 4) {
    // An IPv6 host goes in brackets, or its port would read as part of it.
    const int32_t v6 = info.m_strServerIP.find(':') != std::string::npos ? 1 : 0;
    url = ReplaceUrlHostPort(url, info.m_strServerIP, v6, static_cast<int32_t>(info.m_dwRtspPort));
  }
  Replace2RtspUrl(info.m_strUserName, info.m_strPassword, url);
  CNetMedia *media = openPlayBack(__func__, lpUserID, info, false, url, pstPlayBackInfo);
  if (media == nullptr) return nullptr;
  SDK_LOG(4, "Start playback succeed, UserID :%p, chl : %d, playhandle : %p", lpUserID,
          pstPlayBackInfo->dwChannelID, static_cast<void *>(media));
  return media;
}

extern "C" void *TALVEX_FastPlayBackByUrl(void *lpUserID, const char *pszUrl,
                                          tagTALVEXPlayBackInfo *pstPlayBackInfo) {
  const CCallDeadline deadline(GetNetworkParam().getCallDeadlineMs());
  if (!TalvexCheckPtr(__func__, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(__func__, pszUrl, "pszUrl")) return nullptr;
  if (!TalvexCheckPtr(__func__, pstPlayBackInfo, "pstPlayBackInfo")) return nullptr;
  CLoginInfo info;
  {
    CTalvexDeviceGuard device(lpUserID, __func__);
    if (!device) return nullptr;
    info = device->getLoginInfo();
  }
  std::string url = pszUrl;
  Replace2RtspUrl(info.m_strUserName, info.m_strPassword, url);
  SDK_LOG(4, "Start playback, UserID :%p, IP : %s , rtsp port : %d", lpUserID,
          info.m_strServerIP.c_str(), static_cast<int32_t>(info.m_dwPort));
  CNetMedia *media = openPlayBack(__func__, lpUserID, info, true, url, pstPlayBackInfo);
  if (media == nullptr) return nullptr;
  SDK_LOG(4, "Succeed, UserID :%p, IP : %s , rtsp port : %d, playhandle : %p", lpUserID,
          info.m_strServerIP.c_str(), static_cast<int32_t>(info.m_dwPort),
          static_cast<void *>(media));
  return media;
}

extern "C" BOOL TALVEX_StopPlayBack(void *lpPlayHandle) {
  CNetMedia *media = TalvexTakeSession(__func__, lpPlayHandle);
  if (media == nullptr) return FALSE;
  media->closeStream();
  SDK_LOG(4, "Stop play back succeed, play handle :%p", lpPlayHandle);
  DropMediaHandle(media);
  return TRUE;
}

extern "C" BOOL TALVEX_PlayBackControl(void *lpPlayHandle, int32_t dwControlCode, void *lpBuffer) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle")) return FALSE;
  int rc = 0;
  {
    CTalvexPlayGuard media(lpPlayHandle, __func__);
    if (!media) return FALSE;
    rc = runControl(__func__, media.get(), static_cast<uint32_t>(dwControlCode), lpBuffer);
  }
  if (rc != 0) {
    return TalvexFail(__func__, rc,
                      "PlayBack Control fail, retcode : %d, control mode : %d, play handle : %p",
                      rc, dwControlCode, lpPlayHandle);
  }
  return TRUE;
}

extern "C" BOOL TALVEX_SetOneFramePlayWithTime(void *lpPlayHandle, int64_t tTime) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText,
                         [&](CNetMedia *media) { return media->oneFramePlayWithTime(tTime); });
}
