#include "sdk/zeze/zeze_domain.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "sdk/base/address.h"
#include "sdk/base/log.h"

namespace ns_RirIRE {
namespace {

constexpr int kResolverFailed = 200;
constexpr uint32_t kMaxPort = 65535;

// Stands in for the cloud SDK until it is linked: it answers as the cloud SDK
// does when the service cannot be reached.
BOOL UnavailableDdnsQuery(char *, char *, char *, char *, UINT32 *) { return 0; }

std::atomic<DdnsQueryFunction> g_ddnsQuery{&UnavailableDdnsQuery};

// Asks the DDNS service; true only for an answer with an address and a port
// the login can use, so a half answer never replaces the caller's values.
bool QueryDdns(const std::string &address, size_t separator, const std::string &password,
               uint32_t *port, std::string &resolved) {
  std::string url = address.substr(0, separator) + "/v3/s";
  std::string name = address.substr(separator + 1);
  std::string secret = password;
  char area[kDdnsAddressSize] = {0};
  UINT32 answerPort = *port;
  DdnsQueryFunction query = g_ddnsQuery.load();
  if (query(url.data(), name.data(), secret.data(), area, &answerPort) == 0) return false;
  area[kDdnsAddressSize - 1] = '\0';
  if (area[0] == '\0' || answerPort == 0 || answerPort > kMaxPort) return false;
  resolved = area;
  *port = answerPort;
  return true;
}

}  // namespace

DdnsQueryFunction SetDdnsQueryFunction(DdnsQueryFunction query) {
  return g_ddnsQuery.exchange(query != nullptr ? query : &UnavailableDdnsQuery);
}

bool getHostByDomain(const std::string &address, const std::string &password, uint32_t *port,
                     std::string &resolved) {
  if (IsIPv4Address(address.c_str()) || IsIPv6Address(address.c_str())) return false;
  if (port == nullptr) return false;

  const size_t separator = address.find_last_of("/\\");
  if (separator != std::string::npos) {
    if (QueryDdns(address, separator, password, port, resolved)) return true;
    SDK_LOG(4, "Get DDNS info fail, retcode : %d, Url : %s", 0, address.c_str());
    // A "server/name" text is no host name; the system resolver could only
    // fail on it.
    SDK_LOG(4, "Login. Get Domain info fail, retcode : %d, Url : %s", kResolverFailed,
            address.c_str());
    return false;
  }

  std::string found;
  const int rc = getHostByDomain(address, found);
  if (rc != 0) {
    SDK_LOG(4, "Login. Get Domain info fail, retcode : %d, Url : %s", rc, address.c_str());
    return false;
  }
  resolved = found;
  return true;
}

}  // namespace ns_RirIRE
