// Change stamps of a library's persons and the libraries' time templates:
// a caller keeps its copy in step by comparing the stamps.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_people_lib_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/people_lib_zeze.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// Get, modify, add and delete of a template take their path from here, so the four cannot drift
// apart and the verb tells them apart. An ID of 4 gives
// "/ZEZE/V1.0/PeopleLibraries/TimeTemplates/4", and %u keeps an ID above 2^31 positive.
std::string templatePath(uint32_t id) {
  return formatText("/ZEZE/V1.0/PeopleLibraries/TimeTemplates/%u", id);
}

// The device's count, but never more than the record has room for: a caller
// walks the record's array by it.
uint32_t countWithin(uint32_t declared, uint32_t room) { return std::min(declared, room); }

using Section = tagTALVEXLibTimeSection;
// Serves both directions: readSections reads by it, and kDay and kExceptionDay write their lists
// by it.
constexpr ZezeField kSectionFields[] = {
    ZEZE_FIELD(Section, szBegin, "Begin", Text),
    ZEZE_FIELD(Section, szEnd, "End", Text),
    ZEZE_FIELD(Section, udwArmingType, "ArmingType", UInt32),
};
constexpr ZezeTable kSection{kSectionFields, sizeof(Section)};

using Day = tagTALVEXLibTemplateDay;
// Used for reading. "Num" is a plain number here because getTimeTemplatesCfg takes the count first
// and then has readSections hold it to the room; kDay, with its list entry, is the counterpart for
// writing.
constexpr ZezeField kDayHeadFields[] = {
    ZEZE_FIELD(Day, udwID, "ID", UInt32),
    ZEZE_FIELD(Day, udwNum, "Num", UInt32),
};
constexpr ZezeTable kDayHead{kDayHeadFields, sizeof(Day)};
// Written: "Num" is the sections sent, at most what the day holds.
constexpr ZezeField kDayFields[] = {
    ZEZE_FIELD(Day, udwID, "ID", UInt32),
    ZEZE_LIST(Day, stSections, udwNum, "TimeSectionInfos", "Num", kSection),
};
constexpr ZezeTable kDay{kDayFields, sizeof(Day)};

