// CNetworkZEZE: the device's wired setup — interface capability, interfaces
// with their IPv4 and IPv6 addresses (the PPPoE password among them), the
// service ports, DNS servers and the Telnet switch. Counts from the device
// are kept as it sends them; only the records' capacity is ever read or
// written.
#include <algorithm>
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_netif_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr const char *kCapPath = "/ZEZE/V1.0/Network/Capabilities";
constexpr const char *kCardsPath = "/ZEZE/V1.0/Network/Interfaces";
constexpr const char *kPortsPath = "/ZEZE/V1.0/Network/Ports";
constexpr const char *kTelnetPath = "/ZEZE/V1.0/Network/Telnet";
constexpr const char *kDNSPath = "/ZEZE/V1.0/Network/DNS";

constexpr size_t kCards = 8;
constexpr size_t kAddresses = 8;
constexpr size_t kDNSServers = 2;

using Cap = TALVEX_NIC_CAP_INFO_S;

using Card = tagstTALVEXNetworkCardInfo;
// "IsInnerNIC" goes out as true or false.
constexpr ZezeField kCardFields[] = {
    ZEZE_FIELD(Card, udwID, "ID", UInt32),
    ZEZE_FIELD(Card, szName, "Name", Text),
    ZEZE_FIELD(Card, udwWorkMode, "WorkMode", UInt32),
    ZEZE_FIELD(Card, bIsInnerNIC, "IsInnerNIC", Bool),
    ZEZE_FIELD(Card, szInnerNICIPAddress, "InnerNICIPAddress", Text),
    ZEZE_FIELD(Card, szInnerNICNetmask, "InnerNICNetmask", Text),
    ZEZE_FIELD(Card, szInnerNICName, "InnerNICName", Text),
    ZEZE_FIELD(Card, udwMTU, "MTU", UInt32),
    ZEZE_FIELD(Card, szMAC, "MAC", Text),
    ZEZE_FIELD(Card, udwNegotiationMode, "NegotiationMode", UInt32),
};
constexpr ZezeTable kCard{kCardFields, sizeof(Card)};
constexpr ZezeField kIPv4Fields[] = {
    ZEZE_FIELD(Card, udwIPv4GetType, "IPGetType", UInt32),
    ZEZE_FIELD(Card, udwIPv4AddressNum, "AddressNum", UInt32),
};
constexpr ZezeTable kIPv4{kIPv4Fields, sizeof(Card)};
constexpr ZezeField kPPPoEFields[] = {
    ZEZE_FIELD(Card, szPPPoELoginName, "LoginName", Text),
    ZEZE_FIELD(Card, szPPPoEPIN, "PIN", Text),
};
constexpr ZezeTable kPPPoE{kPPPoEFields, sizeof(Card)};
constexpr ZezeField kIPv6Fields[] = {
    ZEZE_FIELD(Card, udwIPv6GetType, "IPGetType", UInt32),
    ZEZE_FIELD(Card, udwIPv6AddressNum, "AddressNum", UInt32),
};
constexpr ZezeTable kIPv6{kIPv6Fields, sizeof(Card)};
constexpr ZezeField kV4AddrFields[] = {
    ZEZE_FIELD(tagstTALVEXIPv4AddressInfo, szAddress, "Address", Text),
    ZEZE_FIELD(tagstTALVEXIPv4AddressInfo, szGateway, "Gateway", Text),
    ZEZE_FIELD(tagstTALVEXIPv4AddressInfo, szNetmask, "Netmask", Text),
};
constexpr ZezeTable kV4Addr{kV4AddrFields, sizeof(tagstTALVEXIPv4AddressInfo)};
constexpr ZezeField kV6AddrFields[] = {
    ZEZE_FIELD(tagstTALVEXIPv6AddressInfo, szAddress, "Address", Text),
    ZEZE_FIELD(tagstTALVEXIPv6AddressInfo, szGateway, "Gateway", Text),
    ZEZE_FIELD(tagstTALVEXIPv6AddressInfo, udwPrefixLength, "PrefixLenth", UInt32),
};
constexpr ZezeTable kV6Addr{kV6AddrFields, sizeof(tagstTALVEXIPv6AddressInfo)};

