// CImageZEZE: a channel's image capability set. Only what the reply holds is
// written; the caller's values stay elsewhere. Codes in the lists are the
// device's own and pass through unchanged.
#include <algorithm>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// Elements 0 .. min(array size, limit, field size) - 1 of the list `member`
// of `obj`, when it is there; returns whether it was.
template <size_t N>
bool readCodes(const cJSON *obj, const char *member, uint32_t (&out)[N], size_t limit = N) {
  const cJSON *array = zezeMember(obj, member);
  if (array == nullptr) return false;
  zezeReadNumbers(array, out, static_cast<uint32_t>(std::min(limit, N)));
  return true;
}
// The same into signed fields, each code read as an unsigned one.
template <size_t N>
bool readCodes(const cJSON *obj, const char *member, int32_t (&out)[N]) {
  uint32_t codes[N];
  const cJSON *array = zezeMember(obj, member);
  if (array == nullptr) return false;
  const uint32_t n = zezeReadNumbers(array, codes, N);
  for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<int32_t>(codes[i]);
  return true;
}

using Focus = tagTALVEXFocusCapabilitiesInfo;
constexpr ZezeField kFocusModesFields[] = {
    ZEZE_FIELD(Focus, bSupportFocusCfg, "SupportFocusCfg", Flag),
    ZEZE_FIELD(Focus, udwFocusModeNum, "FocusModeNum", UInt32),
};
constexpr ZezeTable kFocusModes{kFocusModesFields, sizeof(Focus)};
constexpr ZezeField kFocusScenesFields[] = {
    ZEZE_FIELD(Focus, udwFocusSceneNum, "FocusSceneNum", UInt32),
};
constexpr ZezeTable kFocusScenes{kFocusScenesFields, sizeof(Focus)};

using LampCtrl = tagTALVEXLampCtrlCapabilitiesInfo;
constexpr ZezeField kLampCountFields[] = {
    ZEZE_FIELD(LampCtrl, udwLampNum, "LampNum", UInt32),
};
constexpr ZezeTable kLampCount{kLampCountFields, sizeof(LampCtrl)};
using Lamp = tagTALVEXLampInfo;
constexpr ZezeField kLampModesFields[] = {
    ZEZE_FIELD(Lamp, udwLampType, "LampType", UInt32),
    ZEZE_FIELD(Lamp, udwLampCtrlModeListNum, "LampCtrlModeListNum", UInt32),
};
constexpr ZezeTable kLampModes{kLampModesFields, sizeof(Lamp)};
// Read only when the lamp lists its modes.
constexpr ZezeField kLampLevelsFields[] = {
    ZEZE_FIELD(Lamp, bSupportNearLampCfg, "SupportNearLampCfg", Flag),
    ZEZE_FIELD(Lamp, bSupportMiddleLampCfg, "SupportMiddleLampCfg", Flag),
    ZEZE_FIELD(Lamp, bSupportFarLampCfg, "SupportFarLampCfg", Flag),
    ZEZE_FIELD(Lamp, bSupportSuperFarLampCfg, "SupportSuperFarLampCfg", Flag),
    ZEZE_FIELD(Lamp, bSupportLaserAngleCfg, "SupportLaserAngleCfg", Flag),
    ZEZE_FIELD(Lamp, udwLaserAngleMin, "LaserAngleMin", UInt32),
    ZEZE_FIELD(Lamp, udwLaserAngleMax, "LaserAngleMax", UInt32),
};
constexpr ZezeTable kLampLevels{kLampLevelsFields, sizeof(Lamp)};

