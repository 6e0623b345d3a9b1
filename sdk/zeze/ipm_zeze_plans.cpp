// Planned publishing on a publishing server, the check that holds publish
// tasks for approval, and order plans that give players an order on a
// schedule.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/ipm_zeze_shared.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kPlanPublishPath = "/ZEZE/V1.0/IPM/Publish/PlanPublish";
constexpr const char *kCheckPath = "/ZEZE/V1.0/IPM/Publish/PublishCheck";
constexpr const char *kOrderPlanPath = "/ZEZE/V1.0/IPM/OrderPlan";
constexpr const char *kCheckQueryPath = "/ZEZE/V1.0/IPM/Publish/PublishCheck/QueryByCondition";
constexpr const char *kOrderQueryPath = "/ZEZE/V1.0/IPM/OrderPlan/QueryByCondition";

using PlanTime = tagTALVEXIPMPlanTimeInfo;
constexpr ZezeField kPlanTimeFields[] = {
    ZEZE_FIELD(PlanTime, udwPlanType, "PlanType", UInt32),
    ZEZE_FIELD(PlanTime, szPlayDate, "PlayDate", Text),
    ZEZE_FIELD(PlanTime, szPlayTime, "PlayTime", Text),
    ZEZE_FIELD(PlanTime, szPlayWeek, "PlayWeek", Text),
};
constexpr ZezeTable kPlanTimeTable{kPlanTimeFields, sizeof(PlanTime)};

using CheckItem = tagTALVEXIPMPublishCheckInfo;
constexpr ZezeField kCheckItemFields[] = {
    ZEZE_FIELD(CheckItem, udwPublishGroupID, "PublishGroupID", UInt32),
    ZEZE_FIELD(CheckItem, udwProgramID, "ProgramID", UInt32),
    ZEZE_FIELD(CheckItem, szProgramName, "ProgramName", Text),
    ZEZE_FIELD(CheckItem, szPublishUserName, "PublishUserName", Text),
    ZEZE_FIELD(CheckItem, udwPublishType, "PublishType", UInt32),
    ZEZE_OBJECT(CheckItem, stPlanTimeInfo, "PlanTimeInfo", kPlanTimeTable),
    ZEZE_FIELD(CheckItem, udwPublishTime, "PublishTime", UInt32),
    ZEZE_FIELD(CheckItem, udwTerminalNumber, "TerminalNumber", UInt32),
};
constexpr ZezeTable kCheckItemTable{kCheckItemFields, sizeof(CheckItem)};

using PlayerName = tagTALVEXIPMPlayerNameInfo;
constexpr ZezeField kPlayerNameFields[] = {
    ZEZE_FIELD(PlayerName, udwPublishID, "PublishID", UInt32),
    ZEZE_FIELD(PlayerName, szPlayerName, "PlayerName", Text),
};
constexpr ZezeTable kPlayerNameTable{kPlayerNameFields, sizeof(PlayerName)};

using OrderPlan = tagTALVEXIPMOrderPlanInfo;
constexpr ZezeField kOrderPlanFields[] = {
    ZEZE_FIELD(OrderPlan, udwOrderID, "OrderID", UInt32),
    ZEZE_FIELD(OrderPlan, udwOrderType, "OrderType", UInt32),
    ZEZE_FIELD(OrderPlan, udwValue, "Value", UInt32),
    ZEZE_FIELD(OrderPlan, udwEnable, "Enable", UInt32),
    ZEZE_FIELD(OrderPlan, szEffectiveDate, "EffectiveDate", Text),
    ZEZE_FIELD(OrderPlan, szExecutionTime, "ExecutionTime", Text),
    ZEZE_FIELD(OrderPlan, szEffectiveWeek, "EffectiveWeek", Text),
    ZEZE_FIELD(OrderPlan, szPlayerName, "PlayerName", Text),
    ZEZE_FIELD(OrderPlan, szUserName, "UserName", Text),
};
constexpr ZezeTable kOrderPlanTable{kOrderPlanFields, sizeof(OrderPlan)};

