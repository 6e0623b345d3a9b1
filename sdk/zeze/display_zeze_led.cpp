// An LED wall's inputs, picture, board and screen settings, and its point
// and seam calibration with the calibration and screen parameter files.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kLed = "/ZEZE/V1.0/System/Displayer/LED";
constexpr const char *kImageInModePath = "/ZEZE/V1.0/System/Displayer/Input/ImageInMode";
constexpr const char *kInputCapsPath = "/ZEZE/V1.0/System/Displayer/Inputs/Capabilities";
constexpr const char *kScreenParamPath = "/ZEZE/V1.0/System/Displayer/ScreenParamFile";
constexpr const char *kBrightFile = "/ZEZE/V1.0/System/Displayer/LED/PointCalibration/BrightFile";
constexpr const char *kChromaFile = "/ZEZE/V1.0/System/Displayer/LED/PointCalibration/ChromaFile";

// Calibration and parameter files are opaque to the SDK; a device that sends
// more than this is not sending one of them.
constexpr size_t kLedFileMaxBytes = 32u * 1024 * 1024;

using Res = tagTALVEXXWSpecialResolution;
constexpr ZezeField kResFields[] = {
    ZEZE_FIELD(Res, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Res, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kResTable{kResFields, sizeof(Res)};

using InMode = tagTALVEXXWImageInModeInfo;
constexpr ZezeField kInModeFields[] = {
    ZEZE_FIELD(InMode, udwVideoInputID, "VideoInputID", UInt32),
    ZEZE_FIELD(InMode, udwImageInMode, "ImageInMode", UInt32),
    ZEZE_OBJECT(InMode, stSpecialResolution, "SpecialResolution", kResTable),
    ZEZE_FIELD(InMode, udwFrameRate, "FrameRate", UInt32),
};
constexpr ZezeTable kInModeTable{kInModeFields, sizeof(InMode)};

using InCap = tagTALVEXXWVideoInCapInfo;
constexpr ZezeField kInCapFields[] = {
    ZEZE_FIELD(InCap, udwVideoInID, "VideoInID", UInt32),
    ZEZE_FIELD(InCap, udwMaxWidth, "MaxWidth", UInt32),
    ZEZE_FIELD(InCap, udwMaxHeight, "MaxHeight", UInt32),
    ZEZE_FIELD(InCap, udwMaxDataBandwidth, "MaxDataBandwidth", UInt32),
};
constexpr ZezeTable kInCapTable{kInCapFields, sizeof(InCap)};

using Image = tagTALVEXXWLEDImageCfg;
constexpr ZezeField kImageFields[] = {
    ZEZE_FIELD(Image, udwContrast, "Contrast", UInt32),
    ZEZE_FIELD(Image, udwSaturation, "Saturation", UInt32),
    ZEZE_FIELD(Image, udwColorMode, "ColorMode", UInt32),
    ZEZE_FIELD(Image, udwBrightness, "Brightness", UInt32),
};
constexpr ZezeTable kImageTable{kImageFields, sizeof(Image)};

using Manual = tagTALVEXXWBrightGradualManual;
constexpr ZezeField kManualFields[] = {
    ZEZE_FIELD(Manual, udwLightUpTimeStep, "LightUpTimeStep", UInt32),
    ZEZE_FIELD(Manual, udwLightUpStep, "LightUpStep", UInt32),
};
constexpr ZezeTable kManualTable{kManualFields, sizeof(Manual)};

using Smart = tagTALVEXXWBrightGradualIntelligent;
constexpr ZezeField kSmartFields[] = {
    ZEZE_FIELD(Smart, udwRegion, "Region", UInt32),
    ZEZE_FIELD(Smart, udwPowerOffDuration, "PowerOffDuration", UInt32),
};
constexpr ZezeTable kSmartTable{kSmartFields, sizeof(Smart)};

using Gradual = tagTALVEXXWScrnBrightGradualCfg;
constexpr ZezeField kGradualFields[] = {
    ZEZE_FIELD(Gradual, udwEnabled, "Enabled", UInt32),
    ZEZE_FIELD(Gradual, udwMode, "Mode", UInt32),
    ZEZE_OBJECT(Gradual, stManual, "Manual", kManualTable),
    ZEZE_OBJECT(Gradual, stIntelligent, "Intelligent", kSmartTable),
};
constexpr ZezeTable kGradualTable{kGradualFields, sizeof(Gradual)};

using Progress = tagTALVEXXWTaskProgressStatus;
constexpr ZezeField kProgressFields[] = {
    ZEZE_FIELD(Progress, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Progress, udwPercent, "Percent", UInt32),
};
constexpr ZezeTable kProgressTable{kProgressFields, sizeof(Progress)};

using Seam = tagTALVEXXWSeamInfo;
constexpr ZezeField kSeamFields[] = {
    ZEZE_FIELD(Seam, udwStartX, "StartX", UInt32),
    ZEZE_FIELD(Seam, udwStartY, "StartY", UInt32),
    ZEZE_FIELD(Seam, udwEndX, "EndX", UInt32),
    ZEZE_FIELD(Seam, udwEndY, "EndY", UInt32),
    ZEZE_FIELD(Seam, udwSeamRatio, "SeamRatio", UInt32),
};
constexpr ZezeTable kSeamTable{kSeamFields, sizeof(Seam)};

using RefLine = tagTALVEXXWSeamCalRefLine;
constexpr ZezeField kRefLineFields[] = {
    ZEZE_FIELD(RefLine, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(RefLine, udwX, "X", UInt32),
    ZEZE_FIELD(RefLine, udwY, "Y", UInt32),
};
constexpr ZezeTable kRefLineTable{kRefLineFields, sizeof(RefLine)};

using Selected = tagTALVEXXWSeamCalSelected;
constexpr ZezeField kSelectedFields[] = {
    ZEZE_FIELD(Selected, udwStartX, "StartX", UInt32),
    ZEZE_FIELD(Selected, udwStartY, "StartY", UInt32),
    ZEZE_FIELD(Selected, udwEndX, "EndX", UInt32),
    ZEZE_FIELD(Selected, udwEndY, "EndY", UInt32),
};
constexpr ZezeTable kSelectedTable{kSelectedFields, sizeof(Selected)};

using PointCal = tagTALVEXXWPointCalCfg;
constexpr ZezeField kPointCalFields[] = {
    ZEZE_FIELD(PointCal, udwEnabled, "Enabled", UInt32),
    ZEZE_FIELD(PointCal, udwType, "Type", UInt32),
};
constexpr ZezeTable kPointCalTable{kPointCalFields, sizeof(PointCal)};

using LastChange = tagTALVEXXWLastChangeInfo;
constexpr ZezeField kLastChangeFields[] = {
    ZEZE_FIELD(LastChange, udwLastChange, "LastChange", UInt32),
    ZEZE_FIELD(LastChange, udwID, "ID", UInt32),
};
constexpr ZezeTable kLastChangeTable{kLastChangeFields, sizeof(LastChange)};

template <class R>
std::string tableBody(const ZezeTable &table, const R &record) {
  return zezePrint(zezeWrite(table, record));
}

// The bodies and replies of one number, each by its member.
struct Number {
  uint32_t value;
};
constexpr ZezeField kTypeFields[] = {ZEZE_FIELD(Number, value, "Type", UInt32)};
constexpr ZezeTable kTypeTable{kTypeFields, sizeof(Number)};
// Some firmware answers the board type with a trailing blank.
constexpr ZezeField kTypeBlankFields[] = {ZEZE_FIELD(Number, value, "Type ", UInt32)};
constexpr ZezeTable kTypeBlankTable{kTypeBlankFields, sizeof(Number)};
constexpr ZezeField kSessionModeFields[] = {ZEZE_FIELD(Number, value, "SessionMode", UInt32)};
constexpr ZezeTable kSessionModeTable{kSessionModeFields, sizeof(Number)};
constexpr ZezeField kStatusFields[] = {ZEZE_FIELD(Number, value, "Status", UInt32)};
constexpr ZezeTable kStatusTable{kStatusFields, sizeof(Number)};
constexpr ZezeField kEnabledFields[] = {ZEZE_FIELD(Number, value, "Enabled", UInt32)};
constexpr ZezeTable kEnabledTable{kEnabledFields, sizeof(Number)};
constexpr ZezeField kDisplayModeFields[] = {ZEZE_FIELD(Number, value, "DisplayMode", UInt32)};
constexpr ZezeTable kDisplayModeTable{kDisplayModeFields, sizeof(Number)};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", UInt32)};
constexpr ZezeField kChangeFields[] = {ZEZE_FIELD(Number, value, "LastChange", UInt32)};
constexpr ZezeTable kChangeTable{kChangeFields, sizeof(Number)};
constexpr ZezeTable kNumTable{kNumFields, sizeof(Number)};

struct Switch {
  bool on;
};
constexpr ZezeField kSwitchFields[] = {ZEZE_FIELD(Switch, on, "Enabled", Flag)};
constexpr ZezeTable kSwitchTable{kSwitchFields, sizeof(Switch)};

using DisMode = tagTALVEXXWScreenDisMode;
constexpr ZezeField kDisModeFields[] = {ZEZE_FIELD(DisMode, udwType, "Type", UInt32)};
constexpr ZezeTable kDisModeTable{kDisModeFields, sizeof(DisMode)};
constexpr ZezeField kPureColorFields[] = {ZEZE_FIELD(DisMode, udwColor, "Color", UInt32)};
constexpr ZezeTable kPureColorTable{kPureColorFields, sizeof(DisMode)};

// The counts the input lists' replies bring into the caller's records.
constexpr ZezeField kInModeNumFields[] = {
    ZEZE_FIELD(tagTALVEXXWImageInModeInfoList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kInModeNumTable{kInModeNumFields, sizeof(tagTALVEXXWImageInModeInfoList)};
constexpr ZezeField kInCapNumFields[] = {
    ZEZE_FIELD(tagTALVEXXWVideoInCapList, udwVideoInNum, "VideoInNum", UInt32),
};
constexpr ZezeTable kInCapNumTable{kInCapNumFields, sizeof(tagTALVEXXWVideoInCapList)};

std::string numberBody(const ZezeTable &table, uint32_t value) {
  return zezePrint(zezeWrite(table, Number{value}));
}

std::string ledPath(const char *tail) { return std::string(kLed) + tail; }

// A set of one record by its table; the reply is not read.
template <class R>
int putTable(CZezeBase &family, const char *name, const std::string &path, const ZezeTable &table,
             const R *record, size_t pathLimit = kZezePathLong) {
  if (record == nullptr) return kZezeInvalidParam;
  return zezeRun(family, {name, ZezeVerb::Put, path, tableBody(table, *record), pathLimit});
}

// A get of one record by its table; a member the reply lacks leaves its field.
template <class R>
int getTable(CZezeBase &family, const char *name, const std::string &path, const ZezeTable &table,
             R *record, size_t pathLimit = kZezePathLong) {
  if (record == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path, {}, pathLimit}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, table, *record);
  return kZezeOk;
}

int getNumber(CZezeBase &family, const char *name, const std::string &path, const ZezeTable &table,
              uint32_t *value, size_t pathLimit = kZezePathLong) {
  if (value == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path, {}, pathLimit}, reply);
  if (rc != kZezeOk) return rc;
  Number n{*value};
  zezeRead(reply.data, table, n);
  *value = n.value;
  return kZezeOk;
}

// The point-calibration file of `base` for the whole wall, one output, one
// card, or one card of one output.
std::string selectorPath(const char *base, uint32_t videoOut, uint32_t card) {
  const bool out = videoOut != TALVEX_XW_SELECTOR_NONE;
  const bool rc = card != TALVEX_XW_SELECTOR_NONE;
  if (out && rc) return formatText("%s?VideoOutID=%u&ReceiveCardID=%u", base, videoOut, card);
  if (out) return formatText("%s?VideoOutID=%u", base, videoOut);
  if (rc) return formatText("%s?ReceiveCardID=%u", base, card);
  return base;
}

bool hasText(const char *s) { return s != nullptr && *s != '\0'; }

int uploadFile(CZezeBase &family, const char *name, const std::string &path, const char *file) {
  if (!hasText(file)) {
    SDK_LOG_AS(4, name, "Invalid param, no local file");
    return kZezeInvalidParam;
  }
  // A reply without "Data" (202) is a failure like any other code.
  return zezeRun(family, {name, ZezeVerb::PostFile, path, file});
}

// The body lands in a scratch file and replaces `file` only after a whole
// 2xx transfer within the size cap, so a failed download leaves the
// caller's file as it was.
int downloadFile(CZezeBase &family, const char *name, const std::string &path, const char *file) {
  if (!hasText(file)) {
    SDK_LOG_AS(4, name, "Invalid param, no local file");
    return kZezeInvalidParam;
  }
  std::string url;
  if (CZezeBase::makeDeviceUrl(family.getLoginInfo(), path, url) != kZezeOk) {
    return zezeOperationResult(kZezeInvalidParam, name);
  }
  return zezeDownloadOwnerOnly(family, path, url, file, kLedFileMaxBytes, ZezeCaller{name});
}

}  // namespace

// ---- inputs, LED image, board and screen ----

int32_t CDisplayZEZE::getXWChlImgInModeCfg(tagTALVEXXWImageInModeInfoList *pstImageInModeInfoList) {
  if (pstImageInModeInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kImageInModePath}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXXWImageInModeInfoList &list = *pstImageInModeInfoList;
  zezeRead(reply.data, kInModeNumTable, list);
  // The device's count stays in udwNum; only what the record holds is filled.
  const cJSON *array = zezeMember(reply.data, "ImageInModeInfoList");
  if (cJSON_IsArray(array)) {
    const uint32_t n = boundedCount(list.udwNum, arrayLength(array), TALVEX_XW_IMAGE_IN_MODE_MAX);
    uint32_t i = 0;
    for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
      zezeRead(e, kInModeTable, list.astImageInModeInfoList[i]);
    }
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWChlImgInModeCfg(tagTALVEXXWImageInModeInfo *pstImageInModeInfo) {
  if (pstImageInModeInfo == nullptr) return kZezeInvalidParam;
  return putTable(*this, __func__,
                  formatText("/ZEZE/V1.0/System/Displayer/Input/%u/ImageInMode",
                             pstImageInModeInfo->udwVideoInputID),
                  kInModeTable, pstImageInModeInfo);
}

int32_t CDisplayZEZE::getXWInputChlsCap(tagTALVEXXWVideoInCapList *pstVideoInCapList) {
  if (pstVideoInCapList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kInputCapsPath}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXXWVideoInCapList &list = *pstVideoInCapList;
  // Without an array the caller has no room: nothing is filled.
  const uint32_t capacity = list.pstVideoInCapInfoList != nullptr ? list.udwVideoInNum : 0;
  zezeRead(reply.data, kInCapNumTable, list);
  const cJSON *array = zezeMember(reply.data, "VideoInCapInfoList");
  if (cJSON_IsArray(array)) {
    const uint32_t n = boundedCount(list.udwVideoInNum, arrayLength(array), capacity);
    uint32_t i = 0;
    for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
      zezeRead(e, kInCapTable, list.pstVideoInCapInfoList[i]);
    }
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::setXWLEDImageCfg(tagTALVEXXWLEDImageCfg *pstLEDImageCfg) {
  return putTable(*this, __func__, ledPath("/Image"), kImageTable, pstLEDImageCfg);
}

int32_t CDisplayZEZE::getXWLEDImageCfg(tagTALVEXXWLEDImageCfg *pstLEDImageCfg) {
  return getTable(*this, __func__, ledPath("/Image"), kImageTable, pstLEDImageCfg);
}

int32_t CDisplayZEZE::setLEDBoardType(uint32_t udwBoardType) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath("/BoardType"),
                         numberBody(kTypeTable, udwBoardType), kZezePathShort});
}

int32_t CDisplayZEZE::getLEDBoardType(uint32_t *pudwBoardType) {
  if (pudwBoardType == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, ledPath("/BoardType"), {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  // The set sends "Type"; some firmware answers with a trailing blank.
  Number type{*pudwBoardType};
  zezeRead(reply.data, zezeMember(reply.data, "Type") != nullptr ? kTypeTable : kTypeBlankTable,
           type);
  *pudwBoardType = type.value;
  return kZezeOk;
}

int32_t CDisplayZEZE::commitLEDCfg(uint32_t udwType) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath("/Commit"),
                         numberBody(kTypeTable, udwType), kZezePathShort});
}

