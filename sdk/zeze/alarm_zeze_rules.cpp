// The alarm family's video-loss and tamper rules, the four temperature
// detection settings of a thermal channel and the device's alarm levels.
#include <cstring>
#include <iterator>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_alarm_config_records.h"
#include "sdk/zeze/alarm_zeze_json.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

using alarm_zeze::addFlag;
using alarm_zeze::addFloat;
using alarm_zeze::boundedEntries;

namespace {

constexpr int kNoAlarmName = 65535;

using VideoLoss = TALVEX_VIDEO_LOSS_RULE_INFO_S;
constexpr ZezeField kVideoLossFields[] = {ZEZE_FIELD(VideoLoss, bEnabled, "Enabled", Flag)};
constexpr ZezeTable kVideoLoss{kVideoLossFields, sizeof(VideoLoss)};

using Tamper = TALVEX_TAMPER_DETECTION_RULE_INFO_S;
constexpr ZezeField kTamperFields[] = {
    ZEZE_FIELD(Tamper, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Tamper, udwSensitivity, "Sensitivity", UInt32),
    ZEZE_FIELD(Tamper, udwDuration, "Duration", UInt32),
};
constexpr ZezeTable kTamper{kTamperFields, sizeof(Tamper)};

constexpr const char *kVideoLossPath = "/ZEZE/V1.0/Channels/%d/Alarm/VideoLoss/Rule";
constexpr const char *kTamperPath = "/ZEZE/V1.0/Channels/%d/Alarm/TamperDetection/Rule";
constexpr const char *kTempRulePath = "/ZEZE/V1.0/Channels/%d/Alarm/TemperatureDetection/Rule";
constexpr const char *kBlackBodyPath =
    "/ZEZE/V1.0/Channels/%d/Alarm/TemperatureDetection/BlackBody";
constexpr const char *kCorrectionPath =
    "/ZEZE/V1.0/Channels/%d/Alarm/TemperatureDetection/Correction";
constexpr const char *kUnitPath = "/ZEZE/V1.0/System/MeasureUnits";

// ---- temperature rules ----

void readBasicRule(const cJSON *obj, TALVEX_TEMP_BASIC_RULE_S &r) {
  if (!cJSON_IsObject(obj)) return;
  GetUINT32(obj, "Type", r.udwType);
  GetINT32(obj, "Condition", r.dwCondition);
  GetFloat(obj, "Threshold", r.fThreshold);
  GetFloat(obj, "ChangeRate", r.fChangeRate);
  GetFloat(obj, "Range", r.fRange);
  GetUINT32(obj, "Duration", r.udwDuration);
}

void addBasicRule(cJSON *parent, const char *name, const TALVEX_TEMP_BASIC_RULE_S &r) {
  cJSON *obj = cJSON_AddObjectToObject(parent, name);
  cJSON_AddNumberToObject(obj, "Type", r.udwType);
  cJSON_AddNumberToObject(obj, "Condition", r.dwCondition);
  addFloat(obj, "Threshold", r.fThreshold);
  addFloat(obj, "ChangeRate", r.fChangeRate);
  addFloat(obj, "Range", r.fRange);
  cJSON_AddNumberToObject(obj, "Duration", r.udwDuration);
}

// The entries of a "Num" + list pair to read, and the count to store: the
// entries of the list there are room for, none when the list is missing.
const cJSON *countedList(const cJSON *obj, const char *listName, size_t capacity, size_t &n) {
  uint32_t num = 0;
  GetUINT32(obj, "Num", num);
  const cJSON *list = cJSON_GetObjectItem(obj, listName);
  n = boundedEntries(num, list, capacity);
  return n > 0 ? list->child : nullptr;
}

void readPolygon(const cJSON *obj, TALVEX_TEMP_COMMON_RULE_S &r) {
  if (!cJSON_IsObject(obj)) return;
  size_t n = 0;
  const cJSON *e = countedList(obj, "PointList", std::size(r.astPoint), n);
  size_t i = 0;
  for (; i < n && e != nullptr; ++i, e = e->next) {
    GetINT32(e, "X", r.astPoint[i].dwX);
    GetINT32(e, "Y", r.astPoint[i].dwY);
  }
  r.udwPointNum = static_cast<uint32_t>(i);
}

void readCommonRules(const cJSON *obj, TALVEX_TEMP_DETECTION_RULE_INFO_S &info) {
  if (!cJSON_IsObject(obj)) return;
  size_t n = 0;
  const cJSON *e = countedList(obj, "RuleList", std::size(info.astCommonRule), n);
  size_t i = 0;
  for (; i < n && e != nullptr; ++i, e = e->next) {
    TALVEX_TEMP_COMMON_RULE_S &r = info.astCommonRule[i];
    GetUINT32(e, "ID", r.udwID);
    GetBool(e, "Enabled", r.bEnabled);
    GetString(e, "Name", r.szName, sizeof r.szName);
    GetUINT32(e, "AreaType", r.udwAreaType);
    readPolygon(cJSON_GetObjectItem(e, "PolygonInfo"), r);
    readBasicRule(cJSON_GetObjectItem(e, "BasicRule"), r.stBasicRule);
  }
  info.udwCommonRuleNum = static_cast<uint32_t>(i);
}

void readCompareRules(const cJSON *obj, TALVEX_TEMP_DETECTION_RULE_INFO_S &info) {
  if (!cJSON_IsObject(obj)) return;
  size_t n = 0;
  const cJSON *e = countedList(obj, "RuleList", std::size(info.astCompareRule), n);
  size_t i = 0;
  for (; i < n && e != nullptr; ++i, e = e->next) {
    TALVEX_TEMP_COMPARE_RULE_S &r = info.astCompareRule[i];
    GetUINT32(e, "ID", r.udwID);
    GetBool(e, "Enabled", r.bEnabled);
    GetString(e, "Name", r.szName, sizeof r.szName);
    GetUINT32(e, "FirstCompareRuleID", r.udwFirstCompareRuleID);
    GetUINT32(e, "SecondCompareRuleID", r.udwSecondCompareRuleID);
    readBasicRule(cJSON_GetObjectItem(e, "BasicRule"), r.stBasicRule);
  }
  info.udwCompareRuleNum = static_cast<uint32_t>(i);
}

std::string nameText(const char (&name)[512]) { return std::string(name, strnlen(name, 512)); }

template <class R, size_t N>
uint32_t clampedCount(uint32_t count, const R (&)[N]) {
  return count < N ? count : static_cast<uint32_t>(N);
}

cJSON *tempRuleBody(const TALVEX_TEMP_DETECTION_RULE_INFO_S &info) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Type", info.udwType);
  addBasicRule(body, "EntireImageRuleInfo", info.stEntireImageRule);

