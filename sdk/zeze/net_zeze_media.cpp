// The ZEZE device object's stream-address, snapshot-file and cloud slots.
// The device hands out addresses valid on its own network; a login made
// through the cloud's relay or tunnel reaches it at a local mapping, so the
// addresses are moved onto that mapping before anyone uses them.
#include <cstdio>
#include <cstring>
#include <string>

#include "sdk/records/talvex_media_av_records.h"
#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/net_zeze_media.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kCloudLiveFail = 2001;
constexpr int32_t kAlarmInputType = 3;
constexpr size_t kUrlFieldSize = 512;

// ---- cloud SDK calls ----

INT32 noLastError() { return -1; }
BOOL noLiveID(void *, UINT32, UINT32, UINT32, UINT32, char *, char *, UINT32 *) { return 0; }
BOOL noKeepAlive(void *, char *, char *) { return 0; }
BOOL noNatInfo(void *, char *, INT32, INT32, tagSKYHAVENDevNatInfo *) { return 0; }
void *noTimeList(void *, tagSKYHAVENFindVideoTimeCond *, char *) { return nullptr; }
BOOL noM3u8(void *, tagSKYHAVENFindVideoTimeCond *, char *, tagSKYHAVENVideoM3u8Info *) {
  return 0;
}

constexpr CZezeCloudCalls kNoCloud = {noLastError, noLiveID,   noKeepAlive,
                                      noNatInfo,   noTimeList, noM3u8};

JRWLock g_cloudCallsLock;
CZezeCloudCalls g_cloudCalls = kNoCloud;

CZezeCloudCalls cloudCalls() {
  CReadLockGuard guard(g_cloudCallsLock);
  return g_cloudCalls;
}

thread_local int32_t t_liveCredDecoded = 0;

// The singleton's cloud locks; stand-ins when there is no singleton (never
// during a real SDK life time) so that the slots need no second path.
JRWLock g_noSdkLoginLock, g_noSdkStreamLock;
JRWLock &cloudLoginLock() {
  CSingleObject *sdk = GetSingleObject();
  return sdk != nullptr ? sdk->m_cloudLoginLock : g_noSdkLoginLock;
}
JRWLock &cloudStreamLock() {
  CSingleObject *sdk = GetSingleObject();
  return sdk != nullptr ? sdk->m_cloudStreamLock : g_noSdkStreamLock;
}

// ---- redirection ----

bool isMapped(const CLoginInfo &info) {
  return info.m_dwConnectMode >= 2 && info.m_dwConnectMode <= 4;
}
bool isNotDirect(const CLoginInfo &info) { return info.m_dwConnectMode != 0; }

void mediaRule(const CLoginInfo &info, std::string &url) {
  url = ReplaceUrlHostPort(url, info.m_strServerIP, 0, static_cast<int32_t>(info.m_dwRtspPort));
}

// A cloud login that went straight to the device (no tunnel) and reached it
// at another address than the one its stream addresses name: its public
// address through the port forward. The device still names its LAN address
// and LAN port there; the forwarded RTSP port the login learnt is the one
// that works. A login on the device's LAN names the same host and stays.
void forwardedRule(CNetZEZE &device, const CLoginInfo &info, std::string &url) {
  if (info.m_dwConnectMode != 0 || device.getCloudHandle() == nullptr) return;
  url = RedirectUrlToLoginHost(url, info.m_strServerIP, static_cast<int32_t>(info.m_dwRtspPort));
}
void httpRule(const CLoginInfo &info, std::string &url) {
  url = ReplaceUrlHostPort(url, info.m_strServerIP, 0, static_cast<int32_t>(info.m_dwPort));
}

// HTTP rule applied to a caller's fixed URL field, cut to fit.
template <size_t N>
void httpRuleInPlace(const CLoginInfo &info, char (&field)[N]) {
  std::string url(field, strnlen(field, N));
  httpRule(info, url);
  const size_t n = url.size() < N - 1 ? url.size() : N - 1;
  std::memcpy(field, url.data(), n);
  field[n] = '\0';
}

// Device types whose cloud channels count from 0.
bool cloudCountsFromZero(const CLoginInfo &info) {
  return info.m_dwDeviceType >= 1 && info.m_dwDeviceType <= 3;
}

}  // namespace

CZezeCloudCalls ZezeCloudCallsInUse() { return cloudCalls(); }
JRWLock &ZezeCloudLoginLock() { return cloudLoginLock(); }
JRWLock &ZezeCloudStreamLock() { return cloudStreamLock(); }