// The results of a deletion (the batch result reply): "Num" and "Result"
// with as many entries as IDs were sent at most; without "Result" the count
// is 0, or the reply's count where `countWithoutResult`.
void readDeleteResults(const cJSON *data, const tagTALVEXIDList &sent, bool countWithoutResult,
                       tagTALVEXBatchResultList &out) {
  if (countWithoutResult && !cJSON_IsArray(cJSON_GetObjectItem(data, "Result"))) {
    uint32_t num = 0;
    GetUINT32(data, "Num", num);
    out.udwNum = num;
    return;
  }
  xwReadBatchResults(data, sent.pudwIDList != nullptr ? sent.udwNum : 0, false, out);
}

std::string deleteBody(const char *countMember, const char *listMember,
                       const tagTALVEXIDList &ids) {
  cJSON *body = cJSON_CreateObject();
  ipmAddIDList(body, countMember, listMember, ids);
  return zezePrint(body);
}

}  // namespace

// ---- plan publishing ----

int32_t CIPMZEZE::addPlanPublishTask(tagTALVEXIPMPlanPublishInfo *pstPlanPublishInfo,
                                     void * /*pReserved*/) {
  if (pstPlanPublishInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXIPMPlanPublishInfo &in = *pstPlanPublishInfo;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ProgramIDNum", in.stProgramIDList.udwNum);
  if (in.stProgramIDList.udwNum != 0 && in.stProgramIDList.pudwIDList != nullptr) {
    ipmAddIDArray(body, "ProgramIDList", in.stProgramIDList.udwNum, in.stProgramIDList.pudwIDList);
  }
  cJSON_AddNumberToObject(body, "PlayerIDNum", in.stPlayerIDList.udwNum);
  if (in.stPlayerIDList.udwNum != 0 && in.stPlayerIDList.pudwIDList != nullptr) {
    ipmAddIDArray(body, "PlayerIDList", in.stPlayerIDList.udwNum, in.stPlayerIDList.pudwIDList);
  }
  cJSON_AddItemToObject(body, "PlanTimeInfo", zezeWrite(kPlanTimeTable, in.stPlanTimeInfo));
  return zezeRun(*this, {__func__, ZezeVerb::Post, kPlanPublishPath, zezePrint(body)});
}

int32_t CIPMZEZE::deletePlanPublishTask(tagTALVEXIDList *pstPublishIDList,
                                        tagTALVEXBatchResultList *pstResultList) {
  if (pstPublishIDList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Delete, kPlanPublishPath,
                          deleteBody("PublishIDNum", "PublishIDList", *pstPublishIDList)},
                         reply);
  if (rc != kZezeOk) return rc;
  readDeleteResults(reply.data, *pstPublishIDList, false, *pstResultList);
  return kZezeOk;
}

int32_t CIPMZEZE::modifyPlanPublish(uint32_t udwPlanPublishID,
                                    tagTALVEXIPMPlanTimeInfo *pstPlanTimeInfo) {
  if (pstPlanTimeInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("%s/%u", kPlanPublishPath, udwPlanPublishID),
                  zezePrint(zezeWrite(kPlanTimeTable, *pstPlanTimeInfo)), kZezePathShort});
}

// ---- the publish check ----

