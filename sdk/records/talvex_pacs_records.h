// Records of the access-control family: paged queries with inline
// conditions, attendance records, door details and locks, persons with their
// cards and face pictures, cards, attendance and visit logs, permission
// groups, blacklists and verification templates.
//
// Fixed layout shared with C callers in natural alignment. Text fields are
// NUL-terminated; what a device fills is cut to the field.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_pass_record_records.h"

#define TALVEX_MAX_QUERY_CONDITIONS 48
#define TALVEX_ACS_MAX_CARDS 6
#define TALVEX_ACS_MAX_FACE_IMAGES 16
#define TALVEX_ACS_MAX_FACE_IMAGE_BYTES 524288
#define TALVEX_VERIFY_MAX_DAYS 8
#define TALVEX_VERIFY_MAX_SECTIONS 8
#define TALVEX_VERIFY_MAX_MODES 6

// A paged query with its conditions inline: dwNum is sent as it stands, at
// most 48 conditions go out.
typedef struct tagTALVEXQueryConditionList {
  int32_t dwLimit;
  int32_t dwOffset;
  int32_t dwNum;
  tagTALVEXPagedQueryCondition astQueryInfoList[TALVEX_MAX_QUERY_CONDITIONS];
} tagTALVEXQueryConditionList;

// One attendance record of an access controller.
typedef struct tagTALVEXAttendanceRecord {
  char szDate[32];
  char szPersonName[128];
  char szPersonNumber[32];
  char szPersonDept[128];
  char szChannelName[128];
  uint32_t udwFirstPassTime;
  uint32_t udwLastPassTime;
  uint8_t byRes[128];
} tagTALVEXAttendanceRecord;

// ---- doors and locks ----------------------------------------------------------

typedef struct tagTALVEXDoorDetailInfo {
  uint32_t udwID;
  char szName[512];
  uint32_t udwStatus;
  uint32_t udwDevID;       // "VMSCommon"
  uint32_t udwOrgID;       // "VMSCommon"
  uint32_t udwChlIndex;    // "VMSCommon"
  char szDevName[256];     // "VMSCommon"
  uint32_t udwPermission;  // "VMSCommon"
  uint8_t byRes1[128];
  char szDoorNo[128];
  uint32_t udwDoorDirect;
  uint32_t udwDoorStatus;
  bool bIsAttendanceSite;  // sent as the number 0 or 1
  uint8_t byRes[255];
} tagTALVEXDoorDetailInfo;

// A smart door lock to bind to a room.
typedef struct tagTALVEXDoorLockInfo {
  uint32_t udwType;
  char szSN[64];
  char szIMEI[64];
} tagTALVEXDoorLockInfo;

// ---- persons --------------------------------------------------------------------

typedef struct tagTALVEXTimeSection {
  int64_t tStartTime;
  int64_t tEndTime;
  uint8_t byRes[32];
} tagTALVEXTimeSection;

typedef struct tagTALVEXACSIdentification {
  uint32_t udwType;
  char szNumber[128];
} tagTALVEXACSIdentification;

typedef struct tagTALVEXACSPersonCardInfo {
  uint32_t udwCardID;
  uint32_t udwCardType;
  uint32_t udwCardStatus;
  char szCardNo[64];
  uint32_t udwReqSeq;
  tagTALVEXTimeSection stTimeSection;
} tagTALVEXACSPersonCardInfo;

// Face pictures: each picture's Size and Data are the caller's (on sending
// the bytes at Data; on reading the room at Data, then the bytes stored).
typedef struct tagTALVEXACSFaceImage {
  uint32_t udwNum;
  tagTALVEXFileInfo stImageList[TALVEX_ACS_MAX_FACE_IMAGES];
  uint32_t udwMajorImageIndex;
} tagTALVEXACSFaceImage;

typedef struct tagTALVEXACSStaffInfo {
  char szNumber[16];
  char szBirthday[31];
  char szDeptName[260];
  uint32_t udwDeptID;
} tagTALVEXACSStaffInfo;

typedef struct tagTALVEXACSVisitorInfo {
  char szCompany[260];
  uint32_t udwVisitorCount;
  uint32_t udwIntervieweeID;
  char szIntervieweeName[260];      // read only
  char szIntervieweeDeptName[260];  // read only
  tagTALVEXTimeSection stScheduleTime;
  tagTALVEXTimeSection stRealTime;
  uint32_t udwStatus;
} tagTALVEXACSVisitorInfo;

typedef struct tagTALVEXACSPersonInfo {
  uint32_t udwReqSeq;
  uint32_t udwID;
  char szName[260];
  uint32_t udwGender;
  tagTALVEXACSIdentification stIdentification;
  char szTelephone[64];
  char szAddress[260];
  char szDesc[480];
  uint32_t udwCardNum;
  tagTALVEXACSPersonCardInfo astCardList[TALVEX_ACS_MAX_CARDS];
  tagTALVEXACSFaceImage stFaceImage;
  uint32_t udwType;  // 0 staff, any other value a visitor
  tagTALVEXACSStaffInfo stStaff;
  tagTALVEXACSVisitorInfo stVisitor;
  uint8_t byRes[256];
} tagTALVEXACSPersonInfo;

