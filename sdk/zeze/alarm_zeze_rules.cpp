// The alarm family's video-loss and tamper rules, the four temperature
// detection settings of a thermal channel and the device's alarm levels.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_alarm_config_records.h"
#include "sdk/zeze/alarm_zeze_json.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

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

using Basic = TALVEX_TEMP_BASIC_RULE_S;
constexpr ZezeField kBasicRuleFields[] = {
    ZEZE_FIELD(Basic, udwType, "Type", UInt32),
    ZEZE_FIELD(Basic, dwCondition, "Condition", Int32),
    ZEZE_FIELD(Basic, fThreshold, "Threshold", Float),
    ZEZE_FIELD(Basic, fChangeRate, "ChangeRate", Float),
    ZEZE_FIELD(Basic, fRange, "Range", Float),
    ZEZE_FIELD(Basic, udwDuration, "Duration", UInt32),
};
constexpr ZezeTable kBasicRule{kBasicRuleFields, sizeof(Basic)};

using Point = TALVEX_POLYGON_POINT_S;
constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(Point, dwX, "X", Int32),
    ZEZE_FIELD(Point, dwY, "Y", Int32),
};
constexpr ZezeTable kPoint{kPointFields, sizeof(Point)};

using Common = TALVEX_TEMP_COMMON_RULE_S;
constexpr ZezeField kCommonRuleFields[] = {
    ZEZE_FIELD(Common, udwID, "ID", UInt32),
    ZEZE_FIELD(Common, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Common, udwAreaType, "AreaType", UInt32),
    ZEZE_FIELD(Common, szName, "Name", Text),
    ZEZE_OBJECT(Common, stBasicRule, "BasicRule", kBasicRule),
};
constexpr ZezeTable kCommonRule{kCommonRuleFields, sizeof(Common)};
// The polygon as it is sent: the points there are room for, and their count.
constexpr ZezeField kPolygonSentFields[] = {
    ZEZE_LIST(Common, astPoint, udwPointNum, "PointList", "Num", kPoint),
};
constexpr ZezeTable kPolygonSent{kPolygonSentFields, sizeof(Common)};
constexpr ZezeField kCommonRuleSentFields[] = {
    ZEZE_FIELD(Common, udwID, "ID", UInt32),
    ZEZE_FIELD(Common, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Common, udwAreaType, "AreaType", UInt32),
    ZEZE_FIELD(Common, szName, "Name", Text),
    ZEZE_OBJECT(Common, stBasicRule, "BasicRule", kBasicRule),
    ZEZE_INLINE(Common, "PolygonInfo", kPolygonSent),
};
constexpr ZezeTable kCommonRuleSent{kCommonRuleSentFields, sizeof(Common)};

using Compare = TALVEX_TEMP_COMPARE_RULE_S;
constexpr ZezeField kCompareRuleFields[] = {
    ZEZE_FIELD(Compare, udwID, "ID", UInt32),
    ZEZE_FIELD(Compare, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Compare, szName, "Name", Text),
    ZEZE_OBJECT(Compare, stBasicRule, "BasicRule", kBasicRule),
    ZEZE_FIELD(Compare, udwFirstCompareRuleID, "FirstCompareRuleID", UInt32),
    ZEZE_FIELD(Compare, udwSecondCompareRuleID, "SecondCompareRuleID", UInt32),
};
constexpr ZezeTable kCompareRule{kCompareRuleFields, sizeof(Compare)};

