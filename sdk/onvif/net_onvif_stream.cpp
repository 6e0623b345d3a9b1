// The ONVIF device object's stream, snapshot and replay addresses, its key
// frame request and the phone's NAT address; the per-channel lookups of
// recordings, alarm sources and device information.
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/net_zeze_records.h"
#include "sdk/records/talvex_media_av_records.h"
#include "sdk/zeze/net_zeze_media.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kCodeInvalid = 102;
// The code of a login (or any request) the device refused for its password.
constexpr int32_t kCodeLoginRefused = 11201;

bool isRelayed(const CLoginInfo &info) {
  return info.m_dwConnectMode >= 2 && info.m_dwConnectMode <= 4;
}

// The preview's link mode is how the media session will carry RTP: 0 over
// UDP, 1 inside the RTSP connection. The device is asked for an address for
// that same transport: Media's codes 1 (UDP) and 3 (RTSP), Media2's texts.
constexpr int32_t kLinkModeUdp = 0;
constexpr int32_t kMediaTransportUdp = 1;
constexpr int32_t kMediaTransportRtsp = 3;

int32_t mediaTransport(int32_t linkMode) {
  return linkMode == kLinkModeUdp ? kMediaTransportUdp : kMediaTransportRtsp;
}

const char *media2Transport(int32_t linkMode) {
  return linkMode == kLinkModeUdp ? "RtspUnicast" : "RTSP";
}

}  // namespace

// Stream addresses go to the login address and the RTSP port; an IPv6
// login address is bracketed, or the port would read as part of it. A cloud
// login that reached the device directly takes them through the port
// forward it came in by.
void CNetOnvif::streamRewrite(const CLoginInfo &info, std::string &url) {
  if (!isRelayed(info)) {
    url = forwardedStreamUrl(url);
    return;
  }
  const int32_t v6 =
      info.m_dwIPType == 1 || info.m_strServerIP.find(':') != std::string::npos ? 1 : 0;
  url = ReplaceUrlHostPort(url, info.m_strServerIP, v6, static_cast<int32_t>(info.m_dwRtspPort));
}

void CNetOnvif::snapshotRewrite(const CLoginInfo &info, std::string &url) {
  if (!isRelayed(info)) return;
  url = ReplaceUrlHostPort(url, info.m_strServerIP, static_cast<int32_t>(info.m_dwIPType),
                           static_cast<int32_t>(info.m_dwPort));
}

int32_t CNetOnvif::getLivingStreamUrl(tagTALVEXPreviewInfo *pstPreviewInfo, std::string &strURL,
                                      std::string &strUserName, std::string &strPassword) {
  if (pstPreviewInfo == nullptr) return kCodeInvalid;
  std::string token;
  if (getProfileToken(pstPreviewInfo->dwChannelID,
                      static_cast<uint32_t>(pstPreviewInfo->dwStreamType), token) == 0) {
    const int32_t link = pstPreviewInfo->dwLinkMode;
    // A camera without Media hands its addresses out through Media2.
    const bool media2 = m_onvifManager.getMediaUrl().empty();
    const int32_t rc = media2
                           ? m_onvifManager.getMedia2StreamUrl(token, media2Transport(link), strURL)
                           : m_onvifManager.getStreamUrl(token, 0, mediaTransport(link), strURL);
    if (rc != 0) {
      SDK_LOG(4, "Get Stream Url fail, %s",
              channelLogContext(pstPreviewInfo->dwChannelID, ", stream type : %d",
                                pstPreviewInfo->dwStreamType)
                  .c_str());
      // A refused password (changed on the camera) stays what it is: the
      // caller tells it from a camera that cannot give the address.
      return rc == kCodeLoginRefused ? rc : kCodeInvalid;
    }
    streamRewrite(getLoginInfo(), strURL);
    return 0;
  }
  SDK_LOG(4, "Get stream url. Get profile token fail.");
  // The credentials' state is this call's own: another device's live start
  // on another thread must not decide whether these get decoded.
  int32_t state = CMediaZEZE::kLiveCredPlain;
  int32_t rc = m_oZezeManager.getLivingStreamUrlRSA(pstPreviewInfo, strURL, strUserName,
                                                    strPassword, &state);
  if (state != CMediaZEZE::kLiveCredDecoded) {
    rc = m_oZezeManager.getLivingStreamUrl(pstPreviewInfo, strURL, strUserName, strPassword);
    // The plain form hands the credentials out in clear.
    state = CMediaZEZE::kLiveCredDecoded;
  }
  SetZezeLiveCredDecoded(state == CMediaZEZE::kLiveCredDecoded ? 1 : 0);
  streamRewrite(getLoginInfo(), strURL);
  return rc;
}

