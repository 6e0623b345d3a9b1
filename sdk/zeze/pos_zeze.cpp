// CPOSZEZE: the point-of-sale record search, a task on the device that the
// caller starts, polls, reads page by page and stops.
#include <algorithm>
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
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

// The search body: its count, the channels when there are any, then these.
using Search = tagstTALVEXPosSearchCond;
constexpr ZezeField kSearchCountFields[] = {
    ZEZE_FIELD(Search, dwNum, "Num", Int32),
};
constexpr ZezeTable kSearchCount{kSearchCountFields, sizeof(Search)};
constexpr ZezeField kSearchTailFields[] = {
    ZEZE_FIELD(Search, ddwBeginTime, "BeginTime", Int64),
    ZEZE_FIELD(Search, ddwEndTime, "EndTime", Int64),
    ZEZE_FIELD(Search, szKeywords, "Keywords", Text),
};
constexpr ZezeTable kSearchTail{kSearchTailFields, sizeof(Search)};

using Query = tagstTALVEXPosQueryCond;
constexpr ZezeField kQueryFields[] = {
    ZEZE_FIELD(Query, udwTaskID, "TaskID", UInt32),
    ZEZE_FIELD(Query, udwLimit, "Limit", UInt32),
    ZEZE_FIELD(Query, udwPage, "Page", UInt32),
};
constexpr ZezeTable kQuery{kQueryFields, sizeof(Query)};

using RecordList = tagstTALVEXPosRecordList;
constexpr ZezeField kRecordListFields[] = {
    ZEZE_FIELD(RecordList, dwPercent, "Percent", Int32),
    ZEZE_FIELD(RecordList, udwTotal, "Total", UInt32),
};
constexpr ZezeTable kRecordList{kRecordListFields, sizeof(RecordList)};

// One number of a reply.
struct Value {
  uint32_t value;
};
constexpr ZezeField kTaskIDFields[] = {ZEZE_FIELD(Value, value, "TaskID", UInt32)};
constexpr ZezeTable kTaskID{kTaskIDFields, sizeof(Value)};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Value, value, "Num", UInt32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Value)};
constexpr ZezeField kPercentFields[] = {ZEZE_FIELD(Value, value, "Percent", UInt32)};
constexpr ZezeTable kPercent{kPercentFields, sizeof(Value)};

}  // namespace

int32_t CPOSZEZE::startPosRecordQuery(tagstTALVEXPosSearchCond *pstSearchCond,
                                      uint32_t *pudwTaskID) {
  if (pstSearchCond == nullptr || pudwTaskID == nullptr) return kZezeInvalidParam;
  const tagstTALVEXPosSearchCond &c = *pstSearchCond;
  if (c.dwNum > 0 && c.pdwChannelList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kSearchCount, c);
  if (c.dwNum > 0) {
    zezeAttach(body, "ChannelList",
               zezeWriteNumbers(c.pdwChannelList, static_cast<uint32_t>(c.dwNum)));
  }
  zezeWriteFields(body, kSearchTail, &c);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, "/ZEZE/V1.0/POS/Record/Search", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  Value task{*pudwTaskID};
  zezeRead(reply.data, kTaskID, task);
  *pudwTaskID = task.value;
  return kZezeOk;
}

int32_t CPOSZEZE::queryPosRecord(tagstTALVEXPosQueryCond *pstQueryCond,
                                 tagstTALVEXPosRecordList *pstRecordList) {
  if (pstQueryCond == nullptr || pstRecordList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kQuery, *pstQueryCond);
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/POS/Record/SearchResult",
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXPosRecordList &l = *pstRecordList;
  zezeRead(reply.data, kRecordList, l);
  Value num{};
  zezeRead(reply.data, kNum, num);
  const uint32_t n = num.value;
  l.udwNum = std::min(n, l.udwNum);
  if (l.udwNum == 0) return kZezeOk;
  if (l.pstRecords == nullptr) {
    SDK_LOG(4, "need more memory, number:%d", static_cast<int>(n));
    return kZezeNeedMoreMemory;
  }
  const cJSON *arr = zezeMember(reply.data, "RecordInfoList");
  if (!cJSON_IsArray(arr)) return kZezeOk;
  l.udwNum = zezeReadArray(arr, kPosRecord, l.pstRecords, l.udwNum);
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
  Value percent{*pudwPercent};
  zezeRead(reply.data, kPercent, percent);
  *pudwPercent = percent.value;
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
      {"kSearchCount", &kSearchCount},
      {"kSearchTail", &kSearchTail},
      {"kQuery", &kQuery},
      {"kRecordList", &kRecordList},
      {"kTaskID", &kTaskID},
      {"kNum", &kNum},
      {"kPercent", &kPercent},
  };
  return kAll;
}

}  // namespace ns_RirIRE
