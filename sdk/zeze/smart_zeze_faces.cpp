// Smart family: face library members sent in batches, the people
// libraries' custom attributes, a library's modelling figures and the face
// libraries' import progress.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_face_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_picture_budget.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// A member's pictures at most 512 KiB each; the pictures' text and 5184 per
// member (its record) at most 4 MiB in all.
constexpr uint32_t kMemberPictureMax = 524288;
constexpr size_t kMemberCost = 5184;
constexpr size_t kMemberBatchMax = 4194304;
constexpr ZezePictureLimits kMemberLimits{kMemberPictureMax, kZezeInvalidParam, kMemberCost,
                                          kMemberBatchMax, 111};

using Member = tagTALVEXFaceMemberInfo;
constexpr ZezeField kRegionFields[] = {
    ZEZE_FIELD(tagstTALVEXFaceRegion, Nation, "Nation", Text),
    ZEZE_FIELD(tagstTALVEXFaceRegion, Province, "Province", Text),
    ZEZE_FIELD(tagstTALVEXFaceRegion, City, "City", Text),
};
constexpr ZezeTable kRegion{kRegionFields, sizeof(tagstTALVEXFaceRegion)};
constexpr ZezeField kIdentificationFields[] = {
    ZEZE_FIELD(tagstTALVEXFaceIdentification, Type, "Type", UInt32),
    ZEZE_FIELD(tagstTALVEXFaceIdentification, Number, "Number", Text),
};
constexpr ZezeTable kIdentification{kIdentificationFields, sizeof(tagstTALVEXFaceIdentification)};
// A member object: these, its two pictures, then the tail.
constexpr ZezeField kMemberHeadFields[] = {
    ZEZE_FIELD(Member, ReqSeq, "ReqSeq", UInt32),
    ZEZE_FIELD(Member, MemberID, "MemberID", UInt32),
    ZEZE_FIELD(Member, Name, "Name", Text),
    ZEZE_FIELD(Member, Gender, "Gender", UInt32),
    ZEZE_FIELD(Member, Birthday, "Birthday", Text),
    ZEZE_OBJECT(Member, Region, "Region", kRegion),
    ZEZE_OBJECT(Member, Identification, "Identification", kIdentification),
};
constexpr ZezeTable kMemberHead{kMemberHeadFields, sizeof(Member)};
constexpr ZezeField kPictureNameFields[] = {
    ZEZE_FIELD(tagTALVEXFileInfo, Name, "Name", Text),
};
constexpr ZezeTable kPictureName{kPictureNameFields, sizeof(tagTALVEXFileInfo)};
constexpr ZezeField kCustomNumFields[] = {
    ZEZE_FIELD(Member, CustomNum, "CustomNum", UInt32),
};
constexpr ZezeTable kCustomNum{kCustomNumFields, sizeof(Member)};
constexpr ZezeField kCustomValueFields[] = {
    ZEZE_FIELD(tagstTALVEXFaceCustomValue, ID, "ID", UInt32),
    ZEZE_FIELD(tagstTALVEXFaceCustomValue, Value, "Value", Text),
    ZEZE_FIELD(tagstTALVEXFaceCustomValue, ModelStatus, "ModelStatus", UInt32),
};
constexpr ZezeTable kCustomValue{kCustomValueFields, sizeof(tagstTALVEXFaceCustomValue)};
constexpr ZezeField kMonitoredFields[] = {
    ZEZE_FIELD(Member, IsMonitored, "IsMonitored", Flag),
    ZEZE_FIELD(Member, DatabaseNum, "DatabaseNum", UInt32),
};
constexpr ZezeTable kMonitored{kMonitoredFields, sizeof(Member)};

