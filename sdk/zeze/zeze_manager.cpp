#include "sdk/zeze/zeze_manager.h"

#include <cstdio>

#include "sdk/base/log.h"

namespace ns_RirIRE {

CZezeBase *CZezeManager::familyAt(int index) {
  // The fan-out order: CUnfiledZEZE comes before CWanAlarm here, unlike the
  // member order.
  CZezeBase *const order[kFamilyCount] = {
      &m_oAlarmZEZE,    &m_oDisplayZEZE, &m_oEventZEZE,   &m_oImageZEZE,     &m_oIOZEZE,
      &m_oMediaZEZE,    &m_oNetworkZEZE, &m_oPACSZEZE,    &m_oPeopleLibZEZE, &m_oPTZZEZE,
      &m_oSecurityZEZE, &m_oSmartZEZE,   &m_oStorageZEZE, &m_oSystemZEZE,    &m_oUnfiledZEZE,
      &m_oWanAlarm,     &m_oPOSZEZE,     &m_oIPMZEZE};
  return index >= 0 && index < kFamilyCount ? order[index] : nullptr;
}

void CZezeManager::setLoginInfo(const CLoginInfo &info) {
  std::lock_guard<std::mutex> fanOut(m_oFanOutLock);
  {
    CWriteLockGuard guard(m_oLock);
    m_oLoginInfo = info;
  }
  for (int i = 0; i < kFamilyCount; ++i) {
    if (familyAt(i) == &m_oWanAlarm) {
      m_oWanAlarm.setLoginInfo(info);
    } else {
      familyAt(i)->setLoginInfo(info);
    }
  }
}

void CZezeManager::init(JRWLock *authLock, char *nonce, char *qop) {
  for (int i = 0; i < kFamilyCount; ++i) familyAt(i)->init(authLock, nonce, qop);
}

void CZezeManager::init(CZezeDigestCache *cache) {
  for (int i = 0; i < kFamilyCount; ++i) familyAt(i)->init(cache);
}

void CZezeManager::setAccountGate(ZezeAccountGate *gate) {
  for (int i = 0; i < kFamilyCount; ++i) familyAt(i)->setAccountGate(gate);
}

CLoginInfo CZezeManager::getLoginInfo() {
  CReadLockGuard guard(m_oLock);
  return CLoginInfo(m_oLoginInfo);
}

std::string CZezeManager::getRelam() { return m_oSecurityZEZE.getRelam(); }
std::string CZezeManager::getServerIP() { return m_oSecurityZEZE.getServerIP(); }
std::string CZezeManager::getLocalIP() { return m_oSecurityZEZE.getLocalIP(); }

int32_t CZezeManager::getRSAPublicKey(CLoginInfo &oLoginInfo) {
  return m_oSecurityZEZE.getRSAPublicKey(oLoginInfo, std::string(), std::string());
}

int32_t CZezeManager::getRSAPublicKeyEx(CLoginInfo &oLoginInfo) {
  return m_oSecurityZEZE.getRSAPublicKeyEx(oLoginInfo, std::string(), std::string());
}

int32_t CZezeManager::convertToZezeChnID(int32_t dwChannel) {
  uint32_t type;
  {
    CReadLockGuard guard(m_oLock);
    type = m_oLoginInfo.m_dwDeviceType;
  }
  if (type >= 1 && type <= 4) return dwChannel <= 0 ? 0 : dwChannel - 1;
  return dwChannel;
}

}  // namespace ns_RirIRE
