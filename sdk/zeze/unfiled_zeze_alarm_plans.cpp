// The platform's alarm plans (alarm sources tied to linked actions within a
// time template), its time templates and its holidays.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/unfiled_zeze_batch.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr int kTemplateMax = 32;
constexpr int kHolidayMax = 32;
constexpr int kDaySpanMax = 8;

using Plan = tagstTALVEXAlarmPlanInfo;
constexpr ZezeField kPlanFields[] = {
    ZEZE_FIELD(Plan, dwPlanType, "PlanType", Int32),
    ZEZE_FIELD(Plan, dwPlanID, "PlanID", Int32),
    ZEZE_FIELD(Plan, dwTimeTemplateID, "TimeTemplateID", Int32),
    ZEZE_FIELD(Plan, szName, "Name", Text),
    ZEZE_FIELD(Plan, szTimeTemplateName, "TimeTemplateName", Text),
    ZEZE_FIELD(Plan, szDesc, "Desc", Text),
    ZEZE_FIELD(Plan, bEnable, "Enable", Flag),
};
constexpr ZezeTable kPlanTable{kPlanFields, sizeof(Plan)};

// The reply side of a plan, its links and rules, templates and holidays.
using Detail = tagstTALVEXAlarmPlanDetailInfo;
constexpr ZezeField kDetailFields[] = {
    ZEZE_FIELD(Detail, dwPlanType, "PlanType", Int32),
    ZEZE_FIELD(Detail, dwPlanID, "PlanID", Int32),
    ZEZE_FIELD(Detail, dwTimeTemplateID, "TimeTemplateID", Int32),
    ZEZE_FIELD(Detail, dwLinkInfoNumber, "LinkInfoNumber", Int32),
    ZEZE_FIELD(Detail, szName, "Name", Text),
    ZEZE_FIELD(Detail, szDesc, "Desc", Text),
    ZEZE_FIELD(Detail, bEnable, "Enable", Flag),
};
constexpr ZezeTable kDetail{kDetailFields, sizeof(Detail)};
using Link = tagstTALVEXAlarmLinkInfo;
constexpr ZezeField kLinkFields[] = {
    ZEZE_FIELD(Link, dwLinkRuleID, "LinkRuleID", Int32),
    ZEZE_FIELD(Link, dwAlarmSrcNumber, "AlarmSrcNumber", Int32),
};
constexpr ZezeTable kLink{kLinkFields, sizeof(Link)};
constexpr ZezeField kSrcIdFields[] = {
    ZEZE_FIELD(tagstTALVEXAlarmSrcInfo, dwAlarmSrcID, "AlarmSrcID", Int32),
};
constexpr ZezeTable kSrcId{kSrcIdFields, sizeof(tagstTALVEXAlarmSrcInfo)};
using Rule = tagstTALVEXAlarmLinkRuleInfo;
constexpr ZezeField kRuleHeadFields[] = {
    ZEZE_FIELD(Rule, dwLinkType, "LinkType", Int32),
    ZEZE_FIELD(Rule, dwPresetInfoNumber, "PresetInfoNumber", Int32),
};
constexpr ZezeTable kRuleHead{kRuleHeadFields, sizeof(Rule)};
constexpr ZezeField kRuleMonitorFields[] = {
    ZEZE_FIELD(Rule, dwMonitorChlNumber, "MonitorChlNumber", Int32),
    ZEZE_FIELD(Rule, bIsMonitorLinkScr, "IsMonitorLinkScr", Flag),
};
constexpr ZezeTable kRuleMonitor{kRuleMonitorFields, sizeof(Rule)};
constexpr ZezeField kRuleSoundFields[] = {
    ZEZE_FIELD(Rule, szLinkSoundInfo, "LinkSoundInfo", Text),
};
constexpr ZezeTable kRuleSound{kRuleSoundFields, sizeof(Rule)};
constexpr ZezeField kPresetFields[] = {
    ZEZE_FIELD(tagstTALVEXAlarmLinkPreset, dwChlID, "ChlID", Int32),
    ZEZE_FIELD(tagstTALVEXAlarmLinkPreset, dwPresetID, "PresetID", Int32),
};
constexpr ZezeTable kPreset{kPresetFields, sizeof(tagstTALVEXAlarmLinkPreset)};
constexpr ZezeField kMonitorFields[] = {
    ZEZE_FIELD(tagstTALVEXAlarmLinkMonitor, dwChlID, "ChlID", Int32),
    ZEZE_FIELD(tagstTALVEXAlarmLinkMonitor, dwMonitorDelayTime, "MonitorDelayTime", Int32),
};
constexpr ZezeTable kMonitor{kMonitorFields, sizeof(tagstTALVEXAlarmLinkMonitor)};
constexpr ZezeField kTaskFields[] = {
    ZEZE_FIELD(tagstTALVEXAlarmLinkTvwallTask, dwTaskID, "TaskID", Int32),
    ZEZE_FIELD(tagstTALVEXAlarmLinkTvwallTask, dwTaskDelayTime, "TaskDelayTime", Int32),
};
constexpr ZezeTable kTask{kTaskFields, sizeof(tagstTALVEXAlarmLinkTvwallTask)};
constexpr ZezeField kTemplateBriefFields[] = {
    ZEZE_FIELD(tagstTALVEXTimeTemplateBrief, dwTemplateID, "TemplateID", Int32),
    ZEZE_FIELD(tagstTALVEXTimeTemplateBrief, szName, "Name", Text),
    ZEZE_FIELD(tagstTALVEXTimeTemplateBrief, szDesc, "Desc", Text),
};
constexpr ZezeTable kTemplateBrief{kTemplateBriefFields, sizeof(tagstTALVEXTimeTemplateBrief)};
constexpr ZezeField kTemplateFields[] = {
    ZEZE_FIELD(tagstTALVEXTimeTemplateInfo, szName, "Name", Text),
    ZEZE_FIELD(tagstTALVEXTimeTemplateInfo, szDesc, "Desc", Text),
    ZEZE_FIELD(tagstTALVEXTimeTemplateInfo, dwTemplateType, "TemplateType", Int32),
};
constexpr ZezeTable kTemplate{kTemplateFields, sizeof(tagstTALVEXTimeTemplateInfo)};
constexpr ZezeField kDurationFields[] = {
    ZEZE_FIELD(tagstTALVEXTimeDuration, ddwStartTime, "StartTime", Int64),
    ZEZE_FIELD(tagstTALVEXTimeDuration, ddwEndTime, "EndTime", Int64),
    ZEZE_FIELD(tagstTALVEXTimeDuration, dwType, "Type", Int32),
};
constexpr ZezeTable kDuration{kDurationFields, sizeof(tagstTALVEXTimeDuration)};
constexpr ZezeField kHolidayTimeFields[] = {
    ZEZE_FIELD(tagstTALVEXHolidayTime, dwYear, "Year", Int32),
    ZEZE_FIELD(tagstTALVEXHolidayTime, dwMonth, "Month", Int32),
    ZEZE_FIELD(tagstTALVEXHolidayTime, dwDay, "Day", Int32),
    ZEZE_FIELD(tagstTALVEXHolidayTime, dwWeekofMonth, "WeekofMonth", Int32),
    ZEZE_FIELD(tagstTALVEXHolidayTime, dwWeekDay, "WeekDay", Int32),
};
constexpr ZezeTable kHolidayTime{kHolidayTimeFields, sizeof(tagstTALVEXHolidayTime)};
constexpr ZezeField kHolidayFields[] = {
    ZEZE_FIELD(tagstTALVEXHolidayInfo, dwHolidayID, "HolidayID", Int32),
    ZEZE_FIELD(tagstTALVEXHolidayInfo, dwStatus, "Status", Int32),
    ZEZE_FIELD(tagstTALVEXHolidayInfo, dwRepeatType, "RepeatType", Int32),
    ZEZE_FIELD(tagstTALVEXHolidayInfo, dwHolidayType, "HolidayType", Int32),
    ZEZE_FIELD(tagstTALVEXHolidayInfo, szName, "Name", Text),
};
constexpr ZezeTable kHoliday{kHolidayFields, sizeof(tagstTALVEXHolidayInfo)};

