#include "sdk/api/login_manager.h"

#include <atomic>
#include <cstring>
#include <list>

#include "sdk/api/talvex_cloud_calls.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/device/zev_adoice.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kErrNullAccount = 101;
constexpr int32_t kErrOffline = 11600;
constexpr int32_t kErrNoDynamicPasswd = 113;
constexpr int32_t kErrConnectFailed = 200;
constexpr int32_t kModePunch = 5;
constexpr int32_t kModeRelay = 4;
constexpr int32_t kModeAuto = 3;
constexpr int32_t kNetworkModeDirect = 2;
constexpr int kPollMs = 5;
constexpr int kRelayHeadStartMs = 500;
constexpr int kReaperPassMs = 500;
// Longest sleep of a reaper with nothing listed: a manager listed wakes it,
// so the bound only backs up a wake-up that never comes.
constexpr int kReaperIdleWaitMs = 60 * 1000;

std::atomic<int> g_liveManagers{0};
JRWLock g_reaperLock;
std::atomic<CDevLoginMgrThread *> g_reaper{nullptr};

template <size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

CLoginManager::CLoginManager() { ++g_liveManagers; }

int CLoginManager::liveCount() { return g_liveManagers.load(); }

CLoginManager::~CLoginManager() {
  --g_liveManagers;
  // Thread 1 first, as the array's destruction would.
  m_aThreads[1].Stop();
  m_aThreads[0].Stop();
}

int32_t CLoginManager::setDevLoginParam(void *lpUserID, const std::string &devName,
                                        const std::string &password, bool dynamicPasswd,
                                        int32_t connectMode, int32_t loginOption,
                                        int32_t loginProto) {
  if (lpUserID == nullptr) return kErrNullAccount;
  m_lpUserID = lpUserID;
  m_strDevName = devName;
  m_strPassword = password;
  m_bDynamicPasswd = dynamicPasswd;
  m_dwConnectMode = connectMode;
  m_dwLoginOption = loginOption;
  m_dwLoginProto = loginProto;
  return 0;
}

int32_t CLoginManager::setRegisterLoginParam(void *lpUserID, const std::string &registerCode,
                                             const std::string &userName,
                                             const std::string &password, int32_t connectMode,
                                             int32_t loginProto) {
  if (lpUserID == nullptr) return kErrNullAccount;
  m_lpUserID = lpUserID;
  m_strDevName = registerCode;
  m_strUserName = userName;
  m_strPassword = password;
  m_dwConnectMode = connectMode;
  m_dwLoginProto = loginProto;
  m_bRegisterCode = true;
  m_bDynamicPasswd = false;
  return 0;
}

int32_t CLoginManager::giveParams(CP2PLoginThread &thread) {
  if (m_bRegisterCode) {
    return thread.setRegisterLoginParam(m_lpUserID, m_strDevName, m_strUserName, m_strPassword,
                                        m_dwLoginOption, m_dwConnectMode);
  }
  return thread.setLoginParam(m_lpUserID, m_strDevName, m_strPassword, m_bDynamicPasswd,
                              m_dwLoginOption, m_dwConnectMode);
}

bool CLoginManager::getDevNatInfo() {
  std::string name = m_strDevName;
  return TalvexCloudCalls().getDeviceNatInfo(m_lpUserID, name.data(), m_dwLoginOption,
                                             m_dwShareSrcType, &m_stNatInfo) != 0;
}

int32_t CLoginManager::isLogin() {
  if (strncmp(m_stNatInfo.szOnlineStatus, "false", sizeof m_stNatInfo.szOnlineStatus) == 0) {
    SDK_LOG(4, "Device offline,device user name : %s", m_strDevName.c_str());
    return kErrOffline;
  }
  if (m_stNatInfo.szSecretMode[0] != '\0') return 0;
  if (!m_strPassword.empty()) return 0;
  SDK_LOG(4, "Device not support dynamic password, device user name : %s", m_strDevName.c_str());
  return kErrNoDynamicPasswd;
}

