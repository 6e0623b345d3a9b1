// LAN login and logout: probe the device's protocol and ports over its web
// interface, log in on its SDK port (again on the given port when the first
// try failed for network reasons), or find a DDNS-named device first.
#include <arpa/inet.h>
#include <netdb.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <mutex>
#include <string>

#include "player/base/jqp_public.h"
#include "vextal/base/sdk_client.h"
#include "vextal/core/sdk_cloud.h"
#include "vextal/base/sdk_convert.h"
#include "vextal/base/sdk_deadline.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_keepalive.h"
#include "vextal/core/sdk_media.h"
#include "vextal/core/sdk_neighbours.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/base/vextal_sdk_api.h"
#include "vextal/vmp/vmp_fill.h"
#include "vextal/vmp/vmp_if.h"
#include "vextal/t2u/sdk_t2u.h"
#include "vextal/core/vextal_cloud_api.h"

using namespace vextal;

namespace {

std::mutex g_publicLock;
char g_publicIp[20];
int g_natProbed;

void copyText(char *dst, size_t size, const char *src) {
  std::memset(dst, 0, size);
  if (src) std::memcpy(dst, src, strnlen(src, size - 1));
}

std::string md5Hex(const char *text) {
  char hex[33];
  vextal::t2u::MD5_HexDigest(reinterpret_cast<const uint8_t *>(text),
                             static_cast<uint32_t>(std::strlen(text)), hex);
  return hex;
}

int32_t tryLogin(const char *addr, uint16_t port, const char *name, const char *password,
                 const UserRef &user, tagVEXTALDeviceInfo *info) {
  if (user->protocol == 1) {
    auto soap = SDK_Neighbours().soapLogin;
    if (soap == nullptr) {
      SDK_SetLastError(kErrNotSupported);
      return -1;
    }
    int code = 0;
    int32_t id = soap(addr, port, name, password, user.get(), info, &code);
    if (id < 0) SDK_SetLastError(code);
    return id;
  }
  std::string digest = md5Hex(password);
  uint8_t cipher[80] = {};
  int cipherFlag = 0;
  if (vmp::SDK_PasswordCipherWanted(addr)) {
    copyText(user->devAddr, sizeof user->devAddr, addr);
    user->devPort = port;
    cipherFlag = vmp::VMP_EncryptPassword(user, password, cipher);
  }
  return vmp::VMP_Login(addr, port, name, digest.c_str(), cipherFlag, cipher, user,
                        info ? info->abyInfo : nullptr);
}

int32_t loginCore(const char *addr, uint16_t port, const char *name, const char *password,
                  tagVEXTALDeviceInfo *info) {
  SdkClient *c = SDK_Client();
  UserRef user;
  if (int rc = SDK_AddUserCB(&user); rc != 0) {
    VX_LOG(rc, "sdk add user CB err");
    SDK_SetLastError(rc);
    return -1;
  }
  int64_t local;
  {
    std::lock_guard<std::mutex> lock(c->connLock);
    local = SDK_GetLocalIP(addr, port);
  }
  if (local < 0) {
    SDK_DelUserCB(user);
    VX_LOG(kErrLocalIp, "get local ip err");
    SDK_SetLastError(kErrLocalIp);
    return -1;
  }
  user->localIp = static_cast<uint32_t>(local);
  int protocol = 0, natFlag = 0;
  PortList ports;
  if (int rc = SDK_CLOUD_GetPortList(addr, port, &protocol, &natFlag, &ports); rc != 0) {
    VX_LOG(rc, "SDK_CLOUD_GetPortList failed");
    SDK_DelUserCB(user);
    SDK_SetLastError(rc);
    return -1;
  }
  user->protocol = protocol == 1 ? 1 : 0;
  const uint32_t *set = natFlag ? ports.nat : ports.local;
  const uint16_t sdkPort = static_cast<uint16_t>(set[kPortSdk]);
  user->httpPort = port;
  user->mediaPort = static_cast<uint16_t>(set[kPortLive]);
  user->rtspPort = static_cast<uint16_t>(set[kPortRtsp]);
  user->authMethod = 0;
  user->nat = 0;
  copyText(user->user, sizeof user->user, name);
  copyText(user->password, sizeof user->password, password);
  copyText(user->devAddr, sizeof user->devAddr, addr);

  int32_t id = tryLogin(addr, sdkPort, name, password, user, info);
  if (id < 0) {
    int err = VEXTAL_GetLastError();
    if (err != kErrSend && err != kErrTimeout) {
      VX_LOG(err, "login failed with %d, not network issue, break", err);
    } else if (SdkDeadline::remainingMs() == 0) {
      VX_LOG(kErrTimeout, "login out of time, web port %d not tried", port);
      SDK_SetLastError(kErrTimeout);
    } else if (sdkPort != port) {
      VX_LOG(0, "login sdk %d failed, try http port %d", sdkPort, port);
      id = tryLogin(addr, port, name, password, user, info);
    }
  }
  if (id < 0) SDK_DelUserCB(user);
  return id;
}

int publicIp(char out[20]) {
  std::lock_guard<std::mutex> lock(g_publicLock);
  if (g_publicIp[0] == 0) {
    auto stun = SDK_Neighbours().getPublicIp;
    if (stun == nullptr || stun(g_publicIp) != 0) g_publicIp[0] = 0;
  }
  copyText(out, 20, g_publicIp);
  return out[0] ? 0 : 1;
}

int32_t ddnsLogin(const char *devName, const char *server, const char *name, const char *password,
                  tagVEXTALDeviceInfo *info) {
  NatInfo nat;
  std::string base = SDK_CLOUD_DdnsScheme() + "://" + server;
  if (int rc = SDK_CLOUD_GetDevInfo(base, devName, &nat); rc != 0) {
    VX_LOG(rc, "get JqDDNS info failed with %d", rc);
    SDK_SetLastError(rc);
    return -1;
  }
  char mine[20];
  if (publicIp(mine) != 0) {
    VX_LOG(1, "get Public IP failed, %d", 1);
    SDK_SetLastError(kErrFailed);
    return -1;
  }
  if (std::strcmp(mine, nat.szDeviceIpNat) == 0) {
    int32_t id = loginCore(nat.localIp, static_cast<uint16_t>(nat.ports.local[kPortHttp]), name,
                           password, info);
    if (id > 0) return id;
    VX_LOG(VEXTAL_GetLastError(), "login local failed");
  }
  int32_t id = loginCore(nat.szDeviceIpNat, static_cast<uint16_t>(nat.ports.nat[kPortHttp]), name,
                         password, info);
  if (id < 0) VX_LOG(VEXTAL_GetLastError(), "login nat failed");
  return id;
}

int logout(int32_t userId, bool stopPlaybacks) {
  if (SDK_Client() == nullptr) return 0;
  UserRef user;
  if (int rc = SDK_FindUserCB(static_cast<uint32_t>(userId), &user); rc != 0) {
    VX_LOG(rc, "SDK_FindUserCB failed");
    SDK_SetLastError(rc);
    return 0;
  }
  // One bounded pass over the user's sessions: every one goes, even when
  // the device refuses or never answers its stop.
  SDK_StopUserStreams(user, stopPlaybacks);
  int rc = 0;
  if (user->protocol == 1) {
    auto soapLogout = SDK_Neighbours().soapLogout;
    rc = soapLogout ? soapLogout(user.get()) : kErrNotSupported;
    user->vmp.logout = 1;
    if (rc != 0) {
      SDK_SetLastError(rc == kErrNotSupported ? rc : SDK_SoapErrToSdk(rc));
      return 0;
    }
  } else {
    rc = vmp::VMP_Logout(user);
    user->vmp.logout = 1;
    if (rc != 0) {
      SDK_SetLastError(rc > 50000 ? SDK_DevErrToSdk(rc) : rc);
      return 0;
    }
  }
  if (user->tunnelClient != nullptr) {
    if (auto destroy = SDK_KeepAliveHooks().sdk_t2u_destroy.load()) destroy(user->tunnelClient);
    user->tunnelClient = nullptr;
  }
  user->tunnel = 0;
  user->authMethod = 0;
  return 1;
}

}  // namespace

