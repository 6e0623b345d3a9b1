// The media family's stream and audio capabilities and settings: what a
// channel's encoder offers, its stream list, the audio decode switches, the
// sensor's video mode and the recorder's record status.
#include <cstring>
#include <string>

#include "sdk/records/talvex_media_av_records.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

using zeze_av::addNumber;
using zeze_av::arrayOf;
using zeze_av::boundedCount;
using zeze_av::boundedSize;
using zeze_av::objectOf;
using zeze_av::readNumberList;
using zeze_av::Reply;

namespace {

// Recorder types whose stream settings know no GOP type and no SVC mode.
constexpr uint32_t kRecorderTypeA = 101;
constexpr uint32_t kRecorderTypeB = 103;

// Numbers come in as UINT32 unless a step says otherwise.
void readU(const cJSON *obj, const char *name, uint32_t &out) { GetUINT32(obj, name, out); }

// One stream capability object; 0, or -1 when its resolution list is missing.
int readStreamCap(const char *fn, const cJSON *e, tagTALVEXStreamCapability &cap) {
  readU(e, "ID", cap.udwstreamID);
  readU(e, "ResolutionNum", cap.udwResolutionNum);
  const cJSON *resList = arrayOf(e, "ResolutionCapabilityList");
  if (!resList) {
    SDK_LOG_AS(4, fn, "Resolution Capability is NULL, ");
    return kZezeFailed;
  }
  const int nRes = boundedSize(resList, cap.astResolutionCapabilityList);
  cap.udwResolutionNum = static_cast<uint32_t>(nRes);
  for (int r = 0; r < nRes; ++r) {
    const cJSON *re = cJSON_GetArrayItem(resList, r);
    tagTALVEXResolutionCapability &rc = cap.astResolutionCapabilityList[r];
    readU(re, "Width", rc.udwWidth);
    readU(re, "Height", rc.udwHeight);
    readU(re, "MinBitRate", rc.udwMinBitRate);
    readU(re, "MaxBitRate", rc.udwMaxBitRate);
    readU(re, "DefaultBitRate", rc.udwDefaultBitRate);
  }
  readU(e, "MaxFrameRate", cap.udwMaxFrameRate);
  readU(e, "MaxMJPEGFrameRate", cap.udwMaxMJPEGFrameRate);
  readU(e, "FrameRateNum", cap.udwFrameRateNum);
  if (const cJSON *rates = arrayOf(e, "FrameRateList"))
    cap.udwFrameRateNum = static_cast<uint32_t>(readNumberList(rates, cap.audwFrameRateList));
  const cJSON *smart = objectOf(e, "SmartEncode");
  if (!smart) {
    SDK_LOG_AS(4, fn, "Smart Encode info is NULL, ");
    return 0;
  }
  tagTALVEXSmartEncodeInfo &se = cap.stSmartEncode;
  readU(smart, "H264SmartEncodeModeNum", se.udwH264SmartEncodeModeNum);
  if (const cJSON *l = arrayOf(smart, "H264SmartEncodeModeList"))
    se.udwH264SmartEncodeModeNum =
        static_cast<uint32_t>(readNumberList(l, se.audwH264SmartEncodeModeList));
  readU(smart, "H265SmartEncodeModeNum", se.udwH265SmartEncodeModeNum);
  if (const cJSON *l = arrayOf(smart, "H265SmartEncodeModeList"))
    se.udwH265SmartEncodeModeNum =
        static_cast<uint32_t>(readNumberList(l, se.audwH265SmartEncodeModeList));
  return 0;
}

// An audio section count: 0, or 204 when it is missing or not numeric.
bool readCount(const cJSON *data, const char *name, int32_t &out) {
  return GetINT32(data, name, out) == 0;
}

// Mode lists of the audio inputs or of the serial inputs.
template <size_t N>
int readModeInfos(const char *fn, const cJSON *list, tagTALVEXAudioModeInfo (&out)[N],
                  const char *noListText, const char *emptyListText) {
  const int n = boundedSize(list, out);
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(list, i);
    tagTALVEXAudioModeInfo &m = out[i];
    GetINT32(e, "Channel", m.dwChannel);
    readU(e, "ModeNum", m.udwModeNum);
    const cJSON *modes = arrayOf(e, "ModeList");
    if (m.udwModeNum != 0 && !modes) {
      SDK_LOG_AS(4, fn, "%s", noListText);
      return kZezeJsonError;
    }
    if (!modes || cJSON_GetArraySize(modes) == 0) {
      SDK_LOG_AS(4, fn, "%s", emptyListText);
      return kZezeJsonError;
    }
    readNumberList(modes, m.audwModeList);
  }
  return 0;
}

