#include "sdk/base/login_info.h"

namespace ns_RirIRE {

CLoginInfo::CLoginInfo() = default;

CLoginInfo::CLoginInfo(const CLoginInfo &other) = default;

CLoginInfo &CLoginInfo::operator=(const CLoginInfo &other) = default;

CLoginInfo::~CLoginInfo() {
  // Ports and connection kind are cleared so that a stale copy used after
  // destruction shows up as an obviously unusable record.
  m_dwPort = 0;
  m_dwRtspPort = 0;
  m_dwConnectMode = 0;
}

const CNetworkParam &GetNetworkParam() {
  static const CNetworkParam param;
  return param;
}

}  // namespace ns_RirIRE
