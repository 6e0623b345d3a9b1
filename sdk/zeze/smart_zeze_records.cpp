// Smart family: face, person, non-motor-vehicle and vehicle pass records
// (one page by offset, or the records after a record ID), and the single
// pictures of face and vehicle passes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_face_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/zeze_event_parse.h"
#include "sdk/zeze/zeze_face_parse.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_person_parse.h"
#include "sdk/zeze/zeze_record_release.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kNeedMore = 130;
constexpr int32_t kNoPicture = 210;

// Face pictures of a face pass go through two work buffers of 1 MiB.
constexpr uint32_t kFaceWorkBuffer = 1048576;
// Person and non-motor-vehicle pictures: at most 8 MiB each.
constexpr uint32_t kPassPictureMax = 8388608;
// Plate and vehicle pictures of a vehicle pass: a text below 1 MiB.
constexpr uint32_t kVehiclePassText = 1048575;

// ---- query bodies -----------------------------------------------------------

// "Limit", "SinceID", "Num", "Direction" and at most 48 conditions.
int32_t queryBodyV30(const char *function, const tagTALVEXQueryConditionListV30 &q,
                     const PacsAlarmNaming &naming, std::string &body) {
  cJSON *array = cJSON_CreateArray();
  const PacsQuery conditions{q.udwNum, q.astQueryInfoList, q.udwLimit, 0};
  const int32_t rc = pacsConditionArray(function, conditions, &naming, array);
  if (rc != 0) {
    cJSON_Delete(array);
    return rc;
  }
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "Limit", q.udwLimit);
  cJSON_AddNumberToObject(o, "SinceID", q.udwSinceID);
  cJSON_AddNumberToObject(o, "Num", q.udwNum);
  cJSON_AddNumberToObject(o, "Direction", q.udwDirection);
  cJSON_AddItemToObject(o, "QueryInfos", array);
  body = zezePrint(o);
  return 0;
}

int32_t queryBody(const char *function, const tagTALVEXQueryConditionList &q,
                  const PacsAlarmNaming *naming, std::string &body) {
  return pacsQueryBody(function, pacsQuery(q), PacsQueryLayout::PageNumList, "QueryInfos", naming,
                       body);
}

// ---- pictures ---------------------------------------------------------------

// "Name", "Size" and "URL"; with `maxText` not 0, the picture's text of
// "Size" characters decoded into a buffer of its own (new[]): a text longer
// than `maxText` is not decoded and leaves size 0.
void readPicture(const cJSON *o, tagTALVEXFileInfo &pic, uint32_t maxText, const char *function) {
  GetString(o, "Name", pic.Name, sizeof pic.Name);
  GetUINT32(o, "Size", pic.Size);
  GetString(o, "URL", pic.URL, sizeof pic.URL);
  if (maxText == 0 || pic.Size == 0) return;
  if (pic.Size > maxText) {
    SDK_LOG_AS(4, function, "Picture over limit, Size : %u", pic.Size);
    pic.Size = 0;
    return;
  }
  std::vector<unsigned char> bytes;
  const PictureText rc = decodePictureData(o, pic.Size, maxText, maxText, bytes);
  pic.Size = 0;
  if (rc != PictureText::kOk) return;
  if (storePictureData(pic, bytes)) pic.Size = static_cast<uint32_t>(bytes.size());
}

// ---- face pass records ------------------------------------------------------

void readFaceAttr(const cJSON *o, tagTALVEXFaceAttrInfo &a) {
  GetUINT32(o, "Gender", a.udwGender);
  GetUINT32(o, "AgeRange", a.udwAgeRange);
  GetUINT32(o, "GlassFlag", a.udwGlassFlag);
  GetUINT32(o, "GlassesStyle", a.udwGlassesStyle);
  GetUINT32(o, "MaskFlag", a.udwMaskFlag);
  GetFloat(o, "Temperature", a.fTemperature);
}

