// Channel smart settings: working status, attribute monitoring and
// collection, the disk mode, the passenger-flow reset, geolocation, compass
// and the box-and-dome manual link.
#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using namespace smart_zeze;

constexpr const char *kDiskModePath = "/ZEZE/V1.0/Storage/Containers/DiskMode";

std::string channelPath(uint32_t channel, const char *tail) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/Channels/%u/Smart/%s", channel, tail);
  return path;
}

// Reads the first min(count, items, room) IDs of `name`; 11 when the count
// is not 0 and the array is missing.
int32_t readWorkingIDs(const cJSON *data, const char *name, uint32_t count, uint32_t *ids,
                       const char *missingLine) {
  if (count == 0) return kZezeOk;
  const cJSON *list = zezeMember(data, name);
  if (!cJSON_IsArray(list)) {
    SDK_LOG_AS(4, "getSmartWorkingStatus", "%s", missingLine);
    return kZezeNothingFound;
  }
  zezeReadNumbers(list, ids, std::min<uint32_t>(count, TALVEX_SMART_MAX_WORKING_ID_NUM));
  return kZezeOk;
}

// The count goes out as it stands; no more IDs than the record holds.
void addWorkingIDs(cJSON *body, const char *listName, uint32_t count, const uint32_t *ids) {
  zezeAttach(body, listName,
             zezeWriteNumbers(ids, std::min<uint32_t>(count, TALVEX_SMART_MAX_WORKING_ID_NUM)));
}

// The attribute-collection flags, one object per kind; a kind the reply
// lacks (or sends as no object) keeps its flags.
constexpr ZezeField kFaceCollectFields[] = {
    ZEZE_FIELD(tagTALVEXFaceAttrCollect, bGender, "IsEnableGender", Flag),
    ZEZE_FIELD(tagTALVEXFaceAttrCollect, bAge, "IsEnableAge", Flag),
    ZEZE_FIELD(tagTALVEXFaceAttrCollect, bGlasses, "IsEnableGlasses", Flag),
    ZEZE_FIELD(tagTALVEXFaceAttrCollect, bMaskFlag, "IsEnableMaskFlag", Flag),
    ZEZE_FIELD(tagTALVEXFaceAttrCollect, bTemp, "IsEnableTemp", Flag),
};
constexpr ZezeTable kFaceCollect{kFaceCollectFields, sizeof(tagTALVEXFaceAttrCollect)};
constexpr ZezeField kPedestrianCollectFields[] = {
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bGender, "IsEnableGender", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bAge, "IsEnableAge", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bMaskFlag, "IsEnableMaskFlag", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bUpperColor, "IsEnableUpperColor", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bLowerColor, "IsEnableLowerColor", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bUpClothesTexture, "IsEnableUpClothesTexture", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bUpperClothingStyle, "IsEnableUpperClothingStyle",
               Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bLowerClothingStyle, "IsEnableLowerClothingStyle",
               Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bShoes, "IsEnableShoes", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bBodyAngle, "IsEnableBodyAngle", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bBagInfo, "IsEnableBagInfo", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bHairStyle, "IsEnableHairStyle", Flag),
    ZEZE_FIELD(tagTALVEXPedestrianAttrCollect, bDirection, "IsEnableDirection", Flag),
};
constexpr ZezeTable kPedestrianCollect{kPedestrianCollectFields,
                                       sizeof(tagTALVEXPedestrianAttrCollect)};
constexpr ZezeField kNonMotorCollectFields[] = {
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bGender, "IsEnableGender", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bAge, "IsEnableAge", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bUpperColor, "IsEnableUpperColor", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bUpperClothingStyle,
               "IsEnableUpperClothingStyle", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bNonVehicleType, "IsEnableNonVehicleType",
               Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bDirection, "IsEnableDirection", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bSpeed, "IsEnableSpeed", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bPlateNumber, "EnablePlateNumber", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bPlateType, "EnablePlateType", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bPlateColor, "EnablePlateColor", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bLaneNo, "EnableLaneNo", Flag),
    ZEZE_FIELD(tagTALVEXNonMotorVehicleAttrCollect, bPeccancy, "EnablePeccancy", Flag),
};
constexpr ZezeTable kNonMotorCollect{kNonMotorCollectFields,
                                     sizeof(tagTALVEXNonMotorVehicleAttrCollect)};
