// Small settings of a video-wall decoder: its serial ports, the order numbers
// of channel streams, sequence resources and walls, and the monitors bound to
// its video outputs.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

// Each operation checks its pointers, turns the caller's records into a JSON body through
// constexpr field tables, sends a single request with zezeRun and, where it needs the answer,
// reads the reply through tables of the same kind. A table ties struct members to JSON names and
// types, so one can serve both directions: kOrderTable writes bodies and also reads the entries of
// a fetched list. The caller owns the lists and arrays. Where a list's count is also the room of
// its array, it is saved before the reply overwrites it.
constexpr const char *kOrderPath = "/ZEZE/V1.0/System/Displayer/ChannelOrderNO";
constexpr const char *kMonitorPath = "/ZEZE/V1.0/System/Displayer/Monitors";

using Serial = tagTALVEXXWSerialCfg;
// Rows are written in this order, so the body starts with "ID" and ends with "FlowCtrl". Moving a
// row changes the request text, which the test compares as one string.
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
// Four operations share these rows: modify, add and delete write them, and getChlOrderNOInfo reads
// them. A row added here changes three request bodies as well as what a fetched list fills in.
constexpr ZezeField kOrderFields[] = {
    ZEZE_FIELD(Order, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Order, udwChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(Order, udwStreamType, "StreamType", UInt32),
    ZEZE_FIELD(Order, udwOrderNO, "OrderNO", UInt32),
};
constexpr ZezeTable kOrderTable{kOrderFields, sizeof(Order)};

using MonitorRes = tagTALVEXXWMonitorResInfo;
// The record also has a numeric format code, which has no row here. What goes out is the text in
// szFormat, so that text must be filled in before the body is written.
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

// Wraps a bare number so that it can pass through the table functions. Two tables lie over it
// because the device uses two names: Count{2} becomes "Num":2 through kNumTable and "MonitorNum":2
// through kMonitorNumTable.
struct Count {
  uint32_t num;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kNumTable{kNumFields, sizeof(Count)};
constexpr ZezeField kMonitorNumFields[] = {ZEZE_FIELD(Count, num, "MonitorNum", UInt32)};
constexpr ZezeTable kMonitorNumTable{kMonitorNumFields, sizeof(Count)};

struct OrderNO {
  uint32_t orderNo;
};
constexpr ZezeField kOrderNOFields[] = {ZEZE_FIELD(OrderNO, orderNo, "OrderNO", UInt32)};
constexpr ZezeTable kOrderNOTable{kOrderNOFields, sizeof(OrderNO)};

// The count a channel order list's reply brings into the caller's record.
constexpr ZezeField kOrderListNumFields[] = {
    ZEZE_FIELD(tagTALVEXXWChlOrderNOList, udwNum, "Num", UInt32),
};
// Only the count has a row, so reading a reply into the list leaves the caller's array pointer in
// the same record alone. getChlOrderNOInfo uses that pointer right after the read.
constexpr ZezeTable kOrderListNumTable{kOrderListNumFields, sizeof(tagTALVEXXWChlOrderNOList)};

// Both values go straight into the caller's record. The count is therefore the one the reply
// states, not the number of entries createMonitorResource has filled.
constexpr ZezeField kMonitorReplyFields[] = {
    ZEZE_FIELD(tagTALVEXXWMonitorResultList, udwMonitorNum, "MonitorNum", UInt32),
    ZEZE_FIELD(tagTALVEXXWMonitorResultList, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kMonitorReplyTable{kMonitorReplyFields, sizeof(tagTALVEXXWMonitorResultList)};

constexpr ZezeField kBatchStatusFields[] = {
    ZEZE_FIELD(tagTALVEXBatchStatusResultList, udwNum, "Num", UInt32),
    ZEZE_FIELD(tagTALVEXBatchStatusResultList, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kBatchStatusTable{kBatchStatusFields, sizeof(tagTALVEXBatchStatusResultList)};

// These members are signed, unlike those of kBatchFields, although both tables read entries of a
// reply's "Result" array.
constexpr ZezeField kIDResultFields[] = {
    ZEZE_FIELD(tagTALVEXIDResultInfo, dwID, "ID", Int32),
    ZEZE_FIELD(tagTALVEXIDResultInfo, dwResultCode, "ResultCode", Int32),
};
constexpr ZezeTable kIDResultTable{kIDResultFields, sizeof(tagTALVEXIDResultInfo)};

// {"Num": n, "<array>": [the first n records by `table`]}; a list without
// entries goes out empty whatever its count says.
template <class R>
std::string listBody(const char *arrayMember, uint32_t n, const R *items, const ZezeTable &table) {
  // The count is written as given: n of 2 with null items would print "Num":2 beside an empty
  // array. The four callers run missingEntries first for that reason.
  cJSON *body = zezeWrite(kNumTable, Count{n});
  zezeAttach(body, arrayMember, zezeWriteArray(table, items, n));
  return zezePrint(body);
}

// Shared by the sequence resource and wall operations, whose bodies differ in nothing: 3 becomes
// {"OrderNO":3}, and the path alone says what is being ordered.
std::string orderBody(uint32_t orderNo) {
  return zezePrint(zezeWrite(kOrderNOTable, OrderNO{orderNo}));
}

// A list whose count promises entries the caller did not pass.
template <class R>
bool missingEntries(uint32_t n, const R *items) {
  // A count of 0 with a null array passes, so an empty list can still be sent. A count of 2 with a
  // null array gives true, and the callers return kZezeInvalidParam before sending.
  return n != 0 && items == nullptr;
}

}  // namespace

// The port's ID is used twice: udwID 2 is sent to .../Serial/2 with "ID":2 in the body as well. No
// reply object is passed, since only the return code matters.
int32_t CDisplayZEZE::setXWSerialCfg(tagTALVEXXWSerialCfg *pstSerialCfg) {
  if (pstSerialCfg == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/System/Displayer/Serial/%u", pstSerialCfg->udwID),
                         zezePrint(zezeWrite(kSerialTable, *pstSerialCfg)), kZezePathShort});
}

// udwNum is the room on entry and the count on return. With two orders on the device, a room of 3
// gives kZezeOk and 2; a room of 1 gives kZezeNoRoom, 2 and an unwritten array, so the caller can
// enlarge it and ask again. A null array gives kZezeNoMemory, with the reply's count already in
// udwNum.
int32_t CDisplayZEZE::getChlOrderNOInfo(tagTALVEXXWChlOrderNOList *pstChlOrderNOList) {
  if (pstChlOrderNOList == nullptr) return kZezeInvalidParam;
  tagTALVEXXWChlOrderNOList &list = *pstChlOrderNOList;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kOrderPath, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  // The count on entry is the room of the caller's array. A list longer
  // than that is not cut: the caller learns the count it needs (18).
  const uint32_t room = list.udwNum;
  // This overwrites list.udwNum, so room has to be copied first; afterwards the record no longer
  // says how large the caller's array is.
  zezeRead(reply.data, kOrderListNumTable, list);
  const cJSON *array = zezeMember(reply.data, "ChannelOrderNOList");
  // A reply without the array still counts as success. udwNum then keeps the reply's figure
  // although no entry was filled.
  if (!cJSON_IsArray(array)) return kZezeOk;
  if (list.pstChannelOrderNOList == nullptr) return kZezeNoMemory;
  // Taking the smaller count keeps a wrong "Num" from failing the room check: "Num" 4 over two
  // items gives 2, which fits a room of 3.
  const uint32_t n = std::min(list.udwNum, arrayLength(array));
  if (n > room) {
    SDK_LOG(4, "pstChannelOrderNOList memory is not enough");
    list.udwNum = n;
    return kZezeNoRoom;
  }
  uint32_t i = 0;
  // cJSON keeps an array as a linked list, so following next visits each item once, where a lookup
  // by index would start from the head every time.
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    zezeRead(e, kOrderTable, list.pstChannelOrderNOList[i]);
  }
  // Replaces the reply's "Num", which may be larger, with the number of entries really written.
  list.udwNum = i;
  return kZezeOk;
}

// The body is one bare order object, not a list with a count. The path is the same as for the
// whole list, so the channel is named by the body alone.
int32_t CDisplayZEZE::modifyChlOrderNOInfo(tagTALVEXXWChlOrderNOInfo *pstChlOrderNOInfo) {
  if (pstChlOrderNOInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, kOrderPath,
                         zezePrint(zezeWrite(kOrderTable, *pstChlOrderNOInfo)), kZezePathShort});
}

// The order number comes by pointer but is only read. Null is refused rather than taken as order
// 0.
int32_t CDisplayZEZE::modifySeqResOrderNO(uint32_t udwSeqResID, uint32_t *pudwOrderNO) {
  if (pudwOrderNO == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  formatText("/ZEZE/V1.0/System/Displayer/SequenceRes/%u/OrderNO", udwSeqResID),
                  orderBody(*pudwOrderNO), kZezePathShort});
}

// Wall 5 with order 3 sends {"OrderNO":3} to .../TVWalls/5/OrderNO. As in modifySeqResOrderNO, the
// pointer is an input only.
int32_t CDisplayZEZE::modifyTVWallOrderNO(uint32_t udwTVWallID, uint32_t *pudwOrderNO) {
  if (pudwOrderNO == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/OrderNO", udwTVWallID),
                         orderBody(*pudwOrderNO), kZezePathShort});
}

