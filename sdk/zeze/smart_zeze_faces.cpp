// Smart family: face library members sent in batches, the people
// libraries' custom attributes, a library's modelling figures and the face
// libraries' import progress.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_face_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_picture_budget.h"

namespace ns_RirIRE {
namespace {

// A member's pictures at most 512 KiB each; the pictures' text and 5184 per
// member (its record) at most 4 MiB in all.
constexpr uint32_t kMemberPictureMax = 524288;
constexpr size_t kMemberCost = 5184;
constexpr size_t kMemberBatchMax = 4194304;
constexpr ZezePictureLimits kMemberLimits{kMemberPictureMax, kZezeInvalidParam, kMemberCost,
                                          kMemberBatchMax, 111};

// "Image" or "Semi": name, then the picture's text through the budget.
int32_t addMemberPicture(cJSON *member, const char *key, const tagTALVEXFileInfo &pic,
                         ZezePictureBudget &budget) {
  cJSON *o = cJSON_AddObjectToObject(member, key);
  cJSON_AddStringToObject(o, "Name", pacsText(pic.Name).c_str());
  return zezeAddPictureText(o, budget, pic);
}

// One member object; 102 (logged) for a picture above its cap.
int32_t addMember(cJSON *list, const tagTALVEXFaceMemberInfo &m, ZezePictureBudget &budget) {
  cJSON *o = cJSON_CreateObject();
  cJSON_AddItemToArray(list, o);
  cJSON_AddNumberToObject(o, "ReqSeq", m.ReqSeq);
  cJSON_AddNumberToObject(o, "MemberID", m.MemberID);
  cJSON_AddStringToObject(o, "Name", pacsText(m.Name).c_str());
  cJSON_AddNumberToObject(o, "Gender", m.Gender);
  cJSON_AddStringToObject(o, "Birthday", pacsText(m.Birthday).c_str());
  cJSON *region = cJSON_AddObjectToObject(o, "Region");
  cJSON_AddStringToObject(region, "Nation", pacsText(m.Region.Nation).c_str());
  cJSON_AddStringToObject(region, "Province", pacsText(m.Region.Province).c_str());
  cJSON_AddStringToObject(region, "City", pacsText(m.Region.City).c_str());
  cJSON *ident = cJSON_AddObjectToObject(o, "Identification");
  cJSON_AddNumberToObject(ident, "Type", m.Identification.Type);
  cJSON_AddStringToObject(ident, "Number", pacsText(m.Identification.Number).c_str());
  if (budget.tooLarge(m.Image.Size)) {
    SDK_LOG_AS(4, "addFaceMemberList", "addFaceMemberList Image Data size = %u over limit",
               m.Image.Size);
    return kZezeInvalidParam;
  }
  int32_t rc = addMemberPicture(o, "Image", m.Image, budget);
  if (rc != 0) return rc;
  SDK_LOG_AS(4, "addFaceMemberList", "SemiSize_before: %u", m.Semi.Size);
  if (budget.tooLarge(m.Semi.Size)) {
    SDK_LOG_AS(4, "addFaceMemberList", "addFaceMemberList Semi Data = %u over limit", m.Semi.Size);
    return kZezeInvalidParam;
  }
  rc = addMemberPicture(o, "Semi", m.Semi, budget);
  if (rc != 0) return rc;
  cJSON_AddNumberToObject(o, "CustomNum", m.CustomNum);
  if (m.CustomNum != 0) {
    cJSON *values = cJSON_AddArrayToObject(o, "CustomValueList");
    const uint32_t n = std::min<uint32_t>(m.CustomNum, kTalvexFaceCustomValueMax);
    for (uint32_t i = 0; i < n; ++i) {
      const tagstTALVEXFaceCustomValue &v = m.CustomValueList[i];
      cJSON *e = cJSON_CreateObject();
      cJSON_AddNumberToObject(e, "ID", v.ID);
      cJSON_AddStringToObject(e, "Value", pacsText(v.Value).c_str());
      cJSON_AddNumberToObject(e, "ModelStatus", v.ModelStatus);
      cJSON_AddItemToArray(values, e);
    }
  }
  cJSON_AddNumberToObject(o, "IsMonitored", m.IsMonitored ? 1 : 0);
  cJSON_AddNumberToObject(o, "DatabaseNum", m.DatabaseNum);
  if (m.DatabaseNum != 0) {
    // The record holds 48 library IDs; a larger count sends those 48.
    smartAddIDArray(o, "DatabaseIDList", m.DatabaseIDList,
                    std::min<uint32_t>(m.DatabaseNum, kTalvexFaceDatabaseIDMax));
  }
  rc = budget.closeItem();
  if (rc != 0) {
    SDK_LOG_AS(4, "addFaceMemberList",
               "Add Member List fail, Total Member Data too big ,Max Size : %u, Data Size : %u ",
               static_cast<uint32_t>(kMemberBatchMax), static_cast<uint32_t>(budget.total()));
  }
  return rc;
}

}  // namespace

int32_t CSmartZEZE::addFaceMemberList(tagTALVEXFaceMemberBatch *pstMemberBatch,
                                      tagTALVEXBatchOperateList *pstResultList) {
  if (pstMemberBatch == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  if (pstMemberBatch->udwMemberNum == 0) {
    SDK_LOG(4, "add member fail, Add Num is zero");
    return kZezeInvalidParam;
  }
  if (pstMemberBatch->pstMemberList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "TaskNo", pstMemberBatch->udwTaskNo);
  cJSON_AddNumberToObject(body, "MemberNum", pstMemberBatch->udwMemberNum);
  cJSON *list = cJSON_AddArrayToObject(body, "MemberList");
  ZezePictureBudget budget(kMemberLimits);
  for (uint32_t i = 0; i < pstMemberBatch->udwMemberNum; ++i) {
    const int32_t rc = addMember(list, pstMemberBatch->pstMemberList[i], budget);
    if (rc != 0) {
      cJSON_Delete(body);
      return rc;
    }
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Smart/Face/Member", zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Num", pstResultList->udwNum);
  GetUINT32(reply.data, "Status", pstResultList->udwStatus);
  if (pstResultList->udwNum != 0) {
    // The count keeps the device's "Num"; entries stop at the members sent.
    smartFillBatch(cJSON_GetObjectItem(reply.data, "Result"), pstResultList->udwNum,
                   pstMemberBatch->udwMemberNum, *pstResultList, SmartBatchMembers::SeqCodeID);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::getPersonLibCustomAttrList(std::list<tagTALVEXCustomAttrInfo> &lstCustomAttr) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/PeopleLibraries/CustomAttr", {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "getPersonLibCustomAttrList faild, no result,");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "CustomAttrList");
  const uint32_t n = std::min(num, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXCustomAttrInfo attr{};
    GetUINT32(e, "ID", attr.udwID);
    GetBool(e, "Enabled", attr.bEnabled);
    GetString(e, "Name", attr.szName, sizeof attr.szName);
    lstCustomAttr.push_back(attr);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::setPersonLibCustomAttrInfo(tagTALVEXCustomAttrInfo *pstCustomAttrInfo) {
  if (pstCustomAttrInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", pstCustomAttrInfo->udwID);
  cJSON_AddNumberToObject(body, "Enabled", pstCustomAttrInfo->bEnabled ? 1 : 0);
  cJSON_AddStringToObject(body, "Name", pacsText(pstCustomAttrInfo->szName).c_str());
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PeopleLibraries/CustomAttr/%u",
                pstCustomAttrInfo->udwID);
  return zezeRun(*this, {__func__, ZezeVerb::Put, path, zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::getPersonLibStatisticsInfo(uint32_t udwLibID,
                                               tagTALVEXPersonLibStatistics *pstStatisticsInfo) {
  if (pstStatisticsInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PeopleLibraries/%u/People/Statistics", udwLibID);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *stats = cJSON_GetObjectItem(reply.data, "PersonLibrariesModelStatistics");
  if (cJSON_IsObject(stats)) {
    GetUINT32(stats, "ModelSucceedNum", pstStatisticsInfo->udwModelSucceedNum);
    GetUINT32(stats, "ModellingNum", pstStatisticsInfo->udwModellingNum);
    GetUINT32(stats, "ModelFailedNum", pstStatisticsInfo->udwModelFailedNum);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::getFaceDBImportMemberInfo(
    uint32_t udwTimeout, std::list<tagTALVEXFaceDBMemberImportInfo> &lstImportInfo,
    tagTALVEXFaceDBImportSummary *pstImportSummary) {
  if (pstImportSummary == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  // The caller's limit, kept within what the request layer takes.
  const int32_t seconds = static_cast<int32_t>(std::min<uint32_t>(udwTimeout, INT32_MAX));
  const int rc = zezeGetByHeaderWithTime("/ZEZE/V1.0/Smart/Face/Database/Member/ImportInfos",
                                         seconds, reply, __func__);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "MaxMemberNum", pstImportSummary->udwMaxMemberNum);
  GetUINT32(reply.data, "ImportedSum", pstImportSummary->udwImportedSum);
  GetUINT32(reply.data, "Num", pstImportSummary->udwNum);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "DatabaseImportList");
  if (pstImportSummary->udwNum == 0 || !cJSON_IsArray(array)) {
    SDK_LOG(4, "FaceDBImportMemberInfolist is NULL");
    return kZezeNothingFound;
  }
  const uint32_t n = std::min(pstImportSummary->udwNum, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXFaceDBMemberImportInfo info{};
    GetUINT32(e, "ID", info.udwID);
    GetUINT32(e, "ImportedNum", info.udwImportedNum);
    lstImportInfo.push_back(info);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
