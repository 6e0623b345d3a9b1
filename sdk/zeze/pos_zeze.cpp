// CPOSZEZE: the point-of-sale record search, a task on the device that the
// caller starts, polls, reads page by page and stops.
#include <algorithm>
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_pos_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr int kZezeNeedMoreMemory = 130;

using PosRec = tagstTALVEXPosRecordInfo;
constexpr ZezeField kPosRecordFields[] = {
    ZEZE_FIELD(PosRec, udwChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(PosRec, ddwBegin, "Begin", Int64),
};
constexpr ZezeTable kPosRecord{kPosRecordFields, sizeof(PosRec)};

}  // namespace

int32_t CPOSZEZE::startPosRecordQuery(tagstTALVEXPosSearchCond *pstSearchCond,
                                      uint32_t *pudwTaskID) {
  if (pstSearchCond == nullptr || pudwTaskID == nullptr) return kZezeInvalidParam;
  const tagstTALVEXPosSearchCond &c = *pstSearchCond;
  if (c.dwNum > 0 && c.pdwChannelList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", c.dwNum);
  if (c.dwNum > 0) {
    cJSON *list = cJSON_AddArrayToObject(body, "ChannelList");
    for (int32_t i = 0; i < c.dwNum; ++i)
      cJSON_AddItemToArray(list, cJSON_CreateNumber(c.pdwChannelList[i]));
  }
  cJSON_AddNumberToObject(body, "BeginTime", static_cast<double>(c.ddwBeginTime));
  cJSON_AddNumberToObject(body, "EndTime", static_cast<double>(c.ddwEndTime));
  const std::string keywords(c.szKeywords, strnlen(c.szKeywords, sizeof c.szKeywords));
  cJSON_AddStringToObject(body, "Keywords", keywords.c_str());
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, "/ZEZE/V1.0/POS/Record/Search", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "TaskID", *pudwTaskID);
  return kZezeOk;
}

int32_t CPOSZEZE::queryPosRecord(tagstTALVEXPosQueryCond *pstQueryCond,
                                 tagstTALVEXPosRecordList *pstRecordList) {
  if (pstQueryCond == nullptr || pstRecordList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "TaskID", pstQueryCond->udwTaskID);
  cJSON_AddNumberToObject(body, "Limit", pstQueryCond->udwLimit);
  cJSON_AddNumberToObject(body, "Page", pstQueryCond->udwPage);
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/POS/Record/SearchResult",
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXPosRecordList &l = *pstRecordList;
  GetINT32(reply.data, "Percent", l.dwPercent);
  GetUINT32(reply.data, "Total", l.udwTotal);
  uint32_t n = 0;
  GetUINT32(reply.data, "Num", n);
  l.udwNum = std::min(n, l.udwNum);
  if (l.udwNum == 0) return kZezeOk;
  if (l.pstRecords == nullptr) {
    SDK_LOG(4, "need more memory, number:%d", static_cast<int>(n));
    return kZezeNeedMoreMemory;
  }
  const cJSON *arr = cJSON_GetObjectItem(reply.data, "RecordInfoList");
  if (!cJSON_IsArray(arr)) return kZezeOk;
  l.udwNum = std::min(l.udwNum, static_cast<uint32_t>(cJSON_GetArraySize(arr)));
  uint32_t i = 0;
  for (const cJSON *e = arr->child; e != nullptr && i < l.udwNum; e = e->next, ++i)
    zezeRead(e, kPosRecord, l.pstRecords[i]);
  return kZezeOk;
}

int32_t CPOSZEZE::getPosSearchProg(uint32_t udwTaskID, uint32_t *pudwPercent) {
  if (pudwPercent == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("/ZEZE/V1.0/POS/Record/SearchProgress?TaskID=%u", udwTaskID), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Percent", *pudwPercent);
  return kZezeOk;
}

int32_t CPOSZEZE::stopPosRecordQuery(uint32_t udwTaskID) {
  return zezeRun(
      *this, {__func__, ZezeVerb::Delete,
              formatText("/ZEZE/V1.0/POS/Record/Search?TaskID=%u", udwTaskID), "", kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfPosZeze() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPosRecord", &kPosRecord},
  };
  return kAll;
}

}  // namespace ns_RirIRE