// The extra members of the batch steps.
struct PlanSwitch {
  int32_t enable;
  int32_t planType;
};
constexpr ZezeField kPlanTypeFields[] = {ZEZE_FIELD(PlanSwitch, planType, "PlanType", Int32)};
constexpr ZezeTable kPlanType{kPlanTypeFields, sizeof(PlanSwitch)};
constexpr ZezeField kPlanSwitchFields[] = {
    ZEZE_FIELD(PlanSwitch, enable, "Enable", Int32),
    ZEZE_FIELD(PlanSwitch, planType, "PlanType", Int32),
};
constexpr ZezeTable kPlanSwitch{kPlanSwitchFields, sizeof(PlanSwitch)};
struct Number {
  int32_t value;
};
constexpr ZezeField kNumberFields[] = {ZEZE_FIELD(Number, value, "Number", Int32)};
constexpr ZezeTable kNumber{kNumberFields, sizeof(Number)};

// Calls fill(item, index) for the first min(size, cap) items of `array`;
// returns how many that was (0 for anything but an array).
template <class Fill>
int32_t eachItem(const cJSON *array, int32_t cap, Fill fill) {
  if (!cJSON_IsArray(array)) return 0;
  int32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < cap; e = e->next, ++i) fill(e, i);
  return i;
}