int32_t CDisplayZEZE::setScrnBrightGradualCfg(tagTALVEXXWScrnBrightGradualCfg *pstCfg) {
  return putTable(*this, __func__, ledPath("/ScreenBrightenGradual"), kGradualTable, pstCfg,
                  kZezePathShort);
}

int32_t CDisplayZEZE::getScrnBrightGradualCfg(tagTALVEXXWScrnBrightGradualCfg *pstCfg) {
  return getTable(*this, __func__, ledPath("/ScreenBrightenGradual"), kGradualTable, pstCfg,
                  kZezePathShort);
}

int32_t CDisplayZEZE::setScreenDisMode(tagTALVEXXWScreenDisMode *pstScreenDisMode) {
  if (pstScreenDisMode == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kDisModeTable, *pstScreenDisMode);
  if (pstScreenDisMode->udwType == 1)
    zezeAttach(body, "PureColor", zezeWrite(kPureColorTable, *pstScreenDisMode));
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath("/OutPutVideoType"), zezePrint(body),
                         kZezePathShort});
}

int32_t CDisplayZEZE::setCurSceneSessionMode(uint32_t udwTVWallID, uint32_t udwSessionMode,
                                             uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put,
       formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/CurrentScene/SessionMode", udwTVWallID),
       numberBody(kSessionModeTable, udwSessionMode), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  Number change{*pudwLastChange};
  zezeRead(reply.data, kChangeTable, change);
  *pudwLastChange = change.value;
  return kZezeOk;
}

