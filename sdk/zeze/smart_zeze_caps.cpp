// The smart capabilities of a channel and its smart-event subscription,
// which has the device post the channel's smart events to this SDK's ZEZE
// alarm listener.
#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/records/talvex_smart_subscription_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/zeze_face_parse.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr uint32_t kSmartSubscriptionSeconds = 600;

using Cap = tagTALVEXSmartCapInfo;
// Each object of the capability reply; the bounds are read only when the
// flag before them offers the function.
constexpr ZezeField kIntrusionFields[] = {
    ZEZE_FIELD(Cap, bIntrusionSupportCfg, "SupportCfg", Flag),
};
constexpr ZezeTable kIntrusion{kIntrusionFields, sizeof(Cap)};
constexpr ZezeField kIntrusionBoundsFields[] = {
    ZEZE_FIELD(Cap, dwIntrusionPecentMin, "PecentMin", Int32),
    ZEZE_FIELD(Cap, dwIntrusionPecentMax, "PecentMax", Int32),
    ZEZE_FIELD(Cap, dwIntrusionThresholdMin, "ThresholdMin", Int32),
    ZEZE_FIELD(Cap, dwIntrusionThresholdMax, "ThresholdMax", Int32),
};
constexpr ZezeTable kIntrusionBounds{kIntrusionBoundsFields, sizeof(Cap)};
constexpr ZezeField kCrossLineFields[] = {
    ZEZE_FIELD(Cap, bCrossLineSupportCfg, "SupportCfg", Flag),
};
constexpr ZezeTable kCrossLine{kCrossLineFields, sizeof(Cap)};
constexpr ZezeField kPassengerFlowFields[] = {
    ZEZE_FIELD(Cap, bPassengerFlowIsSupport, "IsSupport", Flag),
};
constexpr ZezeTable kPassengerFlow{kPassengerFlowFields, sizeof(Cap)};
constexpr ZezeField kAudioFields[] = {
    ZEZE_FIELD(Cap, bAudioDetectionIsSupport, "IsSupport", Flag),
};
constexpr ZezeTable kAudio{kAudioFields, sizeof(Cap)};
constexpr ZezeField kAudioBoundsFields[] = {
    ZEZE_FIELD(Cap, dwAudioDiffMin, "DiffMin", Int32),
    ZEZE_FIELD(Cap, dwAudioDiffMax, "DiffMax", Int32),
};
constexpr ZezeTable kAudioBounds{kAudioBoundsFields, sizeof(Cap)};
constexpr ZezeField kObjTrackFields[] = {
    ZEZE_FIELD(Cap, bObjTrackIsSupport, "IsSupport", Flag),
};
constexpr ZezeTable kObjTrack{kObjTrackFields, sizeof(Cap)};
constexpr ZezeField kTrackTimeFields[] = {
    ZEZE_FIELD(Cap, dwTrackTimeMin, "TrackTimeMin", Int32),
    ZEZE_FIELD(Cap, dwTrackTimeMax, "TrackTimeMax", Int32),
};
constexpr ZezeTable kTrackTime{kTrackTimeFields, sizeof(Cap)};
constexpr ZezeField kMixFields[] = {
    ZEZE_FIELD(Cap, bMixDetectionIsSupported, "IsSupported", Flag),
};
constexpr ZezeTable kMix{kMixFields, sizeof(Cap)};
constexpr ZezeField kLinkageFields[] = {
    ZEZE_FIELD(Cap, udwMasterSlaveLinkageMode, "SupportMode", UInt32),
};
constexpr ZezeTable kLinkage{kLinkageFields, sizeof(Cap)};
constexpr ZezeField kOverlayFields[] = {
    ZEZE_FIELD(Cap, bAttrOverlayStreamSupport, "Support", Flag),
};
constexpr ZezeTable kOverlay{kOverlayFields, sizeof(Cap)};

