// CImageZEZE: a channel's image capability set. Only what the reply holds is
// written; the caller's values stay elsewhere. Codes in the lists are the
// device's own and pass through unchanged.
#include <algorithm>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace {

// Elements 0 .. min(array size, limit, field size) - 1 of the list `member`
// of `obj`, when it is there; returns whether it was.
template <class T, size_t N>
bool readCodes(const cJSON *obj, const char *member, T (&out)[N], size_t limit = N) {
  const cJSON *array = cJSON_GetObjectItem(obj, member);
  if (array == nullptr) return false;
  const size_t n =
      std::min({static_cast<size_t>(std::max(cJSON_GetArraySize(array), 0)), limit, N});
  for (size_t i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(array, static_cast<int>(i));
    if (item != nullptr) out[i] = static_cast<T>(GetUINT32Value(item));
  }
  return true;
}

void readFocus(const cJSON *focus, tagTALVEXFocusCapabilitiesInfo &f) {
  GetBool(focus, "SupportFocusCfg", f.bSupportFocusCfg);
  GetUINT32(focus, "FocusModeNum", f.udwFocusModeNum);
  if (!readCodes(focus, "FocusModeList", f.udwFocusModeList)) return;
  GetUINT32(focus, "FocusSceneNum", f.udwFocusSceneNum);
  readCodes(focus, "FocusSceneList", f.udwFocusSceneList);
}

void readLamps(const cJSON *lampCtrl, tagTALVEXLampCtrlCapabilitiesInfo &l) {
  GetUINT32(lampCtrl, "LampNum", l.udwLampNum);
  const cJSON *lamps = cJSON_GetObjectItem(lampCtrl, "LampInfos");
  if (lamps == nullptr) return;
  const size_t n = std::min(static_cast<size_t>(std::max(cJSON_GetArraySize(lamps), 0)),
                            std::size(l.astLampInfos));
  for (size_t i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(lamps, static_cast<int>(i));
    if (e == nullptr) continue;
    tagTALVEXLampInfo &lamp = l.astLampInfos[i];
    GetUINT32(e, "LampType", lamp.udwLampType);
    GetUINT32(e, "LampCtrlModeListNum", lamp.udwLampCtrlModeListNum);
    if (!readCodes(e, "LampCtrlModeList", lamp.audwLampCtrlModeList)) continue;
    GetBool(e, "SupportNearLampCfg", lamp.bSupportNearLampCfg);
    GetBool(e, "SupportMiddleLampCfg", lamp.bSupportMiddleLampCfg);
    GetBool(e, "SupportFarLampCfg", lamp.bSupportFarLampCfg);
    GetBool(e, "SupportSuperFarLampCfg", lamp.bSupportSuperFarLampCfg);
    GetBool(e, "SupportLaserAngleCfg", lamp.bSupportLaserAngleCfg);
    GetUINT32(e, "LaserAngleMin", lamp.udwLaserAngleMin);
    GetUINT32(e, "LaserAngleMax", lamp.udwLaserAngleMax);
  }
}

void readExposure(const cJSON *exp, tagTALVEXExposureCapabilitiesInfo &x) {
  GetBool(exp, "SupportCompensation", x.bSupportCompensationCfg);
  GetUINT32(exp, "ExposureModeNum", x.udwExposureModeNum);
  readCodes(exp, "ExposureModeList", x.audwExposureModeList);
  GetBool(exp, "SupportIrisCfg", x.bSupportIrisCfg);
  GetUINT32(exp, "IrisRangeNum", x.udwIrisRangeNum);
  readCodes(exp, "IrisRangeList", x.audwIrisRangeList);
  GetUINT32(exp, "MinGain", x.udwMinGain);
  GetUINT32(exp, "MaxGain", x.udwMaxGain);
  GetBool(exp, "SupportHLCCfg", x.bSupportHLCCfg);
  GetBool(exp, "SupportMeteringCfg", x.bSupportMeteringCfg);
  GetUINT32(exp, "MeteringModeNum", x.udwMeteringModeNum);
  readCodes(exp, "MeteringModeList", x.audwMeteringModeList);
  if (const cJSON *s = cJSON_GetObjectItem(exp, "Shutter"); s != nullptr) {
    tagTALVEXShutterCapabilitiesInfo &sh = x.stShutterCapInfo;
    GetBool(s, "SupportShutterTimeCfg", sh.bSupportShutterTimeCfg);
    GetUINT32(s, "ShutterTimeUnit", sh.udwShutterTimeUnit);
    GetUINT32(s, "ShutterTimeRangeNum", sh.udwShutterTimeRangeNum);
    readCodes(s, "ShutterTimeRangeList", sh.audwShutterTimeRangeList);
    GetBool(s, "SupportSlowShutterCfg", sh.bSupportSlowShutterCfg);
    GetUINT32(s, "SlowShutterTimeRangeNum", sh.udwSlowShutterTimeRangeNum);
    readCodes(s, "SlowShutterTimeRangeList", sh.audwSlowShutterTimeRangeList);
  }
  if (const cJSON *w = cJSON_GetObjectItem(exp, "WideDynamic"); w != nullptr) {
    tagTALVEXWideDynamicCapabilitiesInfo &wd = x.stWideDynamicCapInfo;
    GetBool(w, "SupportWideDynamicCfg", wd.bSupportWideDynamicCfg);
    GetUINT32(w, "WideDynamicModeNum", wd.udwWideDynamicModeNum);
    // The field holds 28 modes; all of them are read.
    readCodes(w, "WideDynamicModeList", wd.audwWideDynamicModeList);
  }
  if (const cJSON *d = cJSON_GetObjectItem(exp, "DayNight"); d != nullptr) {
    tagTALVEXDayNightCapabilitiesInfo &dn = x.stDayNightCapInfo;
    GetBool(d, "SupportDayNightCfg", dn.bSupportDayNightCfg);
    GetUINT32(d, "DayNightModeNum", dn.udwDayNightModeNum);
    if (readCodes(d, "DayNightModeList", dn.audwDayNightModeList)) {
      GetBool(d, "SupportSensibilityCfg", dn.bSupportSensibilityCfg);
      GetBool(d, "SupportSwitchingCfg", dn.bSupportSwitchingCfg);
    }
  }
}

}  // namespace