template <size_t N>
int readEncodeFormats(const char *fn, const cJSON *list, tagTALVEXAudioEncodeFormatInfo (&out)[N],
                      const char *noListText, const char *emptyListText) {
  const int n = boundedSize(list, out);
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(list, i);
    tagTALVEXAudioEncodeFormatInfo &f = out[i];
    readU(e, "Type", f.udwType);
    readU(e, "Num", f.udwNum);
    const cJSON *samples = arrayOf(e, "SampleList");
    if (f.udwNum != 0 && !samples) {
      SDK_LOG_AS(4, fn, "%s", noListText);
      return kZezeJsonError;
    }
    if (!samples || cJSON_GetArraySize(samples) == 0) {
      SDK_LOG_AS(4, fn, "%s", emptyListText);
      return kZezeJsonError;
    }
    readNumberList(samples, f.audwSampleList);
  }
  return 0;
}

}  // namespace

int32_t CMediaZEZE::getVideoStreamCap(int32_t dwChannel, tagTALVEXVideoCapInfo *pstInfo) {
  if (!pstInfo) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Capabilities", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  tagTALVEXVideoCapInfo &cap = *pstInfo;
  GetBool(data, "IsSupportCfg", cap.bSupportCfg);
  GetBool(data, "IsSupportSmoothLevel", cap.bSupportSmoothLevel);
  GetBool(data, "IsSupportImageFormat", cap.bSupportImageFormat);
  GetBool(data, "IsSupportScrambled", cap.bSupportScrambled);
  readU(data, "EncodeFormatNum", cap.udwEncodeFormatNum);
  if (const cJSON *l = arrayOf(data, "EncodeFormatList"))
    cap.udwEncodeFormatNum = static_cast<uint32_t>(readNumberList(l, cap.audwEncodeFormatList));
  readU(data, "MinIFrameInterval", cap.udwMinIFrameInterval);
  readU(data, "MaxIFrameInterval", cap.udwMaxIFrameInterval);
  readU(data, "StreamCapabilityNum", cap.udwStreamCapabilityNum);
  if (const cJSON *streams = arrayOf(data, "StreamCapabilityList")) {
    const int n = boundedSize(streams, cap.astStreamCapabilityList);
    cap.udwStreamCapabilityNum = static_cast<uint32_t>(n);
    for (int i = 0; i < n; ++i) {
      if (readStreamCap(__func__, cJSON_GetArrayItem(streams, i), cap.astStreamCapabilityList[i]) !=
          0)
        return kZezeFailed;
    }
  }
  readU(data, "VideoModeNum", cap.udwVideoModeNum);
  if (const cJSON *modes = arrayOf(data, "VideoModeInfoList")) {
    const int n = boundedSize(modes, cap.astVideoModeInfoList);
    cap.udwVideoModeNum = static_cast<uint32_t>(n);
    for (int i = 0; i < n; ++i) {
      const cJSON *e = cJSON_GetArrayItem(modes, i);
      tagTALVEXVideoModeInfo &m = cap.astVideoModeInfoList[i];
      if (const cJSON *res = objectOf(e, "Resolution")) {
        readU(res, "Width", m.udwWidth);
        readU(res, "Height", m.udwHeight);
      }
      readU(e, "FrameRate", m.udwFrameRate);
    }
  }
  readU(data, "GOPTypeNum", cap.udwGOPTypeNum);
  const cJSON *gop = arrayOf(data, "GOPTypeList");
  if (!gop) {
    SDK_LOG(4, "GOP Type List is NULL, url");
    return kZezeOk;
  }
  cap.udwGOPTypeNum = static_cast<uint32_t>(readNumberList(gop, cap.audwGOPTypeList));
  return kZezeOk;
}

