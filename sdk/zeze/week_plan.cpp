#include "sdk/zeze/week_plan.h"

#include <algorithm>
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

// clang-format off
const WeekPlanShape kCommandWeekPlan = {
    .enabled = "Enabled", .dayCount = "Num", .days = "Days", .sectionNum = "Num",
    .sections = "TimeSectionInfos", .arming = true, .dayCap = 8, .sectionCap = 8,
    .sectionsOnlyWhenCounted = true,
    .noDays = "Link Info info is NULL, url ",
    .noSections = "Link Info info is NULL, url ",
    .dayEnd = "Get ChnWeek Plan. Enter count null, retcode: %d",
    .sectionEnd = "Get ChnWeek Plan. Enter count null, retcode: %d ",
    .sectionEndAtPosition = false, .countRequired = false, .daySkipsMissingSections = false};

const WeekPlanShape kSwitchWeekPlan = {
    .enabled = "Enabled", .dayCount = "Num", .days = "Days", .sectionNum = "Num",
    .sections = "TimeSectionInfos", .arming = true, .dayCap = 8, .sectionCap = 8,
    .sectionsOnlyWhenCounted = true,
    .noDays = "pJsDays is NULL",
    .noSections = "pJsTimeSection is NULL",
    .dayEnd = "Get ChnWeek Plan. pJsDayArray is  null",
    .sectionEnd = "pJsTimeSectionArray is null, jTimeSectionSize:%d",
    .sectionEndAtPosition = true, .countRequired = false, .daySkipsMissingSections = false};

const WeekPlanShape kRecordSchedule = {
    .enabled = "Enabled", .dayCount = "Num", .days = "Days", .sectionNum = "Num",
    .sections = "TimeSectionInfos", .arming = true, .dayCap = 8, .sectionCap = 8,
    .sectionsOnlyWhenCounted = false,
    .noDays = "Days Info  is NULL",
    .noSections = "TimeSection Info  is NULL",
    .dayEnd = "Get Day Plan. Enter count null",
    .sectionEnd = "TimeSectionArray is null",
    .sectionEndAtPosition = false, .countRequired = true, .daySkipsMissingSections = true};

const WeekPlanShape kChannelFunctionPlan = {
    .enabled = nullptr, .dayCount = "DayNum", .days = "Day", .sectionNum = "SectionNum",
    .sections = "TimeSection", .arming = false, .dayCap = 7, .sectionCap = 4,
    .sectionsOnlyWhenCounted = false,
    .noDays = "Link Info info is NULL",
    .noSections = "Link Info info is NULL, url ",
    .dayEnd = "Get ChnWeek Plan. Enter count null, retcode: %d",
    .sectionEnd = "Get ChnWeek Plan. Enter count null, retcode: %d,",
    .sectionEndAtPosition = false, .countRequired = false, .daySkipsMissingSections = false};
// clang-format on

