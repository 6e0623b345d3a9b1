// The network family's NAT out-address read.
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

struct NatAddress {
  char address[128];
};
constexpr ZezeField kNatAddressFields[] = {ZEZE_FIELD(NatAddress, address, "IPAddress", Text)};
constexpr ZezeTable kNatAddress{kNatAddressFields, sizeof(NatAddress)};

}  // namespace

int32_t CNetworkZEZE::getNatIPAddr(std::string &strNatIP) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Network/NATOutAddress"}, reply);
  if (rc != kZezeOk) return rc;
  NatAddress nat{};
  zezeRead(reply.data, kNatAddress, nat);
  strNatIP = nat.address;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfNetworkZeze() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kNatAddress", &kNatAddress},
  };
  return kAll;
}

}  // namespace ns_RirIRE
