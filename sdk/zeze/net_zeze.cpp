#include "sdk/zeze/net_zeze.h"

#include <cstdio>
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/engine/zeze_auth.h"
#include "sdk/zeze/zeze_alarm_dispatch.h"
#include "sdk/zeze/zeze_domain.h"

namespace ns_RirIRE {
namespace {

// A service thread that carries ZEZE alarms is not running and cannot be
// started.
constexpr int32_t kErrServiceNotStarted = 207;
// Subscribing again while installing the alarm callback failed.
constexpr int32_t kErrResubscribeFailed = 24;

// One member read or written under the object's lock.
template <typename T>
T readLocked(JRWLock &lock, const T &member) {
  CReadLockGuard guard(lock);
  return member;
}
template <typename T, typename V>
void writeLocked(JRWLock &lock, T &member, const V &value) {
  CWriteLockGuard guard(lock);
  member = value;
}

}  // namespace

CNetZEZE::CNetZEZE() : CZezeDeviceObject(PassiveAddressCheck::AfterStart) {}

// Sends nothing to the device: the flat interface logs out and closes the
// find handles before it lets the object go. Find objects still listed are
// freed here so that they cannot leak.
CNetZEZE::~CNetZEZE() {
  {
    std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
    m_bSubscribed = false;
  }
  {
    CWriteLockGuard guard(m_oLock);
    for (auto &cb : m_aCallBacks) cb = CallBack();
  }
  clearFindHandles();
}

// ---- session ----------------------------------------------------------------

int32_t CNetZEZE::login(const CLoginInfo &oLoginInfo, int32_t /*dwFlags*/, int32_t *pLockInfo) {
  // A live start asks the device for the stream address with the SDK's
  // public key: the key pair is made while the login goes on (once for the
  // process) rather than at that start.
  if (CSingleObject *sdk = GetSingleObject()) sdk->prepareSdkRsaKey();
  setLoginInfo(oLoginInfo);
  init(&m_oAuthLock, m_szNonce, m_szQop);

  // The login works on a copy; the shared record is only written under its
  // lock, so the other threads never see a half-written text.
  CLoginInfo info = loginInfoCopy();
  std::string resolved;
  uint32_t port = info.m_dwPort;
  if (getHostByDomain(info.m_strServerIP, info.m_strPassword, &port, resolved)) {
    info.m_strServerIP = resolved;
    info.m_dwPort = port;
    CWriteLockGuard guard(m_oLoginInfoLock);
    m_oLoginInfo.m_strServerIP = resolved;
    m_oLoginInfo.m_dwPort = port;
  }

  uint32_t udwSession = 0;
  const int32_t rc = m_oZezeManager.login(info, pLockInfo, &udwSession);
  if (rc != 0) {
    SDK_LOG(4, "login failed, retcode: %d, Ip : %s, port :%d, user : %s", rc,
            info.m_strServerIP.c_str(), static_cast<int>(info.m_dwPort),
            oLoginInfo.m_strUserName.c_str());
    return rc;
  }

  std::string header;
  {
    CReadLockGuard guard(m_oAuthLock);
    header =
        getNonceAuthorization(std::string(m_szNonce, strnlen(m_szNonce, sizeof m_szNonce - 1)));
  }
  {
    CWriteLockGuard guard(m_oLoginInfoLock);
    m_oLoginInfo.m_enLoginProto = oLoginInfo.m_enLoginProto;
    m_oLoginInfo.m_strRealm = m_oZezeManager.getRelam();
    m_oLoginInfo.m_strServerIP = m_oZezeManager.getServerIP();
    m_oLoginInfo.m_strLocalIP = m_oZezeManager.getLocalIP();
    m_oLoginInfo.m_strAuthorization = header;
  }
  setLoginInfo(loginInfoCopy());
  // The login proved the account: the device's requests go at once.
  m_oAccountGate.proved(ZezeAccountGate::accountOf(info.m_strUserName, info.m_strPassword));
  return 0;
}

int32_t CNetZEZE::getNatIPAddr() {
  std::string natIP;
  const int32_t rc = m_oZezeManager.getNatIPAddr(natIP);
  if (rc != 0) {
    SDK_LOG(4, "Get Nat IP fail, retcode : %d, userID : %p", rc, static_cast<void *>(this));
    CWriteLockGuard guard(m_oLock);
    m_dwReportMode = 0;
    return -1;
  }
  const std::string localIP = loginInfoCopy().m_strLocalIP;
  CWriteLockGuard guard(m_oLock);
  m_strNatIP = natIP;
  m_dwReportMode = natIP == localIP ? 0 : 1;
  return 0;
}

int32_t CNetZEZE::getNatIPAddr_V30(int32_t dwBufLen, char *pszNatIP) {
  std::string natIP;
  const int32_t rc = m_oZezeManager.getNatIPAddr(natIP);
  if (rc != 0) {
    SDK_LOG(4, "Get Nat IP fail, retcode : %d, userID : %p", rc, static_cast<void *>(this));
    return rc;
  }
  if (pszNatIP != nullptr && dwBufLen > 0) {
    // Always terminated: a cut address must not run into the caller's memory.
    const size_t n = std::min(natIP.size(), static_cast<size_t>(dwBufLen) - 1);
    std::memcpy(pszNatIP, natIP.data(), n);
    pszNatIP[n] = '\0';
  }
  return 0;
}

int32_t CNetZEZE::getUserName(std::string &strUserName) {
  CReadLockGuard guard(m_oLoginInfoLock);
  strUserName = m_oLoginInfo.m_strUserName;
  return 0;
}
int32_t CNetZEZE::getDeviceIP(std::string &strAddress) {
  CReadLockGuard guard(m_oLoginInfoLock);
  strAddress = m_oLoginInfo.m_strServerIP;
  return 0;
}
int32_t CNetZEZE::getDevicePort(int32_t *pdwPort) {
  if (pdwPort == nullptr) return 102;
  CReadLockGuard guard(m_oLoginInfoLock);
  *pdwPort = static_cast<int32_t>(m_oLoginInfo.m_dwPort);
  return 0;
}
int32_t CNetZEZE::setCloudLoginFlag(bool bCloudLogin) {
  CWriteLockGuard guard(m_oLock);
  m_bCloudLogin = bCloudLogin;
  return 0;
}
bool CNetZEZE::getCloudLoginFlag() { return readLocked(m_oLock, m_bCloudLogin); }

// ---- access-control person by command ------------------------------------------

int32_t CNetZEZE::ctrlACSPersonInfo(int32_t dwCommand, tagTALVEXACSPersonInfo *pstPersonInfo) {
  switch (dwCommand) {
    case 0: return m_oZezeManager.getACSPersonInfo(pstPersonInfo);
    case 1: return m_oZezeManager.modifyACSPersonInfo(pstPersonInfo);
    default: return 102;
  }
}

// ---- accessors -------------------------------------------------------------------

// Registrations 4 and 6 to 10 are not kept by ZEZE devices (their bodies are
// generated: the setters ignore the callback, the getters answer null).
#include "sdk/zeze/net_zeze_callbacks.inc"

int32_t CNetZEZE::getWanAlarmFailCount() { return readLocked(m_oLock, m_dwWanAlarmFailCount); }
void CNetZEZE::setWanAlarmFailCount(int32_t dwCount) {
  writeLocked(m_oLock, m_dwWanAlarmFailCount, dwCount);
}
bool CNetZEZE::isWanAlarmEnabled() { return getNetWorkMode() == 1; }

int32_t CNetZEZE::getKeepAliveFailCount() { return readLocked(m_oLock, m_dwKeepAliveFailCount); }
void CNetZEZE::setKeepAliveFailCount(int32_t dwCount) {
  writeLocked(m_oLock, m_dwKeepAliveFailCount, dwCount);
}
int32_t CNetZEZE::getDevFlag() { return readLocked(m_oLock, m_dwDevFlag); }
void CNetZEZE::setDevFlag(int32_t dwFlag) { writeLocked(m_oLock, m_dwDevFlag, dwFlag); }
std::string CNetZEZE::getKeepAliveData() { return readLocked(m_oLock, m_strKeepAliveData); }
void CNetZEZE::setKeepAliveData(const std::string &strData) {
  writeLocked(m_oLock, m_strKeepAliveData, strData);
}

int32_t CNetZEZE::setCloudDevSN(const char *pszDevSN) {
  if (pszDevSN == nullptr) return 101;
  CWriteLockGuard guard(m_oLock);
  m_strCloudDevID = pszDevSN;
  return 0;
}
int32_t CNetZEZE::setLoginContext(void *pContext) {
  if (pContext == nullptr) return 101;
  CWriteLockGuard guard(m_oLock);
  m_pLoginContext = pContext;
  return 0;
}
void *CNetZEZE::getLoginContext() { return readLocked(m_oLock, m_pLoginContext); }

void CNetZEZE::getConnectMode(uint32_t *pudwConnectMode) {
  if (pudwConnectMode == nullptr) return;
  CReadLockGuard guard(m_oLoginInfoLock);
  *pudwConnectMode = m_oLoginInfo.m_dwConnectMode;
}
void CNetZEZE::setDevValue(int32_t dwValue) { writeLocked(m_oLock, m_dwDevValue, dwValue); }
int32_t CNetZEZE::getDevValue() { return readLocked(m_oLock, m_dwDevValue); }
int32_t CNetZEZE::getNetWorkMode() { return readLocked(m_oLock, m_dwReportMode); }
void CNetZEZE::setCloudPorts(int32_t dwHttpPort, int32_t dwRtspPort) {
  CWriteLockGuard guard(m_oLock);
  m_wCloudHttpPort = static_cast<int16_t>(dwHttpPort);
  m_dwCloudHttpPort = dwHttpPort;
  m_dwCloudRtspPort = dwRtspPort;
}
int32_t CNetZEZE::getCloudRtspPort() { return readLocked(m_oLock, m_dwCloudRtspPort); }
void CNetZEZE::setLoginMode(int32_t dwMode) { writeLocked(m_oLock, m_dwLoginMode, dwMode); }
int32_t CNetZEZE::getLoginMode() { return readLocked(m_oLock, m_dwLoginMode); }

}  // namespace ns_RirIRE
