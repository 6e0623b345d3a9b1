// CNetZEZE: the device's identity read at login and its kind, which decides
// how the ZEZE families number channels.
#include "sdk/records/talvex_query_records.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {

int32_t CNetZEZE::getDeviceBaseInfo(tagTALVEXDeviceBaseInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const int32_t rc = m_oZezeManager.getDeviceInfo(pstInfo);
  if (rc != 0) return rc;
  // The kind the device reports becomes the login's: later channel
  // operations number channels by it.
  CLoginInfo copy = m_oZezeManager.getLoginInfo();
  copy.m_dwDeviceType = static_cast<uint32_t>(pstInfo->dwDeviceType);
  {
    CWriteLockGuard guard(m_oLoginInfoLock);
    m_oLoginInfo.m_dwDeviceType = copy.m_dwDeviceType;
    m_oLoginInfo.m_enLoginProto = copy.m_enLoginProto;
  }
  m_oZezeManager.setLoginInfo(copy);
  return 0;
}

int32_t CNetZEZE::setDeviceType(int32_t dwDeviceType) {
  CLoginInfo copy = m_oZezeManager.getLoginInfo();
  copy.m_dwDeviceType = static_cast<uint32_t>(dwDeviceType);
  {
    CWriteLockGuard guard(m_oLoginInfoLock);
    m_oLoginInfo.m_dwDeviceType = copy.m_dwDeviceType;
  }
  m_oZezeManager.setLoginInfo(copy);
  return 0;
}

}  // namespace ns_RirIRE
