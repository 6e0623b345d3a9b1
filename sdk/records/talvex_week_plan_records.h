// Arming schedules: the week plan of a configuration command (also the week
// plan of an alarm input or output) and the plan of a channel function by
// its event name.
//
// Fixed layout shared with C callers in natural alignment. Day and section
// counts hold the device's numbers after a read and may exceed the entries
// filled; every reader and writer stays within the arrays.
#pragma once

#include <stdbool.h>
#include <stdint.h>

typedef struct tagstTALVEXTimeSectionInfo {
  char szBegin[32];
  char szEnd[32];
  uint32_t udwArmingType;
} tagstTALVEXTimeSectionInfo;

typedef struct tagstTALVEXDayPlanInfo {
  uint32_t udwID;
  uint32_t udwSectionNum;
  tagstTALVEXTimeSectionInfo astSectionInfos[8];
} tagstTALVEXDayPlanInfo;

typedef struct tagstTALVEXWeekPlanInfo {
  bool bEnabled;
  uint32_t udwNum;
  tagstTALVEXDayPlanInfo astDayPlanInfos[8];
  char szReserved[512];
} tagstTALVEXWeekPlanInfo;

typedef struct tagstTALVEXChnTimeSection {
  char szBegin[64];
  char szEnd[64];
} tagstTALVEXChnTimeSection;

typedef struct tagstTALVEXChnDayPlan {
  uint32_t udwID;
  uint32_t udwSectionNum;
  tagstTALVEXChnTimeSection astTimeSection[4];
} tagstTALVEXChnDayPlan;

typedef struct tagstTALVEXChnWeekPlan {
  uint32_t udwDayNum;
  tagstTALVEXChnDayPlan astDayPlan[7];
} tagstTALVEXChnWeekPlan;

#ifdef __cplusplus
static_assert(sizeof(tagstTALVEXWeekPlanInfo) == 4936, "week plan record size");
static_assert(sizeof(tagstTALVEXChnWeekPlan) == 3644, "channel week plan record size");
#endif
