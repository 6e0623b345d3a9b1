// CSystemZEZE: what every operation of the system family shares.
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/security_zeze.h"

namespace ns_RirIRE {

int32_t CSystemZEZE::runWithSystemKeyRefresh(const std::function<int32_t()> &inner,
                                             const char *function) {
  // The key requests answer their own challenge with the credentials of the
  // login information they are handed; they keep no state of their own.
  CSecurityZEZE keys;
  return runWithKeyRefresh(
      *this, [&keys](CLoginInfo &info) { return keys.getRSAPublicKeyEx(info, "", ""); },
      [&keys](CLoginInfo &info) { return keys.getRSAPublicKey(info, "", ""); }, inner, function);
}

}  // namespace ns_RirIRE
