// Records of the publishing family beside programs and players: plan
// publishing and its check, order plans, media materials and their upload
// tasks, outside sub-systems with their bound devices, and program database
// resources with the tables a command returns.
//
// Fixed layout shared with C callers in natural alignment. BOOL fields are
// one byte and travel as the JSON numbers 0 and 1. The arrays that a read
// hands out (a listed sub-system's backup addresses, a table's names, rows
// and values) belong to the record that holds them: release them with the
// record's release function below, which uses the array form of delete.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_display_records.h"

// ---- plan publishing and its check ----

// When a planned publish plays; the texts are the server's own formats.
typedef struct tagTALVEXIPMPlanTimeInfo {
  uint32_t udwPlanType;
  char szPlayDate[256];
  char szPlayTime[256];
  char szPlayWeek[64];
} tagTALVEXIPMPlanTimeInfo;

// A plan publish task to create: programs, players, plan.
typedef struct tagTALVEXIPMPlanPublishInfo {
  tagTALVEXIDList stProgramIDList;
  tagTALVEXIDList stPlayerIDList;
  tagTALVEXIPMPlanTimeInfo stPlanTimeInfo;
} tagTALVEXIPMPlanPublishInfo;

// One verdict on a publish task.
typedef struct tagTALVEXIPMCheckInfo {
  uint32_t udwPublishID;
  uint32_t udwStatus;
} tagTALVEXIPMCheckInfo;

#define TALVEX_IPM_COMMENTS_LEN 1024

// Verdicts to submit with one comment for all of them.
typedef struct tagTALVEXIPMCheckInfoList {
  uint32_t udwCheckInfoNum;
  tagTALVEXIPMCheckInfo *pstCheckInfoList;
  char szComments[TALVEX_IPM_COMMENTS_LEN];
} tagTALVEXIPMCheckInfoList;

// One check item (a group of publish tasks) as the server lists it.
typedef struct tagTALVEXIPMPublishCheckInfo {
  uint32_t udwPublishGroupID;
  uint32_t udwProgramID;
  char szProgramName[256];
  char szPublishUserName[256];
  uint32_t udwPublishType;
  tagTALVEXIPMPlanTimeInfo stPlanTimeInfo;
  uint32_t udwPublishTime;
  uint32_t udwTerminalNumber;
} tagTALVEXIPMPublishCheckInfo;

// One player of a check item.
typedef struct tagTALVEXIPMPlayerNameInfo {
  uint32_t udwPublishID;
  char szPlayerName[256];
} tagTALVEXIPMPlayerNameInfo;

// ---- order plans ----

// An order given to players at a time on the plan's dates and weekdays.
typedef struct tagTALVEXIPMOrderPlanInfo {
  uint32_t udwOrderID;
  uint32_t udwOrderType;
  uint32_t udwValue;
  uint32_t udwEnable;
  char szEffectiveDate[256];
  char szExecutionTime[16];
  char szEffectiveWeek[64];
  char szPlayerName[256];
  char szUserName[256];
} tagTALVEXIPMOrderPlanInfo;

// Plans to create: one per player of the list.
typedef struct tagTALVEXIPMOrderPlanAddInfo {
  tagTALVEXIDList stPlayerIDList;
  tagTALVEXIPMOrderPlanInfo stOrderInfo;
} tagTALVEXIPMOrderPlanAddInfo;

// Switches several plans on or off.
typedef struct tagTALVEXIPMOrderPlanStatus {
  tagTALVEXIDList stOrderIDList;
  uint32_t udwEnable;
} tagTALVEXIPMOrderPlanStatus;

// ---- media materials ----

// One media material; udwPageNum and udwVideoTimeLength are only read.
typedef struct tagTALVEXIPMMediaMaterialInfo {
  uint32_t udwID;
  char szName[512];
  int64_t llSize;
  uint32_t udwOrgID;
  uint32_t udwTime;
  char szUserName[256];
  uint32_t udwType;
  char szThumbnailPath[1024];
  char szPreviewPath[1024];
  char szMD5[512];
  uint32_t udwPageNum;
  uint32_t udwVideoTimeLength;
} tagTALVEXIPMMediaMaterialInfo;

// One chunk of an upload task.
typedef struct tagTALVEXIPMChunkUploadStatus {
  uint32_t udwChunkID;
  uint32_t udwUploadStatus;
} tagTALVEXIPMChunkUploadStatus;

#define TALVEX_IPM_MAX_CHUNKS 256

// An upload task as the server describes it; at most 256 chunks are kept.
typedef struct tagTALVEXIPMUploadTaskInfo {
  char szUploadTaskID[512];
  uint32_t udwSize;
  uint32_t udwStatus;
  uint32_t udwChunkUploadStatusNum;
  tagTALVEXIPMChunkUploadStatus astChunkUploadStatusList[TALVEX_IPM_MAX_CHUNKS];
} tagTALVEXIPMUploadTaskInfo;

// ---- sub-systems and their devices ----

// One address of a sub-system or of a database.
typedef struct tagTALVEXIPMIPAddress {
  int32_t dwType;
  char szIP[512];
  int32_t dwPort;
} tagTALVEXIPMIPAddress;