int32_t CLoginManager::startThread(int32_t loginType) {
  const int32_t modes[2] = {kModePunch, kModeRelay};
  for (int i = 0; i < 2; ++i) {
    CP2PLoginThread &thread = m_aThreads[i];
    const int32_t rc = giveParams(thread);
    if (rc != 0) return rc;
    thread.setLoginType(loginType);
    thread.setShareSrcType(m_dwShareSrcType);
    thread.setDevLoginProto(m_dwLoginProto);
    thread.setConnectMode(modes[i]);
    if (thread.setShareLock(&m_oShareLock, &m_bLoggedIn) != 0) continue;
    thread.setNatInfo(m_stNatInfo);
    if (thread.IsRunning()) thread.Stop();
    // Hole punching gets a head start over relay.
    if (modes[i] == kModeRelay) SleepMs(kRelayHeadStartMs);
    thread.Start(true);
  }
  return 0;
}

CZevAdoice *CLoginManager::getLoginResult() {
  for (;;) {
    bool allFinished = true;
    for (int i = 0; i < 2; ++i) {
      CP2PLoginThread &thread = m_aThreads[i];
      // Running from Start until the body's result is stored.
      if (thread.IsRunning()) {
        allFinished = false;
        continue;
      }
      auto *device = static_cast<CZevAdoice *>(thread.GetReturnValue());
      if (device != nullptr) {
        SDK_LOG(2, "CTalvexLoginManager getResult, %p", static_cast<void *>(device));
        device->setNetworkMode(thread.getConnectMode());
        return device;
      }
    }
    if (allFinished) {
      SDK_LOG(2, "CTalvexLoginManager login All Failed");
      m_dwError = m_aThreads[0].getLoginErrorNo();
      if (m_dwError == kErrConnectFailed) m_dwError = m_aThreads[1].getLoginErrorNo();
      return nullptr;
    }
    SleepMs(kPollMs);
  }
}

CZevAdoice *CLoginManager::login(int32_t loginType) {
  CP2PLoginThread local;
  local.setLoginType(loginType);
  local.setShareSrcType(m_dwShareSrcType);
  local.setDevLoginProto(m_dwLoginProto);
  (void)giveParams(local);

  if (!getDevNatInfo()) {
    m_dwError = ConvertCloudError(TalvexCloudCalls().getLastError());
    return nullptr;
  }
  if (CSingleObject *sdk = GetSingleObject()) {
    sdk->modifyCloudSrvTime(text(m_stNatInfo.szCloudTime));
  }
  const int32_t verdict = isLogin();
  if (verdict != 0) {
    m_dwError = verdict;
    return nullptr;
  }
  const std::string serial = text(m_stNatInfo.szSerialNum);
  local.setNatInfo(m_stNatInfo);

  if (m_dwConnectMode == 1) {
    CZevAdoice *device = nullptr;
    if (local.loginDeviceByWlan(&device) == 0 && device != nullptr) {
      device->setDevSN(serial.c_str());
      device->setNetworkMode(kNetworkModeDirect);
      return device;
    }
    const int32_t rc = startThread(loginType);
    if (rc != 0) {
      m_dwError = rc;
      SDK_LOG(4, "CLoginManager, startThread failed, connect mode : %d, retcode : %d",
              m_dwConnectMode, rc);
      return nullptr;
    }
    SleepMs(kPollMs);
    device = getLoginResult();
    if (device == nullptr) return nullptr;
    device->setDevSN(serial.c_str());
    SDK_LOG(4, "CTalvexLoginManager, Login device success, connect mode : %d, network mode : %d",
            m_dwConnectMode, kModeAuto);
    return device;
  }

  if (m_dwConnectMode == 2 || m_dwConnectMode == 3) {
    const int32_t cloudMode = m_dwConnectMode == 2 ? kModePunch : kModeRelay;
    local.setConnectMode(cloudMode);
    CZevAdoice *device = local.loginDevice();
    if (device == nullptr) {
      m_dwError = local.getLoginErrorNo();
      return nullptr;
    }
    device->setDevSN(serial.c_str());
    device->setNetworkMode(cloudMode);
    SDK_LOG(4, "CTalvexLoginManager, Login device success, connect mode : %d, network mode : %d",
            m_dwConnectMode, cloudMode);
    return device;
  }

  CZevAdoice *device = nullptr;
  if (local.loginDeviceByWlan(&device) == 0 && device != nullptr) {
    device->setDevSN(serial.c_str());
    device->setNetworkMode(kNetworkModeDirect);
    return device;
  }
  local.setConnectMode(kModeAuto);
  device = local.loginDevice();
  if (device == nullptr) {
    m_dwError = local.getLoginErrorNo();
    return nullptr;
  }
  device->setDevSN(serial.c_str());
  SDK_LOG(4, "CTalvexLoginManager, Login device success, connect mode : %d, network mode : %d",
          m_dwConnectMode, kModeAuto);
  return device;
}