namespace {

// The tables of the three records. A shape names its counts "Num" (days and
// sections) or "DayNum" and "SectionNum"; each record has a table for both.
using Week = tagstTALVEXWeekPlanInfo;
using Day = tagstTALVEXDayPlanInfo;
using Section = tagstTALVEXTimeSectionInfo;
using RecWeek = tagTALVEXRecordWeekPlan;
using RecDay = tagTALVEXRecordDayPlan;
using RecSection = tagTALVEXRecordTimeSection;
using ChnWeek = tagstTALVEXChnWeekPlan;
using ChnDay = tagstTALVEXChnDayPlan;
using ChnSection = tagstTALVEXChnTimeSection;

constexpr ZezeField kWeekEnabledFields[] = {ZEZE_FIELD(Week, bEnabled, "Enabled", Flag)};
constexpr ZezeTable kWeekEnabled{kWeekEnabledFields, sizeof(Week)};
constexpr ZezeField kWeekNumFields[] = {ZEZE_FIELD(Week, udwNum, "Num", UInt32)};
constexpr ZezeTable kWeekNum{kWeekNumFields, sizeof(Week)};
constexpr ZezeField kWeekDayNumFields[] = {ZEZE_FIELD(Week, udwNum, "DayNum", UInt32)};
constexpr ZezeTable kWeekDayNum{kWeekDayNumFields, sizeof(Week)};
constexpr ZezeField kDayNumFields[] = {
    ZEZE_FIELD(Day, udwID, "ID", UInt32),
    ZEZE_FIELD(Day, udwSectionNum, "Num", UInt32),
};
constexpr ZezeTable kDayNum{kDayNumFields, sizeof(Day)};
constexpr ZezeField kDaySectionNumFields[] = {
    ZEZE_FIELD(Day, udwID, "ID", UInt32),
    ZEZE_FIELD(Day, udwSectionNum, "SectionNum", UInt32),
};
constexpr ZezeTable kDaySectionNum{kDaySectionNumFields, sizeof(Day)};
constexpr ZezeField kSectionFields[] = {
    ZEZE_FIELD(Section, szBegin, "Begin", Text),
    ZEZE_FIELD(Section, szEnd, "End", Text),
};
constexpr ZezeTable kSection{kSectionFields, sizeof(Section)};
constexpr ZezeField kSectionArmingFields[] = {
    ZEZE_FIELD(Section, szBegin, "Begin", Text),
    ZEZE_FIELD(Section, szEnd, "End", Text),
    ZEZE_FIELD(Section, udwArmingType, "ArmingType", UInt32),
};
constexpr ZezeTable kSectionArming{kSectionArmingFields, sizeof(Section)};

constexpr ZezeField kRecWeekEnabledFields[] = {ZEZE_FIELD(RecWeek, bEnabled, "Enabled", Flag)};
constexpr ZezeTable kRecWeekEnabled{kRecWeekEnabledFields, sizeof(RecWeek)};
constexpr ZezeField kRecWeekNumFields[] = {ZEZE_FIELD(RecWeek, udwNum, "Num", UInt32)};
constexpr ZezeTable kRecWeekNum{kRecWeekNumFields, sizeof(RecWeek)};
constexpr ZezeField kRecWeekDayNumFields[] = {ZEZE_FIELD(RecWeek, udwNum, "DayNum", UInt32)};
constexpr ZezeTable kRecWeekDayNum{kRecWeekDayNumFields, sizeof(RecWeek)};
constexpr ZezeField kRecDayNumFields[] = {
    ZEZE_FIELD(RecDay, udwID, "ID", UInt32),
    ZEZE_FIELD(RecDay, udwSectionNum, "Num", UInt32),
};
constexpr ZezeTable kRecDayNum{kRecDayNumFields, sizeof(RecDay)};
constexpr ZezeField kRecDaySectionNumFields[] = {
    ZEZE_FIELD(RecDay, udwID, "ID", UInt32),
    ZEZE_FIELD(RecDay, udwSectionNum, "SectionNum", UInt32),
};
constexpr ZezeTable kRecDaySectionNum{kRecDaySectionNumFields, sizeof(RecDay)};
constexpr ZezeField kRecSectionFields[] = {
    ZEZE_FIELD(RecSection, szBegin, "Begin", Text),
    ZEZE_FIELD(RecSection, szEnd, "End", Text),
};
constexpr ZezeTable kRecSection{kRecSectionFields, sizeof(RecSection)};
constexpr ZezeField kRecSectionArmingFields[] = {
    ZEZE_FIELD(RecSection, szBegin, "Begin", Text),
    ZEZE_FIELD(RecSection, szEnd, "End", Text),
    ZEZE_FIELD(RecSection, udwArmingType, "ArmingType", UInt32),
};
constexpr ZezeTable kRecSectionArming{kRecSectionArmingFields, sizeof(RecSection)};

constexpr ZezeField kChnWeekNumFields[] = {ZEZE_FIELD(ChnWeek, udwDayNum, "Num", UInt32)};
constexpr ZezeTable kChnWeekNum{kChnWeekNumFields, sizeof(ChnWeek)};
constexpr ZezeField kChnWeekDayNumFields[] = {ZEZE_FIELD(ChnWeek, udwDayNum, "DayNum", UInt32)};
constexpr ZezeTable kChnWeekDayNum{kChnWeekDayNumFields, sizeof(ChnWeek)};
constexpr ZezeField kChnDayNumFields[] = {
    ZEZE_FIELD(ChnDay, udwID, "ID", UInt32),
    ZEZE_FIELD(ChnDay, udwSectionNum, "Num", UInt32),
};
constexpr ZezeTable kChnDayNum{kChnDayNumFields, sizeof(ChnDay)};
constexpr ZezeField kChnDaySectionNumFields[] = {
    ZEZE_FIELD(ChnDay, udwID, "ID", UInt32),
    ZEZE_FIELD(ChnDay, udwSectionNum, "SectionNum", UInt32),
};
constexpr ZezeTable kChnDaySectionNum{kChnDaySectionNumFields, sizeof(ChnDay)};
constexpr ZezeField kChnSectionFields[] = {
    ZEZE_FIELD(ChnSection, szBegin, "Begin", Text),
    ZEZE_FIELD(ChnSection, szEnd, "End", Text),
};
constexpr ZezeTable kChnSection{kChnSectionFields, sizeof(ChnSection)};

// The table of the count member `member` names: `num` for "Num", `other`
// for the other name a shape uses; none for a name no shape uses.
const ZezeTable *countTable(const char *member, const char *otherName, const ZezeTable &num,
                            const ZezeTable &other) {
  if (member == nullptr) return nullptr;
  if (std::strcmp(member, "Num") == 0) return &num;
  if (std::strcmp(member, otherName) == 0) return &other;
  return nullptr;
}

// The three records seen through one set of accessors and tables.
template <class Plan>
struct PlanView;

template <>
struct PlanView<Week> {
  static constexpr size_t kDays = 8, kSections = 8;
  static uint32_t count(const Week &p) { return p.udwNum; }
  static Day *days(Week &p) { return p.astDayPlanInfos; }
  static Section *sections(Day &d) { return d.astSectionInfos; }
  static const ZezeTable *enabled() { return &kWeekEnabled; }
  static const ZezeTable *countOf(const char *m) {
    return countTable(m, "DayNum", kWeekNum, kWeekDayNum);
  }
  static const ZezeTable *dayOf(const char *m) {
    return countTable(m, "SectionNum", kDayNum, kDaySectionNum);
  }
  static const ZezeTable &section(bool arming) { return arming ? kSectionArming : kSection; }
};

template <>
struct PlanView<RecWeek> {
  static constexpr size_t kDays = 8, kSections = 8;
  static uint32_t count(const RecWeek &p) { return p.udwNum; }
  static RecDay *days(RecWeek &p) { return p.astDays; }
  static RecSection *sections(RecDay &d) { return d.astSections; }
  static const ZezeTable *enabled() { return &kRecWeekEnabled; }
  static const ZezeTable *countOf(const char *m) {
    return countTable(m, "DayNum", kRecWeekNum, kRecWeekDayNum);
  }
  static const ZezeTable *dayOf(const char *m) {
    return countTable(m, "SectionNum", kRecDayNum, kRecDaySectionNum);
  }
  static const ZezeTable &section(bool arming) { return arming ? kRecSectionArming : kRecSection; }
};

template <>
struct PlanView<ChnWeek> {
  static constexpr size_t kDays = 7, kSections = 4;
  static uint32_t count(const ChnWeek &p) { return p.udwDayNum; }
  static ChnDay *days(ChnWeek &p) { return p.astDayPlan; }
  static ChnSection *sections(ChnDay &d) { return d.astTimeSection; }
  static const ZezeTable *enabled() { return nullptr; }
  static const ZezeTable *countOf(const char *m) {
    return countTable(m, "DayNum", kChnWeekNum, kChnWeekDayNum);
  }
  static const ZezeTable *dayOf(const char *m) {
    return countTable(m, "SectionNum", kChnDayNum, kChnDaySectionNum);
  }
  // These sections carry no arming type.
  static const ZezeTable &section(bool) { return kChnSection; }
};

// The elements of an array (or the members of an object, read the same way).
template <class Visit>
void forElements(const cJSON *list, size_t cap, Visit visit) {
  size_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < cap; e = e->next, ++i) visit(e, i);
}

