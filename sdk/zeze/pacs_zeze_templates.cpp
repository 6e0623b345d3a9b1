// Access-control verification templates: a week plan of days, time sections
// and the verification modes of each section.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

// Both directions share these limits: reading a template stores at most this many days, sections
// and modes, and writing sends at most as many.
constexpr VerifyPlanCaps kTemplateCaps{TALVEX_VERIFY_MAX_DAYS, TALVEX_VERIFY_MAX_SECTIONS,
                                       TALVEX_VERIFY_MAX_MODES};

// The plan's own members, beside its day list.
struct PlanHead {
  bool enabled;
  uint32_t num;
};
// The plan's two members have separate tables because the read takes them at different moments:
// Enabled at once, Num only after the day list is found. kPlanHead joins them for the write, where
// both go out together.
constexpr ZezeField kPlanEnabledFields[] = {
    ZEZE_FIELD(PlanHead, enabled, "Enabled", Flag),
};
constexpr ZezeTable kPlanEnabled{kPlanEnabledFields, sizeof(PlanHead)};
constexpr ZezeField kPlanNumFields[] = {
    ZEZE_FIELD(PlanHead, num, "Num", UInt32),
};
constexpr ZezeTable kPlanNum{kPlanNumFields, sizeof(PlanHead)};
constexpr ZezeField kPlanHeadFields[] = {
    ZEZE_FIELD(PlanHead, enabled, "Enabled", Flag),
    ZEZE_FIELD(PlanHead, num, "Num", UInt32),
};
constexpr ZezeTable kPlanHead{kPlanHeadFields, sizeof(PlanHead)};

using Day = tagTALVEXVerifyDayInfo;
// Serves reading and writing alike. udwNum counts the day's sections, so whoever uses this table
// has to settle that count against the section list too.
constexpr ZezeField kDayHeadFields[] = {
    ZEZE_FIELD(Day, udwID, "ID", UInt32),
    ZEZE_FIELD(Day, udwNum, "Num", UInt32),
};
constexpr ZezeTable kDayHead{kDayHeadFields, sizeof(Day)};

// A section's members before its mode list; "VerifyModeNum" goes out as
// the record holds it.
using Section = tagTALVEXVerifyTimeSection;
constexpr ZezeField kSectionHeadFields[] = {
    ZEZE_FIELD(Section, szBegin, "Begin", Text),
    ZEZE_FIELD(Section, szEnd, "End", Text),
    ZEZE_FIELD(Section, udwVerifyModeNum, "VerifyModeNum", UInt32),
};
constexpr ZezeTable kSectionHead{kSectionHeadFields, sizeof(Section)};

