// The abstract device object behind a login handle (the handle is the
// object's address). CNetZEZE and CNetOnvif implement it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "sdk/base/login_info.h"
#include "sdk/base/ref_object.h"
#include "gen/sdk/zeze/catalogue/catalogue_decls.h"

namespace ns_RirIRE {

// Every device operation, in its fixed declaration order, comes from the
// operation catalogue (sdk/zeze/catalogue); only operations whose parameter
// lists are known appear.
class CZevAdoice : public CRefObject {
 public:
  CZevAdoice() = default;
  ~CZevAdoice() override = default;

#include "gen/sdk/zeze/catalogue/zev_adoice_ops.inc"

  // ---- how a cloud device was reached (the cloud login sets these) ---------
  // The public address this login was made from; null is refused (101).
  int32_t setNatIPAddr(const char *pszNatIP) {
    if (pszNatIP == nullptr) return 101;
    std::lock_guard<std::mutex> guard(m_oCloudPathLock);
    m_strCloudNatIP = pszNatIP;
    return 0;
  }
  std::string getCloudNatIPAddr() {
    std::lock_guard<std::mutex> guard(m_oCloudPathLock);
    return m_strCloudNatIP;
  }
  // The cloud connection the device is reached over, closed at logout; null
  // is refused (101).
  int32_t setCloudConnHandle(void *lpConnHandle) {
    if (lpConnHandle == nullptr) return 101;
    std::lock_guard<std::mutex> guard(m_oCloudPathLock);
    m_lpCloudConnHandle = lpConnHandle;
    return 0;
  }
  void *getCloudConnHandle() {
    std::lock_guard<std::mutex> guard(m_oCloudPathLock);
    return m_lpCloudConnHandle;
  }
  // 1 LAN, 2 direct or public address, 3 automatic, 4 relay, 5 hole punching.
  void setNetworkMode(int32_t dwMode) {
    std::lock_guard<std::mutex> guard(m_oCloudPathLock);
    m_dwCloudNetworkMode = dwMode;
  }
  int32_t getNetworkMode() {
    std::lock_guard<std::mutex> guard(m_oCloudPathLock);
    return m_dwCloudNetworkMode;
  }

  // ---- given up by the keep-alive ------------------------------------------
  // The device rebooted or stopped answering: its session is over on the
  // device's side, so a new login must open a new one rather than be handed
  // this object, which the application is about to log out.
  void markGivenUp() { m_bGivenUp = true; }
  bool isGivenUp() const { return m_bGivenUp; }

  // A stream of the device ended without the device saying why (cut, or
  // nothing came within the time-out): what its requests knew of it may be
  // out of date.
  virtual void streamsCut() {}

 private:
  std::atomic<bool> m_bGivenUp{false};
  std::mutex m_oCloudPathLock;
  std::string m_strCloudNatIP;
  void *m_lpCloudConnHandle = nullptr;
  int32_t m_dwCloudNetworkMode = 0;
};

}  // namespace ns_RirIRE
