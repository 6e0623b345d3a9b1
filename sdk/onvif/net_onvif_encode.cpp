// Encoder capability and one stream's encoder settings of a device logged in
// over ONVIF: Media2 first, the Media service otherwise, H.265 through the
// maker's extension service because the Media service knows no H.265.
#include <cmath>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_stream_config_records.h"

namespace ns_RirIRE {
namespace {

// Reports what a stream's encoder can do, and reads or writes its current settings. Each operation
// looks up the stream's encoder token in the channel table under m_videoInLock, copies what it
// needs and releases the lock before it asks the device. Encoder options are kept in the stream's
// table entry once read, and the quality range among them is used to convert between device
// quality and the ten quality codes. For H.265, the Media service and the extension service each
// carry part of the settings, so reading and writing must treat the pair alike.
constexpr int32_t kCodeNullArg = 101;
constexpr int32_t kCodeInvalid = 102;
// Media encodings.
constexpr int32_t kMediaJpeg = 0;
constexpr int32_t kMediaH264 = 2;
// Compared only with Media2 replies. In a Media request, setVideoStreamInfo sends kMediaH264 even
// for an H.265 stream.
constexpr int32_t kMediaH265 = 3;

// Quality codes by step n = 0..9 of the device's range (9 is the best).
constexpr int32_t kCodeByStep[10] = {31, 28, 24, 20, 16, 12, 8, 4, 1, 0};

void fillSection(tagTALVEXCodecSection &section, int32_t codec,
                 const COnvifEncodingOptions &options) {
  section.dwCodec = codec;
  section.dwResolutionNum = options.resolutionNum;
  // The number copied is limited by both the record's array and the options' array, whatever
  // number the device reports.
  int32_t count = options.resolutionNum;
  if (count > TALVEX_MAX_CODEC_RESOLUTIONS) count = TALVEX_MAX_CODEC_RESOLUTIONS;
  if (count > COnvifEncodingOptions::kMaxResolutions)
    count = COnvifEncodingOptions::kMaxResolutions;
  for (int32_t i = 0; i < count; ++i) {
    // A resolution is held as a number pair in which min carries the width and max the height.
    section.astResolutions[i].dwWidth = options.resolutions[i].min;
    section.astResolutions[i].dwHeight = options.resolutions[i].max;
  }
  section.dwGovLengthMin = options.govLengthRange.min;
  section.dwGovLengthMax = options.govLengthRange.max;
  section.dwFrameRateMin = options.frameRateRange.min;
  section.dwFrameRateMax = options.frameRateRange.max;
  section.dwEncodingIntervalMin = options.encodingIntervalRange.min;
  section.dwEncodingIntervalMax = options.encodingIntervalRange.max;
  section.dwBitrateMin = options.bitrateRange.min;
  section.dwBitrateMax = options.bitrateRange.max;
}

// Looks at no more than 32 entries, whatever count the device gives. With a count of 0, as when
// the options were never fetched, the encoding counts as not offered.
bool plusOffers(const COnvifPlusEncodeOptions &options, int32_t encoding) {
  int32_t count = options.count;
  if (count > 32) count = 32;
  for (int32_t i = 0; i < count; ++i) {
    if (options.encodings[i] == encoding) return true;
  }
  return false;
}

}  // namespace

// Maps a device quality to the nearest of ten evenly spaced steps and returns that step's code, or
// -1 when there is no sensible step. A range without width is refused first because the scaling
// divides by it.
int32_t CNetOnvif::qualityCodeFromDevice(float q, float min, float max) {
  if (std::fabs(max - min) < 0.000001f) return -1;
  // The step counts from the bottom of the device's range, so that a range
  // not starting at 0 still spans the whole table.
  const float scaled = (q - min) * 9.0f / (max - min);
  // Adding a half before the cast rounds to the nearest step. For q 3 in the range 1 to 5, scaled
  // is 2 * 9 / 4 = 4.5, rounded is 5.0, and step 5 gives code 12.
  const double rounded = static_cast<double>(scaled) + 0.5;
  // Written as a negation so that NaN fails too. Without this check the cast could index outside
  // the table: q 6 in the range 1 to 5 gives 11.75.
  if (!(rounded >= 0.0 && rounded < 10.0)) return -1;
  return kCodeByStep[static_cast<int32_t>(rounded)];
}

// Adds a log line for a range without width. A quality outside the range also gives -1, but
// without a log line.
int32_t CNetOnvif::convertImageQuality(float q, float min, float max) {
  if (std::fabs(max - min) < 0.000001f) {
    SDK_LOG(4, "Convert image quality. Invalid param, fMaxQuality : %f, fMinQuality : %f",
            static_cast<double>(max), static_cast<double>(min));
    return -1;
  }
  return qualityCodeFromDevice(q, min, max);
}

// The reverse of qualityCodeFromDevice. Code 16 is step 4, so in the range 0 to 90 it gives 0 + 4
// * 10 = 40.
float CNetOnvif::deviceQualityFromCode(int32_t code, float min, float max) {
  const float step = (max - min) / 9.0f;
  for (int32_t n = 0; n < 10; ++n) {
    if (kCodeByStep[n] != code) continue;
    // The two ends return the exact limits, so float rounding cannot push the value just past what
    // the device accepts.
    if (n == 9) return max;
    if (n == 0) return min;
    return min + static_cast<float>(n) * step;
  }
  // A code that is not in the table is taken as a device quality and passed on unchanged.
  return static_cast<float>(code);
}

int32_t CNetOnvif::readEncoderOptions(const std::string &token,
                                      COnvifVideoEncoderOptions &options) {
  return m_onvifManager.getVideoEncoderCfgOptions(token, options);
}

// The caller passes a tagTALVEXVideoEncodeCap with dwStreamType filled in, which selects the
// stream; the other fields set here are results.
int32_t CNetOnvif::getVideoEncodeCap(int32_t dwChannel, void *pstEncodeCap) {
  if (pstEncodeCap == nullptr) return kCodeNullArg;
  auto *cap = static_cast<tagTALVEXVideoEncodeCap *>(pstEncodeCap);
  std::string token;
  {
    // The token is copied because param points into the table and must not be used after the lock
    // is released.
    CReadLockGuard guard(m_videoInLock);
    CVideoInParam *param =
        getVideoInParam(getChnVideoIn(dwChannel), static_cast<uint32_t>(cap->dwStreamType));
    if (param == nullptr) return kCodeInvalid;
    token = param->videoEncoder.token;
  }
  if (token.empty()) {
    SDK_LOG(4, "Get video stream info. Can not find the res, video encoding token is empty, %s",
            channelLogContext(dwChannel, ", stream type : %d", cap->dwStreamType).c_str());
    return kCodeInvalid;
  }
  // Asked afresh on each call; the options kept in the stream's entry are neither used nor updated
  // here.
  COnvifVideoEncoderOptions options;
  const int32_t ret = readEncoderOptions(token, options);
  if (ret != 0) {
    SDK_LOG(4, "Get video encoder cfg options fail, retcode : %d, %s", ret,
            logContext(dwChannel).c_str());
    // The caller gets the general code; the device's own code appears only in the log.
    return kCodeInvalid;
  }
  int32_t sections = 0;
  // A codec without resolutions counts as not offered and leaves no gap: a device with JPEG alone
  // gets MJPEG in section 0 and a section count of 1. H.265 gets no section here.
  if (options.h264.resolutionNum != 0) {
    fillSection(cap->astSections[sections++], TALVEX_CODEC_H264, options.h264);
  }
  if (options.jpeg.resolutionNum != 0) {
    fillSection(cap->astSections[sections++], TALVEX_CODEC_MJPEG, options.jpeg);
  }
  cap->dwSectionNum = sections;
  cap->dwQualityMin = options.qualityRange.min;
  cap->dwQualityMax = options.qualityRange.max;
  return 0;
}

int32_t CNetOnvif::getVideoStreamInfo(int32_t dwChannel, void *pstStreamInfo) {
  if (pstStreamInfo == nullptr) return kCodeNullArg;
  auto *info = static_cast<tagTALVEXVideoStreamCfg *>(pstStreamInfo);
  const uint32_t streamType = static_cast<uint32_t>(info->dwStreamType);
  auto emptyToken = [&]() {
    SDK_LOG(4, "Get video stream info. Can not find the res, video encoding token is empty, %s",
            channelLogContext(dwChannel, ", stream type : %d", info->dwStreamType).c_str());
    return kCodeInvalid;
  };
  std::string token;
  COnvifVideoEncoderOptions options;
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), streamType);
    if (param == nullptr) return kCodeInvalid;
    token = param->videoEncoder.token;
    options = param->encoderOptions;
  }
  if (token.empty()) return emptyToken();

  // The flag belongs to the device object, not to the stream. The exchange lets one caller do the
  // reading, and the quality limits it stores are used for later calls on any channel.
  if (!m_bEncoderOptionsRead.exchange(true)) {
    const int32_t ret = readEncoderOptions(token, options);
    m_dwQualityMin = options.qualityRange.min;
    m_dwQualityMax = options.qualityRange.max;
    if (ret != 0) {
      // Put back so that the next call tries the reading again.
      m_bEncoderOptionsRead = false;
      SDK_LOG(4, "Get video encoder cfg options fail, retcode : %d, %s", ret,
              logContext(dwChannel).c_str());
      return kCodeInvalid;
    }
    options.valid = 1;
    CWriteLockGuard guard(m_videoInLock);
    // The stream is looked up again because the lock was released during the request and the table
    // may have changed since.
    CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), streamType);
    if (param == nullptr) return kCodeInvalid;
    if (param->videoEncoder.token.empty()) return emptyToken();
    param->encoderOptions = options;
  }
  const float qMin = static_cast<float>(m_dwQualityMin.load());
  const float qMax = static_cast<float>(m_dwQualityMax.load());

  std::list<COnvifVideoEncodeCfg> media2;
  int32_t ret = m_onvifManager.getVideoEncoderCfgTr2(token, media2);
  if (ret != 0) {
    SDK_LOG(4, "Get video encoder cfg(Media2) fail, retcode : %d, %s", ret,
            logContext(dwChannel).c_str());
  } else {
    for (const COnvifVideoEncodeCfg &cfg : media2) {
      // The reply can hold several configurations. When none has the stream's token, control falls
      // through to the Media service below, just as after a failed request.
      if (cfg.token != token) continue;
      // An encoding that is neither H.265 nor H.264 is reported as MJPEG.
      info->dwCodec = cfg.encoding == kMediaH265   ? TALVEX_CODEC_H265
                      : cfg.encoding == kMediaH264 ? TALVEX_CODEC_H264
                                                   : TALVEX_CODEC_MJPEG;
      info->dwEnable = 1;
      info->dwHeight = cfg.height;
      info->dwWidth = cfg.width;
      info->dwFrameRate = cfg.frameRateLimit;
      info->dwBitRate = cfg.bitrateLimit;
      info->dwGovLength = cfg.govLength;
      info->dwQuality = convertImageQuality(cfg.quality, qMin, qMax);
      info->dwConstantBitRate = cfg.constantBitRate;
      return 0;
    }
  }

  COnvifVideoEncodeCfg cfg;
  const int32_t mediaRet = m_onvifManager.getVideoEncoderCfg(token, cfg);
  if (mediaRet != 0) {
    SDK_LOG(4, "Get video encoder cfg fail, retcode : %d, %s", mediaRet,
            logContext(dwChannel).c_str());
  }
  COnvifPlusEncodeCfg plus;
  // The type of the second argument selects the overload: this one asks the extension service. One
  // of the two services may fail, and the error is returned only when both do.
  ret = m_onvifManager.getVideoEncoderCfg(token, plus);
  if (ret != 0) {
    SDK_LOG(4, "Get video endcoder plus cfg fail, retcode : %d, %s", ret,
            logContext(dwChannel).c_str());
  }
  // With neither service answering there is nothing to report.
  if (mediaRet != 0 && ret != 0) return mediaRet;
  // The extension is checked first because an H.265 stream is written to the Media service as
  // H.264, so the Media reply alone cannot tell the two apart. When nothing matches, dwCodec keeps
  // the caller's value.
  if (plus.encoding == kPlusEncodingH265) {
    info->dwCodec = TALVEX_CODEC_H265;
  } else if (cfg.encoding == kMediaH264) {
    info->dwCodec = TALVEX_CODEC_H264;
  } else if (cfg.encoding == kMediaJpeg) {
    info->dwCodec = TALVEX_CODEC_MJPEG;
  }
  // Unlike the Media2 path, this one does not write dwConstantBitRate, which keeps what the caller
  // put there.
  info->dwEnable = 1;
  info->dwHeight = cfg.height;
  info->dwWidth = cfg.width;
  info->dwFrameRate = cfg.frameRateLimit;
  info->dwBitRate = cfg.bitrateLimit;
  info->dwGovLength = cfg.govLength;
  info->dwQuality = convertImageQuality(cfg.quality, qMin, qMax);
  return 0;
}

