#include "cloud/sdk/skyhaven_base.h"

#include <cstring>

#include "cloud/sdk/cloud_settings.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"

#undef SDK_LOG_FILE
#define SDK_LOG_FILE "SkyHavenBase"

namespace ns_RirIRE {

namespace {

template <size_t N>
void putText(const std::string &text, char (&field)[N]) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

template <size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

CSkyHavenBase::~CSkyHavenBase() {
  // Find handles nobody closed (time lists have no close) go with their
  // owner; no call can reach them once the owner has left the registry.
  for (auto &pair : m_finds) delete pair.second;
}

int32_t CSkyHavenBase::setLoginInfo(const std::string &server, const std::string &user,
                                    const std::string &password) {
  m_user = user;
  m_password = password;
  return m_cloud.setLoginInfo(server, user, password);
}

void CSkyHavenBase::setPresetAccountFlag(bool flag) {
  m_preset = flag;
  m_cloud.setPresetAccountFlag(flag);
  NetT2U_SetPresetAccountFlag(&m_t2u, flag);
}

int32_t CSkyHavenBase::loginCloud(const std::string &server, const std::string &user,
                                  const std::string &password, bool passwordIsFinal) {
  int32_t rc;
  if (passwordIsFinal) {
    rc = m_cloud.loginCloud(server, user, password, false);
  } else {
    rc = m_cloud.loginCloud(server, user, password, true);
    if (rc != 0) rc = m_cloud.loginCloud(server, user, password, false);
  }
  if (rc != 0) {
    SDK_LOG_AS(4, "loginCloud", "Login cloud fail, retcode : %d, url : %s, user name : %s", rc,
               UrlForLog(server).c_str(), user.c_str());
    return rc;
  }
  return 0;
}

int32_t CSkyHavenBase::getDeviceNatInfo(const std::string &device, int32_t type, int32_t option,
                                        tagSKYHAVENDevNatInfo *nat) {
  const int32_t rc = getCloudDevNatInfo(device, type, option, nat);
  if (rc != 0)
    SDK_LOG_AS(4, "getDeviceNatInfo", "Get nat info failed, device user name : %s", device.c_str());
  return rc;
}

int32_t CSkyHavenBase::getCloudDevNatInfo(const std::string &device, int32_t type, int32_t option,
                                          tagSKYHAVENDevNatInfo *nat) {
  static const char *fn = "getCloudDevNatInfo";
  const std::string url = m_cloud.getCloudSrvUrl();
  int32_t rc = m_cloud.getCloudNatInfo(device, url, type, option, nat);
  if (rc != 0) {
    SDK_LOG_AS(4, fn, "Get cloud device nat info fail, retcode : %d, device name : %s", rc,
               device.c_str());
    if (rc != kCloudAuth || !m_preset || m_user != GetCloudSettings().presetUser) return rc;
    std::string newUser, newPassword;
    rc = m_cloud.updateNoAccountUserInfo(newUser, newPassword);
    if (rc != 0) {
      SDK_LOG_AS(4, fn, "update No Account user info fail, retcode : %d", rc);
      return rc;
    }
    setLoginInfo(url, newUser, newPassword);
    rc = m_cloud.getCloudNatInfo(device, url, type, option, nat);
    if (rc != 0) return rc;
  }
  const std::string ki = fieldText(nat->szServerAddr);
  if (!ki.empty() && ki != url) {
    if (!IsAllowedCloudServer(ki)) {
      SDK_LOG_AS(4, fn, "Device server address not used (not an https service host)");
      return 0;
    }
    rc = m_cloud.getCloudNatInfo(device, ki, type, option, nat);
    if (rc != 0) {
      SDK_LOG_AS(4, fn, "Get cloud device nat info fail, retcode : %d, device name : %s", rc,
                 device.c_str());
      return rc;
    }
  }
  return 0;
}

int32_t CSkyHavenBase::getNatIP(const std::string &stunServer, std::string &address,
                                int32_t *port) {
  bool known;
  {
    CReadLockGuard guard(m_publicLock);
    known = m_publicKnown;
  }
  if (!known) {
    char addr[64] = {0};
    INT32 p = 0;
    if (NetT2U_GetNatIP(&m_t2u, stunServer.c_str(), addr, &p) != 0) return kSkyStunFail;
    CWriteLockGuard guard(m_publicLock);
    m_publicIP = addr;
    m_publicPort = p;
    m_publicKnown = true;
  }
  CReadLockGuard guard(m_publicLock);
  address = m_publicIP.substr(0, 15);
  if (port) *port = m_publicPort;
  return 0;
}

bool CSkyHavenBase::publicAddressKnown() {
  CReadLockGuard guard(m_publicLock);
  return m_publicKnown;
}

int32_t CSkyHavenBase::localNatType() {
  CReadLockGuard guard(m_publicLock);
  return m_localNatType;
}

void CSkyHavenBase::copyPublicAddress(CSkyHavenBase *account) {
  std::string ip;
  int32_t port;
  {
    CReadLockGuard guard(account->m_publicLock);
    ip = account->m_publicIP;
    port = account->m_publicPort;
  }
  CWriteLockGuard guard(m_publicLock);
  m_publicIP = ip;
  m_publicPort = port;
}

int32_t CSkyHavenBase::fillNatIp(tagSKYHAVENConnectInfo *info) {
  CReadLockGuard guard(m_publicLock);
  if (m_publicIP.size() > 15) return kSkyPublicAddrTooLong;
  putText(m_publicIP, info->szNatIP);
  return 0;
}

int32_t CSkyHavenBase::createConnect(CSkyHavenBase *account, const char *device, uint32_t mode,
                                     uint32_t reserved, bool skipProbe, tagSKYHAVENDevNatInfo *nat,
                                     tagSKYHAVENConnectInfo *info) {
  static const char *fn = "createConnect";
  if (!account || !device || !nat || !info) {
    SDK_LOG_AS(4, fn, "Create connect fail, null pointer");
    return kSkyNull;
  }
  if (strncmp(nat->szOnlineStatus, "false", 32) == 0) {
    SDK_LOG_AS(4, fn, "Create connect failed. Device offline, device user name : %s", device);
    return kSkyDevOffline;
  }
  m_stunIP = fieldText(nat->szStunIP);
  setStunIP(m_stunIP);
  if (!account->publicAddressKnown()) {
    char addr[64] = {0};
    INT32 port = 0;
    if (NetT2U_GetNatIP(&m_t2u, m_stunIP.c_str(), addr, &port) != 0) {
      SDK_LOG_AS(4, fn,
                 "createConnect. Get nat info fail, retcode : %d, cloud username : %s, device user "
                 "name : %s, IP : %s, port %d",
                 kSkyStunFail, m_cloud.getCloudUserName().c_str(), device, "", 0);
      return kSkyStunFail;
    }
    CWriteLockGuard guard(account->m_publicLock);
    account->m_publicIP = addr;
    account->m_publicPort = port;
    account->m_publicKnown = true;
  }
  copyPublicAddress(account);
  switch (mode) {
    case 1:
      putText(fieldText(nat->szLocalIP).substr(0, 15), info->szDevIP);
      info->dwHttpPort = static_cast<UINT32>(nat->dwLocalPort[SKYHAVEN_PORT_HTTP]);
      info->dwRtspPort = static_cast<UINT32>(nat->dwLocalPort[SKYHAVEN_PORT_RTSP]);
      info->dwActualConnectMode = 1;
      return fillNatIp(info);
    case 2:
      if (nat->dwNatPort[SKYHAVEN_PORT_HTTP] == 0) return kSkyStunFail;
      putText(fieldText(nat->szPublicIP).substr(0, 15), info->szDevIP);
      info->dwHttpPort = static_cast<UINT32>(nat->dwNatPort[SKYHAVEN_PORT_HTTP]);
      info->dwRtspPort = static_cast<UINT32>(nat->dwNatPort[SKYHAVEN_PORT_RTSP]);
      info->dwActualConnectMode = 2;
      return fillNatIp(info);
    case 4:
    case 5:
      return tryMultintConnect(account, device, nat, static_cast<int32_t>(mode), reserved,
                               skipProbe, info);
    default: return tryMultintConnect(account, device, nat, 3, reserved, skipProbe, info);
  }
}

int32_t CSkyHavenBase::tryMultintConnect(CSkyHavenBase *account, const char *device,
                                         tagSKYHAVENDevNatInfo *nat, int32_t mode,
                                         uint32_t reserved, bool skipProbe,
                                         tagSKYHAVENConnectInfo *info) {
  static const char *fn = "tryMultintConnect";
  if (!account || !device) return kSkyNull;
  NetT2U_SetTimeOut(&m_t2u, 15);
  std::string server = fieldText(nat->szServerAddr);
  if (server.empty() || !IsAllowedCloudServer(server)) server = m_cloud.getCloudSrvUrl();
  if (server.size() > 259) server.resize(259);
  const std::string sip = fieldText(nat->szStunIP);
  ::setStunIP(&m_t2u, sip.c_str());
  if (!skipProbe) {
    bool probed;
    int32_t type;
    {
      CReadLockGuard guard(account->m_publicLock);
      probed = account->m_natProbed;
      type = account->m_localNatType;
    }
    if (!probed) {
      INT32 found = 0;
      const int rc = NetT2U_ProbeForNATType(&m_t2u, sip.c_str(), &found);
      if (rc != 0) {
        SDK_LOG_AS(4, fn,
                   "Login cloud device, Get Nat type failed, retcode: %d, device user name: %s", rc,
                   device);
        return kSkyNatProbeFail;
      }
      {
        CWriteLockGuard guard(account->m_publicLock);
        account->m_localNatType = found;
        account->m_natProbed = true;
      }
      type = found;
      SDK_LOG_AS(4, fn, "NetT2U_ProbeForNATType success. pCloud[%p] LocalNatType[%d]",
                 static_cast<void *>(account), found);
    }
    {
      CWriteLockGuard guard(m_publicLock);
      m_localNatType = type;
    }
    NetT2U_SetNATType(&m_t2u, type);
    SDK_LOG_AS(4, fn, "NetT2U_SetNATType success. LocalNatType[%d]", type);
  }
  const std::string user = m_cloud.getCloudUserName();
  const std::string password = m_cloud.getCloudPasswd();
  const std::string serial = fieldText(nat->szSerialNum);
  auto attempt = [&](int32_t netMode) {
    return NetT2U_TryConnect(&m_t2u, user.c_str(), password.c_str(), serial.c_str(), device,
                             server.c_str(), netMode, static_cast<INT32>(reserved), nat);
  };
  int32_t actual = mode;
  if (mode == 3) {
    const int r1 = attempt(NETT2U_MODE_STUN);
    actual = 5;
    if (r1 != 0) {
      SDK_LOG_AS(4, fn,
                 "NetT2U_TryConnect by.Try Burrow Fail. recode : %d, going to try TURN. "
                 "DeviceName[%s]",
                 r1, device);
      const int r2 = attempt(NETT2U_MODE_RELAY);
      if (r2 != 0) {
        SDK_LOG_AS(4, fn,
                   "NetT2U_TryConnect Burrow&TURN fail, retcode : %d, cloud username : %s, "
                   "DeviceName : %s",
                   r2, user.c_str(), device);
        return r2;
      }
      actual = 4;
    }
  } else {
    const int rc = attempt(mode);
    if (rc != 0) {
      SDK_LOG_AS(4, fn,
                 "tryMultintConnect. Try connect t2u fail, retcode : %d, cloud username : %s, "
                 "DeviceName : %s",
                 rc, user.c_str(), device);
      return rc;
    }
  }
  putText(std::string("127.0.0.1"), info->szDevIP);
  info->dwHttpPort = static_cast<UINT32>(nat->dwNatPort[SKYHAVEN_PORT_HTTP]);
  info->dwRtspPort = static_cast<UINT32>(nat->dwNatPort[SKYHAVEN_PORT_RTSP]);
  info->dwActualConnectMode = static_cast<UINT32>(actual);
  const int32_t rc = fillNatIp(info);
  if (rc != 0) return rc;
  SDK_LOG_AS(4, fn,
             "tryMultintConnect Success.pszDeviceSN[%s], StunIP[%s],dwNetworkMode[%d], "
             "ActualConnectMode[%d]",
             serial.c_str(), m_stunIP.c_str(), mode, actual);
  return 0;
}

int32_t CSkyHavenBase::getCloudDevList(CCloudDevQryList *query) {
  const int32_t rc = m_cloud.getCloudDevList(query->m_list);
  if (rc != 0) {
    SDK_LOG_AS(4, "getCloudDevList", "Get cloud device list fail, retcode : %d", rc);
    return rc;
  }
  m_cloud.setCloudDevBaseInfoList(query->m_list);
  return 0;
}

int32_t CSkyHavenBase::getCloudVideoTimeList(const tagSKYHAVENFindVideoTimeCond &cond,
                                             const std::string &serial,
                                             CCloudVideoTimeBlockQryList *query) {
  return m_cloud.getCloudVideoTimeList(cond, serial, query->m_list);
}

int32_t CSkyHavenBase::getCloudVideoM3u8Info(const tagSKYHAVENFindVideoTimeCond *cond,
                                             const std::string &serial,
                                             tagSKYHAVENVideoM3u8Info *info) {
  if (!cond || !info) {
    SDK_LOG_AS(4, "getCloudVideoM3u8Info", "Get cloud video M3u8 info fail, null pointer");
    return kSkyNull;
  }
  return m_cloud.getCloudVideoM3u8Info(*cond, serial, info) != 0 ? kSkyM3u8Fail : 0;
}

void CSkyHavenBase::addKeepAlivePullStreamParam(const std::string &requestId,
                                                const std::string &liveId) {
  CWriteLockGuard guard(m_keepAliveLock);
  m_keepAlive.emplace(requestId, liveId);
}

int32_t CSkyHavenBase::deleteKeepAlivePullStreamParam(const std::string &requestId) {
  CWriteLockGuard guard(m_keepAliveLock);
  auto it = m_keepAlive.find(requestId);
  if (it == m_keepAlive.end()) {
    SDK_LOG_AS(4, "deleteKeepAlivePullStreamParam",
               "deleteKeepAlivePullStreamParam. Not find the request id : %s", requestId.c_str());
    return kSkyNotOnList;
  }
  m_keepAlive.erase(it);
  return 0;
}

void CSkyHavenBase::cleanKeepAlivePullStreamParam() {
  CWriteLockGuard guard(m_keepAliveLock);
  m_keepAlive.clear();
}

size_t CSkyHavenBase::keepAliveCount() {
  CReadLockGuard guard(m_keepAliveLock);
  return m_keepAlive.size();
}

int32_t CSkyHavenBase::keepAlivePullStream(const std::string &clientId, int32_t *nextDelay) {
  CReadLockGuard guard(m_keepAliveLock);
  if (m_keepAlive.empty()) return kSkyEmptyKeepAlive;
  return m_cloud.keepAlivePullStream(clientId, m_keepAlive, nextDelay);
}

}  // namespace ns_RirIRE
