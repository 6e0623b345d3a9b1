// Access-control persons: batches of persons with their cards and face
// pictures, the person search, one person read, changed or signed out.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

std::string personPath(const char *format, uint32_t id) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, id);
  return path;
}

void addTime(cJSON *parent, const char *name, const tagTALVEXTimeSection &t) {
  cJSON *o = cJSON_AddObjectToObject(parent, name);
  cJSON_AddNumberToObject(o, "StartTime", static_cast<double>(t.tStartTime));
  cJSON_AddNumberToObject(o, "EndTime", static_cast<double>(t.tEndTime));
}

void readTime(const cJSON *o, tagTALVEXTimeSection &t) {
  GetINT64(o, "StartTime", t.tStartTime);
  GetINT64(o, "EndTime", t.tEndTime);
}

// "FaceImage" of a person; 102 (logged under `name`) for a picture above
// the cap, then nothing is to be sent.
int32_t addFaceImage(cJSON *person, const tagTALVEXACSFaceImage &face, const char *name) {
  const uint32_t n = std::min<uint32_t>(face.udwNum, TALVEX_ACS_MAX_FACE_IMAGES);
  cJSON *o = cJSON_AddObjectToObject(person, "FaceImage");
  cJSON_AddNumberToObject(o, "Num", n);
  cJSON_AddNumberToObject(o, "MajorImageIndex", face.udwMajorImageIndex);
  cJSON *list = cJSON_AddArrayToObject(o, "ImageList");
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
    cJSON *p = cJSON_CreateObject();
    cJSON_AddStringToObject(p, "Name", pacsText(pic.Name).c_str());
    cJSON_AddNumberToObject(p, "Size", static_cast<double>(text.size()));
    cJSON_AddStringToObject(p, "Data", text.c_str());
    cJSON_AddItemToArray(list, p);
  }
  return 0;
}

void addStaffOrVisitor(cJSON *o, const tagTALVEXACSPersonInfo &p) {
  if (p.udwType == 0) {
    cJSON *s = cJSON_AddObjectToObject(o, "Staff");
    cJSON_AddStringToObject(s, "Number", pacsText(p.stStaff.szNumber).c_str());
    cJSON_AddStringToObject(s, "Birthday", pacsText(p.stStaff.szBirthday).c_str());
    cJSON_AddNumberToObject(s, "DeptID", p.stStaff.udwDeptID);
    cJSON_AddStringToObject(s, "DeptName", pacsText(p.stStaff.szDeptName).c_str());
    return;
  }
  const tagTALVEXACSVisitorInfo &v = p.stVisitor;
  cJSON *s = cJSON_AddObjectToObject(o, "Visitor");
  cJSON_AddNumberToObject(s, "VisitorCount", v.udwVisitorCount);
  cJSON_AddStringToObject(s, "Company", pacsText(v.szCompany).c_str());
  cJSON_AddNumberToObject(s, "IntervieweeID", v.udwIntervieweeID);
  addTime(s, "ScheduleTime", v.stScheduleTime);
  addTime(s, "RealTime", v.stRealTime);
  cJSON_AddNumberToObject(s, "Status", v.udwStatus);
}