int32_t CNetOnvif::setVideoStreamInfo(int32_t dwChannel, void *pstStreamInfo) {
  if (pstStreamInfo == nullptr) return kCodeNullArg;
  const auto *info = static_cast<const tagTALVEXVideoStreamCfg *>(pstStreamInfo);
  const uint32_t streamType = static_cast<uint32_t>(info->dwStreamType);
  std::string token;
  COnvifVideoEncoderOptions options;
  bool plusFetched = false;
  COnvifPlusEncodeOptions plusOptions;
  {
    // Everything needed from the entry is copied in one go, so the checks below work on one
    // consistent state without holding the lock.
    CReadLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), streamType);
    if (param == nullptr) return kCodeInvalid;
    token = param->videoEncoder.token;
    options = param->encoderOptions;
    plusFetched = param->plusOptionsFetched;
    plusOptions = param->plusOptions;
  }
  if (token.empty()) {
    SDK_LOG(4, "Set video stream info. Can not find the res, video encoding token is empty, %s",
            channelLogContext(dwChannel, ", stream type : %d", info->dwStreamType).c_str());
    return kCodeInvalid;
  }
  // The options are needed before writing: their resolution counts tell whether a codec is
  // offered, and their quality range converts the quality code.
  if (options.valid == 0) {
    const int32_t ret = readEncoderOptions(token, options);
    if (ret != 0) {
      SDK_LOG(4, "Get video encoder cfg options fail, retcode : %d, %s", ret,
              logContext(dwChannel).c_str());
      return kCodeInvalid;
    }
    options.valid = 1;
    CWriteLockGuard guard(m_videoInLock);
    CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), streamType);
    if (param == nullptr) return kCodeInvalid;
    param->encoderOptions = options;
  }
  // A failure here is only logged, because H.265 alone depends on these options. H.264 and MJPEG
  // can still be set, while H.265 is refused below if no stored options offer it.
  if (!plusFetched) {
    COnvifPlusEncodeOptions fetched;
    const int32_t ret = m_onvifManager.getVideoEncoderCfgOptions(fetched);
    if (ret != 0) {
      SDK_LOG(4, "Get video encoder cfg options plus fail, retcode : %d, %s", ret,
              logContext(dwChannel).c_str());
    } else {
      plusOptions = fetched;
      CWriteLockGuard guard(m_videoInLock);
      CVideoInParam *param = getVideoInParam(getChnVideoIn(dwChannel), streamType);
      // A stream that has vanished meanwhile is no error here; the local copy of the options is
      // enough for this call.
      if (param != nullptr) {
        param->plusOptions = fetched;
        param->plusOptionsFetched = true;
        param->encoderOptions.valid = 1;
      }
    }
  }

  COnvifVideoEncodeCfg cfg;
  COnvifPlusEncodeCfg plus;
  plus.reserved = info->dwCodec;
  switch (info->dwCodec) {
    case TALVEX_CODEC_H265:
      if (!plusOffers(plusOptions, kPlusEncodingH265)) {
        SDK_LOG(4, "Not supported H265, retcode : %d, %s", kCodeInvalid,
                logContext(dwChannel).c_str());
        return kCodeInvalid;
      }
      cfg.encoding = kMediaH264;
      plus.encoding = kPlusEncodingH265;
      break;
    case TALVEX_CODEC_H264:
      if (options.h264.resolutionNum == 0) {
        SDK_LOG(4, "Set video stream info. Not support H264, %s", logContext(dwChannel).c_str());
        return kCodeInvalid;
      }
      cfg.encoding = kMediaH264;
      break;
    case TALVEX_CODEC_MJPEG:
      if (options.jpeg.resolutionNum == 0) {
        SDK_LOG(4, "Set video stream info. Not support JPEG, %s", logContext(dwChannel).c_str());
        return kCodeInvalid;
      }
      cfg.encoding = kMediaJpeg;
      break;
    default: break;
  }
  cfg.token = token;
  cfg.height = info->dwHeight;
  cfg.width = info->dwWidth;
  cfg.frameRateLimit = info->dwFrameRate;
  cfg.bitrateLimit = info->dwBitRate;
  cfg.govLength = info->dwGovLength;
  // Uses the range in this stream's own options. With a range of 0 to 100, code 0 is sent as 100
  // and code 31 as 0.
  cfg.quality = deviceQualityFromCode(info->dwQuality, static_cast<float>(options.qualityRange.min),
                                      static_cast<float>(options.qualityRange.max));

  // The Media write goes first, and its failure ends the call, so the extension's codec is not
  // changed when the other settings were refused.
  int32_t ret = m_onvifManager.setVideoEncoderCfg(token, cfg);
  if (ret != 0) {
    SDK_LOG(4, "Set video encoder cfg fail, retcode : %d, %s", ret, logContext(dwChannel).c_str());
    return ret;
  }
  // Sent for every codec. For H.264 and MJPEG a failure is only logged, since the Media write has
  // already carried the settings.
  ret = m_onvifManager.setVideoEncoderCfg(token, plus);
  if (ret != 0) {
    SDK_LOG(4, "Set video encoder plus cfg fail, retcode : %d, %s", ret,
            logContext(dwChannel).c_str());
    // Without the extension's write an H.265 request was not carried out.
    if (plus.encoding == kPlusEncodingH265) return ret;
  }
  return 0;
}

}  // namespace ns_RirIRE
