// Stream and replay addresses of a logged-in device, and key-frame requests.
#include <string.h>

#include <cstdio>
#include <string>

#include "sdk/api/talvex_query_internal.h"
#include "sdk/base/code_tables.h"
#include "sdk/base/url.h"

using namespace ns_RirIRE;

namespace {

// Code left when the login information names a device type no address
// pattern fits.
constexpr int32_t kUnknownDeviceType = -1;

bool IsRecorder(uint32_t type) { return type == 101 || type == 103; }
bool IsCamera(uint32_t type) { return type >= 1 && type <= 3; }

// Device bits of the first `count` SDK event types (at most the list's 128),
// each through the first table row that names it; unknown types add nothing.
int32_t EventMask(const tagTALVEXStreamUrlInfo &info) {
  int32_t rows = 0;
  const PairRow *table = getEventTypeMaskTable(&rows);
  int32_t count = info.dwEventTypeNum;
  if (count < 0) count = 0;
  if (count > TALVEX_MAX_EVENT_TYPES) count = TALVEX_MAX_EVENT_TYPES;
  uint32_t mask = 0;
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t r = 0; r < rows; ++r) {
      if (static_cast<uint32_t>(table[r].first) == info.audwEventType[i]) {
        mask |= static_cast<uint32_t>(table[r].second);
        break;
      }
    }
  }
  return static_cast<int32_t>(mask);
}

// Builds the address for `info` from the login record; false when the
// device type has no pattern.
bool BuildStreamUrl(const CLoginInfo &login, const tagTALVEXStreamUrlInfo &info,
                    char (&url)[kFlatUrlSize]) {
  // The login mode shares its integer with the login protocol: 1 for a login
  // by address and for a login over ZEZE.
  const int32_t loginMode = login.m_enLoginProto;
  // An IPv6 literal goes in brackets, or the port after it would be read as
  // part of the address.
  const std::string host = UrlHostText(login.m_strServerIP);
  const int port = static_cast<int>(login.m_dwRtspPort);
  const uint32_t type = login.m_dwDeviceType;
  if ((info.bReplay & 1) != 0) {
    if (IsRecorder(type) && loginMode == 1) {
      std::snprintf(url, sizeof url, "rtsp://%s:%d/c%d/b%lld/e%lld/type%d/%s/s%d/replay/",
                    host.c_str(), port, static_cast<int>(info.udwChannelID),
                    static_cast<long long>(info.tBeginTime), static_cast<long long>(info.tEndTime),
                    EventMask(info), info.udwRelation != 0 ? "or" : "and",
                    static_cast<int>(info.udwStreamType));
    } else if (IsRecorder(type)) {
      std::snprintf(url, sizeof url, "rtsp://%s:%d/c%d/b%lld/e%lld/replay/", host.c_str(), port,
                    static_cast<int>(info.udwChannelID), static_cast<long long>(info.tBeginTime),
                    static_cast<long long>(info.tEndTime));
    } else if (IsCamera(type)) {
      std::snprintf(url, sizeof url, "rtsp://%s:%d/media/record1/", host.c_str(), port);
    } else {
      return false;
    }
  } else if (IsRecorder(type)) {
    std::snprintf(url, sizeof url, "rtsp://%s:%d/unicast/c%d/s%d/live", host.c_str(), port,
                  static_cast<int>(info.udwChannelID), static_cast<int>(info.udwStreamType));
  } else if (IsCamera(type)) {
    std::snprintf(url, sizeof url, "rtsp://%s:%d/media/video%d", host.c_str(), port,
                  static_cast<int>(info.udwStreamType) + 1);
  } else {
    return false;
  }
  return true;
}

void Wipe(std::string &secret) {
  if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

}  // namespace