int32_t CMediaZEZE::getAudioCap(int32_t dwChannel, tagTALVEXAudioCapInfo *pstInfo) {
  if (!pstInfo) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/Audio/Capabilities", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  tagTALVEXAudioCapInfo &cap = *pstInfo;
  const char *fn = __func__;

  if (!readCount(data, "AudioInNum", cap.dwAudioInNum)) {
    SDK_LOG(4, "Parse AudioInNum fail, retcode : %d,", kZezeJsonError);
    return kZezeJsonError;
  }
  if (cap.dwAudioInNum >= 1) {
    const cJSON *list = arrayOf(data, "AudioInModeInfoList");
    if (!list) {
      SDK_LOG(4, "AudioInModeInfoList Data is NULL");
      return kZezeJsonError;
    }
    if (cJSON_GetArraySize(list) == 0) {
      SDK_LOG(4, "Get pJsAudioInModeInfoList, ");
      return kZezeJsonError;
    }
    const int r = readModeInfos(fn, list, cap.astAudioInModeInfoList, "Get Mode list fail",
                                "Get pJsModeList size is 0, ");
    if (r != 0) return r;
  }

  if (!readCount(data, "AudioInEncodeFormatNum", cap.dwAudioInEncodeFormatNum)) {
    SDK_LOG(4, "Parse AudioInEncodeFormatNum fail, retcode : %d, ", kZezeJsonError);
    return kZezeJsonError;
  }
  if (cap.dwAudioInEncodeFormatNum >= 1) {
    const cJSON *list = arrayOf(data, "AudioInEncodeFormatInfoList");
    if (!list || cJSON_GetArraySize(list) == 0) {
      SDK_LOG(4, "AudioInEncodeFormatInfoList Data is NULL");
      return kZezeJsonError;
    }
    const int r = readEncodeFormats(fn, list, cap.astAudioInEncodeFormatInfoList,
                                    "Get Sample list fail", "Get pJsSampleList size is 0");
    if (r != 0) return r;
  }

  if (!readCount(data, "SerialInNum", cap.dwSerialInNum)) {
    SDK_LOG(4, "Parse SerialInNum fail, retcode : %d", kZezeJsonError);
    return kZezeJsonError;
  }
  if (cap.dwSerialInNum >= 1) {
    const cJSON *list = arrayOf(data, "SerialInModeInfoList");
    if (!list || cJSON_GetArraySize(list) == 0) {
      SDK_LOG(4, "Get pJsSerialInModeInfoList list fail");
      return kZezeJsonError;
    }
    const int r = readModeInfos(fn, list, cap.astSerialInModeInfoList, "Get Mode list fail ",
                                "Get pJsModeList size is 0, ");
    if (r != 0) return r;
  }

  // Some firmware spells this member with a trailing blank.
  if (!readCount(data, "SerialInEncodeFormatNum", cap.dwSerialInEncodeFormatNum) &&
      !readCount(data, "SerialInEncodeFormatNum ", cap.dwSerialInEncodeFormatNum)) {
    SDK_LOG(4, "Parse SerialInEncodeFormatNum fail, retcode : %d ", kZezeJsonError);
    return kZezeJsonError;
  }
  if (cap.dwSerialInEncodeFormatNum >= 1) {
    const cJSON *list = arrayOf(data, "SerialInEncodeFormatInfoList");
    if (!list || cJSON_GetArraySize(list) == 0) {
      SDK_LOG(4, "SerialInEncodeFormatInfoList Data is NULL");
      return kZezeJsonError;
    }
    const int r = readEncodeFormats(fn, list, cap.astSerialInEncodeFormatInfoList,
                                    "Get Sample list, url fail ", "Get pJsSampleList size is 0, ");
    if (r != 0) return r;
  }

  GetINT32(data, "AudioOutTypeNum", cap.dwAudioOutTypeNum);
  const cJSON *outs = arrayOf(data, "AudioOutTypeInfoList");
  if (!outs) {
    SDK_LOG(4, "AudioOutTypeInfoList Data is NULL, url : %s", path.c_str());
  } else {
    int n = boundedSize(outs, cap.audwAudioOutTypeList);
    if (cap.dwAudioOutTypeNum >= 0 && cap.dwAudioOutTypeNum < n) n = cap.dwAudioOutTypeNum;
    readNumberList(outs, cap.audwAudioOutTypeList, n);
  }
  GetBool(data, "SupportAudioOutGain", cap.bSupportAudioOutGain);
  return kZezeOk;
}

