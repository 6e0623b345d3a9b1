// Access-control persons: batches of persons with their cards and face
// pictures, the person search, one person read, changed or signed out.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using Ident = tagTALVEXACSIdentification;
constexpr ZezeField kIdentFields[] = {
    ZEZE_FIELD(Ident, udwType, "Type", UInt32),
    ZEZE_FIELD(Ident, szNumber, "Number", Text),
};
constexpr ZezeTable kIdent{kIdentFields, sizeof(Ident)};

using Staff = tagTALVEXACSStaffInfo;
constexpr ZezeField kStaffFields[] = {
    ZEZE_FIELD(Staff, szNumber, "Number", Text),
    ZEZE_FIELD(Staff, szBirthday, "Birthday", Text),
    ZEZE_FIELD(Staff, udwDeptID, "DeptID", UInt32),
    ZEZE_FIELD(Staff, szDeptName, "DeptName", Text),
};
constexpr ZezeTable kStaff{kStaffFields, sizeof(Staff)};
using Visitor = tagTALVEXACSVisitorInfo;
constexpr ZezeField kVisitorFields[] = {
    ZEZE_FIELD(Visitor, udwVisitorCount, "VisitorCount", UInt32),
    ZEZE_FIELD(Visitor, szCompany, "Company", Text),
    ZEZE_FIELD(Visitor, udwIntervieweeID, "IntervieweeID", UInt32),
    ZEZE_FIELD(Visitor, szIntervieweeName, "IntervieweeName", Text),
    ZEZE_FIELD(Visitor, szIntervieweeDeptName, "IntervieweeDeptName", Text),
    ZEZE_FIELD(Visitor, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kVisitor{kVisitorFields, sizeof(Visitor)};
// A visitor as sent: no interviewee names, the times between.
constexpr ZezeField kVisitorSentFields[] = {
    ZEZE_FIELD(Visitor, udwVisitorCount, "VisitorCount", UInt32),
    ZEZE_FIELD(Visitor, szCompany, "Company", Text),
    ZEZE_FIELD(Visitor, udwIntervieweeID, "IntervieweeID", UInt32),
    ZEZE_OBJECT(Visitor, stScheduleTime, "ScheduleTime", kPacsTime),
    ZEZE_OBJECT(Visitor, stRealTime, "RealTime", kPacsTime),
    ZEZE_FIELD(Visitor, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kVisitorSent{kVisitorSentFields, sizeof(Visitor)};

using PersonCard = tagTALVEXACSPersonCardInfo;
constexpr ZezeField kPersonCardFields[] = {
    ZEZE_FIELD(PersonCard, udwCardID, "CardID", UInt32),
    ZEZE_FIELD(PersonCard, szCardNo, "CardNo", Text),
    ZEZE_FIELD(PersonCard, udwCardType, "CardType", UInt32),
    ZEZE_FIELD(PersonCard, udwCardStatus, "CardStatus", UInt32),
    ZEZE_OBJECT(PersonCard, stTimeSection, "TimeSection", kPacsTime),
};
constexpr ZezeTable kPersonCard{kPersonCardFields, sizeof(PersonCard)};
constexpr ZezeField kPersonCardSentFields[] = {
    ZEZE_FIELD(PersonCard, udwCardID, "CardID", UInt32),
    ZEZE_FIELD(PersonCard, szCardNo, "CardNo", Text),
};
constexpr ZezeTable kPersonCardSent{kPersonCardSentFields, sizeof(PersonCard)};

using Person = tagTALVEXACSPersonInfo;
constexpr ZezeField kPersonTopFields[] = {
    ZEZE_FIELD(Person, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Person, udwID, "ID", UInt32),
    ZEZE_FIELD(Person, szName, "Name", Text),
    ZEZE_FIELD(Person, udwGender, "Gender", UInt32),
};
constexpr ZezeTable kPersonTop{kPersonTopFields, sizeof(Person)};
constexpr ZezeField kPersonContactFields[] = {
    ZEZE_FIELD(Person, szTelephone, "Telephone", Text),
    ZEZE_FIELD(Person, szAddress, "Address", Text),
    ZEZE_FIELD(Person, szDesc, "Desc", Text),
    ZEZE_FIELD(Person, udwCardNum, "CardNum", UInt32),
};
constexpr ZezeTable kPersonContact{kPersonContactFields, sizeof(Person)};
constexpr ZezeField kPersonTypeFields[] = {
    ZEZE_FIELD(Person, udwType, "Type", UInt32),
};
constexpr ZezeTable kPersonType{kPersonTypeFields, sizeof(Person)};
// A person as sent, before its pictures and its staff or visitor part: the
// card count capped at the cards the record holds, that many after it.
constexpr ZezeField kPersonSentFields[] = {
    ZEZE_FIELD(Person, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Person, udwID, "ID", UInt32),
    ZEZE_FIELD(Person, szName, "Name", Text),
    ZEZE_FIELD(Person, udwGender, "Gender", UInt32),
    ZEZE_OBJECT(Person, stIdentification, "Identification", kIdent),
    ZEZE_FIELD(Person, szTelephone, "Telephone", Text),
    ZEZE_FIELD(Person, szAddress, "Address", Text),
    ZEZE_FIELD(Person, szDesc, "Desc", Text),
    ZEZE_LIST(Person, astCardList, udwCardNum, "ACSPersonCardList", "CardNum", kPersonCardSent),
    ZEZE_FIELD(Person, udwType, "Type", UInt32),
};
constexpr ZezeTable kPersonSent{kPersonSentFields, sizeof(Person)};
constexpr ZezeField kPersonStaffFields[] = {
    ZEZE_OBJECT(Person, stStaff, "Staff", kStaff),
};
constexpr ZezeTable kPersonStaff{kPersonStaffFields, sizeof(Person)};
constexpr ZezeField kPersonVisitorFields[] = {
    ZEZE_OBJECT(Person, stVisitor, "Visitor", kVisitorSent),
};
constexpr ZezeTable kPersonVisitor{kPersonVisitorFields, sizeof(Person)};

using Face = tagTALVEXACSFaceImage;
constexpr ZezeField kFaceHeadFields[] = {
    ZEZE_FIELD(Face, udwMajorImageIndex, "MajorImageIndex", UInt32),
};
constexpr ZezeTable kFaceHead{kFaceHeadFields, sizeof(Face)};
constexpr ZezeField kPictureNameFields[] = {
    ZEZE_FIELD(tagTALVEXFileInfo, Name, "Name", Text),
};
constexpr ZezeTable kPictureName{kPictureNameFields, sizeof(tagTALVEXFileInfo)};

// The face pictures as sent: their count capped, each picture's name and
// the length of its text.
struct FaceSent {
  uint32_t num;
  uint32_t majorImageIndex;
};
constexpr ZezeField kFaceSentFields[] = {
    ZEZE_FIELD(FaceSent, num, "Num", UInt32),
    ZEZE_FIELD(FaceSent, majorImageIndex, "MajorImageIndex", UInt32),
};
constexpr ZezeTable kFaceSent{kFaceSentFields, sizeof(FaceSent)};
struct PictureSent {
  char name[sizeof(tagTALVEXFileInfo::Name)];
  double size;
  const char *data;  // the picture's text, built here, of any length
};
constexpr ZezeField kPictureSentFields[] = {
    ZEZE_FIELD(PictureSent, name, "Name", Text),
    ZEZE_FIELD(PictureSent, size, "Size", Double),
    ZEZE_FIELD(PictureSent, data, "Data", TextRef),
};
constexpr ZezeTable kPictureSent{kPictureSentFields, sizeof(PictureSent)};

using Base = tagTALVEXACSPersonBaseInfo;
constexpr ZezeField kBaseTopFields[] = {
    ZEZE_FIELD(Base, udwID, "ID", UInt32),
    ZEZE_FIELD(Base, szName, "Name", Text),
    ZEZE_FIELD(Base, udwGender, "Gender", UInt32),
};
constexpr ZezeTable kBaseTop{kBaseTopFields, sizeof(Base)};
constexpr ZezeField kBaseRestFields[] = {
    ZEZE_FIELD(Base, szTelephone, "Telephone", Text),
    ZEZE_FIELD(Base, udwCardID, "CardID", UInt32),
    ZEZE_FIELD(Base, szCardNo, "CardNo", Text),
    ZEZE_FIELD(Base, udwType, "Type", UInt32),
};
constexpr ZezeTable kBaseRest{kBaseRestFields, sizeof(Base)};

constexpr ZezeField kPersonCountFields[] = {
    ZEZE_FIELD(tagTALVEXACSPersonList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kPersonCount{kPersonCountFields, sizeof(tagTALVEXACSPersonList)};
constexpr ZezeField kDeleteCountFields[] = {
    ZEZE_FIELD(tagTALVEXACSPersonDeleteList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kDeleteCount{kDeleteCountFields, sizeof(tagTALVEXACSPersonDeleteList)};
constexpr ZezeField kAddResultFields[] = {
    ZEZE_FIELD(tagTALVEXACSAddResultInfo, udwReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(tagTALVEXACSAddResultInfo, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(tagTALVEXACSAddResultInfo, udwID, "ID", UInt32),
};
constexpr ZezeTable kAddResult{kAddResultFields, sizeof(tagTALVEXACSAddResultInfo)};
constexpr ZezeField kDeleteResultFields[] = {
    ZEZE_FIELD(tagTALVEXACSDeleteResultInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXACSDeleteResultInfo, udwResultCode, "ResultCode", UInt32),
};
constexpr ZezeTable kDeleteResult{kDeleteResultFields, sizeof(tagTALVEXACSDeleteResultInfo)};

// "FaceImage" of a person; 102 (logged under `name`) for a picture above
// the cap, then nothing is to be sent.
int32_t addFaceImage(cJSON *person, const tagTALVEXACSFaceImage &face, const char *name) {
  const uint32_t n = std::min<uint32_t>(face.udwNum, TALVEX_ACS_MAX_FACE_IMAGES);
  const FaceSent head{n, face.udwMajorImageIndex};
  cJSON *o = zezeWrite(kFaceSent, head);
  zezeAttach(person, "FaceImage", o);
  cJSON *list = zezeWriteArray(kPictureSent, static_cast<const PictureSent *>(nullptr), 0);
  zezeAttach(o, "ImageList", list);
  std::string text;
  for (uint32_t i = 0; i < n; ++i) {
    const tagTALVEXFileInfo &pic = face.stImageList[i];
    if (pic.Size > TALVEX_ACS_MAX_FACE_IMAGE_BYTES) {
      SDK_LOG_AS(4, name, "%s Image Data over limit, udwImageSize : %u", name, pic.Size);
      return kZezeInvalidParam;
    }
    text.clear();
    if (pic.Size > 0 && pic.Data != nullptr) {
      // Room for the text and the terminator Base64Encode writes.
      text.resize(base64TextLength(pic.Size) + 1);
      const int written = Base64Encode(pic.Data, pic.Size, text.data());
      text.resize(written > 0 ? static_cast<size_t>(written) : 0);
    }
    PictureSent sent{};
    std::memcpy(sent.name, pic.Name, sizeof sent.name);
    sent.size = static_cast<double>(text.size());
    sent.data = text.c_str();
    zezeAppend(list, zezeWrite(kPictureSent, sent));
  }
  return 0;
}

// The person object of an add (`forAdd`) or a modification; 102 for a
// picture above the cap.
int32_t personObject(const Person &p, bool forAdd, const char *name, cJSON *&out) {
  cJSON *o = zezeWrite(kPersonSent, p);
  const ZezeTable &part = p.udwType == 0 ? kPersonStaff : kPersonVisitor;
  int32_t rc = 0;
  if (forAdd) {
    rc = addFaceImage(o, p.stFaceImage, name);
    zezeWriteFields(o, part, &p);
  } else {
    zezeWriteFields(o, part, &p);
    rc = addFaceImage(o, p.stFaceImage, name);
  }
  if (rc != 0) {
    cJSON_Delete(o);
    return rc;
  }
  out = o;
  return 0;
}

// The staff and visitor members both readers share; 204 (logged with
// `noSchedule`) for a visitor without its scheduled time.
template <class Rec>
int32_t readStaffVisitor(const cJSON *o, Rec &r, const char *noSchedule) {
  const cJSON *staff = zezeMember(o, "Staff");
  if (cJSON_IsObject(staff)) zezeRead(staff, kStaff, r.stStaff);
  const cJSON *visitor = zezeMember(o, "Visitor");
  if (!cJSON_IsObject(visitor)) return 0;
  Visitor &v = r.stVisitor;
  zezeRead(visitor, kVisitor, v);
  const cJSON *schedule = zezeMember(visitor, "ScheduleTime");
  if (!cJSON_IsObject(schedule)) {
    SDK_LOG(4, "%s", noSchedule);
    return kZezeJsonError;
  }
  zezeRead(schedule, kPacsTime, v.stScheduleTime);
  const cJSON *real = zezeMember(visitor, "RealTime");
  if (cJSON_IsObject(real)) zezeRead(real, kPacsTime, v.stRealTime);
  return 0;
}

// One face picture into the caller's buffer; never beyond its room.
void readFacePicture(const cJSON *e, size_t maxText, uint32_t index, tagTALVEXFileInfo &pic) {
  zezeRead(e, kPictureName, pic);
  PacsCount picture{};
  zezeRead(e, kPacsCountSize, picture);
  const uint32_t size = picture.value;
  if (size == 0 || size > maxText) {
    SDK_LOG(4, "ParseACSPersonInfo Member size error, imageSize = %u", size);
    return;
  }
  if (pic.Data == nullptr) {
    SDK_LOG(4, "ParseACSPersonInfo Member Image No malloc memory");
    return;
  }
  std::vector<unsigned char> bytes;
  decodePictureData(e, size, maxText, maxText / 4 * 3 + 3, bytes);
  if (bytes.size() > pic.Size) {
    SDK_LOG(4,
            "ParseACSPersonInfo malloc memory Not Enough, udwImageSize: %zu, "
            "pstACSPersonInfo->stFaceImage.stImageList[%u].udwSize = %u",
            bytes.size(), index, pic.Size);
    pic.Size = 0;
    return;
  }
  pacsCopyPicture(pic, bytes.data(), bytes.size());
}

}  // namespace

int32_t parseACSPersonInfo(const cJSON *o, size_t maxText, tagTALVEXACSPersonInfo *r) {
  if (o == nullptr || r == nullptr || maxText == 0) {
    SDK_LOG(4, "ParseACSPersonInfo failed, ACS Person info is null");
    return kZezeJsonError;
  }
  zezeRead(o, kPersonTop, *r);
  const cJSON *ident = zezeMember(o, "Identification");
  if (!cJSON_IsObject(ident)) {
    SDK_LOG(4, "ParseACSPersonInfo failed, Identification info is null");
    return kZezeJsonError;
  }
  zezeRead(ident, kIdent, r->stIdentification);
  zezeRead(o, kPersonContact, *r);
  const cJSON *cards = zezeMember(o, "ACSPersonCardList");
  if (cJSON_IsArray(cards)) {
    r->udwCardNum = zezeReadArray(cards, kPersonCard, r->astCardList, TALVEX_ACS_MAX_CARDS);
  } else {
    // Never more cards than the record holds, whatever the device says.
    r->udwCardNum = std::min<uint32_t>(r->udwCardNum, TALVEX_ACS_MAX_CARDS);
  }
  zezeRead(o, kPersonType, *r);
  const cJSON *face = zezeMember(o, "FaceImage");
  if (!cJSON_IsObject(face)) {
    SDK_LOG(4, "ParseACSPersonInfo, FaceImage info is null");
  } else {
    Face &f = r->stFaceImage;
    PacsCount num{};
    zezeRead(face, kPacsCountNum, num);
    zezeRead(face, kFaceHead, f);
    const cJSON *list = zezeMember(face, "ImageList");
    f.udwNum = boundedCount(num.value, arrayLength(list), TALVEX_ACS_MAX_FACE_IMAGES);
    uint32_t i = 0;
    for (const cJSON *e = f.udwNum > 0 ? list->child : nullptr; e != nullptr && i < f.udwNum;
         e = e->next, ++i)
      readFacePicture(e, maxText, i, f.stImageList[i]);
  }
  return readStaffVisitor(o, *r, "ParseACSPersonInfo, ScheduleTime info is null");
}

int32_t parseACSPersonBaseInfo(const cJSON *o, tagTALVEXACSPersonBaseInfo *r) {
  if (o == nullptr || r == nullptr) {
    SDK_LOG(4, "ParseACSPersonBaseInfo failed, ACS Person info is null");
    return kZezeJsonError;
  }
  zezeRead(o, kBaseTop, *r);
  const cJSON *ident = zezeMember(o, "Identification");
  if (!cJSON_IsObject(ident)) {
    SDK_LOG(4, "ParseACSPersonBaseInfo failed, Identification info is null");
    return kZezeJsonError;
  }
  zezeRead(ident, kIdent, r->stIdentification);
  zezeRead(o, kBaseRest, *r);
  return readStaffVisitor(o, *r, "ParseACSPersonBaseInfo, ScheduleTime info is null");
}

int32_t CPACSZEZE::addACSPersonList(tagTALVEXACSPersonList *pstPersonList,
                                    tagTALVEXACSAddResultList *pstResultList) {
  if (pstPersonList == nullptr ||
      (pstPersonList->udwNum > 0 && pstPersonList->pstPersonList == nullptr))
    return kZezeInvalidParam;
  cJSON *body = zezeWrite(kPersonCount, *pstPersonList);
  cJSON *list = zezeWriteArray(kPersonSent, pstPersonList->pstPersonList, 0);
  zezeAttach(body, "ACSPersonList", list);
  for (uint32_t i = 0; i < pstPersonList->udwNum; ++i) {
    cJSON *person = nullptr;
    const int32_t rc = personObject(pstPersonList->pstPersonList[i], true, __func__, person);
    if (rc != 0) {
      cJSON_Delete(body);
      return rc;
    }
    zezeAppend(list, person);
  }
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/Person", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  PacsCount count{};
  zezeRead(reply.data, kPacsCountNum, count);
  uint32_t num = count.value;
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG(4, "addACSPersonList is NULL");
    return kZezeNothingFound;
  }
  if (pstResultList == nullptr || pstResultList->pstResultList == nullptr) return kZezeOk;
  // Results stop at the persons sent and at the caller's room.
  num = std::min(num, pstPersonList->udwNum);
  const uint32_t n = boundedCount(num, arrayLength(result), pstResultList->udwNum);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? result->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    zezeRead(e, kAddResult, pstResultList->pstResultList[i]);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::deleteACSPersonList(tagTALVEXACSPersonDeleteList *pstDeleteList) {
  if (pstDeleteList == nullptr ||
      (pstDeleteList->udwNum > 0 && pstDeleteList->pstDeleteList == nullptr))
    return kZezeInvalidParam;
  cJSON *body = zezeWrite(kDeleteCount, *pstDeleteList);
  std::vector<uint32_t> ids(pstDeleteList->udwNum);
  for (uint32_t i = 0; i < pstDeleteList->udwNum; ++i)
    ids[i] = pstDeleteList->pstDeleteList[i].udwID;
  zezeAttach(body, "IDList", zezeWriteNumbers(ids.data(), pstDeleteList->udwNum));
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/PACS/Person", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG(4, "batchDeleteACSPerson, Result Data is NULL");
    return kZezeJsonError;
  }
  PacsCount num{pstDeleteList->udwNum};
  zezeRead(reply.data, kPacsCountNum, num);
  pstDeleteList->udwNum = std::min(num.value, pstDeleteList->udwNum);
  const uint32_t n = std::min(pstDeleteList->udwNum, arrayLength(result));
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? result->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    zezeRead(e, kDeleteResult, pstDeleteList->pstDeleteList[i]);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::getACSPersonlist(std::list<tagTALVEXACSPersonBaseInfo> &lstPersonBaseInfo,
                                    tagTALVEXPagedQuery *pstPagedQuery,
                                    tagTALVEXQueryResultInfo *pstQueryResult) {
  if (pstPagedQuery == nullptr || pstQueryResult == nullptr) return kZezeInvalidParam;
  std::string body;
  int32_t rc = pacsQueryBody(__func__, pacsQuery(*pstPagedQuery), PacsQueryLayout::NumListPage,
                             "QueryInfoList", nullptr, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/PersonList", body, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPacsResultPage, *pstQueryResult);
  if (pstQueryResult->udwTotal == 0 || pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "getACSPersonlist faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "ACSPersonBaseList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "ACSPersonBaseList List is NULL");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(pstQueryResult->udwNum, arrayLength(array), kZezeListCap);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXACSPersonBaseInfo r{};
    rc = parseACSPersonBaseInfo(e, &r);
    if (rc != 0) {
      SDK_LOG(4, "ParseACSPersonBaseInfo, Parse ACS Person Info fail, retcode : %d", rc);
      return rc;
    }
    lstPersonBaseInfo.push_back(r);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::getACSPersonInfo(tagTALVEXACSPersonInfo *pstPersonInfo) {
  if (pstPersonInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               pacsIdPath("/ZEZE/V1.0/PACS/Person/%u", pstPersonInfo->udwID), "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  rc = parseACSPersonInfo(reply.data, kPacsPersonPictureText, pstPersonInfo);
  if (rc != 0) {
    SDK_LOG(4, "getACSPersonInfo, Parse ACS Person Info fail, retcode : %d", rc);
    return rc;
  }
  return kZezeOk;
}

int32_t CPACSZEZE::modifyACSPersonInfo(tagTALVEXACSPersonInfo *pstPersonInfo) {
  if (pstPersonInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = nullptr;
  const int32_t rc = personObject(*pstPersonInfo, false, __func__, body);
  if (rc != 0) return rc;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         pacsIdPath("/ZEZE/V1.0/PACS/Person/%u", pstPersonInfo->udwID),
                         zezePrint(body), kZezePathShort});
}

int32_t CPACSZEZE::signoutACSPerson(uint32_t udwPersonID) {
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, pacsIdPath("/ZEZE/V1.0/PACS/Person/%u/Signout", udwPersonID),
              "", kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfPacsZezePersons() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kIdent", &kIdent},
      {"kStaff", &kStaff},
      {"kVisitor", &kVisitor},
      {"kVisitorSent", &kVisitorSent},
      {"kPersonCard", &kPersonCard},
      {"kPersonCardSent", &kPersonCardSent},
      {"kPersonTop", &kPersonTop},
      {"kPersonContact", &kPersonContact},
      {"kPersonType", &kPersonType},
      {"kPersonSent", &kPersonSent},
      {"kPersonStaff", &kPersonStaff},
      {"kPersonVisitor", &kPersonVisitor},
      {"kFaceHead", &kFaceHead},
      {"kPictureName", &kPictureName},
      {"kBaseTop", &kBaseTop},
      {"kBaseRest", &kBaseRest},
      {"kPersonCount", &kPersonCount},
      {"kDeleteCount", &kDeleteCount},
      {"kAddResult", &kAddResult},
      {"kDeleteResult", &kDeleteResult},
      {"kFaceSent", &kFaceSent},
      {"kPictureSent", &kPictureSent},
  };
  return kAll;
}

}  // namespace ns_RirIRE