// The results array needs room for in.udwNum entries, because its own count is not consulted on
// entry. If one monitor is sent and the reply counts 4, one entry is filled and udwMonitorNum
// still says 4, so it must not be used as the number of filled entries.
int32_t CDisplayZEZE::createMonitorResource(tagTALVEXXWMonitorResInfoList *pstMonitorResInfoList,
                                            tagTALVEXXWMonitorResultList *pstMonitorResultList) {
  if (pstMonitorResInfoList == nullptr || pstMonitorResultList == nullptr) {
    return kZezeInvalidParam;
  }
  const tagTALVEXXWMonitorResInfoList &in = *pstMonitorResInfoList;
  if (missingEntries(in.udwNum, in.pstMonitorResInfoList)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, kMonitorPath,
       listBody("MonitorResourceInfoList", in.udwNum, in.pstMonitorResInfoList, kMonitorResTable)},
      reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXXWMonitorResultList &out = *pstMonitorResultList;
  // Read ahead of the array check, so a caller that passes no results array still receives the
  // count and the last-change number.
  zezeRead(reply.data, kMonitorReplyTable, out);
  const cJSON *array = zezeMember(reply.data, "MonitorResultInfoList");
  if (cJSON_IsArray(array) && out.pstMonitorResultInfoList != nullptr) {
    // The caller's array holds one result per monitor sent.
    const uint32_t n = boundedCount(out.udwMonitorNum, arrayLength(array), in.udwNum);
    uint32_t i = 0;
    for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
      zezeRead(e, kMonitorResultTable, out.pstMonitorResultInfoList[i]);
    }
  }
  return kZezeOk;
}