int32_t CDisplayZEZE::getTaskProgressStatus(uint32_t udwTaskType,
                                            tagTALVEXXWTaskProgressStatus *pstTaskProgressStatus) {
  return getTable(*this, __func__,
                  formatText("/ZEZE/V1.0/System/Displayer/ProgressStatus?Type=%u", udwTaskType),
                  kProgressTable, pstTaskProgressStatus, kZezePathShort);
}

// ---- point calibration ----

int32_t CDisplayZEZE::setXWPointCalStatus(uint32_t udwStatus) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath("/PointCalibration/Status"),
                         numberBody(kStatusTable, udwStatus)});
}

int32_t CDisplayZEZE::getXWPointCalStatus(uint32_t *pudwStatus) {
  return getNumber(*this, __func__, ledPath("/PointCalibration/Status"), kStatusTable, pudwStatus);
}

int32_t CDisplayZEZE::setXWPointCalBrightFile(const char *szFilePath, uint32_t udwVideoOutID,
                                              uint32_t udwReceiveCardID) {
  return uploadFile(*this, __func__, selectorPath(kBrightFile, udwVideoOutID, udwReceiveCardID),
                    szFilePath);
}

int32_t CDisplayZEZE::getXWPointCalBrightFile(const char *szFilePath, uint32_t udwVideoOutID,
                                              uint32_t udwReceiveCardID) {
  return downloadFile(*this, __func__, selectorPath(kBrightFile, udwVideoOutID, udwReceiveCardID),
                      szFilePath);
}