int32_t CImageZEZE::getImageCap(int32_t dwChannel, tagTALVEXImageCapabilities *pstImageCap) {
  if (pstImageCap == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/Channels/%d/Image/Capabilities", dwChannel)},
      reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  tagTALVEXImageCapabilities &cap = *pstImageCap;
  GetBool(data, "IsSupportCfg", cap.bSupportCfg);
  GetBool(data, "SupportCorrectCfg", cap.bIsSupportCorrectCfg);
  GetBool(data, "SupportIlluminationCfg", cap.bSupportIlluminationCfg);
  GetBool(data, "SupportEPTZ", cap.bIsSupportEPTZ);
  if (const cJSON *e = cJSON_GetObjectItem(data, "Enhance"); e != nullptr) {
    GetINT32(e, "ImageRotationModeNum", cap.udwImageRotationModeNum);
    readCodes(e, "ImageRotationModeList", cap.udwImageRotationModeList);
    GetBool(e, "IsSupportSharpness", cap.bSupportSharpness);
    GetBool(e, "IsSupport2DNoiseReduce", cap.bSupport2DNoiseReduce);
    GetBool(e, "IsSupport3DNoiseReduce", cap.bSupport3DNoiseReduce);
  }
  if (const cJSON *f = cJSON_GetObjectItem(data, "Focus"); f != nullptr)
    readFocus(f, cap.stFocusCapInfo);
  if (const cJSON *l = cJSON_GetObjectItem(data, "LampCtrl"); l != nullptr)
    readLamps(l, cap.stLampCtrlCapInfo);
  if (const cJSON *x = cJSON_GetObjectItem(data, "Exposure"); x != nullptr)
    readExposure(x, cap.stExposureCapInfo);
  if (const cJSON *w = cJSON_GetObjectItem(data, "WhiteBalance"); w != nullptr) {
    tagTALVEXWhiteBalanceCapabilitiesInfo &wb = cap.stWhiteBalanceCapInfo;
    GetUINT32(w, "WhiteBalanceModeNum", wb.udwWhiteBalanceModeNum);
    readCodes(w, "WhiteBalanceModeList", wb.audwWhiteBalanceModeList, wb.udwWhiteBalanceModeNum);
  }
  if (const cJSON *s = cJSON_GetObjectItem(data, "Scene"); s != nullptr) {
    tagTALVEXSceneCapabilities &sc = cap.stSceneCapInfo;
    GetBool(s, "SupportSceneCfg", sc.bSupportSceneCfg);
    GetUINT32(s, "SceneTemplateNum", sc.udwSceneTemplateNum);
    GetUINT32(s, "TriggerNum", sc.udwTriggerNum);
    GetUINT32(s, "SceneTypeNum", sc.udwSceneTypeNum);
    readCodes(s, "SceneTypeList", sc.audwSceneTypeList, sc.udwSceneTypeNum);
    GetUINT32(s, "EnvironmentTypeNum", sc.udwEnvironmentTypeNum);
    readCodes(s, "EnvironmentTypeList", sc.audwEnvironmentTypeList, sc.udwEnvironmentTypeNum);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
