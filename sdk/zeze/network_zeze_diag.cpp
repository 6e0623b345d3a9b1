// CNetworkZEZE: what the device observes of its network — bandwidth use,
// stations its Wi-Fi sniffer saw, the Wi-Fi link — and the diagnosis run it
// performs towards a URL.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_netif_records.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace {

constexpr size_t kSnifferEntries = 128;

// The Wi-Fi link's texts: a missing member empties its field, a long one is
// cut, and the field always ends in NUL.
template <size_t N>
void readLinkText(const cJSON *data, const char *member, char (&field)[N]) {
  std::string text;
  GetStdString(data, member, text);
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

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
    uint32_t *input, *output;
  } parts[] = {
      {"Live", "Live Data is NULL", &bw.udwLiveInput, &bw.udwLiveOutput},
      {"ReplayAndDownload", "ReplayAndDownload Data is NULL", &bw.udwReplayInput,
       &bw.udwReplayOutput},
      {"Free", "Free Data is NULL", &bw.udwFreeInput, &bw.udwFreeOutput},
  };
  for (const auto &part : parts) {
    const cJSON *obj = cJSON_GetObjectItem(reply.data, part.member);
    if (obj == nullptr) {
      SDK_LOG(4, "%s", part.missingLine);
      return kZezeJsonError;
    }
    GetUINT32(obj, "Input", *part.input);
    GetUINT32(obj, "Output", *part.output);
  }
  if (const cJSON *streams = cJSON_GetObjectItem(reply.data, "StreamNum"); streams != nullptr) {
    GetINT32(streams, "Current", bw.dwCurrentStreamNum);
    GetINT32(streams, "Total", bw.dwTotalStreamNum);
  }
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
  GetINT32(reply.data, "Nums", pstMacList->dwNums);
  const cJSON *results = cJSON_GetObjectItem(reply.data, "SnifferResults");
  if (!cJSON_IsArray(results)) {
    SDK_LOG(4, "MACs Info is NULL");
    return kZezeFailed;
  }
  const size_t n = std::min(static_cast<size_t>(cJSON_GetArraySize(results)), kSnifferEntries);
  for (size_t i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(results, static_cast<int>(i));
    if (!cJSON_IsObject(item)) {
      SDK_LOG(4, "Get Wifi SnifferMacInfo. Enter count null");
      break;
    }
    tagstTALVEXWifiSnifferMacInfo &mac = pstMacList->astMacs[i];
    GetString(item, "MAC", mac.szMAC, sizeof(mac.szMAC));
    uint16_t sig = 0;
    if (GetUINT16(item, "MaxSig", sig) == 0) mac.wMaxSig = static_cast<int16_t>(sig);
    GetString(item, "MaxSigTime", mac.szMaxSigTime, sizeof(mac.szMaxSigTime));
  }
  return kZezeOk;
}

int32_t CNetworkZEZE::getWiFiLinkStatus(tagstTALVEXWiFiLinkStatus *pstLinkStatus) {
  if (pstLinkStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/NetWork/WiFi/LinkStatus"}, reply);
  if (rc != kZezeOk) return rc;
  GetBool(reply.data, "Connected", pstLinkStatus->bConnected);
  readLinkText(reply.data, "SSID", pstLinkStatus->szSSID);
  readLinkText(reply.data, "Address", pstLinkStatus->szIPAddress);
  readLinkText(reply.data, "Netmask", pstLinkStatus->szNetmask);
  readLinkText(reply.data, "Gateway", pstLinkStatus->szGateway);
  GetUINT32(reply.data, "SignalOnPCT", pstLinkStatus->udwSignalPercent);
  return kZezeOk;
}

int32_t CNetworkZEZE::setNetworkDiagnosis(tagstTALVEXNetworkDiagInfo *pstDiagInfo) {
  if (pstDiagInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Size", pstDiagInfo->udwSize);
  cJSON_AddNumberToObject(body, "Num", pstDiagInfo->udwNum);
  cJSON_AddNumberToObject(body, "Duration", pstDiagInfo->udwDuration);
  const std::string url(pstDiagInfo->szUrl,
                        strnlen(pstDiagInfo->szUrl, sizeof(pstDiagInfo->szUrl)));
  cJSON_AddStringToObject(body, "Url", url.c_str());
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/System/NetworkTomography",
                         zezePrint(body, false)});
}

}  // namespace ns_RirIRE