int32_t CDisplayZEZE::setPointCalChromaFile(const char *szFilePath, uint32_t udwVideoOutID,
                                            uint32_t udwReceiveCardID) {
  return uploadFile(*this, __func__, selectorPath(kChromaFile, udwVideoOutID, udwReceiveCardID),
                    szFilePath);
}

int32_t CDisplayZEZE::getPointCalChromaFile(const char *szFilePath, uint32_t udwVideoOutID,
                                            uint32_t udwReceiveCardID) {
  return downloadFile(*this, __func__, selectorPath(kChromaFile, udwVideoOutID, udwReceiveCardID),
                      szFilePath);
}

int32_t CDisplayZEZE::setPointCalCfg(tagTALVEXXWPointCalCfg *pstPointCalCfg) {
  return putTable(*this, __func__, ledPath("/PointCalibration/Config"), kPointCalTable,
                  pstPointCalCfg, kZezePathShort);
}

int32_t CDisplayZEZE::getPointCalCfg(tagTALVEXXWPointCalCfg *pstPointCalCfg) {
  return getTable(*this, __func__, ledPath("/PointCalibration/Config"), kPointCalTable,
                  pstPointCalCfg, kZezePathShort);
}

// ---- seam calibration ----

int32_t CDisplayZEZE::setXWSeamCalEnabled(bool bEnabled, tagTALVEXXWLastChangeInfo *pstLastChange) {
  if (pstLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put, ledPath("/SeamCalibration/Enabled"),
                          numberBody(kEnabledTable, bEnabled ? 1 : 0)},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kLastChangeTable, *pstLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWSeamCalEnabled(bool *pbEnabled) {
  if (pbEnabled == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, ledPath("/SeamCalibration/Enabled")}, reply);
  if (rc != kZezeOk) return rc;
  Switch enabled{*pbEnabled};
  zezeRead(reply.data, kSwitchTable, enabled);
  *pbEnabled = enabled.on;
  return kZezeOk;
}

