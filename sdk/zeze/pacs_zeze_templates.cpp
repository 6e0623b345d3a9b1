// Access-control verification templates: a week plan of days, time sections
// and the verification modes of each section.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {

namespace {

constexpr VerifyPlanCaps kTemplateCaps{TALVEX_VERIFY_MAX_DAYS, TALVEX_VERIFY_MAX_SECTIONS,
                                       TALVEX_VERIFY_MAX_MODES};

std::string templatePath(uint32_t id) {
  char path[kZezePathLong];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/VerifyTemplates/%u", id);
  return path;
}

}  // namespace

int32_t readVerifyWeekPlan(const cJSON *weekPlan, const VerifyPlanCaps &caps, bool &enabled,
                           uint32_t &dayCount, tagTALVEXVerifyDayInfo *days, const char *function,
                           const std::string &path) {
  if (!cJSON_IsObject(weekPlan)) {
    SDK_LOG_AS(4, function, "WeekPlan is NULL,url: %s ", path.c_str());
    return kZezeFailed;
  }
  GetBool(weekPlan, "Enabled", enabled);
  const cJSON *dayList = cJSON_GetObjectItem(weekPlan, "Days");
  if (!cJSON_IsArray(dayList)) {
    SDK_LOG_AS(4, function, "Days is NULL,url: %s", path.c_str());
    return kZezeFailed;
  }
  // Only with the day list to bound it: the device's count alone could
  // claim more days than the caller's array holds.
  GetUINT32(weekPlan, "Num", dayCount);
  readBoundedList(
      dayList, dayCount, days, caps.days, [&caps](const cJSON *d, tagTALVEXVerifyDayInfo &day) {
        GetUINT32(d, "ID", day.udwID);
        day.udwNum = 0;
        GetUINT32(d, "Num", day.udwNum);
        readBoundedList(cJSON_GetObjectItem(d, "TimeSectionInfos"), day.udwNum, day.astTimeSection,
                        std::min<uint32_t>(caps.sections, TALVEX_VERIFY_MAX_SECTIONS),
                        [&caps](const cJSON *s, tagTALVEXVerifyTimeSection &sec) {
                          GetString(s, "Begin", sec.szBegin, sizeof sec.szBegin);
                          GetString(s, "End", sec.szEnd, sizeof sec.szEnd);
                          sec.udwVerifyModeNum = 0;
                          GetUINT32(s, "VerifyModeNum", sec.udwVerifyModeNum);
                          readBoundedList(
                              cJSON_GetObjectItem(s, "VerifyModeList"), sec.udwVerifyModeNum,
                              sec.audwVerifyModeList,
                              std::min<uint32_t>(caps.modes, TALVEX_VERIFY_MAX_MODES),
                              [](const cJSON *m, uint32_t &mode) { mode = GetUINT32Value(m); });
                        });
      });
  return 0;
}

cJSON *writeVerifyWeekPlan(bool enabled, uint32_t dayCount, const tagTALVEXVerifyDayInfo *days,
                           const VerifyPlanCaps &caps) {
  cJSON *plan = cJSON_CreateObject();
  cJSON_AddNumberToObject(plan, "Enabled", enabled ? 1 : 0);
  const uint32_t nDays = std::min(dayCount, caps.days);
  cJSON_AddNumberToObject(plan, "Num", nDays);
  cJSON *dayList = cJSON_AddArrayToObject(plan, "Days");
  for (uint32_t i = 0; i < nDays; ++i) {
    const tagTALVEXVerifyDayInfo &day = days[i];
    cJSON *d = cJSON_CreateObject();
    cJSON_AddNumberToObject(d, "ID", day.udwID);
    const uint32_t nSections =
        std::min({day.udwNum, caps.sections, static_cast<uint32_t>(TALVEX_VERIFY_MAX_SECTIONS)});
    cJSON_AddNumberToObject(d, "Num", nSections);
    cJSON *sections = cJSON_AddArrayToObject(d, "TimeSectionInfos");
    for (uint32_t j = 0; j < nSections; ++j) {
      const tagTALVEXVerifyTimeSection &sec = day.astTimeSection[j];
      cJSON *s = cJSON_CreateObject();
      cJSON_AddStringToObject(s, "Begin", pacsText(sec.szBegin).c_str());
      cJSON_AddStringToObject(s, "End", pacsText(sec.szEnd).c_str());
      cJSON_AddNumberToObject(s, "VerifyModeNum", sec.udwVerifyModeNum);
      cJSON *modes = cJSON_AddArrayToObject(s, "VerifyModeList");
      const uint32_t nModes = std::min(
          {sec.udwVerifyModeNum, caps.modes, static_cast<uint32_t>(TALVEX_VERIFY_MAX_MODES)});
      for (uint32_t k = 0; k < nModes; ++k)
        cJSON_AddItemToArray(modes, cJSON_CreateNumber(sec.audwVerifyModeList[k]));
      cJSON_AddItemToArray(sections, s);
    }
    cJSON_AddItemToArray(dayList, d);
  }
  return plan;
}

int32_t CPACSZEZE::getVerifyTemplateCfg(uint32_t udwTemplateID,
                                        tagTALVEXVerifyTemplateInfo *pstTemplate) {
  if (pstTemplate == nullptr) return kZezeInvalidParam;
  const std::string path = templatePath(udwTemplateID);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "ID", pstTemplate->udwID);
  GetString(reply.data, "Name", pstTemplate->szName, sizeof pstTemplate->szName);
  GetUINT32(reply.data, "LastChange", pstTemplate->udwLastChange);
  return readVerifyWeekPlan(cJSON_GetObjectItem(reply.data, "WeekPlan"), kTemplateCaps,
                            pstTemplate->bEnabled, pstTemplate->udwNum, pstTemplate->astDays,
                            __func__, path);
}

int32_t CPACSZEZE::modifyVerifyTemplateCfg(uint32_t udwTemplateID,
                                           tagTALVEXVerifyTemplateInfo *pstTemplate) {
  if (pstTemplate == nullptr) return kZezeInvalidParam;
  const tagTALVEXVerifyTemplateInfo &t = *pstTemplate;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", t.udwID);
  cJSON_AddStringToObject(body, "Name", pacsText(t.szName).c_str());
  cJSON_AddNumberToObject(body, "LastChange", t.udwLastChange);
  cJSON_AddItemToObject(body, "WeekPlan",
                        writeVerifyWeekPlan(t.bEnabled, t.udwNum, t.astDays, kTemplateCaps));
  return zezeRun(*this, {__func__, ZezeVerb::Put, templatePath(udwTemplateID), zezePrint(body)});
}

int32_t CPACSZEZE::getVerifyTmplBasicInfoList(tagTALVEXVerifyTmplBasicInfoList *pstTemplateList) {
  if (pstTemplateList == nullptr) return kZezeInvalidParam;
  // The count on entry is the room of the caller's array.
  const uint32_t room = pstTemplateList->pstList != nullptr ? pstTemplateList->udwNum : 0;
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/PACS/VerifyTemplates/BasicInfo"}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "List");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "get pJsList is NULL");
    pstTemplateList->udwNum = 0;
    return kZezeOk;
  }
  readBoundedList(list, num, pstTemplateList->pstList, room,
                  [](const cJSON *e, tagTALVEXVerifyTmplBasicInfo &b) {
                    GetUINT32(e, "ID", b.udwID);
                    GetString(e, "Name", b.szName, sizeof b.szName);
                    GetUINT32(e, "LastChange", b.udwLastChange);
                  });
  pstTemplateList->udwNum = num;
  return kZezeOk;
}

}  // namespace ns_RirIRE
