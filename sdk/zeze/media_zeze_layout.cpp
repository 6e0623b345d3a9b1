// Custom screen layouts and the video scrambling switch of the ZEZE media
// family.
#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kLayoutPath = "/ZEZE/V1.0/Media/CustomLayouts";

}  // namespace

int32_t CMediaZEZE::getCustomLayoutInfo(tagTALVEXCustomLayoutList *pstLayoutList) {
  if (pstLayoutList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kLayoutPath}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Num", pstLayoutList->udwNum);
  if (pstLayoutList->udwNum == 0) {
    SDK_LOG(4, "Get Custom Layout List faild, no result");
    return kZezeNothingFound;
  }
  const cJSON *array = cJSON_GetObjectItemCaseSensitive(reply.data, "CustomLayoutList");
  if (array == nullptr || pstLayoutList->pstLayouts == nullptr) return kZezeOk;
  const uint32_t size =
      cJSON_IsArray(array) ? static_cast<uint32_t>(cJSON_GetArraySize(array)) : 0u;
  // udwNum keeps the device's count; what is written stops at the array the
  // caller actually has.
  const uint32_t n = std::min({pstLayoutList->udwNum, size, pstLayoutList->udwCapacity});
  for (uint32_t i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(array, static_cast<int>(i));
    tagTALVEXCustomLayout &out = pstLayoutList->pstLayouts[i];
    GetUINT32(e, "ID", out.udwID);
    GetUINT32(e, "Row", out.udwRow);
    GetUINT32(e, "Col", out.udwCol);
    GetUINT32(e, "LayoutNum", out.udwLayoutNum);
    GetString(e, "GroupID", out.szGroupID, sizeof out.szGroupID);
  }
  return kZezeOk;
}

int32_t CMediaZEZE::setCustomLayoutInfo(tagTALVEXCustomLayoutList *pstLayoutList,
                                        tagTALVEXCustomLayoutResultList *pstResultList) {
  if (pstLayoutList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  const uint32_t n = pstLayoutList->pstLayouts != nullptr
                         ? std::min(pstLayoutList->udwNum, pstLayoutList->udwCapacity)
                         : 0u;
  cJSON_AddNumberToObject(body, "Num", n);
  if (n != 0) {
    cJSON *array = cJSON_AddArrayToObject(body, "CustomLayoutList");
    for (uint32_t i = 0; i < n; ++i) {
      const tagTALVEXCustomLayout &l = pstLayoutList->pstLayouts[i];
      cJSON *o = cJSON_CreateObject();
      cJSON_AddNumberToObject(o, "ID", l.udwID);
      cJSON_AddNumberToObject(o, "Row", l.udwRow);
      cJSON_AddNumberToObject(o, "Col", l.udwCol);
      cJSON_AddNumberToObject(o, "LayoutNum", l.udwLayoutNum);
      cJSON_AddStringToObject(
          o, "GroupID", std::string(l.szGroupID, strnlen(l.szGroupID, sizeof l.szGroupID)).c_str());
      cJSON_AddItemToArray(array, o);
    }
  }
  const std::string text = printJson(body);
  cJSON_Delete(body);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, kLayoutPath, text}, reply);
  if (rc != kZezeOk) return rc;
  GetINT32(reply.data, "Num", pstResultList->udwNum);
  if (pstResultList->udwNum <= 0) {
    SDK_LOG(4, "Set Custom Layout List faild, no response");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItemCaseSensitive(reply.data, "Result");
  if (array == nullptr || pstResultList->pstResults == nullptr) return kZezeOk;
  const uint32_t size =
      cJSON_IsArray(array) ? static_cast<uint32_t>(cJSON_GetArraySize(array)) : 0u;
  const uint32_t m =
      std::min({static_cast<uint32_t>(pstResultList->udwNum), size, pstResultList->udwCapacity});
  for (uint32_t i = 0; i < m; ++i) {
    const cJSON *e = cJSON_GetArrayItem(array, static_cast<int>(i));
    GetINT32(e, "ID", pstResultList->pstResults[i].dwID);
    GetINT32(e, "ResultCode", pstResultList->pstResults[i].dwResultCode);
  }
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
  const cJSON *enabled = cJSON_GetObjectItemCaseSensitive(reply.data, "Enabled");
  if (enabled != nullptr) *pbEnabled = cJSON_IsNumber(enabled) && enabled->valuedouble != 0;
  return kZezeOk;
}

int32_t CMediaZEZE::setVideoScrambleStatus(uint32_t udwChannel, bool bEnabled) {
  // Only the lowest bit counts: a BOOL of 2 from a caller means off.
  unsigned char raw = 0;
  std::memcpy(&raw, &bEnabled, 1);
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Enabled", (raw & 1u) != 0 ? 1 : 0);
  const std::string text = printJson(body);
  cJSON_Delete(body);
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Put,
               formatText("/ZEZE/V1.0/Channels/%u/Media/Video/Streams/Scramble", udwChannel), text},
              reply);
  return rc;
}

}  // namespace ns_RirIRE
