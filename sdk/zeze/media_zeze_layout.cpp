// Custom screen layouts and the video scrambling switch of the ZEZE media
// family.
#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/base/log.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kLayoutPath = "/ZEZE/V1.0/Media/CustomLayouts";

using Layout = tagTALVEXCustomLayout;
constexpr ZezeField kLayoutFields[] = {
    ZEZE_FIELD(Layout, udwID, "ID", UInt32),
    ZEZE_FIELD(Layout, udwRow, "Row", UInt32),
    ZEZE_FIELD(Layout, udwCol, "Col", UInt32),
    ZEZE_FIELD(Layout, udwLayoutNum, "LayoutNum", UInt32),
    ZEZE_FIELD(Layout, szGroupID, "GroupID", Text),
};
constexpr ZezeTable kLayoutTable{kLayoutFields, sizeof(Layout)};
constexpr ZezeField kLayoutCountFields[] = {
    ZEZE_FIELD(tagTALVEXCustomLayoutList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kLayoutCountTable{kLayoutCountFields, sizeof(tagTALVEXCustomLayoutList)};

using Result = tagTALVEXCustomLayoutResult;
constexpr ZezeField kResultFields[] = {
    ZEZE_FIELD(Result, dwID, "ID", Int32),
    ZEZE_FIELD(Result, dwResultCode, "ResultCode", Int32),
};
constexpr ZezeTable kResultTable{kResultFields, sizeof(Result)};
constexpr ZezeField kResultCountFields[] = {
    ZEZE_FIELD(tagTALVEXCustomLayoutResultList, udwNum, "Num", Int32),
};
constexpr ZezeTable kResultCountTable{kResultCountFields, sizeof(tagTALVEXCustomLayoutResultList)};

struct Scramble {
  int32_t enabled;
};
constexpr ZezeField kScrambleFields[] = {ZEZE_FIELD(Scramble, enabled, "Enabled", Int32)};
constexpr ZezeTable kScrambleTable{kScrambleFields, sizeof(Scramble)};

}  // namespace

int32_t CMediaZEZE::getCustomLayoutInfo(tagTALVEXCustomLayoutList *pstLayoutList) {
  if (pstLayoutList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kLayoutPath}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kLayoutCountTable, *pstLayoutList);
  if (pstLayoutList->udwNum == 0) {
    SDK_LOG(4, "Get Custom Layout List faild, no result");
    return kZezeNothingFound;
  }
  const cJSON *array = zezeMember(reply.data, "CustomLayoutList");
  if (array == nullptr || pstLayoutList->pstLayouts == nullptr) return kZezeOk;
  const uint32_t size = arrayLength(array);
  // udwNum keeps the device's count; what is written stops at the array the
  // caller actually has.
  const uint32_t n = std::min({pstLayoutList->udwNum, size, pstLayoutList->udwCapacity});
  zezeReadArray(array, kLayoutTable, pstLayoutList->pstLayouts, n);
  return kZezeOk;
}

int32_t CMediaZEZE::setCustomLayoutInfo(tagTALVEXCustomLayoutList *pstLayoutList,
                                        tagTALVEXCustomLayoutResultList *pstResultList) {
  if (pstLayoutList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  const uint32_t n = pstLayoutList->pstLayouts != nullptr
                         ? std::min(pstLayoutList->udwNum, pstLayoutList->udwCapacity)
                         : 0u;
  tagTALVEXCustomLayoutList sent{};
  sent.udwNum = n;
  cJSON *body = zezeWrite(kLayoutCountTable, sent);
  if (n != 0) {
    zezeAttach(body, "CustomLayoutList",
               zezeWriteArray(kLayoutTable, pstLayoutList->pstLayouts, n));
  }
  const std::string text = zezePrint(body, false);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, kLayoutPath, text}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kResultCountTable, *pstResultList);
  if (pstResultList->udwNum <= 0) {
    SDK_LOG(4, "Set Custom Layout List faild, no response");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "Result");
  if (array == nullptr || pstResultList->pstResults == nullptr) return kZezeOk;
  const uint32_t size = arrayLength(array);
  const uint32_t m =
      std::min({static_cast<uint32_t>(pstResultList->udwNum), size, pstResultList->udwCapacity});
  zezeReadArray(array, kResultTable, pstResultList->pstResults, m);
  return kZezeOk;
}

int32_t CMediaZEZE::getVideoScrambleStatus(uint32_t udwChannel, bool *pbEnabled) {
  if (pbEnabled == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Channels/%u/Media/Video/Streams/Scramble", udwChannel)},
              reply);
  if (rc != kZezeOk) return rc;
  // On only for a number other than 0: neither true nor a text counts.
  const cJSON *enabled = zezeMember(reply.data, "Enabled");
  if (enabled != nullptr) *pbEnabled = cJSON_IsNumber(enabled) && enabled->valuedouble != 0;
  return kZezeOk;
}

int32_t CMediaZEZE::setVideoScrambleStatus(uint32_t udwChannel, bool bEnabled) {
  // Only the lowest bit counts: a BOOL of 2 from a caller means off.
  unsigned char raw = 0;
  std::memcpy(&raw, &bEnabled, 1);
  const std::string text =
      zezePrint(zezeWrite(kScrambleTable, Scramble{(raw & 1u) != 0 ? 1 : 0}), false);
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Put,
               formatText("/ZEZE/V1.0/Channels/%u/Media/Video/Streams/Scramble", udwChannel), text},
              reply);
  return rc;
}

std::span<const ZezeNamedTable> zezeTablesOfMediaZezeLayout() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kLayoutTable", &kLayoutTable},     {"kLayoutCountTable", &kLayoutCountTable},
      {"kResultTable", &kResultTable},     {"kResultCountTable", &kResultCountTable},
      {"kScrambleTable", &kScrambleTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
