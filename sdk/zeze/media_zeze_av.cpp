// The media family's stream and audio capabilities and settings: what a
// channel's encoder offers, its stream list, the audio decode switches, the
// sensor's video mode and the recorder's record status.
#include <cstring>
#include <string>

#include "sdk/records/talvex_media_av_records.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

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

// The tables below read in the steps of each operation: a step that fails
// leaves the members after it unread.
using StreamCap = tagTALVEXStreamCapability;
constexpr ZezeField kStreamCapHeadFields[] = {
    ZEZE_FIELD(StreamCap, udwstreamID, "ID", UInt32),
    ZEZE_FIELD(StreamCap, udwResolutionNum, "ResolutionNum", UInt32),
};
constexpr ZezeTable kStreamCapHead{kStreamCapHeadFields, sizeof(StreamCap)};
constexpr ZezeField kStreamCapRatesFields[] = {
    ZEZE_FIELD(StreamCap, udwMaxFrameRate, "MaxFrameRate", UInt32),
    ZEZE_FIELD(StreamCap, udwMaxMJPEGFrameRate, "MaxMJPEGFrameRate", UInt32),
    ZEZE_FIELD(StreamCap, udwFrameRateNum, "FrameRateNum", UInt32),
};
constexpr ZezeTable kStreamCapRates{kStreamCapRatesFields, sizeof(StreamCap)};
using ResCap = tagTALVEXResolutionCapability;
constexpr ZezeField kResCapFields[] = {
    ZEZE_FIELD(ResCap, udwWidth, "Width", UInt32),
    ZEZE_FIELD(ResCap, udwHeight, "Height", UInt32),
    ZEZE_FIELD(ResCap, udwMinBitRate, "MinBitRate", UInt32),
    ZEZE_FIELD(ResCap, udwMaxBitRate, "MaxBitRate", UInt32),
    ZEZE_FIELD(ResCap, udwDefaultBitRate, "DefaultBitRate", UInt32),
};
constexpr ZezeTable kResCap{kResCapFields, sizeof(ResCap)};
using Smart = tagTALVEXSmartEncodeInfo;
constexpr ZezeField kSmartFields[] = {
    ZEZE_FIELD(Smart, udwH264SmartEncodeModeNum, "H264SmartEncodeModeNum", UInt32),
    ZEZE_FIELD(Smart, udwH265SmartEncodeModeNum, "H265SmartEncodeModeNum", UInt32),
};
constexpr ZezeTable kSmart{kSmartFields, sizeof(Smart)};

using VideoCap = tagTALVEXVideoCapInfo;
constexpr ZezeField kVideoCapHeadFields[] = {
    ZEZE_FIELD(VideoCap, bSupportCfg, "IsSupportCfg", Flag),
    ZEZE_FIELD(VideoCap, bSupportSmoothLevel, "IsSupportSmoothLevel", Flag),
    ZEZE_FIELD(VideoCap, bSupportImageFormat, "IsSupportImageFormat", Flag),
    ZEZE_FIELD(VideoCap, bSupportScrambled, "IsSupportScrambled", Flag),
    ZEZE_FIELD(VideoCap, udwEncodeFormatNum, "EncodeFormatNum", UInt32),
    ZEZE_FIELD(VideoCap, udwMinIFrameInterval, "MinIFrameInterval", UInt32),
    ZEZE_FIELD(VideoCap, udwMaxIFrameInterval, "MaxIFrameInterval", UInt32),
    ZEZE_FIELD(VideoCap, udwStreamCapabilityNum, "StreamCapabilityNum", UInt32),
};
constexpr ZezeTable kVideoCapHead{kVideoCapHeadFields, sizeof(VideoCap)};
constexpr ZezeField kVideoCapModesFields[] = {
    ZEZE_FIELD(VideoCap, udwVideoModeNum, "VideoModeNum", UInt32),
};
constexpr ZezeTable kVideoCapModes{kVideoCapModesFields, sizeof(VideoCap)};
constexpr ZezeField kVideoCapGopFields[] = {
    ZEZE_FIELD(VideoCap, udwGOPTypeNum, "GOPTypeNum", UInt32),
};
constexpr ZezeTable kVideoCapGop{kVideoCapGopFields, sizeof(VideoCap)};

