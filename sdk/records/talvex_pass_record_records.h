// The access-control pass-record search: its paged query and the totals the
// device answers with. The records themselves are tagTALVEXPersonVerification
// (talvex_alarm_records.h).
#pragma once

#include <stdint.h>

// One condition of a paged query; the meanings of the type and operator are
// the device's and pass through unchanged.
struct tagTALVEXPagedQueryCondition {
  int32_t dwQryType;       // "QryType"
  int32_t dwQryCondition;  // "QryCondition"
  char szQryData[256];     // "QryData"
};

// A paged query: udwNum conditions through a pointer, the most records
// wanted and the first one wanted.
struct tagTALVEXPagedQuery {
  uint32_t udwNum;
  tagTALVEXPagedQueryCondition *pstQueryInfoList;
  uint32_t udwLimit;
  uint32_t udwOffset;
};

// What a paged query found: the matching records on the device, the reply's
// offset and the records kept for the find handle.
struct tagTALVEXQueryResultInfo {
  uint32_t udwTotal;
  uint32_t udwOffset;
  uint32_t udwNum;
};
