// CDisplayZEZE: what the decoder itself is: its capability, the wall
// configuration's change counter, its physical ports and the state of its
// decoding channels.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sdk/zeze/display_zeze_caps.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_display_caps_records.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"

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

// The formats of each video output. The caller's count on entry is the
// capacity of its array: no entry beyond it is written.
int readExFormats(const cJSON *data, uint32_t room, tagTALVEXXWCapability &cap) {
  GetUINT32(data, "SupportExVideoFormatNum", cap.udwSupportExVideoFormatNum);
  const cJSON *list = cJSON_GetObjectItem(data, "SupportExVideoFormatList");
  if (list == nullptr) return kZezeOk;
  if (cap.pstSupportExVideoFormatList == nullptr) return kZezeNoMemory;
  const uint32_t n = std::min(
      {cap.udwSupportExVideoFormatNum, room, static_cast<uint32_t>(cJSON_GetArraySize(list))});
  cap.udwSupportExVideoFormatNum = n;
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXXWExVideoFormat &out = cap.pstSupportExVideoFormatList[i];
    GetUINT32(e, "VideoOutID", out.udwVideoOutID);
    GetUINT32(e, "FormatNum", out.udwFormatNum);
    const cJSON *formats = cJSON_GetObjectItem(e, "FormatList");
    if (formats == nullptr) {
      // Without the list the reported number counts nothing held here.
      out.udwFormatNum = std::min<uint32_t>(out.udwFormatNum, TALVEX_XW_VIDEO_FORMAT_MAX);
      continue;
    }
    out.udwFormatNum =
        std::min({out.udwFormatNum, static_cast<uint32_t>(cJSON_GetArraySize(formats)),
                  static_cast<uint32_t>(TALVEX_XW_VIDEO_FORMAT_MAX)});
    uint32_t k = 0;
    for (const cJSON *f = formats->child; f != nullptr && k < out.udwFormatNum; f = f->next, ++k) {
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

template <class Rec, class Fill>
int readPorts(const cJSON *data, const char *numKey, const char *arrayKey, const char *missingLine,
              uint32_t &count, Rec *out, Fill fill) {
  int32_t num = 0;
  GetINT32(data, numKey, num);
  if (num == 0) return kZezeOk;
  const cJSON *array = cJSON_GetObjectItem(data, arrayKey);
  if (!cJSON_IsArray(array)) {
    if (missingLine == nullptr) return kZezeOk;
    SDK_LOG(4, "%s", missingLine);
    return kZezeFailed;
  }
  // A null array holds nothing, whatever its count says.
  const uint32_t room = out != nullptr ? count : 0;
  const uint32_t n = std::min(room, static_cast<uint32_t>(cJSON_GetArraySize(array)));
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) fill(e, out[i]);
  count = n;
  return kZezeOk;
}

void fillAudio(const cJSON *e, tagTALVEXXWAudioChannel &a) {
  GetINT32(e, "ChannelID", a.dwChannelID);
  GetUINT32(e, "AudioPortType", a.udwAudioPortType);
  GetUINT32(e, "Index", a.udwIndex);
  GetUINT32(e, "Status", a.udwStatus);
  GetString(e, "ChannelName", a.szChannelName, sizeof a.szChannelName);
}

}  // namespace