constexpr ZezeField kVehicleCollectFields[] = {
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bLogo, "IsEnableLogo", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bVehicleType, "IsEnableVehicleType", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bVehicleColor, "IsEnableVehicleColor", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bPlateNumber, "IsEnablePlateNumber", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bPlateType, "IsEnablePlateType", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bPlateColor, "IsEnablePlateColor", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bDirection, "IsEnableDirection", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bSpeed, "IsEnableSpeed", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bSunVisor, "EnableSunVisor", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bSeatBelt, "EnableSeatBelt", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bDriverMobile, "EnableDriverMobile", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bAim, "EnableAim", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bPendant, "EnablePendant", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bLaneNo, "EnableLaneNo", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bPeccancy, "EnablePeccancy", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bYellowPlateMark, "EnableYellowPlateMark", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bVehicleBrandType, "EnableVehicleBrandType", Flag),
    ZEZE_FIELD(tagTALVEXVehicleAttrCollect, bDangerousGoodsMark, "EnableDangerousGoodsMark", Flag),
};
constexpr ZezeTable kVehicleCollect{kVehicleCollectFields, sizeof(tagTALVEXVehicleAttrCollect)};
using Collect = tagTALVEXAttrCollectInfo;
constexpr ZezeField kCollectFields[] = {
    ZEZE_FIELD(Collect, bAttributeAll, "AttributeAll", Flag),
    ZEZE_OBJECT(Collect, stFace, "FaceAttribute", kFaceCollect),
    ZEZE_OBJECT(Collect, stPedestrian, "PedestrianAttribute", kPedestrianCollect),
    ZEZE_OBJECT(Collect, stNonMotorVehicle, "NonMotorVehicleAttribute", kNonMotorCollect),
    ZEZE_OBJECT(Collect, stVehicle, "VehicleAttribute", kVehicleCollect),
};
constexpr ZezeTable kCollect{kCollectFields, sizeof(Collect)};

using Working = tagTALVEXSmartWorkingStatus;
constexpr ZezeField kEnableNumFields[] = {
    ZEZE_FIELD(Working, udwEnableNum, "EnableNum", UInt32),
};
constexpr ZezeTable kEnableNum{kEnableNumFields, sizeof(Working)};
constexpr ZezeField kDisableNumFields[] = {
    ZEZE_FIELD(Working, udwDisableNum, "DisableNum", UInt32),
};
constexpr ZezeTable kDisableNum{kDisableNumFields, sizeof(Working)};

using AttrMonitor = tagTALVEXFaceAttrMonitorInfo;
constexpr ZezeField kMaskCfgFields[] = {
    ZEZE_FIELD(AttrMonitor, udwMaskCondition, "Condition", UInt32),
};
constexpr ZezeTable kMaskCfg{kMaskCfgFields, sizeof(AttrMonitor)};
constexpr ZezeField kTempCfgFields[] = {
    ZEZE_FIELD(AttrMonitor, udwTempCondition, "Condition", UInt32),
    ZEZE_FIELD(AttrMonitor, szTempThreshold, "Threshold", Text),
    ZEZE_FIELD(AttrMonitor, szTempRange, "Range", Text),
};
constexpr ZezeTable kTempCfg{kTempCfgFields, sizeof(AttrMonitor)};
constexpr ZezeField kFaceAttrMonitorFields[] = {
    ZEZE_INLINE(AttrMonitor, "MaskCfg", kMaskCfg),
    ZEZE_INLINE(AttrMonitor, "TempCfg", kTempCfg),
};
constexpr ZezeTable kFaceAttrMonitor{kFaceAttrMonitorFields, sizeof(AttrMonitor)};
constexpr ZezeField kAttrMonitorFields[] = {
    ZEZE_INLINE(AttrMonitor, "FaceAttribute", kFaceAttrMonitor),
};
constexpr ZezeTable kAttrMonitor{kAttrMonitorFields, sizeof(AttrMonitor)};