  cJSON *common = cJSON_AddObjectToObject(body, "CommonRuleInfo");
  const uint32_t commonNum = clampedCount(info.udwCommonRuleNum, info.astCommonRule);
  cJSON_AddNumberToObject(common, "Num", commonNum);
  cJSON *commonList = cJSON_AddArrayToObject(common, "RuleList");
  for (uint32_t i = 0; i < commonNum; ++i) {
    const TALVEX_TEMP_COMMON_RULE_S &r = info.astCommonRule[i];
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "ID", r.udwID);
    addFlag(e, "Enabled", r.bEnabled);
    cJSON_AddNumberToObject(e, "AreaType", r.udwAreaType);
    cJSON_AddStringToObject(e, "Name", nameText(r.szName).c_str());
    addBasicRule(e, "BasicRule", r.stBasicRule);
    cJSON *polygon = cJSON_AddObjectToObject(e, "PolygonInfo");
    const uint32_t points = clampedCount(r.udwPointNum, r.astPoint);
    cJSON_AddNumberToObject(polygon, "Num", points);
    cJSON *pointList = cJSON_AddArrayToObject(polygon, "PointList");
    for (uint32_t p = 0; p < points; ++p) {
      cJSON *point = cJSON_CreateObject();
      cJSON_AddNumberToObject(point, "X", r.astPoint[p].dwX);
      cJSON_AddNumberToObject(point, "Y", r.astPoint[p].dwY);
      cJSON_AddItemToArray(pointList, point);
    }
    cJSON_AddItemToArray(commonList, e);
  }

  cJSON *compare = cJSON_AddObjectToObject(body, "CompareRuleInfo");
  const uint32_t compareNum = clampedCount(info.udwCompareRuleNum, info.astCompareRule);
  cJSON_AddNumberToObject(compare, "Num", compareNum);
  cJSON *compareList = cJSON_AddArrayToObject(compare, "RuleList");
  for (uint32_t i = 0; i < compareNum; ++i) {
    const TALVEX_TEMP_COMPARE_RULE_S &r = info.astCompareRule[i];
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "ID", r.udwID);
    addFlag(e, "Enabled", r.bEnabled);
    cJSON_AddStringToObject(e, "Name", nameText(r.szName).c_str());
    addBasicRule(e, "BasicRule", r.stBasicRule);
    cJSON_AddNumberToObject(e, "FirstCompareRuleID", r.udwFirstCompareRuleID);
    cJSON_AddNumberToObject(e, "SecondCompareRuleID", r.udwSecondCompareRuleID);
    cJSON_AddItemToArray(compareList, e);
  }
  return body;
}

