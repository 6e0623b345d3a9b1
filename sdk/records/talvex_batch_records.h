// Batch requests shared by the ZEZE families: the results of a batch of
// deletions or switches, one entry per ID.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

typedef struct tagTALVEXBatchOperateResultInfo {
  uint32_t udwSeq;
  uint32_t udwResultCode;
  uint32_t udwID;
  uint8_t byRes[388];
} tagTALVEXBatchOperateResultInfo;

// The caller's array holds one entry per ID sent; the operation writes the
// count it filled and each entry's ID and result code.
typedef struct tagTALVEXBatchOperateResultList {
  uint32_t udwNum;
  uint32_t udwStatus;
  tagTALVEXBatchOperateResultInfo *pstResult;
} tagTALVEXBatchOperateResultList;

// One entry of a batch deletion or switch: the ID is the caller's, the
// result code the device's for it.
typedef struct tagstTALVEXBatchResultInfo {
  int32_t dwID;
  int32_t dwResultCode;
  uint8_t byRes[64];
} tagstTALVEXBatchResultInfo;

// The reply of a batch deletion: the device's overall status and one entry
// per ID sent in the caller's array.
typedef struct tagstTALVEXBatchResultList {
  int32_t dwStatus;
  int32_t dwNum;
  tagstTALVEXBatchResultInfo *pstResult;
} tagstTALVEXBatchResultList;

// The argument of batch deletions and switches: the caller's array of
// dwNum entries, each naming one object by its ID; the operation writes the
// device's result code for it (and, where the device reports one, its ID).
typedef struct tagstTALVEXBatchDeleteList {
  int32_t dwNum;
  tagstTALVEXBatchResultInfo *pstList;
} tagstTALVEXBatchDeleteList;

#ifdef __cplusplus
static_assert(sizeof(tagstTALVEXBatchResultInfo) == 72, "batch result entry size");
static_assert(sizeof(tagstTALVEXBatchDeleteList) == 16, "batch list size");
#endif
