// CSystemZEZE: a platform's organisation tree (lists, a filtered page, one
// node, the channels of a node, adding, changing and deleting nodes), the
// alarm history of a channel and the video capabilities of its channels.
#include <algorithm>
#include <cinttypes>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_org_records.h"
#include "sdk/records/talvex_platform_queries.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr int kZezeNeedMoreMemory = 130;

using Org = tagstTALVEXOrgDetailInfo;
constexpr ZezeField kOrgReadFields[] = {
    ZEZE_FIELD(Org, dwID, "ID", Int32),
    ZEZE_FIELD(Org, dwPID, "PID", Int32),
    ZEZE_FIELD(Org, szName, "Name", Text),
    ZEZE_FIELD(Org, szDesc, "Desc", Text),
    ZEZE_FIELD(Org, dwType, "Type", Int32),
    ZEZE_FIELD(Org, udwTime, "Time", UInt32),
    ZEZE_FIELD(Org, szUserName, "UserName", Text),
};
constexpr ZezeTable kOrgRead{kOrgReadFields, sizeof(Org)};
constexpr ZezeField kOrgWriteFields[] = {
    ZEZE_FIELD(Org, dwID, "ID", Int32),     ZEZE_FIELD(Org, dwPID, "PID", Int32),
    ZEZE_FIELD(Org, szName, "Name", Text),  ZEZE_FIELD(Org, szDesc, "Desc", Text),
    ZEZE_FIELD(Org, dwType, "Type", Int32),
};
constexpr ZezeTable kOrgWrite{kOrgWriteFields, sizeof(Org)};

using Cap = tagTALVEXVideoDetailCapabilityInfo;
constexpr ZezeField kPTZCapFields[] = {
    ZEZE_FIELD(tagTALVEXPTZCapability, bIsPTZSupported, "IsPTZSupported", Flag),
    ZEZE_FIELD(tagTALVEXPTZCapability, bIsTrackSupported, "IsTrackSupported", Flag),
};
constexpr ZezeTable kPTZCap{kPTZCapFields, sizeof(tagTALVEXPTZCapability)};
constexpr ZezeField kVideoCapFields[] = {
    ZEZE_FIELD(tagTALVEXVideoCapability, bIsImageSettingsSupported, "IsImageSettingsSupported",
               Flag),
    ZEZE_FIELD(tagTALVEXVideoCapability, bSupportCorrectCfg, "SupportCorrectCfg", Flag),
    ZEZE_FIELD(tagTALVEXVideoCapability, bSupportEPTZ, "SupportEPTZ", Flag),
};
constexpr ZezeTable kVideoCap{kVideoCapFields, sizeof(tagTALVEXVideoCapability)};
constexpr ZezeField kPlayBackCapFields[] = {
    ZEZE_FIELD(tagTALVEXPlayBackCapability, bIsStepSupported, "IsStepSupported", Flag),
    ZEZE_FIELD(tagTALVEXPlayBackCapability, bIsIntgVodSupported, "IsIntgVodSupported", Flag),
};
constexpr ZezeTable kPlayBackCap{kPlayBackCapFields, sizeof(tagTALVEXPlayBackCapability)};
using Smart = tagTALVEXSmartCapability;
#define SMART_FLAGS                                                                             \
  ZEZE_FIELD(Smart, bIsPassengerFlowSupported, "IsPassengerFlowSupported", Flag),               \
      ZEZE_FIELD(Smart, bIsVehicleRecognitionSupported, "IsVehicleRecognitionSupported", Flag), \
      ZEZE_FIELD(Smart, bIsCrossLineSupported, "IsCrossLineSupported", Flag),                   \
      ZEZE_FIELD(Smart, bIsIntrusionSupported, "IsIntrusionSupported", Flag),                   \
      ZEZE_FIELD(Smart, bIsStructureRecognitionSupported, "IsStructureRecognitionSupported",    \
                 Flag),                                                                         \
      ZEZE_FIELD(Smart, bIsFaceRecognitionSupported, "IsFaceRecognitionSupported", Flag),       \
      ZEZE_FIELD(Smart, bIsFaceDetectionSupported, "IsFaceDetectionSupported", Flag),           \
      ZEZE_FIELD(Smart, udwIsBoxDomeLinkageSupported, "IsBoxDomeLinkageSupported", UInt32)
