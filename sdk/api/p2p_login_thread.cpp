/*
 * Reaches a cloud device, logs in to it and hands back a referenced device object, either by
 * addresses from the NAT record (loginDeviceByWlan) or over a cloud connection (loginDevice,
 * Thread). The setters must run first, because each attempt reads the account handle, names,
 * password, NAT record and modes they store. Two objects running Thread at once share a lock and a
 * flag from setShareLock: the first to finish its login sets the flag and returns its device, the
 * later one is reported to the application or dropped. A successful attempt is also recorded in
 * the singleton's cloud device list, except for a late login.
 */
#include "sdk/api/p2p_login_thread.h"

#include <cstring>

#include "sdk/api/talvex_cloud_calls.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/factory/device_factory.h"
#include "sdk/records/talvex_cloud_records.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kErrNullAccount = 4;
constexpr int32_t kErrNullPointer = 101;
constexpr int32_t kErrOffline = 11600;
constexpr int32_t kErrConnectFailed = 200;
// Stands for two cases: no device object could be created, or a dynamic password was asked for
// while its inputs are missing.
constexpr int32_t kErrNoDevice = -1;
constexpr int32_t kModeHolePunched = 5;

// strnlen stops at the field's end, so a field filled to its last byte without a terminator is
// still read within bounds: four characters in a char[4] give a string of length 4.
template <size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Cuts the text to fit and terminates it in every case: 40 characters copied into a char[33] leave
// the first 32 and a zero byte.
template <size_t N>
void copyText(char (&dst)[N], const std::string &src) {
  const size_t n = src.size() < N - 1 ? src.size() : N - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

// An empty status, or any word other than "false", does not count as offline, so the attempt goes
// ahead.
bool isOffline(const tagSKYHAVENDevNatInfo &nat) {
  return strncmp(nat.szOnlineStatus, "false", sizeof nat.szOnlineStatus) == 0;
}

// The login mode a device object records for the connection it was reached
// over (4 and 5 swap places).
int32_t loginModeOf(int32_t cloudConnectMode) {
  // Modes 1 to 3 become one less, 4 stays 4 and 5 becomes 3. An unknown mode gets 0, the same as
  // mode 1.
  switch (cloudConnectMode) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    case 5: return 3;
    default: return 0;
  }
}

}  // namespace

CP2PLoginThread::CP2PLoginThread() = default;

// The body touches this object's members: it must be over before they go.
CP2PLoginThread::~CP2PLoginThread() { Stop(); }

int32_t CP2PLoginThread::setLoginParam(void *lpUserID, const std::string &devName,
                                       const std::string &password, bool dynamicPasswd,
                                       int32_t loginOption, int32_t managerConnectMode) {
  // Checked before any member is written, so a refused call leaves the earlier parameters as they
  // were.
  if (lpUserID == nullptr) return kErrNullAccount;
  m_lpUserID = lpUserID;
  m_strDevName = devName;
  m_strPassword = password;
  m_bDynamicPasswd = dynamicPasswd;
  m_dwLoginOption = loginOption;
  m_dwManagerConnectMode = managerConnectMode;
  return 0;
}

int32_t CP2PLoginThread::setRegisterLoginParam(void *lpUserID, const std::string &registerCode,
                                               const std::string &userName,
                                               const std::string &password, int32_t loginOption,
                                               int32_t managerConnectMode) {
  if (lpUserID == nullptr) return kErrNullAccount;
  m_lpUserID = lpUserID;
  // The register code takes the device name's place: it is the name given to the cloud connect
  // call and the key of the entry in the cloud device list.
  m_strDevName = registerCode;
  m_strUserName = userName;
  m_strPassword = password;
  m_dwLoginOption = loginOption;
  m_dwManagerConnectMode = managerConnectMode;
  m_bRegisterCode = true;
  m_bDynamicPasswd = false;
  return 0;
}