int32_t CDisplayZEZE::setXWSeamCalDisplayMode(uint32_t udwDisplayMode) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath("/SeamCalibration/DisplayMode"),
                         numberBody(kDisplayModeTable, udwDisplayMode)});
}

int32_t CDisplayZEZE::getXWSeamCalDisplayMode(uint32_t *pudwDisplayMode) {
  return getNumber(*this, __func__, ledPath("/SeamCalibration/DisplayMode"), kDisplayModeTable,
                   pudwDisplayMode);
}

int32_t CDisplayZEZE::setXWSeamCal(tagTALVEXXWSeamInfoList *pstSeamInfoList) {
  if (pstSeamInfoList == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWSeamInfoList &list = *pstSeamInfoList;
  // A count without its entries cannot be sent.
  if (list.udwNum != 0 && list.pstSeamInfoList == nullptr) {
    SDK_LOG(4, "Invalid param, pstSeamInfoList is NULL");
    return kZezeInvalidParam;
  }
  cJSON *body = zezeWrite(kNumTable, Number{list.udwNum});
  zezeAttach(body, "SeamInfoList", zezeWriteArray(kSeamTable, list.pstSeamInfoList, list.udwNum));
  return zezeRun(*this, {__func__, ZezeVerb::Put, ledPath("/SeamCalibration"), zezePrint(body)});
}

int32_t CDisplayZEZE::resetSeamCal() {
  return zezeRun(*this, {__func__, ZezeVerb::PutBare, ledPath("/SeamCalibration/Reset")});
}

int32_t CDisplayZEZE::commitSeamCal() {
  return zezeRun(*this, {__func__, ZezeVerb::PutBare, ledPath("/SeamCalibration/Commit")});
}

int32_t CDisplayZEZE::setXWSeamCalRefLine(tagTALVEXXWSeamCalRefLine *pstSeamCalRefLine) {
  return putTable(*this, __func__, ledPath("/SeamCalibration/ReferenceLine"), kRefLineTable,
                  pstSeamCalRefLine);
}

int32_t CDisplayZEZE::setXWSeamCalSelected(tagTALVEXXWSeamCalSelected *pstSeamCalSelected) {
  return putTable(*this, __func__, ledPath("/SeamCalibration/Selected"), kSelectedTable,
                  pstSeamCalSelected);
}

// ---- screen parameter file ----

int32_t CDisplayZEZE::getXWScreenParmFile(const char *szFilePath) {
  return downloadFile(*this, __func__, kScreenParamPath, szFilePath);
}

int32_t CDisplayZEZE::setXWScreenParmFile(const char *szFilePath) {
  return uploadFile(*this, __func__, kScreenParamPath, szFilePath);
}

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeLed() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kResTable", &kResTable},
      {"kInModeTable", &kInModeTable},
      {"kInCapTable", &kInCapTable},
      {"kImageTable", &kImageTable},
      {"kManualTable", &kManualTable},
      {"kSmartTable", &kSmartTable},
      {"kGradualTable", &kGradualTable},
      {"kProgressTable", &kProgressTable},
      {"kSeamTable", &kSeamTable},
      {"kRefLineTable", &kRefLineTable},
      {"kSelectedTable", &kSelectedTable},
      {"kPointCalTable", &kPointCalTable},
      {"kLastChangeTable", &kLastChangeTable},
      {"kTypeTable", &kTypeTable},
      {"kTypeBlankTable", &kTypeBlankTable},
      {"kSessionModeTable", &kSessionModeTable},
      {"kStatusTable", &kStatusTable},
      {"kEnabledTable", &kEnabledTable},
      {"kDisplayModeTable", &kDisplayModeTable},
      {"kNumTable", &kNumTable},
      {"kChangeTable", &kChangeTable},
      {"kSwitchTable", &kSwitchTable},
      {"kDisModeTable", &kDisModeTable},
      {"kPureColorTable", &kPureColorTable},
      {"kInModeNumTable", &kInModeNumTable},
      {"kInCapNumTable", &kInCapNumTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