constexpr ZezeField kSmartCapFields[] = {SMART_FLAGS};
constexpr ZezeTable kSmartCap{kSmartCapFields, sizeof(Smart)};
constexpr ZezeField kSmartCapAllFields[] = {
    SMART_FLAGS,
    ZEZE_FIELD(Smart, udwIsAttributeOverlaySupported, "IsAttributeOverlaySupported", UInt32),
};
#undef SMART_FLAGS
constexpr ZezeTable kSmartCapAll{kSmartCapAllFields, sizeof(Smart)};
// One channel's capabilities; the list also reads the channel ID and the
// attribute overlay.
constexpr ZezeField kCapFields[] = {
    ZEZE_OBJECT(Cap, stPTZCapability, "PTZCapability", kPTZCap),
    ZEZE_OBJECT(Cap, stVideoCapability, "VideoCapability", kVideoCap),
    ZEZE_OBJECT(Cap, stPlayBackCapability, "PlayBackCapability", kPlayBackCap),
    ZEZE_OBJECT(Cap, stSmartCapability, "SmartCapability", kSmartCap),
};
constexpr ZezeTable kCapOne{kCapFields, sizeof(Cap)};
constexpr ZezeField kCapListFields[] = {
    ZEZE_FIELD(Cap, dwID, "ID", Int32),
    ZEZE_OBJECT(Cap, stPTZCapability, "PTZCapability", kPTZCap),
    ZEZE_OBJECT(Cap, stVideoCapability, "VideoCapability", kVideoCap),
    ZEZE_OBJECT(Cap, stPlayBackCapability, "PlayBackCapability", kPlayBackCap),
    ZEZE_OBJECT(Cap, stSmartCapability, "SmartCapability", kSmartCapAll),
};
constexpr ZezeTable kCapList{kCapListFields, sizeof(Cap)};

