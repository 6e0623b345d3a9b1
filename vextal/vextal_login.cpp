// LAN login and logout: probe the device's protocol and ports over its web
// interface, log in on its SDK port (again on the given port when the first
// try failed for network reasons), or find a DDNS-named device first.
#include <arpa/inet.h>
#include <netdb.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "player/base/jqp_public.h"
#include "vextal/sdk_client.h"
#include "vextal/sdk_cloud.h"
#include "vextal/sdk_convert.h"
#include "vextal/sdk_errors.h"
#include "vextal/sdk_keepalive.h"
#include "vextal/sdk_media.h"
#include "vextal/sdk_neighbours.h"
#include "vextal/sdk_runtime.h"
#include "vextal/vextal_sdk_api.h"
#include "vextal/vmp/vmp_fill.h"
#include "vextal/vmp/vmp_if.h"

using namespace vextal;

namespace {

std::mutex g_publicLock;
char g_publicIp[20];
int g_natProbed;

void copyText(char *dst, size_t size, const char *src) {
  std::memset(dst, 0, size);
  std::strncpy(dst, src ? src : "", size - 1);
}

std::string md5Hex(const char *text) {
  uint8_t digest[16];
  MD5_Digest(reinterpret_cast<const u8 *>(text), static_cast<u32>(std::strlen(text)), digest);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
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
    if (auto destroy = SDK_KeepAliveHooks().sdk_t2u_destroy) destroy(user->tunnelClient);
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
