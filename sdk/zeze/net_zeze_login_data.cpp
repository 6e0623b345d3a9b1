// CNetZEZE: find handles, the login record shared with the families, the
// RSA keys, the cloud-login data and the dynamic password.

#include "sdk/base/dynamic_password.h"
#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {

// ---- find handles -------------------------------------------------------------

void CNetZEZE::insertFindHandle(void *pFindHandle, CBaseQuery *pQuery) {
  CWriteLockGuard guard(m_oFindHandleLock);
  m_mapFindHandle.emplace(pFindHandle, pQuery);
}

void CNetZEZE::clearFindHandles() {
  CWriteLockGuard guard(m_oFindHandleLock);
  for (auto &entry : m_mapFindHandle) delete entry.second;
  m_mapFindHandle.clear();
}

void CNetZEZE::eraseFindHandle(void *pFindHandle) {
  CWriteLockGuard guard(m_oFindHandleLock);
  auto it = m_mapFindHandle.find(pFindHandle);
  if (it == m_mapFindHandle.end()) return;
  if (it->second == nullptr) {
    SDK_LOG(4, "TALVEX_FindClose. Find handle not exist : %p", pFindHandle);
    return;
  }
  delete it->second;
  m_mapFindHandle.erase(it);
}

CBaseQuery *CNetZEZE::getFindHandle(void *pFindHandle) {
  CReadLockGuard guard(m_oFindHandleLock);
  auto it = m_mapFindHandle.find(pFindHandle);
  return it == m_mapFindHandle.end() ? nullptr : it->second;
}

// ---- login record -------------------------------------------------------------

// The lock is held across the fan-out so that the device and its families
// never hold records of two different calls.
void CNetZEZE::setLoginInfo(const CLoginInfo &oLoginInfo) {
  CWriteLockGuard guard(m_oLoginInfoLock);
  m_oLoginInfo = oLoginInfo;
  m_oZezeManager.setLoginInfo(m_oLoginInfo);
}

CLoginInfo CNetZEZE::getLoginInfo() {
  CWriteLockGuard guard(m_oLoginInfoLock);
  m_oLoginInfo = m_oZezeManager.getLoginInfo();
  return m_oLoginInfo;
}

void CNetZEZE::setLoginPassword(const std::string &strPassword) {
  CWriteLockGuard guard(m_oLoginInfoLock);
  m_oLoginInfo.m_strPassword = strPassword;
  m_oZezeManager.setLoginInfo(m_oLoginInfo);
}

// ---- keys ----------------------------------------------------------------------

// Newer devices hand out their key with a hexadecimal exponent (V1.1); an
// older one only knows the V1.0 request. A refused authentication is not
// tried again on the older path: every refusal costs one of the user's tries
// before the device locks the account.
int32_t CNetZEZE::getRSAPublicKey(CLoginInfo &oLoginInfo) {
  const int32_t rc = m_oZezeManager.getRSAPublicKeyEx(oLoginInfo);
  if (rc == 0) return 0;
  SDK_LOG(4, "getRSAPublicKeyEx failed ,retcode : %d", rc);
  if (rc == kZezeAuthFailed || rc == kZezeAuthUnsupported || rc == kZezeBasicRefused ||
      rc == kZezeChallengeUnusable)
    return rc;
  return m_oZezeManager.getRSAPublicKey(oLoginInfo);
}

// The phone's key pair is the SDK's own (the singleton's): it only ever
// decrypts the protocol's encrypted fields, through the RSA helpers. The
// argument names no key of its own and is not read.
int32_t CNetZEZE::generateRSAKey(tagTALVEXRSAKeyInfo * /*pstKeyInfo*/) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return -1;
  if (sdk->makeSdkRsaKey() != 0) {
    SDK_LOG(4, "generate RSAKey fail");
    return -1;
  }
  return 0;
}

// ---- cloud-login data and dynamic password --------------------------------------

int32_t CNetZEZE::calcDynamicPasswd() {
  std::string passwd;
  const int rc = dynamicPasswdNow(passwd);
  if (rc != 0) {
    SDK_LOG(4, "Calculate dynamic password fail, retcode : %d", rc);
    return rc;
  }
  {
    CWriteLockGuard guard(m_oCloudLock);
    m_strDynamicPasswd = passwd;
  }
  setLoginPassword(passwd);
  return 0;
}

void CNetZEZE::getDynamicPasswd(std::string &strPasswd) {
  CReadLockGuard guard(m_oCloudLock);
  strPasswd = m_strDynamicPasswd;
}

std::string CNetZEZE::getDevSN() {
  CReadLockGuard guard(m_oCloudLock);
  return m_strDevSN;
}

void CNetZEZE::setDevSN(const char *pszDevSN) {
  if (pszDevSN == nullptr) {
    SDK_LOG(4, "setDevSN, pszDevSN: NULL");
  } else {
    SDK_LOG(4, "setDevSN, DevSN: %p,%s", static_cast<const void *>(pszDevSN), pszDevSN);
  }
  CWriteLockGuard guard(m_oCloudLock);
  m_strDevSN = pszDevSN ? pszDevSN : "";
}

}  // namespace ns_RirIRE