// The person object of an add (`forAdd`) or a modification; 102 for a
// picture above the cap.
int32_t personObject(const tagTALVEXACSPersonInfo &p, bool forAdd, const char *name, cJSON *&out) {
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "ReqSeq", p.udwReqSeq);
  cJSON_AddNumberToObject(o, "ID", p.udwID);
  cJSON_AddStringToObject(o, "Name", pacsText(p.szName).c_str());
  cJSON_AddNumberToObject(o, "Gender", p.udwGender);
  cJSON *ident = cJSON_AddObjectToObject(o, "Identification");
  cJSON_AddNumberToObject(ident, "Type", p.stIdentification.udwType);
  cJSON_AddStringToObject(ident, "Number", pacsText(p.stIdentification.szNumber).c_str());
  cJSON_AddStringToObject(o, "Telephone", pacsText(p.szTelephone).c_str());
  cJSON_AddStringToObject(o, "Address", pacsText(p.szAddress).c_str());
  cJSON_AddStringToObject(o, "Desc", pacsText(p.szDesc).c_str());
  const uint32_t cards = std::min<uint32_t>(p.udwCardNum, TALVEX_ACS_MAX_CARDS);
  cJSON_AddNumberToObject(o, "CardNum", cards);
  cJSON *cardList = cJSON_AddArrayToObject(o, "ACSPersonCardList");
  for (uint32_t i = 0; i < cards; ++i) {
    cJSON *c = cJSON_CreateObject();
    cJSON_AddNumberToObject(c, "CardID", p.astCardList[i].udwCardID);
    cJSON_AddStringToObject(c, "CardNo", pacsText(p.astCardList[i].szCardNo).c_str());
    cJSON_AddItemToArray(cardList, c);
  }
  cJSON_AddNumberToObject(o, "Type", p.udwType);
  int32_t rc = 0;
  if (forAdd) {
    rc = addFaceImage(o, p.stFaceImage, name);
    addStaffOrVisitor(o, p);
  } else {
    addStaffOrVisitor(o, p);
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
  const cJSON *staff = cJSON_GetObjectItem(o, "Staff");
  if (cJSON_IsObject(staff)) {
    GetString(staff, "Number", r.stStaff.szNumber, sizeof r.stStaff.szNumber);
    GetString(staff, "Birthday", r.stStaff.szBirthday, sizeof r.stStaff.szBirthday);
    GetUINT32(staff, "DeptID", r.stStaff.udwDeptID);
    GetString(staff, "DeptName", r.stStaff.szDeptName, sizeof r.stStaff.szDeptName);
  }
  const cJSON *visitor = cJSON_GetObjectItem(o, "Visitor");
  if (!cJSON_IsObject(visitor)) return 0;
  tagTALVEXACSVisitorInfo &v = r.stVisitor;
  GetUINT32(visitor, "VisitorCount", v.udwVisitorCount);
  GetString(visitor, "Company", v.szCompany, sizeof v.szCompany);
  GetUINT32(visitor, "IntervieweeID", v.udwIntervieweeID);
  GetString(visitor, "IntervieweeName", v.szIntervieweeName, sizeof v.szIntervieweeName);
  GetString(visitor, "IntervieweeDeptName", v.szIntervieweeDeptName,
            sizeof v.szIntervieweeDeptName);
  GetUINT32(visitor, "Status", v.udwStatus);
  const cJSON *schedule = cJSON_GetObjectItem(visitor, "ScheduleTime");
  if (!cJSON_IsObject(schedule)) {
    SDK_LOG(4, "%s", noSchedule);
    return kZezeJsonError;
  }
  readTime(schedule, v.stScheduleTime);
  const cJSON *real = cJSON_GetObjectItem(visitor, "RealTime");
  if (cJSON_IsObject(real)) readTime(real, v.stRealTime);
  return 0;
}

