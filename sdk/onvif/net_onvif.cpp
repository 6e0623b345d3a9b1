#include "sdk/onvif/net_onvif.h"

namespace ns_RirIRE {

void CNetOnvif::setLoginInfo(const CLoginInfo &oLoginInfo) {
  {
    CWriteLockGuard guard(m_oLock);
    m_oLoginInfo = oLoginInfo;
  }
  m_oZezeManager.setLoginInfo(oLoginInfo);
}

CLoginInfo CNetOnvif::getLoginInfo() {
  CReadLockGuard guard(m_oLock);
  return m_oLoginInfo;
}

// The ONVIF device answers the download address through the record-stream
// request of its ZEZE manager.
int32_t CNetOnvif::getRecordDownloadUrl(const tagTALVEXPlayBackInfo *pstCond, std::string &strUrl) {
  return m_oZezeManager.getRecordStreamUrlByCond(pstCond, strUrl);
}

}  // namespace ns_RirIRE
