// Channel smart settings: working status, attribute monitoring and
// collection, the disk mode, the passenger-flow reset, geolocation, compass
// and the box-and-dome manual link.
#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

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
                       const char *missingLine, const char *itemLine) {
  if (count == 0) return kZezeOk;
  const cJSON *list = cJSON_GetObjectItem(data, name);
  if (!cJSON_IsArray(list)) {
    SDK_LOG_AS(4, "getSmartWorkingStatus", "%s", missingLine);
    return kZezeNothingFound;
  }
  const uint32_t n = boundedCount(count, arrayLength(list), TALVEX_SMART_MAX_WORKING_ID_NUM);
  for (uint32_t i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(list, static_cast<int>(i));
    if (item == nullptr) {
      SDK_LOG_AS(4, "getSmartWorkingStatus", "%s", itemLine);
      continue;
    }
    ids[i] = GetUINT32Value(item);
  }
  return kZezeOk;
}

void addWorkingIDs(cJSON *body, const char *numName, const char *listName, uint32_t count,
                   const uint32_t *ids) {
  cJSON_AddNumberToObject(body, numName, count);
  cJSON *list = cJSON_AddArrayToObject(body, listName);
  // The count goes out as it stands; no more IDs than the record holds.
  const uint32_t n = std::min<uint32_t>(count, TALVEX_SMART_MAX_WORKING_ID_NUM);
  for (uint32_t i = 0; i < n; ++i) cJSON_AddItemToArray(list, cJSON_CreateNumber(ids[i]));
}

// One group of attribute-collection flags: member name and field.
struct Flag {
  const char *member;
  size_t offset;
};

#define FLAG(Rec, m, name) \
  Flag { name, offsetof(Rec, m) }

const Flag kFaceFlags[] = {
    FLAG(tagTALVEXFaceAttrCollect, bGender, "IsEnableGender"),
    FLAG(tagTALVEXFaceAttrCollect, bAge, "IsEnableAge"),
    FLAG(tagTALVEXFaceAttrCollect, bGlasses, "IsEnableGlasses"),
    FLAG(tagTALVEXFaceAttrCollect, bMaskFlag, "IsEnableMaskFlag"),
    FLAG(tagTALVEXFaceAttrCollect, bTemp, "IsEnableTemp"),
};
const Flag kPedestrianFlags[] = {
    FLAG(tagTALVEXPedestrianAttrCollect, bGender, "IsEnableGender"),
    FLAG(tagTALVEXPedestrianAttrCollect, bAge, "IsEnableAge"),
    FLAG(tagTALVEXPedestrianAttrCollect, bMaskFlag, "IsEnableMaskFlag"),
    FLAG(tagTALVEXPedestrianAttrCollect, bUpperColor, "IsEnableUpperColor"),
    FLAG(tagTALVEXPedestrianAttrCollect, bLowerColor, "IsEnableLowerColor"),
    FLAG(tagTALVEXPedestrianAttrCollect, bUpClothesTexture, "IsEnableUpClothesTexture"),
    FLAG(tagTALVEXPedestrianAttrCollect, bUpperClothingStyle, "IsEnableUpperClothingStyle"),
    FLAG(tagTALVEXPedestrianAttrCollect, bLowerClothingStyle, "IsEnableLowerClothingStyle"),
    FLAG(tagTALVEXPedestrianAttrCollect, bShoes, "IsEnableShoes"),
    FLAG(tagTALVEXPedestrianAttrCollect, bBodyAngle, "IsEnableBodyAngle"),
    FLAG(tagTALVEXPedestrianAttrCollect, bBagInfo, "IsEnableBagInfo"),
    FLAG(tagTALVEXPedestrianAttrCollect, bHairStyle, "IsEnableHairStyle"),
    FLAG(tagTALVEXPedestrianAttrCollect, bDirection, "IsEnableDirection"),
};
const Flag kNonMotorFlags[] = {
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bGender, "IsEnableGender"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bAge, "IsEnableAge"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bUpperColor, "IsEnableUpperColor"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bUpperClothingStyle, "IsEnableUpperClothingStyle"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bNonVehicleType, "IsEnableNonVehicleType"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bDirection, "IsEnableDirection"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bSpeed, "IsEnableSpeed"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bPlateNumber, "EnablePlateNumber"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bPlateType, "EnablePlateType"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bPlateColor, "EnablePlateColor"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bLaneNo, "EnableLaneNo"),
    FLAG(tagTALVEXNonMotorVehicleAttrCollect, bPeccancy, "EnablePeccancy"),
};
const Flag kVehicleFlags[] = {
    FLAG(tagTALVEXVehicleAttrCollect, bLogo, "IsEnableLogo"),
    FLAG(tagTALVEXVehicleAttrCollect, bVehicleType, "IsEnableVehicleType"),
    FLAG(tagTALVEXVehicleAttrCollect, bVehicleColor, "IsEnableVehicleColor"),
    FLAG(tagTALVEXVehicleAttrCollect, bPlateNumber, "IsEnablePlateNumber"),
    FLAG(tagTALVEXVehicleAttrCollect, bPlateType, "IsEnablePlateType"),
    FLAG(tagTALVEXVehicleAttrCollect, bPlateColor, "IsEnablePlateColor"),
    FLAG(tagTALVEXVehicleAttrCollect, bDirection, "IsEnableDirection"),
    FLAG(tagTALVEXVehicleAttrCollect, bSpeed, "IsEnableSpeed"),
    FLAG(tagTALVEXVehicleAttrCollect, bSunVisor, "EnableSunVisor"),
    FLAG(tagTALVEXVehicleAttrCollect, bSeatBelt, "EnableSeatBelt"),
    FLAG(tagTALVEXVehicleAttrCollect, bDriverMobile, "EnableDriverMobile"),
    FLAG(tagTALVEXVehicleAttrCollect, bAim, "EnableAim"),
    FLAG(tagTALVEXVehicleAttrCollect, bPendant, "EnablePendant"),
    FLAG(tagTALVEXVehicleAttrCollect, bLaneNo, "EnableLaneNo"),
    FLAG(tagTALVEXVehicleAttrCollect, bPeccancy, "EnablePeccancy"),
    FLAG(tagTALVEXVehicleAttrCollect, bYellowPlateMark, "EnableYellowPlateMark"),
    FLAG(tagTALVEXVehicleAttrCollect, bVehicleBrandType, "EnableVehicleBrandType"),
    FLAG(tagTALVEXVehicleAttrCollect, bDangerousGoodsMark, "EnableDangerousGoodsMark"),
};

