// CNetworkZEZE: what the device observes of its network — bandwidth use,
// stations its Wi-Fi sniffer saw, the Wi-Fi link — and the diagnosis run it
// performs towards a URL.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_netif_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using BandWidth = tagstTALVEXNetworkBandWidth;
constexpr ZezeField kLiveFields[] = {
    ZEZE_FIELD(BandWidth, udwLiveInput, "Input", UInt32),
    ZEZE_FIELD(BandWidth, udwLiveOutput, "Output", UInt32),
};
constexpr ZezeTable kLive{kLiveFields, sizeof(BandWidth)};
constexpr ZezeField kReplayFields[] = {
    ZEZE_FIELD(BandWidth, udwReplayInput, "Input", UInt32),
    ZEZE_FIELD(BandWidth, udwReplayOutput, "Output", UInt32),
};
constexpr ZezeTable kReplay{kReplayFields, sizeof(BandWidth)};
constexpr ZezeField kFreeFields[] = {
    ZEZE_FIELD(BandWidth, udwFreeInput, "Input", UInt32),
    ZEZE_FIELD(BandWidth, udwFreeOutput, "Output", UInt32),
};
constexpr ZezeTable kFree{kFreeFields, sizeof(BandWidth)};
constexpr ZezeField kStreamsFields[] = {
    ZEZE_FIELD(BandWidth, dwCurrentStreamNum, "Current", Int32),
    ZEZE_FIELD(BandWidth, dwTotalStreamNum, "Total", Int32),
};
constexpr ZezeTable kStreams{kStreamsFields, sizeof(BandWidth)};
constexpr ZezeField kBandWidthFields[] = {
    ZEZE_INLINE(BandWidth, "StreamNum", kStreams),
};
constexpr ZezeTable kBandWidth{kBandWidthFields, sizeof(BandWidth)};

using MacList = tagstTALVEXWifiSnifferMacList;
using Mac = tagstTALVEXWifiSnifferMacInfo;
constexpr ZezeField kMacListFields[] = {
    ZEZE_FIELD(MacList, dwNums, "Nums", Int32),
};
constexpr ZezeTable kMacList{kMacListFields, sizeof(MacList)};
constexpr ZezeField kMacFields[] = {
    ZEZE_FIELD(Mac, szMAC, "MAC", Text),
    ZEZE_FIELD(Mac, szMaxSigTime, "MaxSigTime", Text),
};
constexpr ZezeTable kMac{kMacFields, sizeof(Mac)};
// The signal, a 16-bit number the device may send in a wider form.
struct Signal {
  uint32_t value;
};
constexpr ZezeField kSignalFields[] = {ZEZE_FIELD(Signal, value, "MaxSig", UInt32)};
constexpr ZezeTable kSignal{kSignalFields, sizeof(Signal)};

// The Wi-Fi link's texts: a missing member empties its field (they are
// cleared before the read), a long one is cut, and the field always ends in NUL.
using Link = tagstTALVEXWiFiLinkStatus;
constexpr ZezeField kLinkFields[] = {
    ZEZE_FIELD(Link, bConnected, "Connected", Flag),
    ZEZE_FIELD(Link, szSSID, "SSID", Text),
    ZEZE_FIELD(Link, szIPAddress, "Address", Text),
    ZEZE_FIELD(Link, szNetmask, "Netmask", Text),
    ZEZE_FIELD(Link, szGateway, "Gateway", Text),
    ZEZE_FIELD(Link, udwSignalPercent, "SignalOnPCT", UInt32),
};
constexpr ZezeTable kLink{kLinkFields, sizeof(Link)};

using Diag = tagstTALVEXNetworkDiagInfo;
constexpr ZezeField kDiagFields[] = {
    ZEZE_FIELD(Diag, udwSize, "Size", UInt32),
    ZEZE_FIELD(Diag, udwNum, "Num", UInt32),
    ZEZE_FIELD(Diag, udwDuration, "Duration", UInt32),
    ZEZE_FIELD(Diag, szUrl, "Url", Text),
};
constexpr ZezeTable kDiag{kDiagFields, sizeof(Diag)};

}  // namespace

