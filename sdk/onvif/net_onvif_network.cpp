// IPv4 settings of a device logged in over ONVIF: the device service speaks
// prefix lengths, the caller dotted subnet masks.
#include <cstdio>
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_text.h"
#include "sdk/records/talvex_stream_config_records.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kCodeNullArg = 101;
constexpr int32_t kCodeInvalid = 102;

}  // namespace

int32_t CNetOnvif::getSubnetMaskByLength(int32_t length, std::string &mask) {
  if (length < 1 || length > 32) return -1;
  const uint32_t bits = length == 32 ? 0xffffffffu : ~(0xffffffffu >> length);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", bits >> 24, (bits >> 16) & 0xffu,
                (bits >> 8) & 0xffu, bits & 0xffu);
  mask = text;
  return 0;
}

int32_t CNetOnvif::getPrefixLengthByMask(const char *mask, int32_t &length) {
  if (mask == nullptr) return kCodeInvalid;
  for (int32_t n = 1; n <= 32; ++n) {
    std::string row;
    getSubnetMaskByLength(n, row);
    if (row == mask) {
      length = n;
      return 0;
    }
  }
  return kCodeInvalid;
}

int32_t CNetOnvif::getNetworkCfg(tagTALVEXNetworkCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  COnvifNetworkInfo net;
  int32_t ret = m_onvifManager.getNetworkInterfaces(net);
  if (ret != 0) {
    SDK_LOG(4, "Get network interfaces fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  pstCfg->bDHCP = net.dhcp;
  pstCfg->dwMTU = net.mtu;
  copyText(pstCfg->szIPv4Address, net.ipAddress);
  copyText(pstCfg->szIPv4Gateway, net.gateway);
  std::string mask;
  ret = getSubnetMaskByLength(net.prefixLength, mask);
  if (ret != 0) {
    SDK_LOG(4, "Get network interfaces. Get subnetmask by length fail, retcode : %d, %s", ret,
            logContext().c_str());
    return -1;
  }
  copyText(pstCfg->szIPv4SubnetMask, mask);
  return 0;
}

int32_t CNetOnvif::setNetworkCfg(tagTALVEXNetworkCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  char mask[sizeof pstCfg->szIPv4SubnetMask + 1] = {};
  std::memcpy(mask, pstCfg->szIPv4SubnetMask, sizeof pstCfg->szIPv4SubnetMask);
  int32_t length = 0;
  if (getPrefixLengthByMask(mask, length) != 0) {
    SDK_LOG(4,
            "Set network interfaces. Prefix length to subnet mask fail, retcode : %d, IP : %s, sub "
            "netmask : %s, prefixlenth : %d, userID : %p",
            kCodeInvalid, addressForLog().c_str(), mask, length, static_cast<void *>(this));
    return kCodeInvalid;
  }
  COnvifNetworkInfo net;
  net.dhcp = pstCfg->bDHCP;
  net.mtu = pstCfg->dwMTU;
  net.ipAddress.assign(pstCfg->szIPv4Address,
                       strnlen(pstCfg->szIPv4Address, sizeof pstCfg->szIPv4Address));
  net.gateway.assign(pstCfg->szIPv4Gateway,
                     strnlen(pstCfg->szIPv4Gateway, sizeof pstCfg->szIPv4Gateway));
  net.prefixLength = length;
  return m_onvifManager.setNetworkInterfaces(net);
}

}  // namespace ns_RirIRE