// One face picture into the caller's buffer; never beyond its room.
void readFacePicture(const cJSON *e, size_t maxText, uint32_t index, tagTALVEXFileInfo &pic) {
  GetString(e, "Name", pic.Name, sizeof pic.Name);
  uint32_t size = 0;
  GetUINT32(e, "Size", size);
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
  GetUINT32(o, "ReqSeq", r->udwReqSeq);
  GetUINT32(o, "ID", r->udwID);
  GetString(o, "Name", r->szName, sizeof r->szName);
  GetUINT32(o, "Gender", r->udwGender);
  const cJSON *ident = cJSON_GetObjectItem(o, "Identification");
  if (!cJSON_IsObject(ident)) {
    SDK_LOG(4, "ParseACSPersonInfo failed, Identification info is null");
    return kZezeJsonError;
  }
  GetUINT32(ident, "Type", r->stIdentification.udwType);
  GetString(ident, "Number", r->stIdentification.szNumber, sizeof r->stIdentification.szNumber);
  GetString(o, "Telephone", r->szTelephone, sizeof r->szTelephone);
  GetString(o, "Address", r->szAddress, sizeof r->szAddress);
  GetString(o, "Desc", r->szDesc, sizeof r->szDesc);
  GetUINT32(o, "CardNum", r->udwCardNum);
  const cJSON *cards = cJSON_GetObjectItem(o, "ACSPersonCardList");
  if (cJSON_IsArray(cards)) {
    r->udwCardNum = arrayLength(cards);
    readBoundedList(cards, r->udwCardNum, r->astCardList, TALVEX_ACS_MAX_CARDS,
                    [](const cJSON *c, tagTALVEXACSPersonCardInfo &card) {
                      GetUINT32(c, "CardID", card.udwCardID);
                      GetString(c, "CardNo", card.szCardNo, sizeof card.szCardNo);
                      GetUINT32(c, "CardType", card.udwCardType);
                      GetUINT32(c, "CardStatus", card.udwCardStatus);
                      const cJSON *t = cJSON_GetObjectItem(c, "TimeSection");
                      if (cJSON_IsObject(t)) readTime(t, card.stTimeSection);
                    });
  } else {
    // Never more cards than the record holds, whatever the device says.
    r->udwCardNum = std::min<uint32_t>(r->udwCardNum, TALVEX_ACS_MAX_CARDS);
  }
  GetUINT32(o, "Type", r->udwType);
  const cJSON *face = cJSON_GetObjectItem(o, "FaceImage");
  if (!cJSON_IsObject(face)) {
    SDK_LOG(4, "ParseACSPersonInfo, FaceImage info is null");
  } else {
    tagTALVEXACSFaceImage &f = r->stFaceImage;
    uint32_t num = 0;
    GetUINT32(face, "Num", num);
    GetUINT32(face, "MajorImageIndex", f.udwMajorImageIndex);
    const cJSON *list = cJSON_GetObjectItem(face, "ImageList");
    f.udwNum = boundedCount(num, arrayLength(list), TALVEX_ACS_MAX_FACE_IMAGES);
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
  GetUINT32(o, "ID", r->udwID);
  GetString(o, "Name", r->szName, sizeof r->szName);
  GetUINT32(o, "Gender", r->udwGender);
  const cJSON *ident = cJSON_GetObjectItem(o, "Identification");
  if (!cJSON_IsObject(ident)) {
    SDK_LOG(4, "ParseACSPersonBaseInfo failed, Identification info is null");
    return kZezeJsonError;
  }
  GetUINT32(ident, "Type", r->stIdentification.udwType);
  GetString(ident, "Number", r->stIdentification.szNumber, sizeof r->stIdentification.szNumber);
  GetString(o, "Telephone", r->szTelephone, sizeof r->szTelephone);
  GetUINT32(o, "CardID", r->udwCardID);
  GetString(o, "CardNo", r->szCardNo, sizeof r->szCardNo);
  GetUINT32(o, "Type", r->udwType);
  return readStaffVisitor(o, *r, "ParseACSPersonBaseInfo, ScheduleTime info is null");
}

int32_t CPACSZEZE::addACSPersonList(tagTALVEXACSPersonList *pstPersonList,
                                    tagTALVEXACSAddResultList *pstResultList) {
  if (pstPersonList == nullptr ||
      (pstPersonList->udwNum > 0 && pstPersonList->pstPersonList == nullptr))
    return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstPersonList->udwNum);
  cJSON *list = cJSON_AddArrayToObject(body, "ACSPersonList");
  for (uint32_t i = 0; i < pstPersonList->udwNum; ++i) {
    cJSON *person = nullptr;
    const int32_t rc = personObject(pstPersonList->pstPersonList[i], true, __func__, person);
    if (rc != 0) {
      cJSON_Delete(body);
      return rc;
    }
    cJSON_AddItemToArray(list, person);
  }
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/Person", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *result = cJSON_GetObjectItem(reply.data, "Result");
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
    tagTALVEXACSAddResultInfo &r = pstResultList->pstResultList[i];
    GetUINT32(e, "ReqSeq", r.udwReqSeq);
    GetUINT32(e, "ResultCode", r.udwResultCode);
    GetUINT32(e, "ID", r.udwID);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::deleteACSPersonList(tagTALVEXACSPersonDeleteList *pstDeleteList) {
  if (pstDeleteList == nullptr ||
      (pstDeleteList->udwNum > 0 && pstDeleteList->pstDeleteList == nullptr))
    return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstDeleteList->udwNum);
  cJSON *ids = cJSON_AddArrayToObject(body, "IDList");
  for (uint32_t i = 0; i < pstDeleteList->udwNum; ++i)
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(pstDeleteList->pstDeleteList[i].udwID));
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/PACS/Person", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const cJSON *result = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG(4, "batchDeleteACSPerson, Result Data is NULL");
    return kZezeJsonError;
  }
  uint32_t num = pstDeleteList->udwNum;
  GetUINT32(reply.data, "Num", num);
  pstDeleteList->udwNum = std::min(num, pstDeleteList->udwNum);
  const uint32_t n = std::min(pstDeleteList->udwNum, arrayLength(result));
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? result->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    GetUINT32(e, "ID", pstDeleteList->pstDeleteList[i].udwID);
    GetUINT32(e, "ResultCode", pstDeleteList->pstDeleteList[i].udwResultCode);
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
  GetUINT32(reply.data, "Total", pstQueryResult->udwTotal);
  GetUINT32(reply.data, "Offset", pstQueryResult->udwOffset);
  GetUINT32(reply.data, "Num", pstQueryResult->udwNum);
  if (pstQueryResult->udwTotal == 0 || pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "getACSPersonlist faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "ACSPersonBaseList");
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
               personPath("/ZEZE/V1.0/PACS/Person/%u", pstPersonInfo->udwID), "", kZezePathShort},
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
                         personPath("/ZEZE/V1.0/PACS/Person/%u", pstPersonInfo->udwID),
                         zezePrint(body), kZezePathShort});
}

int32_t CPACSZEZE::signoutACSPerson(uint32_t udwPersonID) {
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, personPath("/ZEZE/V1.0/PACS/Person/%u/Signout", udwPersonID),
              "", kZezePathShort});
}

}  // namespace ns_RirIRE
