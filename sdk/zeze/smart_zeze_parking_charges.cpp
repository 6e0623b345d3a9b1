// Smart family: the money side of a parking controller: abnormal-charge
// rules, pages of temporary vehicles' charges with their totals, computed
// and abnormal amounts, charge corrections and payment orders.
#include <algorithm>
#include <cstdio>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_parking_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

template <size_t N>
void readText(const cJSON *obj, const char *name, char (&field)[N]) {
  GetString(obj, name, field, static_cast<int>(N));
}

// A signed 64-bit number printed as its exact decimal text: a double would
// round values past 2^53.
void addInt64(cJSON *obj, const char *name, int64_t value) {
  cJSON_AddRawToObject(obj, name, std::to_string(value).c_str());
}

void readRule(const cJSON *e, tagstTALVEXAbnChgRuleInfo &r) {
  GetUINT32(e, "ID", r.udwID);
  readText(e, "Name", r.szName);
  GetUINT32(e, "ChargeAmount", r.udwChargeAmount);
  readText(e, "Description", r.szDescription);
  GetUINT32(e, "IsDefaultRule", r.udwIsDefaultRule);
}

void readCharge(const cJSON *e, tagstTALVEXTmpVehChgRecord &r) {
  GetUINT32(e, "RecordID", r.udwRecordID);
  readText(e, "PlateNo", r.szPlateNo);
  GetUINT32(e, "VehicleType", r.udwVehicleType);
  GetUINT32(e, "ChargeTime", r.udwChargeTime);
  GetINT64(e, "ParkingTime", r.ddwParkingTime);
  GetUINT32(e, "Amount", r.udwAmount);
  readText(e, "AbnormalRuleName", r.szAbnormalRuleName);
  GetUINT32(e, "ChargeType", r.udwChargeType);
  readText(e, "ParkingLot", r.szParkingLot);
  readText(e, "Operator", r.szOperator);
  GetUINT32(e, "Free", r.udwFree);
}

// Appends the first `num` elements present (no more than the array holds),
// each read into a cleared record; `num` becomes that count.
template <class Rec, class Read>
void appendList(const cJSON *array, uint32_t &num, std::list<Rec> &out, Read read) {
  num = std::min(num, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < num && out.size() < kZezeListCap;
       e = e->next, ++i) {
    Rec r{};
    read(e, r);
    out.push_back(r);
  }
}

}  // namespace

int32_t CSmartZEZE::findAbnChgRuleList(tagTALVEXAbnChgRuleQuery *pstRuleQuery,
                                       tagTALVEXAbnChgRuleResult *pstRuleListResult,
                                       std::list<tagstTALVEXAbnChgRuleInfo> &lstRule) {
  if (pstRuleQuery == nullptr || pstRuleListResult == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/ParkingLots/%u/Payment/Rules?Type=%u",
                pstRuleQuery->udwParkID, pstRuleQuery->udwType);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Num", pstRuleListResult->udwNum);
  GetUINT32(reply.data, "Type", pstRuleListResult->udwType);
  if (pstRuleListResult->udwNum == 0) {
    SDK_LOG(4, "findAbnChgRuleList, get charge rule num is 0 ");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "AbnormalChargeRuleInfoList");
  if (!cJSON_IsArray(array)) return kZezeOk;
  appendList(array, pstRuleListResult->udwNum, lstRule, readRule);
  return kZezeOk;
}

int32_t CSmartZEZE::findTmpVehChgRecordList(
    tagTALVEXQueryConditionList *pstQueryCond, tagTALVEXChargeTotals *pstChargeTotals,
    tagTALVEXQueryResultInfo *pstResultInfo,
    std::list<tagstTALVEXTmpVehChgRecord> &lstChargeRecord) {
  if (pstQueryCond == nullptr || pstChargeTotals == nullptr || pstResultInfo == nullptr)
    return kZezeInvalidParam;
  std::string body;
  int32_t rc = pacsQueryBody(__func__, pacsQuery(*pstQueryCond), PacsQueryLayout::PageNumList,
                             "QueryInfos", nullptr, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, "/ZEZE/V1.0/ParkingLots/Payment/Charge", body, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Amount", pstChargeTotals->udwAmount);
  GetUINT32(reply.data, "ManualPayment", pstChargeTotals->udwManualPayment);
  GetUINT32(reply.data, "SelfhelpPayment", pstChargeTotals->udwSelfhelpPayment);
  GetUINT32(reply.data, "Total", pstResultInfo->udwTotal);
  GetUINT32(reply.data, "Offset", pstResultInfo->udwOffset);
  GetUINT32(reply.data, "Num", pstResultInfo->udwNum);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "findTmpVehChgRecordList, get record num is 0 ");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "ChargeRecordList");
  if (!cJSON_IsArray(array)) return kZezeOk;
  appendList(array, pstResultInfo->udwNum, lstChargeRecord, readCharge);
  return kZezeOk;
}

