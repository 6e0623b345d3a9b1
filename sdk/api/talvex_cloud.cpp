// Cloud accounts, their device lists and the cloud device logins, which a
// login manager runs (direct first, one cloud connection, or hole punching
// racing relay).
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "sdk/api/login_manager.h"
#include "sdk/api/talvex_cloud_calls.h"
#include "sdk/api/talvex_cloud_internal.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/onvif/net_onvif.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kErrNoMoreDevices = 20013;
constexpr int32_t kErrTextTooLong = 12;
constexpr int32_t kErrCloudDeviceLogin = 111;
constexpr int32_t kLoginTypeManager = 2;
constexpr int32_t kLoginTypeCloudDevice = 1;

// Serialises the SDK key pair generation of cloud device logins.
std::mutex g_sdkKeyMutex;

// Holders of each registered cloud account handle (under the cloud login
// registry's lock).
std::map<void *, int> g_cloudHolders;

template <size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <size_t N>
void copyBounded(char (&dst)[N], const char *src) {
  const size_t n = strnlen(src, N - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

template <size_t N>
void copyText(char (&dst)[N], const std::string &src) {
  const size_t n = src.size() < N - 1 ? src.size() : N - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

enum class LoginVariant { kPlain, kEx, kV30 };

void *loginCloud(const char *fn, LoginVariant variant, const char *url, const char *user,
                 const char *password, bool noAccount, bool digest, bool skip) {
  tagSKYHAVENAccountInfo account;
  std::memset(&account, 0, sizeof account);
  copyBounded(account.szCloudSrvUrl, url);
  copyBounded(account.szUserName, user);
  copyBounded(account.szPassWord, password);
  account.bIsPresetAccount = noAccount ? 1 : 0;
  account.bPassWordIsDigest = digest ? 1 : 0;
  account.bSkipLogin = skip ? 1 : 0;
  const CTalvexCloudCalls calls = TalvexCloudCalls();
  void *handle = calls.login(&account);
  // The password does not stay on the stack.
  volatile char *wipe = account.szPassWord;
  for (size_t i = 0; i < sizeof account.szPassWord; ++i) wipe[i] = '\0';

  CSingleObject *sdk = GetSingleObject();
  if (handle != nullptr && sdk != nullptr) {
    {
      CWriteLockGuard guard(sdk->m_cloudLoginLock);
      AddCloudLoginHolder(sdk, handle);
    }
    if (variant != LoginVariant::kPlain)
      TalvexLog(4, fn, "Login cloud succeed, userID : %p", handle);
    return handle;
  }
  if (variant == LoginVariant::kPlain) {
    TalvexFail(fn, ConvertCloudError(calls.getLastError()),
               "Fail, pszCloudSrvUrl : %s, pszUserName : %s", account.szCloudSrvUrl,
               account.szUserName);
  } else {
    TalvexLog(4, fn, "Login cloud fail, userID : %p", handle);
  }
  return nullptr;
}

// Copies one text of a cloud device record when it fits; false (logged with
// `what`) when it does not.
template <size_t D, size_t S>
bool copyDevText(const char *fn, char (&dst)[D], const char (&src)[S], const char *what) {
  const size_t n = strnlen(src, S);
  if (n >= D) {
    TalvexFail(fn, kErrTextTooLong,
               "The array length of the saved %s is small, Array size : %d, IP length : %d", what,
               static_cast<int>(D), static_cast<int>(n));
    return false;
  }
  std::memcpy(dst, src, n);
  dst[n] = '\0';
  return true;
}

// What the caller's login record adds to a device the manager returned.
void fillLoginOutputs(CZevAdoice *device, tagTALVEXLoginV2Info *info) {
  const CLoginInfo login = device->getLoginInfo();
  info->dwDevType = static_cast<int32_t>(login.m_dwDeviceType);
  if (login.m_dwDeviceType == TALVEX_DEV_TYPE_DECODER ||
      login.m_dwDeviceType == TALVEX_DEV_TYPE_MEDIA_CTRL) {
    // A decoder's channels are its video outputs; only the ONVIF device
    // object counts them.
    auto *onvif = dynamic_cast<CNetOnvif *>(device);
    info->dwChnNum = onvif != nullptr ? onvif->getVideoOutNum() : kTalvexErrNotServed;
  } else {
    info->dwChnNum = device->getVideoChnNum();
  }
  copyText(info->szDevIP, login.m_strServerIP);
}

// Hands a manager whose login succeeded to the reaper's list and the device
// to the registry.
void adoptLogin(CLoginManager *manager, CZevAdoice *device) {
  CSingleObject *sdk = GetSingleObject();
  ListLoginManager(manager);
  CWriteLockGuard guard(sdk->m_deviceLock);
  sdk->m_mapDevice[device] = device;
}

void *loginByName(tagTALVEXLoginV2Info *info) {
  const char *fn = "TALVEX_LoginV2";
  const bool dynamic = info->dwLoginType == TALVEX_LOGIN_CLOUD_DYNAMIC;
  if (!TalvexCheckPtr(fn, info->lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(fn, info->pstCloudInfo, "pstCloudInfo")) return nullptr;
  const tagTALVEXCloudDevLoginInfo &cloud = *info->pstCloudInfo;
  const std::string name = text(cloud.szDevName);
  auto *manager = new CLoginManager();
  const int32_t rc =
      manager->setDevLoginParam(info->lpUserID, name, text(cloud.szDevPassword), dynamic,
                                cloud.dwConnectMode, info->dwLoginOption, cloud.dwLoginProto);
  if (rc != 0) {
    TalvexFail(fn, rc, "setDevLoginParam failed, user id : %p, Device user name : %s",
               info->lpUserID, name.c_str());
    delete manager;
    return nullptr;
  }
  manager->setShareSrcType(info->dwShareSrcType);
  CZevAdoice *device = manager->login(kLoginTypeManager);
  if (device == nullptr) {
    TalvexFail(fn, manager->getError(),
               dynamic ? "login by dynamic failed, user id : %p, Device user name : %s"
                       : "login cloud device failed, user id : %p, Device user name : %s",
               info->lpUserID, name.c_str());
    delete manager;
    return nullptr;
  }
  adoptLogin(manager, device);
  fillLoginOutputs(device, info);
  info->dwDevPort = static_cast<int32_t>(device->getLoginInfo().m_dwPort);
  device->setCloudDevName(name);
  GetSingleObject()->addKeepAliveDevice(device);
  TalvexLog(4, fn,
            dynamic ? "login by dynamic succeed, userID : %p, device username : %s"
                    : "Login cloud device succeed, userID : %p, device username : %s",
            static_cast<void *>(device), name.c_str());
  return device;
}

void *loginByRegisterCode(tagTALVEXLoginV2Info *info) {
  const char *fn = "TALVEX_LoginV2";
  if (info->szRegisterCode[0] == '\0') {
    TalvexInvalidParam(fn, "Invalid param, RegisterCode : %p", info->szRegisterCode);
    return nullptr;
  }
  if (info->szUserName[0] == '\0') {
    TalvexInvalidParam(fn, "Invalid param, szUserName : %p", info->szUserName);
    return nullptr;
  }
  if (info->szPassword[0] == '\0') {
    TalvexInvalidParam(fn, "Invalid param, szPassword : %p", info->szPassword);
    return nullptr;
  }
  if (!TalvexCheckPtr(fn, info->lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(fn, info->pstCloudInfo, "pstCloudInfo")) return nullptr;
  const tagTALVEXCloudDevLoginInfo &cloud = *info->pstCloudInfo;
  std::string password = text(info->szPassword);
  auto *manager = new CLoginManager();
  (void)manager->setRegisterLoginParam(info->lpUserID, text(info->szRegisterCode),
                                       text(info->szUserName), password, cloud.dwConnectMode,
                                       cloud.dwLoginProto);
  std::fill(password.begin(), password.end(), '\0');
  CZevAdoice *device = manager->login(kLoginTypeManager);
  if (device == nullptr) {
    TalvexFail(fn, manager->getError(), "Login cloud device failed, lpUserID : %p, DeviceSN : %s",
               info->lpUserID, text(info->szDevSN).c_str());
    delete manager;
    return nullptr;
  }
  adoptLogin(manager, device);
  fillLoginOutputs(device, info);
  copyText(info->szDevSN, device->getDevSN());
  info->dwDevPort = static_cast<int32_t>(device->getLoginInfo().m_dwPort);
  device->setCloudDevName(text(cloud.szDevName));
  GetSingleObject()->addKeepAliveDevice(device);
  TalvexLog(4, fn, "Login cloud device succeed, lpUserID : %p, DeviceSN : %s, lpDevHandler=%p",
            info->lpUserID, info->szDevSN, static_cast<void *>(device));
  return device;
}

}  // namespace

void AddCloudLoginHolder(CSingleObject *sdk, void *handle) {
  // A handle new to the registry starts a new count, whatever an earlier
  // SDK session left behind.
  if (sdk->m_mapCloudLogin.count(handle) == 0) g_cloudHolders[handle] = 0;
  sdk->m_mapCloudLogin[handle] = handle;
  ++g_cloudHolders[handle];
  sdk->m_keepAliveRTMP.accountAdded();
}

bool DropCloudLoginHolder(void *handle) {
  auto it = g_cloudHolders.find(handle);
  if (it == g_cloudHolders.end() || --it->second <= 0) {
    if (it != g_cloudHolders.end()) g_cloudHolders.erase(it);
    return true;
  }
  return false;
}

void *LoginCloudDeviceV2(tagTALVEXLoginV2Info *pstLoginInfo) {
  if (pstLoginInfo->dwLoginType == TALVEX_LOGIN_CLOUD_REGISTER) {
    return loginByRegisterCode(pstLoginInfo);
  }
  return loginByName(pstLoginInfo);
}

}  // namespace ns_RirIRE

using namespace ns_RirIRE;

extern "C" void *TALVEX_LoginCloud(const char *pszCloudSrvUrl, const char *pszUserName,
                                   const char *pszPassWord) {
  if (!TalvexCheckPtr(__FUNCTION__, pszCloudSrvUrl, "pszCloudSrvUrl")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pszUserName, "pszUserName")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pszPassWord, "pszPassWord")) return nullptr;
  return loginCloud(__FUNCTION__, LoginVariant::kPlain, pszCloudSrvUrl, pszUserName, pszPassWord,
                    false, false, false);
}

extern "C" void *TALVEX_LoginCloudEx(const char *pszCloudSrvUrl, const char *pszUserName,
                                     const char *pszPassWord, BOOL bNoAccount) {
  if (!TalvexCheckPtr(__FUNCTION__, pszCloudSrvUrl, "pszCloudSrvUrl")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pszUserName, "pszUserName")) return nullptr;
  if (!TalvexCheckPtr(__FUNCTION__, pszPassWord, "pszPassWord")) return nullptr;
  return loginCloud(__FUNCTION__, LoginVariant::kEx, pszCloudSrvUrl, pszUserName, pszPassWord,
                    bNoAccount != 0, false, false);
}

