#include "sdk/zeze/week_plan.h"

#include <algorithm>
#include <cstring>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_result.h"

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

// The two record shapes seen through one set of accessors.
template <class Plan>
struct PlanView;

template <>
struct PlanView<tagstTALVEXWeekPlanInfo> {
  static constexpr size_t kDays = 8, kSections = 8;
  static uint32_t &count(tagstTALVEXWeekPlanInfo &p) { return p.udwNum; }
  static auto &day(tagstTALVEXWeekPlanInfo &p, size_t i) { return p.astDayPlanInfos[i]; }
  static const auto &day(const tagstTALVEXWeekPlanInfo &p, size_t i) {
    return p.astDayPlanInfos[i];
  }
  template <class Day>
  static auto &section(Day &d, size_t i) {
    return d.astSectionInfos[i];
  }
  template <class Day>
  static uint32_t sectionCount(const Day &d) {
    return d.udwSectionNum;
  }
  template <class Day>
  static uint32_t &sectionCount(Day &d) {
    return d.udwSectionNum;
  }
};

template <>
struct PlanView<tagTALVEXRecordWeekPlan> {
  static constexpr size_t kDays = 8, kSections = 8;
  static uint32_t &count(tagTALVEXRecordWeekPlan &p) { return p.udwNum; }
  static auto &day(tagTALVEXRecordWeekPlan &p, size_t i) { return p.astDays[i]; }
  template <class Day>
  static auto &section(Day &d, size_t i) {
    return d.astSections[i];
  }
  template <class Day>
  static uint32_t &sectionCount(Day &d) {
    return d.udwSectionNum;
  }
};

template <>
struct PlanView<tagstTALVEXChnWeekPlan> {
  static constexpr size_t kDays = 7, kSections = 4;
  static uint32_t &count(tagstTALVEXChnWeekPlan &p) { return p.udwDayNum; }
  static auto &day(tagstTALVEXChnWeekPlan &p, size_t i) { return p.astDayPlan[i]; }
  static const auto &day(const tagstTALVEXChnWeekPlan &p, size_t i) { return p.astDayPlan[i]; }
  template <class Day>
  static auto &section(Day &d, size_t i) {
    return d.astTimeSection[i];
  }
  template <class Day>
  static uint32_t &sectionCount(Day &d) {
    return d.udwSectionNum;
  }
};

void readArming(const cJSON *item, tagstTALVEXTimeSectionInfo &s) {
  GetUINT32(item, "ArmingType", s.udwArmingType);
}
void readArming(const cJSON *item, tagTALVEXRecordTimeSection &s) {
  GetUINT32(item, "ArmingType", s.udwArmingType);
}
void readArming(const cJSON *, tagstTALVEXChnTimeSection &) {}
void writeArming(cJSON *item, const tagstTALVEXTimeSectionInfo &s) {
  cJSON_AddNumberToObject(item, "ArmingType", s.udwArmingType);
}
void writeArming(cJSON *item, const tagTALVEXRecordTimeSection &s) {
  cJSON_AddNumberToObject(item, "ArmingType", s.udwArmingType);
}
void writeArming(cJSON *, const tagstTALVEXChnTimeSection &) {}
bool *enabledOf(tagstTALVEXWeekPlanInfo &p) { return &p.bEnabled; }
bool *enabledOf(tagTALVEXRecordWeekPlan &p) { return &p.bEnabled; }
bool *enabledOf(tagstTALVEXChnWeekPlan &) { return nullptr; }