bool CLoginManager::threadsAlive() {
  return m_aThreads[0].IsRunning() || m_aThreads[1].IsRunning();
}

void CLoginManager::stopThreads() {
  m_aThreads[0].Stop();
  m_aThreads[1].Stop();
}

// ---- reaper -------------------------------------------------------------------

CDevLoginMgrThread::~CDevLoginMgrThread() { Stop(); }

CDevLoginMgrThread *CDevLoginMgrThread::GetInstance() {
  if (CDevLoginMgrThread *instance = g_reaper.load()) return instance;
  CWriteLockGuard guard(g_reaperLock);
  if (g_reaper.load() == nullptr) {
    auto *instance = new CDevLoginMgrThread();
    g_reaper.store(instance);
    if (instance->Start(true) != 0) SDK_LOG(5, "Device Login Manager Thread not start");
  }
  return g_reaper.load();
}

bool CDevLoginMgrThread::ReleaseInstance() {
  if (g_reaper.load() == nullptr) return true;
  CWriteLockGuard guard(g_reaperLock);
  CDevLoginMgrThread *instance = g_reaper.load();
  if (instance == nullptr) return true;
  if (instance->Stop() != 0) {
    SDK_LOG(5, "Device Login Manager Thread not close");
    return false;
  }
  delete instance;
  g_reaper.store(nullptr);
  return true;
}

void *CDevLoginMgrThread::Thread() {
  while (IsRunning()) {
    CLoginManager *taken = nullptr;
    bool listed = false;
    if (CSingleObject *sdk = GetSingleObject()) {
      CWriteLockGuard guard(sdk->m_loginMgrLock);
      for (auto it = sdk->m_listLoginManager.begin(); it != sdk->m_listLoginManager.end(); ++it) {
        if (!(*it)->threadsAlive()) {
          taken = *it;
          sdk->m_listLoginManager.erase(it);
          break;
        }
      }
      listed = !sdk->m_listLoginManager.empty();
    }
    if (taken != nullptr) {
      taken->stopThreads();
      delete taken;
    }
    if (!IsRunning()) break;
    // A listed manager's threads end without telling anyone: it is looked
    // at again each pass. With none listed a pass has nothing to do, and
    // the next listing wakes the thread (also when it comes before the
    // wait).
    timeWait(listed ? kReaperPassMs : kReaperIdleWaitMs);
  }
  return nullptr;
}

void ListLoginManager(CLoginManager *manager) {
  CSingleObject *sdk = GetSingleObject();
  {
    CWriteLockGuard guard(sdk->m_loginMgrLock);
    sdk->m_listLoginManager.push_back(manager);
  }
  // The lock keeps the reaper from being released under the wake.
  CReadLockGuard guard(g_reaperLock);
  if (CDevLoginMgrThread *reaper = g_reaper.load()) reaper->wake();
}

bool ReleaseLoginManagers() {
  const bool released = CDevLoginMgrThread::ReleaseInstance();
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return released;
  std::list<CLoginManager *> managers;
  {
    CWriteLockGuard guard(sdk->m_loginMgrLock);
    managers.swap(sdk->m_listLoginManager);
  }
  for (CLoginManager *manager : managers) {
    manager->stopThreads();
    delete manager;
  }
  if (CSingleObject *again = GetSingleObject()) again->m_pDevLoginMgrThread = nullptr;
  return released;
}

}  // namespace ns_RirIRE
