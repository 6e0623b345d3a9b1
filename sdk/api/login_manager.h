// One cloud device login from start to end: the device's NAT information,
// whether a login can succeed at all, then by connect mode a direct attempt,
// one cloud connection, or a race of hole punching against relay on two
// login threads. A manager whose login succeeded may still have a losing
// thread running: it goes to the singleton's login manager list, and the
// reaper thread destroys it once neither thread is alive.
#pragma once

#include <cstdint>
#include <string>

#include "cloud/api/skyhaven_api.h"
#include "sdk/api/p2p_login_thread.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

class CZevAdoice;

class CLoginManager {
 public:
  CLoginManager();
  ~CLoginManager();
  CLoginManager(const CLoginManager &) = delete;
  CLoginManager &operator=(const CLoginManager &) = delete;

  // Plain form: 101 for a null account handle (nothing stored), else 0.
  int32_t setDevLoginParam(void *lpUserID, const std::string &devName, const std::string &password,
                           bool dynamicPasswd, int32_t connectMode, int32_t loginOption,
                           int32_t loginProto);
  // Register-code form: 101 for a null account handle, else 0.
  int32_t setRegisterLoginParam(void *lpUserID, const std::string &registerCode,
                                const std::string &userName, const std::string &password,
                                int32_t connectMode, int32_t loginProto);
  void setShareSrcType(int32_t type) { m_dwShareSrcType = type; }
  int32_t getError() const { return m_dwError; }

  // The logged-in device, or null with the reason in getError.
  CZevAdoice *login(int32_t loginType);

  // True while either login thread has been started and its body has not
  // yet returned.
  bool threadsAlive();
  // Stops both login threads (waiting for their bodies).
  void stopThreads();

  // Managers that exist right now (the clean-up test counts them).
  static int liveCount();

 private:
  bool getDevNatInfo();
  int32_t isLogin();
  int32_t startThread(int32_t loginType);
  CZevAdoice *getLoginResult();
  int32_t giveParams(CP2PLoginThread &thread);

  void *m_lpUserID = nullptr;
  std::string m_strDevName;
  std::string m_strPassword;
  std::string m_strUserName;
  bool m_bDynamicPasswd = false;
  bool m_bRegisterCode = false;
  JRWLock m_oShareLock;
  bool m_bLoggedIn = false;
  int32_t m_dwConnectMode = 0;
  int32_t m_dwLoginOption = 0;
  int32_t m_dwShareSrcType = 0;
  tagSKYHAVENDevNatInfo m_stNatInfo{};
  int32_t m_dwError = 0;
  int32_t m_dwLoginProto = 0;
  // Thread 0 punches holes (cloud connect mode 5), thread 1 relays (4).
  CP2PLoginThread m_aThreads[2];
};

// The reaper: destroys one listed login manager per pass once its threads
// have ended; passes are 500 ms apart while a manager is listed. With none
// listed it sleeps until ListLoginManager lists one.
class CDevLoginMgrThread : public JThread {
 public:
  ~CDevLoginMgrThread() override;
  static CDevLoginMgrThread *GetInstance();
  // False when stopping failed (the instance is kept).
  static bool ReleaseInstance();

 protected:
  void *Thread() override;

 private:
  friend void ListLoginManager(CLoginManager *manager);
};

// Hands a manager to the reaper's list (the reaper frees it once its threads
// have ended) and wakes the reaper.
void ListLoginManager(CLoginManager *manager);

// Stops the reaper and every login manager still listed, and frees them:
// nothing of a cloud login may outlive the singleton.
bool ReleaseLoginManagers();

}  // namespace ns_RirIRE