extern "C" void *TALVEX_LoginCloud_V30(const tagTALVEXCloudLoginInfo *pstLoginInfo) {
  if (!TalvexCheckPtr(__FUNCTION__, pstLoginInfo, "pstLoginInfo")) return nullptr;
  // The record's texts need not be terminated.
  const std::string url = text(pstLoginInfo->szCloudSrvUrl);
  const std::string user = text(pstLoginInfo->szUserName);
  std::string password = text(pstLoginInfo->szPassword);
  void *handle = loginCloud(__FUNCTION__, LoginVariant::kV30, url.c_str(), user.c_str(),
                            password.c_str(), pstLoginInfo->bNoAccount != 0,
                            pstLoginInfo->bPasswdDigest != 0, pstLoginInfo->bSkipAccountLogin != 0);
  std::fill(password.begin(), password.end(), '\0');
  return handle;
}

extern "C" void *TALVEX_FindCloudDevListEx(void *lpUserID) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return nullptr;
  const CTalvexCloudCalls calls = TalvexCloudCalls();
  void *list = calls.findCloudDevList(lpUserID);
  if (list != nullptr) {
    TalvexLog(4, __FUNCTION__, "Find cloud device list success, user id : %p", lpUserID);
    return list;
  }
  const int32_t cloudError = calls.getLastError();
  const int32_t error = ConvertCloudError(cloudError);
  TalvexFail(__FUNCTION__, error,
             "Find cloud device list fail, user id : %p, CloudError : %d, LastError : %d", lpUserID,
             cloudError, error);
  return nullptr;
}