// The numbers an operation reads or sends beside its records.
struct Number {
  int32_t value;
};
struct UNumber {
  uint32_t value;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", Int32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Number)};
constexpr ZezeField kNumsFields[] = {ZEZE_FIELD(Number, value, "Nums", Int32)};
constexpr ZezeTable kNums{kNumsFields, sizeof(Number)};
constexpr ZezeField kTotalFields[] = {ZEZE_FIELD(Number, value, "Total", Int32)};
constexpr ZezeTable kTotal{kTotalFields, sizeof(Number)};
constexpr ZezeField kUNumFields[] = {ZEZE_FIELD(UNumber, value, "Num", UInt32)};
constexpr ZezeTable kUNum{kUNumFields, sizeof(UNumber)};
constexpr ZezeField kCreatedIDFields[] = {ZEZE_FIELD(UNumber, value, "CreatedID", UInt32)};
constexpr ZezeTable kCreatedID{kCreatedIDFields, sizeof(UNumber)};

// A filtered page's query: the conditions only when there are some.
constexpr ZezeField kQueryFields[] = {
    ZEZE_FIELD(tagstTALVEXQueryInfo, dwQryType, "QryType", Int32),
    ZEZE_FIELD(tagstTALVEXQueryInfo, dwQryCondition, "QryCondition", Int32),
    ZEZE_FIELD(tagstTALVEXQueryInfo, szQryData, "QryData", Text),
};
constexpr ZezeTable kQuery{kQueryFields, sizeof(tagstTALVEXQueryInfo)};
struct QueryBody {
  const tagstTALVEXQueryInfo *conditions;
  uint32_t num;
  int32_t recursion;
};
constexpr ZezeField kQueryBodyFields[] = {
    ZEZE_SPAN(QueryBody, conditions, num, "QueryInfoList", "Num", kQuery),
    ZEZE_FIELD(QueryBody, recursion, "Recursion", Int32),
};
constexpr ZezeTable kQueryBody{kQueryBodyFields, sizeof(QueryBody)};
constexpr ZezeField kPageResultFields[] = {
    ZEZE_FIELD(tagstTALVEXQueryResultInfo, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagstTALVEXQueryResultInfo, udwOffset, "Offset", UInt32),
};
constexpr ZezeTable kPageResult{kPageResultFields, sizeof(tagstTALVEXQueryResultInfo)};

constexpr ZezeField kOrgIdFields[] = {
    ZEZE_FIELD(tagstTALVEXOrgChnShortInfo, dwOrgID, "OrgID", Int32),
};
constexpr ZezeTable kOrgId{kOrgIdFields, sizeof(tagstTALVEXOrgChnShortInfo)};
// The channels' body; the IDs follow, at most the count, none for a count
// below 1.
constexpr ZezeField kOrgChnBodyFields[] = {
    ZEZE_FIELD(tagstTALVEXOrgChnShortInfo, dwOrgID, "OrgID", Int32),
    ZEZE_FIELD(tagstTALVEXOrgChnShortInfo, dwNum, "Num", Int32),
};
constexpr ZezeTable kOrgChnBody{kOrgChnBodyFields, sizeof(tagstTALVEXOrgChnShortInfo)};

constexpr ZezeField kDeleteNumFields[] = {
    ZEZE_FIELD(tagstTALVEXOrgDeleteInfo, dwNum, "Num", Int32),
};
constexpr ZezeTable kDeleteNum{kDeleteNumFields, sizeof(tagstTALVEXOrgDeleteInfo)};
constexpr ZezeField kDeleteTypeFields[] = {
    ZEZE_FIELD(tagstTALVEXOrgDeleteInfo, dwType, "Type", Int32),
};
constexpr ZezeTable kDeleteType{kDeleteTypeFields, sizeof(tagstTALVEXOrgDeleteInfo)};
constexpr ZezeField kDeleteResultFields[] = {
    ZEZE_FIELD(tagstTALVEXBatchResultList, dwStatus, "Status", Int32),
    ZEZE_FIELD(tagstTALVEXBatchResultList, dwNum, "Num", Int32),
};
constexpr ZezeTable kDeleteResult{kDeleteResultFields, sizeof(tagstTALVEXBatchResultList)};
constexpr ZezeField kDeleteEntryFields[] = {
    ZEZE_FIELD(tagstTALVEXBatchResultInfo, dwID, "ID", Int32),
    ZEZE_FIELD(tagstTALVEXBatchResultInfo, dwResultCode, "ResultCode", Int32),
};
constexpr ZezeTable kDeleteEntry{kDeleteEntryFields, sizeof(tagstTALVEXBatchResultInfo)};

constexpr ZezeField kAlarmTimeFields[] = {
    ZEZE_FIELD(tagTALVEXFindAlarmInfo, ddwTime, "Time", Int64),
};
constexpr ZezeTable kAlarmTime{kAlarmTimeFields, sizeof(tagTALVEXFindAlarmInfo)};
struct AlarmName {
  char name[64];
};
constexpr ZezeField kAlarmNameFields[] = {ZEZE_FIELD(AlarmName, name, "Type", Text)};
constexpr ZezeTable kAlarmName{kAlarmNameFields, sizeof(AlarmName)};

// The IDs of a body: `n` of them, none for a count below 1.
cJSON *idArray(const uint32_t *ids, int32_t n) {
  return zezeWriteNumbers(ids, n > 0 ? static_cast<uint32_t>(n) : 0);
}

}  // namespace

// ---- organisation tree ----