uint32_t alarmCode(const cJSON *src, const char *member, uint32_t (*convert)(const std::string &)) {
  std::string name;
  if (zezeReadText(src, member, name) != kZezeOk) return kUnknownAlarmCode;
  return convert(name);
}

// The elements of a present list read into `out` (none for anything but an
// array); the count is how many that was.
template <class T>
int32_t readItems(const cJSON *list, const ZezeTable &table, T *out, int32_t cap) {
  return static_cast<int32_t>(zezeReadArray(list, table, out, static_cast<uint32_t>(cap)));
}

void readLinkRule(const cJSON *rule, tagstTALVEXAlarmLinkRuleInfo &r) {
  zezeRead(rule, kRuleHead, r);
  if (const cJSON *p = zezeMember(rule, "LinkPresetInfo"); p != nullptr) {
    if (const cJSON *list = zezeMember(p, "PresetInfo"); list != nullptr)
      r.dwPresetInfoNumber =
          readItems(list, kPreset, r.astPresetInfo, TALVEX_ALARM_LINK_PRESET_MAX);
  }
  if (const cJSON *s = zezeMember(rule, "LinkSwitchOutInfo"); s != nullptr) {
    if (const cJSON *list = zezeMember(s, "ChlIDs"); list != nullptr) {
      uint32_t ids[TALVEX_ALARM_LINK_SWITCH_OUT_MAX];
      const uint32_t n = zezeReadNumbers(list, ids, TALVEX_ALARM_LINK_SWITCH_OUT_MAX);
      for (uint32_t i = 0; i < n; ++i) r.astSwitchOut[i].udwChlID = ids[i];
      r.dwSwitchOutNumber = static_cast<int32_t>(n);
    }
  }
  if (const cJSON *m = zezeMember(rule, "LinkMonitorInfo"); m != nullptr) {
    zezeRead(m, kRuleMonitor, r);
    // The device spells the member with a double r.
    if (const cJSON *list = zezeMember(m, "MonitorrChlInfo"); list != nullptr) {
      r.dwMonitorChlNumber =
          readItems(list, kMonitor, r.astMonitorChlInfo, TALVEX_ALARM_LINK_MONITOR_MAX);
    }
  }
  if (const cJSON *list = zezeMember(rule, "LinkTvwallTask"); list != nullptr)
    r.dwTvwallTaskNumber =
        readItems(list, kTask, r.astTvwallTask, TALVEX_ALARM_LINK_TVWALL_TASK_MAX);
  zezeRead(rule, kRuleSound, r);
}

void readLink(const cJSON *item, tagstTALVEXAlarmLinkInfo &link) {
  zezeRead(item, kLink, link);
  if (const cJSON *srcs = zezeMember(item, "AlarmSrcInfo"); cJSON_IsArray(srcs)) {
    if (const cJSON *src = srcs->child; src != nullptr) {
      tagstTALVEXAlarmSrcInfo &s = link.astAlarmSrcInfo[0];
      s.dwAlarmType = static_cast<int32_t>(alarmCode(src, "AlarmType", convertAlarmNameToType));
      s.dwAlarmSubType =
          static_cast<int32_t>(alarmCode(src, "AlarmSubType", convertAlarmSubNameToType));
      zezeRead(src, kSrcId, s);
    }
  }
  if (const cJSON *rule = zezeMember(item, "LinkRuleInfo"); rule != nullptr) {
    readLinkRule(rule, link.stLinkRuleInfo);
  }
}

