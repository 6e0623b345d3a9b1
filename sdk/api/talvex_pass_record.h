// Flat functions of the device SDK for the pass records of an access-control
// device: a search that keeps every matching record under a find handle,
// find-next that deep-copies one record into storage the caller provides,
// find-close, and the download of a record's picture.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_pass_record_records.h"

typedef int BOOL;

#ifdef __cplusplus
extern "C" {
#endif

// The find handle, or NULL with the last error set.
void *TALVEX_FindPassRecordList(void *lpUserID, tagTALVEXPagedQuery *pstQueryInfo,
                                tagTALVEXQueryResultInfo *pstQueryResultInfo);
// Copies the next record into *pstPersonVerifyInfo, whose four counts say on
// entry how many entries its four arrays hold, and whose face entries' feature
// counts and picture sizes say the room of their feature arrays and picture
// buffers. On success every field is written and each count says how many
// entries were written; the caller's array and buffer pointers are kept.
// FALSE with 130 when room is short: the counts and sizes needed are written
// back and the same record comes out next time. 101: an array the record
// needs is NULL. 205: no more records, or the handle is not a pass-record
// search.
BOOL TALVEX_FindNextPassRecordInfo(void *lpFindHandle,
                                   tagTALVEXPersonVerification *pstPersonVerifyInfo);
BOOL TALVEX_FindClosePassRecordList(void *lpFindHandle);
// pstFileInfo->Size: on entry the room at pstFileInfo->Data, on return the
// picture's length (or the length needed, with 130).
BOOL TALVEX_GetPerosonVerifyPic(void *lpUserID, const char *pcPicPath,
                                tagTALVEXFileInfo *pstFileInfo);

#ifdef __cplusplus
}
#endif