// The subscription body: these, then the smart types.
struct SubscribeBody {
  int32_t addressType;
  char ipAddress[256];
  uint32_t port;
  uint32_t duration;
  uint32_t num;
};
constexpr ZezeField kSubscribeBodyFields[] = {
    ZEZE_FIELD(SubscribeBody, addressType, "AddressType", Int32),
    ZEZE_FIELD(SubscribeBody, ipAddress, "IPAddress", Text),
    ZEZE_FIELD(SubscribeBody, port, "Port", UInt32),
    ZEZE_FIELD(SubscribeBody, duration, "Duration", UInt32),
    ZEZE_FIELD(SubscribeBody, num, "Num", UInt32),
};
constexpr ZezeTable kSubscribeBody{kSubscribeBodyFields, sizeof(SubscribeBody)};
struct RenewBody {
  uint32_t duration;
};
constexpr ZezeField kRenewBodyFields[] = {ZEZE_FIELD(RenewBody, duration, "Duration", UInt32)};
constexpr ZezeTable kRenewBody{kRenewBodyFields, sizeof(RenewBody)};
constexpr ZezeField kSubscriptionFields[] = {
    ZEZE_FIELD(tagstTALVEXSmartInfo, udwSubscribeID, "ID", UInt32),
    ZEZE_FIELD(tagstTALVEXSmartInfo, udwCurrentTime, "CurrrntTime", UInt32),
    ZEZE_FIELD(tagstTALVEXSmartInfo, udwEndTime, "EndTime", UInt32),
};
constexpr ZezeTable kSubscription{kSubscriptionFields, sizeof(tagstTALVEXSmartInfo)};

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
  if (const cJSON *face = zezeMember(data, "FaceDetection"))
    praseFaceDetection(face, &cap.stFaceDetection);
  if (const cJSON *o = zezeMember(data, "IntrusionDetection")) {
    zezeRead(o, kIntrusion, cap);
    if (cap.bIntrusionSupportCfg) zezeRead(o, kIntrusionBounds, cap);
  }
  zezeRead(zezeMember(data, "CrossLineDetection"), kCrossLine, cap);
  zezeRead(zezeMember(data, "PassengerFlow"), kPassengerFlow, cap);
  if (const cJSON *o = zezeMember(data, "AudioDetection")) {
    zezeRead(o, kAudio, cap);
    if (cap.bAudioDetectionIsSupport) zezeRead(o, kAudioBounds, cap);
  }
  if (const cJSON *o = zezeMember(data, "ObjTrack")) {
    zezeRead(o, kObjTrack, cap);
    if (cap.bObjTrackIsSupport) {
      const uint32_t n = zezeReadNumbers(zezeMember(o, "Mode"), cap.audwObjTrackMode,
                                         std::size(cap.audwObjTrackMode));
      const bool overall =
          std::find(cap.audwObjTrackMode, cap.audwObjTrackMode + n, 1u) != cap.audwObjTrackMode + n;
      // The bounds travel beside the modes, inside "ObjTrack", when the
      // overall mode is offered.
      if (overall && zezeMember(o, "OverAll") != nullptr) zezeRead(o, kTrackTime, cap);
    }
  }
  zezeRead(zezeMember(data, "MixDetection"), kMix, cap);
  zezeRead(zezeMember(data, "MasterSlaveLinkage"), kLinkage, cap);
  zezeRead(zezeMember(data, "ObjectAttributeOverlayStream"), kOverlay, cap);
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
  SubscribeBody head{};
  copyField(head.ipAddress, getLoginInfo().m_strLocalIP);
  head.port = CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort();
  head.duration = kSmartSubscriptionSeconds;
  head.num = pstCond->udwNum;
  cJSON *body = zezeWrite(kSubscribeBody, head);
  zezeAttach(body, "SmartTypeList", zezeWriteNumbers(pstCond->pudwSmartTypeList, pstCond->udwNum));
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Post, path, zezePrint(body), kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kSubscription, *pstSmartInfo);
  return kZezeOk;
}

int32_t CSmartZEZE::reNewSubscribeSmart(tagstTALVEXSmartInfo *pstSmartInfo) {
  if (pstSmartInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, subscriptionPath(*pstSmartInfo),
                         zezePrint(zezeWrite(kRenewBody, RenewBody{kSmartSubscriptionSeconds})),
                         kZezePathShort});
}

int32_t CSmartZEZE::unSubscribeSmart(tagstTALVEXSmartInfo *pstSmartInfo) {
  if (pstSmartInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Delete, subscriptionPath(*pstSmartInfo), "", kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeCaps() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kIntrusion", &kIntrusion},
      {"kIntrusionBounds", &kIntrusionBounds},
      {"kCrossLine", &kCrossLine},
      {"kPassengerFlow", &kPassengerFlow},
      {"kAudio", &kAudio},
      {"kAudioBounds", &kAudioBounds},
      {"kObjTrack", &kObjTrack},
      {"kTrackTime", &kTrackTime},
      {"kMix", &kMix},
      {"kLinkage", &kLinkage},
      {"kOverlay", &kOverlay},
      {"kSubscribeBody", &kSubscribeBody},
      {"kRenewBody", &kRenewBody},
      {"kSubscription", &kSubscription},
  };
  return kAll;
}

}  // namespace ns_RirIRE
