/*
 * Defines the login record's memberwise copying and the single function-local parameter object
 * that both accessors return, built on first use.
 */
#include "sdk/base/login_info.h"

namespace ns_RirIRE {

CLoginInfo::CLoginInfo() = default;

CLoginInfo::CLoginInfo(const CLoginInfo &other) = default;

CLoginInfo &CLoginInfo::operator=(const CLoginInfo &other) = default;

CLoginInfo::~CLoginInfo() = default;

CNetworkParam &NetworkParamForUpdate() {
  static CNetworkParam param;
  return param;
}

const CNetworkParam &GetNetworkParam() { return NetworkParamForUpdate(); }

}  // namespace ns_RirIRE