void readPersonAttr(const cJSON *o, tagTALVEXPersonAttrInfo &a, bool temperature) {
  GetUINT32(o, "Gender", a.udwGender);
  GetUINT32(o, "AgeRange", a.udwAgeRange);
  GetUINT32(o, "SleevesLength", a.udwSleevesLength);
  GetUINT32(o, "CoatColor", a.udwCoatColor);
  GetUINT32(o, "TrousersLength", a.udwTrousersLength);
  GetUINT32(o, "TrousersColor", a.udwTrousersColor);
  GetUINT32(o, "BodyToward", a.udwBodyToward);
  GetUINT32(o, "ShoesTubeLength", a.udwShoesTubeLength);
  GetUINT32(o, "HairLength", a.udwHairLength);
  GetUINT32(o, "BagFlag", a.udwBagFlag);
  if (temperature) GetFloat(o, "Temperature", a.fTemperature);
}

struct FaceSearchLines {
  const char *noCompare;
  const char *memberImage;    // a format with the code
  const char *snapshotImage;  // a format with the code
};

const FaceSearchLines kPagedLines{"findFaceAlarmLogList fail, CompareInfo Data is NULL",
                                  "Parse Face Alarm Log  Member Image Info failed",
                                  "Parse Face Alarm Log  Snapshot Image Info failed"};
const FaceSearchLines kV30Lines{"CompareInfo Data is NULL",
                                "Parse Face Alarm Log  Member Image Info failed, retcode: %d",
                                "Parse Face Alarm Log  Snapshot Image Info failed, retcode: %d"};

struct FaceWork {
  std::vector<char> text;
  std::vector<unsigned char> data;
};

// One face pass into a cleared record; on failure the caller releases it.
int32_t readFaceRecord(const char *function, const cJSON *e, FaceWork &work, bool paged,
                       const FaceSearchLines &lines, tagstTALVEXFaceRecordSnapshotInfo &r) {
  GetUINT32(e, "RecordID", r.RecordID);
  GetUINT32(e, "ChannelID", r.ChannelID);
  GetUINT32(e, "Type", r.Type);
  GetUINT32(e, "PassingTime", r.PassingTime);
  GetString(e, "ChannelName", r.ChannelName, sizeof r.ChannelName);
  const cJSON *compare = cJSON_GetObjectItem(e, "CompareInfo");
  if (!cJSON_IsObject(compare)) {
    SDK_LOG_AS(4, function, "%s", lines.noCompare);
    return kZezeJsonError;
  }
  GetUINT32(compare, "Similarity", r.Similarity);
  if (const cJSON *member = cJSON_GetObjectItem(compare, "MemberInfo")) {
    int32_t rc = parseFaceMemberBasicInfo(member, &r.MemberInfo);
    if (rc != 0) {
      SDK_LOG_AS(4, function, "Parse Face Alarm Log  Member Basic Info failed, retcode: %d", rc);
      return rc;
    }
    rc = parseFaceMemberImageInfo(member, work.text.data(), work.data.data(), kFaceWorkBuffer,
                                  &r.MemberInfo);
    if (rc != 0) {
      SDK_LOG_AS(4, function, lines.memberImage, rc);
      return rc;
    }
  }
  const cJSON *snapshot = cJSON_GetObjectItem(compare, "SnapshotImage");
  if (snapshot == nullptr) {
    SDK_LOG_AS(4, function, "Get Snapshot Image  failed, SnapshotImage is null");
    return kZezeJsonError;
  }
  const int32_t rc = parseSnapshotImageInfo(snapshot, work.text.data(), work.data.data(),
                                            kFaceWorkBuffer, &r.SnapshotImage);
  if (rc != 0 && rc != kNoPicture) {
    SDK_LOG_AS(4, function, lines.snapshotImage, rc);
    return rc;
  }
  if (!paged) return 0;
  try {
    if (const cJSON *person = cJSON_GetObjectItem(compare, "PersonInfo")) {
      r.PersonInfo = new tagTALVEXPersonInfo{};
      parsePersonInfo(person, r.PersonInfo);
    }
    if (const cJSON *face = cJSON_GetObjectItem(compare, "FaceAttr")) {
      r.FaceAttr = new tagTALVEXFaceAttrInfo{};
      readFaceAttr(face, *r.FaceAttr);
    }
    if (const cJSON *body = cJSON_GetObjectItem(compare, "PersonAttr")) {
      r.PersonAttr = new tagTALVEXPersonAttrInfo{};
      readPersonAttr(body, *r.PersonAttr, true);
    }
  } catch (const std::bad_alloc &) {
    return kZezeNoMemory;
  }
  return 0;
}