int32_t linksSent(const tagstTALVEXAlarmPlanDetailInfo &p) {
  return std::clamp(p.dwLinkInfoNumber, 0, TALVEX_ALARM_PLAN_LINK_MAX);
}

bool sendsSource(const tagstTALVEXAlarmLinkInfo &link) { return link.dwAlarmSrcNumber >= 1; }

// Every source a plan sends must name its alarm type and sub-type: a
// trigger the device cannot read would store a plan that never fires.
bool sourcesNamed(const char *fn, const tagstTALVEXAlarmPlanDetailInfo &p, const char *typeLine,
                  const char *subLine) {
  for (int32_t i = 0; i < linksSent(p); ++i) {
    if (!sendsSource(p.astLinkInfos[i])) continue;
    const tagstTALVEXAlarmSrcInfo &s = p.astLinkInfos[i].astAlarmSrcInfo[0];
    std::string name;
    if (convertAlarmTypeToName(s.dwAlarmType, name) != 0) {
      SDK_LOG_AS(4, fn, "%s", typeLine);
      return false;
    }
    if (convertAlarmSubTypeToName(s.dwAlarmSubType, name) != 0) {
      SDK_LOG_AS(4, fn, "%s", subLine);
      return false;
    }
  }
  return true;
}

// The rule as it is sent: each block only when its count is 1 or more, its
// list cut to the record's array; the wall tasks always.
constexpr ZezeField kRuleTypeFields[] = {ZEZE_FIELD(Rule, dwLinkType, "LinkType", Int32)};
constexpr ZezeTable kRuleType{kRuleTypeFields, sizeof(Rule)};
constexpr ZezeField kPresetBlockFields[] = {
    ZEZE_FIELD(Rule, dwPresetInfoNumber, "PresetInfoNumber", Int32),
    ZEZE_LIST(Rule, astPresetInfo, dwPresetInfoNumber, "PresetInfo", nullptr, kPreset),
};
constexpr ZezeTable kPresetBlock{kPresetBlockFields, sizeof(Rule)};
constexpr ZezeField kRulePresetsFields[] = {ZEZE_INLINE(Rule, "LinkPresetInfo", kPresetBlock)};
constexpr ZezeTable kRulePresets{kRulePresetsFields, sizeof(Rule)};
struct SwitchOuts {
  uint32_t ids[TALVEX_ALARM_LINK_SWITCH_OUT_MAX];
  uint32_t count;
};
constexpr ZezeField kSwitchIdsFields[] = {
    ZEZE_NUMBERS(SwitchOuts, ids, count, "ChlIDs", nullptr),
};
constexpr ZezeTable kSwitchIds{kSwitchIdsFields, sizeof(SwitchOuts)};
constexpr ZezeField kRuleSwitchOutsFields[] = {
    ZEZE_INLINE(SwitchOuts, "LinkSwitchOutInfo", kSwitchIds),
};
constexpr ZezeTable kRuleSwitchOuts{kRuleSwitchOutsFields, sizeof(SwitchOuts)};
// The monitors as sent: the count as given, the switch as JSON true or
// false, the list cut to the record's array.
constexpr ZezeField kMonitorBlockFields[] = {
    ZEZE_FIELD(Rule, dwMonitorChlNumber, "MonitorChlNumber", Int32),
    ZEZE_FIELD(Rule, bIsMonitorLinkScr, "IsMonitorLinkScr", Bool),
    ZEZE_LIST(Rule, astMonitorChlInfo, dwMonitorChlNumber, "MonitorrChlInfo", nullptr, kMonitor),
};
constexpr ZezeTable kMonitorBlock{kMonitorBlockFields, sizeof(Rule)};
constexpr ZezeField kRuleMonitorsFields[] = {ZEZE_INLINE(Rule, "LinkMonitorInfo", kMonitorBlock)};
constexpr ZezeTable kRuleMonitors{kRuleMonitorsFields, sizeof(Rule)};