template <class R>
int readTable(CZezeBase &family, const char *name, const std::string &path, const ZezeTable &table,
              R *record) {
  if (record == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, table, *record);
  return kZezeOk;
}

int putCompact(CZezeBase &family, const char *name, const std::string &path, cJSON *body) {
  return zezeRun(family, {name, ZezeVerb::Put, path, zezePrint(body, false)});
}

}  // namespace

int32_t CAlarmZEZE::getVideoLossRuleInfo(int32_t dwChannel,
                                         TALVEX_VIDEO_LOSS_RULE_INFO_S *pstInfo) {
  return readTable(*this, __func__, formatText(kVideoLossPath, dwChannel), kVideoLoss, pstInfo);
}

int32_t CAlarmZEZE::setVideoLossRuleInfo(int32_t dwChannel,
                                         TALVEX_VIDEO_LOSS_RULE_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return putCompact(*this, __func__, formatText(kVideoLossPath, dwChannel),
                    zezeWrite(kVideoLoss, *pstInfo));
}

int32_t CAlarmZEZE::getTamperDetectionRuleInfo(int32_t dwChannel,
                                               TALVEX_TAMPER_DETECTION_RULE_INFO_S *pstInfo) {
  return readTable(*this, __func__, formatText(kTamperPath, dwChannel), kTamper, pstInfo);
}

int32_t CAlarmZEZE::setTamperDetectionRuleInfo(int32_t dwChannel,
                                               TALVEX_TAMPER_DETECTION_RULE_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return putCompact(*this, __func__, formatText(kTamperPath, dwChannel),
                    zezeWrite(kTamper, *pstInfo));
}

int32_t CAlarmZEZE::getTempDetectionRuleInfo(int32_t dwChannel,
                                             TALVEX_TEMP_DETECTION_RULE_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, formatText(kTempRulePath, dwChannel)}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Type", pstInfo->udwType);
  readBasicRule(cJSON_GetObjectItem(reply.data, "EntireImageRuleInfo"), pstInfo->stEntireImageRule);
  readCommonRules(cJSON_GetObjectItem(reply.data, "CommonRuleInfo"), *pstInfo);
  readCompareRules(cJSON_GetObjectItem(reply.data, "CompareRuleInfo"), *pstInfo);
  return kZezeOk;
}

int32_t CAlarmZEZE::setTempDetectionRuleInfo(int32_t dwChannel,
                                             TALVEX_TEMP_DETECTION_RULE_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return putCompact(*this, __func__, formatText(kTempRulePath, dwChannel), tempRuleBody(*pstInfo));
}

int32_t CAlarmZEZE::getTempDetectionBlackBodyInfo(int32_t dwChannel,
                                                  TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const std::string path = formatText(kBlackBodyPath, dwChannel);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  GetFloat(reply.data, "Temperature", pstInfo->fTemperature);
  const cJSON *area = cJSON_GetObjectItem(reply.data, "AreaInfo");
  if (area == nullptr) return kZezeOk;
  const cJSON *topLeft = cJSON_GetObjectItem(area, "TopLeft");
  if (topLeft == nullptr) {
    SDK_LOG(4, "pJsAreaTopLeft is NULL, url : %s", path.c_str());
    return kZezeJsonError;
  }
  const cJSON *bottomRight = cJSON_GetObjectItem(area, "BottomRight");
  if (bottomRight == nullptr) {
    SDK_LOG(4, "pJsAreaBottomRight is NULL, url : %s", path.c_str());
    return kZezeJsonError;
  }
  GetUINT32(topLeft, "X", pstInfo->udwTopLeftX);
  GetUINT32(topLeft, "Y", pstInfo->udwTopLeftY);
  GetUINT32(bottomRight, "X", pstInfo->udwBottomRightX);
  GetUINT32(bottomRight, "Y", pstInfo->udwBottomRightY);
  return kZezeOk;
}

