// People libraries of a ZEZE device: the libraries, the batches of persons
// written to them and the results per person, the person update stamps,
// the libraries' time templates and their synchronisation to other
// devices. The person itself is tagTALVEXPersonInfo
// (talvex_alarm_records.h); the person event subscription's result is
// tagstTALVEXEventSubscribeResult.
//
// Fixed layout shared with C callers in natural alignment. A count beside a
// caller's array is the array's room on the way in where a comment says so.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_alarm_records.h"

// One library (people libraries; the vehicle libraries use it too).
struct tagTALVEXLibInfo {
  uint32_t udwID;           // "ID"
  char szName[256];         // "Name"
  uint32_t udwType;         // "Type"
  uint32_t udwPersonNum;    // "PersonNum"
  uint32_t udwFaceNum;      // "FaceNum"
  uint32_t udwMemberNum;    // "MemberNum"
  uint32_t udwLastChange;   // "LastChange"
  char szBelongIndex[256];  // "BelongIndex"
  uint8_t bIsMonitored;     // "IsMonitored", only read
};

// Libraries to change: udwNum records through a pointer (may be null).
struct tagTALVEXLibInfoList {
  uint32_t udwNum;
  tagTALVEXLibInfo *pstLibList;
};

// What deleting a library does besides: its members too, on which device.
struct tagTALVEXLibDeleteOption {
  uint8_t bIsDeleteMember;  // "IsDeleteMember", sent as a JSON boolean
  uint32_t udwDevID;        // "DevID" of the path
};

struct tagTALVEXLibCapacityInfo {
  uint32_t udwLibID;     // "LibID"
  uint32_t udwCapacity;  // "Capacity"
};

#define TALVEX_MAX_LIB_CAPACITY_ENTRIES 16

// The capacity of the device's library store. udwNum keeps the device's
// "Num" (it may exceed the 16 entries held).
struct tagTALVEXPersonLibCapacity {
  uint32_t udwMaxPeopleNum;   // "MaxPeopleNum"
  uint32_t udwFreePeopleNum;  // "FreePeopleNum"
  uint32_t udwMaxLibNum;      // "MaxLibNum"
  uint32_t udwFreeLibNum;     // "FreeLibNum"
  uint32_t udwNum;            // "Num"
  tagTALVEXLibCapacityInfo stCapacityInfoList[TALVEX_MAX_LIB_CAPACITY_ENTRIES];
};

// Persons to write: udwNum records through a pointer (may be null).
struct tagTALVEXPersonInfoList {
  uint32_t udwNum;
  tagTALVEXPersonInfo *pstPersonList;
};

#define TALVEX_MAX_PERSON_FACE_RESULTS 8

struct tagTALVEXPersonFaceResult {
  uint32_t udwFaceID;      // "FaceID"
  uint32_t udwResultCode;  // "ResultCode"
};

// The device's answer for one person of a batch. udwFaceNum keeps the
// device's "FaceNum"; at most 8 face results are held.
struct tagTALVEXPersonResultInfo {
  uint32_t udwPersonID;  // "PersonID"
  uint32_t udwFaceNum;   // "FaceNum"
  tagTALVEXPersonFaceResult stFaceList[TALVEX_MAX_PERSON_FACE_RESULTS];
  uint32_t udwReqSeq;  // "ReqSeq"
};

// udwNum: on entry the room of the caller's array, on return the entries
// filled (never more than on entry).
struct tagTALVEXPersonResultList {
  uint32_t udwNum;
  tagTALVEXPersonResultInfo *pstResultList;
};

// Person IDs of a batch: udwNum IDs through a pointer (may be null).
struct tagTALVEXPersonIDList {
  uint32_t udwNum;
  uint32_t *pudwPersonIDList;
};

// ---- update stamps ----

struct tagTALVEXPersonUpdatePaging {
  uint32_t udwLimit;   // "Limit"
  uint32_t udwOffset;  // "Offset"
};

struct tagTALVEXPersonUpdateInfo {
  uint32_t udwPersonID;    // "PersonID"
  uint32_t udwLastChange;  // "LastChange"
  uint8_t byRes[128];
};

#define TALVEX_MAX_PERSON_UPDATES 1024

// One page of person stamps. udwNum keeps the device's "Num"; at most 1024
// entries are filled. A large record: keep it on the heap.
struct tagTALVEXPersonUpdateList {
  uint32_t udwTotal;   // "Total"
  uint32_t udwOffset;  // "Offset"
  uint32_t udwNum;     // "Num"
  tagTALVEXPersonUpdateInfo stPersonList[TALVEX_MAX_PERSON_UPDATES];
};