CZezeCloudCalls SetZezeCloudCalls(const CZezeCloudCalls *calls) {
  CWriteLockGuard guard(g_cloudCallsLock);
  const CZezeCloudCalls before = g_cloudCalls;
  g_cloudCalls = kNoCloud;
  if (calls != nullptr) {
    if (calls->getLastError) g_cloudCalls.getLastError = calls->getLastError;
    if (calls->getLiveID) g_cloudCalls.getLiveID = calls->getLiveID;
    if (calls->addKeepAlivePullStreamParam)
      g_cloudCalls.addKeepAlivePullStreamParam = calls->addKeepAlivePullStreamParam;
    if (calls->getDeviceNatInfo) g_cloudCalls.getDeviceNatInfo = calls->getDeviceNatInfo;
    if (calls->findVideoTimeList) g_cloudCalls.findVideoTimeList = calls->findVideoTimeList;
    if (calls->getVideoM3u8Info) g_cloudCalls.getVideoM3u8Info = calls->getVideoM3u8Info;
  }
  return before;
}

int32_t ZezeLiveCredDecoded() { return t_liveCredDecoded; }
void SetZezeLiveCredDecoded(int32_t decoded) { t_liveCredDecoded = decoded; }

// ---- stream addresses ----

int32_t CNetZEZE::getLivingStreamUrl(tagTALVEXPreviewInfo *pstPreviewInfo, std::string &strURL,
                                     std::string &strUserName, std::string &strPassword) {
  int32_t state = CMediaZEZE::kLiveCredPlain;
  int32_t rc = m_oZezeManager.getLivingStreamUrlRSA(pstPreviewInfo, strURL, strUserName,
                                                    strPassword, &state);
  // Only a device that said it does not offer the RSA form gets asked for
  // the plain one; a failure on the way there is final.
  if (rc != 0 && state == CMediaZEZE::kLiveCredRefused) {
    rc = m_oZezeManager.getLivingStreamUrl(pstPreviewInfo, strURL, strUserName, strPassword);
    // The plain form hands the credentials out in clear: they are used as
    // they came, never decoded.
    state = CMediaZEZE::kLiveCredDecoded;
  }
  t_liveCredDecoded = state == CMediaZEZE::kLiveCredDecoded ? 1 : 0;
  const CLoginInfo info = loginInfoCopy();
  if (isMapped(info)) mediaRule(info, strURL);
  forwardedRule(*this, info, strURL);
  return rc;
}

int32_t CNetZEZE::getReplayUrl(int32_t dwChannel, std::string &strURL) {
  const int32_t rc = m_oZezeManager.getReplayUrl(dwChannel, strURL);
  if (rc != 0) return rc;
  const CLoginInfo info = loginInfoCopy();
  if (isMapped(info)) mediaRule(info, strURL);
  forwardedRule(*this, info, strURL);
  return 0;
}

int32_t CNetZEZE::getRecordStreamUrlByCond(tagTALVEXPlayBackInfo *pstCond, std::string &strUrl) {
  const int32_t rc = m_oZezeManager.getRecordStreamUrlByCond(pstCond, strUrl);
  if (rc != 0) return rc;
  const CLoginInfo info = loginInfoCopy();
  if (isMapped(info)) mediaRule(info, strUrl);
  forwardedRule(*this, info, strUrl);
  return 0;
}

int32_t CNetZEZE::getRecordDownloadUrl(const tagTALVEXPlayBackInfo *pstCond, std::string &strUrl) {
  const int32_t rc = m_oZezeManager.getRecordDownloadUrl(pstCond, strUrl);
  if (rc != 0) return rc;
  const CLoginInfo info = loginInfoCopy();
  if (isNotDirect(info)) mediaRule(info, strUrl);
  forwardedRule(*this, info, strUrl);
  return 0;
}

int32_t CNetZEZE::getPlaybackUrl(tagTALVEXPlaybackUrlCond *pstCond, char *szURL,
                                 uint32_t udwURLSize) {
  std::string url;
  const int32_t rc = m_oZezeManager.getPlaybackUrl(pstCond, url);
  if (rc != 0) {
    SDK_LOG(4, "get Playback url fail, iRet:%d", rc);
    return rc;
  }
  const CLoginInfo info = loginInfoCopy();
  if (isMapped(info)) mediaRule(info, url);
  forwardedRule(*this, info, url);
  if (url.empty() || szURL == nullptr) return 0;
  if (url.size() >= udwURLSize) {
    // A cut address would play another recording or none; say how much room
    // it needs instead.
    SDK_LOG(4, "get Playback url fail, buffer size : %u, need : %zu", udwURLSize, url.size() + 1);
    return kZezeInvalidParam;
  }
  std::memcpy(szURL, url.c_str(), url.size() + 1);
  return 0;
}

