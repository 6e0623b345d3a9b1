// Persons of the people libraries: batches written with their face
// pictures and a result per person, one person read into the caller's
// record, the paged person query, and the removal of persons from a
// library or from the device.
#include <algorithm>
#include <cstring>
#include <list>
#include <new>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_people_lib_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/people_lib_zeze.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_picture_budget.h"
#include "sdk/zeze/zeze_record_release.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kBodyTooLarge = 111;
constexpr int32_t kRoomTooSmall = 130;

// A picture of a written person is at most 786431 bytes (its Base64 text,
// 1048576 characters, fills the work buffer); the pictures' share of one
// body, their Base64 texts plus 144 bytes for each person, at most 6 MiB.
constexpr ZezePictureLimits kPersonBatchLimits{0xBFFFF, -1, 144, 0x600000, kBodyTooLarge};

using PersonRec = tagTALVEXPersonInfo;
constexpr ZezeField kPersonHeadFields[] = {
    ZEZE_FIELD(PersonRec, PersonID, "PersonID", UInt32),
    ZEZE_FIELD(PersonRec, LastChange, "LastChange", UInt32),
    ZEZE_FIELD(PersonRec, PersonName, "PersonName", Text),
    ZEZE_FIELD(PersonRec, PersonCode, "PersonCode", Text),
    ZEZE_FIELD(PersonRec, Gender, "Gender", UInt32),
    ZEZE_FIELD(PersonRec, Birthday, "Birthday", Text),
    ZEZE_FIELD(PersonRec, Remarks, "Remarks", Text),
    ZEZE_FIELD(PersonRec, IsMonitored, "IsMonitored", Flag),
    ZEZE_FIELD(PersonRec, BelongLibNum, "BelongLibNum", UInt32),
};
constexpr ZezeTable kPersonHead{kPersonHeadFields, sizeof(PersonRec)};
constexpr ZezeField kRegionFields[] = {
    ZEZE_FIELD(tagTALVEXPersonRegion, Nation, "Nation", Text),
    ZEZE_FIELD(tagTALVEXPersonRegion, Province, "Province", Text),
    ZEZE_FIELD(tagTALVEXPersonRegion, City, "City", Text),
};
constexpr ZezeTable kRegion{kRegionFields, sizeof(tagTALVEXPersonRegion)};
constexpr ZezeField kTimeTemplateFields[] = {
    ZEZE_FIELD(tagTALVEXPersonTimeTemplate, BeginTime, "BeginTime", UInt32),
    ZEZE_FIELD(tagTALVEXPersonTimeTemplate, EndTime, "EndTime", UInt32),
    ZEZE_FIELD(tagTALVEXPersonTimeTemplate, Index, "Index", UInt32),
};
constexpr ZezeTable kTimeTemplate{kTimeTemplateFields, sizeof(tagTALVEXPersonTimeTemplate)};
constexpr ZezeField kIdentificationFields[] = {
    ZEZE_FIELD(tagTALVEXPersonIdentification, Type, "Type", UInt32),
    ZEZE_FIELD(tagTALVEXPersonIdentification, Number, "Number", Text),
};
constexpr ZezeTable kIdentification{kIdentificationFields, sizeof(tagTALVEXPersonIdentification)};
// A custom value's text is read one character short of its field.
struct CustomValueRead {
  uint32_t id;
  char value[sizeof(tagTALVEXPersonCustomValue::Value) - 1];
  uint32_t modelStatus;
};
constexpr ZezeField kCustomValueFields[] = {
    ZEZE_FIELD(CustomValueRead, id, "ID", UInt32),
    ZEZE_FIELD(CustomValueRead, value, "Value", Text),
    ZEZE_FIELD(CustomValueRead, modelStatus, "ModelStatus", UInt32),
};
constexpr ZezeTable kCustomValue{kCustomValueFields, sizeof(CustomValueRead)};
constexpr ZezeField kImageHeadFields[] = {
    ZEZE_FIELD(tagTALVEXPersonImage, FaceID, "FaceID", UInt32),
    ZEZE_FIELD(tagTALVEXPersonImage, ModelStatus, "ModelStatus", UInt32),
};
constexpr ZezeTable kImageHead{kImageHeadFields, sizeof(tagTALVEXPersonImage)};
constexpr ZezeField kImageFileFields[] = {
    ZEZE_FIELD(tagTALVEXFileInfo, Size, "Size", UInt32),
    ZEZE_FIELD(tagTALVEXFileInfo, Type, "Type", UInt32),
    ZEZE_FIELD(tagTALVEXFileInfo, LastChange, "LastChange", UInt32),
    ZEZE_FIELD(tagTALVEXFileInfo, Name, "Name", Text),
    ZEZE_FIELD(tagTALVEXFileInfo, URL, "URL", Text),
};
constexpr ZezeTable kImageFile{kImageFileFields, sizeof(tagTALVEXFileInfo)};
constexpr ZezeField kStaffFields[] = {
    ZEZE_FIELD(tagTALVEXPersonStaff, Number, "Number", Text),
    ZEZE_FIELD(tagTALVEXPersonStaff, Birthday, "Birthday", Text),
    ZEZE_FIELD(tagTALVEXPersonStaff, DeptID, "DeptID", UInt32),
    ZEZE_FIELD(tagTALVEXPersonStaff, DeptName, "DeptName", Text),
};
constexpr ZezeTable kStaff{kStaffFields, sizeof(tagTALVEXPersonStaff)};
constexpr ZezeField kVisitorFields[] = {
    ZEZE_FIELD(tagTALVEXPersonVisitor, VisitorCount, "VisitorCount", UInt32),
    ZEZE_FIELD(tagTALVEXPersonVisitor, Company, "Company", Text),
    ZEZE_FIELD(tagTALVEXPersonVisitor, IntervieweeID, "IntervieweeID", UInt32),
};
constexpr ZezeTable kVisitor{kVisitorFields, sizeof(tagTALVEXPersonVisitor)};
constexpr ZezeField kPersonTailFields[] = {
    ZEZE_FIELD(PersonRec, Telephone, "Telephone", Text),
    ZEZE_FIELD(PersonRec, Address, "Address", Text),
    ZEZE_FIELD(PersonRec, CardNum, "CardNum", UInt32),
    ZEZE_FIELD(PersonRec, FingerprintNum, "FingerprintNum", UInt32),
    ZEZE_FIELD(PersonRec, Type, "Type", UInt32),
};
constexpr ZezeTable kPersonTail{kPersonTailFields, sizeof(PersonRec)};
constexpr ZezeField kPersonDescFields[] = {
    ZEZE_FIELD(PersonRec, Desc, "Desc", Text),
};
constexpr ZezeTable kPersonDesc{kPersonDescFields, sizeof(PersonRec)};
// The counts read beside their lists.
constexpr ZezeField kCustomNumFields[] = {
    ZEZE_FIELD(PersonRec, CustomNum, "CustomNum", UInt32),
};
constexpr ZezeTable kCustomNum{kCustomNumFields, sizeof(PersonRec)};
constexpr ZezeField kTimeTemplateNumFields[] = {
    ZEZE_FIELD(PersonRec, TimeTemplateNum, "TimeTemplateNum", UInt32),
};
constexpr ZezeTable kTimeTemplateNum{kTimeTemplateNumFields, sizeof(PersonRec)};
constexpr ZezeField kIdentificationNumFields[] = {
    ZEZE_FIELD(PersonRec, IdentificationNum, "IdentificationNum", UInt32),
};
constexpr ZezeTable kIdentificationNum{kIdentificationNumFields, sizeof(PersonRec)};
constexpr ZezeField kImageNumFields[] = {
    ZEZE_FIELD(PersonRec, ImageNum, "ImageNum", UInt32),
};
constexpr ZezeTable kImageNum{kImageNumFields, sizeof(PersonRec)};

