// Change stamps of a library's persons and the libraries' time templates:
// a caller keeps its copy in step by comparing the stamps.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_people_lib_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/people_lib_zeze.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

std::string templatePath(uint32_t id) {
  return formatText("/ZEZE/V1.0/PeopleLibraries/TimeTemplates/%u", id);
}

// The device's count, but never more than the record has room for: a caller
// walks the record's array by it.
uint32_t countWithin(uint32_t declared, uint32_t room) { return std::min(declared, room); }

// Reads the first min(count, elements, room) sections; the count stays, held
// to the room.
void readSections(const cJSON *owner, uint32_t &count, tagTALVEXLibTimeSection *sections,
                  uint32_t room) {
  count = countWithin(count, room);
  const cJSON *list = cJSON_GetObjectItem(owner, "TimeSectionInfos");
  const uint32_t n = boundedCount(count, arrayLength(list), room);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? list->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    GetString(e, "Begin", sections[i].szBegin, sizeof sections[i].szBegin);
    GetString(e, "End", sections[i].szEnd, sizeof sections[i].szEnd);
    GetUINT32(e, "ArmingType", sections[i].udwArmingType);
  }
}

cJSON *sectionArray(const tagTALVEXLibTimeSection *sections, uint32_t n) {
  cJSON *list = cJSON_CreateArray();
  for (uint32_t i = 0; i < n; ++i) {
    cJSON *e = cJSON_CreateObject();
    cJSON_AddStringToObject(e, "Begin", libText(sections[i].szBegin).c_str());
    cJSON_AddStringToObject(e, "End", libText(sections[i].szEnd).c_str());
    cJSON_AddNumberToObject(e, "ArmingType", sections[i].udwArmingType);
    cJSON_AddItemToArray(list, e);
  }
  return list;
}

// The written template: every count capped at what its array holds, and
// exactly that many objects follow it.
std::string templateBody(const tagTALVEXLibTimeTemplate &t) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", t.udwID);
  cJSON_AddStringToObject(body, "Name", libText(t.szName).c_str());
  cJSON_AddNumberToObject(body, "LastChange", t.udwLastChange);
  cJSON *week = cJSON_AddObjectToObject(body, "WeekPlan");
  cJSON_AddNumberToObject(week, "Enabled", t.bWeekPlanEnabled ? 1 : 0);
  const uint32_t days = std::min<uint32_t>(t.udwDayNum, TALVEX_MAX_LIB_TEMPLATE_DAYS);
  cJSON_AddNumberToObject(week, "Num", days);
  cJSON *dayList = cJSON_AddArrayToObject(week, "Days");
  for (uint32_t i = 0; i < days; ++i) {
    const tagTALVEXLibTemplateDay &d = t.stDays[i];
    const uint32_t n = std::min<uint32_t>(d.udwNum, TALVEX_MAX_LIB_DAY_SECTIONS);
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "ID", d.udwID);
    cJSON_AddNumberToObject(e, "Num", n);
    cJSON_AddItemToObject(e, "TimeSectionInfos", sectionArray(d.stSections, n));
    cJSON_AddItemToArray(dayList, e);
  }
  cJSON *exc = cJSON_AddObjectToObject(body, "Exception");
  cJSON_AddNumberToObject(exc, "Enabled", t.bExceptionEnabled ? 1 : 0);
  const uint32_t excDays = std::min<uint32_t>(t.udwExceptionNum, TALVEX_MAX_LIB_EXCEPTION_DAYS);
  cJSON_AddNumberToObject(exc, "Num", excDays);
  cJSON *excList = cJSON_AddArrayToObject(exc, "ExceptionDays");
  for (uint32_t i = 0; i < excDays; ++i) {
    const tagTALVEXLibExceptionDay &d = t.stExceptionDays[i];
    const uint32_t n = std::min<uint32_t>(d.udwNum, TALVEX_MAX_LIB_EXCEPTION_SECTIONS);
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "ID", d.udwID);
    cJSON_AddNumberToObject(e, "Enabled", d.bEnabled ? 1 : 0);
    cJSON_AddStringToObject(e, "Date", libText(d.szDate).c_str());
    cJSON_AddNumberToObject(e, "Num", n);
    cJSON_AddItemToObject(e, "TimeSectionInfos", sectionArray(d.stSections, n));
    cJSON_AddItemToArray(excList, e);
  }
  return zezePrint(body);
}

}  // namespace

int32_t CPeopleLibZEZE::queryPersonUpdateList(uint32_t udwLibID,
                                              tagTALVEXPersonUpdatePaging *pstPaging,
                                              tagTALVEXPersonUpdateList *pstUpdatePage) {
  if (pstPaging == nullptr || pstUpdatePage == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Limit", pstPaging->udwLimit);
  cJSON_AddNumberToObject(body, "Offset", pstPaging->udwOffset);
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post,
               formatText("/ZEZE/V1.0/PeopleLibraries/%u/UpdateTime", udwLibID), zezePrint(body)},
              reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXPersonUpdateList &page = *pstUpdatePage;
  GetUINT32(reply.data, "Total", page.udwTotal);
  GetUINT32(reply.data, "Offset", page.udwOffset);
  GetUINT32(reply.data, "Num", page.udwNum);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "PersonList");
  if (list == nullptr) {
    SDK_LOG(4, "PersonList is NULL,url");
    return kZezeFailed;
  }
  const uint32_t n = boundedCount(page.udwNum, arrayLength(list), TALVEX_MAX_PERSON_UPDATES);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? list->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    GetUINT32(e, "PersonID", page.stPersonList[i].udwPersonID);
    GetUINT32(e, "LastChange", page.stPersonList[i].udwLastChange);
  }
  return kZezeOk;
}