constexpr ZezeField kGeolocationFields[] = {
    ZEZE_FIELD(tagTALVEXGeolocationInfo, fLongitude, "Longitude", Float),
    ZEZE_FIELD(tagTALVEXGeolocationInfo, fLatitude, "Latitude", Float),
};
constexpr ZezeTable kGeolocation{kGeolocationFields, sizeof(tagTALVEXGeolocationInfo)};
struct Angle {
  float angle;
};
constexpr ZezeField kAngleFields[] = {ZEZE_FIELD(Angle, angle, "Angle", Float)};
constexpr ZezeTable kAngle{kAngleFields, sizeof(Angle)};
struct DiskMode {
  uint32_t mode;
};
constexpr ZezeField kDiskModeFields[] = {ZEZE_FIELD(DiskMode, mode, "DiskMode", UInt32)};
constexpr ZezeTable kDiskMode{kDiskModeFields, sizeof(DiskMode)};

using Link = tagTALVEXManualLinkInfo;
constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(Link, dwPointX, "X", Int32),
    ZEZE_FIELD(Link, dwPointY, "Y", Int32),
};
constexpr ZezeTable kPoint{kPointFields, sizeof(Link)};
constexpr ZezeField kTopLeftFields[] = {
    ZEZE_FIELD(Link, dwTopLeftX, "X", Int32),
    ZEZE_FIELD(Link, dwTopLeftY, "Y", Int32),
};
constexpr ZezeTable kTopLeft{kTopLeftFields, sizeof(Link)};
constexpr ZezeField kBotRightFields[] = {
    ZEZE_FIELD(Link, dwBotRightX, "X", Int32),
    ZEZE_FIELD(Link, dwBotRightY, "Y", Int32),
};
constexpr ZezeTable kBotRight{kBotRightFields, sizeof(Link)};
constexpr ZezeField kRectangleFields[] = {
    ZEZE_INLINE(Link, "TopLeft", kTopLeft),
    ZEZE_INLINE(Link, "BotRight", kBotRight),
};
constexpr ZezeTable kRectangle{kRectangleFields, sizeof(Link)};
constexpr ZezeField kLinkFields[] = {
    ZEZE_FIELD(Link, udwType, "Type", UInt32),
    ZEZE_INLINE(Link, "Point", kPoint),
    ZEZE_INLINE(Link, "Rectangle", kRectangle),
};
constexpr ZezeTable kLink{kLinkFields, sizeof(Link)};

}  // namespace