using PersonResult = tagTALVEXPersonResultInfo;
constexpr ZezeField kPersonResultFields[] = {
    ZEZE_FIELD(PersonResult, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(PersonResult, udwPersonID, "PersonID", UInt32),
    ZEZE_FIELD(PersonResult, udwFaceNum, "FaceNum", UInt32),
};
constexpr ZezeTable kPersonResult{kPersonResultFields, sizeof(PersonResult)};
constexpr ZezeField kFaceResultFields[] = {
    ZEZE_FIELD(tagTALVEXPersonFaceResult, udwFaceID, "FaceID", UInt32),
    ZEZE_FIELD(tagTALVEXPersonFaceResult, udwResultCode, "ResultCode", UInt32),
};
constexpr ZezeTable kFaceResult{kFaceResultFields, sizeof(tagTALVEXPersonFaceResult)};

constexpr ZezeField kPersonIDCountFields[] = {
    ZEZE_FIELD(tagTALVEXPersonIDList, udwNum, "PersonNum", UInt32),
};
constexpr ZezeTable kPersonIDCount{kPersonIDCountFields, sizeof(tagTALVEXPersonIDList)};
struct Count {
  uint32_t num;
};
constexpr ZezeField kNumFields[] = {
    ZEZE_FIELD(Count, num, "Num", UInt32),
};
constexpr ZezeTable kNum{kNumFields, sizeof(Count)};
constexpr ZezeField kBatchResultFields[] = {
    ZEZE_FIELD(tagTALVEXBatchOperateInfo, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(tagTALVEXBatchOperateInfo, udwID, "ID", UInt32),
};
constexpr ZezeTable kBatchResult{kBatchResultFields, sizeof(tagTALVEXBatchOperateInfo)};

// The person query: "Num", its conditions when any, the page.
using Query = tagTALVEXPagedQuery;
constexpr ZezeField kQueryNumFields[] = {
    ZEZE_FIELD(Query, udwNum, "Num", UInt32),
};
constexpr ZezeTable kQueryNum{kQueryNumFields, sizeof(Query)};
constexpr ZezeField kQueryPageFields[] = {
    ZEZE_FIELD(Query, udwLimit, "Limit", UInt32),
    ZEZE_FIELD(Query, udwOffset, "Offset", UInt32),
};
constexpr ZezeTable kQueryPage{kQueryPageFields, sizeof(Query)};
constexpr ZezeField kConditionFields[] = {
    ZEZE_FIELD(tagTALVEXPagedQueryCondition, dwQryType, "QryType", Int32),
    ZEZE_FIELD(tagTALVEXPagedQueryCondition, dwQryCondition, "QryCondition", Int32),
    ZEZE_FIELD(tagTALVEXPagedQueryCondition, szQryData, "QryData", Text),
};
constexpr ZezeTable kCondition{kConditionFields, sizeof(tagTALVEXPagedQueryCondition)};
constexpr ZezeField kInfoPageFields[] = {
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwOffset, "Offset", UInt32),
};
constexpr ZezeTable kInfoPage{kInfoPageFields, sizeof(tagTALVEXQueryResultInfo)};
constexpr ZezeField kInfoNumFields[] = {
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwNum, "Num", UInt32),
};
constexpr ZezeTable kInfoNum{kInfoNumFields, sizeof(tagTALVEXQueryResultInfo)};