// Only the last-change number is taken from the reply. When the request fails, the method returns
// before touching *pudwLastChange.
int32_t CDisplayZEZE::modifyMonitorResource(tagTALVEXXWMonitorInfoList *pstMonitorInfoList,
                                            uint32_t *pudwLastChange) {
  if (pstMonitorInfoList == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWMonitorInfoList &in = *pstMonitorInfoList;
  if (missingEntries(in.udwNum, in.pstMonitorInfoList)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Put, kMonitorPath,
               listBody("MonitorInfoList", in.udwNum, in.pstMonitorInfoList, kMonitorTable)},
              reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

// The result list's count is output only, so a stale value in it does no harm; the array must have
// one entry for each order sent.
int32_t CDisplayZEZE::addChlOrderNOInfo(tagTALVEXXWChlOrderNOList *pstChlOrderNOList,
                                        tagTALVEXBatchStatusResultList *pstResultList) {
  if (pstChlOrderNOList == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWChlOrderNOList &in = *pstChlOrderNOList;
  if (missingEntries(in.udwNum, in.pstChannelOrderNOList)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post, kOrderPath,
               listBody("ChannelOrderNOList", in.udwNum, in.pstChannelOrderNOList, kOrderTable)},
              reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXBatchStatusResultList &out = *pstResultList;
  // The caller's array holds one result per item sent.
  const uint32_t room = out.pstResultList != nullptr ? in.udwNum : 0;
  zezeRead(reply.data, kBatchStatusTable, out);
  const cJSON *array = zezeMember(reply.data, "Result");
  // At this point the device has already answered with success. kZezeInvalidParam from here
  // therefore does not mean that nothing was sent, unlike the same code from the checks at the
  // top.
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "Result List is NULL");
    return kZezeInvalidParam;
  }
  // With one order sent and "Num" 4 in the reply, n is 1 while out.udwNum stays 4.
  const uint32_t n = boundedCount(out.udwNum, arrayLength(array), room);
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    zezeRead(e, kBatchTable, out.pstResultList[i]);
  }
  return kZezeOk;
}