int32_t CPeopleLibZEZE::queryPersonUpdateInfo(uint32_t udwLibID, uint32_t udwPersonID,
                                              tagTALVEXPersonUpdate *pstPersonUpdate) {
  if (pstPersonUpdate == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("/ZEZE/V1.0/PeopleLibraries/%u/UpdateTime?PersonID=%u", udwLibID, udwPersonID)},
      reply);
  if (rc != kZezeOk) return rc;
  GetBool(reply.data, "PersonExisted", pstPersonUpdate->bPersonExisted);
  GetUINT32(reply.data, "LastChange", pstPersonUpdate->udwLastChange);
  return kZezeOk;
}

int32_t CPeopleLibZEZE::getTimeTemplatesCfg(uint32_t udwTemplateID,
                                            tagTALVEXLibTimeTemplate *pstTimeTemplate) {
  if (pstTimeTemplate == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, templatePath(udwTemplateID)}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXLibTimeTemplate &t = *pstTimeTemplate;
  const cJSON *data = reply.data;
  GetUINT32(data, "ID", t.udwID);
  GetString(data, "Name", t.szName, sizeof t.szName);
  GetUINT32(data, "LastChange", t.udwLastChange);
  const cJSON *week = cJSON_GetObjectItem(data, "WeekPlan");
  if (week == nullptr) {
    SDK_LOG(4, "WeekPlan is NULL");
    return kZezeFailed;
  }
  GetBool(week, "Enabled", t.bWeekPlanEnabled);
  const cJSON *days = cJSON_GetObjectItem(week, "Days");
  if (days == nullptr) {
    SDK_LOG(4, "Days is NULL");
    return kZezeFailed;
  }
  GetUINT32(week, "Num", t.udwDayNum);
  t.udwDayNum = countWithin(t.udwDayNum, TALVEX_MAX_LIB_TEMPLATE_DAYS);
  const uint32_t n = boundedCount(t.udwDayNum, arrayLength(days), TALVEX_MAX_LIB_TEMPLATE_DAYS);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? days->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXLibTemplateDay &d = t.stDays[i];
    GetUINT32(e, "ID", d.udwID);
    GetUINT32(e, "Num", d.udwNum);
    readSections(e, d.udwNum, d.stSections, TALVEX_MAX_LIB_DAY_SECTIONS);
  }
  const cJSON *exc = cJSON_GetObjectItem(data, "Exception");
  if (exc == nullptr) {
    SDK_LOG(4, "Exception is NULL");
    return kZezeFailed;
  }
  GetBool(exc, "Enabled", t.bExceptionEnabled);
  const cJSON *excDays = cJSON_GetObjectItem(exc, "ExceptionDays");
  if (excDays == nullptr) {
    SDK_LOG(4, "ExceptionDays is NULL");
    return kZezeFailed;
  }
  GetUINT32(exc, "Num", t.udwExceptionNum);
  t.udwExceptionNum = countWithin(t.udwExceptionNum, TALVEX_MAX_LIB_EXCEPTION_DAYS);
  const uint32_t m =
      boundedCount(t.udwExceptionNum, arrayLength(excDays), TALVEX_MAX_LIB_EXCEPTION_DAYS);
  i = 0;
  for (const cJSON *e = m > 0 ? excDays->child : nullptr; e != nullptr && i < m; e = e->next, ++i) {
    tagTALVEXLibExceptionDay &d = t.stExceptionDays[i];
    GetUINT32(e, "ID", d.udwID);
    GetBool(e, "Enabled", d.bEnabled);
    GetString(e, "Date", d.szDate, sizeof d.szDate);
    GetUINT32(e, "Num", d.udwNum);
    readSections(e, d.udwNum, d.stSections, TALVEX_MAX_LIB_EXCEPTION_SECTIONS);
  }
  return kZezeOk;
}

int32_t CPeopleLibZEZE::modifyTimeTemplatesCfg(uint32_t udwTemplateID,
                                               tagTALVEXLibTimeTemplate *pstTimeTemplate) {
  if (pstTimeTemplate == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, templatePath(udwTemplateID),
                         templateBody(*pstTimeTemplate)});
}

int32_t CPeopleLibZEZE::addTimeTemplatesCfg(uint32_t udwTemplateID,
                                            tagTALVEXLibTimeTemplate *pstTimeTemplate) {
  if (pstTimeTemplate == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Post, templatePath(udwTemplateID),
                         templateBody(*pstTimeTemplate)});
}

int32_t CPeopleLibZEZE::deleteTimeTemplatesCfg(uint32_t udwTemplateID) {
  CZezeReply reply;
  return zezeDeleteByHeader(templatePath(udwTemplateID), reply);
}

int32_t CPeopleLibZEZE::getTimeTemplateUpdateList(tagTALVEXTimeTemplateUpdateList *pstUpdateList) {
  if (pstUpdateList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/PeopleLibraries/TimeTemplates/UpdateTime"},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Num", pstUpdateList->udwNum);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "List");
  if (list == nullptr) {
    SDK_LOG(4, "List is null,");
    return kZezeFailed;
  }
  const uint32_t n =
      boundedCount(pstUpdateList->udwNum, arrayLength(list), TALVEX_MAX_TEMPLATE_UPDATES);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? list->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    GetUINT32(e, "ID", pstUpdateList->stList[i].udwID);
    GetUINT32(e, "LastChange", pstUpdateList->stList[i].udwLastChange);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
