// Planned publishing on a publishing server, the check that holds publish
// tasks for approval, and order plans that give players an order on a
// schedule.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/ipm_zeze_query.h"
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

// The plan publish body's parts: each count is sent as the caller gave it.
using PlanPublish = tagTALVEXIPMPlanPublishInfo;
constexpr ZezeField kProgramCountFields[] = {
    ZEZE_FIELD(PlanPublish, stProgramIDList.udwNum, "ProgramIDNum", UInt32),
};
constexpr ZezeTable kProgramCountTable{kProgramCountFields, sizeof(PlanPublish)};
constexpr ZezeField kPlayerCountFields[] = {
    ZEZE_FIELD(PlanPublish, stPlayerIDList.udwNum, "PlayerIDNum", UInt32),
};
constexpr ZezeTable kPlayerCountTable{kPlayerCountFields, sizeof(PlanPublish)};
constexpr ZezeField kPlanTimeSentFields[] = {
    ZEZE_OBJECT(PlanPublish, stPlanTimeInfo, "PlanTimeInfo", kPlanTimeTable),
};
constexpr ZezeTable kPlanTimeSentTable{kPlanTimeSentFields, sizeof(PlanPublish)};

// One verdict of a check: an empty object when the caller gave none.
struct VerdictSlot {
  tagTALVEXIPMCheckInfo verdict;
  uint32_t given;
};
constexpr ZezeField kVerdictFields[] = {
    ZEZE_WHEN(VerdictSlot, given, 1,
              ZEZE_FIELD(VerdictSlot, verdict.udwPublishID, "PublishID", UInt32)),
    ZEZE_WHEN(VerdictSlot, given, 1, ZEZE_FIELD(VerdictSlot, verdict.udwStatus, "Status", UInt32)),
};
constexpr ZezeTable kVerdictTable{kVerdictFields, sizeof(VerdictSlot)};
using CheckList = tagTALVEXIPMCheckInfoList;
constexpr ZezeField kCheckCountFields[] = {
    ZEZE_FIELD(CheckList, udwCheckInfoNum, "CheckInfoNum", UInt32),
};
constexpr ZezeTable kCheckCountTable{kCheckCountFields, sizeof(CheckList)};
constexpr ZezeField kCheckCommentsFields[] = {
    ZEZE_FIELD(CheckList, szComments, "Comments", Text),
};
constexpr ZezeTable kCheckCommentsTable{kCheckCommentsFields, sizeof(CheckList)};

using OrderAdd = tagTALVEXIPMOrderPlanAddInfo;
constexpr ZezeField kOrderAddFields[] = {
    ZEZE_OBJECT(OrderAdd, stOrderInfo, "OrderInfo", kOrderPlanTable),
};
constexpr ZezeTable kOrderAddTable{kOrderAddFields, sizeof(OrderAdd)};
constexpr ZezeField kOrderIDNumFields[] = {
    ZEZE_FIELD(tagTALVEXIDList, udwNum, "OrderIDNum", UInt32),
};
constexpr ZezeTable kOrderIDNumTable{kOrderIDNumFields, sizeof(tagTALVEXIDList)};

using OrderStatus = tagTALVEXIPMOrderPlanStatus;
constexpr ZezeField kOrderEnableFields[] = {
    ZEZE_FIELD(OrderStatus, udwEnable, "Enable", UInt32),
};
constexpr ZezeTable kOrderEnableTable{kOrderEnableFields, sizeof(OrderStatus)};

using Results = tagTALVEXBatchResultList;
constexpr ZezeField kResultsFields[] = {ZEZE_FIELD(Results, udwNum, "Num", UInt32)};
constexpr ZezeTable kResultsTable{kResultsFields, sizeof(Results)};
using Result = tagTALVEXBatchResult;
constexpr ZezeField kResultFields[] = {
    ZEZE_FIELD(Result, udwID, "ID", UInt32),
    ZEZE_FIELD(Result, udwResultCode, "ResultCode", UInt32),
};
constexpr ZezeTable kResultTable{kResultFields, sizeof(Result)};

// The results of a deletion (the batch result reply): "Num" and "Result"
// with as many entries as IDs were sent at most; without "Result" the count
// is 0, or the reply's count where `countWithoutResult`.
void readDeleteResults(const cJSON *data, const tagTALVEXIDList &sent, bool countWithoutResult,
                       tagTALVEXBatchResultList &out) {
  if (countWithoutResult && !cJSON_IsArray(zezeMember(data, "Result"))) {
    out.udwNum = 0;
    zezeRead(data, kResultsTable, out);
    return;
  }
  xwReadBatchResults(data, sent.pudwIDList != nullptr ? sent.udwNum : 0, false, out);
}

std::string deleteBody(const char *countMember, const char *listMember,
                       const tagTALVEXIDList &ids) {
  cJSON *body = zezeNewObject();
  ipmAddIDList(body, countMember, listMember, ids);
  return zezePrint(body);
}

}  // namespace

