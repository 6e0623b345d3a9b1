// Small settings of a video-wall decoder: its serial ports, the order numbers
// of channel streams, sequence resources and walls, and the monitors bound to
// its video outputs.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kOrderPath = "/ZEZE/V1.0/System/Displayer/ChannelOrderNO";
constexpr const char *kMonitorPath = "/ZEZE/V1.0/System/Displayer/Monitors";

using Serial = tagTALVEXXWSerialCfg;
constexpr ZezeField kSerialFields[] = {
    ZEZE_FIELD(Serial, udwID, "ID", UInt32),
    ZEZE_FIELD(Serial, udwType, "Type", UInt32),
    ZEZE_FIELD(Serial, udwIndex, "Index", UInt32),
    ZEZE_FIELD(Serial, udwSerialMode, "SerialMode", UInt32),
    ZEZE_FIELD(Serial, udwWorkMode, "WorkMode", UInt32),
    ZEZE_FIELD(Serial, udwBaudRate, "BaudRate", UInt32),
    ZEZE_FIELD(Serial, udwDataBit, "DataBit", UInt32),
    ZEZE_FIELD(Serial, udwStopBit, "StopBit", UInt32),
    ZEZE_FIELD(Serial, udwParity, "Parity", UInt32),
    ZEZE_FIELD(Serial, udwFlowCtrl, "FlowCtrl", UInt32),
};
constexpr ZezeTable kSerialTable{kSerialFields, sizeof(Serial)};

using Order = tagTALVEXXWChlOrderNOInfo;
constexpr ZezeField kOrderFields[] = {
    ZEZE_FIELD(Order, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Order, udwChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(Order, udwStreamType, "StreamType", UInt32),
    ZEZE_FIELD(Order, udwOrderNO, "OrderNO", UInt32),
};
constexpr ZezeTable kOrderTable{kOrderFields, sizeof(Order)};

using MonitorRes = tagTALVEXXWMonitorResInfo;
constexpr ZezeField kMonitorResFields[] = {
    ZEZE_FIELD(MonitorRes, udwVideoOutID, "VideoOutID", UInt32),
    ZEZE_FIELD(MonitorRes, szFormat, "Format", Text),
};
constexpr ZezeTable kMonitorResTable{kMonitorResFields, sizeof(MonitorRes)};

using Monitor = tagTALVEXXWMonitorInfo;
constexpr ZezeField kMonitorFields[] = {
    ZEZE_FIELD(Monitor, udwMonitorID, "MonitorID", UInt32),
    ZEZE_FIELD(Monitor, szFormat, "Format", Text),
};
constexpr ZezeTable kMonitorTable{kMonitorFields, sizeof(Monitor)};

using MonitorResult = tagTALVEXXWMonitorResultInfo;
constexpr ZezeField kMonitorResultFields[] = {
    ZEZE_FIELD(MonitorResult, udwVideoOutID, "VideoOutID", UInt32),
    ZEZE_FIELD(MonitorResult, udwMonitorID, "MonitorID", UInt32),
};
constexpr ZezeTable kMonitorResultTable{kMonitorResultFields, sizeof(MonitorResult)};

using Batch = tagTALVEXBatchResult;
constexpr ZezeField kBatchFields[] = {
    ZEZE_FIELD(Batch, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Batch, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(Batch, udwID, "ID", UInt32),
};
constexpr ZezeTable kBatchTable{kBatchFields, sizeof(Batch)};

// {"<count>": n, "<array>": [the first n records by `table`]}; a list
// without entries goes out empty whatever its count says.
template <class R>
std::string listBody(const char *countMember, const char *arrayMember, uint32_t n, const R *items,
                     const ZezeTable &table) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, countMember, n);
  cJSON *array = cJSON_AddArrayToObject(body, arrayMember);
  for (uint32_t i = 0; items != nullptr && i < n; ++i) {
    cJSON_AddItemToArray(array, zezeWrite(table, items[i]));
  }
  return zezePrint(body);
}