int praseXWDecodeInfo(const cJSON *item, tagTALVEXXWDecodeInfo *info) {
  if (item == nullptr || info == nullptr) {
    SDK_LOG(4, "praseXWDecodeInfo fail, pJsDecodeInfo Or pstDecodeInfo is NULL");
    return kZezeJsonError;
  }
  GetUINT32(item, "TVWallID", info->udwTVWallID);
  GetString(item, "TVWallCode", info->szTVWallCode, sizeof info->szTVWallCode);
  GetUINT32(item, "WindowID", info->udwWindowID);
  GetUINT32(item, "WindowIndex", info->udwWindowIndex);
  GetUINT32(item, "SplitIndex", info->udwSplitIndex);
  GetUINT32(item, "ChannelCode", info->udwChannelCode);
  GetUINT32(item, "StreamStatus", info->udwStreamStatus);
  GetString(item, "CameraCode", info->szCameraCode, sizeof info->szCameraCode);
  GetString(item, "CameraIP", info->szCameraIP, sizeof info->szCameraIP);
  GetString(item, "SourceAddress", info->szSourceAddress, sizeof info->szSourceAddress);
  GetUINT32(item, "SourcePort", info->udwSourcePort);
  GetString(item, "DestAddress", info->szDestAddress, sizeof info->szDestAddress);
  GetUINT32(item, "DestPort", info->udwDestPort);
  GetString(item, "Transport", info->szTransport, sizeof info->szTransport);
  const cJSON *res = cJSON_GetObjectItem(item, "Resolution");
  if (res == nullptr) {
    SDK_LOG(4, "praseXWDecodeInfo fail, Resolution is NULL");
    return kZezeJsonError;
  }
  GetUINT32(res, "Width", info->udwWidth);
  GetUINT32(res, "Height", info->udwHeight);
  GetUINT32(item, "FrameRate", info->udwFrameRate);
  GetString(item, "VideoEncodeType", info->szVideoEncodeType, sizeof info->szVideoEncodeType);
  GetString(item, "AudioEncodeType", info->szAudioEncodeType, sizeof info->szAudioEncodeType);
  GetString(item, "FormatType", info->szFormatType, sizeof info->szFormatType);
  GetFloat(item, "PacketDropRate", info->fPacketDropRate);
  GetUINT32(item, "PacketDropCnt", info->udwPacketDropCnt);
  GetUINT32(item, "TotalPacketNum", info->udwTotalPacketNum);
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
  GetUINT32(d, "MaxTVWallsNum", c.udwMaxTVWallsNum);
  GetUINT32(d, "MaxScenesNum", c.udwMaxScenesNum);
  GetUINT32(d, "MaxRowNum", c.udwMaxRowNum);
  GetUINT32(d, "MaxColumnNum", c.udwMaxColumnNum);
  GetUINT32(d, "MaxScenesPlanNumPerTVWall", c.udwMaxScenesPlanNumPerTVWall);
  GetUINT32(d, "MaxPerTVWallVideoOutNum", c.udwMaxPerTVWallVideoOutNum);
  const cJSON *formats = cJSON_GetObjectItem(d, "SupportVideoFormats");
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
  GetUINT32(d, "MaxWindowsNum", c.udwMaxWindowsNum);
  GetUINT32(d, "MaxPerScreenWindowAreas", c.udwMaxPerScreenWindowAreas);
  GetUINT32(d, "MaxPerWindowPaneNum", c.udwMaxPerWindowPaneNum);
  GetUINT32(d, "MinWindowWidth", c.udwMinWindowWidth);
  GetUINT32(d, "MinWindowHeight", c.udwMinWindowHeight);
  GetUINT32(d, "MaxBaseMapNum", c.udwMaxBaseMapNum);
  GetUINT32(d, "MaxPerSceneBaseMapNum", c.udwMaxPerSceneBaseMapNum);
  GetUINT32(d, "MaxBaseMapWidth", c.udwMaxBaseMapWidth);
  GetUINT32(d, "MaxBaseMapHeight", c.udwMaxBaseMapHeight);
  GetUINT32(d, "MaxPerSceneVirtualLEDNum", c.udwMaxPerSceneVirtualLEDNum);
  GetUINT32(d, "MaxVirtualLEDRow", c.udwMaxVirtualLEDRow);
  GetUINT32(d, "MaxVirtualLEDChars", c.udwMaxVirtualLEDChars);
  GetUINT32(d, "MaxPerSceneRollingLEDNum", c.udwMaxPerSceneRollingLEDNum);
  GetUINT32(d, "MaxVirtualLEDHeight", c.udwMaxVirtualLEDHeight);
  GetUINT32(d, "MaxVirtualLEDGap", c.udwMaxVirtualLEDGap);
  GetUINT32(d, "MaxStaticVirtualLEDChars", c.udwMaxStaticVirtualLEDChars);
  GetUINT32(d, "SupportVirtualLEDDifferentColors", c.udwSupportVirtualLEDDifferentColors);
  GetUINT32(d, "MaxSequenceResourceNum", c.udwMaxSequenceResourceNum);
  GetUINT32(d, "MaxPaneSequenceNum", c.udwMaxPaneSequenceNum);
  GetUINT32(d, "MaxWindowSequenceNum", c.udwMaxWindowSequenceNum);
  GetUINT32(d, "MaxSceneSequenceNum", c.udwMaxSceneSequenceNum);
  GetUINT32(d, "MaxVideoNumPerSequenceResource", c.udwMaxVideoNumPerSequenceResource);
  GetUINT32(d, "MaxSequencePerScene", c.udwMaxSequencePerScene);
  GetBool(d, "IsSupportBacktoShow", c.bIsSupportBacktoShow);
  GetUINT32(d, "WindowCapabilities", c.udwWindowCapabilities);
  GetUINT32(d, "PaneCapabilities", c.udwPaneCapabilities);
  GetUINT32(d, "WindowRoamingCapabilities", c.udwWindowRoamingCapabilities);
  GetBool(d, "IsSupportOverlay", c.bIsSupportOverlay);
  GetBool(d, "IsSupportTopWindowSetTransparency", c.bIsSupportTopWindowSetTransparency);
  GetUINT32(d, "MaxEncodeDevicesNum", c.udwMaxEncodeDevicesNum);
  GetUINT32(d, "MaxVideoSourceNum", c.udwMaxVideoSourceNum);

  const uint32_t paneRoom = c.pudwSupportPaneTypes != nullptr ? c.udwSupportPaneTypesNum : 0;
  const cJSON *paneTypes = cJSON_GetObjectItem(d, "SupportPaneTypes");
  if (paneTypes == nullptr) {
    SDK_LOG(4, "SupportPaneTypes is NULL, url");
    // The "none reported" mark needs a place to go.
    if (paneRoom >= 1) c.pudwSupportPaneTypes[0] = 0xFFFF;
  } else if (static_cast<uint32_t>(cJSON_GetArraySize(paneTypes)) > paneRoom) {
    SDK_LOG(4, "Get pane types fail,  Need more memory");
  } else {
    uint32_t i = 0;
    for (const cJSON *e = paneTypes->child; e != nullptr; e = e->next, ++i) {
      c.pudwSupportPaneTypes[i] = numberOf(e);
    }
  }
  if (cJSON_GetObjectItem(d, "MaxWindowsNumPerScreen") != nullptr) {
    GetUINT32(d, "MaxWindowsNumPerScreen", c.udwMaxWindowsNumPerScreen);
  } else {
    SDK_LOG(4, "MaxWindowsNumPerScreen is NULL");
    c.udwMaxWindowsNumPerScreen = 0;
  }
  GetBool(d, "IsRSASupported", c.bIsRSASupported);
  GetBool(d, "SupportDeviceManage", c.bSupportDeviceManage);
  GetBool(d, "SupportDecode", c.bSupportDecode);
  GetBool(d, "SupportOrderNO", c.bSupportOrderNO);
  GetBool(d, "SupportChromaCalibration", c.bSupportChromaCalibration);
  GetBool(d, "SupportAutoSelectVideoSource", c.bSupportAutoSelectVideoSource);

  const cJSON *windowTypes = cJSON_GetObjectItem(d, "SupportWindowTypes");
  if (windowTypes != nullptr && c.pudwSupportWindowTypes != nullptr) {
    const uint32_t len = static_cast<uint32_t>(cJSON_GetArraySize(windowTypes));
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
  char suggest[kFormatNameMax + 1] = "";
  GetString(d, "SuggestVideoFormat", suggest, sizeof suggest);
  c.udwSuggestVideoFormat = formatCode(suggest);
  if (c.udwSuggestVideoFormat == kUnknownFormat) {
    SDK_LOG(4, "XW Get SuggestVideoFormat fail, szSuggestVideoFormat : %s", suggest);
  }
  const int exRc = readExFormats(d, exRoom, c);
  if (exRc != kZezeOk) return exRc;
  GetUINT32(d, "BatchCapabilities", c.udwBatchCapabilities);
  const cJSON *alarm = cJSON_GetObjectItem(d, "AlarmCapabilities");
  if (alarm != nullptr) {
    if (c.pstAlarmCap != nullptr) {
      GetUINT32(alarm, "SupportOSD", c.pstAlarmCap->udwSupportOSD);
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
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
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
  int r = readPorts(d, "VideoInNum", "VideoInInfos",
                    "getXWChannelsInfoList fail, VideoInInfos is NULL", p.udwVideoInNum,
                    p.pstVideoInInfos, [](const cJSON *e, tagTALVEXXWVideoInChannel &v) {
                      GetINT32(e, "ChannelID", v.dwChannelID);
                      GetINT32(e, "Index", v.dwIndex);
                      GetUINT32(e, "VideoPortType", v.udwVideoPortType);
                      GetUINT32(e, "Status", v.udwStatus);
                      GetUINT32(e, "OfflineReason", v.udwOfflineReason);
                      GetString(e, "ChannelName", v.szChannelName, sizeof v.szChannelName);
                    });
  if (r != kZezeOk) return r;
  r = readPorts(d, "VideoOutNum", "VideoOutInfos",
                "getXWChannelsInfoList fail,VideoOutInfos is NULL", p.udwVideoOutNum,
                p.pstVideoOutInfos, [](const cJSON *e, tagTALVEXXWVideoOutChannel &v) {
                  GetINT32(e, "ChannelID", v.dwChannelID);
                  GetINT32(e, "SlotID", v.dwSlotID);
                  GetINT32(e, "Index", v.dwIndex);
                  GetUINT32(e, "VideoPortType", v.udwVideoPortType);
                  GetUINT32(e, "Status", v.udwStatus);
                  GetString(e, "ChannelName", v.szChannelName, sizeof v.szChannelName);
                });
  if (r != kZezeOk) return r;
  r = readPorts(d, "SerialNum", "SerialInfos", nullptr, p.udwSerialNum, p.pstSerialInfos,
                [](const cJSON *e, tagTALVEXXWSerialChannel &s) {
                  GetINT32(e, "ChannelID", s.dwChannelID);
                  GetINT32(e, "Index", s.dwIndex);
                  GetUINT32(e, "SerialPortType", s.udwSerialPortType);
                  GetUINT32(e, "Status", s.udwStatus);
                });
  if (r != kZezeOk) return r;
  r = readPorts(d, "AudioInNum", "AudioInInfos", "getXWChannelsInfoList fail, AudioInInfos is NULL",
                p.udwAudioInNum, p.pstAudioInInfos, fillAudio);
  if (r != kZezeOk) return r;
  return readPorts(d, "AudioOutNum", "AudioOutInfos",
                   "getXWChannelsInfoList fail, AudioOutInfos is NULL", p.udwAudioOutNum,
                   p.pstAudioOutInfos, fillAudio);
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
  GetUINT32(d, "MaxTVWallsNum", c.udwMaxTVWallsNum);
  GetUINT32(d, "MaxScenesNum", c.udwMaxScenesNum);
  GetUINT32(d, "MaxRowNum", c.udwMaxRowNum);
  GetUINT32(d, "MaxColumnNum", c.udwMaxColumnNum);
  const cJSON *formats = cJSON_GetObjectItem(d, "SupportVideoFormatList");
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
  GetUINT32(d, "SuggestVideoFormat", c.udwSuggestVideoFormat);
  GetUINT32(d, "SupportExVideoFormatNum", c.udwSupportExVideoFormatNum);
  const cJSON *exList = cJSON_GetObjectItem(d, "SupportExVideoFormatList");
  if (exList != nullptr) {
    if (c.pstSupportExVideoFormatList == nullptr) return kZezeNoMemory;
    // The caller's list holds 32 entries; the reply's own count may lower that.
    const uint32_t exNum =
        std::min({static_cast<uint32_t>(cJSON_GetArraySize(exList)),
                  static_cast<uint32_t>(TALVEX_XW_VIDEO_FORMAT_MAX), c.udwSupportExVideoFormatNum});
    c.udwSupportExVideoFormatNum = exNum;
    uint32_t i = 0;
    for (const cJSON *e = exList->child; e != nullptr && i < exNum; e = e->next, ++i) {
      tagTALVEXXWExVideoFormat &ex = c.pstSupportExVideoFormatList[i];
      GetUINT32(e, "VideoOutID", ex.udwVideoOutID);
      GetUINT32(e, "FormatNum", ex.udwFormatNum);
      const cJSON *codes = cJSON_GetObjectItem(e, "FormatList");
      if (!cJSON_IsArray(codes)) continue;
      ex.udwFormatNum =
          std::min({static_cast<uint32_t>(cJSON_GetArraySize(codes)),
                    static_cast<uint32_t>(TALVEX_XW_VIDEO_FORMAT_MAX), ex.udwFormatNum});
      const cJSON *code = codes->child;
      for (uint32_t k = 0; k < ex.udwFormatNum; ++k, code = code->next) {
        if (code == nullptr) {
          SDK_LOG(4, "VideoFormatsEx is NULL");
          return kZezeFailed;
        }
        ex.audwFormatList[k] = numberOf(code);
      }
    }
  }
  GetUINT32(d, "MaxWindowsNum", c.udwMaxWindowsNum);
  GetUINT32(d, "MaxPerScreenWindowArea", c.udwMaxPerScreenWindowAreas);
  GetUINT32(d, "MaxPerWindowPaneNum", c.udwMaxPerWindowPaneNum);
  GetUINT32(d, "MinWindowWidth", c.udwMinWindowWidth);
  GetUINT32(d, "MinWindowHeight", c.udwMinWindowHeight);
  GetUINT32(d, "MaxBaseMapNum", c.udwMaxBaseMapNum);
  GetUINT32(d, "MaxPerSceneBaseMapNum", c.udwMaxPerSceneBaseMapNum);
  GetUINT32(d, "MaxBaseMapWidth", c.udwMaxBaseMapWidth);
  GetUINT32(d, "MaxBaseMapHeight", c.udwMaxBaseMapHeight);
  GetUINT32(d, "MaxPerSceneVirtualLEDNum", c.udwMaxPerSceneVirtualLEDNum);
  GetUINT32(d, "MaxVirtualLEDRow", c.udwMaxVirtualLEDRow);
  GetUINT32(d, "MaxVirtualLEDChar", c.udwMaxVirtualLEDChars);
  GetUINT32(d, "MaxPerSceneRollingLEDNum", c.udwMaxPerSceneRollingLEDNum);
  GetUINT32(d, "MaxVirtualLEDHeight", c.udwMaxVirtualLEDHeight);
  GetUINT32(d, "MaxVirtualLEDGap", c.udwMaxVirtualLEDGap);
  GetUINT32(d, "MaxStaticVirtualLEDChar", c.udwMaxStaticVirtualLEDChars);
  GetBool(d, "IsSupportBacktoShow", c.bIsSupportBacktoShow);
  GetUINT32(d, "WindowCapabilitie", c.udwWindowCapabilities);
  GetUINT32(d, "PaneCapabilitie", c.udwPaneCapabilities);
  GetUINT32(d, "WindowRoamingCapabilitie", c.udwWindowRoamingCapabilities);
  GetBool(d, "IsSupportOverlay", c.bIsSupportOverlay);
  GetBool(d, "IsSupportTopWindowSetTransparency", c.bIsSupportTopWindowSetTransparency);
  GetBool(d, "SupportDecode", c.bSupportDecode);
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
  GetUINT32(reply.data, "Num", *pudwNum);
  if (*pudwNum == 0) {
    SDK_LOG(4, "Decode Info Num:0");
    return kZezeNoResult;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "DecodeInfoList");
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