// One outside system the server logs in to. bKeepPIN (never sent) keeps the
// server's password on a change. A listed record owns its backup array.
typedef struct tagTALVEXIPMSubSystemInfo {
  uint8_t bEnabled;
  uint32_t udwProtocolType;
  uint32_t udwSubSystemID;
  char szUserName[256];
  uint8_t bKeepPIN;
  char szPIN[256];
  tagTALVEXIPMIPAddress stIPAddress;
  uint32_t udwBackupIPAddressNum;
  tagTALVEXIPMIPAddress *pstBackupIPAddressList;
} tagTALVEXIPMSubSystemInfo;

typedef struct tagTALVEXIPMSubSystemStatus {
  uint32_t udwStatus;
  uint32_t udwOfflineReason;
} tagTALVEXIPMSubSystemStatus;

// One binding: the server's device and its code in the sub-system.
typedef struct tagTALVEXIPMDeviceBindInfo {
  uint32_t udwDeviceID;
  char szRelativeDeviceCode[128];
} tagTALVEXIPMDeviceBindInfo;

// Bindings to send: udwDeviceNum entries in pstDeviceList.
typedef struct tagTALVEXIPMDeviceBindInfoList {
  uint32_t udwDeviceNum;
  tagTALVEXIPMDeviceBindInfo *pstDeviceList;
} tagTALVEXIPMDeviceBindInfoList;

// Locates one binding.
typedef struct tagTALVEXIPMBindDeviceID {
  uint32_t udwSubSystemID;
  uint32_t udwDeviceID;
} tagTALVEXIPMBindDeviceID;

// ---- database resources and table data ----

typedef struct tagTALVEXIPMDatabaseInfo {
  uint32_t udwID;
  uint32_t udwType;
  tagTALVEXIPMIPAddress stIPAddress;
  char szName[1024];
  char szUserName[256];
  char szPIN[256];
} tagTALVEXIPMDatabaseInfo;

#define TALVEX_IPM_TEXT_SLOT 512

// One row of a table: udwColumnNum values in slots of 512 characters.
typedef struct tagTALVEXIPMRowData {
  uint32_t udwColumnNum;
  char (*pszColumnDataList)[TALVEX_IPM_TEXT_SLOT];
} tagTALVEXIPMRowData;

// One table of a command's result; its arrays belong to the record.
typedef struct tagTALVEXIPMTableData {
  char szTableName[256];
  uint32_t udwFieldNum;
  char (*pszFieldNameList)[TALVEX_IPM_TEXT_SLOT];
  uint32_t udwRowNum;
  tagTALVEXIPMRowData *pstRowDataList;
} tagTALVEXIPMTableData;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXIPMPlanTimeInfo) == 580, "plan time layout");
static_assert(sizeof(tagTALVEXIPMPlanPublishInfo) == 616, "plan publish layout");
static_assert(sizeof(tagTALVEXIPMCheckInfoList) == 1040, "check list layout");
static_assert(sizeof(tagTALVEXIPMPublishCheckInfo) == 1112, "check item layout");
static_assert(sizeof(tagTALVEXIPMPlayerNameInfo) == 260, "player name layout");
static_assert(sizeof(tagTALVEXIPMOrderPlanInfo) == 864, "order plan layout");
static_assert(sizeof(tagTALVEXIPMOrderPlanAddInfo) == 880, "order plan add layout");
static_assert(sizeof(tagTALVEXIPMOrderPlanStatus) == 24, "order plan switch layout");
static_assert(sizeof(tagTALVEXIPMMediaMaterialInfo) == 3368, "material layout");
static_assert(sizeof(tagTALVEXIPMUploadTaskInfo) == 2572, "upload task layout");
static_assert(sizeof(tagTALVEXIPMIPAddress) == 520, "address layout");
static_assert(sizeof(tagTALVEXIPMSubSystemInfo) == 1064, "sub-system layout");
static_assert(sizeof(tagTALVEXIPMDeviceBindInfo) == 132, "binding layout");
static_assert(sizeof(tagTALVEXIPMDeviceBindInfoList) == 16, "binding list layout");
static_assert(sizeof(tagTALVEXIPMDatabaseInfo) == 2064, "database layout");
static_assert(sizeof(tagTALVEXIPMRowData) == 16, "row layout");
static_assert(sizeof(tagTALVEXIPMTableData) == 288, "table layout");

// Frees what a listed sub-system holds and leaves it without backups.
inline void releaseIPMSubSystemInfo(tagTALVEXIPMSubSystemInfo &info) {
  delete[] info.pstBackupIPAddressList;
  info.pstBackupIPAddressList = nullptr;
  info.udwBackupIPAddressNum = 0;
}

// Frees every row's values, the rows and the names of a listed table.
inline void releaseIPMTableData(tagTALVEXIPMTableData &table) {
  for (uint32_t i = 0; table.pstRowDataList != nullptr && i < table.udwRowNum; ++i) {
    delete[] table.pstRowDataList[i].pszColumnDataList;
  }
  delete[] table.pstRowDataList;
  delete[] table.pszFieldNameList;
  table.pstRowDataList = nullptr;
  table.pszFieldNameList = nullptr;
  table.udwRowNum = 0;
  table.udwFieldNum = 0;
}
#endif