using VideoMode = tagTALVEXVideoModeInfo;
constexpr ZezeField kVideoModeResFields[] = {
    ZEZE_FIELD(VideoMode, udwWidth, "Width", UInt32),
    ZEZE_FIELD(VideoMode, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kVideoModeRes{kVideoModeResFields, sizeof(VideoMode)};
constexpr ZezeField kVideoModeFields[] = {
    ZEZE_INLINE(VideoMode, "Resolution", kVideoModeRes),
    ZEZE_FIELD(VideoMode, udwFrameRate, "FrameRate", UInt32),
};
constexpr ZezeTable kVideoMode{kVideoModeFields, sizeof(VideoMode)};

using AudioMode = tagTALVEXAudioModeInfo;
constexpr ZezeField kAudioModeFields[] = {
    ZEZE_FIELD(AudioMode, dwChannel, "Channel", Int32),
    ZEZE_FIELD(AudioMode, udwModeNum, "ModeNum", UInt32),
};
constexpr ZezeTable kAudioMode{kAudioModeFields, sizeof(AudioMode)};
using EncodeFormat = tagTALVEXAudioEncodeFormatInfo;
constexpr ZezeField kEncodeFormatFields[] = {
    ZEZE_FIELD(EncodeFormat, udwType, "Type", UInt32),
    ZEZE_FIELD(EncodeFormat, udwNum, "Num", UInt32),
};
constexpr ZezeTable kEncodeFormat{kEncodeFormatFields, sizeof(EncodeFormat)};
using AudioCap = tagTALVEXAudioCapInfo;
constexpr ZezeField kAudioOutFields[] = {
    ZEZE_FIELD(AudioCap, dwAudioOutTypeNum, "AudioOutTypeNum", Int32),
    ZEZE_FIELD(AudioCap, bSupportAudioOutGain, "SupportAudioOutGain", Flag),
};
constexpr ZezeTable kAudioOut{kAudioOutFields, sizeof(AudioCap)};

using Stream = tagTALVEXVideoStreamInfoZeze;
constexpr ZezeField kStreamHeadFields[] = {
    ZEZE_FIELD(Stream, udwStreamID, "ID", UInt32),
    ZEZE_FIELD(Stream, udwMainStreamType, "MainStreamType", UInt32),
    ZEZE_FIELD(Stream, bEnabled, "Enabled", Flag),
};
constexpr ZezeTable kStreamHead{kStreamHeadFields, sizeof(Stream)};
using Encode = tagTALVEXVideoEncodeInfo;
constexpr ZezeField kEncodeResFields[] = {
    ZEZE_FIELD(Encode, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Encode, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kEncodeRes{kEncodeResFields, sizeof(Encode)};
constexpr ZezeField kEncodeFields[] = {
    ZEZE_FIELD(Encode, udwEncodeFormat, "EncodeFormat", UInt32),
    ZEZE_INLINE(Encode, "Resolution", kEncodeRes),
    ZEZE_FIELD(Encode, udwBitrate, "BitRate", UInt32),
    ZEZE_FIELD(Encode, udwBitrateType, "BitRateType", UInt32),
    ZEZE_FIELD(Encode, udwFrameRate, "FrameRate", UInt32),
    ZEZE_FIELD(Encode, udwGopType, "GOPType", UInt32),
    ZEZE_FIELD(Encode, udwIFrameInterval, "IFrameInterval", UInt32),
    ZEZE_FIELD(Encode, udwImageQuality, "ImageQuality", UInt32),
    ZEZE_FIELD(Encode, udwSmoothLevel, "SmoothLevel", UInt32),
    ZEZE_FIELD(Encode, bEnableSVCMode, "SVCMode", Flag),
    ZEZE_FIELD(Encode, udwSmartEncodeMode, "SmartEncodeMode", UInt32),
};
constexpr ZezeTable kEncode{kEncodeFields, sizeof(Encode)};

// A stream as it is sent: a recorder is sent no GOP type and no SVC mode.
struct StreamSent {
  Stream s;
  uint32_t full;
};
constexpr ZezeField kEncodeResSentFields[] = {
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwWidth, "Width", UInt32),
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwHeight, "Height", UInt32),
};
constexpr ZezeTable kEncodeResSent{kEncodeResSentFields, sizeof(StreamSent)};
constexpr ZezeField kEncodeSentFields[] = {
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwEncodeFormat, "EncodeFormat", UInt32),
    ZEZE_INLINE(StreamSent, "Resolution", kEncodeResSent),
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwBitrate, "BitRate", UInt32),
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwBitrateType, "BitRateType", UInt32),
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwFrameRate, "FrameRate", UInt32),
    ZEZE_WHEN(StreamSent, full, 1,
              ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwGopType, "GOPType", UInt32)),
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwIFrameInterval, "IFrameInterval", UInt32),
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwImageQuality, "ImageQuality", UInt32),
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwSmoothLevel, "SmoothLevel", UInt32),
    ZEZE_WHEN(StreamSent, full, 1,
              ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.bEnableSVCMode, "SVCMode", Flag)),
    ZEZE_FIELD(StreamSent, s.stVideoEncodeInfo.udwSmartEncodeMode, "SmartEncodeMode", UInt32),
};
constexpr ZezeTable kEncodeSent{kEncodeSentFields, sizeof(StreamSent)};
constexpr ZezeField kStreamSentFields[] = {
    ZEZE_FIELD(StreamSent, s.udwStreamID, "ID", UInt32),
    ZEZE_FIELD(StreamSent, s.udwMainStreamType, "MainStreamType", UInt32),
    ZEZE_FIELD(StreamSent, s.bEnabled, "Enabled", Flag),
    ZEZE_INLINE(StreamSent, "VideoEncodeInfo", kEncodeSent),
};
constexpr ZezeTable kStreamSent{kStreamSentFields, sizeof(StreamSent)};
using Streams = tagTALVEXVideoStreamInfoList;
constexpr ZezeField kStreamsNumFields[] = {ZEZE_FIELD(Streams, udwNum, "Num", UInt32)};
constexpr ZezeTable kStreamsNum{kStreamsNumFields, sizeof(Streams)};

