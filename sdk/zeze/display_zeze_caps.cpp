// CDisplayZEZE: what the decoder itself is: its capability, the wall
// configuration's change counter, its physical ports and the state of its
// decoding channels.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "sdk/zeze/display_zeze_caps.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_display_caps_records.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

const char *const kDisplayer = "/ZEZE/V1.0/System/Displayer";

// Code of a format name, 255 for a name the table lacks.
constexpr uint32_t kUnknownFormat = 255;
constexpr size_t kFormatNameMax = 31;

uint32_t formatCode(const std::string &name) {
  uint32_t code = kUnknownFormat;
  if (!getVideoModeCode(name, code)) code = kUnknownFormat;
  return code;
}

// An array element's number; anything else reads as 0.
uint32_t numberOf(const cJSON *e) {
  if (!cJSON_IsNumber(e) || !(e->valuedouble >= 0)) return 0;
  return e->valuedouble >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(e->valuedouble);
}

std::string cutName(const cJSON *e) {
  return cJSON_IsString(e) ? std::string(e->valuestring).substr(0, kFormatNameMax) : std::string();
}

using Cap = tagTALVEXXWCapability;
#define CAP_U(m, name) ZEZE_FIELD(Cap, m, name, UInt32)
#define CAP_F(m, name) ZEZE_FIELD(Cap, m, name, Flag)

// The members both capability replies spell alike: the head's and, read
// by a table of their own, the body's.
constexpr ZezeField kMaxWalls = CAP_U(udwMaxTVWallsNum, "MaxTVWallsNum");
constexpr ZezeField kMaxScenes = CAP_U(udwMaxScenesNum, "MaxScenesNum");
constexpr ZezeField kMaxRows = CAP_U(udwMaxRowNum, "MaxRowNum");
constexpr ZezeField kMaxColumns = CAP_U(udwMaxColumnNum, "MaxColumnNum");
constexpr ZezeField kDecode = CAP_F(bSupportDecode, "SupportDecode");
constexpr ZezeField kExNum = CAP_U(udwSupportExVideoFormatNum, "SupportExVideoFormatNum");
constexpr ZezeField kCapCommonFields[] = {
    CAP_U(udwMaxWindowsNum, "MaxWindowsNum"),
    CAP_U(udwMaxPerWindowPaneNum, "MaxPerWindowPaneNum"),
    CAP_U(udwMinWindowWidth, "MinWindowWidth"),
    CAP_U(udwMinWindowHeight, "MinWindowHeight"),
    CAP_U(udwMaxBaseMapNum, "MaxBaseMapNum"),
    CAP_U(udwMaxPerSceneBaseMapNum, "MaxPerSceneBaseMapNum"),
    CAP_U(udwMaxBaseMapWidth, "MaxBaseMapWidth"),
    CAP_U(udwMaxBaseMapHeight, "MaxBaseMapHeight"),
    CAP_U(udwMaxPerSceneVirtualLEDNum, "MaxPerSceneVirtualLEDNum"),
    CAP_U(udwMaxVirtualLEDRow, "MaxVirtualLEDRow"),
    CAP_U(udwMaxPerSceneRollingLEDNum, "MaxPerSceneRollingLEDNum"),
    CAP_U(udwMaxVirtualLEDHeight, "MaxVirtualLEDHeight"),
    CAP_U(udwMaxVirtualLEDGap, "MaxVirtualLEDGap"),
    CAP_F(bIsSupportBacktoShow, "IsSupportBacktoShow"),
    CAP_F(bIsSupportOverlay, "IsSupportOverlay"),
    CAP_F(bIsSupportTopWindowSetTransparency, "IsSupportTopWindowSetTransparency"),
};
constexpr ZezeTable kCapCommonTable{kCapCommonFields, sizeof(Cap)};