// Both pointers are borrowed and must outlive the thread. Thread() uses them unchecked, so this
// has to succeed before the thread starts; the two racers must be given the same pair. The
// attempts run on the caller's thread do not use them.
int32_t CP2PLoginThread::setShareLock(JRWLock *lock, bool *loggedIn) {
  if (lock == nullptr || loggedIn == nullptr) return kErrNullPointer;
  m_pShareLock = lock;
  m_pLoggedIn = loggedIn;
  return 0;
}

std::string CP2PLoginThread::loginUserName() const {
  if (m_bRegisterCode) return m_strUserName;
  const std::string users = text(m_stNatInfo.szLoginUser);
  // With "admin;guest" this gives "admin". Without a semicolon find returns npos and substr keeps
  // the whole text.
  return users.substr(0, users.find(';'));
}

// Checked before a dynamic password is computed, so that a blank field ends the attempt with -1
// instead of sending the device a password made from incomplete input.
bool CP2PLoginThread::dynamicInputsPresent() const {
  return m_stNatInfo.szEncryptKey[0] != '\0' && m_stNatInfo.szCloudTime[0] != '\0' &&
         m_stNatInfo.szSerialNum[0] != '\0';
}

void CP2PLoginThread::saveCloudDevInfo(CZevAdoice *device, const std::string &userName,
                                       int32_t networkMode, const tagSKYHAVENConnectInfo &conn) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  auto info = std::make_shared<CCloudDevInfo>();
  info->m_strDevName = m_strDevName;
  info->m_strUserName = userName;
  info->m_dwNetworkMode = networkMode;
  info->m_pDevice = device;
  info->m_stNatInfo = m_stNatInfo;
  info->m_stConnInfo = conn;
  // The record is filled in before the lock is taken, which keeps the lock short. When Thread()
  // calls this it already holds the share lock, so the order is share lock first, then list lock.
  CWriteLockGuard guard(sdk->m_cloudDevListLock);
  auto &list = sdk->m_mapCloudDevList[m_lpUserID];
  // A second login to the same device name under one account replaces the entry instead of adding
  // another. The new record is swapped in whole, so code still holding the old one sees no change
  // in it.
  for (auto &entry : list) {
    if (entry->m_strDevName == m_strDevName) {
      entry = info;
      return;
    }
  }
  list.push_back(info);
}

int32_t CP2PLoginThread::loginAt(CZevAdoice *device, const std::string &address, int32_t port,
                                 int32_t rtspPort, const std::string &publicIP) {
  // Starts from what the device object already holds and overwrites only the address, ports,
  // protocol and credentials. That lets loginDeviceByWlan call this twice on one object, first for
  // the LAN address and then for the public one.
  CLoginInfo info = device->getLoginInfo();
  info.m_strServerIP = address;
  info.m_dwPort = static_cast<uint32_t>(port);
  info.m_dwRtspPort = static_cast<uint32_t>(rtspPort);
  info.m_enLoginProto = m_dwLoginProto;
  if (m_bDynamicPasswd) {
    if (!dynamicInputsPresent()) return kErrNoDevice;
    device->setNatIPAddr(publicIP.c_str());
    device->setDynamicPasswdInfo(m_stNatInfo.szSerialNum, m_stNatInfo.szSecretMode,
                                 m_stNatInfo.szEncryptKey);
    device->calcDynamicPasswd();
    device->getDynamicPasswd(info.m_strPassword);
  } else {
    device->setNatIPAddr(publicIP.c_str());
    // Without the dynamic flag the caller's password is the one to use (the
    // register-code form's as well).
    info.m_strPassword = m_strPassword;
  }
  info.m_strUserName = loginUserName();
  return device->login(info, 1, nullptr);
}