int32_t CNetworkZEZE::getNetWorkBandWidth(tagstTALVEXNetworkBandWidth *pstBandWidth) {
  if (pstBandWidth == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Network/BandWidth"}, reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXNetworkBandWidth &bw = *pstBandWidth;
  const struct {
    const char *member;
    const char *missingLine;
    const ZezeTable *table;
  } parts[] = {
      {"Live", "Live Data is NULL", &kLive},
      {"ReplayAndDownload", "ReplayAndDownload Data is NULL", &kReplay},
      {"Free", "Free Data is NULL", &kFree},
  };
  for (const auto &part : parts) {
    const cJSON *obj = zezeMember(reply.data, part.member);
    if (obj == nullptr) {
      SDK_LOG(4, "%s", part.missingLine);
      return kZezeJsonError;
    }
    zezeRead(obj, *part.table, bw);
  }
  zezeRead(reply.data, kBandWidth, bw);
  bw.udwTotalInput = bw.udwLiveInput + bw.udwReplayInput + bw.udwFreeInput;
  bw.udwTotalOutput = bw.udwLiveOutput + bw.udwReplayOutput + bw.udwFreeOutput;
  return kZezeOk;
}

int32_t CNetworkZEZE::getWifiSnifferMacInfo(int32_t /*dwChannel*/,
                                            tagstTALVEXWifiSnifferMacList *pstMacList) {
  if (pstMacList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Network/WiFiSniffer"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kMacList, *pstMacList);
  const cJSON *results = zezeMember(reply.data, "SnifferResults");
  if (!cJSON_IsArray(results)) {
    SDK_LOG(4, "MACs Info is NULL");
    return kZezeFailed;
  }
  constexpr size_t kSnifferEntries = std::size(MacList{}.astMacs);
  size_t i = 0;
  for (const cJSON *item = results->child; item != nullptr && i < kSnifferEntries;
       item = item->next, ++i) {
    if (!cJSON_IsObject(item)) {
      SDK_LOG(4, "Get Wifi SnifferMacInfo. Enter count null");
      break;
    }
    Mac &mac = pstMacList->astMacs[i];
    zezeRead(item, kMac, mac);
    if (zezeMember(item, "MaxSig") != nullptr) {
      Signal sig{};
      zezeRead(item, kSignal, sig);
      mac.wMaxSig = static_cast<int16_t>(static_cast<uint16_t>(sig.value & 0xFFFFu));
    }
  }
  return kZezeOk;
}

int32_t CNetworkZEZE::getWiFiLinkStatus(tagstTALVEXWiFiLinkStatus *pstLinkStatus) {
  if (pstLinkStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/NetWork/WiFi/LinkStatus"}, reply);
  if (rc != kZezeOk) return rc;
  Link &link = *pstLinkStatus;
  std::memset(link.szSSID, 0, sizeof link.szSSID);
  std::memset(link.szIPAddress, 0, sizeof link.szIPAddress);
  std::memset(link.szNetmask, 0, sizeof link.szNetmask);
  std::memset(link.szGateway, 0, sizeof link.szGateway);
  zezeRead(reply.data, kLink, link);
  return kZezeOk;
}

int32_t CNetworkZEZE::setNetworkDiagnosis(tagstTALVEXNetworkDiagInfo *pstDiagInfo) {
  if (pstDiagInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/System/NetworkTomography",
                         zezePrint(zezeWrite(kDiag, *pstDiagInfo), false)});
}

std::span<const ZezeNamedTable> zezeTablesOfNetworkZezeDiag() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kLive", &kLive},       {"kReplay", &kReplay},       {"kFree", &kFree},
      {"kStreams", &kStreams}, {"kBandWidth", &kBandWidth}, {"kMacList", &kMacList},
      {"kMac", &kMac},         {"kSignal", &kSignal},       {"kLink", &kLink},
      {"kDiag", &kDiag},
  };
  return kAll;
}

}  // namespace ns_RirIRE