std::string orderBody(uint32_t orderNo) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "OrderNO", orderNo);
  return zezePrint(body);
}

// A list whose count promises entries the caller did not pass.
template <class R>
bool missingEntries(uint32_t n, const R *items) {
  return n != 0 && items == nullptr;
}

}  // namespace

int32_t CDisplayZEZE::setXWSerialCfg(tagTALVEXXWSerialCfg *pstSerialCfg) {
  if (pstSerialCfg == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/System/Displayer/Serial/%u", pstSerialCfg->udwID),
                         zezePrint(zezeWrite(kSerialTable, *pstSerialCfg)), kZezePathShort});
}

int32_t CDisplayZEZE::getChlOrderNOInfo(tagTALVEXXWChlOrderNOList *pstChlOrderNOList) {
  if (pstChlOrderNOList == nullptr) return kZezeInvalidParam;
  tagTALVEXXWChlOrderNOList &list = *pstChlOrderNOList;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kOrderPath, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  // The count on entry is the room of the caller's array. A list longer
  // than that is not cut: the caller learns the count it needs (18).
  const uint32_t room = list.udwNum;
  GetUINT32(reply.data, "Num", list.udwNum);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "ChannelOrderNOList");
  if (!cJSON_IsArray(array)) return kZezeOk;
  if (list.pstChannelOrderNOList == nullptr) return kZezeNoMemory;
  const uint32_t n = std::min(list.udwNum, arrayLength(array));
  if (n > room) {
    SDK_LOG(4, "pstChannelOrderNOList memory is not enough");
    list.udwNum = n;
    return kZezeNoRoom;
  }
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    zezeRead(e, kOrderTable, list.pstChannelOrderNOList[i]);
  }
  list.udwNum = i;
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyChlOrderNOInfo(tagTALVEXXWChlOrderNOInfo *pstChlOrderNOInfo) {
  if (pstChlOrderNOInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, kOrderPath,
                         zezePrint(zezeWrite(kOrderTable, *pstChlOrderNOInfo)), kZezePathShort});
}

int32_t CDisplayZEZE::modifySeqResOrderNO(uint32_t udwSeqResID, uint32_t *pudwOrderNO) {
  if (pudwOrderNO == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  formatText("/ZEZE/V1.0/System/Displayer/SequenceRes/%u/OrderNO", udwSeqResID),
                  orderBody(*pudwOrderNO), kZezePathShort});
}

int32_t CDisplayZEZE::modifyTVWallOrderNO(uint32_t udwTVWallID, uint32_t *pudwOrderNO) {
  if (pudwOrderNO == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/OrderNO", udwTVWallID),
                         orderBody(*pudwOrderNO), kZezePathShort});
}

