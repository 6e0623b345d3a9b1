// The storage family's recording schedules: one channel's schedule read and
// written, all channels listed, and batches added, deleted and switched.
#include <algorithm>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_batch_records.h"
#include "sdk/records/talvex_record_plan_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/week_plan.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kSchedules = "/ZEZE/V1.0/Channels/Storage/Schedule/Record";

using Plan = tagTALVEXRecordPlanCfgInfo;
constexpr ZezeField kRecordRuleFields[] = {
    ZEZE_FIELD(Plan, udwPreRecordTime, "PreRecordTime", UInt32),
    ZEZE_FIELD(Plan, udwPostRecordTime, "PostRecordTime", UInt32),
};
constexpr ZezeTable kRecordRule{kRecordRuleFields, sizeof(Plan)};
constexpr ZezeField kScheduleFields[] = {
    ZEZE_FIELD(Plan, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Plan, bIsRedundantStorage, "IsRedundantStorage", Flag),
    ZEZE_FIELD(Plan, udwTimeTemplateID, "TimeTemplateID", UInt32),
    ZEZE_FIELD(Plan, szTimeTemplateName, "TimeTemplateName", Text),
    ZEZE_INLINE(Plan, "RecordRule", kRecordRule),
};
constexpr ZezeTable kSchedule{kScheduleFields, sizeof(Plan)};
// The body of one channel's schedule: these, its week plan, then its template.
constexpr ZezeField kScheduleHeadFields[] = {
    ZEZE_FIELD(Plan, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Plan, bIsRedundantStorage, "IsRedundantStorage", Flag),
    ZEZE_INLINE(Plan, "RecordRule", kRecordRule),
};
constexpr ZezeTable kScheduleHead{kScheduleHeadFields, sizeof(Plan)};
constexpr ZezeField kTemplateIDFields[] = {
    ZEZE_FIELD(Plan, udwTimeTemplateID, "TimeTemplateID", UInt32),
};
constexpr ZezeTable kTemplateID{kTemplateIDFields, sizeof(Plan)};
constexpr ZezeField kListedScheduleFields[] = {
    ZEZE_FIELD(Plan, udwID, "ID", UInt32),
};
constexpr ZezeTable kListedSchedule{kListedScheduleFields, sizeof(Plan)};
constexpr ZezeField kPlanEntryFields[] = {
    ZEZE_FIELD(Plan, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Plan, udwID, "ID", UInt32),
    ZEZE_FIELD(Plan, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Plan, udwTimeTemplateID, "TimeTemplateID", UInt32),
};
constexpr ZezeTable kPlanEntry{kPlanEntryFields, sizeof(Plan)};

