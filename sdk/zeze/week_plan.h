// The week-plan codec: one reader and one writer for every arming schedule a
// ZEZE device keeps (channel function plans by command or by event name,
// alarm input and output plans), the differences being options.
#pragma once

#include <cJSON.h>

#include <cstddef>
#include <string>
#include <cstdint>

#include "sdk/records/talvex_record_plan_records.h"
#include "sdk/records/talvex_week_plan_records.h"

namespace ns_RirIRE {

// Member names, caps and log texts of one schedule shape.
struct WeekPlanShape {
  const char *enabled;     // the on/off member, nullptr when the shape has none
  const char *dayCount;    // "Num" or "DayNum"
  const char *days;        // "Days" or "Day"
  const char *sectionNum;  // the day's section count member
  const char *sections;    // "TimeSectionInfos" or "TimeSection"
  bool arming;             // sections carry "ArmingType"
  size_t dayCap, sectionCap;
  // A day whose section count is 0 may come without its section list.
  bool sectionsOnlyWhenCounted;
  const char *noDays;            // logged when the day list is missing (204)
  const char *noSections;        // logged when a day's section list is missing (204)
  const char *dayEnd;            // logged, with the request's result, when a day item is missing
  const char *sectionEnd;        // the same for a section item
  bool sectionEndAtPosition;     // sectionEnd shows the section's position instead
  bool countRequired;            // a missing day count ends the read with 113
  bool daySkipsMissingSections;  // a day without its section list is passed over
};

// Plans by configuration command and alarm switch plans: 8 days of 8 sections.
extern const WeekPlanShape kCommandWeekPlan;
// The week plans of alarm inputs and outputs: the command shape, its own log texts.
extern const WeekPlanShape kSwitchWeekPlan;
// A channel's recording schedule: 8 days of 8 sections, 64-wide texts.
extern const WeekPlanShape kRecordSchedule;
// Plans by function name: 7 days of 4 sections, no arming type.
extern const WeekPlanShape kChannelFunctionPlan;

// Reads `data` into `plan`; 113 when a required day count is missing, 204 when the day list, or a
// day's needed section list, is missing (what was read before stays filled), else 0.
int readWeekPlan(const cJSON *data, const WeekPlanShape &shape, tagstTALVEXWeekPlanInfo &plan);
int readWeekPlan(const cJSON *data, const WeekPlanShape &shape, tagstTALVEXChnWeekPlan &plan);
int readWeekPlan(const cJSON *data, const WeekPlanShape &shape, tagTALVEXRecordWeekPlan &plan);

// The body, members in the shape's order; counts go out as the record holds
// them, the lists stop at the caps.
cJSON *writeWeekPlan(const WeekPlanShape &shape, const tagstTALVEXWeekPlanInfo &plan);
cJSON *writeWeekPlan(const WeekPlanShape &shape, const tagstTALVEXChnWeekPlan &plan);
cJSON *writeWeekPlan(const WeekPlanShape &shape, const tagTALVEXRecordWeekPlan &plan);

}  // namespace ns_RirIRE

namespace ns_RirIRE {

// The event name of a channel function plan; 0, or -1 (logged) for an
// unknown code.
int getWeekPlanEvent(uint32_t udwEventCode, std::string &name);
// The path template of a command's plan ("%d" takes the channel); 0, or -1
// (logged) for a command without a plan.
int getWeekPlanURL(uint32_t udwCommand, std::string &pathTemplate);

}  // namespace ns_RirIRE