int32_t CDisplayZEZE::createMonitorResource(tagTALVEXXWMonitorResInfoList *pstMonitorResInfoList,
                                            tagTALVEXXWMonitorResultList *pstMonitorResultList) {
  if (pstMonitorResInfoList == nullptr || pstMonitorResultList == nullptr) {
    return kZezeInvalidParam;
  }
  const tagTALVEXXWMonitorResInfoList &in = *pstMonitorResInfoList;
  if (missingEntries(in.udwNum, in.pstMonitorResInfoList)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, kMonitorPath,
                          listBody("Num", "MonitorResourceInfoList", in.udwNum,
                                   in.pstMonitorResInfoList, kMonitorResTable)},
                         reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXXWMonitorResultList &out = *pstMonitorResultList;
  GetUINT32(reply.data, "MonitorNum", out.udwMonitorNum);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "MonitorResultInfoList");
  if (cJSON_IsArray(array) && out.pstMonitorResultInfoList != nullptr) {
    // The caller's array holds one result per monitor sent.
    const uint32_t n = boundedCount(out.udwMonitorNum, arrayLength(array), in.udwNum);
    uint32_t i = 0;
    for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
      zezeRead(e, kMonitorResultTable, out.pstMonitorResultInfoList[i]);
    }
  }
  GetUINT32(reply.data, "LastChange", out.udwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyMonitorResource(tagTALVEXXWMonitorInfoList *pstMonitorInfoList,
                                            uint32_t *pudwLastChange) {
  if (pstMonitorInfoList == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWMonitorInfoList &in = *pstMonitorInfoList;
  if (missingEntries(in.udwNum, in.pstMonitorInfoList)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Put, kMonitorPath,
               listBody("Num", "MonitorInfoList", in.udwNum, in.pstMonitorInfoList, kMonitorTable)},
              reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::addChlOrderNOInfo(tagTALVEXXWChlOrderNOList *pstChlOrderNOList,
                                        tagTALVEXBatchStatusResultList *pstResultList) {
  if (pstChlOrderNOList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWChlOrderNOList &in = *pstChlOrderNOList;
  if (missingEntries(in.udwNum, in.pstChannelOrderNOList)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, kOrderPath,
       listBody("Num", "ChannelOrderNOList", in.udwNum, in.pstChannelOrderNOList, kOrderTable)},
      reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXBatchStatusResultList &out = *pstResultList;
  // The caller's array holds one result per item sent.
  const uint32_t room = out.pstResultList != nullptr ? in.udwNum : 0;
  GetUINT32(reply.data, "Num", out.udwNum);
  GetUINT32(reply.data, "Status", out.udwStatus);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "Result List is NULL");
    return kZezeInvalidParam;
  }
  const uint32_t n = boundedCount(out.udwNum, arrayLength(array), room);
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    zezeRead(e, kBatchTable, out.pstResultList[i]);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::delChlOrderNOInfo(tagTALVEXXWChlOrderNOList *pstChlOrderNOList,
                                        tagTALVEXIDResultList *pstIDResultList) {
  if (pstChlOrderNOList == nullptr || pstIDResultList == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWChlOrderNOList &in = *pstChlOrderNOList;
  if (missingEntries(in.udwNum, in.pstChannelOrderNOList)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Delete, kOrderPath,
       listBody("Num", "ChannelOrderNOList", in.udwNum, in.pstChannelOrderNOList, kOrderTable)},
      reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXIDResultList &out = *pstIDResultList;
  // The results stop at the items sent and at the caller's own entries.
  uint32_t room =
      out.pstResultList != nullptr && out.dwNum > 0 ? static_cast<uint32_t>(out.dwNum) : 0;
  room = std::min(room, in.udwNum);
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "Result");
  const uint32_t n = cJSON_IsArray(array) ? boundedCount(num, arrayLength(array), room) : 0;
  uint32_t i = 0;
  for (const cJSON *e = n != 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    GetINT32(e, "ID", out.pstResultList[i].dwID);
    GetINT32(e, "ResultCode", out.pstResultList[i].dwResultCode);
  }
  out.dwNum = static_cast<int32_t>(i);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteMonitorResource(tagTALVEXIDList *pstIDList, uint32_t *pudwLastChange) {
  if (pstIDList == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  if (missingEntries(pstIDList->udwNum, pstIDList->pudwIDList)) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "MonitorNum", pstIDList->udwNum);
  cJSON *ids = cJSON_AddArrayToObject(body, "MonitorList");
  for (uint32_t i = 0; i < pstIDList->udwNum; ++i) {
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(pstIDList->pudwIDList[i]));
  }
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Delete, kMonitorPath, zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeOrders() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kSerialTable", &kSerialTable},
      {"kOrderTable", &kOrderTable},
      {"kMonitorResTable", &kMonitorResTable},
      {"kMonitorTable", &kMonitorTable},
      {"kMonitorResultTable", &kMonitorResultTable},
      {"kBatchTable", &kBatchTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