typedef struct tagTALVEXACSPersonBaseInfo {
  uint32_t udwID;
  char szName[260];
  uint32_t udwGender;
  tagTALVEXACSIdentification stIdentification;
  char szTelephone[64];
  uint32_t udwCardID;
  char szCardNo[16];
  uint32_t udwType;
  tagTALVEXACSStaffInfo stStaff;
  tagTALVEXACSVisitorInfo stVisitor;
  uint8_t byRes[256];
} tagTALVEXACSPersonBaseInfo;

// A batch of persons to add.
typedef struct tagTALVEXACSPersonList {
  uint32_t udwNum;
  tagTALVEXACSPersonInfo *pstPersonList;
} tagTALVEXACSPersonList;

typedef struct tagTALVEXACSAddResultInfo {
  uint32_t udwReqSeq;
  uint32_t udwResultCode;
  uint32_t udwID;
} tagTALVEXACSAddResultInfo;

// udwNum: the entries of the caller's array; never changed.
typedef struct tagTALVEXACSAddResultList {
  uint32_t udwNum;
  tagTALVEXACSAddResultInfo *pstResultList;
} tagTALVEXACSAddResultList;

typedef struct tagTALVEXACSDeleteResultInfo {
  uint32_t udwRes;
  uint32_t udwResultCode;
  uint32_t udwID;  // on entry the person to delete
  uint8_t byRes[128];
} tagTALVEXACSDeleteResultInfo;

// udwNum: on entry the persons to delete, on return the results reported.
typedef struct tagTALVEXACSPersonDeleteList {
  uint32_t udwNum;
  tagTALVEXACSDeleteResultInfo *pstDeleteList;
} tagTALVEXACSPersonDeleteList;

// ---- cards ------------------------------------------------------------------------

typedef struct tagTALVEXACSCardInfo {
  uint32_t udwCardID;
  uint32_t udwCardType;
  uint32_t udwStatus;
  char szCardNo[64];
  uint32_t udwReqSeq;
  tagTALVEXACSPersonInfo stPersonInfo;  // the holder; read only
  tagTALVEXTimeSection stTimeSection;
  char szPassword[512];  // sent encrypted by the modification only
} tagTALVEXACSCardInfo;

typedef struct tagTALVEXACSCardList {
  uint32_t udwNum;
  tagTALVEXACSCardInfo *pstCardList;
} tagTALVEXACSCardList;

typedef struct tagTALVEXACSPersonCardList {
  uint32_t udwNum;
  tagTALVEXACSPersonCardInfo *pstCardList;
} tagTALVEXACSPersonCardList;

typedef struct tagTALVEXACSIDList {
  uint32_t udwNum;
  uint32_t *pudwIDList;
} tagTALVEXACSIDList;

typedef struct tagTALVEXACSCardResultInfo {
  uint32_t udwID;
  uint32_t udwResultCode;
  uint32_t udwReqSeq;
} tagTALVEXACSCardResultInfo;

// udwNum: on entry the entries of the caller's array, on return those filled.
typedef struct tagTALVEXACSCardResultList {
  uint32_t udwNum;
  uint32_t udwStatus;
  tagTALVEXACSCardResultInfo *pstResultList;
  uint8_t byRes[256];
} tagTALVEXACSCardResultList;

typedef struct tagTALVEXACSCardDeleteResultInfo {
  uint32_t udwID;
  uint32_t udwResultCode;
} tagTALVEXACSCardDeleteResultInfo;

typedef struct tagTALVEXACSCardDeleteResultList {
  uint32_t udwNum;
  uint32_t udwStatus;
  tagTALVEXACSCardDeleteResultInfo *pstResultList;
  uint8_t byRes[256];
} tagTALVEXACSCardDeleteResultList;

typedef struct tagTALVEXACSCardQuery {
  uint32_t udwStatus;
  uint32_t udwLimit;
  uint32_t udwOffset;
} tagTALVEXACSCardQuery;

// ---- logs ---------------------------------------------------------------------------

typedef struct tagTALVEXACSAttendanceLogInfo {
  uint32_t udwAlarmType;  // 65535 when the device's name has no code
  int64_t tTimeStamp;
  char szDoorName[260];
  char szDoorNo[64];
  uint32_t udwDoorDirect;
  char szCardNo[64];
  char szPersonName[260];
  uint32_t udwPersonType;
  char szPersonPhone[64];
  char szPersonDept[260];
  tagTALVEXFileInfo stPersonImage;    // its Data belongs to the entry
  tagTALVEXFileInfo stSnapshotImage;  // its Data belongs to the entry
  uint32_t udwMaskFlag;
  float fTemperature;
  uint32_t udwCardStatus;
  uint32_t udwMatchStatus;
  uint8_t byRes[256];
} tagTALVEXACSAttendanceLogInfo;

