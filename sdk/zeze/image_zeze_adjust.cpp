// CImageZEZE: a channel's picture adjustments — basic and enhancement values,
// exposure, white balance, lamp control — the image reset and the back focus.
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

std::string imagePath(int32_t channel, const char *tail) {
  return formatText("/ZEZE/V1.0/Channels/%d/Image/%s", channel, tail);
}

// Body order "Brightness" first, though the record holds contrast first.
constexpr ZezeField kCfgFields[] = {
    ZEZE_FIELD(tagTALVEXImageCfg, dwBrightness, "Brightness", Int32),
    ZEZE_FIELD(tagTALVEXImageCfg, dwContrast, "Contrast", Int32),
    ZEZE_FIELD(tagTALVEXImageCfg, dwSaturation, "Saturation", Int32),
    ZEZE_FIELD(tagTALVEXImageCfg, dwSharpness, "Sharpness", Int32),
};
constexpr ZezeTable kCfg{kCfgFields, sizeof(tagTALVEXImageCfg)};

using Enhance = tagTALVEXImagingEnhance;
constexpr ZezeField kEnhanceFields[] = {
    ZEZE_FIELD(Enhance, udwBrightness, "Brightness", UInt32),
    ZEZE_FIELD(Enhance, udwContrast, "Contrast", UInt32),
    ZEZE_FIELD(Enhance, udwSaturation, "Saturation", UInt32),
    ZEZE_FIELD(Enhance, udwSharpness, "Sharpness", UInt32),
    ZEZE_FIELD(Enhance, udwImageRotation, "ImageRotation", UInt32),
    ZEZE_FIELD(Enhance, udw2DNoiseReduce, "2DNoiseReduce", UInt32),
    ZEZE_FIELD(Enhance, udw3DNoiseReduce, "3DNoiseReduce", UInt32),
};
constexpr ZezeTable kEnhance{kEnhanceFields, sizeof(Enhance)};

constexpr ZezeField kWBFields[] = {
    ZEZE_FIELD(tagTALVEXImageWhiteBalance, udwMode, "Mode", UInt32),
    ZEZE_FIELD(tagTALVEXImageWhiteBalance, dwRedOffset, "RedOffset", Int32),
    ZEZE_FIELD(tagTALVEXImageWhiteBalance, dwBlueOffset, "BlueOffset", Int32),
};
constexpr ZezeTable kWB{kWBFields, sizeof(tagTALVEXImageWhiteBalance)};

using Lamp = tagTALVEXImageLampCtrlCfg;
constexpr ZezeField kLampFields[] = {
    ZEZE_FIELD(Lamp, udwEnabled, "Enabled", UInt32),
    ZEZE_FIELD(Lamp, udwType, "Type", UInt32),
    ZEZE_FIELD(Lamp, udwMode, "Mode", UInt32),
    ZEZE_FIELD(Lamp, udwNearLevel, "NearLevel", UInt32),
    ZEZE_FIELD(Lamp, udwMiddleLevel, "MiddleLevel", UInt32),
    ZEZE_FIELD(Lamp, udwFarLevel, "FarLevel", UInt32),
    ZEZE_FIELD(Lamp, udwSuperFarLevel, "SuperFarLevel", UInt32),
    ZEZE_FIELD(Lamp, udwLaserAngle, "LaserAngle", UInt32),
};
constexpr ZezeTable kLamp{kLampFields, sizeof(Lamp)};

constexpr ZezeField kBackFocusFields[] = {
    ZEZE_FIELD(tagTALVEXBackFocusInfo, udwCmd, "Cmd", UInt32),
    ZEZE_FIELD(tagTALVEXBackFocusInfo, udwPara1, "Para1", UInt32),
};
constexpr ZezeTable kBackFocus{kBackFocusFields, sizeof(tagTALVEXBackFocusInfo)};