using DecodeStatus = tagTALVEXAudioDecodeStatus;
constexpr ZezeField kDecodeStatusFields[] = {
    ZEZE_FIELD(DecodeStatus, dwStreamID, "StreamID", Int32),
    ZEZE_FIELD(DecodeStatus, bDecodeAudio, "IsDecodeAudio", Flag),
};
constexpr ZezeTable kDecodeStatus{kDecodeStatusFields, sizeof(DecodeStatus)};
using DecodeStatuses = tagTALVEXAudioDecodeStatusList;
constexpr ZezeField kDecodeStatusesSentFields[] = {
    ZEZE_LIST(DecodeStatuses, astStatusList, udwNum, "Statuses", "Nums", kDecodeStatus),
};
constexpr ZezeTable kDecodeStatusesSent{kDecodeStatusesSentFields, sizeof(DecodeStatuses)};

using RecordStatus = tagTALVEXRecordStatus;
constexpr ZezeField kRecordStatusFields[] = {
    ZEZE_FIELD(RecordStatus, dwChannelID, "ID", Int32),
    ZEZE_FIELD(RecordStatus, dwStatus, "Status", Int32),
    ZEZE_FIELD(RecordStatus, dwRecordType, "RecordType", Int32),
};
constexpr ZezeTable kRecordStatus{kRecordStatusFields, sizeof(RecordStatus)};
struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};

// One stream capability object; 0, or -1 when its resolution list is missing.
int readStreamCap(const char *fn, const cJSON *e, tagTALVEXStreamCapability &cap) {
  zezeRead(e, kStreamCapHead, cap);
  const cJSON *resList = arrayOf(e, "ResolutionCapabilityList");
  if (!resList) {
    SDK_LOG_AS(4, fn, "Resolution Capability is NULL, ");
    return kZezeFailed;
  }
  const int nRes = boundedSize(resList, cap.astResolutionCapabilityList);
  cap.udwResolutionNum = static_cast<uint32_t>(nRes);
  zezeReadArray(resList, kResCap, cap.astResolutionCapabilityList, static_cast<uint32_t>(nRes));
  zezeRead(e, kStreamCapRates, cap);
  if (const cJSON *rates = arrayOf(e, "FrameRateList"))
    cap.udwFrameRateNum = static_cast<uint32_t>(readNumberList(rates, cap.audwFrameRateList));
  const cJSON *smart = objectOf(e, "SmartEncode");
  if (!smart) {
    SDK_LOG_AS(4, fn, "Smart Encode info is NULL, ");
    return 0;
  }
  tagTALVEXSmartEncodeInfo &se = cap.stSmartEncode;
  zezeRead(smart, kSmart, se);
  if (const cJSON *l = arrayOf(smart, "H264SmartEncodeModeList"))
    se.udwH264SmartEncodeModeNum =
        static_cast<uint32_t>(readNumberList(l, se.audwH264SmartEncodeModeList));
  if (const cJSON *l = arrayOf(smart, "H265SmartEncodeModeList"))
    se.udwH265SmartEncodeModeNum =
        static_cast<uint32_t>(readNumberList(l, se.audwH265SmartEncodeModeList));
  return 0;
}