using List = tagstTALVEXNetworkCardList;
constexpr ZezeField kListFields[] = {
    ZEZE_FIELD(List, udwNum, "Num", UInt32),
    ZEZE_FIELD(List, udwDefaultRouteNIC, "DefaultRouteNIC", UInt32),
    ZEZE_FIELD(List, udwWorkMode, "WorkMode", UInt32),
};
constexpr ZezeTable kList{kListFields, sizeof(List)};

constexpr ZezeField kDNSFields[] = {
    ZEZE_FIELD(tagstTALVEXDNSInfo, udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(tagstTALVEXDNSInfo, szIPAddress, "IPAddress", Text),
    ZEZE_FIELD(tagstTALVEXDNSInfo, szIPv6Address, "IPv6Address", Text),
};
constexpr ZezeTable kDNS{kDNSFields, sizeof(tagstTALVEXDNSInfo)};

size_t within(uint32_t count, size_t capacity) {
  return std::min(static_cast<size_t>(count), capacity);
}

constexpr ZezeField kCapWorkModesFields[] = {
    ZEZE_FIELD(Cap, udwWorkModeNum, "WorkModeNum", UInt32),
};
constexpr ZezeTable kCapWorkModes{kCapWorkModesFields, sizeof(Cap)};
constexpr ZezeField kCapPortsFields[] = {
    ZEZE_FIELD(Cap, udwNICNum, "NICNum", UInt32),
    ZEZE_FIELD(Cap, udwPortWorkModeNum, "PortWorkModeNum", UInt32),
};
constexpr ZezeTable kCapPorts{kCapPortsFields, sizeof(Cap)};

using Ports = tagstTALVEXNetworkPorts;
constexpr ZezeField kPortsFields[] = {
    ZEZE_FIELD(Ports, udwHTTPPort, "HTTPPort", UInt32),
    ZEZE_FIELD(Ports, udwHTTPSPort, "HTTPSPort", UInt32),
    ZEZE_FIELD(Ports, udwRTSPPort, "RTSPPort", UInt32),
};
constexpr ZezeTable kPorts{kPortsFields, sizeof(Ports)};
// The ports as the device may send them, wider than 32 bits: each keeps its
// low 32 bits.
struct WidePorts {
  int64_t http, https, rtsp;
};
constexpr ZezeField kWidePortsFields[] = {
    ZEZE_FIELD(WidePorts, http, "HTTPPort", Int64),
    ZEZE_FIELD(WidePorts, https, "HTTPSPort", Int64),
    ZEZE_FIELD(WidePorts, rtsp, "RTSPPort", Int64),
};
constexpr ZezeTable kWidePorts{kWidePortsFields, sizeof(WidePorts)};

struct Enabled {
  uint32_t value;
};
constexpr ZezeField kEnabledFields[] = {ZEZE_FIELD(Enabled, value, "Enabled", UInt32)};
constexpr ZezeTable kEnabled{kEnabledFields, sizeof(Enabled)};

using DNSList = tagstTALVEXDNSList;
constexpr ZezeField kDNSListFields[] = {
    ZEZE_FIELD(DNSList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kDNSList{kDNSListFields, sizeof(DNSList)};

// Entries 0 .. min(count, capacity, array size) - 1 of a list of numbers.
template <size_t N>
void readCodes(const cJSON *data, const char *member, uint32_t count, uint32_t (&out)[N]) {
  zezeReadNumbers(zezeMember(data, member), out, static_cast<uint32_t>(within(count, N)));
}

// One interface; 204 when its IPv4 part lacks an address it needs.
int readCard(const cJSON *item, Card &card) {
  zezeRead(item, kCard, card);
  if (const cJSON *v4 = zezeMember(item, "IPv4"); v4 != nullptr) {
    zezeRead(v4, kIPv4, card);
    if (const cJSON *pppoe = zezeMember(v4, "PPPoE"); pppoe != nullptr)
      zezeRead(pppoe, kPPPoE, card);
    const cJSON *list = zezeMember(v4, "AddressList");
    if (!cJSON_IsArray(list)) {
      SDK_LOG_AS(4, "getNetworkCardInfo", "Parse pJsIPV4AddressInfoList fail");
      return kZezeJsonError;
    }
    size_t i = 0;
    for (const cJSON *addr = list->child; addr != nullptr && i < kAddresses;
         addr = addr->next, ++i) {
      if (!cJSON_IsObject(addr)) {
        SDK_LOG_AS(4, "getNetworkCardInfo", "Parse pJsIPV4AddressInfoList fail");
        return kZezeJsonError;
      }
      zezeRead(addr, kV4Addr, card.astIPv4Addresses[i]);
    }
  }
  if (const cJSON *v6 = zezeMember(item, "IPv6"); v6 != nullptr) {
    zezeRead(v6, kIPv6, card);
    const cJSON *list = zezeMember(v6, "AddressList");
    size_t i = 0;
    for (const cJSON *addr = cJSON_IsArray(list) ? list->child : nullptr;
         addr != nullptr && i < kAddresses; addr = addr->next, ++i) {
      if (cJSON_IsObject(addr)) zezeRead(addr, kV6Addr, card.astIPv6Addresses[i]);
    }
  }
  return kZezeOk;
}

cJSON *writeCard(const Card &card) {
  cJSON *obj = zezeWrite(kCard, card);
  cJSON *v4 = zezeWrite(kIPv4, card);
  zezeAttach(v4, "PPPoE", zezeWrite(kPPPoE, card));
  zezeAttach(v4, "AddressList",
             zezeWriteArray(kV4Addr, card.astIPv4Addresses,
                            static_cast<uint32_t>(within(card.udwIPv4AddressNum, kAddresses))));
  zezeAttach(obj, "IPv4", v4);
  cJSON *v6 = zezeWrite(kIPv6, card);
  zezeAttach(v6, "AddressList",
             zezeWriteArray(kV6Addr, card.astIPv6Addresses,
                            static_cast<uint32_t>(within(card.udwIPv6AddressNum, kAddresses))));
  zezeAttach(obj, "IPv6", v6);
  return obj;
}

}  // namespace

int32_t CNetworkZEZE::getDevNICCap(TALVEX_NIC_CAP_INFO_S *pstNICCap) {
  if (pstNICCap == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kCapPath}, reply);
  if (rc != kZezeOk) return rc;
  Cap &cap = *pstNICCap;
  zezeRead(reply.data, kCapWorkModes, cap);
  readCodes(reply.data, "WorkModeList", cap.udwWorkModeNum, cap.audwWorkModeList);
  zezeRead(reply.data, kCapPorts, cap);
  readCodes(reply.data, "PortWorkModeList", cap.udwPortWorkModeNum, cap.audwPortWorkModeList);
  return kZezeOk;
}

int32_t CNetworkZEZE::getNetworkCardInfo(tagstTALVEXNetworkCardList *pstCardList) {
  if (pstCardList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kCardsPath}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kList, *pstCardList);
  const cJSON *cards = zezeMember(reply.data, "NetworkInterfaceList");
  if (!cJSON_IsArray(cards)) {
    SDK_LOG(4, "Parse pJsNetworkcardsinfo fail,pJsNetWorkcardList is NULL");
    return kZezeJsonError;
  }
  size_t i = 0;
  for (const cJSON *item = cards->child; item != nullptr && i < kCards; item = item->next, ++i) {
    if (!cJSON_IsObject(item)) {
      SDK_LOG(4, "Parse getDeviceNetWorkCardsInfo fail");
      return kZezeJsonError;
    }
    const int cardRc = readCard(item, pstCardList->astCards[i]);
    if (cardRc != kZezeOk) return cardRc;
  }
  return kZezeOk;
}