template <class Plan>
int readPlan(const cJSON *data, const WeekPlanShape &shape, Plan &plan) {
  using V = PlanView<Plan>;
  if (shape.enabled != nullptr && V::enabled() != nullptr) zezeRead(data, *V::enabled(), plan);
  if (const ZezeTable *count = V::countOf(shape.dayCount)) zezeRead(data, *count, plan);
  if (shape.countRequired && zezeMember(data, shape.dayCount) == nullptr) return 113;
  const cJSON *days = zezeMember(data, shape.days);
  if (days == nullptr) {
    SDK_LOG(4, "%s", shape.noDays);
    return kZezeJsonError;
  }
  const ZezeTable *dayTable = V::dayOf(shape.sectionNum);
  const ZezeTable &sectionTable = V::section(shape.arming);
  int rc = 0;
  forElements(days, std::min(shape.dayCap, V::kDays), [&](const cJSON *item, size_t i) {
    if (rc != 0) return;
    auto &day = V::days(plan)[i];
    if (dayTable != nullptr) zezeRead(item, *dayTable, day);
    if (shape.sectionsOnlyWhenCounted && day.udwSectionNum == 0) return;
    const cJSON *sections = zezeMember(item, shape.sections);
    if (sections == nullptr) {
      SDK_LOG(4, "%s", shape.noSections);
      if (!shape.daySkipsMissingSections) rc = kZezeJsonError;
      return;
    }
    auto *into = V::sections(day);
    forElements(sections, std::min(shape.sectionCap, V::kSections),
                [&](const cJSON *sec, size_t j) { zezeRead(sec, sectionTable, into[j]); });
  });
  return rc;
}