using Shutter = tagTALVEXShutterCapabilitiesInfo;
constexpr ZezeField kShutterCapFields[] = {
    ZEZE_FIELD(Shutter, bSupportShutterTimeCfg, "SupportShutterTimeCfg", Flag),
    ZEZE_FIELD(Shutter, udwShutterTimeUnit, "ShutterTimeUnit", UInt32),
    ZEZE_FIELD(Shutter, udwShutterTimeRangeNum, "ShutterTimeRangeNum", UInt32),
    ZEZE_NUMBERS_ALL(Shutter, audwShutterTimeRangeList, "ShutterTimeRangeList"),
    ZEZE_FIELD(Shutter, bSupportSlowShutterCfg, "SupportSlowShutterCfg", Flag),
    ZEZE_FIELD(Shutter, udwSlowShutterTimeRangeNum, "SlowShutterTimeRangeNum", UInt32),
    ZEZE_NUMBERS_ALL(Shutter, audwSlowShutterTimeRangeList, "SlowShutterTimeRangeList"),
};
constexpr ZezeTable kShutterCap{kShutterCapFields, sizeof(Shutter)};
using Wide = tagTALVEXWideDynamicCapabilitiesInfo;
constexpr ZezeField kWideCapFields[] = {
    ZEZE_FIELD(Wide, bSupportWideDynamicCfg, "SupportWideDynamicCfg", Flag),
    ZEZE_FIELD(Wide, udwWideDynamicModeNum, "WideDynamicModeNum", UInt32),
    // The field holds 28 modes; all of them are read.
    ZEZE_NUMBERS_ALL(Wide, audwWideDynamicModeList, "WideDynamicModeList"),
};
constexpr ZezeTable kWideCap{kWideCapFields, sizeof(Wide)};
using DayNight = tagTALVEXDayNightCapabilitiesInfo;
constexpr ZezeField kDayNightModesFields[] = {
    ZEZE_FIELD(DayNight, bSupportDayNightCfg, "SupportDayNightCfg", Flag),
    ZEZE_FIELD(DayNight, udwDayNightModeNum, "DayNightModeNum", UInt32),
};
constexpr ZezeTable kDayNightModes{kDayNightModesFields, sizeof(DayNight)};
// Read only when the modes are listed.
constexpr ZezeField kDayNightSwitchFields[] = {
    ZEZE_FIELD(DayNight, bSupportSensibilityCfg, "SupportSensibilityCfg", Flag),
    ZEZE_FIELD(DayNight, bSupportSwitchingCfg, "SupportSwitchingCfg", Flag),
};
constexpr ZezeTable kDayNightSwitch{kDayNightSwitchFields, sizeof(DayNight)};

using Exposure = tagTALVEXExposureCapabilitiesInfo;
constexpr ZezeField kExposureCapFields[] = {
    ZEZE_FIELD(Exposure, bSupportCompensationCfg, "SupportCompensation", Flag),
    ZEZE_FIELD(Exposure, udwExposureModeNum, "ExposureModeNum", UInt32),
    ZEZE_NUMBERS_ALL(Exposure, audwExposureModeList, "ExposureModeList"),
    ZEZE_FIELD(Exposure, bSupportIrisCfg, "SupportIrisCfg", Flag),
    ZEZE_FIELD(Exposure, udwIrisRangeNum, "IrisRangeNum", UInt32),
    ZEZE_NUMBERS_ALL(Exposure, audwIrisRangeList, "IrisRangeList"),
    ZEZE_FIELD(Exposure, udwMinGain, "MinGain", UInt32),
    ZEZE_FIELD(Exposure, udwMaxGain, "MaxGain", UInt32),
    ZEZE_FIELD(Exposure, bSupportHLCCfg, "SupportHLCCfg", Flag),
    ZEZE_FIELD(Exposure, bSupportMeteringCfg, "SupportMeteringCfg", Flag),
    ZEZE_FIELD(Exposure, udwMeteringModeNum, "MeteringModeNum", UInt32),
    ZEZE_NUMBERS_ALL(Exposure, audwMeteringModeList, "MeteringModeList"),
    ZEZE_OBJECT(Exposure, stShutterCapInfo, "Shutter", kShutterCap),
    ZEZE_OBJECT(Exposure, stWideDynamicCapInfo, "WideDynamic", kWideCap),
};
constexpr ZezeTable kExposureCap{kExposureCapFields, sizeof(Exposure)};

using Cap = tagTALVEXImageCapabilities;
constexpr ZezeField kCapFlagsFields[] = {
    ZEZE_FIELD(Cap, bSupportCfg, "IsSupportCfg", Flag),
    ZEZE_FIELD(Cap, bIsSupportCorrectCfg, "SupportCorrectCfg", Flag),
    ZEZE_FIELD(Cap, bSupportIlluminationCfg, "SupportIlluminationCfg", Flag),
    ZEZE_FIELD(Cap, bIsSupportEPTZ, "SupportEPTZ", Flag),
};
constexpr ZezeTable kCapFlags{kCapFlagsFields, sizeof(Cap)};
constexpr ZezeField kEnhanceCapFields[] = {
    ZEZE_FIELD(Cap, udwImageRotationModeNum, "ImageRotationModeNum", Int32),
    ZEZE_FIELD(Cap, bSupportSharpness, "IsSupportSharpness", Flag),
    ZEZE_FIELD(Cap, bSupport2DNoiseReduce, "IsSupport2DNoiseReduce", Flag),
    ZEZE_FIELD(Cap, bSupport3DNoiseReduce, "IsSupport3DNoiseReduce", Flag),
};
constexpr ZezeTable kEnhanceCap{kEnhanceCapFields, sizeof(Cap)};