// A sent source: its alarm type and sub-type by name. No name of the tables
// is this long.
struct SourceBody {
  char type[256];
  char sub[256];
  int32_t id;
};
constexpr ZezeField kSourceBodyFields[] = {
    ZEZE_FIELD(SourceBody, type, "AlarmType", Text),
    ZEZE_FIELD(SourceBody, sub, "AlarmSubType", Text),
    ZEZE_FIELD(SourceBody, id, "AlarmSrcID", Int32),
};
constexpr ZezeTable kSourceBody{kSourceBodyFields, sizeof(SourceBody)};
// The plan's members before its links; the switch goes out as JSON true or
// false.
constexpr ZezeField kPlanHeadFields[] = {
    ZEZE_FIELD(Detail, dwPlanType, "PlanType", Int32),
    ZEZE_FIELD(Detail, szName, "Name", Text),
    ZEZE_FIELD(Detail, dwTimeTemplateID, "TimeTemplateID", Int32),
    ZEZE_FIELD(Detail, szDesc, "Desc", Text),
    ZEZE_FIELD(Detail, bEnable, "Enable", Bool),
    ZEZE_FIELD(Detail, dwLinkInfoNumber, "LinkInfoNumber", Int32),
};
constexpr ZezeTable kPlanHead{kPlanHeadFields, sizeof(Detail)};
constexpr ZezeField kSourceCountFields[] = {
    ZEZE_FIELD(Link, dwAlarmSrcNumber, "AlarmSrcNumber", Int32),
};
constexpr ZezeTable kSourceCount{kSourceCountFields, sizeof(Link)};

cJSON *linkRuleObject(const tagstTALVEXAlarmLinkRuleInfo &r) {
  cJSON *rule = zezeWrite(kRuleType, r);
  if (r.dwPresetInfoNumber >= 1) zezeWriteFields(rule, kRulePresets, &r);
  if (r.dwSwitchOutNumber >= 1) {
    SwitchOuts outs{};
    outs.count =
        static_cast<uint32_t>(std::min(r.dwSwitchOutNumber, TALVEX_ALARM_LINK_SWITCH_OUT_MAX));
    for (uint32_t i = 0; i < outs.count; ++i) outs.ids[i] = r.astSwitchOut[i].udwChlID;
    zezeWriteFields(rule, kRuleSwitchOuts, &outs);
  }
  if (r.dwMonitorChlNumber >= 1) zezeWriteFields(rule, kRuleMonitors, &r);
  const int32_t tasks = std::clamp(r.dwTvwallTaskNumber, 0, TALVEX_ALARM_LINK_TVWALL_TASK_MAX);
  zezeAttach(rule, "LinkTvwallTask",
             zezeWriteArray(kTask, r.astTvwallTask, static_cast<uint32_t>(tasks)));
  zezeWriteFields(rule, kRuleSound, &r);
  return rule;
}

// The body of addAlarmPlan and modifyAlarmPlan; every source is known to
// have names (sourcesNamed).
std::string planBody(const tagstTALVEXAlarmPlanDetailInfo &p) {
  cJSON *body = zezeWrite(kPlanHead, p);
  const uint32_t sent = static_cast<uint32_t>(linksSent(p));
  cJSON *links = zezeWriteArray(kSourceCount, p.astLinkInfos, sent);
  zezeAttach(body, "LinkInfos", links);
  uint32_t i = 0;
  for (cJSON *link = links->child; link != nullptr && i < sent; link = link->next, ++i) {
    const tagstTALVEXAlarmLinkInfo &l = p.astLinkInfos[i];
    SourceBody src{};
    if (sendsSource(l)) {
      const tagstTALVEXAlarmSrcInfo &s = l.astAlarmSrcInfo[0];
      std::string type, sub;
      convertAlarmTypeToName(s.dwAlarmType, type);
      convertAlarmSubTypeToName(s.dwAlarmSubType, sub);
      copyField(src.type, type);
      copyField(src.sub, sub);
      src.id = s.dwAlarmSrcID;
    }
    zezeAttach(link, "AlarmSrcInfo", zezeWriteArray(kSourceBody, &src, sendsSource(l) ? 1 : 0));
    zezeAttach(link, "LinkRuleInfo", linkRuleObject(l.stLinkRuleInfo));
  }
  return zezePrint(body);
}