// Here the result list's count works both ways, unlike in addChlOrderNOInfo: dwNum gives the room
// on entry and the number of entries filled on return.
int32_t CDisplayZEZE::delChlOrderNOInfo(tagTALVEXXWChlOrderNOList *pstChlOrderNOList,
                                        tagTALVEXIDResultList *pstIDResultList) {
  if (pstChlOrderNOList == nullptr || pstIDResultList == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWChlOrderNOList &in = *pstChlOrderNOList;
  if (missingEntries(in.udwNum, in.pstChannelOrderNOList)) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Delete, kOrderPath,
               listBody("ChannelOrderNOList", in.udwNum, in.pstChannelOrderNOList, kOrderTable)},
              reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXIDResultList &out = *pstIDResultList;
  // The results stop at the items sent and at the caller's own entries.
  uint32_t room =
      out.pstResultList != nullptr && out.dwNum > 0 ? static_cast<uint32_t>(out.dwNum) : 0;
  // dwNum is signed, so zero and negative values were taken as no room above; a plain cast would
  // turn -1 into 4294967295. A room of 3 with two orders sent leaves 2.
  room = std::min(room, in.udwNum);
  Count num{0};
  zezeRead(reply.data, kNumTable, num);
  const cJSON *array = zezeMember(reply.data, "Result");
  // Without a "Result" array n is 0, and the call succeeds with dwNum set to 0, where
  // addChlOrderNOInfo reports an error.
  const uint32_t n = cJSON_IsArray(array) ? boundedCount(num.num, arrayLength(array), room) : 0;
  const uint32_t i = n != 0 ? zezeReadArray(array, kIDResultTable, out.pstResultList, n) : 0;
  out.dwNum = static_cast<int32_t>(i);
  return kZezeOk;
}

// IDs 7 and 9 go out as {"MonitorNum":2,"MonitorList":[7,9]}. The list holds plain numbers and its
// count has another name, so listBody does not fit.
int32_t CDisplayZEZE::deleteMonitorResource(tagTALVEXIDList *pstIDList, uint32_t *pudwLastChange) {
  if (pstIDList == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  if (missingEntries(pstIDList->udwNum, pstIDList->pudwIDList)) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kMonitorNumTable, Count{pstIDList->udwNum});
  zezeAttach(body, "MonitorList", zezeWriteNumbers(pstIDList->pudwIDList, pstIDList->udwNum));
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Delete, kMonitorPath, zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

// Gives code outside the unnamed namespace access to the tables by name. The array is static, so
// the returned span stays valid; a new table needs its own row to appear in it.
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeOrders() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kSerialTable", &kSerialTable},
      {"kOrderTable", &kOrderTable},
      {"kMonitorResTable", &kMonitorResTable},
      {"kMonitorTable", &kMonitorTable},
      {"kMonitorResultTable", &kMonitorResultTable},
      {"kBatchTable", &kBatchTable},
      {"kNumTable", &kNumTable},
      {"kMonitorNumTable", &kMonitorNumTable},
      {"kOrderNOTable", &kOrderNOTable},
      {"kOrderListNumTable", &kOrderListNumTable},
      {"kMonitorReplyTable", &kMonitorReplyTable},
      {"kBatchStatusTable", &kBatchStatusTable},
      {"kIDResultTable", &kIDResultTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