// The capability before its format names, after them, and after the pane
// types.
constexpr ZezeField kCapHeadFields[] = {
    kMaxWalls,
    kMaxScenes,
    kMaxRows,
    kMaxColumns,
    CAP_U(udwMaxScenesPlanNumPerTVWall, "MaxScenesPlanNumPerTVWall"),
    CAP_U(udwMaxPerTVWallVideoOutNum, "MaxPerTVWallVideoOutNum"),
};
constexpr ZezeTable kCapHeadTable{kCapHeadFields, sizeof(Cap)};
// The decoder's own spelling of the rest of the body.
constexpr ZezeField kCapBodyFields[] = {
    CAP_U(udwMaxPerScreenWindowAreas, "MaxPerScreenWindowAreas"),
    CAP_U(udwMaxVirtualLEDChars, "MaxVirtualLEDChars"),
    CAP_U(udwMaxStaticVirtualLEDChars, "MaxStaticVirtualLEDChars"),
    CAP_U(udwSupportVirtualLEDDifferentColors, "SupportVirtualLEDDifferentColors"),
    CAP_U(udwMaxSequenceResourceNum, "MaxSequenceResourceNum"),
    CAP_U(udwMaxPaneSequenceNum, "MaxPaneSequenceNum"),
    CAP_U(udwMaxWindowSequenceNum, "MaxWindowSequenceNum"),
    CAP_U(udwMaxSceneSequenceNum, "MaxSceneSequenceNum"),
    CAP_U(udwMaxVideoNumPerSequenceResource, "MaxVideoNumPerSequenceResource"),
    CAP_U(udwMaxSequencePerScene, "MaxSequencePerScene"),
    CAP_U(udwWindowCapabilities, "WindowCapabilities"),
    CAP_U(udwPaneCapabilities, "PaneCapabilities"),
    CAP_U(udwWindowRoamingCapabilities, "WindowRoamingCapabilities"),
    CAP_U(udwMaxEncodeDevicesNum, "MaxEncodeDevicesNum"),
    CAP_U(udwMaxVideoSourceNum, "MaxVideoSourceNum"),
};
constexpr ZezeTable kCapBodyTable{kCapBodyFields, sizeof(Cap)};
constexpr ZezeField kPerScreenFields[] = {
    CAP_U(udwMaxWindowsNumPerScreen, "MaxWindowsNumPerScreen"),
};
constexpr ZezeTable kPerScreenTable{kPerScreenFields, sizeof(Cap)};
constexpr ZezeField kCapFlagsFields[] = {
    CAP_F(bIsRSASupported, "IsRSASupported"),
    CAP_F(bSupportDeviceManage, "SupportDeviceManage"),
    kDecode,
    CAP_F(bSupportOrderNO, "SupportOrderNO"),
    CAP_F(bSupportChromaCalibration, "SupportChromaCalibration"),
    CAP_F(bSupportAutoSelectVideoSource, "SupportAutoSelectVideoSource"),
};
constexpr ZezeTable kCapFlagsTable{kCapFlagsFields, sizeof(Cap)};
constexpr ZezeField kExNumFields[] = {kExNum};
constexpr ZezeTable kExNumTable{kExNumFields, sizeof(Cap)};
constexpr ZezeField kBatchCapFields[] = {CAP_U(udwBatchCapabilities, "BatchCapabilities")};
constexpr ZezeTable kBatchCapTable{kBatchCapFields, sizeof(Cap)};

// The capability of a device the decoder manages: the same record, some
// members spelt another way.
constexpr ZezeField kDevCapHeadFields[] = {kMaxWalls, kMaxScenes, kMaxRows, kMaxColumns};
constexpr ZezeTable kDevCapHeadTable{kDevCapHeadFields, sizeof(Cap)};
constexpr ZezeField kDevCapFormatFields[] = {
    CAP_U(udwSuggestVideoFormat, "SuggestVideoFormat"),
    kExNum,
};
constexpr ZezeTable kDevCapFormatTable{kDevCapFormatFields, sizeof(Cap)};
constexpr ZezeField kDevCapBodyFields[] = {
    CAP_U(udwMaxPerScreenWindowAreas, "MaxPerScreenWindowArea"),
    CAP_U(udwMaxVirtualLEDChars, "MaxVirtualLEDChar"),
    CAP_U(udwMaxStaticVirtualLEDChars, "MaxStaticVirtualLEDChar"),
    CAP_U(udwWindowCapabilities, "WindowCapabilitie"),
    CAP_U(udwPaneCapabilities, "PaneCapabilitie"),
    CAP_U(udwWindowRoamingCapabilities, "WindowRoamingCapabilitie"),
    kDecode,
};
constexpr ZezeTable kDevCapBodyTable{kDevCapBodyFields, sizeof(Cap)};

#undef CAP_F
#undef CAP_U