void getTimeDurationList(const cJSON *range, const char *day, tagstTALVEXTimeDurationList &list) {
  const cJSON *spans = zezeMember(range, day);
  if (spans == nullptr) {
    list.dwNum = 0;
    SDK_LOG_AS(4, "getTimeDurationList", "Time duration list null");
    return;
  }
  list.dwNum = readItems(spans, kDuration, list.astDurations, kDaySpanMax);
}

void getHolidayTimeInfo(const cJSON *item, const char *member, tagstTALVEXHolidayTime &t) {
  const cJSON *date = zezeMember(item, member);
  if (date == nullptr) return;
  zezeRead(date, kHolidayTime, t);
}

}  // namespace

// ---- alarm plans ------------------------------------------------------------------

int32_t CUnfiledZEZE::getAlarmPlanInfoList(int32_t dwPlanType,
                                           std::list<tagstTALVEXAlarmPlanInfo> &lstPlanInfo) {
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Plan/AlarmPlans?PlanType=%d", dwPlanType),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  Number number{};
  zezeRead(reply.data, kNumber, number);
  if (number.value <= 0) {
    SDK_LOG(4, "GetAlarmPlanInfoList faild, no result, url");
    return kZezeNoResult;
  }
  return zezeReadList(
      __func__, reply.data,
      {"AlarmPlans", kZezeJsonError, "GetAlarmPlanInfoList, Alarm plan Data is NULL", kZezeNoResult,
       "GetAlarmPlanInfoList, Get empty alarm plan list, url ", "Number"},
      lstPlanInfo, zezeTableFill<Plan>(kPlanTable));
}

int32_t CUnfiledZEZE::getAlarmPlanDetailInfo(int32_t dwPlanID,
                                             tagstTALVEXAlarmPlanDetailInfo *pstPlanInfo) {
  if (pstPlanInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Plan/AlarmPlans/%d", dwPlanID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXAlarmPlanDetailInfo &p = *pstPlanInfo;
  zezeRead(reply.data, kDetail, p);
  const cJSON *links = zezeMember(reply.data, "LinkInfos");
  if (links == nullptr) {
    SDK_LOG(4, "GetAlarmPlanDetailInfo, Link Info info is NULL, url ");
    return kZezeJsonError;
  }
  eachItem(links, TALVEX_ALARM_PLAN_LINK_MAX,
           [&](const cJSON *e, int32_t i) { readLink(e, p.astLinkInfos[i]); });
  return kZezeOk;
}

int32_t CUnfiledZEZE::addAlarmPlan(tagstTALVEXAlarmPlanDetailInfo *pstPlanInfo,
                                   uint32_t *pudwPlanID) {
  if (pstPlanInfo == nullptr) return kZezeInvalidParam;
  if (!sourcesNamed(__func__, *pstPlanInfo, "addAlarmPlan, convert plan alarm type to string fail",
                    "addAlarmPlan, convert plan alarm sub type to string fail")) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Plan/AlarmPlans",
                          planBody(*pstPlanInfo), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr && pudwPlanID != nullptr) {
    *pudwPlanID = zezeCreatedID(reply);
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::modifyAlarmPlan(tagstTALVEXAlarmPlanDetailInfo *pstPlanInfo) {
  if (pstPlanInfo == nullptr) return kZezeInvalidParam;
  if (!sourcesNamed(__func__, *pstPlanInfo,
                    "modifyAlarmPlan, convert play alarm type to string fail",
                    "modifyAlarmPlan, convert play alarm sub type to string fail")) {
    return kZezeInvalidParam;
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/Plan/AlarmPlans/%d?PlanType=%d",
                                    pstPlanInfo->dwPlanID, pstPlanInfo->dwPlanType),
                         planBody(*pstPlanInfo), kZezePathShort});
}

int32_t CUnfiledZEZE::deleteAlarmPlan(int32_t dwPlanType,
                                      tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/Plan/PlanDelete", "PlanIDs", nullptr,
                       [&](cJSON *body) {
                         const PlanSwitch extra{0, dwPlanType};
                         zezeWriteFields(body, kPlanType, &extra);
                       },
                       "DeleteAlarmPlan, Result Data is NULL", true},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::enabledAlarmPlan(bool bEnabled, int32_t dwPlanType,
                                       tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Plan/PlanEnable", "PlanIDs", nullptr,
                       [&](cJSON *body) {
                         const PlanSwitch extra{bEnabled ? 1 : 0, dwPlanType};
                         zezeWriteFields(body, kPlanSwitch, &extra);
                       },
                       "EnabledAlarmPlan, Result Data is NULL"},
                      pstDeleteList);
}