// An audio section count: 0, or 204 when it is missing or not numeric. The
// name is the caller's (one firmware spells a member with a trailing blank).
bool readCount(const cJSON *data, const char *name, int32_t &out) {
  const cJSON *item = zezeMember(data, name);
  if (!cJSON_IsNumber(item) && !(cJSON_IsString(item) && item->valuestring != nullptr))
    return false;
  const ZezeField field[] = {{name, ZezeKind::Int32, 0, sizeof out}};
  zezeReadFields(data, ZezeTable{field, sizeof out}, &out);
  return true;
}

// Mode lists of the audio inputs or of the serial inputs.
template <size_t N>
int readModeInfos(const char *fn, const cJSON *list, tagTALVEXAudioModeInfo (&out)[N],
                  const char *noListText, const char *emptyListText) {
  const int n = boundedSize(list, out);
  int i = 0;
  for (const cJSON *e = n > 0 ? list->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXAudioModeInfo &m = out[i];
    zezeRead(e, kAudioMode, m);
    const cJSON *modes = arrayOf(e, "ModeList");
    if (m.udwModeNum != 0 && !modes) {
      SDK_LOG_AS(4, fn, "%s", noListText);
      return kZezeJsonError;
    }
    if (!modes || arrayLength(modes) == 0) {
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
  int i = 0;
  for (const cJSON *e = n > 0 ? list->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXAudioEncodeFormatInfo &f = out[i];
    zezeRead(e, kEncodeFormat, f);
    const cJSON *samples = arrayOf(e, "SampleList");
    if (f.udwNum != 0 && !samples) {
      SDK_LOG_AS(4, fn, "%s", noListText);
      return kZezeJsonError;
    }
    if (!samples || arrayLength(samples) == 0) {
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
  zezeRead(data, kVideoCapHead, cap);
  if (const cJSON *l = arrayOf(data, "EncodeFormatList"))
    cap.udwEncodeFormatNum = static_cast<uint32_t>(readNumberList(l, cap.audwEncodeFormatList));
  if (const cJSON *streams = arrayOf(data, "StreamCapabilityList")) {
    const int n = boundedSize(streams, cap.astStreamCapabilityList);
    cap.udwStreamCapabilityNum = static_cast<uint32_t>(n);
    int i = 0;
    for (const cJSON *e = n > 0 ? streams->child : nullptr; e != nullptr && i < n;
         e = e->next, ++i) {
      if (readStreamCap(__func__, e, cap.astStreamCapabilityList[i]) != 0) return kZezeFailed;
    }
  }
  zezeRead(data, kVideoCapModes, cap);
  if (const cJSON *modes = arrayOf(data, "VideoModeInfoList")) {
    const int n = boundedSize(modes, cap.astVideoModeInfoList);
    cap.udwVideoModeNum = static_cast<uint32_t>(n);
    zezeReadArray(modes, kVideoMode, cap.astVideoModeInfoList, static_cast<uint32_t>(n));
  }
  zezeRead(data, kVideoCapGop, cap);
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
    if (arrayLength(list) == 0) {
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
    if (!list || arrayLength(list) == 0) {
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
    if (!list || arrayLength(list) == 0) {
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
    if (!list || arrayLength(list) == 0) {
      SDK_LOG(4, "SerialInEncodeFormatInfoList Data is NULL");
      return kZezeJsonError;
    }
    const int r = readEncodeFormats(fn, list, cap.astSerialInEncodeFormatInfoList,
                                    "Get Sample list, url fail ", "Get pJsSampleList size is 0, ");
    if (r != 0) return r;
  }

  zezeRead(data, kAudioOut, cap);
  const cJSON *outs = arrayOf(data, "AudioOutTypeInfoList");
  if (!outs) {
    SDK_LOG(4, "AudioOutTypeInfoList Data is NULL, url : %s", path.c_str());
  } else {
    int n = boundedSize(outs, cap.audwAudioOutTypeList);
    if (cap.dwAudioOutTypeNum >= 0 && cap.dwAudioOutTypeNum < n) n = cap.dwAudioOutTypeNum;
    readNumberList(outs, cap.audwAudioOutTypeList, n);
  }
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
  zezeRead(data, kStreamsNum, *pstList);
  const cJSON *infos = arrayOf(data, "VideoStreamInfos");
  if (!infos) {
    SDK_LOG(4, "Video Stream Info is NULL");
    return kZezeFailed;
  }
  const int n = boundedSize(infos, pstList->astVideoStreamInfoList);
  pstList->udwNum = static_cast<uint32_t>(n);
  int i = 0;
  for (const cJSON *e = n > 0 ? infos->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXVideoStreamInfoZeze &s = pstList->astVideoStreamInfoList[i];
    zezeRead(e, kStreamHead, s);
    const cJSON *enc = objectOf(e, "VideoEncodeInfo");
    if (!enc) {
      SDK_LOG(4, "Video Encode Info is NULL");
      return kZezeFailed;
    }
    zezeRead(enc, kEncode, s.stVideoEncodeInfo);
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
  Streams count{};
  count.udwNum = n;
  cJSON *obj = zezeWrite(kStreamsNum, count);
  cJSON *arr = zezeWriteArray(kStreamSent, static_cast<const StreamSent *>(nullptr), 0);
  for (uint32_t i = 0; i < n; ++i) {
    const StreamSent sent{pstList->astVideoStreamInfoList[i], recorder ? 0u : 1u};
    zezeAppend(arr, zezeWrite(kStreamSent, sent));
  }
  zezeAttach(obj, "VideoStreamInfos", arr);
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
  zezeReadArray(list, kDecodeStatus, pstList->astStatusList, static_cast<uint32_t>(n));
  return kZezeOk;
}

int32_t CMediaZEZE::setChnAudioDecodeStatus(int32_t dwChannel,
                                            tagTALVEXAudioDecodeStatusList *pstList) {
  if (!pstList) return kZezeInvalidParam;
  const std::string path =
      formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Streams/AudioDecodeStatuses", dwChannel);
  // The statuses are cut to the 3 the record holds, their count with them.
  cJSON *obj = zezeWrite(kDecodeStatusesSent, *pstList);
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
  zezeRead(reply.data, kVideoMode, *pstInfo);
  return kZezeOk;
}

int32_t CMediaZEZE::setVideoModeInfo(int32_t dwChannel, tagTALVEXVideoModeInfo *pstInfo) {
  if (!pstInfo) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Mode", dwChannel);
  cJSON *obj = zezeWrite(kVideoMode, *pstInfo);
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
  Count count{};
  zezeRead(reply.data, kCount, count);
  const uint32_t num = count.num;
  // An unsigned count takes any member, whatever it holds.
  const bool hasNum = zezeMember(reply.data, "Num") != nullptr;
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
  if (n > 0)
    zezeReadArray(list, kRecordStatus, pstList->astRecordStatusList, static_cast<uint32_t>(n));
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfMediaZezeAv() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kStreamCapHead", &kStreamCapHead},
      {"kStreamCapRates", &kStreamCapRates},
      {"kResCap", &kResCap},
      {"kSmart", &kSmart},
      {"kVideoCapHead", &kVideoCapHead},
      {"kVideoCapModes", &kVideoCapModes},
      {"kVideoCapGop", &kVideoCapGop},
      {"kVideoModeRes", &kVideoModeRes},
      {"kVideoMode", &kVideoMode},
      {"kAudioMode", &kAudioMode},
      {"kEncodeFormat", &kEncodeFormat},
      {"kAudioOut", &kAudioOut},
      {"kStreamHead", &kStreamHead},
      {"kEncodeRes", &kEncodeRes},
      {"kEncode", &kEncode},
      {"kEncodeResSent", &kEncodeResSent},
      {"kEncodeSent", &kEncodeSent},
      {"kStreamSent", &kStreamSent},
      {"kStreamsNum", &kStreamsNum},
      {"kDecodeStatus", &kDecodeStatus},
      {"kDecodeStatusesSent", &kDecodeStatusesSent},
      {"kRecordStatus", &kRecordStatus},
      {"kCount", &kCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