// Writes *device only on success, and the caller then holds the reference; each failure after
// creation releases the object here. If the LAN login fails with 11 and the public one with 12,
// the result is 12; with no public HTTP port it is 11.
int32_t CP2PLoginThread::loginDeviceByWlan(CZevAdoice **device) {
  const CTalvexCloudCalls calls = TalvexCloudCalls();
  char publicIP[33] = {};
  INT32 publicPort = 0;
  // One byte longer than the field and zeroed, so the copy is terminated even when the field is
  // full.
  char stun[sizeof m_stNatInfo.szStunIP + 1] = {};
  std::memcpy(stun, m_stNatInfo.szStunIP, sizeof m_stNatInfo.szStunIP);
  if (calls.getNatIP(m_lpUserID, stun, publicIP, &publicPort) == 0) {
    SDK_LOG(4, "GetNatIP fail,device user name : %s", m_strDevName.c_str());
    return kErrConnectFailed;
  }
  publicIP[32] = '\0';
  tagSKYHAVENConnectInfo conn{};
  copyText(conn.szNatIP, text(m_stNatInfo.szLocalIP));
  conn.dwActualConnectMode = static_cast<UINT32>(m_dwCloudConnectMode);
  CZevAdoice *dev = createDeviceObject(m_dwLoginProto, 0);
  if (dev == nullptr) return kErrNoDevice;

  // Tested before either address is tried, as the answer would be the same for both.
  if (m_bDynamicPasswd && !dynamicInputsPresent()) {
    dev->ReleaseRef();
    return kErrNoDevice;
  }
  // Remains -1 when the LAN address is not tried, and is then the result if there is no public
  // port either.
  int32_t lanError = kErrNoDevice;
  std::string address;
  int32_t rc = -1;
  if (std::string(publicIP) == text(m_stNatInfo.szPublicIP)) {
    // Behind the same NAT as the device: its LAN address first.
    address = text(m_stNatInfo.szLocalIP);
    // The RTSP port sits in the table's "rtsp" slot, not next to the HTTP one.
    const INT32 httpPort = m_stNatInfo.dwLocalPort[SKYHAVEN_PORT_HTTP];
    const INT32 rtspPort = m_stNatInfo.dwLocalPort[SKYHAVEN_PORT_RTSP];
    dev->setCloudPorts(httpPort, rtspPort);
    rc = loginAt(dev, address, httpPort, rtspPort, publicIP);
    lanError = rc;
  }
  if (rc != 0) {
    // Port 0 means there is no public HTTP mapping to try, so the LAN attempt's code is the final
    // one.
    if (m_stNatInfo.dwNatPort[SKYHAVEN_PORT_HTTP] == 0) {
      dev->ReleaseRef();
      return lanError;
    }
    address = text(m_stNatInfo.szPublicIP);
    rc = loginAt(dev, address, m_stNatInfo.dwNatPort[SKYHAVEN_PORT_HTTP],
                 m_stNatInfo.dwNatPort[SKYHAVEN_PORT_RTSP], publicIP);
    if (rc != 0) {
      dev->ReleaseRef();
      return rc;
    }
  }
  copyText(conn.szDevIP, address);
  dev->setCloudHandle(m_lpUserID);
  *device = dev;
  const std::string users = text(m_stNatInfo.szLoginUser);
  saveCloudDevInfo(dev, users.substr(0, users.find(';')), m_dwCloudConnectMode, conn);
  return 0;
}

// Does not close the connection on failure: a null return leaves the caller to disconnect its
// handle. A returned device carries a reference for the caller.
CZevAdoice *CP2PLoginThread::loginDevice(const std::string &userName,
                                         const tagSKYHAVENConnectInfo &conn) {
  const int32_t actual = static_cast<int32_t>(conn.dwActualConnectMode);
  CZevAdoice *dev = createDeviceObject(m_dwLoginProto, 0);
  if (dev == nullptr) return nullptr;
  dev->setCloudHandle(m_lpUserID);
  CLoginInfo info = dev->getLoginInfo();
  info.m_strServerIP = text(conn.szDevIP);
  info.m_dwPort = conn.dwHttpPort;
  info.m_dwRtspPort = conn.dwRtspPort;
  info.m_strUserName = userName;
  info.m_strPassword = m_strPassword;
  info.m_enLoginProto = m_dwLoginProto;
  info.m_dwConnectMode = static_cast<uint32_t>(loginModeOf(actual));
  if (m_bDynamicPasswd) {
    if (!dynamicInputsPresent()) {
      dev->ReleaseRef();
      m_dwLoginErrorNo = kErrNoDevice;
      return nullptr;
    }
    dev->setNatIPAddr(m_stNatInfo.szPublicIP);
    dev->setDynamicPasswdInfo(m_stNatInfo.szSerialNum, m_stNatInfo.szSecretMode,
                              m_stNatInfo.szEncryptKey);
    dev->calcDynamicPasswd();
    // Replaces the caller's password set above with the computed one.
    dev->getDynamicPasswd(info.m_strPassword);
  }
  const int32_t rc = dev->login(info, 1, nullptr);
  if (rc != 0) {
    SDK_LOG(4, "login thread delete, Mode=%d", actual);
    dev->ReleaseRef();
    m_dwLoginErrorNo = rc;
    return nullptr;
  }
  return dev;
}