int32_t CNetZEZE::getAudioComUrl(int32_t dwChannel, std::string &strURL) {
  const int32_t rc = m_oZezeManager.getAudioComUrl(dwChannel, strURL);
  if (rc != 0) return rc;
  const CLoginInfo info = loginInfoCopy();
  if (isNotDirect(info)) mediaRule(info, strURL);
  forwardedRule(*this, info, strURL);
  return 0;
}

int32_t CNetZEZE::getSmartRecordStreamUrl(const tagTALVEXPlayBackInfo *pstCond,
                                          std::string &strUrl) {
  const int32_t rc = m_oZezeManager.getSmartRecordStreamUrl(pstCond, strUrl);
  if (rc != 0) return rc;
  const CLoginInfo info = loginInfoCopy();
  if (isNotDirect(info)) mediaRule(info, strUrl);
  forwardedRule(*this, info, strUrl);
  Replace2RtspUrl(info.m_strUserName, info.m_strPassword, strUrl);
  return 0;
}

int32_t CNetZEZE::getVoiceBroadcastInfo(tagTALVEXBroadcastChlList *pstChlList, std::string &strURL,
                                        uint32_t *pudwGroupID) {
  const int32_t rc = m_oZezeManager.getVoiceBroadcastInfo(pstChlList, strURL, pudwGroupID);
  if (rc != 0) return rc;
  const CLoginInfo info = loginInfoCopy();
  if (isNotDirect(info)) mediaRule(info, strURL);
  forwardedRule(*this, info, strURL);
  Replace2RtspUrl(info.m_strUserName, info.m_strPassword, strURL);
  return 0;
}

// ---- snapshot and file slots ----