constexpr ZezeField kIrisFields[] = {
    ZEZE_FIELD(tagTALVEXExposureIrisInfo, udwIris, "Iris", UInt32),
    ZEZE_FIELD(tagTALVEXExposureIrisInfo, udwMinIris, "MinIris", UInt32),
    ZEZE_FIELD(tagTALVEXExposureIrisInfo, udwMaxIris, "MaxIris", UInt32),
};
constexpr ZezeTable kIris{kIrisFields, sizeof(tagTALVEXExposureIrisInfo)};
using Shutter = tagTALVEXExposureShutterInfo;
constexpr ZezeField kShutterFields[] = {
    ZEZE_FIELD(Shutter, udwShutter, "Shutter", UInt32),
    ZEZE_FIELD(Shutter, udwMinShutter, "MinShutter", UInt32),
    ZEZE_FIELD(Shutter, udwMaxShutter, "MaxShutter", UInt32),
    ZEZE_FIELD(Shutter, udwIsEnableSlowShutter, "IsEnableSlowShutter", UInt32),
    ZEZE_FIELD(Shutter, udwSlowestShutter, "SlowestShutter", UInt32),
};
constexpr ZezeTable kShutter{kShutterFields, sizeof(Shutter)};
constexpr ZezeField kGainFields[] = {
    ZEZE_FIELD(tagTALVEXExposureGainInfo, udwGain, "Gain", UInt32),
    ZEZE_FIELD(tagTALVEXExposureGainInfo, udwMinGain, "MinGain", UInt32),
    ZEZE_FIELD(tagTALVEXExposureGainInfo, udwMaxGain, "MaxGain", UInt32),
};
constexpr ZezeTable kGain{kGainFields, sizeof(tagTALVEXExposureGainInfo)};
using Wide = tagTALVEXExposureWideDynamicInfo;
constexpr ZezeField kWideFields[] = {
    ZEZE_FIELD(Wide, udwMode, "Mode", UInt32),
    ZEZE_FIELD(Wide, udwLevel, "Level", UInt32),
    ZEZE_FIELD(Wide, udwOpenSensitivity, "OpenSensitivity", UInt32),
    ZEZE_FIELD(Wide, udwCloseSensitivity, "CloseSensitivity", UInt32),
    ZEZE_FIELD(Wide, udwAntiFlicker, "AntiFlicker", UInt32),
};
constexpr ZezeTable kWide{kWideFields, sizeof(Wide)};
constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(tagTALVEXExposurePoint, udwX, "X", UInt32),
    ZEZE_FIELD(tagTALVEXExposurePoint, udwY, "Y", UInt32),
};
constexpr ZezeTable kPoint{kPointFields, sizeof(tagTALVEXExposurePoint)};
constexpr ZezeField kAreaFields[] = {
    ZEZE_OBJECT(tagTALVEXExposureArea, stTopLeft, "TopLeft", kPoint),
    ZEZE_OBJECT(tagTALVEXExposureArea, stBottomRight, "BottomRight", kPoint),
};
constexpr ZezeTable kArea{kAreaFields, sizeof(tagTALVEXExposureArea)};
using Metering = tagTALVEXExposureMeteringInfo;
constexpr ZezeField kMeteringFields[] = {
    ZEZE_FIELD(Metering, udwMode, "Mode", UInt32),
    ZEZE_FIELD(Metering, udwRefBrightness, "RefBrightness", UInt32),
    ZEZE_FIELD(Metering, udwHoldTime, "HoldTime", UInt32),
    ZEZE_OBJECT(Metering, stArea, "Area", kArea),
};
constexpr ZezeTable kMetering{kMeteringFields, sizeof(Metering)};
constexpr ZezeField kDayNightFields[] = {
    ZEZE_FIELD(tagTALVEXExposureDayNightInfo, udwMode, "Mode", UInt32),
    ZEZE_FIELD(tagTALVEXExposureDayNightInfo, udwSensitivity, "Sensitivity", UInt32),
    ZEZE_FIELD(tagTALVEXExposureDayNightInfo, udwTime, "Time", UInt32),
};
constexpr ZezeTable kDayNight{kDayNightFields, sizeof(tagTALVEXExposureDayNightInfo)};
using Exposure = tagTALVEXImageExposure;
constexpr ZezeField kExposureFields[] = {
    ZEZE_FIELD(Exposure, udwMode, "Mode", UInt32),
    ZEZE_FIELD(Exposure, dwCompensationLevel, "CompensationLevel", Int32),
    ZEZE_FIELD(Exposure, udwHLCSensitivity, "HLCSensitivity", UInt32),
    ZEZE_OBJECT(Exposure, stIrisInfo, "IrisInfo", kIris),
    ZEZE_OBJECT(Exposure, stShutterInfo, "ShutterInfo", kShutter),
    ZEZE_OBJECT(Exposure, stGainInfo, "GainInfo", kGain),
    ZEZE_OBJECT(Exposure, stWideDynamic, "WideDynamic", kWide),
    ZEZE_OBJECT(Exposure, stMetering, "Metering", kMetering),
    ZEZE_OBJECT(Exposure, stDayNight, "DayNight", kDayNight),
};
constexpr ZezeTable kExposure{kExposureFields, sizeof(Exposure)};

template <class R>
int readRecord(CZezeBase &family, const char *name, const std::string &path, const ZezeTable &table,
               R *record) {
  if (record == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, table, *record);
  return kZezeOk;
}