int32_t CSystemZEZE::getOrgList(tagstTALVEXOrgFindCond *pstFindCond, COrgQryList *pQuery) {
  if (pstFindCond == nullptr || pQuery == nullptr) return kZezeInvalidParam;
  std::string path;
  if (pstFindCond->dwQueryMode == 1) {
    path = formatText("/ZEZE/V1.0/System/Org/OrgList?Type=%u", pstFindCond->udwType);
  } else if (pstFindCond->dwQueryMode == 0) {
    path = formatText("/ZEZE/V1.0/System/Org/OrgList?RootID=%u", pstFindCond->udwRootID);
  } else {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  Number num{};
  zezeRead(reply.data, kNum, num);
  if (num.value == 0) {
    SDK_LOG(4, "GetOrgList, Get empty orgs list, ");
    return kZezeNoResult;
  }
  return zezeReadList(__func__, reply.data,
                      {"Orgs", kZezeJsonError, "GetOrgList, Org Data is NULL, url", 0, nullptr},
                      pQuery->m_lstOrgInfo, zezeTableFill<Org>(kOrgRead));
}

int32_t CSystemZEZE::getOrgListByCondition(tagstTALVEXOrgQueryCond *pstCond, COrgQryList *pQuery,
                                           tagstTALVEXQueryResultInfo *pstResult) {
  if (pstCond == nullptr || pQuery == nullptr || pstResult == nullptr) return kZezeInvalidParam;
  const bool some = pstCond->dwConditionNum > 0 && pstCond->pstConditions != nullptr;
  const QueryBody query{some ? pstCond->pstConditions : nullptr,
                        some ? static_cast<uint32_t>(pstCond->dwConditionNum) : 0,
                        pstCond->dwRecursion};
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post,
                          formatText("/ZEZE/V1.0/System/Org/QueryByCondition?Limit=%d&Offset=%d",
                                     pstCond->dwLimit, pstCond->dwOffset),
                          zezePrint(zezeWrite(kQueryBody, query))},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPageResult, *pstResult);
  UNumber num{};
  zezeRead(reply.data, kUNum, num);
  const size_t before = pQuery->m_lstOrgInfo.size();
  if (num.value != 0) {
    // An empty page is success here.
    const int lrc =
        zezeReadList(__func__, reply.data, {"OrgInfoList", 0, nullptr, 0, nullptr, "Num"},
                     pQuery->m_lstOrgInfo, zezeTableFill<Org>(kOrgRead));
    if (lrc != 0) return lrc;
  }
  pstResult->dwNum = static_cast<int32_t>(pQuery->m_lstOrgInfo.size() - before);
  return kZezeOk;
}

int32_t CSystemZEZE::getOrgChnInfo(int32_t dwOrgID, tagstTALVEXOrgChnShortInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/System/Org/%d/Channels", dwOrgID)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kOrgId, *pstInfo);
  Number num{};
  zezeRead(reply.data, kNum, num);
  if (num.value == 0) {
    SDK_LOG(4, "getOrgChnInfo fail, ChannelIDs List is NULL");
    return kZezeNoResult;
  }
  const cJSON *ids = zezeMember(reply.data, "ChannelIDs");
  if (!cJSON_IsArray(ids)) {
    SDK_LOG(4, "getOrgChnInfo, ChannelIDs is NULL, url");
    return kZezeJsonError;
  }
  const int32_t n = static_cast<int32_t>(arrayLength(ids));
  const int32_t capacity = pstInfo->pudwChannelIDs != nullptr ? pstInfo->dwNum : 0;
  if (capacity < n) {
    SDK_LOG(4, "getOrgChnInfo fail, Need More Memory : %d < %d", capacity, n);
    pstInfo->dwNum = n;
    return kZezeNeedMoreMemory;
  }
  pstInfo->dwNum = n;
  zezeReadNumbers(ids, pstInfo->pudwChannelIDs, static_cast<uint32_t>(n));
  return kZezeOk;
}