int32_t CNetworkZEZE::setNetworkCardInfo(tagstTALVEXNetworkCardList *pstCardList) {
  if (pstCardList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kList, *pstCardList);
  cJSON *cards = zezeAddArray(body, "NetworkInterfaceList");
  for (size_t i = 0; i < within(pstCardList->udwNum, kCards); ++i)
    zezeAppend(cards, writeCard(pstCardList->astCards[i]));
  return zezeRun(*this, {__func__, ZezeVerb::Put, kCardsPath, zezePrint(body)});
}

int32_t CNetworkZEZE::getDevPort(tagstTALVEXNetworkPorts *pstPorts) {
  if (pstPorts == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kPortsPath}, reply);
  if (rc != kZezeOk) return rc;
  WidePorts wide{pstPorts->udwHTTPPort, pstPorts->udwHTTPSPort, pstPorts->udwRTSPPort};
  zezeRead(reply.data, kWidePorts, wide);
  const auto low = [](int64_t v) { return static_cast<uint32_t>(static_cast<uint64_t>(v)); };
  pstPorts->udwHTTPPort = low(wide.http);
  pstPorts->udwHTTPSPort = low(wide.https);
  pstPorts->udwRTSPPort = low(wide.rtsp);
  return kZezeOk;
}

int32_t CNetworkZEZE::setDevPort(tagstTALVEXNetworkPorts *pstPorts) {
  if (pstPorts == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, kPortsPath, zezePrint(zezeWrite(kPorts, *pstPorts))});
}

