#include "sdk/onvif/net_onvif.h"

#include <cstdarg>
#include <cstdio>

#include "sdk/base/log.h"

namespace ns_RirIRE {

CNetOnvif::CNetOnvif() : CZezeDeviceObject(PassiveAddressCheck::BeforeStart) {
  m_oLoginInfo.m_dwPort = 0;
}

CNetOnvif::~CNetOnvif() {
  stopPullEvents();
  m_dwWanSubscribeKind = 0;
  m_bZezeAlarmV40Subscribed = false;
}

void CNetOnvif::setLoginInfo(const CLoginInfo &oLoginInfo) {
  // Both managers are filled under the lock, so that no reader sees the
  // object's copy ahead of theirs.
  CWriteLockGuard guard(m_oLoginInfoLock);
  m_oLoginInfo = oLoginInfo;
  m_onvifManager.setLoginInfo(m_oLoginInfo);
  m_oZezeManager.setLoginInfo(m_oLoginInfo);
}

CLoginInfo CNetOnvif::getLoginInfo() {
  CReadLockGuard guard(m_oLoginInfoLock);
  return m_oLoginInfo;
}

// Every ZEZE family of this device shares one Digest nonce and qop.
void CNetOnvif::init(JRWLock * /*pAuthLock*/, char * /*pszNonce*/, char * /*pszQop*/) {
  m_oZezeManager.init(&m_oAuthLock, m_szNonce, m_szQop);
}

std::vector<std::string> CNetOnvif::getScopesCopy() {
  CReadLockGuard guard(m_scopesLock);
  return m_vecScopes;
}

std::string CNetOnvif::pageForLog(const std::string &page) {
  std::string out;
  for (unsigned char c : page) {
    char piece[8];
    if (c == '\\') {
      std::snprintf(piece, sizeof piece, "\\\\");
    } else if (c >= 0x20 && c < 0x7f) {
      std::snprintf(piece, sizeof piece, "%c", c);
    } else {
      std::snprintf(piece, sizeof piece, "\\x%02x", c);
    }
    if (out.size() + std::string(piece).size() > kMaxLoggedPageBytes) break;
    out += piece;
  }
  return out;
}

std::string CNetOnvif::channelLogContext(int32_t channel, const char *fields, ...) {
  char text[256];
  va_list args;
  va_start(args, fields);
  std::vsnprintf(text, sizeof text, fields, args);
  va_end(args);
  // The fields whole: a fixed buffer for them and the object's address cut
  // the longer ones off the log line.
  char object[32];
  std::snprintf(object, sizeof object, ", userID : %p", static_cast<void *>(this));
  return "IP : " + addressForLog() + ", chl : " + std::to_string(channel) + text + object;
}

int32_t CNetOnvif::getKeepAliveFailCount() { return m_dwKeepAliveFailCount; }
void CNetOnvif::setKeepAliveFailCount(int32_t dwCount) { m_dwKeepAliveFailCount = dwCount; }

std::string CNetOnvif::getKeepAliveData() {
  CReadLockGuard guard(m_keepAliveDataLock);
  return m_strDeviceStatusCode;
}

void CNetOnvif::setKeepAliveData(const std::string &strData) {
  CWriteLockGuard guard(m_keepAliveDataLock);
  m_strDeviceStatusCode = strData;
}

void CNetOnvif::getDeviceUrl(std::string &strDeviceUrl) {
  strDeviceUrl = m_onvifManager.getDeviceUrl();
}

// A download takes the same address as a playback: the ONVIF replay
// address of the channel's recording first, the maker's record address when
// there is none.
int32_t CNetOnvif::getRecordDownloadUrl(const tagTALVEXPlayBackInfo *pstCond, std::string &strUrl) {
  return getRecordStreamUrlByCond(pstCond, strUrl);
}

// Device-wide commands the ONVIF device service answers itself.
int32_t CNetOnvif::reboot() {
  std::string message;
  return m_onvifManager.reboot(message);
}

int32_t CNetOnvif::resetSystemFactory(uint32_t udwMode) {
  return m_onvifManager.setSystemFactoryDefault(static_cast<int>(udwMode));
}

int32_t CNetOnvif::modifyDeviceName(const char *szDeviceName) {
  return m_onvifManager.modifyDeviceName(szDeviceName);
}

// The caller's find handle collects the device's alarm inputs.
int32_t CNetOnvif::getAlarmInputInfo(void *pstAlarmInputInfo) {
  if (pstAlarmInputInfo == nullptr) return 102;
  return m_onvifManager.getAlarmInputInfo(*static_cast<CAlarmInputFindHandle *>(pstAlarmInputInfo));
}

// Both window changes go to the ZEZE manager; the form without a last-change
// output gives it a scratch one.
int32_t CNetOnvif::modifyXWWndInfo(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo,
                                   uint32_t *pudwLastChange) {
  return m_oZezeManager.modifyXWWndInfo(udwTVWallID, pstWndInfo, pudwLastChange);
}

int32_t CNetOnvif::modifyXWWndInfo(uint32_t udwTVWallID, tagTALVEXXWSceneWndInfo *pstWndInfo) {
  uint32_t udwScratch = 0;
  return m_oZezeManager.modifyXWWndInfo(udwTVWallID, pstWndInfo, &udwScratch);
}

// The subscription reference is what incoming notifications are matched on.
void CNetOnvif::getSubscribeAddr(std::string &strAddr) {
  CReadLockGuard guard(m_subscribeLock);
  strAddr = m_strSubscribeReference;
}

void CNetOnvif::insertFindHandle(void *pFindHandle, CBaseQuery *pQuery) {
  CWriteLockGuard guard(m_findQueryLock);
  m_mapFindQuery.emplace(pFindHandle, pQuery);
}

CBaseQuery *CNetOnvif::getFindHandle(void *pFindHandle) {
  CReadLockGuard guard(m_findQueryLock);
  auto it = m_mapFindQuery.find(pFindHandle);
  return it == m_mapFindQuery.end() ? nullptr : it->second;
}

void CNetOnvif::eraseFindHandle(void *pFindHandle) {
  CWriteLockGuard guard(m_findQueryLock);
  auto it = m_mapFindQuery.find(pFindHandle);
  if (it == m_mapFindQuery.end()) return;
  if (it->second == nullptr) {
    SDK_LOG(4, "TALVEX_FindClose. Find handle not exist : %p", pFindHandle);
    return;
  }
  CBaseQuery *query = it->second;
  m_mapFindQuery.erase(it);
  delete query;
}

void CNetOnvif::clearFindHandles() {
  CWriteLockGuard guard(m_findQueryLock);
  for (auto &entry : m_mapFindQuery) delete entry.second;
  m_mapFindQuery.clear();
}

void CNetOnvif::setDevSN(const char *pszDevSN) {
  if (pszDevSN == nullptr) {
    SDK_LOG(4, "setDevSN, pszDevSN: NULL");
    m_strDevSN.clear();
    return;
  }
  SDK_LOG(4, "setDevSN, DevSN: %p,%s", static_cast<const void *>(pszDevSN), pszDevSN);
  m_strDevSN = pszDevSN;
}

}  // namespace ns_RirIRE
