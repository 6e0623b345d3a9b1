// Smart family: the money side of a parking controller: abnormal-charge
// rules, pages of temporary vehicles' charges with their totals, computed
// and abnormal amounts, charge corrections and payment orders.
#include <algorithm>
#include <cstdio>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_parking_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using Rule = tagstTALVEXAbnChgRuleInfo;
constexpr ZezeField kRuleFields[] = {
    ZEZE_FIELD(Rule, udwID, "ID", UInt32),
    ZEZE_FIELD(Rule, szName, "Name", Text),
    ZEZE_FIELD(Rule, udwChargeAmount, "ChargeAmount", UInt32),
    ZEZE_FIELD(Rule, szDescription, "Description", Text),
    ZEZE_FIELD(Rule, udwIsDefaultRule, "IsDefaultRule", UInt32),
};
constexpr ZezeTable kRule{kRuleFields, sizeof(Rule)};
constexpr ZezeField kRuleResultFields[] = {
    ZEZE_FIELD(tagTALVEXAbnChgRuleResult, udwNum, "Num", UInt32),
    ZEZE_FIELD(tagTALVEXAbnChgRuleResult, udwType, "Type", UInt32),
};
constexpr ZezeTable kRuleResult{kRuleResultFields, sizeof(tagTALVEXAbnChgRuleResult)};

using Charge = tagstTALVEXTmpVehChgRecord;
constexpr ZezeField kChargeFields[] = {
    ZEZE_FIELD(Charge, udwRecordID, "RecordID", UInt32),
    ZEZE_FIELD(Charge, szPlateNo, "PlateNo", Text),
    ZEZE_FIELD(Charge, udwVehicleType, "VehicleType", UInt32),
    ZEZE_FIELD(Charge, udwChargeTime, "ChargeTime", UInt32),
    ZEZE_FIELD(Charge, ddwParkingTime, "ParkingTime", Int64),
    ZEZE_FIELD(Charge, udwAmount, "Amount", UInt32),
    ZEZE_FIELD(Charge, szAbnormalRuleName, "AbnormalRuleName", Text),
    ZEZE_FIELD(Charge, udwChargeType, "ChargeType", UInt32),
    ZEZE_FIELD(Charge, szParkingLot, "ParkingLot", Text),
    ZEZE_FIELD(Charge, szOperator, "Operator", Text),
    ZEZE_FIELD(Charge, udwFree, "Free", UInt32),
};
constexpr ZezeTable kCharge{kChargeFields, sizeof(Charge)};
constexpr ZezeField kChargeTotalsFields[] = {
    ZEZE_FIELD(tagTALVEXChargeTotals, udwAmount, "Amount", UInt32),
    ZEZE_FIELD(tagTALVEXChargeTotals, udwManualPayment, "ManualPayment", UInt32),
    ZEZE_FIELD(tagTALVEXChargeTotals, udwSelfhelpPayment, "SelfhelpPayment", UInt32),
};
constexpr ZezeTable kChargeTotals{kChargeTotalsFields, sizeof(tagTALVEXChargeTotals)};
constexpr ZezeField kChargePageFields[] = {
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwOffset, "Offset", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwNum, "Num", UInt32),
};
constexpr ZezeTable kChargePage{kChargePageFields, sizeof(tagTALVEXQueryResultInfo)};

// One number of a body or a reply.
struct Value {
  uint32_t value;
};
constexpr ZezeField kAmountFields[] = {ZEZE_FIELD(Value, value, "Amount", UInt32)};
constexpr ZezeTable kAmount{kAmountFields, sizeof(Value)};
constexpr ZezeField kVehicleTypeFields[] = {ZEZE_FIELD(Value, value, "VehicleType", UInt32)};
constexpr ZezeTable kVehicleType{kVehicleTypeFields, sizeof(Value)};

constexpr ZezeField kAbnPayFields[] = {
    ZEZE_FIELD(tagTALVEXAbnPayReq, udwType, "Type", UInt32),
    ZEZE_FIELD(tagTALVEXAbnPayReq, udwVehicleType, "VehicleType", UInt32),
    ZEZE_FIELD(tagTALVEXAbnPayReq, udwParkingTime, "ParkingTime", UInt32),
    ZEZE_FIELD(tagTALVEXAbnPayReq, udwAmount, "Amount", UInt32),
    ZEZE_FIELD(tagTALVEXAbnPayReq, udwAbnormalRuleID, "AbnormalRuleID", UInt32),
    ZEZE_FIELD(tagTALVEXAbnPayReq, udwExitID, "ExitID", UInt32),
};
constexpr ZezeTable kAbnPay{kAbnPayFields, sizeof(tagTALVEXAbnPayReq)};
// The parking time goes out as its exact decimal text, even past 2^53.
constexpr ZezeField kCorrectionFields[] = {
    ZEZE_FIELD(tagTALVEXChargeCorrection, szPlate, "Plate", Text),
    ZEZE_FIELD(tagTALVEXChargeCorrection, udwAmount, "Amount", UInt32),
    ZEZE_FIELD(tagTALVEXChargeCorrection, udwAbnormalRuleID, "AbnormalRuleID", UInt32),
    ZEZE_FIELD(tagTALVEXChargeCorrection, udwIsFree, "IsFree", UInt32),
    ZEZE_FIELD(tagTALVEXChargeCorrection, ddwParkingTime, "ParkingTime", Int64),
};
constexpr ZezeTable kCorrection{kCorrectionFields, sizeof(tagTALVEXChargeCorrection)};
constexpr ZezeField kPayOrderFields[] = {
    ZEZE_FIELD(tagTALVEXPayOrder, szOrderNo, "OrderNo", Text),
    ZEZE_FIELD(tagTALVEXPayOrder, szPayTradeNo, "PayTradeNo", Text),
    ZEZE_FIELD(tagTALVEXPayOrder, szPlateNo, "PlateNo", Text),
    ZEZE_FIELD(tagTALVEXPayOrder, udwDiscountAmount, "DiscountAmount", UInt32),
    ZEZE_FIELD(tagTALVEXPayOrder, udwOrderStatus, "OrderStatus", UInt32),
    ZEZE_FIELD(tagTALVEXPayOrder, udwPayType, "PayType", UInt32),
    ZEZE_FIELD(tagTALVEXPayOrder, udwTotalAmount, "TotalAmount", UInt32),
};
constexpr ZezeTable kPayOrder{kPayOrderFields, sizeof(tagTALVEXPayOrder)};
constexpr ZezeField kOrderAnswerFields[] = {
    ZEZE_FIELD(tagTALVEXOrderAnswer, udwTotalAmount, "TotalAmount", UInt32),
    ZEZE_FIELD(tagTALVEXOrderAnswer, udwEnterTime, "EnterTime", UInt32),
    ZEZE_FIELD(tagTALVEXOrderAnswer, udwExitLimitTime, "ExitLimitTime", UInt32),
};
constexpr ZezeTable kOrderAnswer{kOrderAnswerFields, sizeof(tagTALVEXOrderAnswer)};

