#include "sdk/base/login_info.h"

namespace ns_RirIRE {

CLoginInfo::CLoginInfo() = default;

CLoginInfo::CLoginInfo(const CLoginInfo &other) = default;

CLoginInfo &CLoginInfo::operator=(const CLoginInfo &other) = default;

CLoginInfo::~CLoginInfo() = default;

const CNetworkParam &GetNetworkParam() {
  static const CNetworkParam param;
  return param;
}

}  // namespace ns_RirIRE
