// The platform's alarm plans (alarm sources tied to linked actions within a
// time template), its time templates and its holidays.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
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

std::string text(const char *field, size_t size) {
  return std::string(field, strnlen(field, size));
}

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
  if (GetStdString(src, member, name) != 0) return kUnknownAlarmCode;
  return convert(name);
}

void readLinkRule(const cJSON *rule, tagstTALVEXAlarmLinkRuleInfo &r) {
  GetINT32(rule, "LinkType", r.dwLinkType);
  GetINT32(rule, "PresetInfoNumber", r.dwPresetInfoNumber);
  if (const cJSON *p = cJSON_GetObjectItem(rule, "LinkPresetInfo"); p != nullptr) {
    if (const cJSON *list = cJSON_GetObjectItem(p, "PresetInfo"); list != nullptr) {
      r.dwPresetInfoNumber =
          eachItem(list, TALVEX_ALARM_LINK_PRESET_MAX, [&](const cJSON *e, int32_t i) {
            GetINT32(e, "ChlID", r.astPresetInfo[i].dwChlID);
            GetINT32(e, "PresetID", r.astPresetInfo[i].dwPresetID);
          });
    }
  }
  if (const cJSON *s = cJSON_GetObjectItem(rule, "LinkSwitchOutInfo"); s != nullptr) {
    if (const cJSON *list = cJSON_GetObjectItem(s, "ChlIDs"); list != nullptr) {
      r.dwSwitchOutNumber = eachItem(
          list, TALVEX_ALARM_LINK_SWITCH_OUT_MAX,
          [&](const cJSON *e, int32_t i) { r.astSwitchOut[i].udwChlID = GetUINT32Value(e); });
    }
  }
  if (const cJSON *m = cJSON_GetObjectItem(rule, "LinkMonitorInfo"); m != nullptr) {
    GetINT32(m, "MonitorChlNumber", r.dwMonitorChlNumber);
    GetBool(m, "IsMonitorLinkScr", r.bIsMonitorLinkScr);
    // The device spells the member with a double r.
    if (const cJSON *list = cJSON_GetObjectItem(m, "MonitorrChlInfo"); list != nullptr) {
      r.dwMonitorChlNumber =
          eachItem(list, TALVEX_ALARM_LINK_MONITOR_MAX, [&](const cJSON *e, int32_t i) {
            GetINT32(e, "ChlID", r.astMonitorChlInfo[i].dwChlID);
            GetINT32(e, "MonitorDelayTime", r.astMonitorChlInfo[i].dwMonitorDelayTime);
          });
    }
  }
  if (const cJSON *list = cJSON_GetObjectItem(rule, "LinkTvwallTask"); list != nullptr) {
    r.dwTvwallTaskNumber =
        eachItem(list, TALVEX_ALARM_LINK_TVWALL_TASK_MAX, [&](const cJSON *e, int32_t i) {
          GetINT32(e, "TaskID", r.astTvwallTask[i].dwTaskID);
          GetINT32(e, "TaskDelayTime", r.astTvwallTask[i].dwTaskDelayTime);
        });
  }
  GetString(rule, "LinkSoundInfo", r.szLinkSoundInfo, sizeof r.szLinkSoundInfo);
}