int32_t CSystemZEZE::modifyOrgChnInfo(tagstTALVEXOrgChnShortInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  if (pstInfo->dwNum > 0 && pstInfo->pudwChannelIDs == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kOrgChnBody, *pstInfo);
  zezeAttach(body, "ChannelIDs", idArray(pstInfo->pudwChannelIDs, pstInfo->dwNum));
  return zezeRun(
      *this, {__func__, ZezeVerb::Put,
              formatText("/ZEZE/V1.0/System/Org/%d/Channels", pstInfo->dwOrgID), zezePrint(body)});
}

int32_t CSystemZEZE::addOrgInfo(tagstTALVEXOrgDetailInfo *pstInfo, uint32_t *pudwID) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/System/Org",
                          zezePrint(zezeWrite(kOrgWrite, *pstInfo))},
                         reply);
  if (rc != kZezeOk) return rc;
  // The envelope carries it; some devices put it into "Data".
  if (pudwID != nullptr) {
    UNumber id{*pudwID};
    zezeRead(reply.created != nullptr ? zezeMember(reply.root, "Response") : reply.data, kCreatedID,
             id);
    *pudwID = id.value;
  }
  return kZezeOk;
}

int32_t CSystemZEZE::modifyOrgInfo(tagstTALVEXOrgDetailInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("/ZEZE/V1.0/System/Org/%d", pstInfo->dwID),
                  zezePrint(zezeWrite(kOrgWrite, *pstInfo))});
}

int32_t CSystemZEZE::getOrgInfo(tagstTALVEXOrgDetailInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/System/Org/%u", static_cast<uint32_t>(pstInfo->dwID))},
              reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kOrgRead, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::batchDeleteOrgInfo(tagstTALVEXOrgDeleteInfo *pstDeleteInfo,
                                        tagstTALVEXBatchResultList *pstResultList) {
  if (pstDeleteInfo == nullptr || pstResultList == nullptr) return kZezeInvalidParam;
  if (pstDeleteInfo->dwNum > 0 && pstDeleteInfo->pudwIDs == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kDeleteNum, *pstDeleteInfo);
  zezeAttach(body, "IDs", idArray(pstDeleteInfo->pudwIDs, pstDeleteInfo->dwNum));
  zezeWriteFields(body, kDeleteType, pstDeleteInfo);
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/System/Org", zezePrint(body)}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *results = zezeMember(reply.data, "Result");
  if (results == nullptr) {
    SDK_LOG(4, "batchDeleteOrgInfo, Result Data is NULL");
    return kZezeJsonError;
  }
  zezeRead(reply.data, kDeleteResult, *pstResultList);
  // One entry per ID sent: never more than the caller's array holds.
  const int32_t n = std::min(pstResultList->dwNum, std::max(pstDeleteInfo->dwNum, 0));
  if (n > 0) {
    zezeReadArray(results, kDeleteEntry, pstResultList->pstResult, static_cast<uint32_t>(n));
  }
  return kZezeOk;
}

// ---- alarm history and video capabilities ----

int32_t CSystemZEZE::getAlarmInfoList(int32_t dwChannelID, const tagTALVEXAlarmFindCond *pstCond,
                                      CAlarmQryList *pList) {
  if (pstCond == nullptr || pList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Channel/%d/Alarm/Query?Begin=%" PRId64 "&End=%" PRId64,
                          dwChannelID, pstCond->tBeginTime, pstCond->tEndTime)},
              reply);
  if (rc != kZezeOk) return rc;
  Number nums{};
  zezeRead(reply.data, kNums, nums);
  if (nums.value <= 0) {
    SDK_LOG(4, "Alarm Info Num:0, url ");
    return kZezeNothingFound;
  }
  return zezeReadList(__func__, reply.data,
                      {"AlarmInfoList", kZezeJsonError, "Alarm Info is NULL, url ",
                       kZezeNothingFound, "Alarm Info Num:0, url ", "Nums"},
                      pList->m_lstAlarmInfo, [](const cJSON *e, tagTALVEXFindAlarmInfo &rec) {
                        zezeRead(e, kAlarmTime, rec);
                        AlarmName name{};
                        zezeRead(e, kAlarmName, name);
                        if (convertToAlarmType(name.name, rec.dwAlarmType) != 0) {
                          SDK_LOG(4, "Find Alarm List fail,the AlarmType is unknown");
                          return kZezeNothingFound;
                        }
                        return 0;
                      });
}