// Reads the first `n` elements into the list; a failing record is dropped
// with what it owned, the ones before stay.
int32_t readFaceRecords(const char *function, const cJSON *array, size_t n, bool paged,
                        const FaceSearchLines &lines,
                        std::list<tagstTALVEXFaceRecordSnapshotInfo> &out) {
  FaceWork work;
  try {
    work.text.assign(kFaceWorkBuffer, '\0');
    work.data.assign(kFaceWorkBuffer, 0);
  } catch (const std::bad_alloc &) {
    return kZezeNoMemory;
  }
  size_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n && out.size() < kZezeListCap;
       e = e->next, ++i) {
    tagstTALVEXFaceRecordSnapshotInfo r{};
    const int32_t rc = readFaceRecord(function, e, work, paged, lines, r);
    if (rc != 0) {
      releaseZezeRecord(&r);
      return rc;
    }
    out.push_back(r);
  }
  return 0;
}

// ---- vehicle pass records ---------------------------------------------------

void readVehicleRecord(const cJSON *e, const char *plateMember, tagstTALVEXVehicleRcordInfo &r) {
  GetUINT32(e, "RecordID", r.RecordID);
  GetUINT32(e, "ChannelID", r.ChannelID);
  GetUINT32(e, "PassingTime", r.PassingTime);
  GetString(e, "ChannelName", r.ChannelName, sizeof r.ChannelName);
  if (const cJSON *m = cJSON_GetObjectItem(e, "MonitorAlarmInfo")) {
    GetUINT32(m, "MonitorReason", r.MonitorAlarmInfo.MonitorReason);
    GetUINT32(m, "MonitorAlarmType", r.MonitorAlarmInfo.MonitorAlarmType);
    GetUINT32(m, "MemberID", r.MonitorAlarmInfo.MemberID);
  }
  if (const cJSON *p = cJSON_GetObjectItem(e, "PlateAttr")) {
    GetString(p, plateMember, r.PlateAttr.Plate, sizeof r.PlateAttr.Plate);
    GetUINT32(p, "Color", r.PlateAttr.Color);
    GetUINT32(p, "Type", r.PlateAttr.Type);
  }
  if (const cJSON *v = cJSON_GetObjectItem(e, "VehicleAttr")) {
    GetUINT32(v, "Type", r.VehicleAttr.Type);
    GetUINT32(v, "Color", r.VehicleAttr.Color);
    GetFloat(v, "SpeedValue", r.VehicleAttr.SpeedValue);
    GetUINT32(v, "SpeedUnit", r.VehicleAttr.SpeedUnit);
    GetUINT32(v, "SpeedType", r.VehicleAttr.SpeedType);
    GetUINT32(v, "ImageDirection", r.VehicleAttr.ImageDirection);
    GetString(v, "VehicleBrand", r.VehicleAttr.VehicleBrand, sizeof r.VehicleAttr.VehicleBrand);
  }
  if (const cJSON *p = cJSON_GetObjectItem(e, "PlateImage")) {
    uint32_t announced = 0;
    GetUINT32(p, "Size", announced);
    SDK_LOG(4, "Get PlateImage Size finish, PlateImage Size : %u", announced);
    readPicture(p, r.PlateImage, kVehiclePassText, "getVehicleRecordList");
  }
  if (const cJSON *v = cJSON_GetObjectItem(e, "VehicleImage")) {
    readPicture(v, r.VehicleImage, kVehiclePassText, "getVehicleRecordList");
    SDK_LOG(4, "Get VehicleImage Size finish, VehicleImage Size : %d",
            static_cast<int>(r.VehicleImage.Size));
  }
  if (const cJSON *p = cJSON_GetObjectItem(e, "PanoImage")) {
    readPicture(p, r.PanoImage, 0, "getVehicleRecordList");
    SDK_LOG(4, "Get PanoImage Size finish, PanoImage Size : %d,URL:%s",
            static_cast<int>(r.PanoImage.Size), r.PanoImage.URL);
  }
}