uint32_t readAmount(const cJSON *data, uint32_t current) {
  Value amount{current};
  zezeRead(data, kAmount, amount);
  return amount.value;
}

// Appends the first `num` elements present (no more than the array holds),
// each read into a cleared record; `num` becomes that count.
template <class Rec>
void appendList(const cJSON *array, uint32_t &num, std::list<Rec> &out, const ZezeTable &table) {
  num = std::min(num, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < num && out.size() < kZezeListCap;
       e = e->next, ++i) {
    Rec r{};
    zezeRead(e, table, r);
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
  zezeRead(reply.data, kRuleResult, *pstRuleListResult);
  if (pstRuleListResult->udwNum == 0) {
    SDK_LOG(4, "findAbnChgRuleList, get charge rule num is 0 ");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "AbnormalChargeRuleInfoList");
  if (!cJSON_IsArray(array)) return kZezeOk;
  appendList(array, pstRuleListResult->udwNum, lstRule, kRule);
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
  zezeRead(reply.data, kChargeTotals, *pstChargeTotals);
  zezeRead(reply.data, kChargePage, *pstResultInfo);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "findTmpVehChgRecordList, get record num is 0 ");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "ChargeRecordList");
  if (!cJSON_IsArray(array)) return kZezeOk;
  appendList(array, pstResultInfo->udwNum, lstChargeRecord, kCharge);
  return kZezeOk;
}

int32_t CSmartZEZE::calculateAmount(uint32_t udwVehicleType, int64_t ddwParkingTime,
                                    uint32_t *pudwAmount) {
  if (pudwAmount == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kVehicleType, Value{udwVehicleType});
  zezeAddInt64(body, "ParkingTime", ddwParkingTime);
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Put, "/ZEZE/V1.0/ParkingLots/Payment/AbnormalAmount",
               zezePrint(body), kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  *pudwAmount = readAmount(reply.data, *pudwAmount);
  return kZezeOk;
}

int32_t CSmartZEZE::getAbnPayAmount(tagTALVEXAbnPayReq *pstAbnPayReq, uint32_t *pudwAmount) {
  if (pstAbnPayReq == nullptr || pudwAmount == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kAbnPay, *pstAbnPayReq);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this,
                             {__func__, ZezeVerb::Put, "/ZEZE/V1.0/ParkingLots/Payment/AbnormalPay",
                              zezePrint(body), kZezePathShort},
                             reply);
  if (rc != kZezeOk) return rc;
  *pudwAmount = readAmount(reply.data, *pudwAmount);
  return kZezeOk;
}

int32_t CSmartZEZE::modifyChgInfo(uint32_t udwChargeRecordID,
                                  tagTALVEXChargeCorrection *pstChargeInfo) {
  if (pstChargeInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kCorrection, *pstChargeInfo);
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/ParkingLots/Payment/Charge/%u", udwChargeRecordID);
  return zezeRun(*this, {__func__, ZezeVerb::Put, path, zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::issuePayOrder(tagTALVEXPayOrder *pstPayOrder,
                                  tagTALVEXOrderAnswer *pstOrderAnswer) {
  if (pstPayOrder == nullptr || pstOrderAnswer == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kPayOrder, *pstPayOrder);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this,
                             {__func__, ZezeVerb::Post, "/ZEZE/V1.0/ParkingLots/Payment/Order",
                              zezePrint(body), kZezePathShort},
                             reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kOrderAnswer, *pstOrderAnswer);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeParkingCharges() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kRule", &kRule},
      {"kRuleResult", &kRuleResult},
      {"kCharge", &kCharge},
      {"kChargeTotals", &kChargeTotals},
      {"kChargePage", &kChargePage},
      {"kAmount", &kAmount},
      {"kVehicleType", &kVehicleType},
      {"kAbnPay", &kAbnPay},
      {"kCorrection", &kCorrection},
      {"kPayOrder", &kPayOrder},
      {"kOrderAnswer", &kOrderAnswer},
  };
  return kAll;
}

}  // namespace ns_RirIRE
