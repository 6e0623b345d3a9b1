// Local recording, sound, stream statistics and status of a play handle, and
// the voice talk sessions with a device.
#include <cstring>
#include <string>

#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_media_internal.h"
#include "sdk/base/address.h"
#include "sdk/base/call_deadline.h"
#include "sdk/base/login_info.h"

using namespace ns_RirIRE;

namespace {

constexpr int32_t kTalkVoiceType = 2;
constexpr size_t kFileNameBufferSize = 260;

}  // namespace

extern "C" BOOL TALVEX_SaveRealData(void *lpPlayHandle, const char *pszSaveFileName,
                                    int32_t dwFileFormat) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle") ||
      !TalvexCheckPtr(__func__, pszSaveFileName, "pszSaveFileName")) {
    return FALSE;
  }
  char szFileName[kFileNameBufferSize] = {};
  std::strncpy(szFileName, pszSaveFileName, kFileNameBufferSize - 1);
  int rc = 0;
  {
    CTalvexPlayGuard media(lpPlayHandle, __func__);
    if (!media) return FALSE;
    rc = media->startRecord(szFileName, dwFileFormat);
  }
  if (rc != 0) {
    return TalvexFail(__func__, rc,
                      "Save real data fail, retcode : %d, play handle : %p, file name : %s, "
                      "format : %d",
                      rc, lpPlayHandle, szFileName, dwFileFormat);
  }
  return TRUE;
}

extern "C" BOOL TALVEX_StopSaveRealData(void *lpPlayHandle) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText,
                         [](CNetMedia *media) { return media->stopRecord(); });
}

extern "C" BOOL TALVEX_OpenSound(void *lpPlayHandle) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText,
                         [](CNetMedia *media) { return media->openSound(); });
}

extern "C" BOOL TALVEX_CloseSound(void *lpPlayHandle) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText,
                         [](CNetMedia *media) { return media->closeSound(); });
}

extern "C" BOOL TALVEX_GetBitRate(void *lpPlayHandle, int32_t *pdwBitRate) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle") ||
      !TalvexCheckPtr(__func__, pdwBitRate, "pdwBitRate")) {
    return FALSE;
  }
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText,
                         [&](CNetMedia *media) { return media->getBitRate(pdwBitRate); });
}

extern "C" BOOL TALVEX_GetLostPacketRate(void *lpPlayHandle, int32_t *pulRecvPktNum,
                                         int32_t *pulLostPktNum) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle") ||
      !TalvexCheckPtr(__func__, pulRecvPktNum, "pulRecvPktNum") ||
      !TalvexCheckPtr(__func__, pulLostPktNum, "pulLostPktNum")) {
    return FALSE;
  }
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText, [&](CNetMedia *media) {
    return media->getLostPacketRate(pulRecvPktNum, pulLostPktNum);
  });
}

extern "C" BOOL TALVEX_GetStatusByType(void *lpPlayHandle, tagTALVEXSupportInfo *pstSupportInfo) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle") ||
      !TalvexCheckPtr(__func__, pstSupportInfo, "pstSupportInfo")) {
    return FALSE;
  }
  const BOOL ok = TalvexOnSession(
      __func__, lpPlayHandle, "Get Status by type fail, retcode : %d, play handle : %p",
      [&](CNetMedia *media) { return media->isSupport(pstSupportInfo); });
  if (ok) TalvexLog(4, __func__, "Success, PlayHandle:%p", lpPlayHandle);
  return ok;
}

extern "C" BOOL TALVEX_SetParseVoiceDataCB(void *lpPlayHandle, fParseVoiceCallBack cbParseVoice,
                                           BOOL bContinue, void *lpUserData) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle")) return FALSE;
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText, [&](CNetMedia *media) {
    return media->setParseVoiceDataCB(cbParseVoice, bContinue != 0, lpUserData);
  });
}

// A failed hand-over stores the session's own code, which says why the
// block was refused, rather than a "handle not found" that is not true.
extern "C" BOOL TALVEX_InputVoiceData(void *lpPlayHandle, uint8_t *lpDataBuf, int32_t dwDataLen,
                                      tagTALVEXVoiceParam *pstVoiceParam) {
  if (!TalvexCheckPtr(__func__, lpPlayHandle, "lpPlayHandle") ||
      !TalvexCheckPtr(__func__, lpDataBuf, "lpDataBuf") ||
      !TalvexCheckPtr(__func__, pstVoiceParam, "pstVoiceParam")) {
    return FALSE;
  }
  return TalvexOnSession(__func__, lpPlayHandle, kTalvexSessionFailText, [&](CNetMedia *media) {
    return media->inputVoiceData(lpDataBuf, dwDataLen, pstVoiceParam);
  });
}

extern "C" void *TALVEX_StartInputVoiceSrv(void *lpUserID, int32_t dwChannelID) {
  // The caller waits for the talk address request and the RTSP session's
  // requests together: one deadline over all of them.
  const CCallDeadline deadline(GetNetworkParam().getCallDeadlineMs());
  if (!TalvexCheckPtr(__func__, lpUserID, "lpUserID")) return nullptr;
  std::string url;
  CLoginInfo info;
  int32_t rc = 0;
  {
    CTalvexDeviceGuard device(lpUserID, __func__);
    if (!device) return nullptr;
    rc = device->getAudioComUrl(dwChannelID, url);
    info = device->getLoginInfo();
  }
  if (rc != 0) {
    TalvexFail(__func__, rc, "Get stream url fail,retcode:%d, userID : %p, chl : %d", rc, lpUserID,
               dwChannelID);
    return nullptr;
  }
  Replace2RtspUrl(info.m_strUserName, info.m_strPassword, url);
  CNetMedia *media = new CNetMedia();
  media->setDeviceType(static_cast<int32_t>(info.m_dwDeviceType));
  media->setDeviceHandle(lpUserID);
  media->setPlainBasicAllowed(info.m_bPlainBasicAllowed);
  media->setChannelID(dwChannelID);
  media->setPlayMode(kMediaPlayModeTalkOpening);
  if (!InsertMediaHandle(media)) return nullptr;
  rc = media->openUrlForVoiceCom(url, kTalkVoiceType);
  if (rc != 0) {
    TalvexFail(__func__, rc, "Open url fail, retcode : %d", rc);
    return TalvexDropNewSession(media);
  }
  TalvexLog(4, __func__, "Succeed, UserID :%p, play handle : %p", lpUserID,
            static_cast<void *>(media));
  return media;
}

extern "C" BOOL TALVEX_StopInputVoiceSrv(void *lpPlayHandle) {
  CNetMedia *media = TalvexTakeSession(__func__, lpPlayHandle);
  if (media == nullptr) return FALSE;
  media->closeUrlForVoiceCom();
  TalvexLog(4, __func__, "Succeed, play handle :%p", lpPlayHandle);
  DropMediaHandle(media);
  return TRUE;
}
