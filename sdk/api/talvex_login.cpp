// Login by address (with or without a protocol choice) and logout.
//
// A login handle is the device object itself; the device registry holds the
// reference the object was created with until the logout gives it back.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/api/talvex_cloud_calls.h"
#include "sdk/api/talvex_cloud_internal.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/factory/device_factory.h"
#include "sdk/base/call_deadline.h"
#include "sdk/base/login_info.h"
#include "sdk/onvif/net_onvif.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kLoginModeDirect = 1;     // login type 0
constexpr int32_t kLoginModeDirectV2 = -1;  // login type 2
constexpr int32_t kErrNoDeviceObject = -1;

// Serialises the SDK key pair generation of platform logins.
std::mutex g_sdkKeyMutex;

void CopyText(char *dst, size_t size, const std::string &src) {
  if (size == 0) return;
  const size_t n = src.size() < size - 1 ? src.size() : size - 1;
  memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

// The registered device with the same address, port, user name and password
// (and, unless `acceptCloud`, not logged in through the cloud), with a
// reference the caller gives back; null when none. A device the keep-alive
// gave up on is not one: its session ended with the device's reboot.
CZevAdoice *FindSameDevice(const std::string &address, uint32_t port, const std::string &user,
                           const std::string &password, bool acceptCloud) {
  CSingleObject *sdk = GetSingleObject();
  CZevAdoice *match = nullptr;
  CReadLockGuard guard(sdk->m_deviceLock);
  for (auto &entry : sdk->m_mapDevice) {
    CZevAdoice *device = entry.second;
    const CLoginInfo info = device->getLoginInfo();
    if (info.m_strServerIP != address || info.m_dwPort != port || info.m_strUserName != user ||
        info.m_strPassword != password) {
      continue;
    }
    if (!acceptCloud && device->getCloudLoginFlag()) continue;
    if (device->isGivenUp()) continue;
    match = device;
    match->AddRef();
    SDK_LOG(2, "The device is exist, userID : %p", static_cast<void *>(match));
    break;
  }
  return match;
}

// Keeps the key the device answered with in the device object's own login
// information.
void StoreRsaKey(CZevAdoice *device, const CLoginInfo &withKey) {
  CLoginInfo info = device->getLoginInfo();
  info.m_strRSAPublicKeyE = withKey.m_strRSAPublicKeyE;
  info.m_strRSAPublicKeyN = withKey.m_strRSAPublicKeyN;
  info.m_enAuthMode = withKey.m_enAuthMode;
  device->setLoginInfo(info);
}

// A login still going when the caller's deadline ran out has timed out,
// whatever its last requests brought: an answer the device gave after the
// deadline, or steps skipped because their requests were cut short, make no
// login the caller can use. A device object whose own login went through is
// logged out first, so that nothing it started for the login stays behind.
bool LoginOutOfTime(CZevAdoice *device, int32_t loginResult) {
  if (CCallDeadline::remainingMs() != 0) return false;
  if (loginResult == 0) (void)device->logout();
  return true;
}

// Puts a logged-in device on the keep-alive service and into the registry.
void RegisterDevice(CZevAdoice *device) {
  CSingleObject *sdk = GetSingleObject();
  sdk->addKeepAliveDevice(device);
  CWriteLockGuard guard(sdk->m_deviceLock);
  sdk->m_mapDevice[device] = device;
}

// The login body of the direct login types: the device object with a
// reference for the caller (a logout on another thread cannot free it while
// the outputs are read). `*error` is written only when the device object
// refuses the login.
CZevAdoice *_login_V2(const char *pszIP, int32_t dwPort, const char *pszUser,
                      const char *pszPassword, int32_t dwMode, int32_t *error) {
  if (CZevAdoice *same =
          FindSameDevice(pszIP, static_cast<uint32_t>(dwPort), pszUser, pszPassword, false)) {
    return same;
  }
  CZevAdoice *device = createDeviceObject(0, 0);
  if (device == nullptr) return nullptr;

  CLoginInfo info;
  info.m_strServerIP = pszIP;
  info.m_strUserName = pszUser;
  info.m_strPassword = pszPassword;
  info.m_enLoginProto = dwMode;
  info.m_dwPort = static_cast<uint32_t>(dwPort);

  int32_t ret = device->login(info, 1, nullptr);
  int32_t keyRet = ret;
  if (ret == 0) keyRet = device->getRSAPublicKey(info);
  if (LoginOutOfTime(device, ret)) ret = kCallTimedOut;
  if (ret != 0) {
    SDK_LOG(4, "loginV2 fail, retcode : %d , IP : %s, port : %d", ret, pszIP, dwPort);
    device->ReleaseRef();
    *error = ret;
    return nullptr;
  }
  if (keyRet != 0) {
    SDK_LOG(4, "getRSAPublicKey fail, retcode : %d , IP : %s, port : %d", keyRet, pszIP, dwPort);
  } else {
    StoreRsaKey(device, info);
  }
  device->AddRef();
  RegisterDevice(device);
  return device;
}

void *LoginDirect(tagTALVEXLoginV2Info *pstLoginInfo) {
  const bool typeZero = pstLoginInfo->dwLoginType == TALVEX_LOGIN_DIRECT;
  const char *fn = "TALVEX_LoginV2";
  if (typeZero) {
    if (pstLoginInfo->szDevIP[0] == '\0') {
      TalvexInvalidParam(fn, "Invalid param, szDevIP : %s", pstLoginInfo->szDevIP);
      return nullptr;
    }
    if (pstLoginInfo->szUserName[0] == '\0') {
      TalvexInvalidParam(fn, "Invalid param, szUserName : %s", pstLoginInfo->szUserName);
      return nullptr;
    }
    if (pstLoginInfo->szPassword[0] == '\0') {
      TalvexInvalidParam(fn, "Invalid param, szPassword : %s", "");
      return nullptr;
    }
  } else {
    if (pstLoginInfo->szDevIP[0] == '\0') {
      TalvexInvalidParam(fn, "Invalid param, pszDevIP : %p", pstLoginInfo->szDevIP);
      return nullptr;
    }
    if (pstLoginInfo->szUserName[0] == '\0') {
      TalvexInvalidParam(fn, "Invalid param, pszUserName : %p", pstLoginInfo->szUserName);
      return nullptr;
    }
    if (pstLoginInfo->szPassword[0] == '\0') {
      TalvexInvalidParam(fn, "Invalid param, pszPassword : %p", pstLoginInfo->szPassword);
      return nullptr;
    }
  }
  // The record's texts need not be terminated: copy them bounded.
  const std::string ip(pstLoginInfo->szDevIP,
                       strnlen(pstLoginInfo->szDevIP, sizeof pstLoginInfo->szDevIP));
  const std::string user(pstLoginInfo->szUserName,
                         strnlen(pstLoginInfo->szUserName, sizeof pstLoginInfo->szUserName));
  std::string password(pstLoginInfo->szPassword,
                       strnlen(pstLoginInfo->szPassword, sizeof pstLoginInfo->szPassword));
  const int32_t mode = typeZero ? kLoginModeDirect : kLoginModeDirectV2;
  int32_t error = kErrNoDeviceObject;
  CZevAdoice *device =
      _login_V2(ip.c_str(), pstLoginInfo->dwDevPort, user.c_str(), password.c_str(), mode, &error);
  std::fill(password.begin(), password.end(), '\0');
  if (device == nullptr) {
    if (typeZero) {
      TalvexFail(fn, error, "_login_V2 fail,IP : %s ,Mode : %d ", ip.c_str(), mode);
      // No lock information is asked for on this path.
      pstLoginInfo->dwRemainLockTimes = 0;
      pstLoginInfo->dwRemainUnlockTime = 0;
    } else {
      TalvexFail(fn, error, "_login_V2 fail,IP : %s ,Mode : %d", ip.c_str(), mode);
    }
    return nullptr;
  }
  const CLoginInfo info = device->getLoginInfo();
  pstLoginInfo->dwDevType = static_cast<int32_t>(info.m_dwDeviceType);
  if (info.m_dwDeviceType == TALVEX_DEV_TYPE_DECODER ||
      info.m_dwDeviceType == TALVEX_DEV_TYPE_MEDIA_CTRL) {
    // A decoder's channels are its video outputs; only the ONVIF device
    // object counts them.
    auto *onvif = dynamic_cast<CNetOnvif *>(device);
    pstLoginInfo->dwChnNum = onvif != nullptr ? onvif->getVideoOutNum() : kTalvexErrNotServed;
  } else {
    pstLoginInfo->dwChnNum = device->getVideoChnNum();
  }
  CopyText(pstLoginInfo->szDevIP, sizeof pstLoginInfo->szDevIP, info.m_strServerIP);
  pstLoginInfo->dwDevPort = static_cast<int32_t>(info.m_dwPort);
  if (typeZero) {
    TalvexLog(4, fn, "_login_V2 succeed, IP : %s, userID : %p , Mode : %d ", ip.c_str(),
              static_cast<void *>(device), mode);
  } else {
    TalvexLog(4, fn, "_login_V2 succeed, IP : %s, userID : %p ,Mode : %d ", ip.c_str(),
              static_cast<void *>(device), mode);
  }
  GetSingleObject()->releaseDeviceRef(device);
  return device;
}

// Closes every play session of the device. The sessions leave the registry
// under its write lock; they are closed after it is released, so a slow
// stream shutdown never holds up other lookups.
void CloseDeviceSessions(void *lpUserID) {
  CSingleObject *sdk = GetSingleObject();
  std::vector<CNetMedia *> sessions;
  {
    CWriteLockGuard guard(sdk->m_mediaLock);
    for (auto it = sdk->m_mapMedia.begin(); it != sdk->m_mapMedia.end();) {
      if (it->first->getDeviceHandle() == lpUserID) {
        sessions.push_back(it->first);
        it = sdk->m_mapMedia.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (CNetMedia *media : sessions) {
    media->closeStream();
    sdk->releaseMediaRef(media);
  }
}

}  // namespace
}  // namespace ns_RirIRE

using namespace ns_RirIRE;

extern "C" void *TALVEX_LoginV2(tagTALVEXLoginV2Info *pstLoginInfo) {
  // One deadline over the key fetch and the login rounds.
  const CCallDeadline deadline(GetNetworkParam().getCallDeadlineMs());
  if (!TalvexCheckPtr(__FUNCTION__, pstLoginInfo, "pstLoginInfo")) return nullptr;
  if (GetSingleObject() == nullptr) {
    TalvexFail(__FUNCTION__, kTalvexErrSdkStart, "SDK not initialised");
    return nullptr;
  }
  switch (pstLoginInfo->dwLoginType) {
    case TALVEX_LOGIN_DIRECT:
    case TALVEX_LOGIN_DIRECT_V2: return LoginDirect(pstLoginInfo);
    case TALVEX_LOGIN_CLOUD_DYNAMIC:
    case TALVEX_LOGIN_CLOUD:
    case TALVEX_LOGIN_CLOUD_REGISTER: return LoginCloudDeviceV2(pstLoginInfo);
    default:
      TalvexInvalidParam(__FUNCTION__, "Invalid param, dwLoginType : %d",
                         pstLoginInfo->dwLoginType);
      return nullptr;
  }
}

extern "C" void *TALVEX_Login_V30(const tagTALVEXDevLoginInfoV30 *pstDevLoginInfo,
                                  tagTALVEXLoginLockInfo *pstLockInfo) {
  const CCallDeadline deadline(GetNetworkParam().getCallDeadlineMs());
  if (!TalvexCheckPtr(__FUNCTION__, pstDevLoginInfo, "pstDevLoginInfo")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pstLockInfo, "pstLockInfo")) return nullptr;
  const int32_t proto = pstDevLoginInfo->dwLoginProto;
  if (proto != TALVEX_LOGIN_PROTO_ONVIF && proto != TALVEX_LOGIN_PROTO_ZEZE) {
    TalvexInvalidParam(__FUNCTION__, "Invalid param, dwLoginProto : %d", proto);
    return nullptr;
  }
  if (GetSingleObject() == nullptr) {
    TalvexFail(__FUNCTION__, kTalvexErrSdkStart, "SDK not initialised");
    return nullptr;
  }
  CLoginInfo info;
  info.m_strServerIP.assign(pstDevLoginInfo->szIPAddr,
                            strnlen(pstDevLoginInfo->szIPAddr, sizeof pstDevLoginInfo->szIPAddr));
  info.m_strUserName.assign(
      pstDevLoginInfo->szUserName,
      strnlen(pstDevLoginInfo->szUserName, sizeof pstDevLoginInfo->szUserName));
  info.m_strPassword.assign(
      pstDevLoginInfo->szPassword,
      strnlen(pstDevLoginInfo->szPassword, sizeof pstDevLoginInfo->szPassword));
  info.m_dwPort = static_cast<uint32_t>(pstDevLoginInfo->dwPort);
  info.m_enLoginProto = proto;
  info.m_dwDeviceType = static_cast<uint32_t>(pstDevLoginInfo->dwDeviceType);
  info.m_bPlainBasicAllowed = pstDevLoginInfo->byAllowPlainBasic == 1;

  if (CZevAdoice *same = FindSameDevice(info.m_strServerIP, info.m_dwPort, info.m_strUserName,
                                        info.m_strPassword, true)) {
    // A login with the owner's other answer on Basic in clear is a login of
    // its own: the handle kept answers as it was told.
    const bool sameLeave = same->getLoginInfo().m_bPlainBasicAllowed == info.m_bPlainBasicAllowed;
    GetSingleObject()->releaseDeviceRef(same);
    if (sameLeave) return same;
  }
  CZevAdoice *device = createDeviceObject(proto, pstDevLoginInfo->dwDeviceType);
  if (device == nullptr) {
    TalvexFail(__FUNCTION__, kErrNoDeviceObject, "Fail, retcode : %d, IP : %s, port : %d",
               kErrNoDeviceObject, info.m_strServerIP.c_str(), pstDevLoginInfo->dwPort);
    return nullptr;
  }
  // The login is the first request to carry the user's credentials: a
  // refusal costs the account one try, and the device's refusal of a login
  // carries what the caller is told in pstLockInfo (tries left, lock time).
  // The key is asked for once the device has accepted them.
  int32_t ret = device->login(info, 1, reinterpret_cast<int32_t *>(pstLockInfo));
  const bool keyRead = ret == 0 && device->getRSAPublicKey(info) == 0;
  if (LoginOutOfTime(device, ret)) ret = kCallTimedOut;
  if (ret != 0) {
    device->ReleaseRef();
    TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d, IP : %s, port : %d", ret,
               info.m_strServerIP.c_str(), pstDevLoginInfo->dwPort);
    return nullptr;
  }
  if (keyRead) StoreRsaKey(device, info);
  // Held until the key pair step is done: once registered, another thread
  // may log the handle out.
  device->AddRef();
  RegisterDevice(device);
  SDK_LOG(4, "Succeed, IP : %s, port : %d, userID : %p", info.m_strServerIP.c_str(),
          pstDevLoginInfo->dwPort, static_cast<void *>(device));

  if (pstDevLoginInfo->dwDeviceType == TALVEX_DEV_TYPE_VMS) {
    // The key pair is the SDK's own and made once; the device object takes
    // the SDK's RSA lock itself while it stores the pair.
    std::lock_guard<std::mutex> serialise(g_sdkKeyMutex);
    CSingleObject *sdk = GetSingleObject();
    int ready = 0;
    {
      CReadLockGuard guard(sdk->m_rsaLock);
      ready = sdk->m_iRsaKeyReady;
    }
    if (ready == 0 && device->generateRSAKey(nullptr) != 0) SDK_LOG(4, "Generate RSAKey fail");
  }
  GetSingleObject()->releaseDeviceRef(device);
  return device;
}

