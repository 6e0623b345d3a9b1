// CDisplayZEZE: sequence resources, the stored lists of sources a decoder
// plays one after another.
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kSeqRes = "/ZEZE/V1.0/System/Displayer/SequenceRes";

// The body of an add or a change; 0, 102 for a count without its array, or
// 200 when a login cannot be encoded (nothing is sent then).
int seqResBody(const CLoginInfo &info, const tagTALVEXXWSeqResInfo &res, std::string &body) {
  if (res.udwVideoInNum > 0 && res.pJsVideoInList == nullptr) return kZezeInvalidParam;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddStringToObject(root, "Name", res.stBasicInfo.szName);
  cJSON_AddStringToObject(root, "Desc", res.stBasicInfo.szDesc);
  cJSON_AddNumberToObject(root, "Enabled", res.stBasicInfo.bEnabled ? 1 : 0);
  cJSON_AddNumberToObject(root, "IntervalTime", res.udwIntervalTime);
  cJSON_AddNumberToObject(root, "ManageType", res.udwManageType);
  cJSON *list = cJSON_AddArrayToObject(root, "VideoInList");
  for (uint32_t i = 0; i < res.udwVideoInNum; ++i) {
    const tagTALVEXXWVideoInInfo &in = res.pJsVideoInList[i];
    const tagTALVEXXWVideoInSource &src = in.stVideoInSource;
    cJSON *e = cJSON_CreateObject();
    cJSON_AddItemToArray(list, e);
    if (addXWLogin(e, info, src, XWKeyPlacement::WithRsaLogin) != 0) {
      cJSON_Delete(root);
      return kXWEncryptFailed;
    }
    cJSON_AddNumberToObject(e, "Index", in.udwIndex);
    cJSON_AddNumberToObject(e, "VideoInChannelID", src.udwVideoInChannelID);
    cJSON_AddNumberToObject(e, "StreamID", src.udwStreamID);
    cJSON_AddStringToObject(e, "URL", src.szURL);
    cJSON_AddNumberToObject(e, "TransMode", src.udwTransMode);
    cJSON_AddNumberToObject(e, "IsMulticast", src.udwIsMulticast);
    cJSON_AddNumberToObject(e, "Preset", in.udwPreset);
    cJSON_AddNumberToObject(e, "Type", src.udwType);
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

int32_t CDisplayZEZE::addXWSeqResourceEx(tagTALVEXXWSeqResInfo *pstSeqResInfo,
                                         uint32_t *pudwLastChange) {
  if (pstSeqResInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  std::string body;
  const int brc = seqResBody(getLoginInfo(), *pstSeqResInfo, body);
  if (brc != 0) return refuseBody(brc, __func__);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Post, kSeqRes, body}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  GetUINT32(reply.data, "ID", pstSeqResInfo->stBasicInfo.udwID);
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
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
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
      *pudwNum, pstSequenceResInfoList, [](const cJSON *e, tagTALVEXXWSeqResBasicInfo &r) {
        GetUINT32(e, "ID", r.udwID);
        GetUINT32(e, "OrderNO", r.udwOrderNO);
        GetString(e, "Name", r.szName, sizeof r.szName);
        GetString(e, "Desc", r.szDesc, sizeof r.szDesc);
        GetBool(e, "Enabled", r.bEnabled);
      });
}

int32_t CDisplayZEZE::getXWSeqResource(tagTALVEXXWSeqResInfo *pstSeqResInfo) {
  if (pstSeqResInfo == nullptr) return kZezeInvalidParam;
  tagTALVEXXWSeqResInfo &res = *pstSeqResInfo;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, formatText("%s/%u", kSeqRes, res.stBasicInfo.udwID)}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "IntervalTime", res.udwIntervalTime);
  GetUINT32(reply.data, "ManageType", res.udwManageType);
  GetString(reply.data, "Name", res.stBasicInfo.szName, sizeof res.stBasicInfo.szName);
  GetString(reply.data, "Desc", res.stBasicInfo.szDesc, sizeof res.stBasicInfo.szDesc);
  GetBool(reply.data, "Enabled", res.stBasicInfo.bEnabled);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "VideoInList");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "VideoInList is NULL");
    return kZezeFailed;
  }
  const uint32_t n = static_cast<uint32_t>(cJSON_GetArraySize(list));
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
    GetUINT32(e, "Index", in.udwIndex);
    GetUINT32(e, "VideoInChannelID", src.udwVideoInChannelID);
    GetUINT32(e, "StreamID", src.udwStreamID);
    GetString(e, "URL", src.szURL, sizeof src.szURL);
    GetUINT32(e, "TransMode", src.udwTransMode);
    GetUINT32(e, "IsMulticast", src.udwIsMulticast);
    GetUINT32(e, "Preset", in.udwPreset);
    GetUINT32(e, "Type", src.udwType);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWSeqResource(uint32_t udwSeqResID, uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, formatText("%s/%u", kSeqRes, udwSeqResID), ""}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

}  // namespace ns_RirIRE