int32_t CIPMZEZE::submitPublishCheck(tagTALVEXIPMCheckInfoList *pstCheckInfoList) {
  if (pstCheckInfoList == nullptr) return kZezeInvalidParam;
  const tagTALVEXIPMCheckInfoList &in = *pstCheckInfoList;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "CheckInfoNum", in.udwCheckInfoNum);
  cJSON *list = cJSON_AddArrayToObject(body, "CheckInfoList");
  for (uint32_t i = 0; i < in.udwCheckInfoNum; ++i) {
    cJSON *item = cJSON_CreateObject();
    if (in.pstCheckInfoList != nullptr) {
      cJSON_AddNumberToObject(item, "PublishID", in.pstCheckInfoList[i].udwPublishID);
      cJSON_AddNumberToObject(item, "Status", in.pstCheckInfoList[i].udwStatus);
    }
    cJSON_AddItemToArray(list, item);
  }
  const std::string comments(in.szComments, strnlen(in.szComments, sizeof in.szComments));
  cJSON_AddStringToObject(body, "Comments", comments.c_str());
  return zezeRun(*this, {__func__, ZezeVerb::Post, kCheckPath, zezePrint(body)});
}

int32_t CIPMZEZE::deletePublishCheck(tagTALVEXIDList *pstGroupIDList,
                                     tagTALVEXBatchResultList *pstResultList) {
  if (pstGroupIDList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Delete, kCheckPath,
                          deleteBody("PublishGroupIDNum", "PublishGroupIDList", *pstGroupIDList)},
                         reply);
  if (rc != kZezeOk) return rc;
  readDeleteResults(reply.data, *pstGroupIDList, true, *pstResultList);
  return kZezeOk;
}

int32_t CIPMZEZE::getPublishCheckInfoList(tagTALVEXQueryCondList *pstQueryCond,
                                          std::list<tagTALVEXIPMPublishCheckInfo> &lstCheckInfo,
                                          tagTALVEXPageResult *pstPageResult) {
  if (pstQueryCond == nullptr || pstPageResult == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post,
               ipmQueryPath(kCheckQueryPath, pstQueryCond->udwLimit, pstQueryCond->udwOffset),
               ipmQueryBody(pstQueryCond->dwNum, pstQueryCond->pstQueryInfoList)},
              reply);
  if (rc != kZezeOk) return rc;
  ipmReadPage(reply.data, "PublishCheckInfoList", *pstPageResult, lstCheckInfo,
              zezeTableFill<tagTALVEXIPMPublishCheckInfo>(kCheckItemTable));
  return kZezeOk;
}

int32_t CIPMZEZE::getIPMPlayerNameInfoList(uint32_t udwCheckID,
                                           std::list<tagTALVEXIPMPlayerNameInfo> &lstPlayerName) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("%s/QueryPlayerName/%u", kCheckPath, udwCheckID)},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *items = cJSON_GetObjectItem(reply.data, "QueryPlayerNameResultList");
  if (num == 0 || !cJSON_IsArray(items)) return kZezeOk;
  num = std::min(num, arrayLength(items));
  uint32_t i = 0;
  for (const cJSON *e = items->child; e != nullptr && i < num; e = e->next, ++i) {
    tagTALVEXIPMPlayerNameInfo rec{};
    if (cJSON_IsObject(e)) zezeRead(e, kPlayerNameTable, rec);
    lstPlayerName.push_back(rec);
  }
  return kZezeOk;
}

// ---- order plans ----