// A person as written: the members before its lists (the library count
// only in a change), the identifications capped at the record's, the
// members after the pictures.
constexpr ZezeField kPersonSentFields[] = {
    ZEZE_FIELD(PersonRec, PersonID, "PersonID", UInt32),
    ZEZE_FIELD(PersonRec, LastChange, "LastChange", UInt32),
    ZEZE_FIELD(PersonRec, PersonName, "PersonName", Text),
    ZEZE_FIELD(PersonRec, PersonCode, "PersonCode", Text),
    ZEZE_FIELD(PersonRec, Gender, "Gender", UInt32),
    ZEZE_FIELD(PersonRec, Birthday, "Birthday", Text),
    ZEZE_FIELD(PersonRec, Remarks, "Remarks", Text),
    ZEZE_FIELD(PersonRec, ReqSeq, "ReqSeq", UInt32),
};
constexpr ZezeTable kPersonSent{kPersonSentFields, sizeof(PersonRec)};
constexpr ZezeField kBelongLibNumFields[] = {
    ZEZE_FIELD(PersonRec, BelongLibNum, "BelongLibNum", UInt32),
};
constexpr ZezeTable kBelongLibNum{kBelongLibNumFields, sizeof(PersonRec)};
constexpr ZezeField kPersonRegionFields[] = {
    ZEZE_OBJECT(PersonRec, Region, "Region", kRegion),
};
constexpr ZezeTable kPersonRegion{kPersonRegionFields, sizeof(PersonRec)};
constexpr ZezeField kPersonIdentsFields[] = {
    ZEZE_LIST(PersonRec, IdentificationList, IdentificationNum, "IdentificationList",
              "IdentificationNum", kIdentification),
};
constexpr ZezeTable kPersonIdents{kPersonIdentsFields, sizeof(PersonRec)};
constexpr ZezeField kCustomSentFields[] = {
    ZEZE_FIELD(tagTALVEXPersonCustomValue, ID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXPersonCustomValue, Value, "Value", Text),
    ZEZE_FIELD(tagTALVEXPersonCustomValue, ModelStatus, "ModelStatus", UInt32),
};
constexpr ZezeTable kCustomSent{kCustomSentFields, sizeof(tagTALVEXPersonCustomValue)};
constexpr ZezeField kPersonSentTailFields[] = {
    ZEZE_FIELD(PersonRec, Telephone, "Telephone", Text),
    ZEZE_FIELD(PersonRec, Address, "Address", Text),
    ZEZE_FIELD(PersonRec, CardNum, "CardNum", UInt32),
    ZEZE_FIELD(PersonRec, FingerprintNum, "FingerprintNum", UInt32),
    ZEZE_FIELD(PersonRec, Type, "Type", UInt32),
    ZEZE_OBJECT(PersonRec, Staff, "Staff", kStaff),
    ZEZE_OBJECT(PersonRec, Visitor, "Visitor", kVisitor),
    ZEZE_FIELD(PersonRec, Desc, "Desc", Text),
};
constexpr ZezeTable kPersonSentTail{kPersonSentTailFields, sizeof(PersonRec)};

