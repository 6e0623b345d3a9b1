// CDisplayZEZE: sequence resources, the stored lists of sources a decoder
// plays one after another.
#include <cstring>
#include <span>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kSeqRes = "/ZEZE/V1.0/System/Displayer/SequenceRes";

using Basic = tagTALVEXXWSeqResBasicInfo;
using Res = tagTALVEXXWSeqResInfo;
using In = tagTALVEXXWVideoInInfo;
using Src = tagTALVEXXWVideoInSource;

constexpr ZezeField kBasicBodyFields[] = {
    ZEZE_FIELD(Basic, szName, "Name", Text),
    ZEZE_FIELD(Basic, szDesc, "Desc", Text),
    ZEZE_FIELD(Basic, bEnabled, "Enabled", Flag),
};
constexpr ZezeTable kBasicBodyTable{kBasicBodyFields, sizeof(Basic)};

constexpr ZezeField kResFields[] = {
    ZEZE_FIELD(Res, udwIntervalTime, "IntervalTime", UInt32),
    ZEZE_FIELD(Res, udwManageType, "ManageType", UInt32),
};
constexpr ZezeTable kResTable{kResFields, sizeof(Res)};

constexpr ZezeField kBasicListFields[] = {
    ZEZE_FIELD(Basic, udwID, "ID", UInt32),       ZEZE_FIELD(Basic, udwOrderNO, "OrderNO", UInt32),
    ZEZE_FIELD(Basic, szName, "Name", Text),      ZEZE_FIELD(Basic, szDesc, "Desc", Text),
    ZEZE_FIELD(Basic, bEnabled, "Enabled", Flag),
};
constexpr ZezeTable kBasicListTable{kBasicListFields, sizeof(Basic)};

// A source of the list, its members in the order devices expect them: the
// entry's index, the source, the entry's preset, the source's type.
constexpr ZezeField kInIndexFields[] = {ZEZE_FIELD(In, udwIndex, "Index", UInt32)};
constexpr ZezeTable kInIndexTable{kInIndexFields, sizeof(In)};
constexpr ZezeField kSrcFields[] = {
    ZEZE_FIELD(Src, udwVideoInChannelID, "VideoInChannelID", UInt32),
    ZEZE_FIELD(Src, udwStreamID, "StreamID", UInt32),
    ZEZE_FIELD(Src, szURL, "URL", Text),
    ZEZE_FIELD(Src, udwTransMode, "TransMode", UInt32),
    ZEZE_FIELD(Src, udwIsMulticast, "IsMulticast", UInt32),
};
constexpr ZezeTable kSrcTable{kSrcFields, sizeof(Src)};
constexpr ZezeField kInPresetFields[] = {ZEZE_FIELD(In, udwPreset, "Preset", UInt32)};
constexpr ZezeTable kInPresetTable{kInPresetFields, sizeof(In)};
constexpr ZezeField kSrcTypeFields[] = {ZEZE_FIELD(Src, udwType, "Type", UInt32)};
constexpr ZezeTable kSrcTypeTable{kSrcTypeFields, sizeof(Src)};

// What an add answers.
struct Added {
  uint32_t lastChange;
  uint32_t id;
};
constexpr ZezeField kAddedFields[] = {
    ZEZE_FIELD(Added, lastChange, "LastChange", UInt32),
    ZEZE_FIELD(Added, id, "ID", UInt32),
};
constexpr ZezeTable kAddedTable{kAddedFields, sizeof(Added)};

constexpr ZezeNamedTable kTables[] = {
    {"kBasicBodyTable", &kBasicBodyTable},
    {"kResTable", &kResTable},
    {"kBasicListTable", &kBasicListTable},
    {"kInIndexTable", &kInIndexTable},
    {"kSrcTable", &kSrcTable},
    {"kInPresetTable", &kInPresetTable},
    {"kSrcTypeTable", &kSrcTypeTable},
    {"kAddedTable", &kAddedTable},
};

// The body of an add or a change; 0, 102 for a count without its array, or
// 200 when a login cannot be encoded (nothing is sent then).
int seqResBody(const CLoginInfo &info, const tagTALVEXXWSeqResInfo &res, std::string &body) {
  if (res.udwVideoInNum > 0 && res.pJsVideoInList == nullptr) return kZezeInvalidParam;
  cJSON *root = zezeWrite(kBasicBodyTable, res.stBasicInfo);
  zezeWriteFields(root, kResTable, &res);
  cJSON *list = zezeWriteArray<In>(kInIndexTable, nullptr, 0);
  zezeAttach(root, "VideoInList", list);
  for (uint32_t i = 0; i < res.udwVideoInNum; ++i) {
    const tagTALVEXXWVideoInInfo &in = res.pJsVideoInList[i];
    const tagTALVEXXWVideoInSource &src = in.stVideoInSource;
    // The login and its key come first.
    int rc = 0;
    cJSON *e = xwLoginObject(info, src, XWKeyPlacement::WithRsaLogin, rc);
    if (e == nullptr) {
      cJSON_Delete(root);
      return kXWEncryptFailed;
    }
    zezeWriteFields(e, kInIndexTable, &in);
    zezeWriteFields(e, kSrcTable, &src);
    zezeWriteFields(e, kInPresetTable, &in);
    zezeWriteFields(e, kSrcTypeTable, &src);
    zezeAppend(list, e);
  }
  body = zezePrint(root);
  return 0;
}