extern "C" BOOL TALVEX_FindNextCloudDevInfoEx(void *lpFindHandle,
                                              tagTALVEXCloudDevInfo *pstDevInfo) {
  const char *fn = __FUNCTION__;
  if (!TalvexCheckPtr(fn, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(fn, pstDevInfo, "pstDevInfo")) return FALSE;
  tagSKYHAVENDevInfo dev;
  std::memset(&dev, 0, sizeof dev);
  if (TalvexCloudCalls().findNextDevInfo(lpFindHandle, &dev) == 0) {
    return TalvexFail(fn, kErrNoMoreDevices, "Find next cloud device failed, find handle : %p",
                      lpFindHandle);
  }
  tagTALVEXCloudDevInfo &out = *pstDevInfo;
  if (!copyDevText(fn, out.szDevIP, dev.szDevIP, "IP address")) return FALSE;
  if (!copyDevText(fn, out.szDevUserName, dev.szDevUserName, "device user name")) return FALSE;
  if (!copyDevText(fn, out.szDevName, dev.szDevName, "device name")) return FALSE;
  if (!copyDevText(fn, out.szDevModel, dev.szDevModel, "device model")) return FALSE;
  if (!copyDevText(fn, out.szDevSN, dev.szSerialNum, "device serial number")) return FALSE;
  out.dwOrgID = dev.dwOrgID;
  out.dwDevPort = dev.dwDevPort;
  out.dwRes1 = dev.dwRes1;
  if (!copyDevText(fn, out.szRes1, dev.szRes1, "reserved text")) return FALSE;
  out.dwDevType = dev.dwDevType;
  out.bOnline = dev.bOnline;
  out.bRes2 = dev.bRes2;
  out.dwRes2 = dev.dwRes2;
  if (!copyDevText(fn, out.szRes2, dev.szRes2, "second reserved text")) return FALSE;
  out.dwConnMode = dev.dwConnectMode;
  out.dwDistributeFlag = dev.dwDistributeFlag;
  out.dwRes3 = dev.dwRes3;
  return TRUE;
}

extern "C" BOOL TALVEX_FindCloseCloudDevListEx(void *lpFindHandle) {
  if (!TalvexCheckPtr(__FUNCTION__, lpFindHandle, "lpFindHandle")) return FALSE;
  return TalvexCloudCalls().findCloseDevList(lpFindHandle) != 0 ? TRUE : FALSE;
}

extern "C" void *TALVEX_LoginCloudDevice_V30(void *lpUserID,
                                             const tagTALVEXCloudDevLoginInfo *pstCloudInfo) {
  const char *fn = __FUNCTION__;
  if (!TalvexCheckPtr(fn, lpUserID, "lpUserID")) return nullptr;
  if (!TalvexCheckPtr(fn, pstCloudInfo, "pstCloudInfo")) return nullptr;
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) {
    TalvexFail(fn, kTalvexErrSdkStart, "SDK not initialised");
    return nullptr;
  }
  const std::string name = text(pstCloudInfo->szDevName);
  TalvexLog(4, fn, "login cloud device begin, user id : %p, Device user name : %s", lpUserID,
            name.c_str());
  auto *manager = new CLoginManager();
  const int32_t rc =
      manager->setDevLoginParam(lpUserID, name, text(pstCloudInfo->szDevPassword), true,
                                pstCloudInfo->dwConnectMode, 0, pstCloudInfo->dwLoginProto);
  if (rc != 0) {
    SetTalvexLastError(rc);
    delete manager;
    return nullptr;
  }
  CZevAdoice *device = manager->login(kLoginTypeCloudDevice);
  if (device == nullptr) {
    TalvexFail(fn, kErrCloudDeviceLogin,
               "login cloud device failed, , user id : %p, Device user name : %s", lpUserID,
               name.c_str());
    delete manager;
    return nullptr;
  }
  device->setCloudHandle(lpUserID);
  device->setCloudDevName(name);
  adoptLogin(manager, device);
  sdk->addKeepAliveDevice(device);
  {
    std::lock_guard<std::mutex> serialise(g_sdkKeyMutex);
    int ready = 0;
    {
      CReadLockGuard guard(sdk->m_rsaLock);
      ready = sdk->m_iRsaKeyReady;
    }
    // The device object takes the SDK's RSA lock itself while it stores the pair.
    if (ready == 0 && device->generateRSAKey(nullptr) != 0) {
      TalvexLog(4, fn, "Generate RSAKey fail");
    }
  }
  TalvexLog(4, fn, "Succeed, userID : %p, device username : %s", static_cast<void *>(device),
            name.c_str());
  return device;
}

extern "C" BOOL TALVEX_GetCloudDevConnMode(void *lpUserID, uint32_t *pdwCount) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pdwCount, "pdwCount")) return FALSE;
  CSingleObject *sdk = GetSingleObject();
  CZevAdoice *device = sdk != nullptr ? sdk->getDeviceRef(lpUserID) : nullptr;
  if (device == nullptr) {
    return TalvexFail(__FUNCTION__, kTalvexErrNoDevice, "Not find the device userID : %p",
                      lpUserID);
  }
  const int32_t mode = device->getNetworkMode();
  TalvexLog(4, __FUNCTION__, "Succeed, LoginMode : %d, userID : %p", mode, lpUserID);
  switch (mode) {
    case 1:
    case 2: *pdwCount = 0; break;
    case 5: *pdwCount = 1; break;
    case 4: *pdwCount = 2; break;
    default: *pdwCount = 255; break;
  }
  sdk->releaseDeviceRef(device);
  return TRUE;
}

extern "C" BOOL TALVEX_SetT2UPayLoad(int32_t dwPayLoad) {
  return TalvexCloudCalls().setT2UPayLoad(static_cast<UINT32>(dwPayLoad)) != 0 ? TRUE : FALSE;
}