CZevAdoice *CP2PLoginThread::loginDevice() {
  const CTalvexCloudCalls calls = TalvexCloudCalls();
  tagSKYHAVENConnectInfo conn{};
  // A local copy gives the call a writable buffer and keeps m_strDevName out of its reach.
  std::string name = m_strDevName;
  void *handle = calls.connect(m_lpUserID, name.data(), static_cast<UINT32>(m_dwCloudConnectMode),
                               static_cast<UINT32>(m_dwLoginOption),
                               static_cast<UINT32>(m_dwManagerConnectMode), &m_stNatInfo, &conn);
  if (handle == nullptr) {
    SDK_LOG(4, "SKYHAVEN_Connect Fail, Mode : %d", m_dwCloudConnectMode);
    m_dwLoginErrorNo = ConvertCloudError(calls.getLastError());
    return nullptr;
  }
  SDK_LOG(4, "SKYHAVEN_Connect success, Mode : %d", m_dwCloudConnectMode);
  const std::string user = loginUserName();
  CZevAdoice *dev = loginDevice(user, conn);
  if (dev == nullptr) {
    calls.disconnect(handle);
    return nullptr;
  }
  const int32_t actual = static_cast<int32_t>(conn.dwActualConnectMode);
  // Replaces the public address that a dynamic-password login stored earlier with the one this
  // connection reports.
  dev->setNatIPAddr(text(conn.szNatIP).c_str());
  if (!m_bRegisterCode) {
    // Only a dynamic-password login is renewed by the dynamic-password
    // thread: a caller's password must not be replaced by a computed one.
    if (m_bDynamicPasswd) {
      dev->setDynamicPasswdInfo(m_stNatInfo.szSerialNum, m_stNatInfo.szSecretMode,
                                m_stNatInfo.szEncryptKey);
    }
    dev->setCloudLoginFlag(true);
  }
  dev->setCloudConnHandle(handle);
  saveCloudDevInfo(dev, user, actual, conn);
  dev->setNetworkMode(actual);
  return dev;
}

void CP2PLoginThread::reportLateLogin(CZevAdoice *device, void *conn) {
  CSingleObject *sdk = GetSingleObject();
  fSwitchTurnCallBack callBack = nullptr;
  void *userData = nullptr;
  if (sdk != nullptr) sdk->getSwitchTurnCallBack(&callBack, &userData);
  // Without a callback nobody could learn of this second handle, so the connection is closed and
  // the device released. A non-null callback also proves sdk is non-null for the code below.
  if (callBack == nullptr) {
    TalvexCloudCalls().disconnect(conn);
    device->ReleaseRef();
    return;
  }
  device->setCloudConnHandle(conn);
  // The handle says how it is reached, as the winner's does.
  device->setNetworkMode(kModeHolePunched);
  {
    // Registered before the callback runs, so the application can already use the handle inside
    // it.
    CWriteLockGuard guard(sdk->m_deviceLock);
    sdk->m_mapDevice[device] = device;
  }
  device->setCloudDevName(loginUserName());
  sdk->addKeepAliveDevice(device);
  tagTALVEXDevLoginCBInfo info;
  std::memset(&info, 0, sizeof info);
  const CLoginInfo login = device->getLoginInfo();
  info.lpUserID = device;
  copyText(info.szName, m_strDevName);
  copyText(info.szDevIP, login.m_strServerIP);
  info.dwDevPort = static_cast<int32_t>(login.m_dwPort);
  // info lives on this stack frame, so its address is good only during the call. The register-code
  // form has no account to name and passes null.
  callBack(m_bRegisterCode ? nullptr : m_lpUserID, &info, userData);
  if (m_bRegisterCode) {
    SDK_LOG(4, "SN CTalvexLoginThread, Login device report end, mode : %d, Dev:%s",
            kModeHolePunched, m_strDevName.c_str());
  } else {
    SDK_LOG(4, "CTalvexLoginThread, Login device report end, mode : %d, Dev:%s", kModeHolePunched,
            m_strDevName.c_str());
  }
}

