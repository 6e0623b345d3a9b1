// The platform's sequence resources: named lists of channels shown one after
// another at a fixed interval.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/unfiled_zeze_batch.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kSequencePath = "/ZEZE/V1.0/Manage/SequenceResource";

using Seq = tagstTALVEXDCSchemeResInfo;
constexpr ZezeField kSeqFields[] = {
    ZEZE_FIELD(Seq, dwID, "ID", Int32),
    ZEZE_FIELD(Seq, szName, "Name", Text),
    ZEZE_FIELD(Seq, szDesc, "Desc", Text),
    ZEZE_FIELD(Seq, bEnable, "Enable", Flag),
};
constexpr ZezeTable kSeqTable{kSeqFields, sizeof(Seq)};

using Chn = tagstTALVEXDCSchemeResChnInfo;
constexpr ZezeField kChnFields[] = {
    ZEZE_FIELD(Chn, dwIndex, "Index", Int32),
    ZEZE_FIELD(Chn, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(Chn, dwStreamIndex, "StreamIndex", Int32),
    ZEZE_FIELD(Chn, dwPresetID, "PresetID", Int32),
};
constexpr ZezeTable kChnTable{kChnFields, sizeof(Chn)};

std::string text(const char *field, size_t size) {
  return std::string(field, strnlen(field, size));
}

std::string sequenceBody(const tagstTALVEXDCSchemeResDetailInfo &r) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "Name", text(r.szName, sizeof r.szName).c_str());
  cJSON_AddStringToObject(body, "Desc", text(r.szDesc, sizeof r.szDesc).c_str());
  cJSON_AddNumberToObject(body, "IntervalTime", r.dwIntervalTime);
  cJSON_AddNumberToObject(body, "Enable", r.bEnable ? 1 : 0);
  cJSON *list = cJSON_AddArrayToObject(body, "Channel");
  const int32_t n = std::clamp(r.dwChannelNum, 0, TALVEX_DC_SCHEME_CHANNEL_MAX);
  for (int32_t i = 0; i < n; ++i) {
    cJSON *item = cJSON_CreateObject();
    zezeWriteFields(item, kChnTable, &r.astChannels[i]);
    cJSON_AddItemToArray(list, item);
  }
  return zezePrint(body);
}

}  // namespace

int32_t CUnfiledZEZE::addDCSchemeRes(tagstTALVEXDCSchemeResDetailInfo *pstResInfo,
                                     int32_t *pdwResID) {
  if (pstResInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kSequencePath, sequenceBody(*pstResInfo), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr && pdwResID != nullptr) {
    *pdwResID = static_cast<int32_t>(GetUINT32Value(reply.created));
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::modifyDCSchemeRes(tagstTALVEXDCSchemeResDetailInfo *pstResInfo) {
  if (pstResInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("%s/%d", kSequencePath, pstResInfo->dwID),
                  sequenceBody(*pstResInfo), kZezePathShort});
}

int32_t CUnfiledZEZE::deleteDCSchemeRes(tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Delete, kSequencePath, "ID", nullptr, nullptr,
                       "DeleteDCSchemeRes, Result Data is NULL"},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::enabledDCSchemeRes(bool bEnable, tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(
      *this,
      {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Manage/SequenceResource/ResourceEnable", "ResourceID",
       nullptr, [&](cJSON *body) { cJSON_AddBoolToObject(body, "Enable", bEnable); },
       "EnabledDCSchemeRes, Result Data is NULL"},
      pstDeleteList);
}

int32_t CUnfiledZEZE::getDCSchemeResList(std::list<tagstTALVEXDCSchemeResInfo> &lstResInfo) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, kSequencePath, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  return zezeReadList(
      __func__, reply.data,
      {"Resource", kZezeJsonError, "GetDCSchemeResList, DC Scheme resource Data is NULL",
       kZezeNoResult, "GetDCSchemeResList, Get empty DC scheme resource list"},
      lstResInfo, zezeTableFill<Seq>(kSeqTable));
}

int32_t CUnfiledZEZE::getDCSchemeResDetailInfo(int32_t dwResID,
                                               tagstTALVEXDCSchemeResDetailInfo *pstResInfo) {
  if (pstResInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, formatText("%s/%d", kSequencePath, dwResID), {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXDCSchemeResDetailInfo &r = *pstResInfo;
  GetINT32(reply.data, "ID", r.dwID);
  GetINT32(reply.data, "IntervalTime", r.dwIntervalTime);
  GetBool(reply.data, "Enable", r.bEnable);
  GetString(reply.data, "Name", r.szName, sizeof r.szName);
  GetString(reply.data, "Desc", r.szDesc, sizeof r.szDesc);
  const cJSON *channels = cJSON_GetObjectItem(reply.data, "Channel");
  if (channels == nullptr) {
    SDK_LOG(4, "GetDCSchemeResDetailInfo, DC Scheme resource Data is NULL");
    return kZezeJsonError;
  }
  int32_t i = 0;
  const int32_t cap = TALVEX_DC_SCHEME_CHANNEL_MAX;
  for (const cJSON *e = cJSON_IsArray(channels) ? channels->child : nullptr;
       e != nullptr && i < cap; e = e->next, ++i) {
    zezeReadFields(e, kChnTable, &r.astChannels[i]);
  }
  r.dwChannelNum = i;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeSequences() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kSeqTable", &kSeqTable},
      {"kChnTable", &kChnTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