// The batch body: these, then the members.
constexpr ZezeField kBatchFields[] = {
    ZEZE_FIELD(tagTALVEXFaceMemberBatch, udwTaskNo, "TaskNo", UInt32),
    ZEZE_FIELD(tagTALVEXFaceMemberBatch, udwMemberNum, "MemberNum", UInt32),
};
constexpr ZezeTable kBatch{kBatchFields, sizeof(tagTALVEXFaceMemberBatch)};
constexpr ZezeField kBatchResultFields[] = {
    ZEZE_FIELD(tagTALVEXBatchOperateList, udwNum, "Num", UInt32),
    ZEZE_FIELD(tagTALVEXBatchOperateList, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kBatchResult{kBatchResultFields, sizeof(tagTALVEXBatchOperateList)};

using CustomAttr = tagTALVEXCustomAttrInfo;
constexpr ZezeField kCustomAttrFields[] = {
    ZEZE_FIELD(CustomAttr, udwID, "ID", UInt32),
    ZEZE_FIELD(CustomAttr, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(CustomAttr, szName, "Name", Text),
};
constexpr ZezeTable kCustomAttr{kCustomAttrFields, sizeof(CustomAttr)};

constexpr ZezeField kModelFiguresFields[] = {
    ZEZE_FIELD(tagTALVEXPersonLibStatistics, udwModelSucceedNum, "ModelSucceedNum", UInt32),
    ZEZE_FIELD(tagTALVEXPersonLibStatistics, udwModellingNum, "ModellingNum", UInt32),
    ZEZE_FIELD(tagTALVEXPersonLibStatistics, udwModelFailedNum, "ModelFailedNum", UInt32),
};
constexpr ZezeTable kModelFigures{kModelFiguresFields, sizeof(tagTALVEXPersonLibStatistics)};
constexpr ZezeField kStatisticsFields[] = {
    ZEZE_INLINE(tagTALVEXPersonLibStatistics, "PersonLibrariesModelStatistics", kModelFigures),
};
constexpr ZezeTable kStatistics{kStatisticsFields, sizeof(tagTALVEXPersonLibStatistics)};

constexpr ZezeField kImportSummaryFields[] = {
    ZEZE_FIELD(tagTALVEXFaceDBImportSummary, udwMaxMemberNum, "MaxMemberNum", UInt32),
    ZEZE_FIELD(tagTALVEXFaceDBImportSummary, udwImportedSum, "ImportedSum", UInt32),
    ZEZE_FIELD(tagTALVEXFaceDBImportSummary, udwNum, "Num", UInt32),
};
constexpr ZezeTable kImportSummary{kImportSummaryFields, sizeof(tagTALVEXFaceDBImportSummary)};
constexpr ZezeField kImportFields[] = {
    ZEZE_FIELD(tagTALVEXFaceDBMemberImportInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXFaceDBMemberImportInfo, udwImportedNum, "ImportedNum", UInt32),
};
constexpr ZezeTable kImport{kImportFields, sizeof(tagTALVEXFaceDBMemberImportInfo)};

struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};

// "Image" or "Semi": name, then the picture's text through the budget.
int32_t addMemberPicture(cJSON *member, const char *key, const tagTALVEXFileInfo &pic,
                         ZezePictureBudget &budget) {
  cJSON *o = zezeWrite(kPictureName, pic);
  zezeAttach(member, key, o);
  return zezeAddPictureText(o, budget, pic);
}

// The rest of a member object after its head; 102 (logged) for a picture
// above its cap.
int32_t addMemberTail(cJSON *o, const Member &m, ZezePictureBudget &budget) {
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
  zezeWriteFields(o, kCustomNum, &m);
  if (m.CustomNum != 0) {
    const uint32_t n = std::min<uint32_t>(m.CustomNum, kTalvexFaceCustomValueMax);
    zezeAttach(o, "CustomValueList", zezeWriteArray(kCustomValue, m.CustomValueList, n));
  }
  zezeWriteFields(o, kMonitored, &m);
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
  cJSON *body = zezeWrite(kBatch, *pstMemberBatch);
  // Each member's head is written with the list; the rest of it, pictures
  // first, goes into its object one member after the other.
  cJSON *list =
      zezeWriteArray(kMemberHead, pstMemberBatch->pstMemberList, pstMemberBatch->udwMemberNum);
  zezeAttach(body, "MemberList", list);
  ZezePictureBudget budget(kMemberLimits);
  uint32_t i = 0;
  for (cJSON *o = list->child; o != nullptr; o = o->next, ++i) {
    const int32_t rc = addMemberTail(o, pstMemberBatch->pstMemberList[i], budget);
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
  zezeRead(reply.data, kBatchResult, *pstResultList);
  if (pstResultList->udwNum != 0) {
    // The count keeps the device's "Num"; entries stop at the members sent.
    smartFillBatch(zezeMember(reply.data, "Result"), pstResultList->udwNum,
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
  Count count{};
  zezeRead(reply.data, kCount, count);
  const uint32_t num = count.num;
  if (num == 0) {
    SDK_LOG(4, "getPersonLibCustomAttrList faild, no result,");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "CustomAttrList");
  const uint32_t n = std::min(num, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXCustomAttrInfo attr{};
    zezeRead(e, kCustomAttr, attr);
    lstCustomAttr.push_back(attr);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::setPersonLibCustomAttrInfo(tagTALVEXCustomAttrInfo *pstCustomAttrInfo) {
  if (pstCustomAttrInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kCustomAttr, *pstCustomAttrInfo);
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
  zezeRead(reply.data, kStatistics, *pstStatisticsInfo);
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
  zezeRead(reply.data, kImportSummary, *pstImportSummary);
  const cJSON *array = zezeMember(reply.data, "DatabaseImportList");
  if (pstImportSummary->udwNum == 0 || !cJSON_IsArray(array)) {
    SDK_LOG(4, "FaceDBImportMemberInfolist is NULL");
    return kZezeNothingFound;
  }
  const uint32_t n = std::min(pstImportSummary->udwNum, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXFaceDBMemberImportInfo info{};
    zezeRead(e, kImport, info);
    lstImportInfo.push_back(info);
  }
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeFaces() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kRegion", &kRegion},
      {"kIdentification", &kIdentification},
      {"kMemberHead", &kMemberHead},
      {"kPictureName", &kPictureName},
      {"kCustomNum", &kCustomNum},
      {"kCustomValue", &kCustomValue},
      {"kMonitored", &kMonitored},
      {"kBatch", &kBatch},
      {"kBatchResult", &kBatchResult},
      {"kCustomAttr", &kCustomAttr},
      {"kModelFigures", &kModelFigures},
      {"kStatistics", &kStatistics},
      {"kImportSummary", &kImportSummary},
      {"kImport", &kImport},
      {"kCount", &kCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