// A count member of a reply or a body.
struct Count {
  int32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", Int32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};

// The head of an ID list body; "Enabled" only for a switch.
struct IDListHead {
  uint32_t num;
  uint32_t mask;
  uint8_t enabled;
};
constexpr ZezeField kIDListHeadFields[] = {
    ZEZE_FIELD(IDListHead, num, "Num", UInt32),
    ZEZE_WHEN(IDListHead, mask, 1, ZEZE_FIELD(IDListHead, enabled, "Enabled", Flag)),
};
constexpr ZezeTable kIDListHead{kIDListHeadFields, sizeof(IDListHead)};

using Results = tagTALVEXBatchOperateResultList;
constexpr ZezeField kResultsFields[] = {
    ZEZE_FIELD(Results, udwNum, "Num", UInt32),
    ZEZE_FIELD(Results, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kResults{kResultsFields, sizeof(Results)};
using Result = tagTALVEXBatchOperateResultInfo;
constexpr ZezeField kResultSeqFields[] = {
    ZEZE_FIELD(Result, udwSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Result, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(Result, udwID, "ID", UInt32),
};
constexpr ZezeTable kResultSeq{kResultSeqFields, sizeof(Result)};
constexpr ZezeField kResultFields[] = {
    ZEZE_FIELD(Result, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(Result, udwID, "ID", UInt32),
};
constexpr ZezeTable kResult{kResultFields, sizeof(Result)};

// The record is not cleared: what the reply lacks stays as it was.
int readSchedule(const cJSON *data, tagTALVEXRecordPlanCfgInfo &plan) {
  zezeRead(data, kSchedule, plan);
  const cJSON *week = zezeMember(data, "WeekPlan");
  if (week == nullptr) return kZezeOk;
  return readWeekPlan(week, kRecordSchedule, plan.stWeekPlan);
}

std::string idListBody(const tagstTALVEXPlanIDList &list, const bool *enabled) {
  if (list.udwNum == 0 || list.pudwIDs == nullptr) {
    return zezePrint(zezeWrite(kIDListHead, IDListHead{}), false);
  }
  const IDListHead head{list.udwNum, enabled != nullptr ? 1u : 0u,
                        static_cast<uint8_t>(enabled != nullptr && *enabled)};
  cJSON *body = zezeWrite(kIDListHead, head);
  zezeAttach(body, "IDList", zezeWriteNumbers(list.pudwIDs, list.udwNum));
  return zezePrint(body, false);
}

// Results are kept for the entries the caller sent and no more: its array
// holds one per plan or ID.
void readBatchResults(const cJSON *data, uint32_t sent, bool withSeq,
                      tagTALVEXBatchOperateResultList &out) {
  zezeRead(data, kResults, out);
  if (out.udwNum == 0) return;
  const cJSON *results = zezeMember(data, "Result");
  if (results == nullptr) {
    SDK_LOG(4, "Result is NULL");
    out.udwNum = 0;
    return;
  }
  if (out.pstResult == nullptr) sent = 0;
  out.udwNum = std::min({out.udwNum, arrayLength(results), sent});
  zezeReadArray(results, withSeq ? kResultSeq : kResult, out.pstResult, out.udwNum);
}

}  // namespace

int32_t CStorageZEZE::getVideoPlanConfig(int32_t dwChannel,
                                         tagTALVEXRecordPlanCfgInfo *pstPlanCfg) {
  if (pstPlanCfg == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Channels/%d/Storage/Schedule/Record", dwChannel)},
                         reply);
  if (rc != kZezeOk) return rc;
  return readSchedule(reply.data, *pstPlanCfg);
}

int32_t CStorageZEZE::setVideoPlanConfig(int32_t dwChannel,
                                         tagTALVEXRecordPlanCfgInfo *pstPlanCfg) {
  if (pstPlanCfg == nullptr) return kZezeInvalidParam;
  const tagTALVEXRecordPlanCfgInfo &in = *pstPlanCfg;
  cJSON *body = zezeWrite(kScheduleHead, in);
  zezeAttach(body, "WeekPlan", writeWeekPlan(kRecordSchedule, in.stWeekPlan));
  zezeWriteFields(body, kTemplateID, &in);
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/Channels/%d/Storage/Schedule/Record", dwChannel),
                         zezePrint(body, false)});
}

int32_t CStorageZEZE::getRecordScheduleList(std::list<tagTALVEXRecordPlanCfgInfo> &lstPlanCfg) {
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kSchedules, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  Count count{};
  zezeRead(reply.data, kCount, count);
  const int32_t num = count.num;
  if (num == 0) {
    SDK_LOG(4, "Channel Num:0");
    return kZezeNothingFound;
  }
  const cJSON *list = zezeMember(reply.data, "RecordScheduleInfoList");
  if (list == nullptr) {
    SDK_LOG(4, "Channel Info is NULL");
    return kZezeJsonError;
  }
  const int64_t n = std::min<int64_t>(num, arrayLength(list));
  int64_t i = 0;
  for (const cJSON *item = n > 0 ? list->child : nullptr; item != nullptr && i < n;
       item = item->next, ++i) {
    tagTALVEXRecordPlanCfgInfo plan{};
    zezeRead(item, kListedSchedule, plan);
    if (const int code = readSchedule(item, plan); code != kZezeOk) return code;
    lstPlanCfg.push_back(plan);
  }
  return kZezeOk;
}

int32_t CStorageZEZE::addRecordPlan(tagstTALVEXRecordPlanList *pstPlanList,
                                    tagTALVEXBatchOperateResultList *pstResultList) {
  if (pstPlanList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  uint32_t sent = 0;
  if (pstPlanList->udwNum != 0 && pstPlanList->pstPlans != nullptr) sent = pstPlanList->udwNum;
  cJSON *body = zezeWrite(kIDListHead, IDListHead{sent, 0, 0});
  if (sent != 0) {
    zezeAttach(body, "RecordScheduleInfoList",
               zezeWriteArray(kPlanEntry, pstPlanList->pstPlans, sent));
  }
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Post, kSchedules, zezePrint(body, false)}, reply);
  if (rc != kZezeOk) return rc;
  readBatchResults(reply.data, sent, true, *pstResultList);
  return kZezeOk;
}

int32_t CStorageZEZE::deletePlan(tagstTALVEXPlanIDList *pstPlanIDList,
                                 tagTALVEXBatchOperateResultList *pstResultList) {
  if (pstPlanIDList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  const uint32_t sent = pstPlanIDList->pudwIDs != nullptr ? pstPlanIDList->udwNum : 0;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, kSchedules, idListBody(*pstPlanIDList, nullptr)}, reply);
  if (rc != kZezeOk) return rc;
  readBatchResults(reply.data, sent, false, *pstResultList);
  return kZezeOk;
}

int32_t CStorageZEZE::setPlanStatus(tagstTALVEXPlanIDList *pstPlanIDList, bool bEnabled) {
  if (pstPlanIDList == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, std::string(kSchedules) + "/Status",
                         idListBody(*pstPlanIDList, &bEnabled)});
}

std::span<const ZezeNamedTable> zezeTablesOfStorageZezeSchedule() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kRecordRule", &kRecordRule},
      {"kSchedule", &kSchedule},
      {"kScheduleHead", &kScheduleHead},
      {"kTemplateID", &kTemplateID},
      {"kListedSchedule", &kListedSchedule},
      {"kPlanEntry", &kPlanEntry},
      {"kCount", &kCount},
      {"kIDListHead", &kIDListHead},
      {"kResults", &kResults},
      {"kResultSeq", &kResultSeq},
      {"kResult", &kResult},
  };
  return kAll;
}

}  // namespace ns_RirIRE