int32_t CAlarmZEZE::setTempDetectionBlackBodyInfo(int32_t dwChannel,
                                                  TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  addFloat(body, "Temperature", pstInfo->fTemperature);
  cJSON *area = cJSON_AddObjectToObject(body, "AreaInfo");
  cJSON *topLeft = cJSON_AddObjectToObject(area, "TopLeft");
  cJSON_AddNumberToObject(topLeft, "X", pstInfo->udwTopLeftX);
  cJSON_AddNumberToObject(topLeft, "Y", pstInfo->udwTopLeftY);
  cJSON *bottomRight = cJSON_AddObjectToObject(area, "BottomRight");
  cJSON_AddNumberToObject(bottomRight, "X", pstInfo->udwBottomRightX);
  cJSON_AddNumberToObject(bottomRight, "Y", pstInfo->udwBottomRightY);
  return putCompact(*this, __func__, formatText(kBlackBodyPath, dwChannel), body);
}

int32_t CAlarmZEZE::getTempDetectionCorrectInfo(int32_t dwChannel,
                                                TALVEX_TEMP_DETECTION_CORRECT_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, formatText(kCorrectionPath, dwChannel)}, reply);
  if (rc != kZezeOk) return rc;
  GetINT32(reply.data, "Mode", pstInfo->dwMode);
  GetFloat(reply.data, "CorrectionTemperature", pstInfo->fCorrectionTemperature);
  GetFloat(reply.data, "EnvironmentTemperature", pstInfo->fEnvironmentTemperature);
  return kZezeOk;
}

int32_t CAlarmZEZE::setTempDetectionCorrectInfo(int32_t dwChannel,
                                                TALVEX_TEMP_DETECTION_CORRECT_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Mode", pstInfo->dwMode);
  addFloat(body, "CorrectionTemperature", pstInfo->fCorrectionTemperature);
  addFloat(body, "EnvironmentTemperature", pstInfo->fEnvironmentTemperature);
  return putCompact(*this, __func__, formatText(kCorrectionPath, dwChannel), body);
}

// The measure unit belongs to the whole device: the channel is not used.
int32_t CAlarmZEZE::getTempDetectionUnitInfo(int32_t /*dwChannel*/,
                                             TALVEX_TEMP_DETECTION_UNIT_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kUnitPath}, reply);
  if (rc != kZezeOk) return rc;
  GetINT32(reply.data, "Temperature", pstInfo->dwTemperature);
  return kZezeOk;
}

int32_t CAlarmZEZE::setTempDetectionUnitInfo(int32_t /*dwChannel*/,
                                             TALVEX_TEMP_DETECTION_UNIT_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Temperature", pstInfo->dwTemperature);
  return putCompact(*this, __func__, kUnitPath, body);
}

int32_t CAlarmZEZE::setAlarmLevel(TALVEX_ALARM_LEVEL_LIST_S *pstAlarmLevelList) {
  // The count describes the caller's array: it must be one.
  if (pstAlarmLevelList == nullptr || pstAlarmLevelList->dwNum < 0 ||
      (pstAlarmLevelList->dwNum > 0 && pstAlarmLevelList->pstAlarmLevelInfo == nullptr)) {
    return kZezeInvalidParam;
  }
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstAlarmLevelList->dwNum);
  cJSON *list = cJSON_AddArrayToObject(body, "AlarmLevelInfoList");
  for (int32_t i = 0; i < pstAlarmLevelList->dwNum; ++i) {
    const TALVEX_ALARM_LEVEL_INFO_S &in = pstAlarmLevelList->pstAlarmLevelInfo[i];
    std::string type, subType;
    const char *failure = nullptr;
    if (convertAlarmTypeToName(in.dwAlarmType, type) != 0) {
      failure = "convert play alarm type to string fail";
    } else if (convertAlarmSubTypeToName(in.dwAlarmSubType, subType) != 0) {
      failure = "convert play alarm sub type to string fail";
    }
    if (failure != nullptr) {
      SDK_LOG(4, "%s", failure);
      cJSON_Delete(body);
      return kNoAlarmName;
    }
    cJSON *e = cJSON_CreateObject();
    cJSON_AddStringToObject(e, "AlarmType", type.c_str());
    cJSON_AddStringToObject(e, "AlarmSubType", subType.c_str());
    cJSON_AddNumberToObject(e, "AlarmLevel", in.dwAlarmLevel);
    cJSON_AddItemToArray(list, e);
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Alarm/AlarmLevel",
                         zezePrint(body, true), kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfAlarmZezeRules() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kVideoLoss", &kVideoLoss},
      {"kTamper", &kTamper},
  };
  return kAll;
}

}  // namespace ns_RirIRE
