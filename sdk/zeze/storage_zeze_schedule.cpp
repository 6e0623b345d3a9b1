// The storage family's recording schedules: one channel's schedule read and
// written, all channels listed, and batches added, deleted and switched.
#include <algorithm>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_batch_records.h"
#include "sdk/records/talvex_record_plan_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/week_plan.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kSchedules = "/ZEZE/V1.0/Channels/Storage/Schedule/Record";

// The record is not cleared: what the reply lacks stays as it was.
int readSchedule(const cJSON *data, tagTALVEXRecordPlanCfgInfo &plan) {
  GetBool(data, "Enabled", plan.bEnabled);
  GetBool(data, "IsRedundantStorage", plan.bIsRedundantStorage);
  GetUINT32(data, "TimeTemplateID", plan.udwTimeTemplateID);
  GetString(data, "TimeTemplateName", plan.szTimeTemplateName, sizeof(plan.szTimeTemplateName));
  if (const cJSON *rule = cJSON_GetObjectItem(data, "RecordRule"); rule != nullptr) {
    GetUINT32(rule, "PreRecordTime", plan.udwPreRecordTime);
    GetUINT32(rule, "PostRecordTime", plan.udwPostRecordTime);
  }
  const cJSON *week = cJSON_GetObjectItem(data, "WeekPlan");
  if (week == nullptr) return kZezeOk;
  return readWeekPlan(week, kRecordSchedule, plan.stWeekPlan);
}

std::string idListBody(const tagstTALVEXPlanIDList &list, const bool *enabled) {
  cJSON *body = cJSON_CreateObject();
  if (list.udwNum == 0 || list.pudwIDs == nullptr) {
    cJSON_AddNumberToObject(body, "Num", 0);
    return zezePrint(body, false);
  }
  cJSON_AddNumberToObject(body, "Num", list.udwNum);
  if (enabled != nullptr) cJSON_AddNumberToObject(body, "Enabled", *enabled ? 1 : 0);
  cJSON *ids = cJSON_AddArrayToObject(body, "IDList");
  for (uint32_t i = 0; i < list.udwNum; ++i) {
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(list.pudwIDs[i]));
  }
  return zezePrint(body, false);
}

// Results are kept for the entries the caller sent and no more: its array
// holds one per plan or ID.
void readBatchResults(const cJSON *data, uint32_t sent, bool withSeq,
                      tagTALVEXBatchOperateResultList &out) {
  GetUINT32(data, "Num", out.udwNum);
  GetUINT32(data, "Status", out.udwStatus);
  if (out.udwNum == 0) return;
  const cJSON *results = cJSON_GetObjectItem(data, "Result");
  if (results == nullptr) {
    SDK_LOG(4, "Result is NULL");
    out.udwNum = 0;
    return;
  }
  out.udwNum = std::min(out.udwNum, static_cast<uint32_t>(cJSON_GetArraySize(results)));
  if (out.pstResult == nullptr) sent = 0;
  out.udwNum = std::min(out.udwNum, sent);
  for (uint32_t i = 0; i < out.udwNum; ++i) {
    const cJSON *item = cJSON_GetArrayItem(results, static_cast<int>(i));
    if (item == nullptr) continue;
    tagTALVEXBatchOperateResultInfo &e = out.pstResult[i];
    if (withSeq) GetUINT32(item, "ReqSeq", e.udwSeq);
    GetUINT32(item, "ResultCode", e.udwResultCode);
    GetUINT32(item, "ID", e.udwID);
  }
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Enabled", in.bEnabled ? 1 : 0);
  cJSON_AddNumberToObject(body, "IsRedundantStorage", in.bIsRedundantStorage ? 1 : 0);
  cJSON *rule = cJSON_AddObjectToObject(body, "RecordRule");
  cJSON_AddNumberToObject(rule, "PreRecordTime", in.udwPreRecordTime);
  cJSON_AddNumberToObject(rule, "PostRecordTime", in.udwPostRecordTime);
  cJSON_AddItemToObject(body, "WeekPlan", writeWeekPlan(kRecordSchedule, in.stWeekPlan));
  cJSON_AddNumberToObject(body, "TimeTemplateID", in.udwTimeTemplateID);
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/Channels/%d/Storage/Schedule/Record", dwChannel),
                         zezePrint(body, false)});
}

int32_t CStorageZEZE::getRecordScheduleList(std::list<tagTALVEXRecordPlanCfgInfo> &lstPlanCfg) {
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kSchedules, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "Channel Num:0");
    return kZezeNothingFound;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "RecordScheduleInfoList");
  if (list == nullptr) {
    SDK_LOG(4, "Channel Info is NULL");
    return kZezeJsonError;
  }
  const int n = std::min(num, cJSON_GetArraySize(list));
  for (int i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(list, i);
    if (item == nullptr) continue;
    tagTALVEXRecordPlanCfgInfo plan{};
    GetUINT32(item, "ID", plan.udwID);
    if (const int code = readSchedule(item, plan); code != kZezeOk) return code;
    lstPlanCfg.push_back(plan);
  }
  return kZezeOk;
}

int32_t CStorageZEZE::addRecordPlan(tagstTALVEXRecordPlanList *pstPlanList,
                                    tagTALVEXBatchOperateResultList *pstResultList) {
  if (pstPlanList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  uint32_t sent = 0;
  if (pstPlanList->udwNum != 0 && pstPlanList->pstPlans != nullptr) {
    sent = pstPlanList->udwNum;
    cJSON_AddNumberToObject(body, "Num", sent);
    cJSON *arr = cJSON_AddArrayToObject(body, "RecordScheduleInfoList");
    for (uint32_t i = 0; i < sent; ++i) {
      const tagTALVEXRecordPlanCfgInfo &p = pstPlanList->pstPlans[i];
      cJSON *item = cJSON_CreateObject();
      cJSON_AddNumberToObject(item, "ReqSeq", p.udwReqSeq);
      cJSON_AddNumberToObject(item, "ID", p.udwID);
      cJSON_AddNumberToObject(item, "Enabled", p.bEnabled ? 1 : 0);
      cJSON_AddNumberToObject(item, "TimeTemplateID", p.udwTimeTemplateID);
      cJSON_AddItemToArray(arr, item);
    }
  } else {
    cJSON_AddNumberToObject(body, "Num", 0);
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

}  // namespace ns_RirIRE
