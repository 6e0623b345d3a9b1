// Smart family: the car parks of a parking controller, their entrances and
// vehicle lanes, the live space figures, the operator's lanes and work
// shift, and the gate command of a lane.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_parking_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parking_parse.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_record_release.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kNoLaneList = 101;

std::string parkPath(const char *format, uint32_t a, uint32_t b = 0) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, a, b);
  return path;
}

constexpr ZezeField kSectionFields[] = {
    ZEZE_FIELD(tagTALVEXParkTimeSection, szBegin, "Begin", Text),
    ZEZE_FIELD(tagTALVEXParkTimeSection, szEnd, "End", Text),
};
constexpr ZezeTable kSection{kSectionFields, sizeof(tagTALVEXParkTimeSection)};
constexpr ZezeField kLetThroughFields[] = {
    ZEZE_FIELD(tagTALVEXParkLetThrough, udwType, "Type", UInt32),
    ZEZE_FIELD(tagTALVEXParkLetThrough, udwNum, "Num", UInt32),
};
constexpr ZezeTable kLetThrough{kLetThroughFields, sizeof(tagTALVEXParkLetThrough)};
using Lane = tagTALVEXParkLaneInfo;
constexpr ZezeField kLaneFields[] = {
    ZEZE_FIELD(Lane, udwLaneID, "VehicleLaneID", UInt32),
    ZEZE_FIELD(Lane, szName, "Name", Text),
    ZEZE_FIELD(Lane, udwType, "Type", UInt32),
    ZEZE_FIELD(Lane, udwSectionNum, "Num", UInt32),
};
constexpr ZezeTable kLane{kLaneFields, sizeof(Lane)};
constexpr ZezeField kLaneDevNumFields[] = {
    ZEZE_FIELD(Lane, udwDevNum, "DevNum", UInt32),
};
constexpr ZezeTable kLaneDevNum{kLaneDevNumFields, sizeof(Lane)};
using Lot = tagTALVEXParkLotInfo;
constexpr ZezeField kLotFields[] = {
    ZEZE_FIELD(Lot, udwParkID, "ParkingLotID", UInt32),
    ZEZE_FIELD(Lot, szName, "Name", Text),
    ZEZE_FIELD(Lot, udwTotalSpace, "TotalParkingSpaceNum", UInt32),
    ZEZE_FIELD(Lot, udwRemainSpace, "RemainingParkingSpaceNum", UInt32),
    ZEZE_FIELD(Lot, udwReservedSpace, "ReservedParkingSpaceNum", UInt32),
    ZEZE_FIELD(Lot, udwRemainReservedSpace, "RemainingReservedParkingSpaceNum", UInt32),
    ZEZE_FIELD(Lot, udwMainParkID, "MainParkingLotID", UInt32),
};
constexpr ZezeTable kLot{kLotFields, sizeof(Lot)};
constexpr ZezeField kEntranceFields[] = {
    ZEZE_FIELD(tagTALVEXParkEntranceInfo, udwEntranceID, "ParkingLotEntranceID", UInt32),
    ZEZE_FIELD(tagTALVEXParkEntranceInfo, szName, "Name", Text),
    ZEZE_FIELD(tagTALVEXParkEntranceInfo, udwLaneNum, "VehicleLaneNum", UInt32),
};
constexpr ZezeTable kEntrance{kEntranceFields, sizeof(tagTALVEXParkEntranceInfo)};
constexpr ZezeField kLotListFields[] = {
    ZEZE_FIELD(tagTALVEXParkLotList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kLotList{kLotListFields, sizeof(tagTALVEXParkLotList)};
constexpr ZezeField kEntranceListFields[] = {
    ZEZE_FIELD(tagTALVEXParkEntranceList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kEntranceList{kEntranceListFields, sizeof(tagTALVEXParkEntranceList)};
constexpr ZezeField kLaneListFields[] = {
    ZEZE_FIELD(tagTALVEXParkLaneList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kLaneList{kLaneListFields, sizeof(tagTALVEXParkLaneList)};
using OperatorLanes = tagTALVEXParkOperatorLanes;
constexpr ZezeField kOperatorLanesFields[] = {
    ZEZE_FIELD(OperatorLanes, udwParkID, "ParkingLotID", UInt32),
    ZEZE_FIELD(OperatorLanes, udwEntranceID, "EntranceID", UInt32),
    ZEZE_FIELD(OperatorLanes, udwNum, "Num", UInt32),
};
constexpr ZezeTable kOperatorLanes{kOperatorLanesFields, sizeof(OperatorLanes)};
constexpr ZezeField kOperatorLaneNumFields[] = {
    ZEZE_FIELD(OperatorLanes, udwNum, "Num", UInt32),
};
constexpr ZezeTable kOperatorLaneNum{kOperatorLaneNumFields, sizeof(OperatorLanes)};
constexpr ZezeField kSpaceFields[] = {
    ZEZE_FIELD(tagTALVEXParkSpaceInfo, udwTotalSpace, "TotalParkingSpaceNum", UInt32),
    ZEZE_FIELD(tagTALVEXParkSpaceInfo, udwRemainSpace, "RemainingParkingSpaceNum", UInt32),
    ZEZE_FIELD(tagTALVEXParkSpaceInfo, udwReservedSpace, "ReservedParkingSpaceNum", UInt32),
    ZEZE_FIELD(tagTALVEXParkSpaceInfo, udwRemainReservedSpace, "RemainingReservedParkingSpaceNum",
               UInt32),
};
constexpr ZezeTable kSpace{kSpaceFields, sizeof(tagTALVEXParkSpaceInfo)};
constexpr ZezeField kShiftFields[] = {
    ZEZE_FIELD(tagTALVEXParkShiftInfo, szName, "Name", Text),
    ZEZE_FIELD(tagTALVEXParkShiftInfo, udwAmount, "Amount", UInt32),
};
constexpr ZezeTable kShift{kShiftFields, sizeof(tagTALVEXParkShiftInfo)};
struct Command {
  uint32_t command;
};
constexpr ZezeField kCommandFields[] = {ZEZE_FIELD(Command, command, "Command", UInt32)};
constexpr ZezeTable kCommand{kCommandFields, sizeof(Command)};
constexpr ZezeField kPlateCheckFields[] = {
    ZEZE_FIELD(tagTALVEXPlateCheckResult, udwIsWhiteList, "IsWhiteList", UInt32),
    ZEZE_FIELD(tagTALVEXPlateCheckResult, udwIsBlackList, "IsBlackList", UInt32),
    ZEZE_FIELD(tagTALVEXPlateCheckResult, udwParkingTime, "ParkingTime", UInt32),
};
constexpr ZezeTable kPlateCheck{kPlateCheckFields, sizeof(tagTALVEXPlateCheckResult)};
using Pass = tagstTALVEXPassRecordInfo;
constexpr ZezeField kPassFields[] = {
    ZEZE_FIELD(Pass, udwRecordID, "RecordID", UInt32),
    ZEZE_FIELD(Pass, szPlateNo, "PlateNo", Text),
    ZEZE_FIELD(Pass, szName, "Name", Text),
    ZEZE_FIELD(Pass, udwVehicleType, "VehicleType", UInt32),
    ZEZE_FIELD(Pass, udwVehicleColor, "VehicleColor", UInt32),
    ZEZE_FIELD(Pass, udwIsBlackList, "IsBlackList", UInt32),
    ZEZE_FIELD(Pass, udwIsWhiteList, "IsWhiteList", UInt32),
    ZEZE_FIELD(Pass, szParkingLotName, "ParkingLotName", Text),
    ZEZE_FIELD(Pass, udwCrossDirection, "CrossDirection", UInt32),
    ZEZE_FIELD(Pass, udwPassTime, "PassTime", UInt32),
    ZEZE_FIELD(Pass, szEntranceName, "EntranceName", Text),
};
constexpr ZezeTable kPass{kPassFields, sizeof(Pass)};
constexpr ZezeField kPassPageFields[] = {
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwOffset, "Offset", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPassPage{kPassPageFields, sizeof(tagTALVEXQueryResultInfo)};
// A plate check: the caller's plate text, whatever its length.
struct PlateCheckSent {
  const char *plate;
  uint32_t type;
};
constexpr ZezeField kPlateCheckSentFields[] = {
    ZEZE_FIELD(PlateCheckSent, plate, "PlateNo", TextRef),
    ZEZE_FIELD(PlateCheckSent, type, "Type", UInt32),
};
constexpr ZezeTable kPlateCheckSent{kPlateCheckSentFields, sizeof(PlateCheckSent)};
constexpr ZezeField kMatchFields[] = {
    ZEZE_FIELD(tagTALVEXManualMatchReq, udwEnterID, "EnterID", UInt32),
    ZEZE_FIELD(tagTALVEXManualMatchReq, udwExitID, "ExitID", UInt32),
};
constexpr ZezeTable kMatch{kMatchFields, sizeof(tagTALVEXManualMatchReq)};

// A list's fill of one record by `table`.
template <class T>
auto fillBy(const ZezeTable &table) {
  return [&table](const cJSON *e, T &rec) { zezeRead(e, table, rec); };
}

// A list present in `obj` fills at most the record's sections and writes
// back how many it filled; an absent one leaves both as they were.
void readSections(const cJSON *obj, const char *name, uint32_t &num,
                  tagTALVEXParkTimeSection (&list)[TALVEX_PARK_SECTIONS_MAX]) {
  const cJSON *array = zezeMember(obj, name);
  if (!cJSON_IsArray(array)) return;
  readBoundedList(array, num, list, TALVEX_PARK_SECTIONS_MAX,
                  fillBy<tagTALVEXParkTimeSection>(kSection));
}

void readLetThrough(const cJSON *lane, const char *name, tagTALVEXParkLetThrough &rule) {
  const cJSON *obj = zezeMember(lane, name);
  if (!cJSON_IsObject(obj)) return;
  zezeRead(obj, kLetThrough, rule);
  readSections(obj, "TimeSectionList", rule.udwNum, rule.astSection);
}

void readLane(const cJSON *e, tagTALVEXParkLaneInfo &lane) {
  zezeRead(e, kLane, lane);
  readSections(e, "EnableTimeSectionList", lane.udwSectionNum, lane.astEnableSection);
  readLetThrough(e, "TempVehicleLetThrough", lane.stTempLetThrough);
  readLetThrough(e, "RegularVehicleLetThrough", lane.stRegularLetThrough);
  zezeRead(e, kLaneDevNum, lane);
  const cJSON *ids = zezeMember(e, "DevIDList");
  if (cJSON_IsArray(ids)) {
    lane.udwDevNum = zezeReadNumbers(ids, lane.audwDevID,
                                     std::min<uint32_t>(lane.udwDevNum, TALVEX_PARK_LANE_DEVS_MAX));
  }
}

// ---- pass records and plate checks ----------------------------------------

// Moves a picture decoded into a buffer of its own (`decoded`) into the
// caller's, whose room is `room` bytes: the bytes and their closing NUL
// when they fit, else nothing and Size 0. The caller keeps its pointer.
void placePicture(tagTALVEXFileInfo &decoded, tagTALVEXFileInfo &caller, uint32_t room,
                  const char *function) {
  unsigned char *const buffer = caller.Data;
  caller = decoded;
  caller.Data = buffer;
  if (decoded.Data != nullptr) {
    if (static_cast<uint64_t>(decoded.Size) + 1 <= room) {
      std::memcpy(buffer, decoded.Data, decoded.Size);
      buffer[decoded.Size] = 0;
    } else {
      SDK_LOG_AS(4, function, "Image larger than its buffer, Size : %u, room : %u", decoded.Size,
                 room);
      caller.Size = 0;
    }
  }
  releasePictureData(decoded);
}

// One side (entry or exit) of a plate check, parsed into a copy whose pictures get buffers
// of their own, then placed into the caller's record within its buffers.
template <class Side, class Parse>
void readCheckSide(const cJSON *data, const char *key, Side *side, Parse parse, const char *missing,
                   const char *function) {
  const cJSON *object = zezeMember(data, key);
  if (object == nullptr || side == nullptr) {
    SDK_LOG_AS(4, function, "%s", missing);
    return;
  }
  if (side->PlateImage.Data == nullptr || side->VehicleImage.Data == nullptr) {
    SDK_LOG_AS(4, function, "Image  memory  is NULL ");
    return;
  }
  Side copy = *side;
  copy.PlateImage.Data = nullptr;
  copy.VehicleImage.Data = nullptr;
  const uint32_t plateRoom = side->PlateImage.Size;
  const uint32_t vehicleRoom = side->VehicleImage.Size;
  tagTALVEXFileInfo &plate = side->PlateImage;
  tagTALVEXFileInfo &vehicle = side->VehicleImage;
  unsigned char *const plateBuffer = plate.Data;
  unsigned char *const vehicleBuffer = vehicle.Data;
  parse(object, &copy);
  *side = copy;
  plate.Data = plateBuffer;
  vehicle.Data = vehicleBuffer;
  plate.Size = plateRoom;
  vehicle.Size = vehicleRoom;
  placePicture(copy.PlateImage, plate, plateRoom, function);
  placePicture(copy.VehicleImage, vehicle, vehicleRoom, function);
}

void readPlateCheck(const cJSON *data, tagTALVEXPlateCheckResult &result, const char *function) {
  zezeRead(data, kPlateCheck, result);
  readCheckSide(data, "EnterInfo", result.pstEnterInfo, parseEntrJsonInfo,
                "parse Enter Info Failed ,EnterInfo Jason is NULL or EntrInfo memory is NULL ",
                function);
  readCheckSide(data, "ExitInfo", result.pstExitInfo, parseExitJsonInfo,
                "parse Exit Info Failed ,ExitInfo Jason is NULL or ExitInfo memory is NULL",
                function);
}

void readPassRecord(const cJSON *e, tagstTALVEXPassRecordInfo &r) {
  zezeRead(e, kPass, r);
  if (const cJSON *plate = zezeMember(e, "PlateImage")) {
    if (parsePlateVehImage(plate, &r.stPlateImage) != 0) {
      SDK_LOG_AS(4, "findPassRecordList", "parse Plate Image infomation fail");
    }
  }
}

}  // namespace

int32_t CSmartZEZE::getParkInfoList(tagTALVEXParkLotList *pstParkList) {
  if (pstParkList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/ParkingLots"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kLotList, *pstParkList);
  const cJSON *array = zezeMember(reply.data, "ParkingLotInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "pJsParkingLotInfoList Pointer is NULL");
    return kZezeOk;
  }
  readBoundedList(array, pstParkList->udwNum, pstParkList->astParkList, TALVEX_PARK_LOTS_MAX,
                  fillBy<Lot>(kLot));
  if (pstParkList->udwNum == 0) SDK_LOG(4, "get ParkingLot Info List Num  is 0");
  return kZezeOk;
}

int32_t CSmartZEZE::getParkEntranceInfoList(uint32_t udwParkID,
                                            tagTALVEXParkEntranceList *pstEntranceList) {
  if (pstEntranceList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc = zezeRun(*this,
                             {__func__,
                              ZezeVerb::Get,
                              parkPath("/ZEZE/V1.0/ParkingLots/%u/Entrances", udwParkID),
                              {},
                              kZezePathShort},
                             reply);
  if (rc != kZezeOk) return rc;
  uint32_t &num = pstEntranceList->udwNum;
  zezeRead(reply.data, kEntranceList, *pstEntranceList);
  if (num > TALVEX_PARK_ENTRANCES_MAX) num = TALVEX_PARK_ENTRANCES_MAX;
  const cJSON *array = zezeMember(reply.data, "ParkingLotEntranceInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "pJsParkingLotEntranceInfoList Pointer is NULL");
    return kZezeOk;
  }
  // The count stays the device's (capped): a shorter array fills fewer.
  uint32_t filled = num;
  readBoundedList(array, filled, pstEntranceList->astEntranceList, TALVEX_PARK_ENTRANCES_MAX,
                  fillBy<tagTALVEXParkEntranceInfo>(kEntrance));
  if (filled == 0) SDK_LOG(4, "ParkingLot Entrance Info List Num is 0");
  return kZezeOk;
}

int32_t CSmartZEZE::getParkLaneInfoList(tagTALVEXParkLaneQuery *pstLaneQuery,
                                        tagTALVEXParkLaneList *pstLaneList) {
  if (pstLaneQuery == nullptr || pstLaneList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc = zezeRun(*this,
                             {__func__,
                              ZezeVerb::Get,
                              parkPath("/ZEZE/V1.0/ParkingLots/%u/Entrances/%u/Lanes",
                                       pstLaneQuery->udwParkID, pstLaneQuery->udwEntranceID),
                              {},
                              kZezePathShort},
                             reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kLaneList, *pstLaneList);
  const cJSON *array = zezeMember(reply.data, "VehicleLaneInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "Vehicle Lane Info List pointer is NULL");
    pstLaneList->udwNum = 0;
    return kNoLaneList;
  }
  readBoundedList(array, pstLaneList->udwNum, pstLaneList->astLaneList, TALVEX_PARK_LANES_MAX,
                  readLane);
  return kZezeOk;
}

int32_t CSmartZEZE::getEntrLaneInfo(tagTALVEXParkOperatorLanes *pstEntrLaneInfo) {
  if (pstEntrLaneInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, "/ZEZE/V1.0/ParkingLots/Operators/Lanes", {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kOperatorLanes, *pstEntrLaneInfo);
  const cJSON *lanes = zezeMember(reply.data, "VehicleLaneList");
  if (!cJSON_IsObject(lanes)) return kZezeOk;
  zezeRead(lanes, kOperatorLaneNum, *pstEntrLaneInfo);
  const cJSON *array = zezeMember(lanes, "VehicleLaneInfoList");
  if (cJSON_IsArray(array)) {
    readBoundedList(array, pstEntrLaneInfo->udwNum, pstEntrLaneInfo->astLaneList,
                    TALVEX_PARK_LANES_MAX, readLane);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::getRmnSpace(uint32_t udwParkID, tagTALVEXParkSpaceInfo *pstSpaceInfo) {
  if (pstSpaceInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__,
               ZezeVerb::Get,
               parkPath("/ZEZE/V1.0/ParkingLots/%u/Statistics/ParkingSpaceInfo", udwParkID),
               {},
               kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kSpace, *pstSpaceInfo);
  return kZezeOk;
}

int32_t CSmartZEZE::getShiftInfo(tagTALVEXParkShiftInfo *pstShiftInfo) {
  if (pstShiftInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, "/ZEZE/V1.0/ParkingLots/Operators/WorkShift", {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kShift, *pstShiftInfo);
  return kZezeOk;
}

int32_t CSmartZEZE::setShift() {
  return zezeRun(
      *this,
      {__func__, ZezeVerb::Put, "/ZEZE/V1.0/ParkingLots/Operators/WorkShift", {}, kZezePathShort});
}

int32_t CSmartZEZE::issueGateInfo(uint32_t udwLaneID, uint32_t udwCommand) {
  cJSON *body = zezeWrite(kCommand, Command{udwCommand});
  return zezeRun(*this,
                 {__func__, ZezeVerb::Post,
                  parkPath("/ZEZE/V1.0/ParkingLots/Entrances/Lanes/%u/GateControl", udwLaneID),
                  zezePrint(body), kZezePathShort});
}

}  // namespace ns_RirIRE

namespace ns_RirIRE {

int32_t CSmartZEZE::findPassRecordList(tagTALVEXQueryConditionList *pstQueryCond,
                                       tagTALVEXQueryResultInfo *pstResultInfo,
                                       std::list<tagstTALVEXPassRecordInfo> &lstPassRecord) {
  if (pstQueryCond == nullptr || pstResultInfo == nullptr) return kZezeInvalidParam;
  std::string body;
  int32_t rc = pacsQueryBody(__func__, pacsQuery(*pstQueryCond), PacsQueryLayout::PageNumList,
                             "QueryInfos", nullptr, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(*this,
               {__func__, ZezeVerb::Post, "/ZEZE/V1.0/ParkingLots/Vehicles/PassRecords", body,
                kZezePathShort},
               reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPassPage, *pstResultInfo);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "findPassRecordList, get record num is 0 ");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "PassRecordInfoList");
  if (!cJSON_IsArray(array)) return kZezeOk;
  // The records appended follow the elements present, never the count alone.
  pstResultInfo->udwNum = std::min(pstResultInfo->udwNum, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = array->child;
       e != nullptr && i < pstResultInfo->udwNum && lstPassRecord.size() < kZezeListCap;
       e = e->next, ++i) {
    tagstTALVEXPassRecordInfo r{};
    readPassRecord(e, r);
    lstPassRecord.push_back(r);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::getVehSnapImage(uint32_t udwPassRecordID, tagTALVEXFileInfo *pstVehicleImage) {
  if (pstVehicleImage == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__,
       ZezeVerb::Get,
       parkPath("/ZEZE/V1.0/ParkingLots/Vehicles/PassRecords/%u/VehicleImage", udwPassRecordID),
       {},
       kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const cJSON *image = zezeMember(reply.data, "VehicleImage");
  if (!cJSON_IsObject(image)) {
    SDK_LOG(4, "parse pJsVehicleImage infomation fail\xef\xbc\x8c Vehicle Image is NULL");
    return kZezeNoResult;
  }
  // A buffer of the caller's holds what its Size says; without one the
  // picture gets a buffer of its own, handed over with the record.
  tagTALVEXFileInfo decoded = *pstVehicleImage;
  decoded.Data = nullptr;
  if (parsePlateVehImage(image, &decoded) != 0) {
    SDK_LOG(4, "parse vehicle Image infomation fail");
  }
  if (pstVehicleImage->Data == nullptr) {
    *pstVehicleImage = decoded;
  } else {
    placePicture(decoded, *pstVehicleImage, pstVehicleImage->Size, __func__);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::setEntrExitRecordInfo(uint32_t udwPassRecordID, const char *szPlateNo,
                                          uint32_t udwType,
                                          tagTALVEXPlateCheckResult *pstPlateCheckResult) {
  if (szPlateNo == nullptr || pstPlateCheckResult == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kPlateCheckSent, PlateCheckSent{szPlateNo, udwType});
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       parkPath("/ZEZE/V1.0/ParkingLots/Vehicles/PassRecords/%u/PlateCheck", udwPassRecordID),
       zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  readPlateCheck(reply.data, *pstPlateCheckResult, __func__);
  return kZezeOk;
}

int32_t CSmartZEZE::manCmpEntrExitData(tagTALVEXManualMatchReq *pstMatchReq,
                                       tagTALVEXPlateCheckResult *pstPlateCheckResult) {
  if (pstMatchReq == nullptr || pstPlateCheckResult == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kMatch, *pstMatchReq);
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, "/ZEZE/V1.0/ParkingLots/Vehicles/PassRecords/ManualMatching",
       zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  readPlateCheck(reply.data, *pstPlateCheckResult, __func__);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeParking() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kSection", &kSection},
      {"kLetThrough", &kLetThrough},
      {"kLane", &kLane},
      {"kLaneDevNum", &kLaneDevNum},
      {"kLot", &kLot},
      {"kEntrance", &kEntrance},
      {"kLotList", &kLotList},
      {"kEntranceList", &kEntranceList},
      {"kLaneList", &kLaneList},
      {"kOperatorLanes", &kOperatorLanes},
      {"kOperatorLaneNum", &kOperatorLaneNum},
      {"kSpace", &kSpace},
      {"kShift", &kShift},
      {"kCommand", &kCommand},
      {"kPlateCheck", &kPlateCheck},
      {"kPass", &kPass},
      {"kPassPage", &kPassPage},
      {"kPlateCheckSent", &kPlateCheckSent},
      {"kMatch", &kMatch},
  };
  return kAll;
}

}  // namespace ns_RirIRE
