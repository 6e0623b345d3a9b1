// Records of a device's point-of-sale record search: the condition, one
// result request, one found record and a result page.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

typedef struct tagstTALVEXPosSearchCond {
  int32_t dwNum;
  int32_t *pdwChannelList;  // dwNum channel IDs
  int64_t ddwBeginTime;
  int64_t ddwEndTime;
  char szKeywords[256];
} tagstTALVEXPosSearchCond;

typedef struct tagstTALVEXPosQueryCond {
  uint32_t udwTaskID;
  uint32_t udwLimit;
  uint32_t udwPage;
} tagstTALVEXPosQueryCond;

typedef struct tagstTALVEXPosRecordInfo {
  uint32_t udwChannelID;
  int64_t ddwBegin;
  uint8_t byRes[128];
} tagstTALVEXPosRecordInfo;

// On entry udwNum is the capacity of the caller's record array; the page
// writes the number of records it filled.
typedef struct tagstTALVEXPosRecordList {
  int32_t dwPercent;
  uint32_t udwTotal;
  uint32_t udwNum;
  tagstTALVEXPosRecordInfo *pstRecords;
} tagstTALVEXPosRecordList;
