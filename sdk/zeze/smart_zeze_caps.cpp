// The smart capabilities of a channel and its smart-event subscription,
// which has the device post the channel's smart events to this SDK's ZEZE
// alarm listener.
#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/records/talvex_smart_subscription_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/zeze_face_parse.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

constexpr uint32_t kSmartSubscriptionSeconds = 600;

std::string subscriptionPath(const tagstTALVEXSmartInfo &info) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/Channels/%d/Smart/Subscription/%u", info.dwChannelID,
                info.udwSubscribeID);
  return path;
}

}  // namespace

int32_t CSmartZEZE::getSmartCapInfo(int32_t dwChannelID, tagTALVEXSmartCapInfo *pstSmartCapInfo) {
  if (pstSmartCapInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/Channels/%d/Smart/Capabilities", dwChannelID);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXSmartCapInfo &cap = *pstSmartCapInfo;
  const cJSON *data = reply.data;
  if (const cJSON *face = cJSON_GetObjectItem(data, "FaceDetection"))
    praseFaceDetection(face, &cap.stFaceDetection);
  if (const cJSON *o = cJSON_GetObjectItem(data, "IntrusionDetection")) {
    GetBool(o, "SupportCfg", cap.bIntrusionSupportCfg);
    if (cap.bIntrusionSupportCfg) {
      GetINT32(o, "PecentMin", cap.dwIntrusionPecentMin);
      GetINT32(o, "PecentMax", cap.dwIntrusionPecentMax);
      GetINT32(o, "ThresholdMin", cap.dwIntrusionThresholdMin);
      GetINT32(o, "ThresholdMax", cap.dwIntrusionThresholdMax);
    }
  }
  if (const cJSON *o = cJSON_GetObjectItem(data, "CrossLineDetection"))
    GetBool(o, "SupportCfg", cap.bCrossLineSupportCfg);
  if (const cJSON *o = cJSON_GetObjectItem(data, "PassengerFlow"))
    GetBool(o, "IsSupport", cap.bPassengerFlowIsSupport);
  if (const cJSON *o = cJSON_GetObjectItem(data, "AudioDetection")) {
    GetBool(o, "IsSupport", cap.bAudioDetectionIsSupport);
    if (cap.bAudioDetectionIsSupport) {
      GetINT32(o, "DiffMin", cap.dwAudioDiffMin);
      GetINT32(o, "DiffMax", cap.dwAudioDiffMax);
    }
  }
  if (const cJSON *o = cJSON_GetObjectItem(data, "ObjTrack")) {
    GetBool(o, "IsSupport", cap.bObjTrackIsSupport);
    if (cap.bObjTrackIsSupport) {
      const cJSON *modes = cJSON_GetObjectItem(o, "Mode");
      const uint32_t n = std::min<uint32_t>(arrayLength(modes), std::size(cap.audwObjTrackMode));
      bool overall = false;
      uint32_t i = 0;
      for (const cJSON *e = n > 0 ? modes->child : nullptr; e != nullptr && i < n;
           e = e->next, ++i) {
        cap.audwObjTrackMode[i] = GetUINT32Value(e);
        overall = overall || cap.audwObjTrackMode[i] == 1;
      }
      // The bounds travel beside the modes, inside "ObjTrack", when the
      // overall mode is offered.
      if (overall && cJSON_GetObjectItem(o, "OverAll") != nullptr) {
        GetINT32(o, "TrackTimeMin", cap.dwTrackTimeMin);
        GetINT32(o, "TrackTimeMax", cap.dwTrackTimeMax);
      }
    }
  }
  if (const cJSON *o = cJSON_GetObjectItem(data, "MixDetection"))
    GetBool(o, "IsSupported", cap.bMixDetectionIsSupported);
  if (const cJSON *o = cJSON_GetObjectItem(data, "MasterSlaveLinkage"))
    GetUINT32(o, "SupportMode", cap.udwMasterSlaveLinkageMode);
  if (const cJSON *o = cJSON_GetObjectItem(data, "ObjectAttributeOverlayStream"))
    GetBool(o, "Support", cap.bAttrOverlayStreamSupport);
  return kZezeOk;
}

int32_t CSmartZEZE::subscribeSmart(tagstTALVEXSmartSubscribeCond *pstCond,
                                   tagstTALVEXSmartInfo *pstSmartInfo) {
  if (pstCond == nullptr || pstSmartInfo == nullptr ||
      (pstCond->udwNum > 0 && pstCond->pudwSmartTypeList == nullptr))
    return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/Channels/%d/Smart/Subscription",
                pstSmartInfo->dwChannelID);
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "AddressType", 0);
  cJSON_AddStringToObject(body, "IPAddress", getLoginInfo().m_strLocalIP.c_str());
  cJSON_AddNumberToObject(body, "Port", CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  cJSON_AddNumberToObject(body, "Duration", kSmartSubscriptionSeconds);
  cJSON_AddNumberToObject(body, "Num", pstCond->udwNum);
  cJSON *types = cJSON_AddArrayToObject(body, "SmartTypeList");
  for (uint32_t i = 0; i < pstCond->udwNum; ++i)
    cJSON_AddItemToArray(types, cJSON_CreateNumber(pstCond->pudwSmartTypeList[i]));
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Post, path, zezePrint(body), kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "ID", pstSmartInfo->udwSubscribeID);
  GetUINT32(reply.data, "CurrrntTime", pstSmartInfo->udwCurrentTime);
  GetUINT32(reply.data, "EndTime", pstSmartInfo->udwEndTime);
  return kZezeOk;
}

int32_t CSmartZEZE::reNewSubscribeSmart(tagstTALVEXSmartInfo *pstSmartInfo) {
  if (pstSmartInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Duration", kSmartSubscriptionSeconds);
  return zezeRun(*this, {__func__, ZezeVerb::Put, subscriptionPath(*pstSmartInfo), zezePrint(body),
                         kZezePathShort});
}

int32_t CSmartZEZE::unSubscribeSmart(tagstTALVEXSmartInfo *pstSmartInfo) {
  if (pstSmartInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Delete, subscriptionPath(*pstSmartInfo), "", kZezePathShort});
}

}  // namespace ns_RirIRE