int32_t CNetOnvif::getAudioComUrl(int32_t dwChannel, std::string &strURL) {
  tagTALVEXPreviewInfo preview;
  std::memset(&preview, 0, sizeof preview);
  preview.dwChannelID = dwChannel;
  std::string user, password;
  return getLivingStreamUrl(&preview, strURL, user, password);
}

int32_t CNetOnvif::getSnapShotUrl(int32_t dwChannel, int32_t dwStreamType, std::string &strURL) {
  std::string token;
  int32_t rc = getProfileToken(dwChannel, static_cast<uint32_t>(dwStreamType), token);
  if (rc != 0) {
    SDK_LOG(4, "Get snapshot url. Get profile token fail.");
    return rc;
  }
  rc = m_onvifManager.getSnapshotUrl(token, strURL);
  if (rc != 0) {
    SDK_LOG(4, "Get snapshot url fail");
    return rc;
  }
  snapshotRewrite(getLoginInfo(), strURL);
  return 0;
}

int32_t CNetOnvif::makeKeyFrame(int32_t dwChannel, int32_t dwStreamType) {
  std::string token;
  const int32_t rc = getProfileToken(dwChannel, static_cast<uint32_t>(dwStreamType), token);
  if (rc != 0) {
    SDK_LOG(4, "Make key frame. Get profile token fail.");
    return rc;
  }
  return m_onvifManager.setSynchronizationPoint(token);
}

int32_t CNetOnvif::getNatIPAddr_V30(int32_t dwBufLen, char *pszNatIP) {
  if (pszNatIP == nullptr || dwBufLen <= 0) return kCodeInvalid;
  std::string nat;
  const int32_t rc = m_oZezeManager.getNatIPAddr(nat);
  if (rc != 0) {
    SDK_LOG(4, "Get Nat IP fail, retcode : %d, userID : %p", rc, static_cast<void *>(this));
    return rc;
  }
  CopyText(nat.c_str(), dwBufLen, pszNatIP);
  return 0;
}

CRecordingToken *CNetOnvif::getChnRecordingToken(int32_t channel) {
  auto it = m_mapRecordingToken.find(channel);
  if (it == m_mapRecordingToken.end()) {
    SDK_LOG(4, "Can not find the recording token in res, %s", logContext(channel).c_str());
    return nullptr;
  }
  return &it->second;
}

void CNetOnvif::storeRecordingToken(int32_t channel, const std::string &token) {
  CWriteLockGuard guard(m_recordingLock);
  m_mapRecordingToken[channel].token = token;
}

int32_t CNetOnvif::getReplayUrl(int32_t dwChannel, std::string &strURL) {
  std::string token;
  {
    CReadLockGuard guard(m_recordingLock);
    CRecordingToken *entry = getChnRecordingToken(dwChannel);
    if (entry == nullptr) return kCodeInvalid;
    token = entry->token;
  }
  if (token.empty()) {
    SDK_LOG(4, "Get replay Url. Can not find the res, recording source token is empty, %s",
            channelLogContext(dwChannel, ", stream type : %d", 0).c_str());
    return kCodeInvalid;
  }
  return getReplayUrlByToken(token, strURL);
}

int32_t CNetOnvif::getReplayUrlByToken(const std::string &strRecordingToken, std::string &strURL) {
  if (m_onvifManager.getReplayUrl(strRecordingToken, 1, 0, strURL) != 0) {
    SDK_LOG(4, "Get replay Url fail, %s", logContext().c_str());
    return kCodeInvalid;
  }
  streamRewrite(getLoginInfo(), strURL);
  return 0;
}

// The maker's record address of the condition.
int32_t CNetOnvif::getRecordStreamUrlByCond(tagTALVEXPlayBackInfo *pstCond, std::string &strUrl) {
  const int32_t rc = m_oZezeManager.getRecordStreamUrlByCond(pstCond, strUrl);
  if (rc != 0) return rc;
  streamRewrite(getLoginInfo(), strUrl);
  return 0;
}