constexpr ZezeField kPersonListCountFields[] = {
    ZEZE_FIELD(tagTALVEXPersonInfoList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPersonListCount{kPersonListCountFields, sizeof(tagTALVEXPersonInfoList)};
// A written picture's members around its text, whose length "Size" is.
struct ImageSent {
  uint32_t faceID, modelStatus;
  char name[sizeof(tagTALVEXFileInfo::Name)];
  double size;
  uint32_t type, lastChange;
  const char *data;  // the picture's text, built here, of any length
};
constexpr ZezeField kImageSentHeadFields[] = {
    ZEZE_FIELD(ImageSent, faceID, "FaceID", UInt32),
    ZEZE_FIELD(ImageSent, modelStatus, "ModelStatus", UInt32),
    ZEZE_FIELD(ImageSent, name, "Name", Text),
};
constexpr ZezeTable kImageSentHead{kImageSentHeadFields, sizeof(ImageSent)};
constexpr ZezeField kImageSentTailFields[] = {
    ZEZE_FIELD(ImageSent, size, "Size", Double),
    ZEZE_FIELD(ImageSent, type, "Type", UInt32),
    ZEZE_FIELD(ImageSent, lastChange, "LastChange", UInt32),
    ZEZE_FIELD(ImageSent, data, "Data", TextRef),
};
constexpr ZezeTable kImageSentTail{kImageSentTailFields, sizeof(ImageSent)};
constexpr ZezeField kImageNumSentFields[] = {
    ZEZE_FIELD(Count, num, "ImageNum", UInt32),
};
constexpr ZezeTable kImageNumSent{kImageNumSentFields, sizeof(Count)};

// ---- writing ----------------------------------------------------------------------

struct PersonWrite {
  bool modify;
  const char *overLimitLine;
  const char *tooBigLine;
};

constexpr PersonWrite kAdd{false, "add person Info Image Data over limit, udwImageSize : %u",
                           "add person Info fail, Total Member Data too big"};
constexpr PersonWrite kModify{true, "modify person Info Image Data over limit, udwImageSize : %u",
                              "modify person Info fail, Total Member Data too big "};

// The person object; adds the pictures' text to `total`. -1 for a picture
// over the limit, 102 for a count whose array the caller left out.
int32_t personObject(const tagTALVEXPersonInfo &p, const PersonWrite &how, const char *name,
                     ZezePictureBudget &budget, cJSON *&out) {
  if ((p.TimeTemplateNum != 0 && p.TimeTemplateList == nullptr) ||
      (p.CustomNum != 0 && p.CustomValueList == nullptr)) {
    SDK_LOG_AS(4, name, "person list entry without its array, count given");
    return kZezeInvalidParam;
  }
  const uint32_t images = std::min<uint32_t>(p.ImageNum, kTalvexPersonImageMax);
  for (uint32_t i = 0; i < images; ++i) {
    if (budget.tooLarge(p.ImageList[i].Image.Size)) {
      SDK_LOG_AS(4, name, how.overLimitLine, p.ImageList[i].Image.Size);
      return kZezeFailed;
    }
  }
  cJSON *o = zezeWrite(kPersonSent, p);
  if (how.modify) zezeWriteFields(o, kBelongLibNum, &p);
  zezeWriteFields(o, kPersonRegion, &p);
  if (how.modify && p.BelongLibIDList != nullptr)
    zezeAttach(o, "BelongLibIDList", libIdArray(p.BelongLibIDList, p.BelongLibNum));
  zezeWriteFields(o, kTimeTemplateNum, &p);
  if (p.TimeTemplateNum != 0)
    zezeAttach(o, "TimeTemplateList",
               zezeWriteArray(kTimeTemplate, p.TimeTemplateList, p.TimeTemplateNum));
  zezeWriteFields(o, kPersonIdents, &p);
  zezeWriteFields(o, kCustomNum, &p);
  zezeAttach(o, "CustomValueList", zezeWriteArray(kCustomSent, p.CustomValueList, p.CustomNum));
  const Count imageNum{images};
  zezeWriteFields(o, kImageNumSent, &imageNum);
  cJSON *imageList = zezeWriteArray(kImageSentHead, static_cast<const ImageSent *>(nullptr), 0);
  zezeAttach(o, "ImageList", imageList);
  for (uint32_t i = 0; i < images; ++i) {
    const tagTALVEXPersonImage &img = p.ImageList[i];
    ImageSent sent{img.FaceID,     img.ModelStatus,      {},     0,
                   img.Image.Type, img.Image.LastChange, nullptr};
    std::memcpy(sent.name, img.Image.Name, sizeof sent.name);
    cJSON *e = zezeWrite(kImageSentHead, sent);
    zezeAppend(imageList, e);
    std::string text;
    const int32_t rc = budget.encode(img.Image.Data, img.Image.Size, text);
    if (rc != 0) {
      cJSON_Delete(o);
      return rc;
    }
    sent.size = static_cast<double>(text.size());
    sent.data = text.c_str();
    zezeWriteFields(e, kImageSentTail, &sent);
  }
  zezeWriteFields(o, kPersonSentTail, &p);
  out = o;
  return 0;
}

// The whole body of a batch, or the code that keeps it from being sent.
int32_t personBatchBody(const tagTALVEXPersonInfoList &list, const PersonWrite &how,
                        const char *name, std::string &body) {
  cJSON *doc = zezeWrite(kPersonListCount, list);
  cJSON *persons = zezeWriteArray(kPersonSent, list.pstPersonList, 0);
  zezeAttach(doc, "PersonInfoList", persons);
  ZezePictureBudget budget(kPersonBatchLimits);
  for (uint32_t i = 0; i < list.udwNum; ++i) {
    cJSON *o = nullptr;
    if (list.pstPersonList == nullptr) {
      o = zezeNewObject();
    } else {
      const int32_t rc = personObject(list.pstPersonList[i], how, name, budget, o);
      if (rc != 0) {
        cJSON_Delete(doc);
        return rc;
      }
    }
    zezeAppend(persons, o);
    if (budget.closeItem() != 0) {
      SDK_LOG_AS(4, name, "%s", how.tooBigLine);
      cJSON_Delete(doc);
      return kBodyTooLarge;
    }
  }
  body = zezePrint(doc);
  return 0;
}

void readPersonResults(const cJSON *array, tagTALVEXPersonResultList &results) {
  const uint32_t n = std::min(results.udwNum, arrayLength(array));
  if (results.pstResultList != nullptr) {
    uint32_t i = 0;
    for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
      PersonResult &r = results.pstResultList[i];
      zezeRead(e, kPersonResult, r);
      const cJSON *faces = zezeMember(e, "FaceList");
      // The face count keeps the device's "FaceNum".
      const uint32_t k =
          boundedCount(r.udwFaceNum, arrayLength(faces), TALVEX_MAX_PERSON_FACE_RESULTS);
      zezeReadArray(faces, kFaceResult, r.stFaceList, k);
    }
  }
  results.udwNum = n;
}

// ---- reading ------------------------------------------------------------------------

void readPersonHead(const cJSON *o, PersonRec &p) { zezeRead(o, kPersonHead, p); }

void readCustomValue(const cJSON *e, tagTALVEXPersonCustomValue &v) {
  CustomValueRead got{v.ID, {}, v.ModelStatus};
  std::memcpy(got.value, v.Value, sizeof got.value);
  zezeRead(e, kCustomValue, got);
  v.ID = got.id;
  std::memcpy(v.Value, got.value, sizeof got.value);
  v.ModelStatus = got.modelStatus;
}

void readTimeTemplate(const cJSON *e, tagTALVEXPersonTimeTemplate &t) {
  zezeRead(e, kTimeTemplate, t);
}

void readRegion(const cJSON *o, PersonRec &p) {
  zezeRead(zezeMember(o, "Region"), kRegion, p.Region);
}

void readIdentifications(const cJSON *o, PersonRec &p) {
  zezeRead(o, kIdentificationNum, p);
  const cJSON *list = zezeMember(o, "IdentificationList");
  if (list == nullptr) return;
  readBoundedList(
      list, p.IdentificationNum, p.IdentificationList, kTalvexPersonIdentificationMax,
      [](const cJSON *e, tagTALVEXPersonIdentification &id) { zezeRead(e, kIdentification, id); });
}

// The decoded picture of an image element, below the 2 MiB cap. False when
// it is over the cap (logged; the size is then 0).
bool decodeLibPicture(const char *name, const cJSON *e, tagTALVEXFileInfo &pic,
                      std::vector<unsigned char> &bytes) {
  const PictureText got = decodePictureData(e, pic.Size, base64TextLength(kLibPersonPictureLimit),
                                            kLibPersonPictureLimit, bytes);
  size_t decoded = bytes.size();
  if (got == PictureText::kTooLong) {
    const cJSON *data = zezeMember(e, "Data");
    decoded = std::min<size_t>(strlen(data->valuestring), pic.Size) / 4 * 3;
  }
  if (got == PictureText::kTooLong || decoded >= kLibPersonPictureLimit) {
    pic.Size = 0;
    SDK_LOG_AS(4, name, "Pano Image Data Size error, Image Size over limit, imageSize = %u",
               static_cast<unsigned>(decoded));
    bytes.clear();
    return false;
  }
  pic.Size = static_cast<uint32_t>(decoded);
  return true;
}

void readImageHead(const cJSON *e, tagTALVEXPersonImage &img) {
  zezeRead(e, kImageHead, img);
  zezeRead(e, kImageFile, img.Image);
}

// The list query's person: arrays and pictures allocated for the record.
// 0, or 105 when a buffer cannot be had (or a count asks past the cap).
int32_t readListedPerson(const char *name, const cJSON *o, tagTALVEXPersonInfo &p) {
  readPersonHead(o, p);
  const cJSON *libs = zezeMember(o, "BelongLibIDList");
  if (libs != nullptr && p.BelongLibNum != 0) {
    if (p.BelongLibNum > kLibPersonListMax) {
      SDK_LOG_AS(4, name, "person library count over limit, num = %u", p.BelongLibNum);
      return kZezeNoMemory;
    }
    p.BelongLibIDList = new (std::nothrow) uint32_t[p.BelongLibNum]();
    if (p.BelongLibIDList == nullptr) return kZezeNoMemory;
    p.BelongLibNum = zezeReadNumbers(libs, p.BelongLibIDList, p.BelongLibNum);
  } else if (libs != nullptr) {
    p.BelongLibNum = 0;
  }
  zezeRead(o, kCustomNum, p);
  const cJSON *custom = zezeMember(o, "CustomValueList");
  if (custom != nullptr) {
    const uint32_t n = std::min(p.CustomNum, arrayLength(custom));
    p.CustomNum = n;
    if (n != 0) {
      p.CustomValueList = new (std::nothrow) tagTALVEXPersonCustomValue[n]();
      if (p.CustomValueList == nullptr) return kZezeNoMemory;
      uint32_t i = 0;
      for (const cJSON *e = custom->child; e != nullptr && i < n; e = e->next, ++i)
        readCustomValue(e, p.CustomValueList[i]);
    }
  }
  readRegion(o, p);
  zezeRead(o, kTimeTemplateNum, p);
  if (p.TimeTemplateNum != 0) {
    if (p.TimeTemplateNum > kLibPersonListMax) {
      SDK_LOG_AS(4, name, "person time template count over limit, num = %u", p.TimeTemplateNum);
      return kZezeNoMemory;
    }
    // The count keeps its value; entries the reply lacks stay zero.
    p.TimeTemplateList = new (std::nothrow) tagTALVEXPersonTimeTemplate[p.TimeTemplateNum]();
    if (p.TimeTemplateList == nullptr) return kZezeNoMemory;
    const cJSON *list = zezeMember(o, "TimeTemplateList");
    zezeReadArray(list, kTimeTemplate, p.TimeTemplateList, p.TimeTemplateNum);
  }
  readIdentifications(o, p);
  zezeRead(o, kImageNum, p);
  const cJSON *images = zezeMember(o, "ImageList");
  if (images != nullptr) {
    p.ImageNum = boundedCount(p.ImageNum, arrayLength(images), kTalvexPersonImageMax);
    std::vector<unsigned char> bytes;
    uint32_t i = 0;
    for (const cJSON *e = p.ImageNum > 0 ? images->child : nullptr; e != nullptr && i < p.ImageNum;
         e = e->next, ++i) {
      tagTALVEXPersonImage &img = p.ImageList[i];
      readImageHead(e, img);
      if (!decodeLibPicture(name, e, img.Image, bytes)) continue;
      if (!storePictureData(img.Image, bytes)) {
        SDK_LOG_AS(4, name, "Pano Image Data failed, memory new failed ");
        return kZezeNoMemory;
      }
    }
  }
  zezeRead(o, kPersonTail, p);
  zezeRead(zezeMember(o, "Staff"), kStaff, p.Staff);
  zezeRead(zezeMember(o, "Visitor"), kVisitor, p.Visitor);
  zezeRead(o, kPersonDesc, p);
  return 0;
}

// One of the caller's arrays in getPersonMemberInfo: its room is the count
// on entry. The count becomes what the reply holds; false when that needs
// more room than there is (the entries that fit are filled).
template <class T, class Read>
bool readIntoCallerArray(const cJSON *list, uint32_t room, uint32_t &count, T *array, Read read) {
  if (list == nullptr || array == nullptr) return true;
  const uint32_t n = std::min(count, arrayLength(list));
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? list->child : nullptr; e != nullptr && i < n && i < room;
       e = e->next, ++i)
    read(e, array[i]);
  count = n;
  return n <= room;
}