void appendVehicleRecords(const cJSON *array, size_t n, const char *plateMember,
                          std::list<tagstTALVEXVehicleRcordInfo> &out) {
  size_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n && out.size() < kZezeListCap;
       e = e->next, ++i) {
    tagstTALVEXVehicleRcordInfo r{};
    readVehicleRecord(e, plateMember, r);
    out.push_back(r);
  }
}

// ---- person and non-motor-vehicle pass records ------------------------------

void readPersonPass(const cJSON *e, tagTALVEXPersonPassRecord &r) {
  GetUINT32(e, "RecordID", r.udwRecordID);
  GetUINT32(e, "PassingTime", r.udwPassingTime);
  GetString(e, "ChannelName", r.szChannelName, sizeof r.szChannelName);
  if (const cJSON *f = cJSON_GetObjectItem(e, "FaceAttr")) readFaceAttr(f, r.stFaceAttr);
  if (const cJSON *p = cJSON_GetObjectItem(e, "PersonAttr"))
    readPersonAttr(p, r.stPersonAttr, true);
  if (const cJSON *p = cJSON_GetObjectItem(e, "FaceImage")) {
    readPicture(p, r.stFaceImage, base64TextLength(kPassPictureMax), "findPersonRecordList");
    SDK_LOG_AS(4, "findPersonRecordList", "Get FaceImage Size finish, FaceImage Size : %d",
               static_cast<int>(r.stFaceImage.Size));
  }
  if (const cJSON *p = cJSON_GetObjectItem(e, "PersonImage")) {
    readPicture(p, r.stPersonImage, base64TextLength(kPassPictureMax), "findPersonRecordList");
    SDK_LOG_AS(4, "findPersonRecordList", "Get PersonImage Size finish, PersonImage Size : %d",
               static_cast<int>(r.stPersonImage.Size));
  }
  if (const cJSON *p = cJSON_GetObjectItem(e, "PanoImage")) {
    readPicture(p, r.stPanoImage, 0, "findPersonRecordList");
    SDK_LOG_AS(4, "findPersonRecordList", "Get PanoImage Size finish, PanoImage Size : %d",
               static_cast<int>(r.stPanoImage.Size));
  }
}

void readNonVehPass(const cJSON *e, tagTALVEXNonMotorVehRecord &r) {
  GetUINT32(e, "RecordID", r.udwRecordID);
  GetUINT32(e, "PassingTime", r.udwPassingTime);
  GetString(e, "ChannelName", r.szChannelName, sizeof r.szChannelName);
  if (const cJSON *v = cJSON_GetObjectItem(e, "NonMotorVehicleInfo")) {
    tagTALVEXNonMotorVehInfo &info = r.stNonMotorVehicleInfo;
    GetUINT32(v, "ID", info.udwID);
    GetString(v, "Position", info.szPosition, sizeof info.szPosition);
    GetUINT32(v, "SmallPicAttachIndex", info.udwSmallPicAttachIndex);
    GetUINT32(v, "LargePicAttachIndex", info.udwLargePicAttachIndex);
    if (const cJSON *a = cJSON_GetObjectItem(v, "AttributeInfo")) {
      GetUINT32(a, "SpeedType", info.stAttributeInfo.udwSpeedType);
      GetUINT32(a, "ImageDirection", info.stAttributeInfo.udwImageDirection);
      GetUINT32(a, "NonVehicleType", info.stAttributeInfo.udwNonVehicleType);
    }
    GetUINT32(v, "PersonOnNoVehicleNum", info.udwPersonNum);
    const cJSON *riders = cJSON_GetObjectItem(v, "PersonOnNoVehicleInfoList");
    if (cJSON_IsArray(riders)) {
      // The array is sized by the riders present, never by the count alone.
      info.udwPersonNum = std::min(info.udwPersonNum, arrayLength(riders));
      if (info.udwPersonNum > 0) {
        info.pstPersonList = new (std::nothrow) tagTALVEXPersonAttrInfo[info.udwPersonNum]{};
        if (info.pstPersonList == nullptr) {
          info.udwPersonNum = 0;
        } else {
          uint32_t i = 0;
          for (const cJSON *p = riders->child; p != nullptr && i < info.udwPersonNum;
               p = p->next, ++i)
            readPersonAttr(p, info.pstPersonList[i], false);
        }
      }
    }
  }
  if (const cJSON *p = cJSON_GetObjectItem(e, "NoMotorVehicleImage")) {
    readPicture(p, r.stVehicleImage, base64TextLength(kPassPictureMax), "findNonVehRecordList");
    SDK_LOG_AS(4, "findNonVehRecordList",
               "Get NoMotorVehicleImage Size finish, NoMotorVehicleImage Size : %d",
               static_cast<int>(r.stVehicleImage.Size));
  }
  if (const cJSON *p = cJSON_GetObjectItem(e, "PanoImage")) {
    readPicture(p, r.stPanoImage, 0, "findNonVehRecordList");
    SDK_LOG_AS(4, "findNonVehRecordList", "Get PanoImage Size finish, PanoImage Size : %d",
               static_cast<int>(r.stPanoImage.Size));
  }
}