using TempRule = TALVEX_TEMP_DETECTION_RULE_INFO_S;
constexpr ZezeField kTempRuleHeadFields[] = {
    ZEZE_FIELD(TempRule, udwType, "Type", UInt32),
    ZEZE_OBJECT(TempRule, stEntireImageRule, "EntireImageRuleInfo", kBasicRule),
};
constexpr ZezeTable kTempRuleHead{kTempRuleHeadFields, sizeof(TempRule)};
constexpr ZezeField kCommonInfoSentFields[] = {
    ZEZE_LIST(TempRule, astCommonRule, udwCommonRuleNum, "RuleList", "Num", kCommonRuleSent),
};
constexpr ZezeTable kCommonInfoSent{kCommonInfoSentFields, sizeof(TempRule)};
constexpr ZezeField kCompareInfoSentFields[] = {
    ZEZE_LIST(TempRule, astCompareRule, udwCompareRuleNum, "RuleList", "Num", kCompareRule),
};
constexpr ZezeTable kCompareInfoSent{kCompareInfoSentFields, sizeof(TempRule)};
// The rules as they are sent: each list cut to the rules there are room for.
constexpr ZezeField kTempRuleSentFields[] = {
    ZEZE_FIELD(TempRule, udwType, "Type", UInt32),
    ZEZE_OBJECT(TempRule, stEntireImageRule, "EntireImageRuleInfo", kBasicRule),
    ZEZE_INLINE(TempRule, "CommonRuleInfo", kCommonInfoSent),
    ZEZE_INLINE(TempRule, "CompareRuleInfo", kCompareInfoSent),
};
constexpr ZezeTable kTempRuleSent{kTempRuleSentFields, sizeof(TempRule)};

using BlackBody = TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S;
constexpr ZezeField kBlackBodyFields[] = {
    ZEZE_FIELD(BlackBody, fTemperature, "Temperature", Float),
};
constexpr ZezeTable kBlackBody{kBlackBodyFields, sizeof(BlackBody)};
constexpr ZezeField kBlackTopLeftFields[] = {
    ZEZE_FIELD(BlackBody, udwTopLeftX, "X", UInt32),
    ZEZE_FIELD(BlackBody, udwTopLeftY, "Y", UInt32),
};
constexpr ZezeTable kBlackTopLeft{kBlackTopLeftFields, sizeof(BlackBody)};
constexpr ZezeField kBlackBottomRightFields[] = {
    ZEZE_FIELD(BlackBody, udwBottomRightX, "X", UInt32),
    ZEZE_FIELD(BlackBody, udwBottomRightY, "Y", UInt32),
};
constexpr ZezeTable kBlackBottomRight{kBlackBottomRightFields, sizeof(BlackBody)};
constexpr ZezeField kBlackAreaFields[] = {
    ZEZE_INLINE(BlackBody, "TopLeft", kBlackTopLeft),
    ZEZE_INLINE(BlackBody, "BottomRight", kBlackBottomRight),
};
constexpr ZezeTable kBlackArea{kBlackAreaFields, sizeof(BlackBody)};
constexpr ZezeField kBlackBodySentFields[] = {
    ZEZE_FIELD(BlackBody, fTemperature, "Temperature", Float),
    ZEZE_INLINE(BlackBody, "AreaInfo", kBlackArea),
};
constexpr ZezeTable kBlackBodySent{kBlackBodySentFields, sizeof(BlackBody)};

using Correct = TALVEX_TEMP_DETECTION_CORRECT_INFO_S;
constexpr ZezeField kCorrectFields[] = {
    ZEZE_FIELD(Correct, dwMode, "Mode", Int32),
    ZEZE_FIELD(Correct, fCorrectionTemperature, "CorrectionTemperature", Float),
    ZEZE_FIELD(Correct, fEnvironmentTemperature, "EnvironmentTemperature", Float),
};
constexpr ZezeTable kCorrect{kCorrectFields, sizeof(Correct)};

using Unit = TALVEX_TEMP_DETECTION_UNIT_INFO_S;
constexpr ZezeField kUnitFields[] = {ZEZE_FIELD(Unit, dwTemperature, "Temperature", Int32)};
constexpr ZezeTable kUnit{kUnitFields, sizeof(Unit)};

// A reply's "Num" of a list.
struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};