extern "C" BOOL TALVEX_Logout(void *lpUserID) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) {
    return TalvexFail(__FUNCTION__, kTalvexErrNoDevice, "Not find the device userID : %p",
                      lpUserID);
  }
  SDK_LOG(4, "start logout device userID : %p", lpUserID);

  {
    CWriteLockGuard guard(sdk->m_cloudLoginLock);
    auto it = sdk->m_mapCloudLogin.find(lpUserID);
    if (it != sdk->m_mapCloudLogin.end()) {
      const CTalvexCloudCalls calls = TalvexCloudCalls();
      // Another holder of the same account keeps it and its stream pulls.
      if (DropCloudLoginHolder(lpUserID)) {
        calls.cleanKeepAlivePullStreamParam(it->second);
        sdk->m_mapCloudLogin.erase(it);
      }
      calls.logout(lpUserID);
      return TRUE;
    }
  }

  CZevAdoice *asDevice = static_cast<CZevAdoice *>(lpUserID);
  sdk->deleteKeepAliveDevice(asDevice);
  sdk->deleteSubScribeDevice(asDevice);
  CloseDeviceSessions(lpUserID);

  CZevAdoice *device = nullptr;
  {
    CWriteLockGuard guard(sdk->m_deviceLock);
    auto it = sdk->m_mapDevice.find(asDevice);
    if (it != sdk->m_mapDevice.end()) {
      device = it->second;
      sdk->m_mapDevice.erase(it);
    }
  }
  if (device == nullptr) {
    return TalvexFail(__FUNCTION__, kTalvexErrNoDevice, "Not find the device userID : %p",
                      lpUserID);
  }
  device->clearFindHandles();
  sdk->deleteFindHandlesOf(device);
  void *conn = device->getCloudConnHandle();
  (void)device->logout();
  // A device logged in by address has no cloud connection; the cloud SDK
  // refuses the null handle without effect.
  TalvexCloudCalls().disconnect(conn);
  SDK_LOG(4, "Login out succeed, userID : %p", lpUserID);
  sdk->releaseDeviceRef(device);
  return TRUE;
}

extern "C" BOOL TALVEX_SetPlainBasicAllowed(void *lpUserID, BOOL bAllow) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  CLoginInfo info = device->getLoginInfo();
  info.m_bPlainBasicAllowed = bAllow != 0;
  device->setLoginInfo(info);
  SDK_LOG(4, "Plain Basic %s, userID : %p", bAllow != 0 ? "allowed" : "refused", lpUserID);
  return TRUE;
}