int32_t CNetworkZEZE::enableTelnet(bool bEnable) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, kTelnetPath,
                         zezePrint(zezeWrite(kEnabled, Enabled{bEnable ? 1u : 0u}), false)});
}

int32_t CNetworkZEZE::getDeviceDNSInfo(tagstTALVEXDNSList *pstDNSList) {
  if (pstDNSList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kDNSPath}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kDNSList, *pstDNSList);
  const cJSON *list = zezeMember(reply.data, "DNSList");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "Parse pJsDNSList fail,DNSList is NULL");
    return kZezeJsonError;
  }
  size_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < kDNSServers;
       item = item->next, ++i) {
    if (!cJSON_IsObject(item)) {
      SDK_LOG(4, "Parse pJsDNSList fail");
      return kZezeJsonError;
    }
    zezeRead(item, kDNS, pstDNSList->astServers[i]);
  }
  return kZezeOk;
}

int32_t CNetworkZEZE::setDeviceDNSInfo(tagstTALVEXDNSList *pstDNSList) {
  if (pstDNSList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kDNSList, *pstDNSList);
  zezeAttach(body, "DNSList",
             zezeWriteArray(kDNS, pstDNSList->astServers,
                            static_cast<uint32_t>(within(pstDNSList->udwNum, kDNSServers))));
  return zezeRun(*this, {__func__, ZezeVerb::Put, kDNSPath, zezePrint(body)});
}

std::span<const ZezeNamedTable> zezeTablesOfNetworkZezeIf() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kCard", &kCard},         {"kIPv4", &kIPv4},       {"kPPPoE", &kPPPoE},
      {"kIPv6", &kIPv6},         {"kV4Addr", &kV4Addr},   {"kV6Addr", &kV6Addr},
      {"kList", &kList},         {"kDNS", &kDNS},         {"kCapWorkModes", &kCapWorkModes},
      {"kCapPorts", &kCapPorts}, {"kPorts", &kPorts},     {"kWidePorts", &kWidePorts},
      {"kEnabled", &kEnabled},   {"kDNSList", &kDNSList},
  };
  return kAll;
}

}  // namespace ns_RirIRE