int32_t CMediaZEZE::getVideoStreamInfoList(int32_t dwChannel,
                                           tagTALVEXVideoStreamInfoList *pstList) {
  if (!pstList) return kZezeInvalidParam;
  const std::string path =
      formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Streams/DetailInfos", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  readU(data, "Num", pstList->udwNum);
  const cJSON *infos = arrayOf(data, "VideoStreamInfos");
  if (!infos) {
    SDK_LOG(4, "Video Stream Info is NULL");
    return kZezeFailed;
  }
  const int n = boundedSize(infos, pstList->astVideoStreamInfoList);
  pstList->udwNum = static_cast<uint32_t>(n);
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(infos, i);
    tagTALVEXVideoStreamInfoZeze &s = pstList->astVideoStreamInfoList[i];
    readU(e, "ID", s.udwStreamID);
    readU(e, "MainStreamType", s.udwMainStreamType);
    GetBool(e, "Enabled", s.bEnabled);
    const cJSON *enc = objectOf(e, "VideoEncodeInfo");
    if (!enc) {
      SDK_LOG(4, "Video Encode Info is NULL");
      return kZezeFailed;
    }
    tagTALVEXVideoEncodeInfo &v = s.stVideoEncodeInfo;
    readU(enc, "EncodeFormat", v.udwEncodeFormat);
    if (const cJSON *res = objectOf(enc, "Resolution")) {
      readU(res, "Width", v.udwWidth);
      readU(res, "Height", v.udwHeight);
    }
    readU(enc, "BitRate", v.udwBitrate);
    readU(enc, "BitRateType", v.udwBitrateType);
    readU(enc, "FrameRate", v.udwFrameRate);
    readU(enc, "GOPType", v.udwGopType);
    readU(enc, "IFrameInterval", v.udwIFrameInterval);
    readU(enc, "ImageQuality", v.udwImageQuality);
    readU(enc, "SmoothLevel", v.udwSmoothLevel);
    GetBool(enc, "SVCMode", v.bEnableSVCMode);
    readU(enc, "SmartEncodeMode", v.udwSmartEncodeMode);
  }
  return kZezeOk;
}

int32_t CMediaZEZE::setVideoStreamInfoList(int32_t dwChannel,
                                           tagTALVEXVideoStreamInfoList *pstList) {
  if (!pstList) return kZezeInvalidParam;
  const std::string path =
      formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Streams/DetailInfos", dwChannel);
  const uint32_t type = getLoginInfo().m_dwDeviceType;
  const bool recorder = type == kRecorderTypeA || type == kRecorderTypeB;
  const uint32_t n = boundedCount(pstList->udwNum, pstList->astVideoStreamInfoList);
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "Num", n);
  cJSON *arr = cJSON_AddArrayToObject(obj, "VideoStreamInfos");
  for (uint32_t i = 0; i < n; ++i) {
    const tagTALVEXVideoStreamInfoZeze &s = pstList->astVideoStreamInfoList[i];
    const tagTALVEXVideoEncodeInfo &v = s.stVideoEncodeInfo;
    cJSON *e = cJSON_CreateObject();
    addNumber(e, "ID", s.udwStreamID);
    addNumber(e, "MainStreamType", s.udwMainStreamType);
    addNumber(e, "Enabled", s.bEnabled ? 1 : 0);
    cJSON *enc = cJSON_AddObjectToObject(e, "VideoEncodeInfo");
    addNumber(enc, "EncodeFormat", v.udwEncodeFormat);
    cJSON *res = cJSON_AddObjectToObject(enc, "Resolution");
    addNumber(res, "Width", v.udwWidth);
    addNumber(res, "Height", v.udwHeight);
    addNumber(enc, "BitRate", v.udwBitrate);
    addNumber(enc, "BitRateType", v.udwBitrateType);
    addNumber(enc, "FrameRate", v.udwFrameRate);
    if (!recorder) addNumber(enc, "GOPType", v.udwGopType);
    addNumber(enc, "IFrameInterval", v.udwIFrameInterval);
    addNumber(enc, "ImageQuality", v.udwImageQuality);
    addNumber(enc, "SmoothLevel", v.udwSmoothLevel);
    if (!recorder) addNumber(enc, "SVCMode", v.bEnableSVCMode ? 1 : 0);
    addNumber(enc, "SmartEncodeMode", v.udwSmartEncodeMode);
    cJSON_AddItemToArray(arr, e);
  }
  const std::string body = zeze_av::printBody(obj, false);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::getChnAudioDecodeStatus(int32_t dwChannel,
                                            tagTALVEXAudioDecodeStatusList *pstList) {
  if (!pstList) return kZezeInvalidParam;
  const std::string path =
      formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Streams/AudioDecodeStatuses", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *list = arrayOf(reply.data, "Statuses");
  if (!list) {
    SDK_LOG(4, "Audio decode status Data is NULL");
    return kZezeFailed;
  }
  const int n = boundedSize(list, pstList->astStatusList);
  pstList->udwNum = static_cast<uint32_t>(n);
  if (n == 0) {
    SDK_LOG(4, "Audio decode status list is empty");
    return kZezeNothingFound;
  }
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(list, i);
    GetINT32(e, "StreamID", pstList->astStatusList[i].dwStreamID);
    GetBool(e, "IsDecodeAudio", pstList->astStatusList[i].bDecodeAudio);
  }
  return kZezeOk;
}

