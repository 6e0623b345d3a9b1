// Smart family: vehicle libraries, the vehicles of a library (paged, in
// batches with their pictures, one by one) and vehicles assigned to a
// library or taken out of it.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_vehicle_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_picture_budget.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// A vehicle picture below 2 MiB; its text and 1032 per vehicle at most 4 MiB
// in all. A larger picture is refused before anything is sent rather than
// left out of the body unnoticed.
constexpr uint32_t kVehiclePictureMax = 2097151;
constexpr size_t kVehicleCost = 1032;
constexpr size_t kVehicleBatchMax = 4194304;
constexpr ZezePictureLimits kVehicleLimits{kVehiclePictureMax, kZezeInvalidParam, kVehicleCost,
                                           kVehicleBatchMax, 111};

using Vehicle = tagstTALVEXVehicleDetailInfo;
constexpr ZezeField kPlateFields[] = {
    ZEZE_FIELD(tagstTALVEXVehiclePlateAttr, szPlate, "Plate", Text),
    ZEZE_FIELD(tagstTALVEXVehiclePlateAttr, udwColor, "Color", UInt32),
    ZEZE_FIELD(tagstTALVEXVehiclePlateAttr, udwType, "Type", UInt32),
};
constexpr ZezeTable kPlate{kPlateFields, sizeof(tagstTALVEXVehiclePlateAttr)};
// A vehicle object: these, its attributes with the picture, then the tail.
constexpr ZezeField kVehicleHeadFields[] = {
    ZEZE_FIELD(Vehicle, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Vehicle, udwID, "ID", UInt32),
    ZEZE_OBJECT(Vehicle, stPlateAttr, "PlateAttr", kPlate),
};
constexpr ZezeTable kVehicleHead{kVehicleHeadFields, sizeof(Vehicle)};
constexpr ZezeField kVehicleColorFields[] = {
    ZEZE_FIELD(tagstTALVEXVehicleLibAttr, udwColor, "Color", UInt32),
};
constexpr ZezeTable kVehicleColor{kVehicleColorFields, sizeof(tagstTALVEXVehicleLibAttr)};
constexpr ZezeField kImageHeadFields[] = {
    ZEZE_FIELD(tagTALVEXFileInfo, Name, "Name", Text),
    ZEZE_FIELD(tagTALVEXFileInfo, URL, "URL", Text),
};
constexpr ZezeTable kImageHead{kImageHeadFields, sizeof(tagTALVEXFileInfo)};
constexpr ZezeField kVehicleTailFields[] = {
    ZEZE_FIELD(Vehicle, bIsMonitored, "IsMonitored", Flag),
    ZEZE_FIELD(Vehicle, udwLibNum, "DatabaseNum", UInt32),
};
constexpr ZezeTable kVehicleTail{kVehicleTailFields, sizeof(Vehicle)};

// A vehicle of a reply; its picture's text is read on its own.
constexpr ZezeField kImageFields[] = {
    ZEZE_FIELD(tagTALVEXFileInfo, Name, "Name", Text),
    ZEZE_FIELD(tagTALVEXFileInfo, URL, "URL", Text),
    ZEZE_FIELD(tagTALVEXFileInfo, Size, "Size", UInt32),
};
constexpr ZezeTable kImage{kImageFields, sizeof(tagTALVEXFileInfo)};
constexpr ZezeField kVehicleAttrFields[] = {
    ZEZE_FIELD(tagstTALVEXVehicleLibAttr, udwColor, "Color", UInt32),
    ZEZE_OBJECT(tagstTALVEXVehicleLibAttr, stVehicleImage, "VehicleImage", kImage),
};
constexpr ZezeTable kVehicleAttr{kVehicleAttrFields, sizeof(tagstTALVEXVehicleLibAttr)};
constexpr ZezeField kVehicleFields[] = {
    ZEZE_FIELD(Vehicle, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Vehicle, udwID, "ID", UInt32),
    ZEZE_OBJECT(Vehicle, stPlateAttr, "PlateAttr", kPlate),
    ZEZE_OBJECT(Vehicle, stVehicleAttr, "VehicleAttr", kVehicleAttr),
    ZEZE_FIELD(Vehicle, bIsMonitored, "IsMonitored", Flag),
    ZEZE_FIELD(Vehicle, udwLibNum, "BelongLibNum", UInt32),
    ZEZE_NUMBERS(Vehicle, audwLibIDList, udwLibNum, "BelongLibIDList", "BelongLibNum"),
};
constexpr ZezeTable kVehicle{kVehicleFields, sizeof(Vehicle)};