int32_t CSmartZEZE::getSmartWorkingStatus(uint32_t udwChannelID,
                                          tagTALVEXSmartWorkingStatus *pstWorkingStatus) {
  if (pstWorkingStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, channelPath(udwChannelID, "WorkingStatus"), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXSmartWorkingStatus &w = *pstWorkingStatus;
  zezeRead(reply.data, kEnableNum, w);
  int32_t wrc =
      readWorkingIDs(reply.data, "EnableIDs", w.udwEnableNum, w.audwEnableIDs, "EnableIDs is NULL");
  if (wrc != kZezeOk) return wrc;
  zezeRead(reply.data, kDisableNum, w);
  return readWorkingIDs(reply.data, "DisableIDs", w.udwDisableNum, w.audwDisableIDs,
                        "DisableIDs is NULL, ");
}

int32_t CSmartZEZE::setSmartWorkingStatus(uint32_t udwChannelID,
                                          tagTALVEXSmartWorkingStatus *pstWorkingStatus) {
  if (pstWorkingStatus == nullptr) return kZezeInvalidParam;
  const Working &w = *pstWorkingStatus;
  cJSON *body = zezeWrite(kEnableNum, w);
  addWorkingIDs(body, "EnableIDs", w.udwEnableNum, w.audwEnableIDs);
  zezeWriteFields(body, kDisableNum, &w);
  addWorkingIDs(body, "DisableIDs", w.udwDisableNum, w.audwDisableIDs);
  return zezeRun(*this, {__func__, ZezeVerb::Put, channelPath(udwChannelID, "WorkingStatus"),
                         zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::getSmartAttrMonitor(uint32_t udwChannelID,
                                        tagTALVEXFaceAttrMonitorInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const std::string path = channelPath(udwChannelID, "AttributeMonitor");
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *face = zezeMember(reply.data, "FaceAttribute");
  if (!cJSON_IsObject(face)) {
    SDK_LOG(4, "FaceAttribute is NULL, url : %s", path.c_str());
    return kZezeNothingFound;
  }
  zezeRead(face, kFaceAttrMonitor, *pstInfo);
  return kZezeOk;
}

int32_t CSmartZEZE::setSmartAttrMonitor(uint32_t udwChannelID,
                                        tagTALVEXFaceAttrMonitorInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kAttrMonitor, *pstInfo);
  return zezeRun(*this, {__func__, ZezeVerb::Put, channelPath(udwChannelID, "AttributeMonitor"),
                         zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::getAttrCollectInfo(uint32_t udwChannelID,
                                       tagTALVEXAttrCollectInfo *pstAttrCollectInfo) {
  if (pstAttrCollectInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, channelPath(udwChannelID, "AttributeCollect"), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCollect, *pstAttrCollectInfo);
  return kZezeOk;
}

int32_t CSmartZEZE::setAttrCollectInfo(uint32_t udwChannelID,
                                       tagTALVEXAttrCollectInfo *pstAttrCollectInfo) {
  if (pstAttrCollectInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kCollect, *pstAttrCollectInfo);
  return zezeRun(*this, {__func__, ZezeVerb::Put, channelPath(udwChannelID, "AttributeCollect"),
                         zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::getDiskMode(uint32_t *pudwDiskMode) {
  if (pudwDiskMode == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, kDiskModePath, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  DiskMode mode{*pudwDiskMode};
  zezeRead(reply.data, kDiskMode, mode);
  *pudwDiskMode = mode.mode;
  return kZezeOk;
}

int32_t CSmartZEZE::setDiskMode(uint32_t udwDiskMode) {
  cJSON *body = zezeWrite(kDiskMode, DiskMode{udwDiskMode});
  // Changing the disk mode takes the device a while: the longer time limits.
  CZezeReply reply;
  const int rc = zezePutAllSetDiskMode(kDiskModePath, zezePrint(body), reply, __func__);
  if (rc != kZezeOk) SDK_LOG(4, "operation fail, retcode : %d", rc);
  return rc;
}

int32_t CSmartZEZE::resetPassengerFlow(int32_t dwChannelID) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/Channels/%d/Smart/PassengerFlow/Reset", dwChannelID);
  return zezeRun(*this, {__func__, ZezeVerb::Put, path, "", kZezePathShort});
}

int32_t CSmartZEZE::getGeolocationInfo(int32_t, tagTALVEXGeolocationInfo *pstGeolocation) {
  if (pstGeolocation == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Smart/Geolocation", "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kGeolocation, *pstGeolocation);
  return kZezeOk;
}

int32_t CSmartZEZE::getCompassInfo(int32_t, float *pfAngle) {
  if (pfAngle == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Smart/Compass", "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  Angle angle{*pfAngle};
  zezeRead(reply.data, kAngle, angle);
  *pfAngle = angle.angle;
  return kZezeOk;
}

int32_t CSmartZEZE::manualLink(uint32_t udwChannelID, tagTALVEXManualLinkInfo *pstManualLink) {
  if (pstManualLink == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kLink, *pstManualLink);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, channelPath(udwChannelID, "BoxDomeLinkage/ManualLink"),
                  zezePrint(body), kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeSettings() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kFaceCollect", &kFaceCollect},
      {"kPedestrianCollect", &kPedestrianCollect},
      {"kNonMotorCollect", &kNonMotorCollect},
      {"kVehicleCollect", &kVehicleCollect},
      {"kCollect", &kCollect},
      {"kEnableNum", &kEnableNum},
      {"kDisableNum", &kDisableNum},
      {"kMaskCfg", &kMaskCfg},
      {"kTempCfg", &kTempCfg},
      {"kFaceAttrMonitor", &kFaceAttrMonitor},
      {"kAttrMonitor", &kAttrMonitor},
      {"kGeolocation", &kGeolocation},
      {"kAngle", &kAngle},
      {"kDiskMode", &kDiskMode},
      {"kPoint", &kPoint},
      {"kTopLeft", &kTopLeft},
      {"kBotRight", &kBotRight},
      {"kRectangle", &kRectangle},
      {"kLink", &kLink},
  };
  return kAll;
}

}  // namespace ns_RirIRE