namespace vextal {
void SDK_ClearPublicIp() {
  std::lock_guard<std::mutex> lock(g_publicLock);
  std::memset(g_publicIp, 0, sizeof g_publicIp);
  g_natProbed = 0;
}
}  // namespace vextal

extern "C" {

int32_t VEXTAL_Login(const char *pcAddress, uint16_t usPort, const char *pcUser,
                     const char *pcPassword, tagVEXTALDeviceInfo *pstInfo) {
  if (SDK_Client() == nullptr) return -1;
  // One deadline over the page reads, the connections and the login
  // exchanges, whichever port they go to.
  const SdkDeadline deadline(SDK_LoginDeadlineMs().load());
  VX_LOG(0, "start VEXTAL_Login");
  if (pcAddress == nullptr || pcAddress[0] == 0 || pcUser == nullptr || pcPassword == nullptr) {
    VX_LOG(kErrParam, "invalid param!");
    SDK_SetLastError(kErrParam);
    return -1;
  }
  if (SDK_UserCount() >= kMaxUsers) {
    VX_LOG(kErrMax, "user number max");
    SDK_SetLastError(kErrMax);
    return -1;
  }
  char buf[256];
  copyText(buf, sizeof buf, pcAddress);
  if (char *slash = std::strchr(buf, '/'); slash != nullptr && usPort == 0) {
    *slash = 0;
    return ddnsLogin(buf, slash + 1, pcUser, pcPassword, pstInfo);
  }
  in_addr ip{};
  char text[INET_ADDRSTRLEN] = {};
  if (inet_pton(AF_INET, pcAddress, &ip) == 1) {
    copyText(text, sizeof text, pcAddress);
  } else {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo *res = nullptr;
    if (getaddrinfo(pcAddress, nullptr, &hints, &res) != 0 || res == nullptr) {
      VX_LOG(kErrConnect, "get ip address failed");
      SDK_SetLastError(kErrConnect);
      return -1;
    }
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(res->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(res);
  }
  return loginCore(text, usPort, pcUser, pcPassword, pstInfo);
}

int VEXTAL_Logout(int32_t lUserID) { return logout(lUserID, true); }

int VEXTAL_LogoutEx(int32_t lUserID) { return logout(lUserID, false); }

int VEXTAL_GetLoginInfo(int32_t lUserID, tagVEXTALLoginInfo *pstInfo) {
  if (SDK_Client() == nullptr) return 0;
  if (pstInfo == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return 0;
  }
  UserRef user;
  if (int rc = SDK_FindUserCB(static_cast<uint32_t>(lUserID), &user); rc != 0) {
    SDK_SetLastError(rc);
    return 0;
  }
  std::memset(pstInfo, 0, sizeof *pstInfo);
  copyText(pstInfo->szAddress, sizeof pstInfo->szAddress, user->devAddr);
  pstInfo->iPort = user->httpPort;
  pstInfo->ulLoginHandle = user->protocol == 0 ? vmp::SDK_LoginHandle(*user) : 0;
  return 1;
}

}  // extern "C"

// ---- Cloud login ----

namespace {

using namespace vextal::t2u;

constexpr int kDirectLocal = 0, kDirectUpnp = 1, kTunnel = 2;
constexpr size_t kMaxUsers = 288;
constexpr int64_t kSlowTunnelMs = 5000;

std::mutex g_stunLock;
char g_stunServer[64] = "stun.vextal-cloud.example";
int g_natType = -1;
int g_stunVersion = 1;

int64_t nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void destroyTunnel(void *client) { sdk_t2u_destroy(static_cast<T2uClient *>(client)); }

// Logs in with the device record: its local address and ports (mode 0) or
// its public address and forwarded ports (modes 1 and 2).
int32_t loginWithRecord(const NatInfo &nat, int mode, T2uClient *tunnel,
                        tagVEXTALDeviceInfo *info) {
  const char *addr = mode == kDirectLocal ? nat.localIp : nat.szDeviceIpNat;
  const uint32_t *set = mode == kDirectLocal ? nat.ports.local : nat.ports.nat;
  if (addr[0] == '\0') {
    VX_LOG(kErrParam, "invalid param!");
    SDK_SetLastError(kErrParam);
    return -1;
  }
  if (SDK_UserCount() >= kMaxUsers) {
    VX_LOG(kErrMax, "user number max");
    SDK_SetLastError(kErrMax);
    return -1;
  }
  const uint16_t httpPort = static_cast<uint16_t>(set[kPortHttp]);
  const uint16_t sdkPort = static_cast<uint16_t>(set[kPortSdk]);
  UserRef user;
  if (int rc = SDK_AddUserCB(&user); rc != 0) {
    VX_LOG(rc, "sdk add user CB err");
    SDK_SetLastError(rc);
    return -1;
  }
  int64_t local;
  {
    std::lock_guard<std::mutex> lock(SDK_Client()->connLock);
    local = SDK_GetLocalIP(addr, sdkPort);
  }
  if (local < 0) {
    SDK_DelUserCB(user);
    VX_LOG(kErrLocalIp, "get local ip err");
    SDK_SetLastError(kErrLocalIp);
    return -1;
  }
  user->localIp = static_cast<uint32_t>(local);
  int protocol = 0;
  if (std::strcmp(nat.szDeviceType, "0") == 0) {
    protocol = 1;
  } else if (std::strcmp(nat.szDeviceType, "1") != 0) {
    char url[128];
    if (int rc = SDK_CLOUD_GetVersion(addr, httpPort, &protocol, url); rc != 0) {
      VX_LOG(rc, "get protocal type failed");
      SDK_DelUserCB(user);
      SDK_SetLastError(rc);
      return -1;
    }
  }
  user->protocol = protocol == 1 ? 1 : 0;
  user->httpPort = httpPort;
  user->mediaPort = static_cast<uint16_t>(set[kPortLive]);
  user->rtspPort = static_cast<uint16_t>(set[kPortRtsp]);
  user->nat = 0;
  copyText(user->user, sizeof user->user, nat.devUser);
  copyText(user->password, sizeof user->password, nat.devPassword);
  copyText(user->devAddr, sizeof user->devAddr, addr);
  // A camera is logged in under the cloud's name for it.
  std::string loginName = nat.devUser;
  if (user->protocol == 1) {
    copyText(user->user, sizeof user->user, "IZJRgtlzr");
    loginName = std::string("DDNS") + nat.devUser;
    if (loginName.size() > 63) loginName.resize(63);
  }
  VX_LOG(0, "cloud login start %s:%u as %s", addr, static_cast<unsigned>(sdkPort),
         loginName.c_str());
  int32_t id = tryLogin(addr, sdkPort, loginName.c_str(), nat.devPassword, user, info);
  if (id < 0) {
    int err = VEXTAL_GetLastError();
    if ((err == kErrSend || err == kErrTimeout) && sdkPort != httpPort) {
      VX_LOG(0, "login sdk %d failed, try http port %d", sdkPort, httpPort);
      id = tryLogin(addr, httpPort, loginName.c_str(), nat.devPassword, user, info);
    } else {
      VX_LOG(err, "login failed with %d, not network issue, break", err);
    }
  }
  VX_LOG(0, "cloud login end %d", id);
  if (id < 0) {
    SDK_DelUserCB(user);
    return -1;
  }
  if (mode != kDirectLocal) {
    user->tunnel = 1;
    user->tunnelClient = tunnel;
    if (tunnel != nullptr && SDK_KeepAliveHooks().sdk_t2u_destroy.load() == nullptr)
      SDK_KeepAliveHooks().sdk_t2u_destroy = destroyTunnel;
  }
  if (mode == kTunnel) user->nat = 1;
  if (nat.authMode[0] == 'A') {
    user->authMethod = 1;
    copyText(user->authMethodText, sizeof user->authMethodText, nat.authMode);
    copyText(user->authKey, sizeof user->authKey, nat.tokenKey);
    copyText(user->authSerial, sizeof user->authSerial, nat.serial);
    if (std::strtoull(nat.serverTime, nullptr, 10) > 1481472000ULL)
      VEXTAL_SetServerTime(nat.serverTime, 0);
  } else {
    user->authMethod = 0;
  }
  return id;
}

// Probes the NAT type for the tunnel; 1 when one was found.
int probeNat() {
  T2uLibrary &lib = SDK_T2U_Library();
  char server[64];
  {
    std::lock_guard<std::mutex> lock(g_stunLock);
    copyText(server, sizeof server, g_stunServer);
  }
  int version = g_stunVersion;
  int type;
  if (version == 0) {
    type = lib.getNatType(server);
  } else {
    type = lib.getNatTypeV1(server);
    if (version != 1 && (type < 2 || type > 8)) {
      VX_LOG(0, "NAT probe restart with the first STUN form");
      type = lib.getNatType(server);
      version = 0;
    }
  }
  if (type < 2 || type > 8) {
    VX_LOG(0, "NAT type probe failed");
    return 0;
  }
  // The library gets the type just found, not the one known before.
  lib.setNatType(type);
  g_natType = type;
  g_stunVersion = version;
  std::lock_guard<std::mutex> lock(g_publicLock);
  g_natProbed = 1;
  return 1;
}

// The cloud service's base URL for a server address. A cloud record names
// its keep-alive server, like the app's own cloud host, by name (and port)
// alone: it is reached over the service's scheme (https unless set
// otherwise), as the DDNS lookup and the other cloud SDK reach it, never
// over plain http by default. An address with a scheme keeps it.
std::string cloudBase(const char *server) {
  const std::string text(server, strnlen(server, sizeof(tagVEXTALCloudLoginInfo{}.szServer)));
  if (text.empty() || text.find("://") != std::string::npos) return text;
  return SDK_CLOUD_DdnsScheme() + "://" + text;
}

void refreshPassword(const tagVEXTALCloudLoginInfo &in, NatInfo *nat, int64_t began) {
  if (in.szDeviceName[0] == '\0' || nowMs() - began <= kSlowTunnelMs) return;
  NatInfo again;
  if (SDK_CLOUD_GetNatInfo(in.lShare, in.szAccount, in.szAccountPassword, in.szDeviceName,
                           cloudBase(in.szServer), &again) == 0) {
    copyText(nat->devPassword, sizeof nat->devPassword, again.devPassword);
  }
}

void tunnelPorts(const T2uPorts &ports, NatInfo *nat) {
  nat->ports.nat[kPortHttp] = ports.http;
  nat->ports.nat[kPortSdk] = ports.sdk;
  nat->ports.nat[kPortRtsp] = ports.rtsp;
  nat->ports.nat[kPortLive] = ports.live;
  copyText(nat->szDeviceIpNat, sizeof nat->szDeviceIpNat, "127.0.0.1");
}

T2uTexts tunnelTexts(const tagVEXTALCloudLoginInfo &in, const NatInfo &nat) {
  T2uTexts t;
  copyText(t.text[0], 64, in.szAccount);
  copyText(t.text[1], 64, in.szAccountPassword);
  copyText(t.text[2], 64, nat.devName);
  copyText(t.text[3], 64, nat.serial);
  copyText(t.text[4], 64, nat.sip);
  copyText(t.text[5], 64, in.szServer);
  return t;
}

}  // namespace

namespace vextal {
void SDK_StunServer(char out[64]) {
  std::lock_guard<std::mutex> lock(g_stunLock);
  copyText(out, 64, g_stunServer);
}
}  // namespace vextal

extern "C" {

int32_t VEXTAL_LoginCloud(tagVEXTALCloudLoginInfo *pstInfo, tagVEXTALDeviceInfo *pstDevInfo) {
  if (SDK_Client() == nullptr) return -1;
  if (pstInfo == nullptr || pstDevInfo == nullptr) {
    SDK_SetLastError(kErrParam);
    return -1;
  }
  const int64_t began = nowMs();
  VX_LOG(0, "RUZEZI [%lld] [%s] VEXTAL_LoginCloud start, url:%s", static_cast<long long>(began),
         pstInfo->szDeviceName, pstInfo->szServer);
  pstDevInfo->abyInfo[13] = 3;
  for (char *p = pstInfo->szAccountPassword; p < pstInfo->szAccountPassword + 64 && *p; ++p)
    *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  NatInfo nat;
  if (SDK_CLOUD_GetNatInfo(pstInfo->lShare, pstInfo->szAccount, pstInfo->szAccountPassword,
                           pstInfo->szDeviceName, cloudBase(pstInfo->szServer), &nat) != 0 ||
      std::strcmp(nat.online, "false") == 0) {
    SDK_SetLastError(kErrLocalIp);
    return -1;
  }
  char mine[20];
  if (publicIp(mine) != 0) {
    SDK_SetLastError(kErrLocalIp);
    return -1;
  }
  if (std::strcmp(mine, nat.szDeviceIpNat) == 0) {
    int32_t id = loginWithRecord(nat, kDirectLocal, nullptr, pstDevInfo);
    if (id >= 0) {
      pstDevInfo->abyInfo[13] = 0;
      return id;
    }
  }
  if (nat.ports.nat[kPortSdk] != 0) {
    int32_t id = loginWithRecord(nat, kDirectUpnp, nullptr, pstDevInfo);
    if (id >= 0) {
      pstDevInfo->abyInfo[13] = 0;
      return id;
    }
  }
  const int wait = pstInfo->lTunnelWait == 0 ? 20 : pstInfo->lTunnelWait;
  VX_LOG(0, "RUZEZI [%lld] [%s] try t2u connect, mode %d", static_cast<long long>(nowMs() - began),
         pstInfo->szDeviceName, nat.connMode);
  T2uTexts texts = tunnelTexts(*pstInfo, nat);
  T2uClient *tunnel = nullptr;
  T2uPorts ports;
  int p2pType = 3;
  if (nat.connMode == 0) {
    bool probed;
    {
      std::lock_guard<std::mutex> lock(g_publicLock);
      probed = g_natProbed != 0;
    }
    if (!probed) probeNat();
    tunnel = sdk_t2u_create();
    if (tunnel == nullptr) return -1;
    SDK_T2U_SetWaitTime(tunnel, wait);
    if (sdk_t2u_tryT2uConnect(tunnel, texts, &ports) != 0) {
      sdk_t2u_destroy(tunnel);
      SDK_SetLastError(kErrConnect);
      return -1;
    }
  } else if (nat.connMode == 1) {
    tagVEXTALCloudLoginInfo in = *pstInfo;
    NatInfo record = nat;
    auto late = [in, record, began](T2uClient *client, const T2uPorts &latePorts) {
      NatInfo n = record;
      refreshPassword(in, &n, began);
      tunnelPorts(latePorts, &n);
      tagVEXTALDeviceInfo scratch{};
      int32_t id = loginWithRecord(n, kTunnel, client, &scratch);
      if (id < 0) {
        VX_LOG(VEXTAL_GetLastError(), "late tunnel login failed");
        sdk_t2u_destroy(client);
        return;
      }
      SdkClient *c = SDK_Client();
      VEXTAL_CloudLoginCallBack cb = c != nullptr ? c->cloudLoginCb.load() : nullptr;
      if (cb == nullptr) return;
      tagVEXTALDevLoginCBInfo cbInfo{};
      cbInfo.lpUserID = id;
      copyText(cbInfo.szName, sizeof cbInfo.szName, n.devName);
      copyText(cbInfo.szDevIP, sizeof cbInfo.szDevIP, "127.0.0.1");
      cbInfo.dwDevPort = n.ports.nat[kPortHttp];
      cb(id, &cbInfo, c->cbUser.load());
    };
    if (TryT2UConnectWithTwoMode(1, wait, texts, &p2pType, &ports, &tunnel, late) != 0) {
      SDK_SetLastError(kErrConnect);
      return -1;
    }
  } else {
    return -1;
  }
  VX_LOG(0, "RUZEZI [%lld] [%s] try t2u connect succeed, take[%lld]", static_cast<long long>(began),
         pstInfo->szDeviceName, static_cast<long long>(nowMs() - began));
  refreshPassword(*pstInfo, &nat, began);
  tunnelPorts(ports, &nat);
  int32_t id = loginWithRecord(nat, kTunnel, tunnel, pstDevInfo);
  if (id < 0) {
    sdk_t2u_destroy(tunnel);
    if (p2pType == 2) SDK_Sleep(1000);
    return -1;
  }
  pstDevInfo->abyInfo[13] = static_cast<uint8_t>(p2pType);
  VX_LOG(0, "RUZEZI [%lld] [%s] login device end, take[%lld]", static_cast<long long>(began),
         pstInfo->szDeviceName, static_cast<long long>(nowMs() - began));
  return id;
}

int VEXTAL_GetPublicIp(char *pcAddr) {
  if (pcAddr == nullptr) return 0;
  auto stun = SDK_Neighbours().getPublicIp;
  char out[20] = {};
  int ok = stun != nullptr && stun(out) == 0 && out[0] != '\0';
  VX_LOG(0, "VEXTAL_GetPublicIp %s", ok ? out : "failed");
  if (ok) std::memcpy(pcAddr, out, 20);
  return ok ? 1 : 0;
}

void VEXTAL_SetStunAddress(const char *pcAddr) {
  VX_LOG(0, "VEXTAL_SetStunAddress");
  if (pcAddr == nullptr) return;
  std::lock_guard<std::mutex> lock(g_stunLock);
  std::memset(g_stunServer, 0, sizeof g_stunServer);
  std::strncpy(g_stunServer, pcAddr, sizeof g_stunServer - 1);
}

}  // extern "C"
