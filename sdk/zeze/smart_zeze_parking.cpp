// Smart family: the car parks of a parking controller, their entrances and
// vehicle lanes, the live space figures, the operator's lanes and work
// shift, and the gate command of a lane.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_parking_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parking_parse.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_record_release.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kNoLaneList = 101;

std::string parkPath(const char *format, uint32_t a, uint32_t b = 0) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, a, b);
  return path;
}

template <size_t N>
void readText(const cJSON *obj, const char *name, char (&field)[N]) {
  GetString(obj, name, field, static_cast<int>(N));
}

void readSection(const cJSON *e, tagTALVEXParkTimeSection &s) {
  readText(e, "Begin", s.szBegin);
  readText(e, "End", s.szEnd);
}

// A list present in `obj` fills at most the record's sections and writes
// back how many it filled; an absent one leaves both as they were.
void readSections(const cJSON *obj, const char *name, uint32_t &num,
                  tagTALVEXParkTimeSection (&list)[TALVEX_PARK_SECTIONS_MAX]) {
  const cJSON *array = cJSON_GetObjectItem(obj, name);
  if (!cJSON_IsArray(array)) return;
  readBoundedList(array, num, list, TALVEX_PARK_SECTIONS_MAX, readSection);
}

void readLetThrough(const cJSON *lane, const char *name, tagTALVEXParkLetThrough &rule) {
  const cJSON *obj = cJSON_GetObjectItem(lane, name);
  if (!cJSON_IsObject(obj)) return;
  GetUINT32(obj, "Type", rule.udwType);
  GetUINT32(obj, "Num", rule.udwNum);
  readSections(obj, "TimeSectionList", rule.udwNum, rule.astSection);
}

void readLane(const cJSON *e, tagTALVEXParkLaneInfo &lane) {
  GetUINT32(e, "VehicleLaneID", lane.udwLaneID);
  readText(e, "Name", lane.szName);
  GetUINT32(e, "Type", lane.udwType);
  GetUINT32(e, "Num", lane.udwSectionNum);
  readSections(e, "EnableTimeSectionList", lane.udwSectionNum, lane.astEnableSection);
  readLetThrough(e, "TempVehicleLetThrough", lane.stTempLetThrough);
  readLetThrough(e, "RegularVehicleLetThrough", lane.stRegularLetThrough);
  GetUINT32(e, "DevNum", lane.udwDevNum);
  const cJSON *ids = cJSON_GetObjectItem(e, "DevIDList");
  if (cJSON_IsArray(ids)) {
    readBoundedList(ids, lane.udwDevNum, lane.audwDevID, TALVEX_PARK_LANE_DEVS_MAX,
                    [](const cJSON *id, uint32_t &out) { out = GetUINT32Value(id); });
  }
}

void readLot(const cJSON *e, tagTALVEXParkLotInfo &lot) {
  GetUINT32(e, "ParkingLotID", lot.udwParkID);
  readText(e, "Name", lot.szName);
  GetUINT32(e, "TotalParkingSpaceNum", lot.udwTotalSpace);
  GetUINT32(e, "RemainingParkingSpaceNum", lot.udwRemainSpace);
  GetUINT32(e, "ReservedParkingSpaceNum", lot.udwReservedSpace);
  GetUINT32(e, "RemainingReservedParkingSpaceNum", lot.udwRemainReservedSpace);
  GetUINT32(e, "MainParkingLotID", lot.udwMainParkID);
}

void readEntrance(const cJSON *e, tagTALVEXParkEntranceInfo &entrance) {
  GetUINT32(e, "ParkingLotEntranceID", entrance.udwEntranceID);
  readText(e, "Name", entrance.szName);
  GetUINT32(e, "VehicleLaneNum", entrance.udwLaneNum);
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
  const cJSON *object = cJSON_GetObjectItem(data, key);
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
  GetUINT32(data, "IsWhiteList", result.udwIsWhiteList);
  GetUINT32(data, "IsBlackList", result.udwIsBlackList);
  GetUINT32(data, "ParkingTime", result.udwParkingTime);
  readCheckSide(data, "EnterInfo", result.pstEnterInfo, parseEntrJsonInfo,
                "parse Enter Info Failed ,EnterInfo Jason is NULL or EntrInfo memory is NULL ",
                function);
  readCheckSide(data, "ExitInfo", result.pstExitInfo, parseExitJsonInfo,
                "parse Exit Info Failed ,ExitInfo Jason is NULL or ExitInfo memory is NULL",
                function);
}