// One page of person or non-motor-vehicle passes.
template <class Rec, class Read>
int32_t findPassPage(CZezeBase &family, const char *function, const char *path,
                     const char *arrayName, const char *noNum, tagTALVEXQueryConditionList *query,
                     tagTALVEXQueryResultInfo *result, std::list<Rec> &out, Read read) {
  if (query == nullptr || result == nullptr) return kZezeInvalidParam;
  std::string body;
  int32_t rc = queryBody(function, *query, nullptr, body);
  // The caller's count is lowered to the conditions the record holds.
  if (query->dwNum > TALVEX_MAX_QUERY_CONDITIONS) query->dwNum = TALVEX_MAX_QUERY_CONDITIONS;
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(family, {function, ZezeVerb::Post, path, body, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Total", result->udwTotal);
  GetUINT32(reply.data, "Offset", result->udwOffset);
  GetUINT32(reply.data, "Num", result->udwNum);
  if (result->udwNum == 0) {
    SDK_LOG_AS(4, function, "%s", noNum);
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, arrayName);
  if (!cJSON_IsArray(array)) return kZezeOk;
  result->udwNum = std::min(result->udwNum, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = array->child;
       e != nullptr && i < result->udwNum && out.size() < kZezeListCap; e = e->next, ++i) {
    Rec r{};
    read(e, r);
    out.push_back(r);
  }
  return kZezeOk;
}

}  // namespace

int32_t smartGetImageFileInfo(CZezeBase &family, const char *function, const std::string &path,
                              int32_t limit, tagTALVEXFileInfo &file) {
  const uint32_t capacity = file.Size;
  CZezeReply reply;
  int32_t rc = zezeRun(family, {function, ZezeVerb::Get, path, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetString(reply.data, "Name", file.Name, sizeof file.Name);
  GetUINT32(reply.data, "Size", file.Size);
  SDK_LOG_AS(4, function, "Get Image Size finish, Image Size : %u", file.Size);
  const uint32_t maxText = limit > 0 ? static_cast<uint32_t>(limit) : 0;
  if (file.Size == 0 || file.Size >= maxText) {
    SDK_LOG_AS(4, function, "Get ImageInfo size = %u is not correct ", file.Size);
    return kZezeFailed;
  }
  std::vector<unsigned char> bytes;
  if (decodePictureData(reply.data, file.Size, maxText, maxText, bytes) == PictureText::kNoMemory)
    return kZezeNoMemory;
  file.Size = static_cast<uint32_t>(bytes.size());
  if (file.Size <= capacity && file.Data != nullptr) {
    std::memset(file.Data, 0, capacity);
    if (!bytes.empty()) std::memcpy(file.Data, bytes.data(), bytes.size());
    return kZezeOk;
  }
  SDK_LOG_AS(4, function, "Get ImageInfo, need more memory, pcData size: %u, image size: %u",
             capacity, file.Size);
  return kNeedMore;
}

int32_t CSmartZEZE::getFaceRecordLogList(std::list<tagstTALVEXFaceRecordSnapshotInfo> &lstRecord,
                                         tagTALVEXQueryConditionList *pstQueryCond,
                                         tagTALVEXQueryResultInfo *pstResultInfo) {
  if (pstQueryCond == nullptr || pstResultInfo == nullptr) return kZezeInvalidParam;
  static const PacsAlarmNaming kNaming{
      "findFaceAlarmLogList fail,enType is invaild,retcode: %d",
      "findFaceAlarmLogList fail,enSubType is invaild,retcode: %d"};
  std::string body;
  int32_t rc = queryBody(__func__, *pstQueryCond, &kNaming, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(*this,
               {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Smart/Face/PassRecord", body, kZezePathShort},
               reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Total", pstResultInfo->udwTotal);
  if (pstResultInfo->udwTotal == 0) {
    SDK_LOG(4, "findFaceAlarmLogList, Get total num fail");
    return kZezeNoResult;
  }
  GetUINT32(reply.data, "Num", pstResultInfo->udwNum);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "findFaceAlarmLogList, Get real row fail");
    return kZezeNoResult;
  }
  GetUINT32(reply.data, "Offset", pstResultInfo->udwOffset);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "FacePassRecordInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "findFaceAlarmLogList, Get alarm log data fail");
    return kZezeJsonError;
  }
  if (arrayLength(array) == 0) {
    SDK_LOG(4, "findFaceAlarmLogList, Get alarm log size fail");
    return kZezeNoResult;
  }
  // Every element of the page, whatever "Num" says.
  return readFaceRecords(__func__, array, arrayLength(array), true, kPagedLines, lstRecord);
}

int32_t CSmartZEZE::getFaceRecordLogList_V30(
    std::list<tagstTALVEXFaceRecordSnapshotInfo> &lstRecord,
    tagTALVEXQueryConditionListV30 *pstQueryCond) {
  if (pstQueryCond == nullptr) return kZezeInvalidParam;
  static const PacsAlarmNaming kNaming{"get Alarm Describes fail,enType is invaild,retcode: %d",
                                       "get Alarm Describes fail,enSubType is invaild,retcode: %d"};
  std::string body;
  int32_t rc = queryBodyV30(__func__, *pstQueryCond, kNaming, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Smart/Face/PassRecordEx", body, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  int32_t count = 0;
  GetINT32(reply.data, "Num", count);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "FacePassRecordInfoList");
  if (count <= 0 || !cJSON_IsArray(array)) {
    SDK_LOG(4, "dwSize: %d,pJsAlarmLogs: %p", count,
            static_cast<const void *>(cJSON_IsArray(array) ? array : nullptr));
    return kZezeOk;
  }
  const size_t n = std::min<size_t>(static_cast<size_t>(count), arrayLength(array));
  return readFaceRecords(__func__, array, n, false, kV30Lines, lstRecord);
}

int32_t CSmartZEZE::getFaceRecordImageInfo(uint32_t udwRecordID, uint32_t udwType,
                                           tagTALVEXFileInfo *pstFileInfo) {
  if (pstFileInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path,
                "/ZEZE/V1.0/Smart/Face/Recognition/PassRecord/%u/FaceImage?Type=%u", udwRecordID,
                udwType);
  return smartGetImageFileInfo(*this, __func__, path, 1048576, *pstFileInfo);
}

int32_t CSmartZEZE::findPersonRecordList(tagTALVEXQueryConditionList *pstQueryCond,
                                         tagTALVEXQueryResultInfo *pstResultInfo,
                                         std::list<tagTALVEXPersonPassRecord> &lstRecord) {
  return findPassPage(*this, __func__, "/ZEZE/V1.0/Smart/Person/PassRecord",
                      "PersonPassRecordInfoList", "findPersonRecordList, Get Num is 0",
                      pstQueryCond, pstResultInfo, lstRecord, readPersonPass);
}

int32_t CSmartZEZE::findNonVehRecordList(tagTALVEXQueryConditionList *pstQueryCond,
                                         tagTALVEXQueryResultInfo *pstResultInfo,
                                         std::list<tagTALVEXNonMotorVehRecord> &lstRecord) {
  return findPassPage(*this, __func__, "/ZEZE/V1.0/Smart/NonMotorVehicle/PassRecord",
                      "NonMotorVehicleRecordList", "findNonVehRecordList, Get Num is 0",
                      pstQueryCond, pstResultInfo, lstRecord, readNonVehPass);
}

int32_t CSmartZEZE::getVehicleRecordList(std::list<tagstTALVEXVehicleRcordInfo> &lstRecord,
                                         tagTALVEXQueryConditionList *pstQueryCond,
                                         tagTALVEXQueryResultInfo *pstResultInfo) {
  if (pstQueryCond == nullptr || pstResultInfo == nullptr) return kZezeInvalidParam;
  static const PacsAlarmNaming kNaming{
      "findVehicleRecordInfoList fail,enType is invaild,retcode: %d",
      "findVehicleRecordInfoList fail,enSubType is invaild,retcode: %d"};
  std::string body;
  int32_t rc = queryBody(__func__, *pstQueryCond, &kNaming, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Smart/Vehicle/PassRecord", body, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Total", pstResultInfo->udwTotal);
  if (pstResultInfo->udwTotal == 0) {
    SDK_LOG(4, "getVehicleRecordList, Get total num fail");
    return kZezeNoResult;
  }
  GetUINT32(reply.data, "Num", pstResultInfo->udwNum);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "getVehicleRecordList, Get real row fail");
    return kZezeNoResult;
  }
  GetUINT32(reply.data, "Offset", pstResultInfo->udwOffset);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "VehicleRecognitionRecordDetailInfoList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getVehicleRecordList, Get alarm log data fail");
    return kZezeJsonError;
  }
  if (arrayLength(array) == 0) {
    SDK_LOG(4, "getVehicleRecordList, Get alarm log size fail");
    return kZezeNoResult;
  }
  appendVehicleRecords(array, arrayLength(array), "PlateNo", lstRecord);
  return kZezeOk;
}