#undef FLAG

struct Group {
  const char *member;
  size_t offset;
  const Flag *flags;
  size_t count;
};

const Group kGroups[] = {
    {"FaceAttribute", offsetof(tagTALVEXAttrCollectInfo, stFace), kFaceFlags,
     std::size(kFaceFlags)},
    {"PedestrianAttribute", offsetof(tagTALVEXAttrCollectInfo, stPedestrian), kPedestrianFlags,
     std::size(kPedestrianFlags)},
    {"NonMotorVehicleAttribute", offsetof(tagTALVEXAttrCollectInfo, stNonMotorVehicle),
     kNonMotorFlags, std::size(kNonMotorFlags)},
    {"VehicleAttribute", offsetof(tagTALVEXAttrCollectInfo, stVehicle), kVehicleFlags,
     std::size(kVehicleFlags)},
};

bool &flagAt(tagTALVEXAttrCollectInfo &info, const Group &g, const Flag &f) {
  return *reinterpret_cast<bool *>(reinterpret_cast<unsigned char *>(&info) + g.offset + f.offset);
}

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
  GetUINT32(reply.data, "EnableNum", w.udwEnableNum);
  int32_t wrc = readWorkingIDs(reply.data, "EnableIDs", w.udwEnableNum, w.audwEnableIDs,
                               "EnableIDs is NULL", "Parse Enable Id failed.");
  if (wrc != kZezeOk) return wrc;
  GetUINT32(reply.data, "DisableNum", w.udwDisableNum);
  return readWorkingIDs(reply.data, "DisableIDs", w.udwDisableNum, w.audwDisableIDs,
                        "DisableIDs is NULL, ", "Parse Disable Id failed.");
}

