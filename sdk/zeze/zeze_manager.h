// CZezeManager: the ZEZE side of one device object. It owns one object of
// each ZEZE family and forwards every family operation to its family,
// mapping channel numbers where the device counts from 0.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "sdk/base/login_info.h"
#include "sdk/base/thread.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"

namespace ns_RirIRE {

class CZezeManager {
 public:
  CZezeManager() = default;
  ~CZezeManager() = default;
  CZezeManager(const CZezeManager &) = delete;
  CZezeManager &operator=(const CZezeManager &) = delete;

  // Replaces the login information of the manager and of every family.
  // Whole fan-outs are serialised, so two concurrent changes never leave
  // the families holding a mix of both.
  void setLoginInfo(const CLoginInfo &info);
  // Links the device's Digest cache into every family.
  void init(JRWLock *authLock, char *nonce, char *qop);
  void init(CZezeDigestCache *cache);
  // Links the device's account state to every family (see ZezeAccountGate).
  void setAccountGate(ZezeAccountGate *gate);
  CLoginInfo getLoginInfo();

  // The device's RSA public key into `oLoginInfo` through the security
  // family: its V1.0 form and its V1.1 (Ex) form. The first attempt goes
  // out without an Authorization line and the device's challenge is
  // answered, so no cached Digest state is needed.
  int32_t getRSAPublicKey(CLoginInfo &oLoginInfo);
  int32_t getRSAPublicKeyEx(CLoginInfo &oLoginInfo);

  std::string getRelam();
  std::string getServerIP();
  std::string getLocalIP();

  // Caller channel (counted from 1) to the device's channel ID: device
  // types 1 to 4 count from 0 (n-1, never below 0); others keep n.
  int32_t convertToZezeChnID(int32_t dwChannel);

  // Fills `pList` with the channels of one kind of the device itself
  // (udwDevID 0) or of a device it manages.
  int32_t getDevChnList(uint32_t udwDevID, uint32_t udwChnType, CDevChnQryList *pList);

  // Read-only views of the family objects, for checks of the fan-outs.
  CZezeBase *familyAt(int index);
  static constexpr int kFamilyCount = 18;

#include "gen/sdk/zeze/catalogue/zeze_manager_ops.inc"

 private:
  JRWLock m_oLock;
  CLoginInfo m_oLoginInfo;
  CAlarmZEZE m_oAlarmZEZE;
  CDisplayZEZE m_oDisplayZEZE;
  CEventZEZE m_oEventZEZE;
  CImageZEZE m_oImageZEZE;
  CIOZEZE m_oIOZEZE;
  CMediaZEZE m_oMediaZEZE;
  CNetworkZEZE m_oNetworkZEZE;
  CPACSZEZE m_oPACSZEZE;
  CPeopleLibZEZE m_oPeopleLibZEZE;
  CPTZZEZE m_oPTZZEZE;
  CSecurityZEZE m_oSecurityZEZE;
  CSmartZEZE m_oSmartZEZE;
  CStorageZEZE m_oStorageZEZE;
  CSystemZEZE m_oSystemZEZE;
  CWanAlarm m_oWanAlarm;
  CUnfiledZEZE m_oUnfiledZEZE;
  CPOSZEZE m_oPOSZEZE;
  CIPMZEZE m_oIPMZEZE;
  // Held across a whole setLoginInfo fan-out (never together with m_oLock).
  // A std::mutex rather than a JMutex, which locks nothing until Init().
  std::mutex m_oFanOutLock;
};

}  // namespace ns_RirIRE