int32_t CSmartZEZE::calculateAmount(uint32_t udwVehicleType, int64_t ddwParkingTime,
                                    uint32_t *pudwAmount) {
  if (pudwAmount == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "VehicleType", udwVehicleType);
  addInt64(body, "ParkingTime", ddwParkingTime);
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Put, "/ZEZE/V1.0/ParkingLots/Payment/AbnormalAmount",
               zezePrint(body), kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Amount", *pudwAmount);
  return kZezeOk;
}

int32_t CSmartZEZE::getAbnPayAmount(tagTALVEXAbnPayReq *pstAbnPayReq, uint32_t *pudwAmount) {
  if (pstAbnPayReq == nullptr || pudwAmount == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Type", pstAbnPayReq->udwType);
  cJSON_AddNumberToObject(body, "VehicleType", pstAbnPayReq->udwVehicleType);
  cJSON_AddNumberToObject(body, "ParkingTime", pstAbnPayReq->udwParkingTime);
  cJSON_AddNumberToObject(body, "Amount", pstAbnPayReq->udwAmount);
  cJSON_AddNumberToObject(body, "AbnormalRuleID", pstAbnPayReq->udwAbnormalRuleID);
  cJSON_AddNumberToObject(body, "ExitID", pstAbnPayReq->udwExitID);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this,
                             {__func__, ZezeVerb::Put, "/ZEZE/V1.0/ParkingLots/Payment/AbnormalPay",
                              zezePrint(body), kZezePathShort},
                             reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Amount", *pudwAmount);
  return kZezeOk;
}

int32_t CSmartZEZE::modifyChgInfo(uint32_t udwChargeRecordID,
                                  tagTALVEXChargeCorrection *pstChargeInfo) {
  if (pstChargeInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "Plate", pacsText(pstChargeInfo->szPlate).c_str());
  cJSON_AddNumberToObject(body, "Amount", pstChargeInfo->udwAmount);
  cJSON_AddNumberToObject(body, "AbnormalRuleID", pstChargeInfo->udwAbnormalRuleID);
  cJSON_AddNumberToObject(body, "IsFree", pstChargeInfo->udwIsFree);
  addInt64(body, "ParkingTime", pstChargeInfo->ddwParkingTime);
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/ParkingLots/Payment/Charge/%u", udwChargeRecordID);
  return zezeRun(*this, {__func__, ZezeVerb::Put, path, zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::issuePayOrder(tagTALVEXPayOrder *pstPayOrder,
                                  tagTALVEXOrderAnswer *pstOrderAnswer) {
  if (pstPayOrder == nullptr || pstOrderAnswer == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "OrderNo", pacsText(pstPayOrder->szOrderNo).c_str());
  cJSON_AddStringToObject(body, "PayTradeNo", pacsText(pstPayOrder->szPayTradeNo).c_str());
  cJSON_AddStringToObject(body, "PlateNo", pacsText(pstPayOrder->szPlateNo).c_str());
  cJSON_AddNumberToObject(body, "DiscountAmount", pstPayOrder->udwDiscountAmount);
  cJSON_AddNumberToObject(body, "OrderStatus", pstPayOrder->udwOrderStatus);
  cJSON_AddNumberToObject(body, "PayType", pstPayOrder->udwPayType);
  cJSON_AddNumberToObject(body, "TotalAmount", pstPayOrder->udwTotalAmount);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this,
                             {__func__, ZezeVerb::Post, "/ZEZE/V1.0/ParkingLots/Payment/Order",
                              zezePrint(body), kZezePathShort},
                             reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "TotalAmount", pstOrderAnswer->udwTotalAmount);
  GetUINT32(reply.data, "EnterTime", pstOrderAnswer->udwEnterTime);
  GetUINT32(reply.data, "ExitLimitTime", pstOrderAnswer->udwExitLimitTime);
  return kZezeOk;
}

}  // namespace ns_RirIRE