void readLink(const cJSON *item, tagstTALVEXAlarmLinkInfo &link) {
  GetINT32(item, "LinkRuleID", link.dwLinkRuleID);
  GetINT32(item, "AlarmSrcNumber", link.dwAlarmSrcNumber);
  if (const cJSON *srcs = cJSON_GetObjectItem(item, "AlarmSrcInfo"); cJSON_IsArray(srcs)) {
    if (const cJSON *src = srcs->child; src != nullptr) {
      tagstTALVEXAlarmSrcInfo &s = link.astAlarmSrcInfo[0];
      s.dwAlarmType = static_cast<int32_t>(alarmCode(src, "AlarmType", convertAlarmNameToType));
      s.dwAlarmSubType =
          static_cast<int32_t>(alarmCode(src, "AlarmSubType", convertAlarmSubNameToType));
      GetINT32(src, "AlarmSrcID", s.dwAlarmSrcID);
    }
  }
  if (const cJSON *rule = cJSON_GetObjectItem(item, "LinkRuleInfo"); rule != nullptr) {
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

cJSON *linkRuleObject(const tagstTALVEXAlarmLinkRuleInfo &r) {
  cJSON *rule = cJSON_CreateObject();
  cJSON_AddNumberToObject(rule, "LinkType", r.dwLinkType);
  if (r.dwPresetInfoNumber >= 1) {
    cJSON *p = cJSON_AddObjectToObject(rule, "LinkPresetInfo");
    cJSON_AddNumberToObject(p, "PresetInfoNumber", r.dwPresetInfoNumber);
    cJSON *list = cJSON_AddArrayToObject(p, "PresetInfo");
    for (int32_t i = 0; i < std::min(r.dwPresetInfoNumber, TALVEX_ALARM_LINK_PRESET_MAX); ++i) {
      cJSON *e = cJSON_CreateObject();
      cJSON_AddNumberToObject(e, "ChlID", r.astPresetInfo[i].dwChlID);
      cJSON_AddNumberToObject(e, "PresetID", r.astPresetInfo[i].dwPresetID);
      cJSON_AddItemToArray(list, e);
    }
  }
  if (r.dwSwitchOutNumber >= 1) {
    cJSON *s = cJSON_AddObjectToObject(rule, "LinkSwitchOutInfo");
    cJSON *list = cJSON_AddArrayToObject(s, "ChlIDs");
    for (int32_t i = 0; i < std::min(r.dwSwitchOutNumber, TALVEX_ALARM_LINK_SWITCH_OUT_MAX); ++i) {
      cJSON_AddItemToArray(list, cJSON_CreateNumber(r.astSwitchOut[i].udwChlID));
    }
  }
  if (r.dwMonitorChlNumber >= 1) {
    cJSON *m = cJSON_AddObjectToObject(rule, "LinkMonitorInfo");
    cJSON_AddNumberToObject(m, "MonitorChlNumber", r.dwMonitorChlNumber);
    cJSON_AddBoolToObject(m, "IsMonitorLinkScr", r.bIsMonitorLinkScr);
    cJSON *list = cJSON_AddArrayToObject(m, "MonitorrChlInfo");
    for (int32_t i = 0; i < std::min(r.dwMonitorChlNumber, TALVEX_ALARM_LINK_MONITOR_MAX); ++i) {
      cJSON *e = cJSON_CreateObject();
      cJSON_AddNumberToObject(e, "ChlID", r.astMonitorChlInfo[i].dwChlID);
      cJSON_AddNumberToObject(e, "MonitorDelayTime", r.astMonitorChlInfo[i].dwMonitorDelayTime);
      cJSON_AddItemToArray(list, e);
    }
  }
  cJSON *tasks = cJSON_AddArrayToObject(rule, "LinkTvwallTask");
  for (int32_t i = 0; i < std::min(r.dwTvwallTaskNumber, TALVEX_ALARM_LINK_TVWALL_TASK_MAX); ++i) {
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "TaskID", r.astTvwallTask[i].dwTaskID);
    cJSON_AddNumberToObject(e, "TaskDelayTime", r.astTvwallTask[i].dwTaskDelayTime);
    cJSON_AddItemToArray(tasks, e);
  }
  cJSON_AddStringToObject(rule, "LinkSoundInfo",
                          text(r.szLinkSoundInfo, sizeof r.szLinkSoundInfo).c_str());
  return rule;
}

// The body of addAlarmPlan and modifyAlarmPlan; every source is known to
// have names (sourcesNamed).
std::string planBody(const tagstTALVEXAlarmPlanDetailInfo &p) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "PlanType", p.dwPlanType);
  cJSON_AddStringToObject(body, "Name", text(p.szName, sizeof p.szName).c_str());
  cJSON_AddNumberToObject(body, "TimeTemplateID", p.dwTimeTemplateID);
  cJSON_AddStringToObject(body, "Desc", text(p.szDesc, sizeof p.szDesc).c_str());
  cJSON_AddBoolToObject(body, "Enable", p.bEnable);
  cJSON_AddNumberToObject(body, "LinkInfoNumber", p.dwLinkInfoNumber);
  cJSON *links = cJSON_AddArrayToObject(body, "LinkInfos");
  for (int32_t i = 0; i < linksSent(p); ++i) {
    const tagstTALVEXAlarmLinkInfo &l = p.astLinkInfos[i];
    cJSON *link = cJSON_CreateObject();
    cJSON_AddNumberToObject(link, "AlarmSrcNumber", l.dwAlarmSrcNumber);
    cJSON *srcs = cJSON_AddArrayToObject(link, "AlarmSrcInfo");
    if (sendsSource(l)) {
      const tagstTALVEXAlarmSrcInfo &s = l.astAlarmSrcInfo[0];
      std::string type, sub;
      convertAlarmTypeToName(s.dwAlarmType, type);
      convertAlarmSubTypeToName(s.dwAlarmSubType, sub);
      cJSON *src = cJSON_CreateObject();
      cJSON_AddStringToObject(src, "AlarmType", type.c_str());
      cJSON_AddStringToObject(src, "AlarmSubType", sub.c_str());
      cJSON_AddNumberToObject(src, "AlarmSrcID", s.dwAlarmSrcID);
      cJSON_AddItemToArray(srcs, src);
    }
    cJSON_AddItemToObject(link, "LinkRuleInfo", linkRuleObject(l.stLinkRuleInfo));
    cJSON_AddItemToArray(links, link);
  }
  return zezePrint(body);
}