// One alarm level as it is sent. The names come from the alarm-type tables,
// whose longest is far shorter than the fields.
struct LevelSent {
  char type[128];
  char subType[128];
  int32_t level;
};
constexpr ZezeField kLevelSentFields[] = {
    ZEZE_FIELD(LevelSent, type, "AlarmType", Text),
    ZEZE_FIELD(LevelSent, subType, "AlarmSubType", Text),
    ZEZE_FIELD(LevelSent, level, "AlarmLevel", Int32),
};
constexpr ZezeTable kLevelSent{kLevelSentFields, sizeof(LevelSent)};
struct LevelCount {
  int32_t num;
};
constexpr ZezeField kLevelCountFields[] = {ZEZE_FIELD(LevelCount, num, "Num", Int32)};
constexpr ZezeTable kLevelCount{kLevelCountFields, sizeof(LevelCount)};

// The entries of a "Num" + list pair to read, and the count to store: the
// entries of the list there are room for, none when the list is missing.
const cJSON *countedList(const cJSON *obj, const char *listName, size_t capacity, size_t &n) {
  Count count{};
  zezeRead(obj, kCount, count);
  const cJSON *list = zezeMember(obj, listName);
  n = boundedEntries(count.num, list, capacity);
  return n > 0 ? list : nullptr;
}

void readPolygon(const cJSON *obj, Common &r) {
  if (!cJSON_IsObject(obj)) return;
  size_t n = 0;
  const cJSON *list = countedList(obj, "PointList", std::size(r.astPoint), n);
  r.udwPointNum = zezeReadArray(list, kPoint, r.astPoint, static_cast<uint32_t>(n));
}

void readCommonRules(const cJSON *obj, TempRule &info) {
  if (!cJSON_IsObject(obj)) return;
  size_t n = 0;
  const cJSON *list = countedList(obj, "RuleList", std::size(info.astCommonRule), n);
  size_t i = 0;
  for (const cJSON *e = list != nullptr ? list->child : nullptr; i < n && e != nullptr;
       ++i, e = e->next) {
    Common &r = info.astCommonRule[i];
    zezeRead(e, kCommonRule, r);
    readPolygon(zezeMember(e, "PolygonInfo"), r);
  }
  info.udwCommonRuleNum = static_cast<uint32_t>(i);
}

void readCompareRules(const cJSON *obj, TempRule &info) {
  if (!cJSON_IsObject(obj)) return;
  size_t n = 0;
  const cJSON *list = countedList(obj, "RuleList", std::size(info.astCompareRule), n);
  info.udwCompareRuleNum =
      zezeReadArray(list, kCompareRule, info.astCompareRule, static_cast<uint32_t>(n));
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
  zezeRead(reply.data, kTempRuleHead, *pstInfo);
  readCommonRules(zezeMember(reply.data, "CommonRuleInfo"), *pstInfo);
  readCompareRules(zezeMember(reply.data, "CompareRuleInfo"), *pstInfo);
  return kZezeOk;
}

int32_t CAlarmZEZE::setTempDetectionRuleInfo(int32_t dwChannel,
                                             TALVEX_TEMP_DETECTION_RULE_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return putCompact(*this, __func__, formatText(kTempRulePath, dwChannel),
                    zezeWrite(kTempRuleSent, *pstInfo));
}

int32_t CAlarmZEZE::getTempDetectionBlackBodyInfo(int32_t dwChannel,
                                                  TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const std::string path = formatText(kBlackBodyPath, dwChannel);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kBlackBody, *pstInfo);
  const cJSON *area = zezeMember(reply.data, "AreaInfo");
  if (area == nullptr) return kZezeOk;
  const cJSON *topLeft = zezeMember(area, "TopLeft");
  if (topLeft == nullptr) {
    SDK_LOG(4, "pJsAreaTopLeft is NULL, url : %s", path.c_str());
    return kZezeJsonError;
  }
  const cJSON *bottomRight = zezeMember(area, "BottomRight");
  if (bottomRight == nullptr) {
    SDK_LOG(4, "pJsAreaBottomRight is NULL, url : %s", path.c_str());
    return kZezeJsonError;
  }
  zezeRead(topLeft, kBlackTopLeft, *pstInfo);
  zezeRead(bottomRight, kBlackBottomRight, *pstInfo);
  return kZezeOk;
}