int32_t CNetZEZE::getAlarmSnapShotURL(tagTALVEXAlarmSnapShotCond *pstCond,
                                      CAlarmPicQryList *pQuery) {
  if (pstCond == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  const int32_t rc = pstCond->enAlarmType == kAlarmInputType
                         ? m_oZezeManager.getAlarmInputSnapShotURL(pstCond, pQuery)
                         : m_oZezeManager.getAlarmSnapShotURL(pstCond, pQuery);
  const CLoginInfo info = loginInfoCopy();
  if (rc != 0) {
    SDK_LOG(4, "Get Alarm SnapShot URLs fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  if (isMapped(info)) {
    for (tagTALVEXAlarmSnapShotPicInfo &pic : pQuery->m_lstPicInfo)
      httpRuleInPlace(info, pic.szURL);
  }
  return 0;
}

int32_t CNetZEZE::saveSnapShotFile(tagTALVEXPicFileInfo *pstPicFileInfo) {
  if (pstPicFileInfo == nullptr) return kZezeInvalidParam;
  const CLoginInfo info = loginInfoCopy();
  if (isMapped(info)) httpRuleInPlace(info, pstPicFileInfo->szURL);
  const int32_t rc = m_oZezeManager.saveSnapShotFile(pstPicFileInfo);
  if (rc != 0) {
    SDK_LOG(4, "Save SnapShotFile fail, retcode : %d, %s", rc, logContext().c_str());
  }
  return rc;
}

int32_t CNetZEZE::downloadFileStream(tagTALVEXFileStreamInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  // The record starts with the file's address text on the device.
  char *path = reinterpret_cast<char *>(pstInfo);
  const CLoginInfo info = loginInfoCopy();
  std::string url;
  // The address is built only from the device's own host and port and a
  // path; anything that would reach elsewhere is refused.
  const int rc =
      CZezeBase::makeDeviceUrl(info, std::string(path, strnlen(path, kUrlFieldSize)), url);
  if (rc != 0) {
    SDK_LOG(4, "download file stream, invalid path, retcode : %d", rc);
    return rc;
  }
  if (isNotDirect(info)) {
    std::string text(path, strnlen(path, kUrlFieldSize));
    httpRule(info, text);
    const size_t n = text.size() < kUrlFieldSize - 1 ? text.size() : kUrlFieldSize - 1;
    std::memcpy(path, text.data(), n);
    path[n] = '\0';
  }
  return m_oZezeManager.downloadFileStream(url.c_str(), pstInfo);
}

// ---- cloud slots ----

int32_t CNetZEZE::getCloudLiveID(int32_t dwChannel, int32_t dwStreamType, int32_t dwStreamMode,
                                 char *szLiveID, int32_t *pdwLiveModeServer) {
  if (szLiveID == nullptr) return kZezeInvalidParam;
  const CLoginInfo info = loginInfoCopy();
  if (cloudCountsFromZero(info)) dwChannel = 0;
  void *user = nullptr;
  int32_t mode = 0;
  {
    CReadLockGuard guard(m_oCloudUserLock);
    user = m_lpCloudUserID;
    mode = m_dwCloudStreamMode;
  }
  std::string serial = cloudDevSerial();
  UINT32 server = pdwLiveModeServer ? static_cast<UINT32>(*pdwLiveModeServer) : 0u;
  BOOL ok = 0;
  {
    CReadLockGuard guard(cloudLoginLock());
    ok =
        cloudCalls().getLiveID(user, static_cast<UINT32>(dwChannel),
                               static_cast<UINT32>(dwStreamType), static_cast<UINT32>(mode),
                               static_cast<UINT32>(dwStreamMode), serial.data(), szLiveID, &server);
  }
  if (!ok) return kCloudLiveFail;
  if (pdwLiveModeServer) *pdwLiveModeServer = static_cast<int32_t>(server);
  return 0;
}

int32_t CNetZEZE::getCloudDevUrl(std::string &strURL) {
  const CLoginInfo info = loginInfoCopy();
  if (info.m_strServerIP.empty()) {
    SDK_LOG(4, "Get Cloud Dev Url failed");
    return -1;
  }
  char text[kUrlFieldSize] = {};
  std::snprintf(text, sizeof text, "HTTP://%s:%hu", info.m_strServerIP.c_str(),
                static_cast<unsigned short>(info.m_dwPort));
  strURL = text;
  return 0;
}

int32_t CNetZEZE::updateCloudTime() {
  void *user = nullptr;
  std::string name, srvUrl;
  {
    CReadLockGuard guard(m_oCloudUserLock);
    user = m_lpCloudUserID;
    name = m_strCloudDevName;
    srvUrl = m_strCloudSrvUrl;
  }
  tagSKYHAVENDevNatInfo nat{};
  const CZezeCloudCalls calls = cloudCalls();
  if (!calls.getDeviceNatInfo(user, name.data(), 0, 0, &nat)) {
    const INT32 error = calls.getLastError();
    SDK_LOG(4, "Update cloud time fail, retcode : %d, cloud url: %s, userID : %p", error,
            srvUrl.c_str(), static_cast<void *>(this));
    return error;
  }
  const std::string cloudTime(nat.szCloudTime, strnlen(nat.szCloudTime, sizeof nat.szCloudTime));
  if (cloudTime.empty()) {
    SDK_LOG(4, "Update cloud time fail, strSrvUrl : %s, szCloudTime : %s, userID : %p",
            srvUrl.c_str(), cloudTime.c_str(), static_cast<void *>(this));
    return -1;
  }
  CSingleObject *sdk = GetSingleObject();
  if (sdk != nullptr) sdk->modifyCloudSrvTime(cloudTime);
  return 0;
}

void CNetZEZE::setCloudHandle(void *lpCloudHandle) {
  CWriteLockGuard guard(m_oCloudUserLock);
  m_lpCloudUserID = lpCloudHandle;
}

void CNetZEZE::setCloudDevName(const std::string &strCloudDevName) {
  CWriteLockGuard guard(m_oCloudUserLock);
  m_strCloudDevName = strCloudDevName;
}

void *CNetZEZE::getCloudHandle() {
  CReadLockGuard guard(m_oCloudUserLock);
  return m_lpCloudUserID;
}

void CNetZEZE::addKeepAlivePullStream(const std::string &strLiveID,
                                      const std::string &strRequestID) {
  void *user = getCloudHandle();
  std::string live = strLiveID, request = strRequestID;
  CWriteLockGuard callGuard(cloudStreamLock());
  CReadLockGuard guard(cloudLoginLock());
  (void)cloudCalls().addKeepAlivePullStreamParam(user, request.data(), live.data());
}

void *CNetZEZE::findVideoTimeList(tagSKYHAVENFindVideoTimeCond *pstFindVideoTimeCond) {
  if (pstFindVideoTimeCond == nullptr) return nullptr;
  const CLoginInfo info = loginInfoCopy();
  if (cloudCountsFromZero(info)) pstFindVideoTimeCond->dwChannelID = 0;
  std::string serial = cloudDevSerial();
  return cloudCalls().findVideoTimeList(getCloudHandle(), pstFindVideoTimeCond, serial.data());
}

int32_t CNetZEZE::getVideoM3u8Info(tagSKYHAVENFindVideoTimeCond *pstFindVideoTimeCond,
                                   tagSKYHAVENVideoM3u8Info *pstVideoInfo) {
  if (pstFindVideoTimeCond == nullptr || pstVideoInfo == nullptr) return 0;
  const CLoginInfo info = loginInfoCopy();
  if (cloudCountsFromZero(info)) pstFindVideoTimeCond->dwChannelID = 0;
  std::string serial = cloudDevSerial();
  return cloudCalls().getVideoM3u8Info(getCloudHandle(), pstFindVideoTimeCond, serial.data(),
                                       pstVideoInfo) &
         1;
}

}  // namespace ns_RirIRE