void getTimeDurationList(const cJSON *range, const char *day, tagstTALVEXTimeDurationList &list) {
  const cJSON *spans = cJSON_GetObjectItem(range, day);
  if (spans == nullptr) {
    list.dwNum = 0;
    SDK_LOG_AS(4, "getTimeDurationList", "Time duration list null");
    return;
  }
  list.dwNum = eachItem(spans, kDaySpanMax, [&](const cJSON *e, int32_t i) {
    tagstTALVEXTimeDuration &d = list.astDurations[i];
    GetINT64(e, "StartTime", d.ddwStartTime);
    GetINT64(e, "EndTime", d.ddwEndTime);
    GetINT32(e, "Type", d.dwType);
  });
}

void getHolidayTimeInfo(const cJSON *item, const char *member, tagstTALVEXHolidayTime &t) {
  const cJSON *date = cJSON_GetObjectItem(item, member);
  if (date == nullptr) return;
  GetINT32(date, "Year", t.dwYear);
  GetINT32(date, "Month", t.dwMonth);
  GetINT32(date, "Day", t.dwDay);
  GetINT32(date, "WeekofMonth", t.dwWeekofMonth);
  GetINT32(date, "WeekDay", t.dwWeekDay);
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
  int32_t number = 0;
  GetINT32(reply.data, "Number", number);
  if (number <= 0) {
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
  GetINT32(reply.data, "PlanType", p.dwPlanType);
  GetINT32(reply.data, "PlanID", p.dwPlanID);
  GetINT32(reply.data, "TimeTemplateID", p.dwTimeTemplateID);
  GetINT32(reply.data, "LinkInfoNumber", p.dwLinkInfoNumber);
  GetString(reply.data, "Name", p.szName, sizeof p.szName);
  GetString(reply.data, "Desc", p.szDesc, sizeof p.szDesc);
  GetBool(reply.data, "Enable", p.bEnable);
  const cJSON *links = cJSON_GetObjectItem(reply.data, "LinkInfos");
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
    *pudwPlanID = GetUINT32Value(reply.created);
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
                       [&](cJSON *body) { cJSON_AddNumberToObject(body, "PlanType", dwPlanType); },
                       "DeleteAlarmPlan, Result Data is NULL", true},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::enabledAlarmPlan(bool bEnabled, int32_t dwPlanType,
                                       tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Plan/PlanEnable", "PlanIDs", nullptr,
                       [&](cJSON *body) {
                         cJSON_AddNumberToObject(body, "Enable", bEnabled ? 1 : 0);
                         cJSON_AddNumberToObject(body, "PlanType", dwPlanType);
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
  const cJSON *templates = cJSON_GetObjectItem(reply.data, "TimeTemplates");
  if (templates == nullptr) {
    SDK_LOG(4, "GetTimeTemplateList, Template Data is NULL");
    return kZezeJsonError;
  }
  list.dwNumber = eachItem(templates, kTemplateMax, [&](const cJSON *e, int32_t i) {
    tagstTALVEXTimeTemplateBrief &t = list.astTemplates[i];
    GetINT32(e, "TemplateID", t.dwTemplateID);
    GetString(e, "Name", t.szName, sizeof t.szName);
    GetString(e, "Desc", t.szDesc, sizeof t.szDesc);
  });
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
  GetString(reply.data, "Name", t.szName, sizeof t.szName);
  GetString(reply.data, "Desc", t.szDesc, sizeof t.szDesc);
  GetINT32(reply.data, "TemplateType", t.dwTemplateType);
  const cJSON *range = cJSON_GetObjectItem(reply.data, "TimeRange");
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
  const cJSON *holidays = cJSON_GetObjectItem(reply.data, "HolidayInfos");
  if (holidays == nullptr) return kZezeBadReply;
  list.dwNum = eachItem(holidays, kHolidayMax, [&](const cJSON *e, int32_t i) {
    tagstTALVEXHolidayInfo &h = list.astHolidays[i];
    GetINT32(e, "HolidayID", h.dwHolidayID);
    GetINT32(e, "Status", h.dwStatus);
    GetINT32(e, "RepeatType", h.dwRepeatType);
    GetINT32(e, "HolidayType", h.dwHolidayType);
    GetString(e, "Name", h.szName, sizeof h.szName);
    getHolidayTimeInfo(e, "BeginTime", h.stBeginTime);
    getHolidayTimeInfo(e, "EndTime", h.stEndTime);
  });
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeAlarmPlans() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPlanTable", &kPlanTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
