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
#include "sdk/zeze/zeze_tables.h"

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

// ---- tables -----------------------------------------------------------------

using QueryV30 = tagTALVEXQueryConditionListV30;
constexpr ZezeField kQueryV30Fields[] = {
    ZEZE_FIELD(QueryV30, udwLimit, "Limit", UInt32),
    ZEZE_FIELD(QueryV30, udwSinceID, "SinceID", UInt32),
    ZEZE_FIELD(QueryV30, udwNum, "Num", UInt32),
    ZEZE_FIELD(QueryV30, udwDirection, "Direction", UInt32),
};
constexpr ZezeTable kQueryV30{kQueryV30Fields, sizeof(QueryV30)};

// A page's counts, read together by the person and non-motor-vehicle
// searches; the face and vehicle searches read them one at a time and stop
// at a "Total" or "Num" of 0, leaving the counts after it as they were.
using Page = tagTALVEXQueryResultInfo;
constexpr ZezeField kPageFields[] = {
    ZEZE_FIELD(Page, udwTotal, "Total", UInt32),
    ZEZE_FIELD(Page, udwOffset, "Offset", UInt32),
    ZEZE_FIELD(Page, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPage{kPageFields, sizeof(Page)};
constexpr ZezeField kPageTotalFields[] = {ZEZE_FIELD(Page, udwTotal, "Total", UInt32)};
constexpr ZezeTable kPageTotal{kPageTotalFields, sizeof(Page)};
constexpr ZezeField kPageNumFields[] = {ZEZE_FIELD(Page, udwNum, "Num", UInt32)};
constexpr ZezeTable kPageNum{kPageNumFields, sizeof(Page)};
constexpr ZezeField kPageOffsetFields[] = {ZEZE_FIELD(Page, udwOffset, "Offset", UInt32)};
constexpr ZezeTable kPageOffset{kPageOffsetFields, sizeof(Page)};
// The records after a record ID: "Num" alone, a signed count.
struct CountV30 {
  int32_t num;
};
constexpr ZezeField kCountV30Fields[] = {ZEZE_FIELD(CountV30, num, "Num", Int32)};
constexpr ZezeTable kCountV30{kCountV30Fields, sizeof(CountV30)};

using Picture = tagTALVEXFileInfo;
constexpr ZezeField kPictureFields[] = {
    ZEZE_FIELD(Picture, Name, "Name", Text),
    ZEZE_FIELD(Picture, Size, "Size", UInt32),
    ZEZE_FIELD(Picture, URL, "URL", Text),
};
constexpr ZezeTable kPicture{kPictureFields, sizeof(Picture)};
// A single picture's reply has no URL.
constexpr ZezeField kImageFileFields[] = {
    ZEZE_FIELD(Picture, Name, "Name", Text),
    ZEZE_FIELD(Picture, Size, "Size", UInt32),
};
constexpr ZezeTable kImageFile{kImageFileFields, sizeof(Picture)};

using FaceAttr = tagTALVEXFaceAttrInfo;
constexpr ZezeField kFaceAttrFields[] = {
    ZEZE_FIELD(FaceAttr, udwGender, "Gender", UInt32),
    ZEZE_FIELD(FaceAttr, udwAgeRange, "AgeRange", UInt32),
    ZEZE_FIELD(FaceAttr, udwGlassFlag, "GlassFlag", UInt32),
    ZEZE_FIELD(FaceAttr, udwGlassesStyle, "GlassesStyle", UInt32),
    ZEZE_FIELD(FaceAttr, udwMaskFlag, "MaskFlag", UInt32),
    ZEZE_FIELD(FaceAttr, fTemperature, "Temperature", Float),
};
constexpr ZezeTable kFaceAttr{kFaceAttrFields, sizeof(FaceAttr)};
// The body attributes; a rider's come without the temperature.
using BodyAttr = tagTALVEXPersonAttrInfo;
constexpr ZezeField kBodyAttrFields[] = {
    ZEZE_FIELD(BodyAttr, udwGender, "Gender", UInt32),
    ZEZE_FIELD(BodyAttr, udwAgeRange, "AgeRange", UInt32),
    ZEZE_FIELD(BodyAttr, udwSleevesLength, "SleevesLength", UInt32),
    ZEZE_FIELD(BodyAttr, udwCoatColor, "CoatColor", UInt32),
    ZEZE_FIELD(BodyAttr, udwTrousersLength, "TrousersLength", UInt32),
    ZEZE_FIELD(BodyAttr, udwTrousersColor, "TrousersColor", UInt32),
    ZEZE_FIELD(BodyAttr, udwBodyToward, "BodyToward", UInt32),
    ZEZE_FIELD(BodyAttr, udwShoesTubeLength, "ShoesTubeLength", UInt32),
    ZEZE_FIELD(BodyAttr, udwHairLength, "HairLength", UInt32),
    ZEZE_FIELD(BodyAttr, udwBagFlag, "BagFlag", UInt32),
};
constexpr ZezeTable kBodyAttr{kBodyAttrFields, sizeof(BodyAttr)};
constexpr ZezeField kBodyTemperatureFields[] = {
    ZEZE_FIELD(BodyAttr, fTemperature, "Temperature", Float),
};
constexpr ZezeTable kBodyTemperature{kBodyTemperatureFields, sizeof(BodyAttr)};

using FacePass = tagstTALVEXFaceRecordSnapshotInfo;
constexpr ZezeField kFacePassFields[] = {
    ZEZE_FIELD(FacePass, RecordID, "RecordID", UInt32),
    ZEZE_FIELD(FacePass, ChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(FacePass, Type, "Type", UInt32),
    ZEZE_FIELD(FacePass, PassingTime, "PassingTime", UInt32),
    ZEZE_FIELD(FacePass, ChannelName, "ChannelName", Text),
};
constexpr ZezeTable kFacePass{kFacePassFields, sizeof(FacePass)};
// Of "CompareInfo".
constexpr ZezeField kSimilarityFields[] = {
    ZEZE_FIELD(FacePass, Similarity, "Similarity", UInt32),
};
constexpr ZezeTable kSimilarity{kSimilarityFields, sizeof(FacePass)};

using VehiclePass = tagstTALVEXVehicleRcordInfo;
// The plate: "PlateNo" in a page by offset, "Plate" in the records after a
// record ID (vehicle_pass::kPassPlate, which the pass is read by as well).
using PlateAttr = tagstTALVEXPlateAttr;
constexpr ZezeField kPlateNoFields[] = {
    ZEZE_FIELD(PlateAttr, Plate, "PlateNo", Text),
    ZEZE_FIELD(PlateAttr, Color, "Color", UInt32),
    ZEZE_FIELD(PlateAttr, Type, "Type", UInt32),
};
constexpr ZezeTable kPlateNo{kPlateNoFields, sizeof(PlateAttr)};
constexpr ZezeField kVehiclePlateNoFields[] = {
    ZEZE_OBJECT(VehiclePass, PlateAttr, "PlateAttr", kPlateNo),
};
constexpr ZezeTable kVehiclePlateNo{kVehiclePlateNoFields, sizeof(VehiclePass)};

using PersonPass = tagTALVEXPersonPassRecord;
constexpr ZezeField kPersonPassFields[] = {
    ZEZE_FIELD(PersonPass, udwRecordID, "RecordID", UInt32),
    ZEZE_FIELD(PersonPass, udwPassingTime, "PassingTime", UInt32),
    ZEZE_FIELD(PersonPass, szChannelName, "ChannelName", Text),
    ZEZE_OBJECT(PersonPass, stFaceAttr, "FaceAttr", kFaceAttr),
};
constexpr ZezeTable kPersonPass{kPersonPassFields, sizeof(PersonPass)};

using NonVehPass = tagTALVEXNonMotorVehRecord;
constexpr ZezeField kNonVehPassFields[] = {
    ZEZE_FIELD(NonVehPass, udwRecordID, "RecordID", UInt32),
    ZEZE_FIELD(NonVehPass, udwPassingTime, "PassingTime", UInt32),
    ZEZE_FIELD(NonVehPass, szChannelName, "ChannelName", Text),
};
constexpr ZezeTable kNonVehPass{kNonVehPassFields, sizeof(NonVehPass)};
using NonVehAttr = tagTALVEXNonMotorVehAttr;
constexpr ZezeField kNonVehAttrFields[] = {
    ZEZE_FIELD(NonVehAttr, udwSpeedType, "SpeedType", UInt32),
    ZEZE_FIELD(NonVehAttr, udwImageDirection, "ImageDirection", UInt32),
    ZEZE_FIELD(NonVehAttr, udwNonVehicleType, "NonVehicleType", UInt32),
};
constexpr ZezeTable kNonVehAttr{kNonVehAttrFields, sizeof(NonVehAttr)};
using NonVehInfo = tagTALVEXNonMotorVehInfo;
constexpr ZezeField kNonVehInfoFields[] = {
    ZEZE_FIELD(NonVehInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(NonVehInfo, szPosition, "Position", Text),
    ZEZE_FIELD(NonVehInfo, udwSmallPicAttachIndex, "SmallPicAttachIndex", UInt32),
    ZEZE_FIELD(NonVehInfo, udwLargePicAttachIndex, "LargePicAttachIndex", UInt32),
    ZEZE_OBJECT(NonVehInfo, stAttributeInfo, "AttributeInfo", kNonVehAttr),
    ZEZE_FIELD(NonVehInfo, udwPersonNum, "PersonOnNoVehicleNum", UInt32),
};
constexpr ZezeTable kNonVehInfo{kNonVehInfoFields, sizeof(NonVehInfo)};

// ---- query bodies -----------------------------------------------------------

// "Limit", "SinceID", "Num", "Direction" and at most 48 conditions.
int32_t queryBodyV30(const char *function, const tagTALVEXQueryConditionListV30 &q,
                     const PacsAlarmNaming &naming, std::string &body) {
  cJSON *o = zezeWrite(kQueryV30, q);
  const PacsQuery conditions{q.udwNum, q.astQueryInfoList, q.udwLimit, 0};
  const int32_t rc =
      pacsConditionArray(function, conditions, &naming, zezeAddArray(o, "QueryInfos"));
  if (rc != 0) {
    cJSON_Delete(o);
    return rc;
  }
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
  zezeRead(o, kPicture, pic);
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

// The body attributes of a pass with its temperature.
void readPersonAttr(const cJSON *o, tagTALVEXPersonAttrInfo &a) {
  zezeRead(o, kBodyAttr, a);
  zezeRead(o, kBodyTemperature, a);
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
  zezeRead(e, kFacePass, r);
  const cJSON *compare = zezeMember(e, "CompareInfo");
  if (!cJSON_IsObject(compare)) {
    SDK_LOG_AS(4, function, "%s", lines.noCompare);
    return kZezeJsonError;
  }
  zezeRead(compare, kSimilarity, r);
  if (const cJSON *member = zezeMember(compare, "MemberInfo")) {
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
  const cJSON *snapshot = zezeMember(compare, "SnapshotImage");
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
    if (const cJSON *person = zezeMember(compare, "PersonInfo")) {
      r.PersonInfo = new tagTALVEXPersonInfo{};
      parsePersonInfo(person, r.PersonInfo);
    }
    if (const cJSON *face = zezeMember(compare, "FaceAttr")) {
      r.FaceAttr = new tagTALVEXFaceAttrInfo{};
      zezeRead(face, kFaceAttr, *r.FaceAttr);
    }
    if (const cJSON *body = zezeMember(compare, "PersonAttr")) {
      r.PersonAttr = new tagTALVEXPersonAttrInfo{};
      readPersonAttr(body, *r.PersonAttr);
    }
  } catch (const std::bad_alloc &) {
    return kZezeNoMemory;
  }
  return 0;
}

// The list fill of the face searches: the work buffers, made for the first
// record, serve every record of the reply; a failing record is released
// with what it owned and ends the list, the ones before stay.
auto faceFill(const char *function, FaceWork &work, bool paged, const FaceSearchLines &lines) {
  return [function, &work, paged, &lines](const cJSON *e, tagstTALVEXFaceRecordSnapshotInfo &r) {
    if (work.text.empty()) {
      try {
        work.text.assign(kFaceWorkBuffer, '\0');
        work.data.assign(kFaceWorkBuffer, 0);
      } catch (const std::bad_alloc &) {
        work = {};
        return static_cast<int32_t>(kZezeNoMemory);
      }
    }
    const int32_t rc = readFaceRecord(function, e, work, paged, lines, r);
    if (rc != 0) releaseZezeRecord(&r);
    return rc;
  };
}

// ---- vehicle pass records ---------------------------------------------------

// `plate`: the table of the plate's member (kVehiclePlateNo or
// vehicle_pass::kPassPlate).
void readVehicleRecord(const cJSON *e, const ZezeTable &plate, tagstTALVEXVehicleRcordInfo &r) {
  zezeRead(e, vehicle_pass::kPass, r);
  zezeRead(e, plate, r);
  if (const cJSON *p = zezeMember(e, "PlateImage")) {
    uint32_t announced = 0;
    zezeReadNumber(p, "Size", announced);
    SDK_LOG(4, "Get PlateImage Size finish, PlateImage Size : %u", announced);
    readPicture(p, r.PlateImage, kVehiclePassText, "getVehicleRecordList");
  }
  if (const cJSON *v = zezeMember(e, "VehicleImage")) {
    readPicture(v, r.VehicleImage, kVehiclePassText, "getVehicleRecordList");
    SDK_LOG(4, "Get VehicleImage Size finish, VehicleImage Size : %d",
            static_cast<int>(r.VehicleImage.Size));
  }
  if (const cJSON *p = zezeMember(e, "PanoImage")) {
    readPicture(p, r.PanoImage, 0, "getVehicleRecordList");
    SDK_LOG(4, "Get PanoImage Size finish, PanoImage Size : %d,URL:%s",
            static_cast<int>(r.PanoImage.Size), r.PanoImage.URL);
  }
}

auto vehicleFill(const ZezeTable &plate) {
  return [&plate](const cJSON *e, tagstTALVEXVehicleRcordInfo &r) {
    readVehicleRecord(e, plate, r);
    return 0;
  };
}

// ---- person and non-motor-vehicle pass records ------------------------------

void readPersonPass(const cJSON *e, tagTALVEXPersonPassRecord &r) {
  zezeRead(e, kPersonPass, r);
  if (const cJSON *p = zezeMember(e, "PersonAttr")) readPersonAttr(p, r.stPersonAttr);
  if (const cJSON *p = zezeMember(e, "FaceImage")) {
    readPicture(p, r.stFaceImage, base64TextLength(kPassPictureMax), "findPersonRecordList");
    SDK_LOG_AS(4, "findPersonRecordList", "Get FaceImage Size finish, FaceImage Size : %d",
               static_cast<int>(r.stFaceImage.Size));
  }
  if (const cJSON *p = zezeMember(e, "PersonImage")) {
    readPicture(p, r.stPersonImage, base64TextLength(kPassPictureMax), "findPersonRecordList");
    SDK_LOG_AS(4, "findPersonRecordList", "Get PersonImage Size finish, PersonImage Size : %d",
               static_cast<int>(r.stPersonImage.Size));
  }
  if (const cJSON *p = zezeMember(e, "PanoImage")) {
    readPicture(p, r.stPanoImage, 0, "findPersonRecordList");
    SDK_LOG_AS(4, "findPersonRecordList", "Get PanoImage Size finish, PanoImage Size : %d",
               static_cast<int>(r.stPanoImage.Size));
  }
}

void readNonVehPass(const cJSON *e, tagTALVEXNonMotorVehRecord &r) {
  zezeRead(e, kNonVehPass, r);
  if (const cJSON *v = zezeMember(e, "NonMotorVehicleInfo")) {
    tagTALVEXNonMotorVehInfo &info = r.stNonMotorVehicleInfo;
    zezeRead(v, kNonVehInfo, info);
    const cJSON *riders = zezeMember(v, "PersonOnNoVehicleInfoList");
    if (cJSON_IsArray(riders)) {
      // The array is sized by the riders present, never by the count alone.
      info.udwPersonNum = std::min(info.udwPersonNum, arrayLength(riders));
      if (info.udwPersonNum > 0) {
        info.pstPersonList = new (std::nothrow) tagTALVEXPersonAttrInfo[info.udwPersonNum]{};
        if (info.pstPersonList == nullptr) {
          info.udwPersonNum = 0;
        } else {
          // A rider's attributes come without the temperature.
          zezeReadArray(riders, kBodyAttr, info.pstPersonList, info.udwPersonNum);
        }
      }
    }
  }
  if (const cJSON *p = zezeMember(e, "NoMotorVehicleImage")) {
    readPicture(p, r.stVehicleImage, base64TextLength(kPassPictureMax), "findNonVehRecordList");
    SDK_LOG_AS(4, "findNonVehRecordList",
               "Get NoMotorVehicleImage Size finish, NoMotorVehicleImage Size : %d",
               static_cast<int>(r.stVehicleImage.Size));
  }
  if (const cJSON *p = zezeMember(e, "PanoImage")) {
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
  zezeRead(reply.data, kPage, *result);
  if (result->udwNum == 0) {
    SDK_LOG_AS(4, function, "%s", noNum);
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, arrayName);
  if (!cJSON_IsArray(array)) return kZezeOk;
  // "Num" as the device sent it (an unsigned number) bounds the records
  // appended, and they follow the elements present, never the count alone.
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

// The records after a record ID, once the caller has seen a "Num" above 0:
// at most that many of the list's elements; 0 also when the list is missing.
template <class Rec, class Fill>
int32_t readV30List(const char *function, const cJSON *data, const char *arrayName,
                    std::list<Rec> &out, Fill fill) {
  const ZezeListSpec spec{arrayName, kZezeOk, nullptr, kZezeOk, nullptr, "Num"};
  return zezeReadList(function, data, spec, out, fill);
}

}  // namespace

int32_t smartGetImageFileInfo(CZezeBase &family, const char *function, const std::string &path,
                              int32_t limit, tagTALVEXFileInfo &file) {
  const uint32_t capacity = file.Size;
  CZezeReply reply;
  int32_t rc = zezeRun(family, {function, ZezeVerb::Get, path, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kImageFile, file);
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
  zezeRead(reply.data, kPageTotal, *pstResultInfo);
  if (pstResultInfo->udwTotal == 0) {
    SDK_LOG(4, "findFaceAlarmLogList, Get total num fail");
    return kZezeNoResult;
  }
  zezeRead(reply.data, kPageNum, *pstResultInfo);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "findFaceAlarmLogList, Get real row fail");
    return kZezeNoResult;
  }
  zezeRead(reply.data, kPageOffset, *pstResultInfo);
  // Every element of the page, whatever "Num" says.
  static const ZezeListSpec kList{"FacePassRecordInfoList", kZezeJsonError,
                                  "findFaceAlarmLogList, Get alarm log data fail", kZezeNoResult,
                                  "findFaceAlarmLogList, Get alarm log size fail"};
  FaceWork work;
  return zezeReadList(__func__, reply.data, kList, lstRecord,
                      faceFill(__func__, work, true, kPagedLines));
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
  CountV30 count{0};
  zezeRead(reply.data, kCountV30, count);
  const cJSON *array = zezeMember(reply.data, "FacePassRecordInfoList");
  if (count.num <= 0 || !cJSON_IsArray(array)) {
    SDK_LOG(4, "dwSize: %d,pJsAlarmLogs: %p", count.num,
            static_cast<const void *>(cJSON_IsArray(array) ? array : nullptr));
    return kZezeOk;
  }
  FaceWork work;
  return readV30List(__func__, reply.data, "FacePassRecordInfoList", lstRecord,
                     faceFill(__func__, work, false, kV30Lines));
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
  zezeRead(reply.data, kPageTotal, *pstResultInfo);
  if (pstResultInfo->udwTotal == 0) {
    SDK_LOG(4, "getVehicleRecordList, Get total num fail");
    return kZezeNoResult;
  }
  zezeRead(reply.data, kPageNum, *pstResultInfo);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "getVehicleRecordList, Get real row fail");
    return kZezeNoResult;
  }
  zezeRead(reply.data, kPageOffset, *pstResultInfo);
  // Every element of the page, whatever "Num" says.
  static const ZezeListSpec kList{"VehicleRecognitionRecordDetailInfoList", kZezeJsonError,
                                  "getVehicleRecordList, Get alarm log data fail", kZezeNoResult,
                                  "getVehicleRecordList, Get alarm log size fail"};
  return zezeReadList(__func__, reply.data, kList, lstRecord, vehicleFill(kVehiclePlateNo));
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
  CountV30 count{0};
  zezeRead(reply.data, kCountV30, count);
  if (count.num <= 0) return kZezeOk;
  return readV30List(__func__, reply.data, "VehiclePassRecordInfoList", lstRecord,
                     vehicleFill(vehicle_pass::kPassPlate));
}

int32_t CSmartZEZE::getVehicleRecordImageInfo(uint32_t udwRecordID,
                                              tagTALVEXFileInfo *pstFileInfo) {
  if (pstFileInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path,
                "/ZEZE/V1.0/Smart/Vehicle/Recognition/PassRecord/%u/VehicleImage", udwRecordID);
  return smartGetImageFileInfo(*this, __func__, path, 8388608, *pstFileInfo);
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeRecords() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kQueryV30", &kQueryV30},
      {"kPage", &kPage},
      {"kPageTotal", &kPageTotal},
      {"kPageNum", &kPageNum},
      {"kPageOffset", &kPageOffset},
      {"kCountV30", &kCountV30},
      {"kPicture", &kPicture},
      {"kImageFile", &kImageFile},
      {"kFaceAttr", &kFaceAttr},
      {"kBodyAttr", &kBodyAttr},
      {"kBodyTemperature", &kBodyTemperature},
      {"kFacePass", &kFacePass},
      {"kSimilarity", &kSimilarity},
      {"kPlateNo", &kPlateNo},
      {"kVehiclePlateNo", &kVehiclePlateNo},
      {"kPersonPass", &kPersonPass},
      {"kNonVehPass", &kNonVehPass},
      {"kNonVehAttr", &kNonVehAttr},
      {"kNonVehInfo", &kNonVehInfo},
  };
  return kAll;
}

}  // namespace ns_RirIRE
