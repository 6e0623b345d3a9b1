// What the ONVIF device object keeps of its login beyond the device: the
// device's ports, its RSA key, the dynamic password of a cloud login, the
// client's public address, and the calls it makes through the cloud SDK
// (the same replaceable set the ZEZE device object uses).
#include <cstring>
#include <list>

#include "sdk/base/address.h"
#include "sdk/base/dynamic_password.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_records.h"
#include "sdk/zeze/net_zeze_media.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kInvalidParam = 102;
constexpr int32_t kNullAddress = 101;
constexpr int32_t kCloudLiveFail = 2001;
constexpr int32_t kMaxPorts = 16;
constexpr int32_t kProtocolHttp = 0;
constexpr int32_t kProtocolRtsp = 2;

// Cameras and fisheyes count their cloud channels from 0.
bool cloudCountsFromZero(uint32_t type) { return type >= 1 && type <= 3; }

}  // namespace

// ---- device ports ------------------------------------------------------------------

int32_t CNetOnvif::readNetworkPorts(tagTALVEXUpnpNatState &state) {
  std::list<COnvifProtocols> protocols;
  const int32_t ret = m_onvifManager.getNetworkProtocols(protocols);
  if (ret != 0) {
    SDK_LOG(4, "Get network protocols fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  state.size = 0;
  for (const COnvifProtocols &p : protocols) {
    if (state.size >= kMaxPorts) break;
    tagTALVEXUpnpPortInfo &entry = state.ports[state.size++];
    entry.protocolType = p.protocolType;
    entry.enable = p.enabled != 0 ? 1 : 0;
    entry.port = p.port;
  }
  return 0;
}

int32_t CNetOnvif::updateNetworkPort() {
  tagTALVEXUpnpNatState state{};
  const int32_t ret = readNetworkPorts(state);
  if (ret != 0) {
    SDK_LOG(4, "Get device network port fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  for (int32_t i = 0; i < state.size; ++i) {
    if (state.ports[i].protocolType == kProtocolHttp) m_dwHttpPort = state.ports[i].port;
    if (state.ports[i].protocolType == kProtocolRtsp) m_dwRtspPort = state.ports[i].port;
  }
  return 0;
}

// ---- login information -------------------------------------------------------------

int32_t CNetOnvif::getUserName(std::string &strUserName) {
  strUserName = getLoginInfo().m_strUserName;
  return 0;
}

int32_t CNetOnvif::getDeviceIP(std::string &strAddress) {
  strAddress = getLoginInfo().m_strServerIP;
  return 0;
}

int32_t CNetOnvif::getDevicePort(int32_t *pdwPort) {
  if (pdwPort == nullptr) return kInvalidParam;
  *pdwPort = static_cast<int32_t>(getLoginInfo().m_dwPort);
  return 0;
}

int32_t CNetOnvif::getRSAPublicKey(CLoginInfo &oLoginInfo) {
  const std::string where = COnvifZezeMemo::place(oLoginInfo.m_strServerIP, oLoginInfo.m_dwPort);
  COnvifZezeMemo::Answer answer;
  if (!m_zezeMemo.recall(COnvifZezeMemo::kRsaKey, where, answer) &&
      servesNoZeze(oLoginInfo.m_strServerIP, oLoginInfo.m_dwPort)) {
    // Another maker's camera: no key to ask for, and through the memo no
    // ZEZE channel list either.
    answer.code = kCodeNoZeze;
    m_zezeMemo.remember(COnvifZezeMemo::kRsaKey, where, answer);
  }
  if (!m_zezeMemo.recall(COnvifZezeMemo::kRsaKey, where, answer)) {
    CLoginInfo asked = oLoginInfo;
    answer.code = m_oZezeManager.getRSAPublicKeyEx(asked);
    if (answer.code != 0) {
      SDK_LOG(4, "getRSAPublicKeyEx failed ,retcode : %d", answer.code);
      answer.code = m_oZezeManager.getRSAPublicKey(asked);
    }
    answer.first = asked.m_strRSAPublicKeyE;
    answer.second = asked.m_strRSAPublicKeyN;
    answer.mode = asked.m_enAuthMode;
    m_zezeMemo.remember(COnvifZezeMemo::kRsaKey, where, answer);
  }
  if (answer.code == 0) {
    oLoginInfo.m_strRSAPublicKeyE = answer.first;
    oLoginInfo.m_strRSAPublicKeyN = answer.second;
    oLoginInfo.m_enAuthMode = answer.mode;
  }
  return answer.code;
}

int32_t CNetOnvif::calcDynamicPasswd() {
  std::string password;
  const int ret = dynamicPasswdNow(password);
  if (ret != 0) {
    SDK_LOG(4, "Calculate dynamic password fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  setLoginPassword(password);
  return 0;
}

void CNetOnvif::getDynamicPasswd(std::string &strPasswd) {
  CReadLockGuard guard(m_oLoginInfoLock);
  strPasswd = m_oLoginInfo.m_strPassword;
}

// The managers get the whole login information under the same hold, so
// that none of them keeps the old password after this returns (the ZEZE
// manager hands it on to its WAN alarm module).
void CNetOnvif::setLoginPassword(const std::string &strPassword) {
  CWriteLockGuard guard(m_oLoginInfoLock);
  m_oLoginInfo.m_strPassword = strPassword;
  m_onvifManager.setLoginInfo(m_oLoginInfo);
  m_oZezeManager.setLoginInfo(m_oLoginInfo);
}

std::string CNetOnvif::getDevSN() { return m_strDevSN; }

// ---- the client's public address ---------------------------------------------------

void CNetOnvif::setCloudDevSNStr(const std::string &strDevSN) {
  CWriteLockGuard guard(m_natIPLock);
  m_strNatIP = strDevSN;
}

int32_t CNetOnvif::setCloudDevSN(const char *pszDevSN) {
  if (pszDevSN == nullptr) return kNullAddress;
  CWriteLockGuard guard(m_natIPLock);
  m_strNatIP = pszDevSN;
  return 0;
}

// ---- small accessors -----------------------------------------------------------------

int32_t CNetOnvif::setLoginContext(void *pContext) {
  if (pContext == nullptr) return kNullAddress;
  m_pCloudHandle = pContext;
  return 0;
}

void *CNetOnvif::getLoginContext() { return m_pCloudHandle; }
int32_t CNetOnvif::getNetWorkMode() { return m_dwNetWorkModeClient; }
void CNetOnvif::setDevValue(int32_t /*dwValue*/) {}
int32_t CNetOnvif::getDevValue() { return m_dwDevValue; }
void CNetOnvif::setCloudPorts(int32_t /*dwHttpPort*/, int32_t /*dwRtspPort*/) {}
// The flag belongs to the ZEZE device object; here the setter changes nothing.
void CNetOnvif::setDevFlag(int32_t /*dwFlag*/) {}
void CNetOnvif::setCloudDevSNType(int32_t dwType) { m_dwCloudDevSNType = dwType; }

// How the login reached the device's HTTP port, as the mapping page said.
void CNetOnvif::getConnectMode(uint32_t *pudwConnectMode) {
  if (pudwConnectMode == nullptr) return;
  *pudwConnectMode = static_cast<uint32_t>(m_dwMappingNetworkMode.load());
}

// The profile information of a channel: a copy of its video-input record
// (source token and one entry per stream profile).
int32_t CNetOnvif::getChnProfileInfo(int32_t dwChannel, void *pProfileInfo) {
  if (pProfileInfo == nullptr) return kInvalidParam;
  CReadLockGuard guard(m_videoInLock);
  const CVideoIn *videoIn = getChnVideoIn(dwChannel);
  if (videoIn == nullptr) return kInvalidParam;
  *static_cast<CVideoIn *>(pProfileInfo) = *videoIn;
  return 0;
}
void CNetOnvif::setLoginMode(int32_t dwMode) { m_dwConnectMode = dwMode; }
int32_t CNetOnvif::getLoginMode() { return m_dwConnectMode; }
int32_t CNetOnvif::getWanAlarmFailCount() { return m_dwWanKeepAliveFailNum; }
void CNetOnvif::setWanAlarmFailCount(int32_t dwCount) { m_dwWanKeepAliveFailNum = dwCount; }
bool CNetOnvif::isWanAlarmEnabled() { return m_bWanSubscribed; }

// ---- cloud operations ------------------------------------------------------------------

std::string CNetOnvif::forwardedStreamUrl(const std::string &url) {
  const CLoginInfo info = getLoginInfo();
  if (info.m_dwConnectMode != 0 || m_pCloudHandle == nullptr) return url;
  return RedirectUrlToLoginHost(url, info.m_strServerIP, static_cast<int32_t>(info.m_dwRtspPort));
}

void CNetOnvif::setCloudHandle(void *lpCloudHandle) { m_pCloudHandle = lpCloudHandle; }
void *CNetOnvif::getCloudHandle() { return m_pCloudHandle; }

void CNetOnvif::setCloudDevName(const std::string &strCloudDevName) {
  CWriteLockGuard guard(m_cloudLock);
  m_strCloudDevName = strCloudDevName;
}

int32_t CNetOnvif::setCloudLoginFlag(bool bCloudLogin) {
  m_bCloudDevice = bCloudLogin;
  return 0;
}

bool CNetOnvif::getCloudLoginFlag() { return m_bCloudDevice; }

int32_t CNetOnvif::getCloudLiveID(int32_t dwChannel, int32_t dwStreamType, int32_t dwStreamMode,
                                  char *szLiveID, int32_t *pdwLiveModeServer) {
  if (szLiveID == nullptr) return kInvalidParam;
  if (cloudCountsFromZero(static_cast<uint32_t>(m_dwDeviceType))) dwChannel = 0;
  std::string serial = cloudDevSerial();
  UINT32 server = pdwLiveModeServer != nullptr ? static_cast<UINT32>(*pdwLiveModeServer) : 0u;
  BOOL ok = 0;
  {
    CReadLockGuard guard(ZezeCloudLoginLock());
    ok = ZezeCloudCallsInUse().getLiveID(
        m_pCloudHandle, static_cast<UINT32>(dwChannel), static_cast<UINT32>(dwStreamType),
        static_cast<UINT32>(m_dwCloudStreamValue), static_cast<UINT32>(dwStreamMode), serial.data(),
        szLiveID, &server);
  }
  if (!ok) return kCloudLiveFail;
  if (pdwLiveModeServer != nullptr) *pdwLiveModeServer = static_cast<int32_t>(server);
  return 0;
}

int32_t CNetOnvif::updateCloudTime() {
  std::string name, srvUrl;
  {
    CReadLockGuard guard(m_cloudLock);
    name = m_strCloudDevName;
    srvUrl = m_strCloudSrvUrl;
  }
  tagSKYHAVENDevNatInfo nat{};
  const CZezeCloudCalls calls = ZezeCloudCallsInUse();
  if (!calls.getDeviceNatInfo(m_pCloudHandle, name.data(), 0, 0, &nat)) {
    const INT32 error = calls.getLastError();
    SDK_LOG(4, "Update cloud time fail, retcode : %d, IP : %s, cloud url: %s, userID : %p", error,
            addressForLog().c_str(), srvUrl.c_str(), static_cast<void *>(this));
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

void CNetOnvif::addKeepAlivePullStream(const std::string &strLiveID,
                                       const std::string &strRequestID) {
  std::string live = strLiveID, request = strRequestID;
  CWriteLockGuard streamGuard(ZezeCloudStreamLock());
  CReadLockGuard loginGuard(ZezeCloudLoginLock());
  (void)ZezeCloudCallsInUse().addKeepAlivePullStreamParam(m_pCloudHandle, request.data(),
                                                          live.data());
}

void *CNetOnvif::findVideoTimeList(tagSKYHAVENFindVideoTimeCond *pstFindVideoTimeCond) {
  if (pstFindVideoTimeCond == nullptr) return nullptr;
  if (cloudCountsFromZero(getLoginInfo().m_dwDeviceType)) pstFindVideoTimeCond->dwChannelID = 0;
  std::string serial = cloudDevSerial();
  return ZezeCloudCallsInUse().findVideoTimeList(m_pCloudHandle, pstFindVideoTimeCond,
                                                 serial.data());
}

int32_t CNetOnvif::getVideoM3u8Info(tagSKYHAVENFindVideoTimeCond *pstFindVideoTimeCond,
                                    tagSKYHAVENVideoM3u8Info *pstVideoInfo) {
  if (pstFindVideoTimeCond == nullptr || pstVideoInfo == nullptr) return 0;
  if (cloudCountsFromZero(static_cast<uint32_t>(m_dwDeviceType))) {
    pstFindVideoTimeCond->dwChannelID = 0;
  }
  std::string serial = cloudDevSerial();
  return ZezeCloudCallsInUse().getVideoM3u8Info(m_pCloudHandle, pstFindVideoTimeCond, serial.data(),
                                                pstVideoInfo)
             ? 1
             : 0;
}

}  // namespace ns_RirIRE
