// Recording schedules of a channel: the week plan of recording kinds, pre-
// and post-recording and the bound time template; lists of them for batches.
//
// Fixed layout shared with C callers in natural alignment. Day and section
// counts hold the device's numbers after a read and may exceed the slots
// filled; every reader and writer stays within the arrays.
#pragma once

#include <stdbool.h>
#include <stdint.h>

typedef struct tagTALVEXRecordTimeSection {
  char szBegin[64];
  char szEnd[64];
  uint32_t udwArmingType;  // 0 continuous, 1 motion detection; 5 marks an empty day
} tagTALVEXRecordTimeSection;

typedef struct tagTALVEXRecordDayPlan {
  uint32_t udwID;
  uint32_t udwSectionNum;
  tagTALVEXRecordTimeSection astSections[8];
} tagTALVEXRecordDayPlan;

typedef struct tagTALVEXRecordWeekPlan {
  bool bEnabled;
  uint32_t udwNum;
  tagTALVEXRecordDayPlan astDays[8];
} tagTALVEXRecordWeekPlan;

typedef struct tagTALVEXRecordPlanCfgInfo {
  bool bEnabled;
  bool bIsRedundantStorage;
  uint32_t udwPreRecordTime;
  uint32_t udwPostRecordTime;
  char szReserved1[32];
  tagTALVEXRecordWeekPlan stWeekPlan;
  char szReserved2[32];
  uint32_t udwID;      // the channel, for lists and batches
  uint32_t udwReqSeq;  // the caller's number of a batch entry
  uint32_t udwTimeTemplateID;
  char szTimeTemplateName[256];  // read only
  char szReserved3[116];
} tagTALVEXRecordPlanCfgInfo;

typedef struct tagstTALVEXRecordPlanList {
  uint32_t udwNum;
  tagTALVEXRecordPlanCfgInfo *pstPlans;
} tagstTALVEXRecordPlanList;

typedef struct tagstTALVEXPlanIDList {
  uint32_t udwNum;
  uint32_t *pudwIDs;
} tagstTALVEXPlanIDList;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXRecordDayPlan) == 1064, "record day plan size");
static_assert(sizeof(tagTALVEXRecordPlanCfgInfo) == 8980, "record plan record size");
#endif