int32_t CIPMZEZE::addIPMOrderPlan(tagTALVEXIPMOrderPlanAddInfo *pstOrderPlanAdd,
                                  tagTALVEXIDList *pstOrderIDList) {
  if (pstOrderPlanAdd == nullptr || pstOrderIDList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  ipmAddIDList(body, "PlayerIDNum", "PlayerIDList", pstOrderPlanAdd->stPlayerIDList);
  cJSON_AddItemToObject(body, "OrderInfo",
                        zezeWrite(kOrderPlanTable, pstOrderPlanAdd->stOrderInfo));
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Post, kOrderPlanPath, zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXIDList &out = *pstOrderIDList;
  // The caller's array holds as many IDs as its count said on entry.
  const uint32_t room = out.pudwIDList != nullptr ? out.udwNum : 0;
  GetUINT32(reply.data, "OrderIDNum", out.udwNum);
  const cJSON *ids = cJSON_GetObjectItem(reply.data, "OrderIDList");
  if (!cJSON_IsArray(ids)) {
    SDK_LOG_AS(4, __func__, "Parse responce failed, Result List is NULL");
    return kZezeInvalidParam;
  }
  const uint32_t n = boundedCount(out.udwNum, arrayLength(ids), room);
  if (n == 0) {
    SDK_LOG_AS(4, __func__, "Parse responce failed");
    return kZezeNoResult;
  }
  uint32_t i = 0;
  for (const cJSON *e = ids->child; e != nullptr && i < n; e = e->next, ++i) {
    out.pudwIDList[i] = GetUINT32Value(e);
  }
  return kZezeOk;
}

int32_t CIPMZEZE::delIPMOrderPlan(tagTALVEXIDList *pstOrderIDList,
                                  tagTALVEXBatchResultList *pstResultList) {
  if (pstOrderIDList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Delete, kOrderPlanPath,
                          deleteBody("OrderIDNum", "OrderIDList", *pstOrderIDList), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXBatchResultList &out = *pstResultList;
  // The caller's array holds one result per ID sent.
  const uint32_t room = pstOrderIDList->pudwIDList != nullptr ? pstOrderIDList->udwNum : 0;
  GetUINT32(reply.data, "Num", out.udwNum);
  const cJSON *result = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, __func__, "Parse response failed, Result Data is NULL");
    return kZezeJsonError;
  }
  const uint32_t n = std::min(out.udwNum, arrayLength(result));
  if (n == 0) {
    SDK_LOG_AS(4, __func__, "Parse response failed");
    return kZezeNoResult;
  }
  uint32_t i = 0;
  for (const cJSON *e = result->child;
       out.pstResultList != nullptr && e != nullptr && i < std::min(n, room); e = e->next, ++i) {
    GetUINT32(e, "ID", out.pstResultList[i].udwID);
    GetUINT32(e, "ResultCode", out.pstResultList[i].udwResultCode);
  }
  return kZezeOk;
}

int32_t CIPMZEZE::modifyIPMOrderPlan(tagTALVEXIPMOrderPlanInfo *pstOrderPlanInfo) {
  if (pstOrderPlanInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, kOrderPlanPath,
                         zezePrint(zezeWrite(kOrderPlanTable, *pstOrderPlanInfo)), kZezePathShort});
}

int32_t CIPMZEZE::setIPMOrderPlanStatus(tagTALVEXIPMOrderPlanStatus *pstOrderPlanStatus) {
  if (pstOrderPlanStatus == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  ipmAddIDList(body, "OrderIDNum", "OrderIDList", pstOrderPlanStatus->stOrderIDList);
  cJSON_AddNumberToObject(body, "Enable", pstOrderPlanStatus->udwEnable);
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, std::string(kOrderPlanPath) + "/Enable", zezePrint(body)});
}

int32_t CIPMZEZE::getIPMOrderPlanInfoList(tagTALVEXQueryCondList *pstQueryCond,
                                          std::list<tagTALVEXIPMOrderPlanInfo> &lstOrderPlanInfo,
                                          tagTALVEXPageResult *pstPageResult) {
  if (pstQueryCond == nullptr || pstPageResult == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post,
               ipmQueryPath(kOrderQueryPath, pstQueryCond->udwLimit, pstQueryCond->udwOffset),
               ipmQueryBody(pstQueryCond->dwNum, pstQueryCond->pstQueryInfoList)},
              reply);
  if (rc != kZezeOk) return rc;
  ipmReadPage(reply.data, "OrderInfoList", *pstPageResult, lstOrderPlanInfo,
              zezeTableFill<tagTALVEXIPMOrderPlanInfo>(kOrderPlanTable));
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfIpmZezePlans() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPlanTimeTable", &kPlanTimeTable},
      {"kCheckItemTable", &kCheckItemTable},
      {"kPlayerNameTable", &kPlayerNameTable},
      {"kOrderPlanTable", &kOrderPlanTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
