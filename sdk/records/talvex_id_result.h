// Batch results shared by the ZEZE families: per-ID results of a batch whose
// IDs the caller sent (door and alarm-point controls, deletions of the wall,
// publishing and access-control families), and the per-request results of a
// batch the device numbers itself.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

// The result for one ID: on entry the ID to act on, on return the device's
// ID and result code for the entry in the same position.
typedef struct tagTALVEXIDResultInfo {
  int32_t dwID;
  int32_t dwResultCode;
  uint8_t byRes[64];
} tagTALVEXIDResultInfo;

// The same entry under the name the wall and publishing families use.
typedef tagTALVEXIDResultInfo tagTALVEXIDResult;

// dwNum: on entry the entries of the caller's array (never negative), on
// return the results reported (never more than on entry).
typedef struct tagTALVEXIDResultList {
  int32_t dwNum;
  tagTALVEXIDResultInfo *pstResultList;
} tagTALVEXIDResultList;

// The result of one request of a batch.
typedef struct tagTALVEXBatchOperateInfo {
  uint32_t udwReqSeq;
  uint32_t udwResultCode;  // "ResultCode"
  uint32_t udwID;          // "ID"
} tagTALVEXBatchOperateInfo;

// udwNum: on entry the entries of the caller's array, on return the results
// filled. udwStatus: the device's overall "Status" where a batch reports one.
typedef struct tagTALVEXBatchOperateList {
  uint32_t udwNum;
  uint32_t udwStatus;
  tagTALVEXBatchOperateInfo *pstBatchList;
} tagTALVEXBatchOperateList;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXIDResultInfo) == 72, "ID result entry layout");
static_assert(sizeof(tagTALVEXIDResultList) == 16, "ID result list layout");
static_assert(sizeof(tagTALVEXBatchOperateInfo) == 12, "batch result entry layout");
static_assert(sizeof(tagTALVEXBatchOperateList) == 16, "batch result list layout");
#endif