// ---- time templates and holidays ------------------------------------------------------

int32_t CUnfiledZEZE::getTimeTemplateList(int32_t dwTemplateType,
                                          tagstTALVEXTimeTemplateList *pstTemplateList) {
  if (pstTemplateList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__,
       ZezeVerb::Get,
       formatText("/ZEZE/V1.0/Plan/TimeTemplate/TimeTemplates?TemplateType=%d", dwTemplateType),
       {},
       kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXTimeTemplateList &list = *pstTemplateList;
  // The count tells a reader how many entries hold a template: the device's
  // "Number" may say more than the list carries or the record holds.
  list.dwNumber = 0;
  const cJSON *templates = zezeMember(reply.data, "TimeTemplates");
  if (templates == nullptr) {
    SDK_LOG(4, "GetTimeTemplateList, Template Data is NULL");
    return kZezeJsonError;
  }
  list.dwNumber = readItems(templates, kTemplateBrief, list.astTemplates, kTemplateMax);
  if (list.dwNumber == 0) {
    SDK_LOG(4, "GetTimeTemplateList, Get empty template list");
    return kZezeNoResult;
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::getTimeTemplateInfo(int32_t dwTemplateID,
                                          tagstTALVEXTimeTemplateInfo *pstTemplateInfo) {
  if (pstTemplateInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Plan/TimeTemplate/%d", dwTemplateID),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXTimeTemplateInfo &t = *pstTemplateInfo;
  zezeRead(reply.data, kTemplate, t);
  const cJSON *range = zezeMember(reply.data, "TimeRange");
  if (range == nullptr) return kZezeBadReply;
  static constexpr const char *kDays[8] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday",    "Holiday"};
  t.dwDayNum = 8;
  for (int i = 0; i < 8; ++i) getTimeDurationList(range, kDays[i], t.astDays[i]);
  return kZezeOk;
}

int32_t CUnfiledZEZE::getHolidayInfoList(tagstTALVEXHolidayInfoList *pstHolidayList) {
  if (pstHolidayList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Plan/Holiday/HolidayInfos", {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  tagstTALVEXHolidayInfoList &list = *pstHolidayList;
  // As for the templates: the count is the number of entries filled.
  list.dwNum = 0;
  const cJSON *holidays = zezeMember(reply.data, "HolidayInfos");
  if (holidays == nullptr) return kZezeBadReply;
  list.dwNum = eachItem(holidays, kHolidayMax, [&](const cJSON *e, int32_t i) {
    tagstTALVEXHolidayInfo &h = list.astHolidays[i];
    zezeRead(e, kHoliday, h);
    getHolidayTimeInfo(e, "BeginTime", h.stBeginTime);
    getHolidayTimeInfo(e, "EndTime", h.stEndTime);
  });
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeAlarmPlans() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPlanTable", &kPlanTable},
      {"kDetail", &kDetail},
      {"kLink", &kLink},
      {"kSrcId", &kSrcId},
      {"kRuleHead", &kRuleHead},
      {"kRuleMonitor", &kRuleMonitor},
      {"kRuleSound", &kRuleSound},
      {"kPreset", &kPreset},
      {"kMonitor", &kMonitor},
      {"kTask", &kTask},
      {"kTemplateBrief", &kTemplateBrief},
      {"kTemplate", &kTemplate},
      {"kDuration", &kDuration},
      {"kHolidayTime", &kHolidayTime},
      {"kHoliday", &kHoliday},
      {"kPlanType", &kPlanType},
      {"kPlanSwitch", &kPlanSwitch},
      {"kNumber", &kNumber},
      {"kRuleType", &kRuleType},
      {"kPresetBlock", &kPresetBlock},
      {"kRulePresets", &kRulePresets},
      {"kSwitchIds", &kSwitchIds},
      {"kRuleSwitchOuts", &kRuleSwitchOuts},
      {"kMonitorBlock", &kMonitorBlock},
      {"kRuleMonitors", &kRuleMonitors},
      {"kSourceBody", &kSourceBody},
      {"kPlanHead", &kPlanHead},
      {"kSourceCount", &kSourceCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