template <class Plan>
cJSON *writePlan(const WeekPlanShape &shape, const Plan &constPlan) {
  using V = PlanView<Plan>;
  Plan &plan = const_cast<Plan &>(constPlan);  // the accessors only read here
  const ZezeTable *count = V::countOf(shape.dayCount);
  cJSON *root = nullptr;
  if (shape.enabled != nullptr && V::enabled() != nullptr) {
    root = zezeWrite(*V::enabled(), plan);
    if (count != nullptr) zezeWriteFields(root, *count, &plan);
  } else if (count != nullptr) {
    root = zezeWrite(*count, plan);
  }
  const uint32_t dayMax = static_cast<uint32_t>(
      std::min({static_cast<size_t>(V::count(plan)), shape.dayCap, V::kDays}));
  const ZezeTable *dayTable = V::dayOf(shape.sectionNum);
  const ZezeTable &sectionTable = V::section(shape.arming);
  auto *days = V::days(plan);
  if (root == nullptr || dayTable == nullptr) return root;
  cJSON *dayList = zezeWriteArray(*dayTable, days, dayMax);
  zezeAttach(root, shape.days, dayList);
  uint32_t i = 0;
  for (cJSON *item = dayList->child; item != nullptr && i < dayMax; item = item->next, ++i) {
    const uint32_t secMax = static_cast<uint32_t>(
        std::min({static_cast<size_t>(days[i].udwSectionNum), shape.sectionCap, V::kSections}));
    zezeAttach(item, shape.sections, zezeWriteArray(sectionTable, V::sections(days[i]), secMax));
  }
  return root;
}

}  // namespace

int readWeekPlan(const cJSON *data, const WeekPlanShape &shape, tagstTALVEXWeekPlanInfo &plan) {
  return readPlan(data, shape, plan);
}
int readWeekPlan(const cJSON *data, const WeekPlanShape &shape, tagstTALVEXChnWeekPlan &plan) {
  return readPlan(data, shape, plan);
}
int readWeekPlan(const cJSON *data, const WeekPlanShape &shape, tagTALVEXRecordWeekPlan &plan) {
  return readPlan(data, shape, plan);
}
cJSON *writeWeekPlan(const WeekPlanShape &shape, const tagTALVEXRecordWeekPlan &plan) {
  return writePlan(shape, plan);
}
cJSON *writeWeekPlan(const WeekPlanShape &shape, const tagstTALVEXWeekPlanInfo &plan) {
  return writePlan(shape, plan);
}
cJSON *writeWeekPlan(const WeekPlanShape &shape, const tagstTALVEXChnWeekPlan &plan) {
  return writePlan(shape, plan);
}

std::span<const ZezeNamedTable> zezeTablesOfWeekPlan() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kWeekEnabled", &kWeekEnabled},     {"kWeekNum", &kWeekNum},
      {"kWeekDayNum", &kWeekDayNum},       {"kDayNum", &kDayNum},
      {"kDaySectionNum", &kDaySectionNum}, {"kSection", &kSection},
      {"kSectionArming", &kSectionArming}, {"kRecWeekEnabled", &kRecWeekEnabled},
      {"kRecWeekNum", &kRecWeekNum},       {"kRecWeekDayNum", &kRecWeekDayNum},
      {"kRecDayNum", &kRecDayNum},         {"kRecDaySectionNum", &kRecDaySectionNum},
      {"kRecSection", &kRecSection},       {"kRecSectionArming", &kRecSectionArming},
      {"kChnWeekNum", &kChnWeekNum},       {"kChnWeekDayNum", &kChnWeekDayNum},
      {"kChnDayNum", &kChnDayNum},         {"kChnDaySectionNum", &kChnDaySectionNum},
      {"kChnSection", &kChnSection},
  };
  return kAll;
}

}  // namespace ns_RirIRE