template <class Plan>
int readPlan(const cJSON *data, const WeekPlanShape &shape, Plan &plan) {
  using V = PlanView<Plan>;
  bool *enabled = enabledOf(plan);
  if (shape.enabled != nullptr && enabled != nullptr) GetBool(data, shape.enabled, *enabled);
  if (GetUINT32(data, shape.dayCount, V::count(plan)) != 0 && shape.countRequired &&
      cJSON_GetObjectItem(data, shape.dayCount) == nullptr) {
    return 113;
  }
  const cJSON *days = cJSON_GetObjectItem(data, shape.days);
  if (days == nullptr) {
    SDK_LOG(4, "%s", shape.noDays);
    return kZezeJsonError;
  }
  const size_t dayMax =
      std::min({static_cast<size_t>(cJSON_GetArraySize(days)), shape.dayCap, V::kDays});
  for (size_t i = 0; i < dayMax; ++i) {
    const cJSON *item = cJSON_GetArrayItem(days, static_cast<int>(i));
    if (item == nullptr) {
      SDK_LOG(4, shape.dayEnd, 0);
      break;
    }
    auto &day = V::day(plan, i);
    GetUINT32(item, "ID", day.udwID);
    GetUINT32(item, shape.sectionNum, V::sectionCount(day));
    if (shape.sectionsOnlyWhenCounted && V::sectionCount(day) == 0) continue;
    const cJSON *sections = cJSON_GetObjectItem(item, shape.sections);
    if (sections == nullptr) {
      SDK_LOG(4, "%s", shape.noSections);
      if (shape.daySkipsMissingSections) continue;
      return kZezeJsonError;
    }
    const size_t secMax = std::min(
        {static_cast<size_t>(cJSON_GetArraySize(sections)), shape.sectionCap, V::kSections});
    for (size_t j = 0; j < secMax; ++j) {
      const cJSON *sec = cJSON_GetArrayItem(sections, static_cast<int>(j));
      if (sec == nullptr) {
        SDK_LOG(4, shape.sectionEnd, shape.sectionEndAtPosition ? static_cast<int>(j) : 0);
        break;
      }
      auto &s = V::section(day, j);
      GetString(sec, "Begin", s.szBegin, sizeof(s.szBegin));
      GetString(sec, "End", s.szEnd, sizeof(s.szEnd));
      if (shape.arming) readArming(sec, s);
    }
  }
  return 0;
}

template <class Plan>
cJSON *writePlan(const WeekPlanShape &shape, const Plan &constPlan) {
  using V = PlanView<Plan>;
  Plan &plan = const_cast<Plan &>(constPlan);  // the accessors only read here
  cJSON *root = cJSON_CreateObject();
  bool *enabled = enabledOf(plan);
  if (shape.enabled != nullptr && enabled != nullptr) {
    cJSON_AddNumberToObject(root, shape.enabled, *enabled ? 1 : 0);
  }
  const uint32_t dayNum = V::count(plan);
  cJSON_AddNumberToObject(root, shape.dayCount, dayNum);
  cJSON *days = cJSON_AddArrayToObject(root, shape.days);
  const size_t dayMax = std::min({static_cast<size_t>(dayNum), shape.dayCap, V::kDays});
  for (size_t i = 0; i < dayMax; ++i) {
    auto &day = V::day(plan, i);
    cJSON *item = cJSON_CreateObject();
    cJSON_AddNumberToObject(item, "ID", day.udwID);
    const uint32_t secNum = V::sectionCount(day);
    cJSON_AddNumberToObject(item, shape.sectionNum, secNum);
    cJSON *sections = cJSON_AddArrayToObject(item, shape.sections);
    const size_t secMax = std::min({static_cast<size_t>(secNum), shape.sectionCap, V::kSections});
    for (size_t j = 0; j < secMax; ++j) {
      const auto &s = V::section(day, j);
      cJSON *sec = cJSON_CreateObject();
      cJSON_AddStringToObject(
          sec, "Begin", std::string(s.szBegin, strnlen(s.szBegin, sizeof(s.szBegin))).c_str());
      cJSON_AddStringToObject(sec, "End",
                              std::string(s.szEnd, strnlen(s.szEnd, sizeof(s.szEnd))).c_str());
      if (shape.arming) writeArming(sec, s);
      cJSON_AddItemToArray(sections, sec);
    }
    cJSON_AddItemToArray(days, item);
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

}  // namespace ns_RirIRE
