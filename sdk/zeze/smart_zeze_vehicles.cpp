// Smart family: vehicle libraries, the vehicles of a library (paged, in
// batches with their pictures, one by one) and vehicles assigned to a
// library or taken out of it.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_vehicle_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_picture_budget.h"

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

std::string libPath(const char *format, uint32_t a, uint32_t b = 0) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, a, b);
  return path;
}

// One element of "VehicleInfoList"; the picture's code (102, logged under
// `name`) when it is too large.
int32_t addVehicle(cJSON *list, const tagstTALVEXVehicleDetailInfo &v, ZezePictureBudget &budget,
                   const char *name) {
  cJSON *o = cJSON_CreateObject();
  cJSON_AddItemToArray(list, o);
  cJSON_AddNumberToObject(o, "ReqSeq", v.udwReqSeq);
  cJSON_AddNumberToObject(o, "ID", v.udwID);
  cJSON *plate = cJSON_AddObjectToObject(o, "PlateAttr");
  cJSON_AddStringToObject(plate, "Plate", pacsText(v.stPlateAttr.szPlate).c_str());
  cJSON_AddNumberToObject(plate, "Color", v.stPlateAttr.udwColor);
  cJSON_AddNumberToObject(plate, "Type", v.stPlateAttr.udwType);
  cJSON *attr = cJSON_AddObjectToObject(o, "VehicleAttr");
  cJSON_AddNumberToObject(attr, "Color", v.stVehicleAttr.udwColor);
  const tagTALVEXFileInfo &pic = v.stVehicleAttr.stVehicleImage;
  cJSON *image = cJSON_AddObjectToObject(attr, "VehicleImage");
  cJSON_AddStringToObject(image, "Name", pacsText(pic.Name).c_str());
  cJSON_AddStringToObject(image, "URL", pacsText(pic.URL).c_str());
  if (budget.tooLarge(pic.Size)) {
    SDK_LOG_AS(4, name, "Vehicle Image Data size = %u over limit", pic.Size);
    return kZezeInvalidParam;
  }
  int32_t rc = zezeAddPictureText(image, budget, pic);
  if (rc != 0) return rc;
  cJSON_AddNumberToObject(o, "IsMonitored", v.bIsMonitored ? 1 : 0);
  cJSON_AddNumberToObject(o, "DatabaseNum", v.udwLibNum);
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", vehicles.udwNum);
  cJSON *list = cJSON_AddArrayToObject(body, "VehicleInfoList");
  const uint32_t sent = vehicles.pstVehicleList != nullptr ? vehicles.udwNum : 0;
  ZezePictureBudget budget(kVehicleLimits);
  for (uint32_t i = 0; i < sent; ++i) {
    const int32_t rc = addVehicle(list, vehicles.pstVehicleList[i], budget, b.name);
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
  GetUINT32(reply.data, "Num", results.udwNum);
  if (results.udwNum == 0) return kZezeOk;
  const cJSON *array = cJSON_GetObjectItem(reply.data, b.resultArray);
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
  GetUINT32(e, "ReqSeq", v->udwReqSeq);
  GetUINT32(e, "ID", v->udwID);
  const cJSON *plate = cJSON_GetObjectItem(e, "PlateAttr");
  if (cJSON_IsObject(plate)) {
    GetString(plate, "Plate", v->stPlateAttr.szPlate, sizeof v->stPlateAttr.szPlate);
    GetUINT32(plate, "Color", v->stPlateAttr.udwColor);
    GetUINT32(plate, "Type", v->stPlateAttr.udwType);
  }
  const cJSON *attr = cJSON_GetObjectItem(e, "VehicleAttr");
  if (cJSON_IsObject(attr)) {
    GetUINT32(attr, "Color", v->stVehicleAttr.udwColor);
    const cJSON *image = cJSON_GetObjectItem(attr, "VehicleImage");
    if (cJSON_IsObject(image)) {
      tagTALVEXFileInfo &pic = v->stVehicleAttr.stVehicleImage;
      GetString(image, "Name", pic.Name, sizeof pic.Name);
      GetString(image, "URL", pic.URL, sizeof pic.URL);
      GetUINT32(image, "Size", pic.Size);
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
  GetBool(e, "IsMonitored", v->bIsMonitored);
  GetUINT32(e, "BelongLibNum", v->udwLibNum);
  const cJSON *ids = cJSON_GetObjectItem(e, "BelongLibIDList");
  if (cJSON_IsArray(ids)) {
    readBoundedList(ids, v->udwLibNum, v->audwLibIDList, TALVEX_VEHICLE_LIB_IDS_MAX,
                    [](const cJSON *item, uint32_t &id) { id = GetUINT32Value(item); });
  }
  return kZezeOk;
}

int32_t runAssign(CZezeBase &family, const char *name, ZezeVerb verb, uint32_t libID,
                  const tagTALVEXVehicleIDList &ids, tagTALVEXBatchOperateList &results,
                  const char *noResult) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "VehicleNum", ids.udwNum);
  const uint32_t sent = ids.pudwIDList != nullptr ? ids.udwNum : 0;
  smartAddIDArray(body, "VehicleIDList", ids.pudwIDList, sent);
  CZezeReply reply;
  const int rc =
      zezeRun(family,
              {name, verb, libPath("/ZEZE/V1.0/VehicleLibraries/%u/Vehicle/Assign", libID),
               zezePrint(body), kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Num", results.udwNum);
  if (results.udwNum == 0) return kZezeOk;
  const cJSON *array = cJSON_GetObjectItem(reply.data, "Result");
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
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "getAllVehicleDBInfo faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "VehicleLibList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getAllVehicleDBInfo List is NULL,");
    return kZezeNothingFound;
  }
  const uint32_t n = std::min(num, arrayLength(array));
  uint32_t j = 0;
  for (const cJSON *e = array->child; e != nullptr && j < n && lstLibInfo.size() < kZezeListCap;
       e = e->next, ++j) {
    tagTALVEXLibInfo lib{};
    GetUINT32(e, "ID", lib.udwID);
    GetString(e, "Name", lib.szName, sizeof lib.szName);
    GetBool(e, "IsMonitored", lib.bIsMonitored);
    GetUINT32(e, "VehicleNum", lib.udwMemberNum);
    GetUINT32(e, "LastChange", lib.udwLastChange);
    lstLibInfo.push_back(lib);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::addVehicleLibInfo(tagTALVEXLibInfo *pstLibInfo) {
  if (pstLibInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", pstLibInfo->udwID);
  cJSON_AddNumberToObject(body, "VehicleNum", pstLibInfo->udwMemberNum);
  cJSON_AddBoolToObject(body, "IsMonitored", pstLibInfo->bIsMonitored != 0);
  cJSON_AddStringToObject(body, "Name", pacsText(pstLibInfo->szName).c_str());
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/VehicleLibraries/BasicInfo",
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "ID", pstLibInfo->udwID);
  return kZezeOk;
}

int32_t CSmartZEZE::modifyVehicleLibInfo(tagTALVEXLibInfoList *pstLibList) {
  if (pstLibList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstLibList->udwNum);
  cJSON *list = cJSON_AddArrayToObject(body, "VehicleLibList");
  for (uint32_t i = 0; pstLibList->pstLibList != nullptr && i < pstLibList->udwNum; ++i) {
    const tagTALVEXLibInfo &lib = pstLibList->pstLibList[i];
    cJSON *o = cJSON_CreateObject();
    cJSON_AddNumberToObject(o, "ID", lib.udwID);
    cJSON_AddStringToObject(o, "Name", pacsText(lib.szName).c_str());
    cJSON_AddNumberToObject(o, "VehicleNum", lib.udwMemberNum);
    cJSON_AddNumberToObject(o, "LastChange", lib.udwLastChange);
    cJSON_AddItemToArray(list, o);
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/VehicleLibraries/BasicInfo",
                         zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::deleteVehicleLibInfo(uint32_t udwLibID, bool *pbDeleteVehicle) {
  if (pbDeleteVehicle == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddBoolToObject(body, "IsDeleteVehicle", *pbDeleteVehicle);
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
  GetUINT32(reply.data, "Total", pstResultInfo->udwTotal);
  GetUINT32(reply.data, "Offset", pstResultInfo->udwOffset);
  GetUINT32(reply.data, "Num", pstResultInfo->udwNum);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "getVehicleMemberDetailList faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "VehicleList");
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

}  // namespace ns_RirIRE