using Template = tagTALVEXVerifyTemplateInfo;
// The record also holds bEnabled and udwNum, but in the JSON they sit inside "WeekPlan", so this
// table leaves them to the week plan functions.
constexpr ZezeField kTemplateHeadFields[] = {
    ZEZE_FIELD(Template, udwID, "ID", UInt32),
    ZEZE_FIELD(Template, szName, "Name", Text),
    ZEZE_FIELD(Template, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kTemplateHead{kTemplateHeadFields, sizeof(Template)};

using Basic = tagTALVEXVerifyTmplBasicInfo;
constexpr ZezeField kBasicFields[] = {
    ZEZE_FIELD(Basic, udwID, "ID", UInt32),
    ZEZE_FIELD(Basic, szName, "Name", Text),
    ZEZE_FIELD(Basic, udwLastChange, "LastChange", UInt32),
};
constexpr ZezeTable kBasic{kBasicFields, sizeof(Basic)};

// The text is built in a local buffer and returned as a string, so callers may keep it. snprintf
// cuts an overlong path rather than writing past the end.
std::string templatePath(uint32_t id) {
  char path[kZezePathLong];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/VerifyTemplates/%u", id);
  return path;
}

}  // namespace

// Fills the caller's variables in steps. Without a plan object nothing is written; without "Days"
// only enabled may have changed and dayCount stays as it was. The days array must have room for
// caps.days entries. The function name and path serve the log lines alone.
int32_t readVerifyWeekPlan(const cJSON *weekPlan, const VerifyPlanCaps &caps, bool &enabled,
                           uint32_t &dayCount, tagTALVEXVerifyDayInfo *days, const char *function,
                           const std::string &path) {
  if (!cJSON_IsObject(weekPlan)) {
    SDK_LOG_AS(4, function, "WeekPlan is NULL,url: %s ", path.c_str());
    return kZezeFailed;
  }
  // Starting from the caller's values means that a member the read leaves alone is handed back
  // unchanged.
  PlanHead head{enabled, dayCount};
  zezeRead(weekPlan, kPlanEnabled, head);
  enabled = head.enabled;
  const cJSON *dayList = zezeMember(weekPlan, "Days");
  if (!cJSON_IsArray(dayList)) {
    SDK_LOG_AS(4, function, "Days is NULL,url: %s", path.c_str());
    return kZezeFailed;
  }
  // Only with the day list to bound it: the device's count alone could
  // claim more days than the caller's array holds.
  zezeRead(weekPlan, kPlanNum, head);
  dayCount = head.num;
  // Section and mode lists are arrays inside the record, so the record's own limits apply even
  // when the caller's caps are larger. The day array belongs to the caller and is bounded by
  // caps.days alone.
  const uint32_t sectionCap = std::min<uint32_t>(caps.sections, TALVEX_VERIFY_MAX_SECTIONS);
  const uint32_t modeCap = std::min<uint32_t>(caps.modes, TALVEX_VERIFY_MAX_MODES);
  // dayCount goes in as the device's claim and comes out as the number of days stored: 10 claimed
  // and 10 given under a cap of 8 leaves 8.
  readBoundedList(dayList, dayCount, days, caps.days, [&](const cJSON *d, Day &day) {
    // Cleared first so that a count left from an earlier use of the record cannot pass for this
    // day's. The same holds for the mode count below.
    day.udwNum = 0;
    zezeRead(d, kDayHead, day);
    readBoundedList(zezeMember(d, "TimeSectionInfos"), day.udwNum, day.astTimeSection, sectionCap,
                    [&](const cJSON *s, Section &sec) {
                      sec.udwVerifyModeNum = 0;
                      zezeRead(s, kSectionHead, sec);
                      const cJSON *modes = zezeMember(s, "VerifyModeList");
                      // The claimed count is only an input to the bound; the field ends up with
                      // what was really read. Nine claimed and nine given under a cap of 6 stores
                      // 6.
                      sec.udwVerifyModeNum = zezeReadNumbers(
                          modes, sec.audwVerifyModeList,
                          boundedCount(sec.udwVerifyModeNum, arrayLength(modes), modeCap));
                    });
  });
  return 0;
}

// Builds the tree from the inside out and hands it to the caller, who has to attach it to a body.
// Counts above the caps are cut, so a record claiming 12 days sends 8 under a cap of 8.
cJSON *writeVerifyWeekPlan(bool enabled, uint32_t dayCount, const tagTALVEXVerifyDayInfo *days,
                           const VerifyPlanCaps &caps) {
  const PlanHead head{enabled, std::min(dayCount, caps.days)};
  cJSON *plan = zezeWrite(kPlanHead, head);
  // A count of 0 yields an empty array; the loop appends the days itself because each one carries
  // a nested list.
  cJSON *dayList = zezeWriteArray(kDayHead, days, 0);
  for (uint32_t i = 0; i < head.num; ++i) {
    // A fresh day takes the cut section count, so the "Num" sent agrees with the sections that
    // follow while the caller's record stays unchanged.
    Day day{};
    day.udwID = days[i].udwID;
    day.udwNum = std::min(
        {days[i].udwNum, caps.sections, static_cast<uint32_t>(TALVEX_VERIFY_MAX_SECTIONS)});
    cJSON *d = zezeWrite(kDayHead, day);
    cJSON *sections = zezeWriteArray(kSectionHead, days[i].astTimeSection, 0);
    for (uint32_t j = 0; j < day.udwNum; ++j) {
      const Section &sec = days[i].astTimeSection[j];
      cJSON *s = zezeWrite(kSectionHead, sec);
      // Only the list is cut here. A section holding 9 as its count sends "VerifyModeNum" 9 beside
      // six modes.
      const uint32_t nModes = std::min(
          {sec.udwVerifyModeNum, caps.modes, static_cast<uint32_t>(TALVEX_VERIFY_MAX_MODES)});
      zezeAttach(s, "VerifyModeList", zezeWriteNumbers(sec.audwVerifyModeList, nModes));
      zezeAppend(sections, s);
    }
    zezeAttach(d, "TimeSectionInfos", sections);
    zezeAppend(dayList, d);
  }
  zezeAttach(plan, "Days", dayList);
  return plan;
}

int32_t CPACSZEZE::getVerifyTemplateCfg(uint32_t udwTemplateID,
                                        tagTALVEXVerifyTemplateInfo *pstTemplate) {
  if (pstTemplate == nullptr) return kZezeInvalidParam;
  const std::string path = templatePath(udwTemplateID);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  // Written before the plan is checked, so a reply without a usable "WeekPlan" returns a failure
  // with the ID, name and change time already replaced.
  zezeRead(reply.data, kTemplateHead, *pstTemplate);
  return readVerifyWeekPlan(zezeMember(reply.data, "WeekPlan"), kTemplateCaps,
                            pstTemplate->bEnabled, pstTemplate->udwNum, pstTemplate->astDays,
                            __func__, path);
}

// The path takes its id from the argument and the body takes "ID" from the record, so a caller has
// to set both.
int32_t CPACSZEZE::modifyVerifyTemplateCfg(uint32_t udwTemplateID,
                                           tagTALVEXVerifyTemplateInfo *pstTemplate) {
  if (pstTemplate == nullptr) return kZezeInvalidParam;
  const tagTALVEXVerifyTemplateInfo &t = *pstTemplate;
  cJSON *body = zezeWrite(kTemplateHead, t);
  zezeAttach(body, "WeekPlan", writeVerifyWeekPlan(t.bEnabled, t.udwNum, t.astDays, kTemplateCaps));
  return zezeRun(*this, {__func__, ZezeVerb::Put, templatePath(udwTemplateID), zezePrint(body)});
}

// udwNum works both ways: room on entry, entries stored on return. If the request fails it keeps
// the entry value.
int32_t CPACSZEZE::getVerifyTmplBasicInfoList(tagTALVEXVerifyTmplBasicInfoList *pstTemplateList) {
  if (pstTemplateList == nullptr) return kZezeInvalidParam;
  // The count on entry is the room of the caller's array.
  const uint32_t room = pstTemplateList->pstList != nullptr ? pstTemplateList->udwNum : 0;
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/PACS/VerifyTemplates/BasicInfo"}, reply);
  if (rc != kZezeOk) return rc;
  PacsCount count{};
  zezeRead(reply.data, kPacsCountNum, count);
  uint32_t num = count.value;
  const cJSON *list = zezeMember(reply.data, "List");
  // A missing list counts as an empty one here and succeeds, unlike a week plan without its days.
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "get pJsList is NULL");
    pstTemplateList->udwNum = 0;
    return kZezeOk;
  }
  readBoundedList(list, num, pstTemplateList->pstList, room,
                  [](const cJSON *e, Basic &b) { zezeRead(e, kBasic, b); });
  pstTemplateList->udwNum = num;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfPacsZezeTemplates() {
  // Static storage keeps the array alive after the return, which the span needs since it only
  // points at it. A new table has to be added here by hand.
  static constexpr ZezeNamedTable kAll[] = {
      {"kPlanEnabled", &kPlanEnabled},
      {"kPlanNum", &kPlanNum},
      {"kPlanHead", &kPlanHead},
      {"kDayHead", &kDayHead},
      {"kSectionHead", &kSectionHead},
      {"kTemplateHead", &kTemplateHead},
      {"kBasic", &kBasic},
  };
  return kAll;
}

}  // namespace ns_RirIRE