void readPassRecord(const cJSON *e, tagstTALVEXPassRecordInfo &r) {
  GetUINT32(e, "RecordID", r.udwRecordID);
  readText(e, "PlateNo", r.szPlateNo);
  readText(e, "Name", r.szName);
  GetUINT32(e, "VehicleType", r.udwVehicleType);
  GetUINT32(e, "VehicleColor", r.udwVehicleColor);
  GetUINT32(e, "IsBlackList", r.udwIsBlackList);
  GetUINT32(e, "IsWhiteList", r.udwIsWhiteList);
  readText(e, "ParkingLotName", r.szParkingLotName);
  GetUINT32(e, "CrossDirection", r.udwCrossDirection);
  GetUINT32(e, "PassTime", r.udwPassTime);
  readText(e, "EntranceName", r.szEntranceName);
  if (const cJSON *plate = cJSON_GetObjectItem(e, "PlateImage")) {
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
  GetUINT32(reply.data, "Num", pstParkList->udwNum);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "ParkingLotInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "pJsParkingLotInfoList Pointer is NULL");
    return kZezeOk;
  }
  readBoundedList(array, pstParkList->udwNum, pstParkList->astParkList, TALVEX_PARK_LOTS_MAX,
                  readLot);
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
  GetUINT32(reply.data, "Num", num);
  if (num > TALVEX_PARK_ENTRANCES_MAX) num = TALVEX_PARK_ENTRANCES_MAX;
  const cJSON *array = cJSON_GetObjectItem(reply.data, "ParkingLotEntranceInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "pJsParkingLotEntranceInfoList Pointer is NULL");
    return kZezeOk;
  }
  // The count stays the device's (capped): a shorter array fills fewer.
  uint32_t filled = num;
  readBoundedList(array, filled, pstEntranceList->astEntranceList, TALVEX_PARK_ENTRANCES_MAX,
                  readEntrance);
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
  GetUINT32(reply.data, "Num", pstLaneList->udwNum);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "VehicleLaneInfoList");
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
  GetUINT32(reply.data, "ParkingLotID", pstEntrLaneInfo->udwParkID);
  GetUINT32(reply.data, "EntranceID", pstEntrLaneInfo->udwEntranceID);
  GetUINT32(reply.data, "Num", pstEntrLaneInfo->udwNum);
  const cJSON *lanes = cJSON_GetObjectItem(reply.data, "VehicleLaneList");
  if (!cJSON_IsObject(lanes)) return kZezeOk;
  GetUINT32(lanes, "Num", pstEntrLaneInfo->udwNum);
  const cJSON *array = cJSON_GetObjectItem(lanes, "VehicleLaneInfoList");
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
  GetUINT32(reply.data, "TotalParkingSpaceNum", pstSpaceInfo->udwTotalSpace);
  GetUINT32(reply.data, "RemainingParkingSpaceNum", pstSpaceInfo->udwRemainSpace);
  GetUINT32(reply.data, "ReservedParkingSpaceNum", pstSpaceInfo->udwReservedSpace);
  GetUINT32(reply.data, "RemainingReservedParkingSpaceNum", pstSpaceInfo->udwRemainReservedSpace);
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
  readText(reply.data, "Name", pstShiftInfo->szName);
  GetUINT32(reply.data, "Amount", pstShiftInfo->udwAmount);
  return kZezeOk;
}

int32_t CSmartZEZE::setShift() {
  return zezeRun(
      *this,
      {__func__, ZezeVerb::Put, "/ZEZE/V1.0/ParkingLots/Operators/WorkShift", {}, kZezePathShort});
}

int32_t CSmartZEZE::issueGateInfo(uint32_t udwLaneID, uint32_t udwCommand) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Command", udwCommand);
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
  GetUINT32(reply.data, "Total", pstResultInfo->udwTotal);
  GetUINT32(reply.data, "Offset", pstResultInfo->udwOffset);
  GetUINT32(reply.data, "Num", pstResultInfo->udwNum);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "findPassRecordList, get record num is 0 ");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "PassRecordInfoList");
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
  const cJSON *image = cJSON_GetObjectItem(reply.data, "VehicleImage");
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "PlateNo", szPlateNo);
  cJSON_AddNumberToObject(body, "Type", udwType);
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "EnterID", pstMatchReq->udwEnterID);
  cJSON_AddNumberToObject(body, "ExitID", pstMatchReq->udwExitID);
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

}  // namespace ns_RirIRE
