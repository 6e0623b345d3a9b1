// The network family's NAT out-address read.
#include <cstdio>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"

namespace ns_RirIRE {

int32_t CNetworkZEZE::getNatIPAddr(std::string &strNatIP) {
  char path[1024] = {};
  std::snprintf(path, sizeof(path), "/ZEZE/V1.0/Network/NATOutAddress");
  cJSON *created = nullptr;
  cJSON *data = nullptr;
  cJSON *root = nullptr;
  const int rc = zezeGetByHeader(path, &created, &data, &root);
  if (rc != kZezeOk) {
    SDK_LOG(4, "operation fail, retcode : %d", rc);
    return rc;
  }
  char address[128] = {};
  GetString(data, "IPAddress", address, sizeof(address));
  strNatIP = address;
  cJSON_Delete(root);
  return kZezeOk;
}

}  // namespace ns_RirIRE
