// Cross-line and intrusion rules of the ONVIF device object, kept by the
// device as analytics rules and a module found by a word in their names.
// Lines and areas travel as literal tt:Polyline / tt:PolygonConfiguration
// texts, read and written by net_onvif_rule_shapes.cpp.
#include <string>
#include <vector>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_camera_setting_records.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kInvalidParam = 102;
constexpr int32_t kCrossLineType = 202;
constexpr int32_t kIntrusionReadType = 204;
constexpr int32_t kIntrusionWriteType = 205;
constexpr int32_t kMinAreaPoints = 3;
constexpr int32_t kMaxAreaPointsWritten = 6;

bool has(const std::string &name, const char *word) { return name.find(word) != std::string::npos; }

const char *boolText(bool on) { return on ? "true" : "false"; }

// The module's switch: the first item whose name holds "Enable".
void readModuleEnable(const COnvifAnalysisInfo &module, int32_t &enable) {
  for (const COnvifSimpleItem &item : module.simpleItems) {
    if (has(item.name, "Enable")) {
      enable = item.value == "true" ? 1 : 0;
      return;
    }
  }
}

void writeModuleEnable(COnvifAnalysisInfo &module, bool on) {
  for (COnvifSimpleItem &item : module.simpleItems) {
    if (has(item.name, "Enable")) {
      item.value = boolText(on);
      return;
    }
  }
}

}  // namespace

// The rules and module of a kind; 0 or the code to return.
int32_t CNetOnvif::loadRuleSet(int32_t dwChannel, int32_t type, const char *operation,
                               RuleSet &set) {
  const int32_t rc = getAnalysisBasicInfo(dwChannel, type, set.ruleIndex, set.moduleIndex,
                                          set.token, set.rules, set.modules);
  if (rc != 0) {
    SDK_LOG(4, "%s. Get analysis basic info fail, retcode : %d, %s", operation, rc,
            logContext(dwChannel).c_str());
    return rc;
  }
  if (set.ruleIndex < 0 || static_cast<size_t>(set.ruleIndex) >= set.rules.size() ||
      set.moduleIndex < 0 || static_cast<size_t>(set.moduleIndex) >= set.modules.size()) {
    SDK_LOG(4, "Analysis size error, %s", logContext(dwChannel).c_str());
    return kInvalidParam;
  }
  return 0;
}

int32_t CNetOnvif::sendRuleSet(int32_t dwChannel, const char *operation, const RuleSet &set) {
  int rc = m_onvifManager.modifyRules(set.token, set.rules);
  if (rc != 0) {
    SDK_LOG(4, "%s. Set rules fail, retcode : %d, %s", operation, rc,
            logContext(dwChannel).c_str());
    return rc;
  }
  rc = m_onvifManager.modifyAnalyticsModules(set.token, set.modules);
  if (rc != 0) {
    SDK_LOG(4, "%s fail, retcode : %d, %s", operation, rc, logContext(dwChannel).c_str());
    return rc;
  }
  return 0;
}

int32_t CNetOnvif::getCrossLineAlarmCfg(int32_t dwChannel, tagTALVEXCrossLineAlarmInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  RuleSet set;
  if (int32_t rc = loadRuleSet(dwChannel, kCrossLineType, "Get cross line alarm info", set)) {
    return rc;
  }
  readModuleEnable(set.modules[static_cast<size_t>(set.moduleIndex)], pstInfo->bEnable);
  // Lines the device does not hold keep the caller's values.
  for (size_t i = 0;
       i < TALVEX_MAX_CROSS_LINES && static_cast<size_t>(set.ruleIndex) + i < set.rules.size();
       ++i) {
    const COnvifAnalysisInfo &rule = set.rules[static_cast<size_t>(set.ruleIndex) + i];
    tagTALVEXCrossLineInfo &line = pstInfo->astLines[i];
    for (const COnvifSimpleItem &item : rule.simpleItems) {
      if (has(item.name, "LineEnable")) line.bEnable = item.value == "true" ? 1 : 0;
      if (has(item.name, "Sensitivity")) line.dwSensitivity = SafeAtoi(item.value.c_str());
      if (has(item.name, "TriggerDirec")) line.dwTriggerDirection = SafeAtoi(item.value.c_str());
    }
    for (const COnvifElementItem &item : rule.elementItems) {
      if (!has(item.name, "Segments")) continue;
      readPolyline(item.content, line.stStartPoint, line.stEndPoint);
      break;
    }
  }
  return 0;
}