template <class R>
int writeRecord(CZezeBase &family, const char *name, const std::string &path,
                const ZezeTable &table, const R *record, bool formatted) {
  if (record == nullptr) return kZezeInvalidParam;
  return zezeRun(family,
                 {name, ZezeVerb::Put, path, zezePrint(zezeWrite(table, *record), formatted)});
}

}  // namespace

int32_t CImageZEZE::getImagingCfg(int32_t dwChannel, tagTALVEXImageCfg *pstImageCfg) {
  return readRecord(*this, __func__, imagePath(dwChannel, "Enhance"), kCfg, pstImageCfg);
}

int32_t CImageZEZE::setImagingCfg(int32_t dwChannel, tagTALVEXImageCfg *pstImageCfg) {
  return writeRecord(*this, __func__, imagePath(dwChannel, "Enhance"), kCfg, pstImageCfg, true);
}

int32_t CImageZEZE::getImageEnhance(int32_t dwChannel, tagTALVEXImagingEnhance *pstEnhance) {
  return readRecord(*this, __func__, imagePath(dwChannel, "Enhance"), kEnhance, pstEnhance);
}

int32_t CImageZEZE::setImageEnhance(int32_t dwChannel, tagTALVEXImagingEnhance *pstEnhance) {
  return writeRecord(*this, __func__, imagePath(dwChannel, "Enhance"), kEnhance, pstEnhance, false);
}

int32_t CImageZEZE::getImageExposure(int32_t dwChannel, tagTALVEXImageExposure *pstExposure) {
  return readRecord(*this, __func__, imagePath(dwChannel, "Advanced/Exposure"), kExposure,
                    pstExposure);
}

int32_t CImageZEZE::setImageExposure(int32_t dwChannel, tagTALVEXImageExposure *pstExposure) {
  return writeRecord(*this, __func__, imagePath(dwChannel, "Advanced/Exposure"), kExposure,
                     pstExposure, false);
}

int32_t CImageZEZE::getIamgeWhiteBalance(int32_t dwChannel,
                                         tagTALVEXImageWhiteBalance *pstWhiteBalance) {
  return readRecord(*this, __func__, imagePath(dwChannel, "WhiteBalance"), kWB, pstWhiteBalance);
}

int32_t CImageZEZE::setIamgeWhiteBalance(int32_t dwChannel,
                                         tagTALVEXImageWhiteBalance *pstWhiteBalance) {
  return writeRecord(*this, __func__, imagePath(dwChannel, "WhiteBalance"), kWB, pstWhiteBalance,
                     false);
}

int32_t CImageZEZE::getIamgeLampCtrl(int32_t dwChannel, tagTALVEXImageLampCtrlCfg *pstLampCtrl) {
  return readRecord(*this, __func__, imagePath(dwChannel, "LampCtrl"), kLamp, pstLampCtrl);
}

int32_t CImageZEZE::setIamgeLampCtrl(int32_t dwChannel, tagTALVEXImageLampCtrlCfg *pstLampCtrl) {
  return writeRecord(*this, __func__, imagePath(dwChannel, "LampCtrl"), kLamp, pstLampCtrl, false);
}

namespace {

struct ImageReset {
  uint32_t type;
};
constexpr ZezeField kImageResetFields[] = {ZEZE_FIELD(ImageReset, type, "Type", UInt32)};
constexpr ZezeTable kImageReset{kImageResetFields, sizeof(ImageReset)};

}  // namespace

int32_t CImageZEZE::resetImageParam(int32_t dwChannel, uint32_t udwResetType) {
  const ImageReset reset{udwResetType};
  return zezeRun(*this, {__func__, ZezeVerb::Put, imagePath(dwChannel, "ImageParamReset"),
                         zezePrint(zezeWrite(kImageReset, reset), false)});
}

int32_t CImageZEZE::setBackFocus(tagTALVEXBackFocusInfo *pstBackFocus) {
  return writeRecord(*this, __func__, "/ZEZE/V1.0/Image/BackFocus", kBackFocus, pstBackFocus, true);
}

std::span<const ZezeNamedTable> zezeTablesOfImageZezeAdjust() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kCfg", &kCfg},           {"kEnhance", &kEnhance},     {"kWB", &kWB},
      {"kLamp", &kLamp},         {"kBackFocus", &kBackFocus}, {"kIris", &kIris},
      {"kShutter", &kShutter},   {"kGain", &kGain},           {"kWide", &kWide},
      {"kPoint", &kPoint},       {"kArea", &kArea},           {"kMetering", &kMetering},
      {"kDayNight", &kDayNight}, {"kExposure", &kExposure},   {"kImageReset", &kImageReset},
  };
  return kAll;
}

}  // namespace ns_RirIRE
