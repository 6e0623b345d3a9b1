// One attempt to reach and log in to a cloud device, and the steps it is
// made of. The login manager races two of these as threads (hole punching
// against relay) and runs a third, never started, on the caller's thread for
// the direct attempt and the single cloud connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cloud/api/skyhaven_api.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

class CZevAdoice;

// One cloud device logged in through a cloud account, as the singleton's
// cloud device lists keep it.
class CCloudDevInfo {
 public:
  std::string m_strDevName;
  std::string m_strUserName;
  int32_t m_dwNetworkMode = 0;
  CZevAdoice *m_pDevice = nullptr;  // not owned
  tagSKYHAVENDevNatInfo m_stNatInfo{};
  tagSKYHAVENConnectInfo m_stConnInfo{};
};

class CP2PLoginThread : public JThread {
 public:
  CP2PLoginThread();
  ~CP2PLoginThread() override;

  // Plain form: 4 for a null account handle, else 0.
  int32_t setLoginParam(void *lpUserID, const std::string &devName, const std::string &password,
                        bool dynamicPasswd, int32_t loginOption, int32_t managerConnectMode);
  // Register-code form: the user name and password are the caller's; 4 for a
  // null account handle, else 0.
  int32_t setRegisterLoginParam(void *lpUserID, const std::string &registerCode,
                                const std::string &userName, const std::string &password,
                                int32_t loginOption, int32_t managerConnectMode);
  void setConnectMode(int32_t mode) { m_dwCloudConnectMode = mode; }
  int32_t getConnectMode() const { return m_dwCloudConnectMode; }
  void setShareSrcType(int32_t type) { m_dwShareSrcType = type; }
  void setDevLoginProto(int32_t proto) { m_dwLoginProto = proto; }
  void setLoginType(int32_t type) { m_dwLoginType = type; }
  void setNatInfo(const tagSKYHAVENDevNatInfo &nat) { m_stNatInfo = nat; }
  // Either pointer null: 101.
  int32_t setShareLock(JRWLock *lock, bool *loggedIn);
  int32_t getLoginErrorNo() const { return m_dwLoginErrorNo; }

  // The direct attempt: 0 with the device handed out, else a code.
  int32_t loginDeviceByWlan(CZevAdoice **device);
  // One cloud connection and a device login over it; null with the reason
  // in getLoginErrorNo.
  CZevAdoice *loginDevice();
  // The device login over a connection already open.
  CZevAdoice *loginDevice(const std::string &userName, const tagSKYHAVENConnectInfo &conn);

 protected:
  // The racing body; its return value is the logged-in device or null.
  void *Thread() override;

 private:
  // The device's user name: the caller's in the register-code form, else
  // the first entry of the NAT record's user names.
  std::string loginUserName() const;
  bool dynamicInputsPresent() const;
  void saveCloudDevInfo(CZevAdoice *device, const std::string &userName, int32_t networkMode,
                        const tagSKYHAVENConnectInfo &conn);
  // One login of the direct attempt at `address`; 0 or the login's code
  // (-1 when the dynamic password cannot be computed).
  int32_t loginAt(CZevAdoice *device, const std::string &address, int32_t port, int32_t rtspPort,
                  const std::string &publicIP);
  // The late hole-punched login: a second handle the application learns of
  // through the switch-over callback.
  void reportLateLogin(CZevAdoice *device, void *conn);

  void *m_lpUserID = nullptr;
  std::string m_strDevName;
  std::string m_strPassword;
  int32_t m_dwCloudConnectMode = 0;
  bool m_bDynamicPasswd = false;
  int32_t m_dwLoginOption = 0;
  int32_t m_dwShareSrcType = 0;
  std::string m_strUserName;
  bool m_bRegisterCode = false;
  JRWLock *m_pShareLock = nullptr;
  bool *m_pLoggedIn = nullptr;
  tagSKYHAVENDevNatInfo m_stNatInfo{};
  int32_t m_dwLoginType = 0;
  int32_t m_dwLoginErrorNo = 0;
  int32_t m_dwLoginProto = 0;
  int32_t m_dwManagerConnectMode = 0;
};

}  // namespace ns_RirIRE