// ---- plan publishing ----

int32_t CIPMZEZE::addPlanPublishTask(tagTALVEXIPMPlanPublishInfo *pstPlanPublishInfo,
                                     void * /*pReserved*/) {
  if (pstPlanPublishInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXIPMPlanPublishInfo &in = *pstPlanPublishInfo;
  cJSON *body = zezeWrite(kProgramCountTable, in);
  if (in.stProgramIDList.udwNum != 0 && in.stProgramIDList.pudwIDList != nullptr) {
    ipmAddIDArray(body, "ProgramIDList", in.stProgramIDList.udwNum, in.stProgramIDList.pudwIDList);
  }
  zezeWriteFields(body, kPlayerCountTable, &in);
  if (in.stPlayerIDList.udwNum != 0 && in.stPlayerIDList.pudwIDList != nullptr) {
    ipmAddIDArray(body, "PlayerIDList", in.stPlayerIDList.udwNum, in.stPlayerIDList.pudwIDList);
  }
  zezeWriteFields(body, kPlanTimeSentTable, &in);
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
  cJSON *body = zezeWrite(kCheckCountTable, in);
  cJSON *list = zezeWriteArray(kVerdictTable, static_cast<const VerdictSlot *>(nullptr), 0);
  for (uint32_t i = 0; i < in.udwCheckInfoNum; ++i) {
    VerdictSlot slot{};
    if (in.pstCheckInfoList != nullptr) slot = {in.pstCheckInfoList[i], 1};
    zezeAppend(list, zezeWrite(kVerdictTable, slot));
  }
  zezeAttach(body, "CheckInfoList", list);
  zezeWriteFields(body, kCheckCommentsTable, &in);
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
  Results count{};
  zezeRead(reply.data, kResultsTable, count);
  uint32_t num = count.udwNum;
  const cJSON *items = zezeMember(reply.data, "QueryPlayerNameResultList");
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
  cJSON *body = zezeNewObject();
  ipmAddIDList(body, "PlayerIDNum", "PlayerIDList", pstOrderPlanAdd->stPlayerIDList);
  zezeWriteFields(body, kOrderAddTable, pstOrderPlanAdd);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Post, kOrderPlanPath, zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXIDList &out = *pstOrderIDList;
  // The caller's array holds as many IDs as its count said on entry.
  const uint32_t room = out.pudwIDList != nullptr ? out.udwNum : 0;
  zezeRead(reply.data, kOrderIDNumTable, out);
  const cJSON *ids = zezeMember(reply.data, "OrderIDList");
  if (!cJSON_IsArray(ids)) {
    SDK_LOG_AS(4, __func__, "Parse responce failed, Result List is NULL");
    return kZezeInvalidParam;
  }
  const uint32_t n = boundedCount(out.udwNum, arrayLength(ids), room);
  if (n == 0) {
    SDK_LOG_AS(4, __func__, "Parse responce failed");
    return kZezeNoResult;
  }
  zezeReadNumbers(ids, out.pudwIDList, n);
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
  zezeRead(reply.data, kResultsTable, out);
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, __func__, "Parse response failed, Result Data is NULL");
    return kZezeJsonError;
  }
  const uint32_t n = std::min(out.udwNum, arrayLength(result));
  if (n == 0) {
    SDK_LOG_AS(4, __func__, "Parse response failed");
    return kZezeNoResult;
  }
  zezeReadArray(result, kResultTable, out.pstResultList, std::min(n, room));
  return kZezeOk;
}

int32_t CIPMZEZE::modifyIPMOrderPlan(tagTALVEXIPMOrderPlanInfo *pstOrderPlanInfo) {
  if (pstOrderPlanInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, kOrderPlanPath,
                         zezePrint(zezeWrite(kOrderPlanTable, *pstOrderPlanInfo)), kZezePathShort});
}

int32_t CIPMZEZE::setIPMOrderPlanStatus(tagTALVEXIPMOrderPlanStatus *pstOrderPlanStatus) {
  if (pstOrderPlanStatus == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeNewObject();
  ipmAddIDList(body, "OrderIDNum", "OrderIDList", pstOrderPlanStatus->stOrderIDList);
  zezeWriteFields(body, kOrderEnableTable, pstOrderPlanStatus);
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
      {"kProgramCountTable", &kProgramCountTable},
      {"kPlayerCountTable", &kPlayerCountTable},
      {"kPlanTimeSentTable", &kPlanTimeSentTable},
      {"kVerdictTable", &kVerdictTable},
      {"kCheckCountTable", &kCheckCountTable},
      {"kCheckCommentsTable", &kCheckCommentsTable},
      {"kOrderAddTable", &kOrderAddTable},
      {"kOrderIDNumTable", &kOrderIDNumTable},
      {"kOrderEnableTable", &kOrderEnableTable},
      {"kResultsTable", &kResultsTable},
      {"kResultTable", &kResultTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