int32_t CSystemZEZE::getVideoDetailCap(int32_t dwChannel,
                                       tagTALVEXVideoDetailCapabilityInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Channels/%d/System/VideoDetailCapabilityInfo", dwChannel), "",
               kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCapOne, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::getVideoDetailCapList(
    std::list<tagTALVEXVideoDetailCapabilityInfo> &lstCapInfo) {
  // A page without "Total" keeps the previous page's; none at all is an
  // empty list.
  int32_t total = 0;
  auto fetch = [&](int64_t offset, CZezeReply &reply) {
    const int rc = zezeRun(*this,
                           {"getVideoDetailCapList", ZezeVerb::Get,
                            formatText("/ZEZE/V1.0/Channels/System/"
                                       "VideoDetailCapabilityInfo?Limit=%d&Offset=%" PRId64,
                                       500, offset),
                            "", kZezePathShort},
                           reply);
    if (rc != kZezeOk) return rc;
    Number seen{total};
    zezeRead(reply.data, kTotal, seen);
    total = seen.value;
    if (total == 0) {
      SDK_LOG_AS(4, "getVideoDetailCapList",
                 "getVideoDetailCapbilityList failed, no result, dwTotal : %d ", total);
      return kZezeNoResult;
    }
    cJSON_DeleteItemFromObject(reply.data, "Total");
    zezeWriteFields(reply.data, kTotal, &seen);
    Number page{};
    zezeRead(reply.data, kNum, page);
    const int32_t num = page.value;
    const cJSON *arr = zezeMember(reply.data, "VideoDetailCapabilityInfoList");
    if (num > 0 && !cJSON_IsArray(arr)) {
      SDK_LOG_AS(4, "getVideoDetailCapList",
                 "getVideoDetailCapbilityList failed, VideoCapbility info list is null");
      return kZezeJsonError;
    }
    if (num > 0 && arrayLength(arr) < static_cast<uint32_t>(num)) {
      SDK_LOG_AS(4, "getVideoDetailCapList",
                 "getVideoDetailCapbilityList failed,pJsVideoInfoList has no pJsCapbilityInfo ");
      return kZezeJsonError;
    }
    return kZezeOk;
  };
  return zezeReadPaged(__func__, ZezePageSpec{"VideoDetailCapabilityInfoList"}, lstCapInfo, fetch,
                       zezeTableFill<tagTALVEXVideoDetailCapabilityInfo>(kCapList));
}

std::span<const ZezeNamedTable> zezeTablesOfSystemZezeOrg() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kOrgRead", &kOrgRead},
      {"kOrgWrite", &kOrgWrite},
      {"kPTZCap", &kPTZCap},
      {"kVideoCap", &kVideoCap},
      {"kPlayBackCap", &kPlayBackCap},
      {"kSmartCap", &kSmartCap},
      {"kSmartCapAll", &kSmartCapAll},
      {"kCapOne", &kCapOne},
      {"kCapList", &kCapList},
      {"kNum", &kNum},
      {"kNums", &kNums},
      {"kTotal", &kTotal},
      {"kUNum", &kUNum},
      {"kCreatedID", &kCreatedID},
      {"kQuery", &kQuery},
      {"kQueryBody", &kQueryBody},
      {"kPageResult", &kPageResult},
      {"kOrgId", &kOrgId},
      {"kOrgChnBody", &kOrgChnBody},
      {"kDeleteNum", &kDeleteNum},
      {"kDeleteType", &kDeleteType},
      {"kDeleteResult", &kDeleteResult},
      {"kDeleteEntry", &kDeleteEntry},
      {"kAlarmTime", &kAlarmTime},
      {"kAlarmName", &kAlarmName},
  };
  return kAll;
}

}  // namespace ns_RirIRE