// ---- batches of person IDs ---------------------------------------------------------------

cJSON *personIdBody(const tagTALVEXPersonIDList &ids) {
  cJSON *body = zezeWrite(kPersonIDCount, ids);
  if (ids.pudwPersonIDList != nullptr)
    zezeAttach(body, "PersonIDList", libIdArray(ids.pudwPersonIDList, ids.udwNum));
  return body;
}

// The results of a batch of `sent` persons: never more entries than were
// sent, whatever the device's "Num" or list says.
void readBatchResults(const cJSON *data, uint32_t sent, tagTALVEXBatchOperateList &out) {
  Count count{};
  zezeRead(data, kNum, count);
  const uint32_t num = std::min(count.num, sent);
  const cJSON *result = zezeMember(data, "Result");
  if (result == nullptr) {
    out.udwNum = num;
    return;
  }
  const uint32_t n = std::min(num, arrayLength(result));
  out.udwNum = n;
  if (out.pstBatchList == nullptr) return;
  zezeReadArray(result, kBatchResult, out.pstBatchList, n);
}

std::string peoplePath(uint32_t lib, const char *tail) {
  return formatText("/ZEZE/V1.0/PeopleLibraries/%u/People%s", lib, tail);
}

}  // namespace

// ---- writing persons -----------------------------------------------------------------

