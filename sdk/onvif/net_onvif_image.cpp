// Contrast, brightness, saturation and sharpness of a device logged in over
// ONVIF: the caller's 0..255 scale mapped onto the range the device
// announces for each setting.
#include <cmath>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_image_records.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kCodeNullArg = 101;
constexpr int32_t kCodeInvalid = 102;
constexpr float kScale = 255.0f;
// Imaging write kinds: all four settings, or all but the colour saturation.
constexpr int32_t kWriteAll = 2;
constexpr int32_t kWriteWithoutSaturation = 5;

bool announced(const COnvifFloatRange &range) { return range.max - range.min > 0.0f; }

}  // namespace

bool CNetOnvif::imageFieldFromDevice(float value, const COnvifFloatRange &range, int32_t &field) {
  if (!announced(range)) return false;
  // The bottom of the device's range is 0 on the caller's scale.
  field = static_cast<int32_t>(std::trunc((value - range.min) / (range.max - range.min) * kScale));
  return true;
}

float CNetOnvif::deviceValueFromImageField(int32_t field, const COnvifFloatRange &range) {
  return range.min + static_cast<float>(field) * (range.max - range.min) / kScale;
}

int32_t CNetOnvif::imageOptionsFor(int32_t channel, bool writing, std::string &token,
                                   COnvifImageOptions &options) {
  const char *op = writing ? "Set imaging setting." : "Get imaging setting.";
  bool loaded = false;
  {
    CReadLockGuard guard(m_videoInLock);
    CVideoIn *in = getChnVideoIn(channel);
    CVideoInParam *param = getVideoInParam(in, 0);
    if (param == nullptr) return kCodeInvalid;
    token = in->videoSourceToken;
    loaded = param->imageOptionsLoaded;
    options = param->imageOptions;
  }
  if (token.empty()) {
    SDK_LOG(4, "%s Can not find the res, video source token is empty, %s", op,
            channelLogContext(channel, ", stream type : %d", 0).c_str());
    return kCodeInvalid;
  }
  if (loaded) return 0;
  const int32_t ret = m_onvifManager.getImagingOptions(token, options);
  if (ret != 0) {
    SDK_LOG(4, "%s Get image options fail, retcode : %d, %s", op, ret, logContext(channel).c_str());
    return ret;
  }
  CWriteLockGuard guard(m_videoInLock);
  CVideoInParam *param = getVideoInParam(getChnVideoIn(channel), 0);
  if (param == nullptr) return kCodeInvalid;
  param->imageOptions = options;
  param->imageOptionsLoaded = true;
  return 0;
}

int32_t CNetOnvif::getImageCfg(int32_t dwChannel, tagTALVEXImageCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  std::string token;
  COnvifImageOptions options;
  int32_t ret = imageOptionsFor(dwChannel, false, token, options);
  if (ret != 0) return ret;
  COnvifImagingSettings settings;
  ret = m_onvifManager.getImagingSettings(token, settings);
  if (ret != 0) {
    SDK_LOG(4, "Get imaging settings fail, retcode : %d, %s", ret, logContext(dwChannel).c_str());
    return ret;
  }
  // A setting without an announced range stays as the caller had it.
  imageFieldFromDevice(settings.contrast, options.contrast, pstCfg->dwContrast);
  imageFieldFromDevice(settings.brightness, options.brightness, pstCfg->dwBrightness);
  imageFieldFromDevice(settings.colorSaturation, options.colorSaturation, pstCfg->dwSaturation);
  imageFieldFromDevice(settings.sharpness, options.sharpness, pstCfg->dwSharpness);
  return 0;
}

int32_t CNetOnvif::setImageCfg(int32_t dwChannel, tagTALVEXImageCfg *pstCfg) {
  if (pstCfg == nullptr) return kCodeNullArg;
  std::string token;
  COnvifImageOptions options;
  int32_t ret = imageOptionsFor(dwChannel, true, token, options);
  if (ret != 0) return ret;
  // A setting the device announces no range for keeps the device's value.
  COnvifImagingSettings settings;
  if (!announced(options.brightness) || !announced(options.contrast) ||
      !announced(options.sharpness)) {
    ret = m_onvifManager.getImagingSettings(token, settings);
    if (ret != 0) {
      SDK_LOG(4, "Get imaging settings fail, retcode : %d, %s", ret, logContext(dwChannel).c_str());
      return ret;
    }
  }
  if (announced(options.brightness)) {
    settings.brightness = deviceValueFromImageField(pstCfg->dwBrightness, options.brightness);
  }
  if (announced(options.contrast)) {
    settings.contrast = deviceValueFromImageField(pstCfg->dwContrast, options.contrast);
  }
  if (announced(options.sharpness)) {
    settings.sharpness = deviceValueFromImageField(pstCfg->dwSharpness, options.sharpness);
  }
  int32_t kind = kWriteWithoutSaturation;
  if (announced(options.colorSaturation)) {
    settings.colorSaturation =
        deviceValueFromImageField(pstCfg->dwSaturation, options.colorSaturation);
    kind = kWriteAll;
  }
  return m_onvifManager.setImagingSettings(token, kind, settings);
}

}  // namespace ns_RirIRE