int32_t CAlarmZEZE::setTempDetectionBlackBodyInfo(int32_t dwChannel,
                                                  TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return putCompact(*this, __func__, formatText(kBlackBodyPath, dwChannel),
                    zezeWrite(kBlackBodySent, *pstInfo));
}

int32_t CAlarmZEZE::getTempDetectionCorrectInfo(int32_t dwChannel,
                                                TALVEX_TEMP_DETECTION_CORRECT_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, formatText(kCorrectionPath, dwChannel)}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCorrect, *pstInfo);
  return kZezeOk;
}

int32_t CAlarmZEZE::setTempDetectionCorrectInfo(int32_t dwChannel,
                                                TALVEX_TEMP_DETECTION_CORRECT_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return putCompact(*this, __func__, formatText(kCorrectionPath, dwChannel),
                    zezeWrite(kCorrect, *pstInfo));
}

// The measure unit belongs to the whole device: the channel is not used.
int32_t CAlarmZEZE::getTempDetectionUnitInfo(int32_t /*dwChannel*/,
                                             TALVEX_TEMP_DETECTION_UNIT_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kUnitPath}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kUnit, *pstInfo);
  return kZezeOk;
}

int32_t CAlarmZEZE::setTempDetectionUnitInfo(int32_t /*dwChannel*/,
                                             TALVEX_TEMP_DETECTION_UNIT_INFO_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return putCompact(*this, __func__, kUnitPath, zezeWrite(kUnit, *pstInfo));
}

int32_t CAlarmZEZE::setAlarmLevel(TALVEX_ALARM_LEVEL_LIST_S *pstAlarmLevelList) {
  // The count describes the caller's array: it must be one.
  if (pstAlarmLevelList == nullptr || pstAlarmLevelList->dwNum < 0 ||
      (pstAlarmLevelList->dwNum > 0 && pstAlarmLevelList->pstAlarmLevelInfo == nullptr)) {
    return kZezeInvalidParam;
  }
  std::vector<LevelSent> levels(static_cast<size_t>(pstAlarmLevelList->dwNum));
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
      return kNoAlarmName;
    }
    LevelSent &out = levels[static_cast<size_t>(i)];
    copyField(out.type, type);
    copyField(out.subType, subType);
    out.level = in.dwAlarmLevel;
  }
  cJSON *body = zezeWrite(kLevelCount, LevelCount{pstAlarmLevelList->dwNum});
  zezeAttach(body, "AlarmLevelInfoList",
             zezeWriteArray(kLevelSent, levels.data(), static_cast<uint32_t>(levels.size())));
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Alarm/AlarmLevel",
                         zezePrint(body, true), kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfAlarmZezeRules() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kVideoLoss", &kVideoLoss},
      {"kTamper", &kTamper},
      {"kBasicRule", &kBasicRule},
      {"kPoint", &kPoint},
      {"kCommonRule", &kCommonRule},
      {"kPolygonSent", &kPolygonSent},
      {"kCommonRuleSent", &kCommonRuleSent},
      {"kCompareRule", &kCompareRule},
      {"kTempRuleHead", &kTempRuleHead},
      {"kCommonInfoSent", &kCommonInfoSent},
      {"kCompareInfoSent", &kCompareInfoSent},
      {"kTempRuleSent", &kTempRuleSent},
      {"kBlackBody", &kBlackBody},
      {"kBlackTopLeft", &kBlackTopLeft},
      {"kBlackBottomRight", &kBlackBottomRight},
      {"kBlackArea", &kBlackArea},
      {"kBlackBodySent", &kBlackBodySent},
      {"kCorrect", &kCorrect},
      {"kUnit", &kUnit},
      {"kCount", &kCount},
      {"kLevelSent", &kLevelSent},
      {"kLevelCount", &kLevelCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