constexpr ZezeField kExFormatFields[] = {
    ZEZE_FIELD(tagTALVEXXWExVideoFormat, udwVideoOutID, "VideoOutID", UInt32),
    ZEZE_FIELD(tagTALVEXXWExVideoFormat, udwFormatNum, "FormatNum", UInt32),
};
constexpr ZezeTable kExFormatTable{kExFormatFields, sizeof(tagTALVEXXWExVideoFormat)};

constexpr ZezeField kAlarmCapFields[] = {
    ZEZE_FIELD(tagTALVEXXWAlarmCap, udwSupportOSD, "SupportOSD", UInt32),
};
constexpr ZezeTable kAlarmCapTable{kAlarmCapFields, sizeof(tagTALVEXXWAlarmCap)};

// The suggested format's name, cut as the format names are.
struct FormatName {
  char text[kFormatNameMax + 1];
};
constexpr ZezeField kSuggestFields[] = {
    ZEZE_FIELD(FormatName, text, "SuggestVideoFormat", Text),
};
constexpr ZezeTable kSuggestTable{kSuggestFields, sizeof(FormatName)};

struct Number {
  int32_t value;
};
constexpr ZezeField kVideoInNumFields[] = {ZEZE_FIELD(Number, value, "VideoInNum", Int32)};
constexpr ZezeTable kVideoInNumTable{kVideoInNumFields, sizeof(Number)};
constexpr ZezeField kVideoOutNumFields[] = {ZEZE_FIELD(Number, value, "VideoOutNum", Int32)};
constexpr ZezeTable kVideoOutNumTable{kVideoOutNumFields, sizeof(Number)};
constexpr ZezeField kSerialNumFields[] = {ZEZE_FIELD(Number, value, "SerialNum", Int32)};
constexpr ZezeTable kSerialNumTable{kSerialNumFields, sizeof(Number)};
constexpr ZezeField kAudioInNumFields[] = {ZEZE_FIELD(Number, value, "AudioInNum", Int32)};
constexpr ZezeTable kAudioInNumTable{kAudioInNumFields, sizeof(Number)};
constexpr ZezeField kAudioOutNumFields[] = {ZEZE_FIELD(Number, value, "AudioOutNum", Int32)};
constexpr ZezeTable kAudioOutNumTable{kAudioOutNumFields, sizeof(Number)};

struct Count {
  uint32_t value;
};
constexpr ZezeField kDecodeNumFields[] = {ZEZE_FIELD(Count, value, "Num", UInt32)};
constexpr ZezeTable kDecodeNumTable{kDecodeNumFields, sizeof(Count)};