// The playback's record address: the ONVIF replay address of the
// channel's recording first, the maker's record address when there is none.
int32_t CNetOnvif::getRecordStreamUrlByCond(const tagTALVEXPlayBackInfo *pstCond,
                                            std::string &strUrl) {
  if (pstCond == nullptr) return kCodeInvalid;
  if (getReplayUrl(pstCond->dwChannelID, strUrl) == 0) return 0;
  const int32_t rc = m_oZezeManager.getRecordStreamUrlByCond(pstCond, strUrl);
  // The maker's address is not moved to a relay here, but one that names
  // the device's LAN host is unreachable through a port forward.
  if (rc == 0) strUrl = forwardedStreamUrl(strUrl);
  return rc;
}

int32_t CNetOnvif::getPlaybackUrl(tagTALVEXPlaybackUrlCond *pstCond, char *szURL,
                                  uint32_t udwURLSize) {
  std::string url;
  const int32_t rc = m_oZezeManager.getPlaybackUrl(pstCond, url);
  if (rc != 0) {
    SDK_LOG(4, "get Playback url fail, iRet:%d", rc);
    return rc;
  }
  streamRewrite(getLoginInfo(), url);
  if (szURL == nullptr) return kCodeInvalid;
  if (url.size() >= udwURLSize) {
    // A cut address would play another recording or none; say how much room
    // it needs instead.
    SDK_LOG(4, "get Playback url fail, buffer size : %u, need : %zu", udwURLSize, url.size() + 1);
    return kCodeInvalid;
  }
  std::memcpy(szURL, url.c_str(), url.size() + 1);
  return 0;
}

int32_t CNetOnvif::getDevChlBasicInfo(int32_t dwChannel, tagTALVEXChlDeviceInfo *pstInfo) {
  if (pstInfo == nullptr) return kCodeInvalid;
  CChlDeviceInfo info;
  const int32_t rc = m_oZezeManager.getDevChlBasicInfo(dwChannel, &info);
  if (rc != 0) {
    SDK_LOG(4, "Get channel Device info fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  pstInfo->dwChannelID = info.dwChannelID;
  CopyText(info.strDeviceModel.c_str(), sizeof pstInfo->szDeviceModel, pstInfo->szDeviceModel);
  CopyText(info.strSerialNumber.c_str(), sizeof pstInfo->szSerialNumber, pstInfo->szSerialNumber);
  CopyText(info.strFirmwareVersion.c_str(), sizeof pstInfo->szFirmwareVersion,
           pstInfo->szFirmwareVersion);
  CopyText(info.strHardwareID.c_str(), sizeof pstInfo->szHardwareID, pstInfo->szHardwareID);
  CopyText(info.strUbootVersion.c_str(), sizeof pstInfo->szUbootVersion, pstInfo->szUbootVersion);
  return 0;
}

int32_t CNetOnvif::parseChnAndMode(char *pszSrcToken, tagTALVEXAlarmInfo *pstAlarmInfo) {
  if (pszSrcToken == nullptr || pstAlarmInfo == nullptr) return kCodeInvalid;
  const std::string token = pszSrcToken;
  const uint32_t type = pstAlarmInfo->dwAlarmType;
  if (type == 1012) {
    getSourceChnInfo();
    CReadLockGuard guard(m_videoInLock);
    uint32_t position = 0;
    for (const auto &entry : m_mapVideoIn) {
      ++position;
      uint16_t index = 0;
      for (const CVideoInParam &param : entry.second.streams) {
        if (param.videoEncoder.token == token) {
          pstAlarmInfo->dwChannel = position;
          pstAlarmInfo->wIndex = index;
          return 0;
        }
        ++index;
      }
    }
    return 0;
  }
  switch (type) {
    case 7:
    case 8:
    case 603:
    case 605:
    case 607:
    case 609:
    case 611:
    case 615:
    case 617:
    case 1010: return 0;
    default: break;
  }
  const int32_t channel =
      (type == 12 || type == 13) ? findChannelByAudioToken(token) : getChnIDByToken(token);
  if (channel == -1) {
    SDK_LOG(4, "parseChn Failed.");
    return 0;
  }
  pstAlarmInfo->dwChannel = static_cast<uint32_t>(channel);
  return 0;
}

}  // namespace ns_RirIRE