int32_t CPeopleLibZEZE::addPersonInfo(uint32_t udwLibID, tagTALVEXPersonInfoList *pstPersonList,
                                      tagTALVEXPersonResultList *pstPersonResultList) {
  if (pstPersonList == nullptr || pstPersonResultList == nullptr) return kZezeInvalidParam;
  std::string body;
  int32_t rc = personBatchBody(*pstPersonList, kAdd, __func__, body);
  if (rc != 0) return rc;
  const std::string path = peoplePath(udwLibID, "");
  if (path.size() >= kZezePathLong) return kZezeInvalidParam;
  CZezeReply reply;
  // A batch the device refused in part still carries a result per person.
  rc = zezePostAllIgnoreStatus(path, body, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *list = zezeMember(reply.data, "PersonList");
  if (list == nullptr) {
    SDK_LOG(4, "PersonList is NULL");
    return kZezeFailed;
  }
  readPersonResults(list, *pstPersonResultList);
  return kZezeOk;
}

int32_t CPeopleLibZEZE::modifyPersonInfo(uint32_t udwLibID, tagTALVEXPersonInfoList *pstPersonList,
                                         tagTALVEXPersonResultList *pstPersonResultList) {
  if (pstPersonList == nullptr || pstPersonResultList == nullptr) return kZezeInvalidParam;
  std::string body;
  const int32_t rc = personBatchBody(*pstPersonList, kModify, __func__, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  const int sent =
      zezeRun(*this, {__func__, ZezeVerb::Put, peoplePath(udwLibID, ""), std::move(body)}, reply);
  if (sent != kZezeOk) return sent;
  const cJSON *list = zezeMember(reply.data, "PersonList");
  if (list == nullptr) {
    SDK_LOG(4, "PersonList is NULL");
    return kZezeFailed;
  }
  readPersonResults(list, *pstPersonResultList);
  return kZezeOk;
}

// ---- reading persons -----------------------------------------------------------------

int32_t CPeopleLibZEZE::getPersonMemberInfo(uint32_t udwPersonID,
                                            tagTALVEXPersonInfo *pstPersonInfo) {
  if (pstPersonInfo == nullptr) return kZezeInvalidParam;
  tagTALVEXPersonInfo &p = *pstPersonInfo;
  // The counts on entry are the room of the caller's arrays.
  const uint32_t libRoom = p.BelongLibNum;
  const uint32_t customRoom = p.CustomNum;
  const uint32_t templateRoom = p.TimeTemplateNum;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/PeopleLibraries/People/%u", udwPersonID), "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  const cJSON *o = reply.data;
  bool roomy = true;
  readPersonHead(o, p);
  if (const cJSON *libs = zezeMember(o, "BelongLibIDList");
      libs != nullptr && p.BelongLibIDList != nullptr) {
    const uint32_t n = std::min(p.BelongLibNum, arrayLength(libs));
    zezeReadNumbers(libs, p.BelongLibIDList, std::min(n, libRoom));
    p.BelongLibNum = n;
    roomy &= n <= libRoom;
  }
  zezeRead(o, kCustomNum, p);
  roomy &= readIntoCallerArray(zezeMember(o, "CustomValueList"), customRoom, p.CustomNum,
                               p.CustomValueList, readCustomValue);
  readRegion(o, p);
  zezeRead(o, kTimeTemplateNum, p);
  roomy &= readIntoCallerArray(zezeMember(o, "TimeTemplateList"), templateRoom, p.TimeTemplateNum,
                               p.TimeTemplateList, readTimeTemplate);
  readIdentifications(o, p);
  zezeRead(o, kImageNum, p);
  const cJSON *images = zezeMember(o, "ImageList");
  if (images != nullptr) {
    p.ImageNum = boundedCount(p.ImageNum, arrayLength(images), kTalvexPersonImageMax);
    std::vector<unsigned char> bytes;
    uint32_t i = 0;
    for (const cJSON *e = p.ImageNum > 0 ? images->child : nullptr; e != nullptr && i < p.ImageNum;
         e = e->next, ++i) {
      tagTALVEXPersonImage &img = p.ImageList[i];
      readImageHead(e, img);
      if (!decodeLibPicture(__func__, e, img.Image, bytes)) continue;
      if (img.Image.Data == nullptr) {
        SDK_LOG(4, "Pano Image Data failed, memory new failed ");
        return kRoomTooSmall;
      }
      // The caller's buffer holds the largest picture accepted.
      std::fill_n(img.Image.Data, bytes.size(), 0);
      std::copy(bytes.begin(), bytes.end(), img.Image.Data);
    }
  }
  return roomy ? kZezeOk : kRoomTooSmall;
}

int32_t CPeopleLibZEZE::getPersonInfoList(uint32_t udwLibID, tagTALVEXPagedQuery *pstQuery,
                                          tagTALVEXQueryResultInfo *pstResultInfo,
                                          std::list<tagTALVEXPersonInfo> &lstPersonInfo) {
  if (pstQuery == nullptr) return kZezeInvalidParam;
  if (pstQuery->udwNum != 0 && pstQuery->pstQueryInfoList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kQueryNum, *pstQuery);
  if (pstQuery->udwNum != 0)
    zezeAttach(body, "QueryInfos",
               zezeWriteArray(kCondition, pstQuery->pstQueryInfoList, pstQuery->udwNum));
  zezeWriteFields(body, kQueryPage, pstQuery);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, peoplePath(udwLibID, "/Info"), zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  if (pstResultInfo == nullptr) return kZezeOk;
  zezeRead(reply.data, kInfoPage, *pstResultInfo);
  const cJSON *page = zezeMember(reply.data, "PersonList");
  if (page == nullptr) return kZezeOk;
  zezeRead(page, kInfoNum, *pstResultInfo);
  const cJSON *persons = zezeMember(page, "PersonInfoList");
  if (!cJSON_IsArray(persons)) return kZezeOk;
  uint32_t i = 0;
  for (const cJSON *e = persons->child;
       e != nullptr && i < pstResultInfo->udwNum && lstPersonInfo.size() < kZezeListCap;
       e = e->next, ++i) {
    tagTALVEXPersonInfo person{};
    const int32_t prc = readListedPerson(__func__, e, person);
    if (prc != 0) {
      releaseZezeRecord(&person);
      return prc;
    }
    lstPersonInfo.push_back(person);
  }
  return kZezeOk;
}

// ---- removing persons -------------------------------------------------------------------

int32_t CPeopleLibZEZE::deletePersonInfo(uint32_t udwLibID, uint32_t udwPersonID) {
  return zezeRun(
      *this, {__func__, ZezeVerb::Delete,
              formatText("/ZEZE/V1.0/PeopleLibraries/%u/People/%u", udwLibID, udwPersonID), ""});
}

namespace {

int32_t runPersonBatch(CZezeBase &family, const char *name, ZezeVerb verb, std::string path,
                       const tagTALVEXPersonIDList *ids, tagTALVEXBatchOperateList *results) {
  if (ids == nullptr || results == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(family, {name, verb, std::move(path), zezePrint(personIdBody(*ids))}, reply);
  if (rc != kZezeOk) return rc;
  readBatchResults(reply.data, ids->udwNum, *results);
  return kZezeOk;
}

}  // namespace

int32_t CPeopleLibZEZE::deletePersonInfoList(uint32_t udwLibID,
                                             tagTALVEXPersonIDList *pstPersonIDList,
                                             tagTALVEXBatchOperateList *pstBatchResult) {
  return runPersonBatch(*this, __func__, ZezeVerb::Delete, peoplePath(udwLibID, ""),
                        pstPersonIDList, pstBatchResult);
}

int32_t CPeopleLibZEZE::addPersonLibMember(uint32_t udwLibID,
                                           tagTALVEXPersonIDList *pstPersonIDList,
                                           tagTALVEXBatchOperateList *pstBatchResult) {
  return runPersonBatch(*this, __func__, ZezeVerb::Post, peoplePath(udwLibID, "/Assign"),
                        pstPersonIDList, pstBatchResult);
}

int32_t CPeopleLibZEZE::deletePersonLibMember(uint32_t udwLibID,
                                              tagTALVEXPersonIDList *pstPersonIDList,
                                              tagTALVEXBatchOperateList *pstBatchResult) {
  return runPersonBatch(*this, __func__, ZezeVerb::Delete, peoplePath(udwLibID, "/Assign"),
                        pstPersonIDList, pstBatchResult);
}

std::span<const ZezeNamedTable> zezeTablesOfPeopleLibZezePersons() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPersonHead", &kPersonHead},
      {"kRegion", &kRegion},
      {"kTimeTemplate", &kTimeTemplate},
      {"kIdentification", &kIdentification},
      {"kCustomValue", &kCustomValue},
      {"kImageHead", &kImageHead},
      {"kImageFile", &kImageFile},
      {"kStaff", &kStaff},
      {"kVisitor", &kVisitor},
      {"kPersonTail", &kPersonTail},
      {"kPersonDesc", &kPersonDesc},
      {"kCustomNum", &kCustomNum},
      {"kTimeTemplateNum", &kTimeTemplateNum},
      {"kIdentificationNum", &kIdentificationNum},
      {"kImageNum", &kImageNum},
      {"kPersonResult", &kPersonResult},
      {"kFaceResult", &kFaceResult},
      {"kPersonIDCount", &kPersonIDCount},
      {"kNum", &kNum},
      {"kBatchResult", &kBatchResult},
      {"kQueryNum", &kQueryNum},
      {"kQueryPage", &kQueryPage},
      {"kCondition", &kCondition},
      {"kInfoPage", &kInfoPage},
      {"kInfoNum", &kInfoNum},
      {"kPersonSent", &kPersonSent},
      {"kBelongLibNum", &kBelongLibNum},
      {"kPersonRegion", &kPersonRegion},
      {"kPersonIdents", &kPersonIdents},
      {"kCustomSent", &kCustomSent},
      {"kPersonSentTail", &kPersonSentTail},
      {"kPersonListCount", &kPersonListCount},
      {"kImageSentHead", &kImageSentHead},
      {"kImageSentTail", &kImageSentTail},
      {"kImageNumSent", &kImageNumSent},
  };
  return kAll;
}

}  // namespace ns_RirIRE
