// Records of a platform's organisation tree, the alarm history of a channel
// and the video capabilities of its channels.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_batch_records.h"

typedef struct tagstTALVEXOrgDetailInfo {
  int32_t dwID;
  int32_t dwPID;
  int32_t dwType;
  char szName[256];
  char szDesc[516];
  uint32_t udwTime;
  char szUserName[64];
  uint8_t byRes[60];
} tagstTALVEXOrgDetailInfo;

// Query mode 1 lists by Type, 0 by RootID.
typedef struct tagstTALVEXOrgFindCond {
  uint32_t udwType;
  uint32_t udwRootID;
  int32_t dwQueryMode;
} tagstTALVEXOrgFindCond;

// The channels of one node. On entry dwNum is the capacity of the ID array
// (reading) or the number of IDs to send (writing).
typedef struct tagstTALVEXOrgChnShortInfo {
  int32_t dwOrgID;
  int32_t dwNum;
  uint32_t *pudwChannelIDs;
} tagstTALVEXOrgChnShortInfo;

typedef struct tagstTALVEXQueryInfo {
  int32_t dwQryType;
  int32_t dwQryCondition;
  char szQryData[256];
} tagstTALVEXQueryInfo;

typedef struct tagstTALVEXOrgQueryCond {
  int32_t dwLimit;
  int32_t dwOffset;
  int32_t dwConditionNum;
  tagstTALVEXQueryInfo *pstConditions;
  int32_t dwRecursion;
} tagstTALVEXOrgQueryCond;

typedef struct tagstTALVEXQueryResultInfo {
  uint32_t udwTotal;
  uint32_t udwOffset;
  int32_t dwNum;
} tagstTALVEXQueryResultInfo;

typedef struct tagstTALVEXOrgDeleteInfo {
  int32_t dwNum;
  uint32_t *pudwIDs;
  int32_t dwType;
} tagstTALVEXOrgDeleteInfo;

typedef struct tagTALVEXFindAlarmInfo {
  int64_t ddwTime;
  int32_t dwAlarmType;
  uint8_t byRes[260];
} tagTALVEXFindAlarmInfo;

typedef struct tagTALVEXPTZCapability {
  uint8_t bIsPTZSupported;
  uint8_t bIsTrackSupported;
  uint8_t byRes[128];
} tagTALVEXPTZCapability;

typedef struct tagTALVEXVideoCapability {
  uint8_t bIsImageSettingsSupported;
  uint8_t bSupportCorrectCfg;
  uint8_t bSupportEPTZ;
  uint8_t byRes[120];
} tagTALVEXVideoCapability;

typedef struct tagTALVEXPlayBackCapability {
  uint8_t bIsStepSupported;
  uint8_t bIsIntgVodSupported;
  uint8_t byRes[128];
} tagTALVEXPlayBackCapability;

typedef struct tagTALVEXSmartCapability {
  uint8_t bIsPassengerFlowSupported;
  uint8_t bIsVehicleRecognitionSupported;
  uint8_t bIsCrossLineSupported;
  uint8_t bIsIntrusionSupported;
  uint8_t bIsStructureRecognitionSupported;
  uint8_t bIsFaceRecognitionSupported;
  uint8_t bIsFaceDetectionSupported;
  uint32_t udwIsBoxDomeLinkageSupported;
  uint32_t udwIsAttributeOverlaySupported;
  uint8_t byRes[352];
} tagTALVEXSmartCapability;

typedef struct tagTALVEXVideoDetailCapabilityInfo {
  int32_t dwID;
  tagTALVEXPTZCapability stPTZCapability;
  tagTALVEXVideoCapability stVideoCapability;
  tagTALVEXPlayBackCapability stPlayBackCapability;
  tagTALVEXSmartCapability stSmartCapability;
} tagTALVEXVideoDetailCapabilityInfo;