int refuseBody(int rc, const char *name) {
  if (rc == kXWEncryptFailed) {
    SDK_LOG_AS(4, name, "Encrypt secret field fail, nothing sent, retcode : %d", rc);
  } else {
    SDK_LOG_AS(4, name, "Invalid param, retcode : %d", rc);
  }
  return rc;
}

}  // namespace

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeSequences() { return kTables; }

int32_t CDisplayZEZE::addXWSeqResourceEx(tagTALVEXXWSeqResInfo *pstSeqResInfo,
                                         uint32_t *pudwLastChange) {
  if (pstSeqResInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  std::string body;
  const int brc = seqResBody(getLoginInfo(), *pstSeqResInfo, body);
  if (brc != 0) return refuseBody(brc, __func__);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Post, kSeqRes, body}, reply);
  if (rc != kZezeOk) return rc;
  Added added{*pudwLastChange, pstSeqResInfo->stBasicInfo.udwID};
  zezeRead(reply.data, kAddedTable, added);
  *pudwLastChange = added.lastChange;
  pstSeqResInfo->stBasicInfo.udwID = added.id;
  return kZezeOk;
}

int32_t CDisplayZEZE::addXWSeqResource(tagTALVEXXWSeqResInfo *pstSeqResInfo,
                                       uint32_t *pudwLastChange) {
  return runXWWithKeyRefresh(
      *this, [&] { return addXWSeqResourceEx(pstSeqResInfo, pudwLastChange); }, __func__,
      "Get RSA Public Key Ex faild");
}

int32_t CDisplayZEZE::modifyXWSeqResourceEx(tagTALVEXXWSeqResInfo *pstSeqResInfo,
                                            uint32_t *pudwLastChange) {
  if (pstSeqResInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  std::string body;
  const int brc = seqResBody(getLoginInfo(), *pstSeqResInfo, body);
  if (brc != 0) return refuseBody(brc, __func__);
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put,
                          formatText("%s/%u", kSeqRes, pstSeqResInfo->stBasicInfo.udwID), body},
                         reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWSeqResource(tagTALVEXXWSeqResInfo *pstSeqResInfo,
                                          uint32_t *pudwLastChange) {
  return runXWWithKeyRefresh(
      *this, [&] { return modifyXWSeqResourceEx(pstSeqResInfo, pudwLastChange); }, __func__,
      "Get RSA Public Key EX  faild");
}

int32_t CDisplayZEZE::getXWSeqResList(uint32_t *pudwNum,
                                      tagTALVEXXWSeqResBasicInfo *pstSequenceResInfoList) {
  if (pudwNum == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kSeqRes}, reply);
  if (rc != kZezeOk) return rc;
  return xwReadIntoArray(
      __func__, reply.data,
      {"SequenceResList", "pstSequenceResInfoList memory is not enough", "SequenceResList is NULL"},
      *pudwNum, pstSequenceResInfoList,
      [](const cJSON *e, tagTALVEXXWSeqResBasicInfo &r) { zezeRead(e, kBasicListTable, r); });
}

int32_t CDisplayZEZE::getXWSeqResource(tagTALVEXXWSeqResInfo *pstSeqResInfo) {
  if (pstSeqResInfo == nullptr) return kZezeInvalidParam;
  tagTALVEXXWSeqResInfo &res = *pstSeqResInfo;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("%s/%u", kSeqRes, res.stBasicInfo.udwID)}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kResTable, res);
  zezeRead(reply.data, kBasicBodyTable, res.stBasicInfo);
  const cJSON *list = zezeMember(reply.data, "VideoInList");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "VideoInList is NULL");
    return kZezeFailed;
  }
  const uint32_t n = arrayLength(list);
  const uint32_t room = res.pJsVideoInList != nullptr ? res.udwVideoInNum : 0;
  res.udwVideoInNum = n;
  if (room < n) {
    SDK_LOG(4, "pstSeqResInfo->pJsVideoInList memory is not enough, ");
    return kZezeNoRoom;
  }
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
    // The login of a source is never handed out: the caller's stays.
    tagTALVEXXWVideoInInfo &in = res.pJsVideoInList[i];
    tagTALVEXXWVideoInSource &src = in.stVideoInSource;
    zezeRead(e, kInIndexTable, in);
    zezeRead(e, kSrcTable, src);
    zezeRead(e, kInPresetTable, in);
    zezeRead(e, kSrcTypeTable, src);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWSeqResource(uint32_t udwSeqResID, uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, formatText("%s/%u", kSeqRes, udwSeqResID), ""}, reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

}  // namespace ns_RirIRE