int32_t CSmartZEZE::getVehicleRecordList_V30(std::list<tagstTALVEXVehicleRcordInfo> &lstRecord,
                                             tagTALVEXQueryConditionListV30 *pstQueryCond) {
  if (pstQueryCond == nullptr) return kZezeInvalidParam;
  const char *path = "/ZEZE/V1.0/Smart/Vehicle/PassRecordEx";
  // The path goes into the naming lines through a format of their own.
  static const PacsAlarmNaming kNaming{
      "get VehicleRecordList_V30 fail,enType is invaild,retcode: %d, url: "
      "/ZEZE/V1.0/Smart/Vehicle/PassRecordEx",
      "get VehicleRecordList_V30 fail,enSubType is invaild,retcode: %d, url: "
      "/ZEZE/V1.0/Smart/Vehicle/PassRecordEx"};
  std::string body;
  int32_t rc = queryBodyV30(__func__, *pstQueryCond, kNaming, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Post, path, body, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  int32_t count = 0;
  GetINT32(reply.data, "Num", count);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "VehiclePassRecordInfoList");
  if (count <= 0 || !cJSON_IsArray(array)) return kZezeOk;
  appendVehicleRecords(array, std::min<size_t>(static_cast<size_t>(count), arrayLength(array)),
                       "Plate", lstRecord);
  return kZezeOk;
}

int32_t CSmartZEZE::getVehicleRecordImageInfo(uint32_t udwRecordID,
                                              tagTALVEXFileInfo *pstFileInfo) {
  if (pstFileInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path,
                "/ZEZE/V1.0/Smart/Vehicle/Recognition/PassRecord/%u/VehicleImage", udwRecordID);
  return smartGetImageFileInfo(*this, __func__, path, 8388608, *pstFileInfo);
}

}  // namespace ns_RirIRE