extern "C" BOOL TALVEX_GetStreamUrl_V30(void *lpUserID, tagTALVEXPreviewInfo *pstPreviewInfo,
                                        char *pszUrl, char *pszUserName, char *pszPassword) {
  if (lpUserID == nullptr || pstPreviewInfo == nullptr) {
    return TalvexInvalidParam(__FUNCTION__, "Invalid param, lpUserID: %p",
                              lpUserID == nullptr ? lpUserID : static_cast<void *>(pstPreviewInfo));
  }
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  std::string url, userName, password;
  const int32_t ret = device->getLivingStreamUrl(pstPreviewInfo, url, userName, password);
  device.release();
  if (ret != 0) {
    Wipe(password);
    return TalvexFail(__FUNCTION__, ret, "Failed, retcode: %d, lpUserID: %p", ret, lpUserID);
  }
  CopyToCaller(pszUrl, kFlatUrlSize, url);
  CopyToCaller(pszUserName, kFlatCredentialSize, userName);
  CopyToCaller(pszPassword, kFlatCredentialSize, password);
  Wipe(password);
  return TRUE;
}

extern "C" BOOL TALVEX_GetReplayUrl(void *lpUserID, uint32_t dwChannelID, uint32_t dwStreamType,
                                    char *pszReplayUrl) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pszReplayUrl, "pszReplayUrl")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  std::string url;
  const int32_t ret = device->getReplayUrl(static_cast<int32_t>(dwChannelID), url);
  device.release();
  if (ret != 0) {
    return TalvexFail(__FUNCTION__, ret,
                      "Fail, retcode : %d, userID : %p, chl : %d, stream type : %d", ret, lpUserID,
                      static_cast<int>(dwChannelID), static_cast<int>(dwStreamType));
  }
  CopyToCaller(pszReplayUrl, kFlatUrlSize, url);
  return TRUE;
}

extern "C" BOOL TALVEX_GetReplayUrl_V30(void *lpUserID, tagTALVEXPlayBackInfo *pstPlayBackCond,
                                        char *pszReplayUrl) {
  if (lpUserID == nullptr || pstPlayBackCond == nullptr) {
    return TalvexInvalidParam(
        __FUNCTION__, "Invalid param, lpUserID: %p",
        lpUserID == nullptr ? lpUserID : static_cast<void *>(pstPlayBackCond));
  }
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  std::string url;
  const int32_t ret = device->getRecordStreamUrlByCond(pstPlayBackCond, url);
  device.release();
  if (ret != 0) {
    return TalvexFail(__FUNCTION__, ret, "Failed, retcode: %d, lpUserID: %p", ret, lpUserID);
  }
  CopyToCaller(pszReplayUrl, kFlatUrlSize, url);
  return TRUE;
}

extern "C" BOOL TALVEX_StitchingStreamUrl(void *lpUserID, tagTALVEXStreamUrlInfo *pstStreamUrlInfo,
                                          char *pszStreamUrl) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pstStreamUrlInfo, "pstStreamUrlInfo")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pszStreamUrl, "pszStreamUrl")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  CLoginInfo login = device->getLoginInfo();
  device.release();
  Wipe(login.m_strPassword);
  char url[kFlatUrlSize] = {};
  if (!BuildStreamUrl(login, *pstStreamUrlInfo, url)) {
    // Leaving the previous code would make the caller read an unrelated
    // reason for this FALSE.
    return TalvexFail(__FUNCTION__, kUnknownDeviceType, "Unknow device type : %d",
                      static_cast<int>(login.m_dwDeviceType));
  }
  CopyToCaller(pszStreamUrl, kFlatUrlSize, url);
  TalvexLog(4, __FUNCTION__, "url is: %s", url);
  return TRUE;
}

extern "C" BOOL TALVEX_MakeKeyFrame(void *lpUserID, uint32_t dwChannelID, uint32_t dwStreamType) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  CSingleObject *sdk = GetSingleObject();
  CZevAdoice *device = sdk != nullptr ? sdk->getDeviceRef(lpUserID) : nullptr;
  if (device == nullptr) {
    return TalvexFail(__FUNCTION__, kTalvexErrNoDevice,
                      "TALVEX_MakeKeyFrame. Not find the device userID : %p", lpUserID);
  }
  const int32_t ret =
      device->makeKeyFrame(static_cast<int32_t>(dwChannelID), static_cast<int32_t>(dwStreamType));
  sdk->releaseDeviceRef(device);
  if (ret != 0) {
    return TalvexFail(__FUNCTION__, ret,
                      "Make key frame fail, retcode : %d, userID : %p, chl : %d, stream type : %d",
                      ret, lpUserID, static_cast<int>(dwChannelID), static_cast<int>(dwStreamType));
  }
  return TRUE;
}
