// The network family's NAT out-address read.
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"

namespace ns_RirIRE {

int32_t CNetworkZEZE::getNatIPAddr(std::string &strNatIP) {
  CZezeReply reply;
  const int rc = zezeGetByHeader("/ZEZE/V1.0/Network/NATOutAddress", reply);
  if (rc != kZezeOk) return rc;
  char address[128] = {};
  GetString(reply.data, "IPAddress", address, sizeof(address));
  strNatIP = address;
  return kZezeOk;
}

}  // namespace ns_RirIRE