struct tagTALVEXPersonUpdate {
  uint8_t bPersonExisted;  // "PersonExisted"
  uint32_t udwLastChange;  // "LastChange"
};

// ---- time templates ----

struct tagTALVEXLibTimeSection {
  char szBegin[32];        // "Begin"
  char szEnd[32];          // "End"
  uint32_t udwArmingType;  // "ArmingType"
};

#define TALVEX_MAX_LIB_TEMPLATE_DAYS 8
#define TALVEX_MAX_LIB_DAY_SECTIONS 8
#define TALVEX_MAX_LIB_EXCEPTION_DAYS 32
#define TALVEX_MAX_LIB_EXCEPTION_SECTIONS 16

struct tagTALVEXLibTemplateDay {
  uint32_t udwID;   // "ID"
  uint32_t udwNum;  // "Num"
  tagTALVEXLibTimeSection stSections[TALVEX_MAX_LIB_DAY_SECTIONS];
};

struct tagTALVEXLibExceptionDay {
  uint32_t udwID;    // "ID"
  uint8_t bEnabled;  // "Enabled"
  char szDate[16];   // "Date"
  uint32_t udwNum;   // "Num"
  tagTALVEXLibTimeSection stSections[TALVEX_MAX_LIB_EXCEPTION_SECTIONS];
  uint8_t byRes[128];
};

// A time template of the people libraries. The day and exception counts
// read keep the device's values; the arrays hold at most 8 and 32.
struct tagTALVEXLibTimeTemplate {
  uint32_t udwID;            // "ID"
  char szName[256];          // "Name"
  uint32_t udwLastChange;    // "LastChange"
  uint8_t bWeekPlanEnabled;  // "WeekPlan"."Enabled"
  uint32_t udwDayNum;        // "WeekPlan"."Num"
  tagTALVEXLibTemplateDay stDays[TALVEX_MAX_LIB_TEMPLATE_DAYS];
  uint8_t byRes[512];
  uint8_t bExceptionEnabled;  // "Exception"."Enabled"
  uint32_t udwExceptionNum;   // "Exception"."Num"
  tagTALVEXLibExceptionDay stExceptionDays[TALVEX_MAX_LIB_EXCEPTION_DAYS];
};

struct tagTALVEXTimeTemplateUpdateInfo {
  uint32_t udwID;          // "ID"
  uint32_t udwLastChange;  // "LastChange"
  uint8_t byRes[128];
};

#define TALVEX_MAX_TEMPLATE_UPDATES 64

struct tagTALVEXTimeTemplateUpdateList {
  uint32_t udwNum;  // "Num", the device's value
  tagTALVEXTimeTemplateUpdateInfo stList[TALVEX_MAX_TEMPLATE_UPDATES];
};

// ---- synchronisation ----

// Devices a library goes to: udwNum IDs through a pointer (may be null).
struct tagTALVEXDevIDList {
  uint32_t udwNum;
  uint32_t *pudwDevIDList;
};

struct tagTALVEXPersonLibSyncInfo {
  uint32_t udwDevID;       // "DevID"
  uint32_t udwSucceedNum;  // "SucceedNum"
  uint32_t udwFailedNum;   // "FailedNum"
};

struct tagTALVEXSyncDetailQuery {
  uint32_t udwLibID;
  uint32_t udwDevID;
  uint32_t udwLimit;
  uint32_t udwOffset;
};

// One person's synchronisation state.
struct tagTALVEXMemberInfo {
  uint32_t udwID;      // "ID"
  char szName[260];    // "Name"
  uint32_t udwStatus;  // "Status"
};

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXLibInfo) == 540, "library layout");
static_assert(sizeof(tagTALVEXLibDeleteOption) == 8, "library deletion layout");
static_assert(sizeof(tagTALVEXPersonLibCapacity) == 20 + 16 * 8, "capacity layout");
static_assert(sizeof(tagTALVEXPersonResultInfo) == 76, "person result layout");
static_assert(sizeof(tagTALVEXPersonUpdateInfo) == 136, "person stamp layout");
static_assert(sizeof(tagTALVEXPersonUpdateList) == 12 + 1024 * 136, "person stamps layout");
static_assert(sizeof(tagTALVEXPersonUpdate) == 8, "person update layout");
static_assert(sizeof(tagTALVEXLibTimeSection) == 68, "time section layout");
static_assert(sizeof(tagTALVEXLibTemplateDay) == 8 + 8 * 68, "template day layout");
static_assert(sizeof(tagTALVEXTimeTemplateUpdateList) == 4 + 64 * 136, "template stamps layout");
static_assert(sizeof(tagTALVEXMemberInfo) == 268, "sync member layout");
#endif