int32_t CMediaZEZE::setChnAudioDecodeStatus(int32_t dwChannel,
                                            tagTALVEXAudioDecodeStatusList *pstList) {
  if (!pstList) return kZezeInvalidParam;
  const std::string path =
      formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Streams/AudioDecodeStatuses", dwChannel);
  const uint32_t n = boundedCount(pstList->udwNum, pstList->astStatusList);
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "Nums", n);
  cJSON *arr = cJSON_AddArrayToObject(obj, "Statuses");
  for (uint32_t i = 0; i < n; ++i) {
    cJSON *e = cJSON_CreateObject();
    addNumber(e, "StreamID", pstList->astStatusList[i].dwStreamID);
    addNumber(e, "IsDecodeAudio", pstList->astStatusList[i].bDecodeAudio ? 1 : 0);
    cJSON_AddItemToArray(arr, e);
  }
  const std::string body = zeze_av::printBody(obj, false);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::getVideoModeInfo(int32_t dwChannel, tagTALVEXVideoModeInfo *pstInfo) {
  if (!pstInfo) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Mode", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  if (const cJSON *res = objectOf(reply.data, "Resolution")) {
    readU(res, "Width", pstInfo->udwWidth);
    readU(res, "Height", pstInfo->udwHeight);
  }
  readU(reply.data, "FrameRate", pstInfo->udwFrameRate);
  return kZezeOk;
}

int32_t CMediaZEZE::setVideoModeInfo(int32_t dwChannel, tagTALVEXVideoModeInfo *pstInfo) {
  if (!pstInfo) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Mode", dwChannel);
  cJSON *obj = cJSON_CreateObject();
  cJSON *res = cJSON_AddObjectToObject(obj, "Resolution");
  addNumber(res, "Width", pstInfo->udwWidth);
  addNumber(res, "Height", pstInfo->udwHeight);
  addNumber(obj, "FrameRate", pstInfo->udwFrameRate);
  const std::string body = zeze_av::printBody(obj, false);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::getRecordStatus(tagTALVEXRecordStatusList *pstList) {
  if (!pstList) return kZezeInvalidParam;
  const std::string path = "/ZEZE/V1.0/Channels/Media/Records/Status";
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  const bool hasNum = GetUINT32(reply.data, "Num", num) == 0;
  if (!hasNum || num == 0) {
    SDK_LOG(4, "Parse responce fail, retcode : %d, udwNum : %d", hasNum ? 0 : -1,
            static_cast<int>(num));
    return hasNum ? kZezeOk : -1;
  }
  const cJSON *list = arrayOf(reply.data, "RecordStatusList");
  if (!list) {
    SDK_LOG(4, "Record Status Info  is NULL");
    return kZezeJsonError;
  }
  pstList->udwNum = num;
  int n = boundedSize(list, pstList->astRecordStatusList);
  if (num < static_cast<uint32_t>(n)) n = static_cast<int>(num);
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(list, i);
    tagTALVEXRecordStatus &s = pstList->astRecordStatusList[i];
    GetINT32(e, "ID", s.dwChannelID);
    GetINT32(e, "Status", s.dwStatus);
    GetINT32(e, "RecordType", s.dwRecordType);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
