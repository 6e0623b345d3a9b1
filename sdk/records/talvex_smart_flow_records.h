// The asynchronous searches of a smart device: passenger-flow counts over
// several channels, and the pictures of its cross-line and intrusion
// detections. Each search is started, polled, read and stopped by its
// search ID.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

// A channel of a multi-channel passenger-flow search; only its ID is sent.
struct tagTALVEXTrafficStatisticsChannel {
  int32_t dwChannelID;
};

struct tagTALVEXMultiTrafficStatisticsCond {
  int32_t dwNum;  // entries of pstChannelList; not negative
  tagTALVEXTrafficStatisticsChannel *pstChannelList;
  uint32_t udwStatisticsType;  // "StatisticsType"
  uint32_t udwStatisticsUnit;  // "StatisticsUnit"
  int64_t tBegin;              // "Begin"
  int64_t tEnd;                // "End"
};

#define TALVEX_MAX_TRAFFIC_COUNTS 60

// One result of a multi-channel passenger-flow search.
struct tagTALVEXTrafficStatisticsInfo {
  uint8_t bSearchStatus;                                   // "SearchStatus"
  int32_t dwID;                                            // "ID"
  uint32_t udwTimeSection;                                 // "TimeSection"
  uint32_t audwEnterCountList[TALVEX_MAX_TRAFFIC_COUNTS];  // "EnterCountList"
  uint32_t audwExitCountList[TALVEX_MAX_TRAFFIC_COUNTS];   // "ExitCountList"
};

// The channels and period of a cross-line or intrusion picture search.
struct tagTALVEXPicSearchCond {
  uint32_t udwNum;       // entries of pudwIDList
  uint32_t *pudwIDList;  // "IDList"
  uint32_t udwBegin;     // "Begin"
  uint32_t udwEnd;       // "End"
};

struct tagTALVEXPicPageRequest {
  uint32_t udwSearchID;
  uint32_t udwLimit;
  uint32_t udwOffset;
};

// Each keeps its value when the reply lacks the member.
struct tagTALVEXPicPageCount {
  uint32_t udwTotal;  // "Total"
  uint32_t udwNum;    // "Num"
};

// One picture of a search. pPicData (Size bytes and one NUL more) belongs
// to the record: releaseZezeRecord frees it.
struct tagTALVEXPicDataInfo {
  uint32_t udwID;           // "ID"
  uint32_t udwTime;         // "Time"
  uint32_t udwSize;         // "Size"; after reading, the picture's bytes
  char szName[256];         // "Name"
  unsigned char *pPicData;  // "PicData", decoded; null without a picture
};

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXTrafficStatisticsChannel) == 4, "channel layout");
static_assert(sizeof(tagTALVEXMultiTrafficStatisticsCond) == 40, "flow search layout");
static_assert(sizeof(tagTALVEXTrafficStatisticsInfo) == 12 + 2 * 60 * 4, "flow result layout");
static_assert(sizeof(tagTALVEXPicSearchCond) == 24, "picture search layout");
static_assert(sizeof(tagTALVEXPicDataInfo) == 280, "picture result layout");
#endif