int32_t CNetOnvif::setCrossLineAlarmCfg(int32_t dwChannel, tagTALVEXCrossLineAlarmInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  const char *operation = "Set cross line alarm info";
  RuleSet set;
  if (int32_t rc = loadRuleSet(dwChannel, kCrossLineType, operation, set)) return rc;
  writeModuleEnable(set.modules[static_cast<size_t>(set.moduleIndex)], (pstInfo->bEnable & 1) != 0);
  for (size_t i = 0;
       i < TALVEX_MAX_CROSS_LINES && static_cast<size_t>(set.ruleIndex) + i < set.rules.size();
       ++i) {
    COnvifAnalysisInfo &rule = set.rules[static_cast<size_t>(set.ruleIndex) + i];
    const tagTALVEXCrossLineInfo &line = pstInfo->astLines[i];
    const bool on = (line.bEnable & 1) != 0;
    for (COnvifSimpleItem &item : rule.simpleItems) {
      if (has(item.name, "LineEnable")) item.value = boolText(on);
      if (has(item.name, "Sensitivity")) {
        item.value = on ? std::to_string(line.dwSensitivity) : "50";
      }
      if (has(item.name, "TriggerDirec")) {
        item.value = on ? std::to_string(line.dwTriggerDirection) : "0";
      }
    }
    if (!rule.elementItems.empty()) {
      const tagTALVEXPoint zero = {0, 0};
      rule.elementItems[0].content =
          on ? polylineText(line.stStartPoint, line.stEndPoint) : polylineText(zero, zero);
    }
  }
  return sendRuleSet(dwChannel, operation, set);
}

int32_t CNetOnvif::getIntrusionAlarmCfg(int32_t dwChannel, tagTALVEXIntrusionAlarmInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  RuleSet set;
  if (int32_t rc = loadRuleSet(dwChannel, kIntrusionReadType, "Get intrusion alarm info", set)) {
    return rc;
  }
  readModuleEnable(set.modules[static_cast<size_t>(set.moduleIndex)], pstInfo->bEnable);
  for (size_t i = 0;
       i < TALVEX_MAX_INTRUSION_AREAS && static_cast<size_t>(set.ruleIndex) + i < set.rules.size();
       ++i) {
    const COnvifAnalysisInfo &rule = set.rules[static_cast<size_t>(set.ruleIndex) + i];
    tagTALVEXIntrusionAreaInfo &area = pstInfo->astAreas[i];
    for (const COnvifSimpleItem &item : rule.simpleItems) {
      if (has(item.name, "FieldEnable")) area.bEnable = item.value == "true" ? 1 : 0;
      if (has(item.name, "Sensitivity")) area.dwSensitivity = SafeAtoi(item.value.c_str());
      if (has(item.name, "Threshold")) {
        const int32_t seconds = durationSeconds(item.value);
        if (seconds >= 0) area.dwThreshold = seconds;
      }
      if (has(item.name, "Percent")) area.dwPercent = SafeAtoi(item.value.c_str());
    }
    for (const COnvifElementItem &item : rule.elementItems) {
      if (!has(item.name, "Field")) continue;
      tagTALVEXPoint points[TALVEX_MAX_AREA_POINTS];
      const int32_t n = readPolygon(item.content, points);
      if (n >= 0) {
        area.dwPointNum = n;
        for (int32_t j = 0; j < n; ++j) area.astPoints[j] = points[j];
      }
      break;
    }
  }
  return 0;
}

int32_t CNetOnvif::setIntrusionAlarmCfg(int32_t dwChannel, tagTALVEXIntrusionAlarmInfo *pstInfo) {
  if (pstInfo == nullptr) return kInvalidParam;
  const char *operation = "Set intrusion alarm info";
  RuleSet set;
  if (int32_t rc = loadRuleSet(dwChannel, kIntrusionWriteType, operation, set)) return rc;
  writeModuleEnable(set.modules[static_cast<size_t>(set.moduleIndex)], (pstInfo->bEnable & 1) != 0);
  for (size_t i = 0;
       i < TALVEX_MAX_INTRUSION_AREAS && static_cast<size_t>(set.ruleIndex) + i < set.rules.size();
       ++i) {
    COnvifAnalysisInfo &rule = set.rules[static_cast<size_t>(set.ruleIndex) + i];
    const tagTALVEXIntrusionAreaInfo &area = pstInfo->astAreas[i];
    const bool on = (area.bEnable & 1) != 0;
    for (COnvifSimpleItem &item : rule.simpleItems) {
      if (has(item.name, "FieldEnable")) item.value = boolText(on);
      if (has(item.name, "Sensitivity")) {
        item.value = on ? std::to_string(area.dwSensitivity) : "50";
      }
      if (has(item.name, "Threshold")) {
        item.value = on ? "PT" + std::to_string(area.dwThreshold) + "S" : "PT1S";
      }
      if (has(item.name, "Percent")) item.value = on ? std::to_string(area.dwPercent) : "1";
    }
    if (rule.elementItems.empty()) continue;
    if (!on) {
      const tagTALVEXPoint zero[kMinAreaPoints] = {};
      rule.elementItems[0].content = polygonText(zero, kMinAreaPoints);
      continue;
    }
    if (area.dwPointNum < kMinAreaPoints || area.dwPointNum > kMaxAreaPointsWritten) {
      return kInvalidParam;
    }
    rule.elementItems[0].content = polygonText(area.astPoints, area.dwPointNum);
  }
  return sendRuleSet(dwChannel, operation, set);
}

}  // namespace ns_RirIRE