int32_t CSmartZEZE::setSmartWorkingStatus(uint32_t udwChannelID,
                                          tagTALVEXSmartWorkingStatus *pstWorkingStatus) {
  if (pstWorkingStatus == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  addWorkingIDs(body, "EnableNum", "EnableIDs", pstWorkingStatus->udwEnableNum,
                pstWorkingStatus->audwEnableIDs);
  addWorkingIDs(body, "DisableNum", "DisableIDs", pstWorkingStatus->udwDisableNum,
                pstWorkingStatus->audwDisableIDs);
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
  const cJSON *face = cJSON_GetObjectItem(reply.data, "FaceAttribute");
  if (!cJSON_IsObject(face)) {
    SDK_LOG(4, "FaceAttribute is NULL, url : %s", path.c_str());
    return kZezeNothingFound;
  }
  if (const cJSON *mask = cJSON_GetObjectItem(face, "MaskCfg"))
    GetUINT32(mask, "Condition", pstInfo->udwMaskCondition);
  if (const cJSON *temp = cJSON_GetObjectItem(face, "TempCfg")) {
    GetUINT32(temp, "Condition", pstInfo->udwTempCondition);
    GetString(temp, "Threshold", pstInfo->szTempThreshold, sizeof pstInfo->szTempThreshold);
    GetString(temp, "Range", pstInfo->szTempRange, sizeof pstInfo->szTempRange);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::setSmartAttrMonitor(uint32_t udwChannelID,
                                        tagTALVEXFaceAttrMonitorInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON *face = cJSON_AddObjectToObject(body, "FaceAttribute");
  cJSON *mask = cJSON_AddObjectToObject(face, "MaskCfg");
  cJSON_AddNumberToObject(mask, "Condition", pstInfo->udwMaskCondition);
  cJSON *temp = cJSON_AddObjectToObject(face, "TempCfg");
  cJSON_AddNumberToObject(temp, "Condition", pstInfo->udwTempCondition);
  cJSON_AddStringToObject(temp, "Threshold", fieldText(pstInfo->szTempThreshold).c_str());
  cJSON_AddStringToObject(temp, "Range", fieldText(pstInfo->szTempRange).c_str());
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
  GetBool(reply.data, "AttributeAll", pstAttrCollectInfo->bAttributeAll);
  for (const Group &g : kGroups) {
    const cJSON *obj = cJSON_GetObjectItem(reply.data, g.member);
    if (!cJSON_IsObject(obj)) continue;
    for (size_t i = 0; i < g.count; ++i)
      GetBool(obj, g.flags[i].member, flagAt(*pstAttrCollectInfo, g, g.flags[i]));
  }
  return kZezeOk;
}

int32_t CSmartZEZE::setAttrCollectInfo(uint32_t udwChannelID,
                                       tagTALVEXAttrCollectInfo *pstAttrCollectInfo) {
  if (pstAttrCollectInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "AttributeAll", pstAttrCollectInfo->bAttributeAll ? 1 : 0);
  for (const Group &g : kGroups) {
    cJSON *obj = cJSON_AddObjectToObject(body, g.member);
    for (size_t i = 0; i < g.count; ++i)
      cJSON_AddNumberToObject(obj, g.flags[i].member,
                              flagAt(*pstAttrCollectInfo, g, g.flags[i]) ? 1 : 0);
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, channelPath(udwChannelID, "AttributeCollect"),
                         zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::getDiskMode(uint32_t *pudwDiskMode) {
  if (pudwDiskMode == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, kDiskModePath, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "DiskMode", *pudwDiskMode);
  return kZezeOk;
}

int32_t CSmartZEZE::setDiskMode(uint32_t udwDiskMode) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "DiskMode", udwDiskMode);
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
  GetFloat(reply.data, "Longitude", pstGeolocation->fLongitude);
  GetFloat(reply.data, "Latitude", pstGeolocation->fLatitude);
  return kZezeOk;
}

int32_t CSmartZEZE::getCompassInfo(int32_t, float *pfAngle) {
  if (pfAngle == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Smart/Compass", "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetFloat(reply.data, "Angle", *pfAngle);
  return kZezeOk;
}

int32_t CSmartZEZE::manualLink(uint32_t udwChannelID, tagTALVEXManualLinkInfo *pstManualLink) {
  if (pstManualLink == nullptr) return kZezeInvalidParam;
  const tagTALVEXManualLinkInfo &m = *pstManualLink;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Type", m.udwType);
  cJSON *point = cJSON_AddObjectToObject(body, "Point");
  cJSON_AddNumberToObject(point, "X", m.dwPointX);
  cJSON_AddNumberToObject(point, "Y", m.dwPointY);
  cJSON *rect = cJSON_AddObjectToObject(body, "Rectangle");
  cJSON *tl = cJSON_AddObjectToObject(rect, "TopLeft");
  cJSON_AddNumberToObject(tl, "X", m.dwTopLeftX);
  cJSON_AddNumberToObject(tl, "Y", m.dwTopLeftY);
  cJSON *br = cJSON_AddObjectToObject(rect, "BotRight");
  cJSON_AddNumberToObject(br, "X", m.dwBotRightX);
  cJSON_AddNumberToObject(br, "Y", m.dwBotRightY);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, channelPath(udwChannelID, "BoxDomeLinkage/ManualLink"),
                  zezePrint(body), kZezePathShort});
}

}  // namespace ns_RirIRE