using WhiteBalance = tagTALVEXWhiteBalanceCapabilitiesInfo;
constexpr ZezeField kWhiteBalanceCapFields[] = {
    ZEZE_FIELD(WhiteBalance, udwWhiteBalanceModeNum, "WhiteBalanceModeNum", UInt32),
};
constexpr ZezeTable kWhiteBalanceCap{kWhiteBalanceCapFields, sizeof(WhiteBalance)};
using SceneCap = tagTALVEXSceneCapabilities;
constexpr ZezeField kSceneCapFields[] = {
    ZEZE_FIELD(SceneCap, bSupportSceneCfg, "SupportSceneCfg", Flag),
    ZEZE_FIELD(SceneCap, udwSceneTemplateNum, "SceneTemplateNum", UInt32),
    ZEZE_FIELD(SceneCap, udwTriggerNum, "TriggerNum", UInt32),
    ZEZE_FIELD(SceneCap, udwSceneTypeNum, "SceneTypeNum", UInt32),
    ZEZE_FIELD(SceneCap, udwEnvironmentTypeNum, "EnvironmentTypeNum", UInt32),
};
constexpr ZezeTable kSceneCap{kSceneCapFields, sizeof(SceneCap)};

void readFocus(const cJSON *focus, Focus &f) {
  zezeRead(focus, kFocusModes, f);
  if (!readCodes(focus, "FocusModeList", f.udwFocusModeList)) return;
  zezeRead(focus, kFocusScenes, f);
  readCodes(focus, "FocusSceneList", f.udwFocusSceneList);
}

void readLamps(const cJSON *lampCtrl, LampCtrl &l) {
  zezeRead(lampCtrl, kLampCount, l);
  const cJSON *lamps = zezeMember(lampCtrl, "LampInfos");
  const size_t n = std::min<size_t>(arrayLength(lamps), std::size(l.astLampInfos));
  size_t i = 0;
  for (const cJSON *e = n > 0 ? lamps->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    Lamp &lamp = l.astLampInfos[i];
    zezeRead(e, kLampModes, lamp);
    if (readCodes(e, "LampCtrlModeList", lamp.audwLampCtrlModeList)) zezeRead(e, kLampLevels, lamp);
  }
}

void readExposure(const cJSON *exp, Exposure &x) {
  zezeRead(exp, kExposureCap, x);
  if (const cJSON *d = zezeMember(exp, "DayNight"); d != nullptr) {
    DayNight &dn = x.stDayNightCapInfo;
    zezeRead(d, kDayNightModes, dn);
    if (readCodes(d, "DayNightModeList", dn.audwDayNightModeList)) zezeRead(d, kDayNightSwitch, dn);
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
  zezeRead(data, kCapFlags, cap);
  if (const cJSON *e = zezeMember(data, "Enhance"); e != nullptr) {
    zezeRead(e, kEnhanceCap, cap);
    readCodes(e, "ImageRotationModeList", cap.udwImageRotationModeList);
  }
  if (const cJSON *f = zezeMember(data, "Focus"); f != nullptr) readFocus(f, cap.stFocusCapInfo);
  if (const cJSON *l = zezeMember(data, "LampCtrl"); l != nullptr)
    readLamps(l, cap.stLampCtrlCapInfo);
  if (const cJSON *x = zezeMember(data, "Exposure"); x != nullptr)
    readExposure(x, cap.stExposureCapInfo);
  if (const cJSON *w = zezeMember(data, "WhiteBalance"); w != nullptr) {
    WhiteBalance &wb = cap.stWhiteBalanceCapInfo;
    zezeRead(w, kWhiteBalanceCap, wb);
    readCodes(w, "WhiteBalanceModeList", wb.audwWhiteBalanceModeList, wb.udwWhiteBalanceModeNum);
  }
  if (const cJSON *s = zezeMember(data, "Scene"); s != nullptr) {
    SceneCap &sc = cap.stSceneCapInfo;
    zezeRead(s, kSceneCap, sc);
    readCodes(s, "SceneTypeList", sc.audwSceneTypeList, sc.udwSceneTypeNum);
    readCodes(s, "EnvironmentTypeList", sc.audwEnvironmentTypeList, sc.udwEnvironmentTypeNum);
  }
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfImageZezeCap() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kFocusModes", &kFocusModes},
      {"kFocusScenes", &kFocusScenes},
      {"kLampCount", &kLampCount},
      {"kLampModes", &kLampModes},
      {"kLampLevels", &kLampLevels},
      {"kShutterCap", &kShutterCap},
      {"kWideCap", &kWideCap},
      {"kDayNightModes", &kDayNightModes},
      {"kDayNightSwitch", &kDayNightSwitch},
      {"kExposureCap", &kExposureCap},
      {"kCapFlags", &kCapFlags},
      {"kEnhanceCap", &kEnhanceCap},
      {"kWhiteBalanceCap", &kWhiteBalanceCap},
      {"kSceneCap", &kSceneCap},
  };
  return kAll;
}

}  // namespace ns_RirIRE