typedef struct tagACSVisitLogInfo {
  uint32_t udwLogID;
  uint32_t udwVisitorID;
  char szVisitorName[260];
  char szVisitorCompany[260];
  char szVisitorPhone[64];
  char szCardNo[16];
  uint32_t udwIntervieweeID;
  char szIntervieweeName[260];
  char szIntervieweeDept[260];
  int64_t tScheduleStartTime;
  int64_t tRealStartTime;
  uint32_t udwStatus;
  uint8_t byRes[256];
} tagACSVisitLogInfo;

// ---- permission groups and blacklists --------------------------------------------

typedef struct tagTALVEXACSPermissionInfo {
  uint32_t udwPermissionID;
  char szPermissionName[260];
  uint32_t udwPermissionType;
  uint8_t byRes1[4];
  int32_t dwPersonNum;                   // on entry to the single read: the room of the array
  tagTALVEXIDResultInfo *pstPersonList;  // only the IDs are used
  uint32_t udwTemplateID;
  tagTALVEXTimeSection stTimeSection;
  int32_t dwDoorNum;                   // on entry to the single read: the room of the array
  tagTALVEXIDResultInfo *pstDoorList;  // only the IDs are used
  uint8_t byRes[256];
} tagTALVEXACSPermissionInfo;

typedef struct tagTALVEXACSPermGroupEntry {
  uint32_t udwGroupID;
  char szGroupName[260];
  uint8_t byRes[256];
} tagTALVEXACSPermGroupEntry;

// udwNums: on entry to the read the room of the array, on return the groups
// filled.
typedef struct tagTALVEXACSPersonPermission {
  uint32_t udwNums;
  tagTALVEXTimeSection stTimeSection;
  tagTALVEXACSPermGroupEntry *pstGroupList;
} tagTALVEXACSPersonPermission;

typedef struct tagTALVEXACSPersonTimeInfo {
  uint32_t udwID;
  tagTALVEXTimeSection stTimeSection;
  uint8_t byRes[128];
} tagTALVEXACSPersonTimeInfo;

typedef struct tagTALVEXACSPersonTimeList {
  uint32_t udwNum;
  tagTALVEXACSPersonTimeInfo *pstPersonList;
} tagTALVEXACSPersonTimeList;

typedef struct tagTALVEXACSPersonBlacklistInfo {
  uint32_t udwID;
  uint32_t udwType;    // "IdentificationInfo"
  char szNumber[128];  // "IdentificationInfo"
  uint8_t byRes[384];
} tagTALVEXACSPersonBlacklistInfo;

typedef struct tagTALVEXACSPermStatus {
  uint32_t udwPersonID;
  char szPersonName[256];
  uint32_t udwDepartmentID;
  char szDepartmentName[256];
  uint32_t udwDoorID;
  char szDoorName[256];
  uint32_t udwDeviceID;
  char szDeviceName[256];
  uint32_t udwStatus;
  uint8_t byRes[256];
} tagTALVEXACSPermStatus;

// ---- verification templates ---------------------------------------------------------

typedef struct tagTALVEXVerifyTimeSection {
  char szBegin[32];
  char szEnd[32];
  uint32_t udwVerifyModeNum;
  uint32_t audwVerifyModeList[TALVEX_VERIFY_MAX_MODES];
  uint8_t byRes[256];
} tagTALVEXVerifyTimeSection;

typedef struct tagTALVEXVerifyDayInfo {
  uint32_t udwID;
  uint32_t udwNum;
  tagTALVEXVerifyTimeSection astTimeSection[TALVEX_VERIFY_MAX_SECTIONS];
  uint8_t byRes[256];
} tagTALVEXVerifyDayInfo;

typedef struct tagTALVEXVerifyTemplateInfo {
  uint32_t udwID;
  char szName[256];
  uint32_t udwLastChange;
  bool bEnabled;  // "WeekPlan"."Enabled"
  uint32_t udwNum;
  tagTALVEXVerifyDayInfo astDays[TALVEX_VERIFY_MAX_DAYS];
} tagTALVEXVerifyTemplateInfo;

typedef struct tagTALVEXVerifyTmplBasicInfo {
  uint32_t udwID;
  char szName[256];
  uint32_t udwLastChange;
  uint8_t byRes[256];
} tagTALVEXVerifyTmplBasicInfo;

// udwNum: on entry the entries of the caller's array, on return those filled.
typedef struct tagTALVEXVerifyTmplBasicInfoList {
  uint32_t udwNum;
  tagTALVEXVerifyTmplBasicInfo *pstList;
} tagTALVEXVerifyTmplBasicInfoList;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXQueryConditionList) == 12 + 48 * 264, "query list layout");
static_assert(sizeof(tagTALVEXAttendanceRecord) == 584, "attendance record layout");
static_assert(sizeof(tagTALVEXTimeSection) == 48, "time section layout");
static_assert(sizeof(tagTALVEXACSPersonCardInfo) == 128, "person card layout");
static_assert(sizeof(tagTALVEXACSAddResultInfo) == 12, "add result layout");
static_assert(sizeof(tagTALVEXACSDeleteResultInfo) == 140, "delete result layout");
static_assert(sizeof(tagTALVEXVerifyTimeSection) == 348, "verification section layout");
#endif