using ExceptionDay = tagTALVEXLibExceptionDay;
// Apart from "Num" these members repeat those of kExceptionDayFields. A member added to one of the
// two tables has to go into the other as well, or it travels in one direction only.
constexpr ZezeField kExceptionDayHeadFields[] = {
    ZEZE_FIELD(ExceptionDay, udwID, "ID", UInt32),
    ZEZE_FIELD(ExceptionDay, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(ExceptionDay, szDate, "Date", Text),
    ZEZE_FIELD(ExceptionDay, udwNum, "Num", UInt32),
};
constexpr ZezeTable kExceptionDayHead{kExceptionDayHeadFields, sizeof(ExceptionDay)};
constexpr ZezeField kExceptionDayFields[] = {
    ZEZE_FIELD(ExceptionDay, udwID, "ID", UInt32),
    ZEZE_FIELD(ExceptionDay, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(ExceptionDay, szDate, "Date", Text),
    ZEZE_LIST(ExceptionDay, stSections, udwNum, "TimeSectionInfos", "Num", kSection),
};
constexpr ZezeTable kExceptionDay{kExceptionDayFields, sizeof(ExceptionDay)};

using Template = tagTALVEXLibTimeTemplate;
// The members outside the two plans. The plans are read object by object, since "WeekPlan" and
// "Exception" use the same names, "Enabled" and "Num", for different fields of one record.
constexpr ZezeField kTemplateTopFields[] = {
    ZEZE_FIELD(Template, udwID, "ID", UInt32),
    ZEZE_FIELD(Template, szName, "Name", Text),
    ZEZE_FIELD(Template, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kTemplateTop{kTemplateTopFields, sizeof(Template)};
// Kept apart from kWeekNum so that "Enabled" can be read before the check for "Days" and "Num"
// after it. Both are sized by Template although they read the "WeekPlan" object, because the
// record they write to is the whole template.
constexpr ZezeField kWeekEnabledFields[] = {
    ZEZE_FIELD(Template, bWeekPlanEnabled, "Enabled", Flag),
};
constexpr ZezeTable kWeekEnabled{kWeekEnabledFields, sizeof(Template)};
constexpr ZezeField kWeekNumFields[] = {
    ZEZE_FIELD(Template, udwDayNum, "Num", UInt32),
};
constexpr ZezeTable kWeekNum{kWeekNumFields, sizeof(Template)};
constexpr ZezeField kExceptionEnabledFields[] = {
    ZEZE_FIELD(Template, bExceptionEnabled, "Enabled", Flag),
};
constexpr ZezeTable kExceptionEnabled{kExceptionEnabledFields, sizeof(Template)};
constexpr ZezeField kExceptionNumFields[] = {
    ZEZE_FIELD(Template, udwExceptionNum, "Num", UInt32),
};
constexpr ZezeTable kExceptionNum{kExceptionNumFields, sizeof(Template)};
// The written template: every count capped at what its array holds, and
// exactly that many objects follow it.
constexpr ZezeField kWeekPlanFields[] = {
    ZEZE_FIELD(Template, bWeekPlanEnabled, "Enabled", Flag),
    ZEZE_LIST(Template, stDays, udwDayNum, "Days", "Num", kDay),
};
constexpr ZezeTable kWeekPlan{kWeekPlanFields, sizeof(Template)};
constexpr ZezeField kExceptionFields[] = {
    ZEZE_FIELD(Template, bExceptionEnabled, "Enabled", Flag),
    ZEZE_LIST(Template, stExceptionDays, udwExceptionNum, "ExceptionDays", "Num", kExceptionDay),
};
constexpr ZezeTable kException{kExceptionFields, sizeof(Template)};
// Add and modify both write by this table, and the members go out in this order. ZEZE_INLINE nests
// fields of the flat record under "WeekPlan" and "Exception", so the plans need no record of their
// own.
constexpr ZezeField kTemplateFields[] = {
    ZEZE_FIELD(Template, udwID, "ID", UInt32),
    ZEZE_FIELD(Template, szName, "Name", Text),
    ZEZE_FIELD(Template, udwLastChange, "LastChange", UInt32),
    ZEZE_INLINE(Template, "WeekPlan", kWeekPlan),
    ZEZE_INLINE(Template, "Exception", kException),
};
constexpr ZezeTable kTemplate{kTemplateFields, sizeof(Template)};

constexpr ZezeField kPagingFields[] = {
    ZEZE_FIELD(tagTALVEXPersonUpdatePaging, udwLimit, "Limit", UInt32),
    ZEZE_FIELD(tagTALVEXPersonUpdatePaging, udwOffset, "Offset", UInt32),
};
constexpr ZezeTable kPaging{kPagingFields, sizeof(tagTALVEXPersonUpdatePaging)};
using UpdatePage = tagTALVEXPersonUpdateList;
constexpr ZezeField kUpdatePageFields[] = {
    ZEZE_FIELD(UpdatePage, udwTotal, "Total", UInt32),
    ZEZE_FIELD(UpdatePage, udwOffset, "Offset", UInt32),
    ZEZE_FIELD(UpdatePage, udwNum, "Num", UInt32),
};
constexpr ZezeTable kUpdatePage{kUpdatePageFields, sizeof(UpdatePage)};
constexpr ZezeField kPersonStampFields[] = {
    ZEZE_FIELD(tagTALVEXPersonUpdateInfo, udwPersonID, "PersonID", UInt32),
    ZEZE_FIELD(tagTALVEXPersonUpdateInfo, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kPersonStamp{kPersonStampFields, sizeof(tagTALVEXPersonUpdateInfo)};
constexpr ZezeField kPersonUpdateFields[] = {
    ZEZE_FIELD(tagTALVEXPersonUpdate, bPersonExisted, "PersonExisted", Flag),
    ZEZE_FIELD(tagTALVEXPersonUpdate, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kPersonUpdate{kPersonUpdateFields, sizeof(tagTALVEXPersonUpdate)};
constexpr ZezeField kTemplateStampsFields[] = {
    ZEZE_FIELD(tagTALVEXTimeTemplateUpdateList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kTemplateStamps{kTemplateStampsFields, sizeof(tagTALVEXTimeTemplateUpdateList)};
constexpr ZezeField kTemplateStampFields[] = {
    ZEZE_FIELD(tagTALVEXTimeTemplateUpdateInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXTimeTemplateUpdateInfo, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kTemplateStamp{kTemplateStampFields, sizeof(tagTALVEXTimeTemplateUpdateInfo)};

// The first min(count, elements, room) elements of `array`, each read by
// `table` into `out`.
template <class T>
void readElements(const cJSON *array, uint32_t count, const ZezeTable &table, T *out,
                  uint32_t room) {
  // The smallest of the three bounds decides: count 5 with 3 elements and room for 8 reads 3. The
  // type of `table` does not name its record, so the compiler cannot notice a table that belongs
  // to something other than T; the caller has to pair them.
  zezeReadArray(array, table, out, boundedCount(count, arrayLength(array), room));
}

// Reads the first min(count, elements, room) sections; the count stays, held
// to the room.
void readSections(const cJSON *owner, uint32_t &count, Section *sections, uint32_t room) {
  // Capped before reading, but not lowered to the elements found: count 5 with 3 elements and room
  // for 8 stays 5 while 3 are read. A missing "TimeSectionInfos" is no failure here, unlike a
  // missing "Days" in the template.
  count = countWithin(count, room);
  readElements(zezeMember(owner, "TimeSectionInfos"), count, kSection, sections, room);
}

}  // namespace

// Fills the page in two steps, its numbers first and then the stamps. When "PersonList" is
// missing, the call returns kZezeFailed with the numbers already taken from the reply, so the page
// counts as read only after kZezeOk.
int32_t CPeopleLibZEZE::queryPersonUpdateList(uint32_t udwLibID,
                                              tagTALVEXPersonUpdatePaging *pstPaging,
                                              tagTALVEXPersonUpdateList *pstUpdatePage) {
  if (pstPaging == nullptr || pstUpdatePage == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kPaging, *pstPaging);
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Post,
               formatText("/ZEZE/V1.0/PeopleLibraries/%u/UpdateTime", udwLibID), zezePrint(body)},
              reply);
  if (rc != kZezeOk) return rc;
  UpdatePage &page = *pstUpdatePage;
  zezeRead(reply.data, kUpdatePage, page);
  const cJSON *list = zezeMember(reply.data, "PersonList");
  if (list == nullptr) {
    SDK_LOG(4, "PersonList is NULL,url");
    return kZezeFailed;
  }
  readElements(list, page.udwNum, kPersonStamp, page.stPersonList, TALVEX_MAX_PERSON_UPDATES);
  return kZezeOk;
}

// kZezeOk says that the exchange worked, not that the person exists. That answer is in
// bPersonExisted, which a caller looks at before comparing udwLastChange.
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
  zezeRead(reply.data, kPersonUpdate, *pstPersonUpdate);
  return kZezeOk;
}

// Reads from the top down and stops at the first of "WeekPlan", "Days", "Exception" and
// "ExceptionDays" that is missing. What was read before stays in the record: without "Exception"
// the call fails with the week's days already in place.
int32_t CPeopleLibZEZE::getTimeTemplatesCfg(uint32_t udwTemplateID,
                                            tagTALVEXLibTimeTemplate *pstTimeTemplate) {
  if (pstTimeTemplate == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, templatePath(udwTemplateID)}, reply);
  if (rc != kZezeOk) return rc;
  Template &t = *pstTimeTemplate;
  const cJSON *data = reply.data;
  zezeRead(data, kTemplateTop, t);
  const cJSON *week = zezeMember(data, "WeekPlan");
  if (week == nullptr) {
    SDK_LOG(4, "WeekPlan is NULL");
    return kZezeFailed;
  }
  zezeRead(week, kWeekEnabled, t);
  const cJSON *days = zezeMember(week, "Days");
  if (days == nullptr) {
    SDK_LOG(4, "Days is NULL");
    return kZezeFailed;
  }
  // Read only now that "Days" is known to exist. A reply with "Num" but no "Days" has returned
  // above and leaves udwDayNum as the caller set it.
  zezeRead(week, kWeekNum, t);
  t.udwDayNum = countWithin(t.udwDayNum, TALVEX_MAX_LIB_TEMPLATE_DAYS);
  // Two separate numbers: udwDayNum keeps the device's count up to the room, while n is how many
  // elements can be walked. With "Num" 5 and three days sent, udwDayNum is 5 and n is 3.
  const uint32_t n = boundedCount(t.udwDayNum, arrayLength(days), TALVEX_MAX_LIB_TEMPLATE_DAYS);
  uint32_t i = 0;
  // Walked by hand instead of through readElements, since each day needs a second read for its own
  // sections.
  for (const cJSON *e = n > 0 ? days->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    Day &d = t.stDays[i];
    zezeRead(e, kDayHead, d);
    readSections(e, d.udwNum, d.stSections, TALVEX_MAX_LIB_DAY_SECTIONS);
  }
  const cJSON *exc = zezeMember(data, "Exception");
  if (exc == nullptr) {
    SDK_LOG(4, "Exception is NULL");
    return kZezeFailed;
  }
  zezeRead(exc, kExceptionEnabled, t);
  const cJSON *excDays = zezeMember(exc, "ExceptionDays");
  if (excDays == nullptr) {
    SDK_LOG(4, "ExceptionDays is NULL");
    return kZezeFailed;
  }
  zezeRead(exc, kExceptionNum, t);
  t.udwExceptionNum = countWithin(t.udwExceptionNum, TALVEX_MAX_LIB_EXCEPTION_DAYS);
  const uint32_t m =
      boundedCount(t.udwExceptionNum, arrayLength(excDays), TALVEX_MAX_LIB_EXCEPTION_DAYS);
  // The index is shared with the loop over the days and has to start over. After five days it
  // would stand at 5, and the first exception day would land in slot 5 or not be read at all.
  i = 0;
  for (const cJSON *e = m > 0 ? excDays->child : nullptr; e != nullptr && i < m; e = e->next, ++i) {
    ExceptionDay &d = t.stExceptionDays[i];
    zezeRead(e, kExceptionDayHead, d);
    readSections(e, d.udwNum, d.stSections, TALVEX_MAX_LIB_EXCEPTION_SECTIONS);
  }
  return kZezeOk;
}

// Differs from addTimeTemplatesCfg in the verb alone, Put here and Post there. The path takes
// udwTemplateID and the body takes the record's udwID; nothing here compares the two, so keeping
// them equal is up to the caller.
int32_t CPeopleLibZEZE::modifyTimeTemplatesCfg(uint32_t udwTemplateID,
                                               tagTALVEXLibTimeTemplate *pstTimeTemplate) {
  if (pstTimeTemplate == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, templatePath(udwTemplateID),
                         zezePrint(zezeWrite(kTemplate, *pstTimeTemplate))});
}

int32_t CPeopleLibZEZE::addTimeTemplatesCfg(uint32_t udwTemplateID,
                                            tagTALVEXLibTimeTemplate *pstTimeTemplate) {
  if (pstTimeTemplate == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Post, templatePath(udwTemplateID),
                         zezePrint(zezeWrite(kTemplate, *pstTimeTemplate))});
}

int32_t CPeopleLibZEZE::deleteTimeTemplatesCfg(uint32_t udwTemplateID) {
  CZezeReply reply;
  return zezeDeleteByHeader(templatePath(udwTemplateID), reply);
}

// Works like queryPersonUpdateList without paging: the count first, then the stamps. An empty
// "List" is a success with nothing read, a missing one is kZezeFailed.
int32_t CPeopleLibZEZE::getTimeTemplateUpdateList(tagTALVEXTimeTemplateUpdateList *pstUpdateList) {
  if (pstUpdateList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/PeopleLibraries/TimeTemplates/UpdateTime"},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kTemplateStamps, *pstUpdateList);
  const cJSON *list = zezeMember(reply.data, "List");
  if (list == nullptr) {
    SDK_LOG(4, "List is null,");
    return kZezeFailed;
  }
  readElements(list, pstUpdateList->udwNum, kTemplateStamp, pstUpdateList->stList,
               TALVEX_MAX_TEMPLATE_UPDATES);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfPeopleLibZezeTemplates() {
  // Static because the returned span only points at the array and would dangle if it lived on the
  // stack. The rows follow the order of the definitions above, and a new table shows up here only
  // once a row is added by hand.
  static constexpr ZezeNamedTable kAll[] = {
      {"kSection", &kSection},
      {"kDayHead", &kDayHead},
      {"kDay", &kDay},
      {"kExceptionDayHead", &kExceptionDayHead},
      {"kExceptionDay", &kExceptionDay},
      {"kTemplateTop", &kTemplateTop},
      {"kWeekEnabled", &kWeekEnabled},
      {"kWeekNum", &kWeekNum},
      {"kExceptionEnabled", &kExceptionEnabled},
      {"kExceptionNum", &kExceptionNum},
      {"kWeekPlan", &kWeekPlan},
      {"kException", &kException},
      {"kTemplate", &kTemplate},
      {"kPaging", &kPaging},
      {"kUpdatePage", &kUpdatePage},
      {"kPersonStamp", &kPersonStamp},
      {"kPersonUpdate", &kPersonUpdate},
      {"kTemplateStamps", &kTemplateStamps},
      {"kTemplateStamp", &kTemplateStamp},
  };
  return kAll;
}

}  // namespace ns_RirIRE