void *CP2PLoginThread::Thread() {
  // Ends the attempt before any connection is opened, so there is nothing to undo.
  if (isOffline(m_stNatInfo)) {
    SDK_LOG(4, "CTalvexLoginThread, DevUserName=%s, szDevStatus=%s", m_strDevName.c_str(),
            text(m_stNatInfo.szOnlineStatus).c_str());
    m_dwLoginErrorNo = kErrOffline;
    return nullptr;
  }
  const CTalvexCloudCalls calls = TalvexCloudCalls();
  tagSKYHAVENConnectInfo conn{};
  std::string name = m_strDevName;
  void *handle = calls.connect(m_lpUserID, name.data(), static_cast<UINT32>(m_dwCloudConnectMode),
                               static_cast<UINT32>(m_dwLoginOption),
                               static_cast<UINT32>(m_dwManagerConnectMode), &m_stNatInfo, &conn);
  if (handle == nullptr) {
    SDK_LOG(4, "SKYHAVEN_Connect Fail, Mode : %d", m_dwCloudConnectMode);
    m_dwLoginErrorNo = kErrConnectFailed;
    return nullptr;
  }
  const std::string user = loginUserName();
  CZevAdoice *dev = loginDevice(user, conn);
  if (dev == nullptr) {
    calls.disconnect(handle);
    return nullptr;
  }
  const int32_t actual = static_cast<int32_t>(conn.dwActualConnectMode);
  // Taken only after the connection and login are done, so the racers work in parallel and only
  // the decision is serialised. The guard lasts until return, so the late login's callback also
  // runs with this lock held.
  CWriteLockGuard guard(m_pShareLock);
  if (!*m_pLoggedIn) {
    *m_pLoggedIn = true;
    if (m_bRegisterCode) {
      dev->setCloudConnHandle(handle);
      saveCloudDevInfo(dev, m_strUserName, actual, conn);
      SDK_LOG(4, "CTalvexLoginThread, Login device success, network mode : %d", actual);
    } else {
      if (m_bDynamicPasswd) {
        dev->setDynamicPasswdInfo(m_stNatInfo.szSerialNum, m_stNatInfo.szSecretMode,
                                  m_stNatInfo.szEncryptKey);
      }
      dev->setCloudLoginFlag(true);
      dev->setCloudConnHandle(handle);
      saveCloudDevInfo(dev, user, actual, conn);
      SDK_LOG(4, "CTalvexLoginThread, Login device success, mode : %d, Dev:%s", actual,
              m_strDevName.c_str());
    }
    return dev;
  }
  // If relay wins and hole punching finishes second with mode 5, its device is passed on as an
  // additional handle. A late login in another mode brings nothing better and is undone.
  if (actual == kModeHolePunched) {
    reportLateLogin(dev, handle);
  } else {
    calls.disconnect(handle);
    dev->ReleaseRef();
  }
  // Null here does not mean a failed login: the race was already won, and m_dwLoginErrorNo is left
  // unchanged.
  return nullptr;
}

}  // namespace ns_RirIRE
