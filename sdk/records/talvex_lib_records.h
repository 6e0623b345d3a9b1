// A people or vehicle library, and a list of them to modify.
//
// Fixed layout in natural alignment, shared with C callers.
#pragma once

#include <stdint.h>

typedef struct tagTALVEXLibInfo {
  uint32_t udwID;           // "ID"
  char szName[256];         // "Name"
  uint32_t udwType;         // "Type"
  uint32_t udwPersonNum;    // "PersonNum"
  uint32_t udwFaceNum;      // "FaceNum"
  uint32_t udwMemberNum;    // "MemberNum" ("VehicleNum" of a vehicle library)
  uint32_t udwLastChange;   // "LastChange"
  char szBelongIndex[256];  // "BelongIndex"
  uint8_t bIsMonitored;     // "IsMonitored"
} tagTALVEXLibInfo;

// Libraries to modify: udwNum at pstLibList (may be null).
typedef struct tagTALVEXLibInfoList {
  uint32_t udwNum;
  tagTALVEXLibInfo *pstLibList;
} tagTALVEXLibInfoList;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXLibInfo) == 540, "library layout");
static_assert(sizeof(tagTALVEXLibInfoList) == 16, "library list layout");
#endif