using VideoIn = tagTALVEXXWVideoInChannel;
constexpr ZezeField kVideoInFields[] = {
    ZEZE_FIELD(VideoIn, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(VideoIn, dwIndex, "Index", Int32),
    ZEZE_FIELD(VideoIn, udwVideoPortType, "VideoPortType", UInt32),
    ZEZE_FIELD(VideoIn, udwStatus, "Status", UInt32),
    ZEZE_FIELD(VideoIn, udwOfflineReason, "OfflineReason", UInt32),
    ZEZE_FIELD(VideoIn, szChannelName, "ChannelName", Text),
};
constexpr ZezeTable kVideoInTable{kVideoInFields, sizeof(VideoIn)};
using VideoOut = tagTALVEXXWVideoOutChannel;
constexpr ZezeField kVideoOutFields[] = {
    ZEZE_FIELD(VideoOut, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(VideoOut, dwSlotID, "SlotID", Int32),
    ZEZE_FIELD(VideoOut, dwIndex, "Index", Int32),
    ZEZE_FIELD(VideoOut, udwVideoPortType, "VideoPortType", UInt32),
    ZEZE_FIELD(VideoOut, udwStatus, "Status", UInt32),
    ZEZE_FIELD(VideoOut, szChannelName, "ChannelName", Text),
};
constexpr ZezeTable kVideoOutTable{kVideoOutFields, sizeof(VideoOut)};
using Serial = tagTALVEXXWSerialChannel;
constexpr ZezeField kSerialFields[] = {
    ZEZE_FIELD(Serial, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(Serial, dwIndex, "Index", Int32),
    ZEZE_FIELD(Serial, udwSerialPortType, "SerialPortType", UInt32),
    ZEZE_FIELD(Serial, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kSerialTable{kSerialFields, sizeof(Serial)};
using Audio = tagTALVEXXWAudioChannel;
constexpr ZezeField kAudioFields[] = {
    ZEZE_FIELD(Audio, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(Audio, udwAudioPortType, "AudioPortType", UInt32),
    ZEZE_FIELD(Audio, udwIndex, "Index", UInt32),
    ZEZE_FIELD(Audio, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Audio, szChannelName, "ChannelName", Text),
};
constexpr ZezeTable kAudioTable{kAudioFields, sizeof(Audio)};

using Decode = tagTALVEXXWDecodeInfo;
constexpr ZezeField kDecodeHeadFields[] = {
    ZEZE_FIELD(Decode, udwTVWallID, "TVWallID", UInt32),
    ZEZE_FIELD(Decode, szTVWallCode, "TVWallCode", Text),
    ZEZE_FIELD(Decode, udwWindowID, "WindowID", UInt32),
    ZEZE_FIELD(Decode, udwWindowIndex, "WindowIndex", UInt32),
    ZEZE_FIELD(Decode, udwSplitIndex, "SplitIndex", UInt32),
    ZEZE_FIELD(Decode, udwChannelCode, "ChannelCode", UInt32),
    ZEZE_FIELD(Decode, udwStreamStatus, "StreamStatus", UInt32),
    ZEZE_FIELD(Decode, szCameraCode, "CameraCode", Text),
    ZEZE_FIELD(Decode, szCameraIP, "CameraIP", Text),
    ZEZE_FIELD(Decode, szSourceAddress, "SourceAddress", Text),
    ZEZE_FIELD(Decode, udwSourcePort, "SourcePort", UInt32),
    ZEZE_FIELD(Decode, szDestAddress, "DestAddress", Text),
    ZEZE_FIELD(Decode, udwDestPort, "DestPort", UInt32),
    ZEZE_FIELD(Decode, szTransport, "Transport", Text),
};
constexpr ZezeTable kDecodeHeadTable{kDecodeHeadFields, sizeof(Decode)};
constexpr ZezeField kDecodeSizeFields[] = {
    ZEZE_FIELD(Decode, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Decode, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kDecodeSizeTable{kDecodeSizeFields, sizeof(Decode)};
constexpr ZezeField kDecodeTailFields[] = {
    ZEZE_FIELD(Decode, udwFrameRate, "FrameRate", UInt32),
    ZEZE_FIELD(Decode, szVideoEncodeType, "VideoEncodeType", Text),
    ZEZE_FIELD(Decode, szAudioEncodeType, "AudioEncodeType", Text),
    ZEZE_FIELD(Decode, szFormatType, "FormatType", Text),
    ZEZE_FIELD(Decode, fPacketDropRate, "PacketDropRate", Float),
    ZEZE_FIELD(Decode, udwPacketDropCnt, "PacketDropCnt", UInt32),
    ZEZE_FIELD(Decode, udwTotalPacketNum, "TotalPacketNum", UInt32),
};
constexpr ZezeTable kDecodeTailTable{kDecodeTailFields, sizeof(Decode)};

constexpr ZezeNamedTable kTables[] = {
    {"kCapCommonTable", &kCapCommonTable},
    {"kCapHeadTable", &kCapHeadTable},
    {"kCapBodyTable", &kCapBodyTable},
    {"kPerScreenTable", &kPerScreenTable},
    {"kCapFlagsTable", &kCapFlagsTable},
    {"kExNumTable", &kExNumTable},
    {"kBatchCapTable", &kBatchCapTable},
    {"kDevCapHeadTable", &kDevCapHeadTable},
    {"kDevCapFormatTable", &kDevCapFormatTable},
    {"kDevCapBodyTable", &kDevCapBodyTable},
    {"kExFormatTable", &kExFormatTable},
    {"kAlarmCapTable", &kAlarmCapTable},
    {"kSuggestTable", &kSuggestTable},
    {"kVideoInNumTable", &kVideoInNumTable},
    {"kVideoOutNumTable", &kVideoOutNumTable},
    {"kSerialNumTable", &kSerialNumTable},
    {"kAudioInNumTable", &kAudioInNumTable},
    {"kAudioOutNumTable", &kAudioOutNumTable},
    {"kDecodeNumTable", &kDecodeNumTable},
    {"kVideoInTable", &kVideoInTable},
    {"kVideoOutTable", &kVideoOutTable},
    {"kSerialTable", &kSerialTable},
    {"kAudioTable", &kAudioTable},
    {"kDecodeHeadTable", &kDecodeHeadTable},
    {"kDecodeSizeTable", &kDecodeSizeTable},
    {"kDecodeTailTable", &kDecodeTailTable},
};

// How many items `e` holds, an array's elements or an object's members
// alike: the lists of a capability are counted so.
uint32_t itemsOf(const cJSON *e) {
  uint32_t n = 0;
  for (const cJSON *c = e != nullptr ? e->child : nullptr; c != nullptr; c = c->next) ++n;
  return n;
}

// The formats of each video output, as their names (the decoder's own
// capability) or as their codes (a managed device's): at most `room`
// entries, as many as the reply counts and holds. An entry's count never
// passes the 32 its list holds, whether the reply gives the list or not.
int readExFormats(const cJSON *data, uint32_t room, bool byName, tagTALVEXXWCapability &cap) {
  zezeRead(data, kExNumTable, cap);
  const cJSON *list = zezeMember(data, "SupportExVideoFormatList");
  if (list == nullptr) return kZezeOk;
  if (cap.pstSupportExVideoFormatList == nullptr) return kZezeNoMemory;
  const uint32_t n = std::min({cap.udwSupportExVideoFormatNum, room, itemsOf(list)});
  cap.udwSupportExVideoFormatNum = n;
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXXWExVideoFormat &out = cap.pstSupportExVideoFormatList[i];
    zezeRead(e, kExFormatTable, out);
    const cJSON *formats = zezeMember(e, "FormatList");
    if (byName ? formats == nullptr : !cJSON_IsArray(formats)) {
      // Without the list the reported number counts nothing held here.
      out.udwFormatNum = std::min<uint32_t>(out.udwFormatNum, TALVEX_XW_VIDEO_FORMAT_MAX);
      continue;
    }
    out.udwFormatNum = std::min(
        {out.udwFormatNum, itemsOf(formats), static_cast<uint32_t>(TALVEX_XW_VIDEO_FORMAT_MAX)});
    uint32_t k = 0;
    for (const cJSON *f = formats->child; f != nullptr && k < out.udwFormatNum; f = f->next, ++k) {
      if (!byName) {
        out.audwFormatList[k] = numberOf(f);
        continue;
      }
      if (!cJSON_IsString(f)) return kZezeFailed;
      const std::string name = cutName(f);
      out.audwFormatList[k] = formatCode(name);
      if (out.audwFormatList[k] == kUnknownFormat) {
        SDK_LOG(4, "XW Get Capability fail, aszFormatName[%u] : %s", k, name.c_str());
      }
    }
  }
  return kZezeOk;
}

template <class Rec>
int readPorts(const cJSON *data, const ZezeTable &numTable, const char *arrayKey,
              const char *missingLine, uint32_t &count, Rec *out, const ZezeTable &table) {
  Number num{0};
  zezeRead(data, numTable, num);
  if (num.value == 0) return kZezeOk;
  const cJSON *array = zezeMember(data, arrayKey);
  if (!cJSON_IsArray(array)) {
    if (missingLine == nullptr) return kZezeOk;
    SDK_LOG(4, "%s", missingLine);
    return kZezeFailed;
  }
  // A null array holds nothing, whatever its count says.
  const uint32_t room = out != nullptr ? count : 0;
  count = zezeReadArray(array, table, out, room);
  return kZezeOk;
}

}  // namespace

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeCaps() { return kTables; }

int praseXWDecodeInfo(const cJSON *item, tagTALVEXXWDecodeInfo *info) {
  if (item == nullptr || info == nullptr) {
    SDK_LOG(4, "praseXWDecodeInfo fail, pJsDecodeInfo Or pstDecodeInfo is NULL");
    return kZezeJsonError;
  }
  zezeRead(item, kDecodeHeadTable, *info);
  const cJSON *res = zezeMember(item, "Resolution");
  if (res == nullptr) {
    SDK_LOG(4, "praseXWDecodeInfo fail, Resolution is NULL");
    return kZezeJsonError;
  }
  zezeRead(res, kDecodeSizeTable, *info);
  zezeRead(item, kDecodeTailTable, *info);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWCapability(tagTALVEXXWCapability *pstCapability) {
  if (pstCapability == nullptr) return kZezeInvalidParam;
  tagTALVEXXWCapability &c = *pstCapability;
  std::string path = std::string(kDisplayer) + "/Capabilities";
  if (c.dwDevID != 0) path += formatText("?DevID=%d", c.dwDevID);
  const uint32_t exRoom =
      c.pstSupportExVideoFormatList != nullptr ? c.udwSupportExVideoFormatNum : 0;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *d = reply.data;
  zezeRead(d, kCapHeadTable, c);
  const cJSON *formats = zezeMember(d, "SupportVideoFormats");
  if (formats == nullptr) {
    SDK_LOG(4, "SupportVideoFormats is NULL");
    return kZezeFailed;
  }
  std::vector<std::string> names;
  for (const cJSON *e = formats->child; e != nullptr && names.size() < TALVEX_XW_VIDEO_FORMAT_MAX;
       e = e->next) {
    names.push_back(cutName(e));
  }
  c.udwSupportVideoFormatsNum = static_cast<uint32_t>(names.size());
  zezeRead(d, kCapCommonTable, c);
  zezeRead(d, kCapBodyTable, c);

  const uint32_t paneRoom = c.pudwSupportPaneTypes != nullptr ? c.udwSupportPaneTypesNum : 0;
  const cJSON *paneTypes = zezeMember(d, "SupportPaneTypes");
  if (paneTypes == nullptr) {
    SDK_LOG(4, "SupportPaneTypes is NULL, url");
    // The "none reported" mark needs a place to go.
    if (paneRoom >= 1) c.pudwSupportPaneTypes[0] = 0xFFFF;
  } else if (itemsOf(paneTypes) > paneRoom) {
    SDK_LOG(4, "Get pane types fail,  Need more memory");
  } else {
    uint32_t i = 0;
    for (const cJSON *e = paneTypes->child; e != nullptr; e = e->next, ++i) {
      c.pudwSupportPaneTypes[i] = numberOf(e);
    }
  }
  if (zezeMember(d, "MaxWindowsNumPerScreen") != nullptr) {
    zezeRead(d, kPerScreenTable, c);
  } else {
    SDK_LOG(4, "MaxWindowsNumPerScreen is NULL");
    c.udwMaxWindowsNumPerScreen = 0;
  }
  zezeRead(d, kCapFlagsTable, c);

  const cJSON *windowTypes = zezeMember(d, "SupportWindowTypes");
  if (windowTypes != nullptr && c.pudwSupportWindowTypes != nullptr) {
    const uint32_t len = itemsOf(windowTypes);
    if (len > c.udwSupportWindowTypesNum) {
      SDK_LOG(4, "Get Support Window Types fail,  Need more memory");
      return kZezeNoMemory;
    }
    c.udwSupportWindowTypesNum = len;
    uint32_t i = 0;
    for (const cJSON *e = windowTypes->child; e != nullptr; e = e->next, ++i) {
      c.pudwSupportWindowTypes[i] = numberOf(e);
    }
  }
  FormatName suggest{};
  zezeRead(d, kSuggestTable, suggest);
  c.udwSuggestVideoFormat = formatCode(suggest.text);
  if (c.udwSuggestVideoFormat == kUnknownFormat) {
    SDK_LOG(4, "XW Get SuggestVideoFormat fail, szSuggestVideoFormat : %s", suggest.text);
  }
  const int exRc = readExFormats(d, exRoom, true, c);
  if (exRc != kZezeOk) return exRc;
  zezeRead(d, kBatchCapTable, c);
  const cJSON *alarm = zezeMember(d, "AlarmCapabilities");
  if (alarm != nullptr) {
    if (c.pstAlarmCap != nullptr) {
      zezeRead(alarm, kAlarmCapTable, *c.pstAlarmCap);
    } else {
      SDK_LOG(4, "pstAlarmCap need to allocate memory!");
    }
  }
  for (uint32_t i = 0; i < names.size(); ++i) {
    c.audwSupportVideoFormats[i] = formatCode(names[i]);
    if (c.audwSupportVideoFormats[i] == kUnknownFormat) {
      SDK_LOG(4, "XW Get Capability fail, aszFormatName[%u] : %s", i, names[i].c_str());
    }
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWLastChange(uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, std::string(kDisplayer) + "/GetLastChange"}, reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWAllCfg() {
  return zezeRun(*this,
                 {__func__, ZezeVerb::Delete, std::string(kDisplayer) + "/DeleteAllConfigure", ""});
}

int32_t CDisplayZEZE::getXWChannelList(tagTALVEXXWChannelsInfo *pstChannelsInfo) {
  if (pstChannelsInfo == nullptr) return kZezeInvalidParam;
  tagTALVEXXWChannelsInfo &p = *pstChannelsInfo;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, std::string(kDisplayer) + "/PhisicalResourceInfo"}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *d = reply.data;
  int r = readPorts(d, kVideoInNumTable, "VideoInInfos",
                    "getXWChannelsInfoList fail, VideoInInfos is NULL", p.udwVideoInNum,
                    p.pstVideoInInfos, kVideoInTable);
  if (r != kZezeOk) return r;
  r = readPorts(d, kVideoOutNumTable, "VideoOutInfos",
                "getXWChannelsInfoList fail,VideoOutInfos is NULL", p.udwVideoOutNum,
                p.pstVideoOutInfos, kVideoOutTable);
  if (r != kZezeOk) return r;
  r = readPorts(d, kSerialNumTable, "SerialInfos", nullptr, p.udwSerialNum, p.pstSerialInfos,
                kSerialTable);
  if (r != kZezeOk) return r;
  r = readPorts(d, kAudioInNumTable, "AudioInInfos",
                "getXWChannelsInfoList fail, AudioInInfos is NULL", p.udwAudioInNum,
                p.pstAudioInInfos, kAudioTable);
  if (r != kZezeOk) return r;
  return readPorts(d, kAudioOutNumTable, "AudioOutInfos",
                   "getXWChannelsInfoList fail, AudioOutInfos is NULL", p.udwAudioOutNum,
                   p.pstAudioOutInfos, kAudioTable);
}

int32_t CDisplayZEZE::getXWCapByDevID(uint32_t udwDevID, tagTALVEXXWCapability *pstCapability) {
  if (pstCapability == nullptr) return kZezeInvalidParam;
  tagTALVEXXWCapability &c = *pstCapability;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("/ZEZE/V1.0/Device/%u/Displayer/AduCapabilities", udwDevID), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const cJSON *d = reply.data;
  zezeRead(d, kDevCapHeadTable, c);
  const cJSON *formats = zezeMember(d, "SupportVideoFormatList");
  if (formats == nullptr) {
    SDK_LOG(4, "getXWCapInfo failed, support video formats is null");
    return kZezeJsonError;
  }
  // This reply carries the format codes themselves, not their names.
  uint32_t n = 0;
  for (const cJSON *e = formats->child; e != nullptr && n < TALVEX_XW_VIDEO_FORMAT_MAX;
       e = e->next) {
    c.audwSupportVideoFormats[n++] = numberOf(e);
  }
  c.udwSupportVideoFormatsNum = n;
  zezeRead(d, kDevCapFormatTable, c);
  // The caller's list holds 32 entries; the reply's own count may lower that.
  const int exRc = readExFormats(d, TALVEX_XW_VIDEO_FORMAT_MAX, false, c);
  if (exRc != kZezeOk) return exRc;
  zezeRead(d, kCapCommonTable, c);
  zezeRead(d, kDevCapBodyTable, c);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWDecodeInfoList(uint32_t *pudwNum,
                                          tagTALVEXXWDecodeInfoList *pstDecodeInfoList) {
  if (pudwNum == nullptr || pstDecodeInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, std::string(kDisplayer) + "/DecodeInfos", "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  Count num{*pudwNum};
  zezeRead(reply.data, kDecodeNumTable, num);
  *pudwNum = num.value;
  if (*pudwNum == 0) {
    SDK_LOG(4, "Decode Info Num:0");
    return kZezeNoResult;
  }
  const cJSON *list = zezeMember(reply.data, "DecodeInfoList");
  if (list == nullptr) {
    SDK_LOG(4, "Decode Info is NULL");
    return kZezeJsonError;
  }
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < *pudwNum; e = e->next, ++i) {
    tagTALVEXXWDecodeInfo info{};
    const int prc = praseXWDecodeInfo(e, &info);
    if (prc != kZezeOk) {
      SDK_LOG(4, "praseXWDecodeInfo fail, retcode : %d", prc);
      return prc;
    }
    pstDecodeInfoList->lstDecodeInfo.push_back(info);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