constexpr ZezeField kVehicleListFields[] = {
    ZEZE_FIELD(tagTALVEXVehicleList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kVehicleList{kVehicleListFields, sizeof(tagTALVEXVehicleList)};
constexpr ZezeField kVehicleIDListFields[] = {
    ZEZE_FIELD(tagTALVEXVehicleIDList, udwNum, "VehicleNum", UInt32),
};
constexpr ZezeTable kVehicleIDList{kVehicleIDListFields, sizeof(tagTALVEXVehicleIDList)};
constexpr ZezeField kBatchNumFields[] = {
    ZEZE_FIELD(tagTALVEXBatchOperateList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kBatchNum{kBatchNumFields, sizeof(tagTALVEXBatchOperateList)};
constexpr ZezeField kPageFields[] = {
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwOffset, "Offset", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPage{kPageFields, sizeof(tagTALVEXQueryResultInfo)};

using Lib = tagTALVEXLibInfo;
constexpr ZezeField kLibFields[] = {
    ZEZE_FIELD(Lib, udwID, "ID", UInt32),
    ZEZE_FIELD(Lib, szName, "Name", Text),
    ZEZE_FIELD(Lib, bIsMonitored, "IsMonitored", Flag),
    ZEZE_FIELD(Lib, udwMemberNum, "VehicleNum", UInt32),
    ZEZE_FIELD(Lib, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kLib{kLibFields, sizeof(Lib)};
constexpr ZezeField kLibChangeFields[] = {
    ZEZE_FIELD(Lib, udwID, "ID", UInt32),
    ZEZE_FIELD(Lib, szName, "Name", Text),
    ZEZE_FIELD(Lib, udwMemberNum, "VehicleNum", UInt32),
    ZEZE_FIELD(Lib, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kLibChange{kLibChangeFields, sizeof(Lib)};
// A new library: its ID and count, "IsMonitored" as true or false, its name.
constexpr ZezeField kLibNewFields[] = {
    ZEZE_FIELD(Lib, udwID, "ID", UInt32),
    ZEZE_FIELD(Lib, udwMemberNum, "VehicleNum", UInt32),
    ZEZE_FIELD(Lib, bIsMonitored, "IsMonitored", Bool),
    ZEZE_FIELD(Lib, szName, "Name", Text),
};
constexpr ZezeTable kLibNew{kLibNewFields, sizeof(Lib)};
struct LibDelete {
  bool vehiclesToo;
};
constexpr ZezeField kLibDeleteFields[] = {
    ZEZE_FIELD(LibDelete, vehiclesToo, "IsDeleteVehicle", Bool),
};
constexpr ZezeTable kLibDelete{kLibDeleteFields, sizeof(LibDelete)};
constexpr ZezeField kLibIDFields[] = {
    ZEZE_FIELD(Lib, udwID, "ID", UInt32),
};
constexpr ZezeTable kLibID{kLibIDFields, sizeof(Lib)};
constexpr ZezeField kLibListFields[] = {
    ZEZE_FIELD(tagTALVEXLibInfoList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kLibList{kLibListFields, sizeof(tagTALVEXLibInfoList)};

struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};

std::string libPath(const char *format, uint32_t a, uint32_t b = 0) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, a, b);
  return path;
}

// The rest of an element of "VehicleInfoList" after its head; the picture's
// code (102, logged under `name`) when it is too large.
int32_t addVehicleTail(cJSON *o, const tagstTALVEXVehicleDetailInfo &v, ZezePictureBudget &budget,
                       const char *name) {
  cJSON *attr = zezeWrite(kVehicleColor, v.stVehicleAttr);
  zezeAttach(o, "VehicleAttr", attr);
  const tagTALVEXFileInfo &pic = v.stVehicleAttr.stVehicleImage;
  cJSON *image = zezeWrite(kImageHead, pic);
  zezeAttach(attr, "VehicleImage", image);
  if (budget.tooLarge(pic.Size)) {
    SDK_LOG_AS(4, name, "Vehicle Image Data size = %u over limit", pic.Size);
    return kZezeInvalidParam;
  }
  int32_t rc = zezeAddPictureText(image, budget, pic);
  if (rc != 0) return rc;
  zezeWriteFields(o, kVehicleTail, &v);
  if (v.udwLibNum != 0) {
    // The record holds 48 library IDs; a larger count sends those 48.
    smartAddIDArray(o, "DatabaseIDList", v.audwLibIDList,
                    std::min<uint32_t>(v.udwLibNum, TALVEX_VEHICLE_LIB_IDS_MAX));
  }
  return budget.closeItem();
}

struct VehicleBatch {
  const char *name;
  ZezeVerb verb;
  const char *tooBig;       // logged with the total when the body would be too large
  const char *resultArray;  // the reply's result list
  const char *noArray;      // logged when it is missing
  SmartBatchMembers members;
};

const VehicleBatch kAddVehicles{
    "addVehicleMemberList",
    ZezeVerb::Post,
    "Add Vehicle Member List fail, Total Member Data too big, udwDataSize : %u ",
    "VehicleList",
    "addVehicleMemberList is NULL",
    SmartBatchMembers::SeqCodeVehicleID};
const VehicleBatch kModifyVehicles{
    "modifyVehicleMemberInfo",
    ZezeVerb::Put,
    "modify Vehicle Member Info fail, Total Member Data too big, udwDataSize : %u ",
    "VehicleList",
    "modifyVehicleMemberInfo is NULL",
    SmartBatchMembers::SeqCodeVehicleID};
const VehicleBatch kDeleteVehicles{
    "deleteVehicleMemberList",
    ZezeVerb::Delete,
    "delete Vehicle Member List fail, Total Member Data too big, udwDataSize : %u ",
    "ResultList",
    "deleteFaceAndVehicleMemberList  is NULL",
    SmartBatchMembers::CodeID};

int32_t runVehicleBatch(CZezeBase &family, const VehicleBatch &b, uint32_t libID,
                        const tagTALVEXVehicleList &vehicles, tagTALVEXBatchOperateList &results) {
  cJSON *body = zezeWrite(kVehicleList, vehicles);
  const uint32_t sent = vehicles.pstVehicleList != nullptr ? vehicles.udwNum : 0;
  // Each vehicle's head is written with the list; the rest of it, its
  // picture first, goes into its object one vehicle after the other.
  cJSON *list = zezeWriteArray(kVehicleHead, vehicles.pstVehicleList, sent);
  zezeAttach(body, "VehicleInfoList", list);
  ZezePictureBudget budget(kVehicleLimits);
  uint32_t i = 0;
  for (cJSON *o = list->child; o != nullptr; o = o->next, ++i) {
    const int32_t rc = addVehicleTail(o, vehicles.pstVehicleList[i], budget, b.name);
    if (rc != 0) {
      if (rc == budget.limits().totalCode)
        SDK_LOG_AS(4, b.name, b.tooBig, static_cast<uint32_t>(budget.total()));
      cJSON_Delete(body);
      return rc;
    }
  }
  CZezeReply reply;
  const int rc = zezeRun(family,
                         {b.name, b.verb, libPath("/ZEZE/V1.0/VehicleLibraries/%u/Vehicle", libID),
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kBatchNum, results);
  if (results.udwNum == 0) return kZezeOk;
  const cJSON *array = zezeMember(reply.data, b.resultArray);
  if (!cJSON_IsArray(array)) {
    SDK_LOG_AS(4, b.name, "%s", b.noArray);
    return kZezeNoResult;
  }
  // The count keeps the device's "Num"; entries stop at the vehicles sent.
  smartFillBatch(array, results.udwNum, sent, results, b.members);
  return kZezeOk;
}

// Reads one vehicle of a library; the picture is decoded into a buffer of
// its own (new[]) that the record owns.
int32_t parseVehicleMemberInfo(const cJSON *e, tagstTALVEXVehicleDetailInfo *v) {
  if (e == nullptr || v == nullptr) {
    SDK_LOG(4, "parseVehicleMemberInfo fail, pJsMemberInfo is NULL or pstMemberInfo is NULL");
    return kZezeJsonError;
  }
  // The record is a cleared one: its picture has no data of its own yet.
  zezeRead(e, kVehicle, *v);
  const cJSON *attr = zezeMember(e, "VehicleAttr");
  if (cJSON_IsObject(attr)) {
    const cJSON *image = zezeMember(attr, "VehicleImage");
    if (cJSON_IsObject(image)) {
      tagTALVEXFileInfo &pic = v->stVehicleAttr.stVehicleImage;
      if (pic.Size != 0) {
        // Pictures of a library are below 2 MiB; a longer text is not
        // decoded and leaves the picture without data.
        std::vector<unsigned char> bytes;
        const PictureText got = decodePictureData(
            image, pic.Size, base64TextLength(kFilePictureLimit), kFilePictureLimit, bytes);
        pic.Size = 0;
        if (got == PictureText::kOk && storePictureData(pic, bytes))
          pic.Size = static_cast<uint32_t>(bytes.size());
      }
    }
  }
  return kZezeOk;
}

int32_t runAssign(CZezeBase &family, const char *name, ZezeVerb verb, uint32_t libID,
                  const tagTALVEXVehicleIDList &ids, tagTALVEXBatchOperateList &results,
                  const char *noResult) {
  cJSON *body = zezeWrite(kVehicleIDList, ids);
  const uint32_t sent = ids.pudwIDList != nullptr ? ids.udwNum : 0;
  smartAddIDArray(body, "VehicleIDList", ids.pudwIDList, sent);
  CZezeReply reply;
  const int rc =
      zezeRun(family,
              {name, verb, libPath("/ZEZE/V1.0/VehicleLibraries/%u/Vehicle/Assign", libID),
               zezePrint(body), kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kBatchNum, results);
  if (results.udwNum == 0) return kZezeOk;
  const cJSON *array = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(array)) {
    SDK_LOG_AS(4, name, "%s", noResult);
    return kZezeJsonError;
  }
  smartFillBatch(array, results.udwNum, sent, results, SmartBatchMembers::CodeID);
  return kZezeOk;
}

}  // namespace

int32_t CSmartZEZE::getVehicleLibList(std::list<tagTALVEXLibInfo> &lstLibInfo) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/VehicleLibraries/BasicInfo", {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  Count count{};
  zezeRead(reply.data, kCount, count);
  const uint32_t num = count.num;
  if (num == 0) {
    SDK_LOG(4, "getAllVehicleDBInfo faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "VehicleLibList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getAllVehicleDBInfo List is NULL,");
    return kZezeNothingFound;
  }
  const uint32_t n = std::min(num, arrayLength(array));
  uint32_t j = 0;
  for (const cJSON *e = array->child; e != nullptr && j < n && lstLibInfo.size() < kZezeListCap;
       e = e->next, ++j) {
    tagTALVEXLibInfo lib{};
    zezeRead(e, kLib, lib);
    lstLibInfo.push_back(lib);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::addVehicleLibInfo(tagTALVEXLibInfo *pstLibInfo) {
  if (pstLibInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kLibNew, *pstLibInfo);
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/VehicleLibraries/BasicInfo",
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kLibID, *pstLibInfo);
  return kZezeOk;
}

int32_t CSmartZEZE::modifyVehicleLibInfo(tagTALVEXLibInfoList *pstLibList) {
  if (pstLibList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kLibList, *pstLibList);
  zezeAttach(body, "VehicleLibList",
             zezeWriteArray(kLibChange, pstLibList->pstLibList, pstLibList->udwNum));
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/VehicleLibraries/BasicInfo",
                         zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::deleteVehicleLibInfo(uint32_t udwLibID, bool *pbDeleteVehicle) {
  if (pbDeleteVehicle == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kLibDelete, LibDelete{*pbDeleteVehicle});
  return zezeRun(*this,
                 {__func__, ZezeVerb::Delete, libPath("/ZEZE/V1.0/VehicleLibraries/%u", udwLibID),
                  zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::getVehicleMemberDetailList(uint32_t udwLibID,
                                               std::list<tagstTALVEXVehicleDetailInfo> &lstVehicle,
                                               tagTALVEXPagedQuery *pstQuery,
                                               tagTALVEXQueryResultInfo *pstResultInfo) {
  if (pstQuery == nullptr || pstResultInfo == nullptr) return kZezeInvalidParam;
  static const PacsAlarmNaming kNaming{
      "getVehicleMemberDetailList fail,enType is invaild,retcode: %d",
      "getVehicleMemberDetailList fail,enSubType is invaild,retcode: %d"};
  PacsQuery query = pacsQuery(*pstQuery);
  query.maxConditions = std::numeric_limits<int64_t>::max();  // every condition goes out
  std::string body;
  int32_t rc = pacsQueryBody(__func__, query, PacsQueryLayout::PageNumListIfAny, "QueryInfos",
                             &kNaming, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, libPath("/ZEZE/V1.0/VehicleLibraries/%u/Vehicle/Info", udwLibID),
       body, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPage, *pstResultInfo);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "getVehicleMemberDetailList faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "VehicleList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getVehicleMemberDetailList  is NULL");
    return kZezeNothingFound;
  }
  const uint32_t n = std::min(pstResultInfo->udwNum, arrayLength(array));
  uint32_t j = 0;
  for (const cJSON *e = array->child; e != nullptr && j < n && lstVehicle.size() < kZezeListCap;
       e = e->next, ++j) {
    tagstTALVEXVehicleDetailInfo v{};
    rc = parseVehicleMemberInfo(e, &v);
    if (rc != 0) {
      SDK_LOG(4, "Parse Vehicle Member Basic Info failed");
      releasePictureData(v.stVehicleAttr.stVehicleImage);
      return rc;
    }
    lstVehicle.push_back(v);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::addVehicleMemberList(uint32_t udwLibID, tagTALVEXVehicleList *pstVehicleList,
                                         tagTALVEXBatchOperateList *pstBatchResult) {
  if (pstVehicleList == nullptr || pstBatchResult == nullptr) return kZezeInvalidParam;
  if (pstVehicleList->udwNum == 0) {
    SDK_LOG(4, "add member fail, Add Num is zero");
    return kZezeInvalidParam;
  }
  return runVehicleBatch(*this, kAddVehicles, udwLibID, *pstVehicleList, *pstBatchResult);
}

int32_t CSmartZEZE::modifyVehicleMemberInfo(uint32_t udwLibID, tagTALVEXVehicleList *pstVehicleList,
                                            tagTALVEXBatchOperateList *pstBatchResult) {
  if (pstVehicleList == nullptr || pstBatchResult == nullptr) return kZezeInvalidParam;
  return runVehicleBatch(*this, kModifyVehicles, udwLibID, *pstVehicleList, *pstBatchResult);
}

int32_t CSmartZEZE::deleteVehicleMemberList(uint32_t udwLibID, tagTALVEXVehicleList *pstVehicleList,
                                            tagTALVEXBatchOperateList *pstBatchResult) {
  if (pstVehicleList == nullptr || pstBatchResult == nullptr) return kZezeInvalidParam;
  return runVehicleBatch(*this, kDeleteVehicles, udwLibID, *pstVehicleList, *pstBatchResult);
}

int32_t CSmartZEZE::deleteVehicleInfo(uint32_t udwLibID, uint32_t udwVehicleID) {
  CZezeReply reply;
  return zezeDeleteByHeader(
      libPath("/ZEZE/V1.0/VehicleLibraries/%u/Vehicle/%u", udwLibID, udwVehicleID), reply,
      __func__);
}

int32_t CSmartZEZE::getVehicleMemberInfo(uint32_t udwVehicleID,
                                         tagstTALVEXVehicleDetailInfo *pstVehicleInfo) {
  // The reply is not read: the caller's record may point to pictures of its
  // own, which a reader would have to replace.
  (void)pstVehicleInfo;
  return zezeRun(*this, {__func__,
                         ZezeVerb::Get,
                         libPath("/ZEZE/V1.0/VehicleLibraries/Vehicle/%u", udwVehicleID),
                         {},
                         kZezePathShort});
}

int32_t CSmartZEZE::addVehicleLibMember(uint32_t udwLibID, tagTALVEXVehicleIDList *pstVehicleIDList,
                                        tagTALVEXBatchOperateList *pstBatchResult) {
  if (pstVehicleIDList == nullptr || pstBatchResult == nullptr) return kZezeInvalidParam;
  return runAssign(*this, __func__, ZezeVerb::Post, udwLibID, *pstVehicleIDList, *pstBatchResult,
                   "addVehicleLibMember, Result is NULL");
}

int32_t CSmartZEZE::deleteVehicleLibMember(uint32_t udwLibID,
                                           tagTALVEXVehicleIDList *pstVehicleIDList,
                                           tagTALVEXBatchOperateList *pstBatchResult) {
  if (pstVehicleIDList == nullptr || pstBatchResult == nullptr) return kZezeInvalidParam;
  return runAssign(*this, __func__, ZezeVerb::Delete, udwLibID, *pstVehicleIDList, *pstBatchResult,
                   "deleteVehicleLibMember, Result is NULL");
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeVehicles() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPlate", &kPlate},
      {"kVehicleHead", &kVehicleHead},
      {"kVehicleColor", &kVehicleColor},
      {"kImageHead", &kImageHead},
      {"kVehicleTail", &kVehicleTail},
      {"kImage", &kImage},
      {"kVehicleAttr", &kVehicleAttr},
      {"kVehicle", &kVehicle},
      {"kVehicleList", &kVehicleList},
      {"kVehicleIDList", &kVehicleIDList},
      {"kBatchNum", &kBatchNum},
      {"kPage", &kPage},
      {"kLib", &kLib},
      {"kLibChange", &kLibChange},
      {"kLibNew", &kLibNew},
      {"kLibDelete", &kLibDelete},
      {"kLibID", &kLibID},
      {"kLibList", &kLibList},
      {"kCount", &kCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
