// Records of the ZEZE security family that the flat interface hands out:
// device users and their channel permissions, the rights of the logged-in
// user, roles and their permissions, users of the V1.1 interface and the
// contacts of a password reset.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_batch_records.h"

#define TALVEX_MAX_USER_CHN_PERMISSION 512
#define TALVEX_MAX_USER_RIGHT 256
#define TALVEX_MAX_USER_RIGHT_ORG 32

// One channel's permission bits.
typedef struct tagTALVEXChnPermissionInfo {
  int32_t dwID;
  int32_t dwPermission;
} tagTALVEXChnPermissionInfo;

// One device user. The password is clear text in requests; replies fill it
// with whatever the device sends as "PIN".
typedef struct tagTALVEXUserDetailInfo {
  uint32_t udwLevel;
  char szUserName[64];
  char szPassword[256];
  uint32_t udwBasePermission;
  uint32_t udwNum;  // channel permissions below, at most 512
  tagTALVEXChnPermissionInfo astChnPermission[TALVEX_MAX_USER_CHN_PERMISSION];
} tagTALVEXUserDetailInfo;

typedef struct tagTALVEXUserModifyInfo {
  tagTALVEXUserDetailInfo stUserInfo;
  uint8_t bIsModifyPassword;   // send the new password
  uint8_t bIsModifyOtherUser;  // another user's record: no current password
  char szNewPassword[256];
  char szCurrentPassword[256];
} tagTALVEXUserModifyInfo;

typedef struct tagTALVEXUserPasswordInfo {
  char szUserName[260];
  char szNewPassword[256];
  char szCurrentPassword[256];
} tagTALVEXUserPasswordInfo;

// The users of a device. On entry udwNum is the capacity of the caller's
// array; the operation writes the number of users it filled.
typedef struct tagTALVEXUserDetailList {
  uint32_t udwNum;
  tagTALVEXUserDetailInfo *pstUserDetailList;
} tagTALVEXUserDetailList;

typedef struct tagTALVEXUserRight {
  uint32_t udwMajorPermission;
  uint32_t udwMinorPermission;
} tagTALVEXUserRight;

// The rights of the logged-in user and the organisations they reach.
typedef struct tagTALVEXUserRightInfo {
  int32_t dwRightNum;
  tagTALVEXUserRight astRights[TALVEX_MAX_USER_RIGHT];
  int32_t dwOrgNum;
  uint32_t audwOrgIDs[TALVEX_MAX_USER_RIGHT_ORG];
} tagTALVEXUserRightInfo;

// One permission of a role. In records a role query appends, the two ID
// arrays belong to the record (released with its list).
typedef struct tagTALVEXPermissionInfo {
  uint32_t udwMajorPermission;
  uint32_t udwMinorPermission;
  uint32_t udwOrgNum;
  uint32_t *pudwOrgIDs;
  uint32_t udwChannelNum;
  uint32_t *pudwChannelIDs;
} tagTALVEXPermissionInfo;

typedef struct tagTALVEXRoleInfo {
  uint32_t udwID;
  uint32_t udwLevel;
  char szName[256];
  char szDesc[1024];
  uint32_t udwOrgID;
  uint32_t udwNum;                          // permissions below
  tagTALVEXPermissionInfo *pstPermissions;  // the caller's, read when a role is written
} tagTALVEXRoleInfo;

typedef struct tagTALVEXRoleBaseInfo {
  uint32_t udwID;
  char szRoleName[256];
} tagTALVEXRoleBaseInfo;

typedef struct tagTALVEXRoleIDList {
  uint32_t udwNum;
  uint32_t *pudwIDs;
} tagTALVEXRoleIDList;

typedef struct tagTALVEXUserValidTime {
  int32_t dwYear;
  int32_t dwMonth;
  int32_t dwDay;
} tagTALVEXUserValidTime;

typedef struct tagTALVEXUserExtendInfo {
  char szCertificateCode[64];
  char szEmail[64];
  char szTelephone[64];
  char szDesc[512];
  char szName[64];
} tagTALVEXUserExtendInfo;

// A user of the V1.1 interface. The PIN fields are clear text the SDK
// encrypts; no reply fills them.
typedef struct tagTALVEXUserDetailInfoV30 {
  uint32_t udwUserID;
  uint32_t udwLevel;
  char szUserName[256];
  char szPIN[256];
  char szOldPIN[256];
  char szTimeTemplateName[256];
  int32_t dwTimeTemplateID;
  tagTALVEXUserValidTime stBeginTime;
  tagTALVEXUserValidTime stEndTime;
  tagTALVEXUserExtendInfo stUserExtendInfo;
  uint32_t udwOrgID;
} tagTALVEXUserDetailInfoV30;

// Where the device sends the code of a password reset (clear text here).
typedef struct tagTALVEXResetPwdVertifyInfo {
  char szEmail[256];
  char szPhone[256];
} tagTALVEXResetPwdVertifyInfo;
