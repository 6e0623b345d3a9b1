// Records of the ZEZE system family for what a recorder or platform manages
// (devices, channels, time templates), its logs and alarm logs, and its
// diagnosis packs, with the find objects the flat interface hands out.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_batch_records.h"

#include <list>

#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_query_records.h"

// ---- queries and pages ----

typedef struct tagTALVEXQueryInfo {
  int32_t dwQryType;
  int32_t dwQryCondition;
  char szQryData[256];
} tagTALVEXQueryInfo;

typedef struct tagTALVEXQueryCondition {
  int32_t dwLimit;
  int32_t dwOffset;
  int32_t dwNum;  // entries of pstQueryInfoList
  tagTALVEXQueryInfo *pstQueryInfoList;
  int32_t dwRecursion;
} tagTALVEXQueryCondition;

typedef struct tagTALVEXPageQuery {
  uint32_t udwLimit;
  uint32_t udwOffset;
} tagTALVEXPageQuery;

// A page's total, offset and count: the same record as a paged query's
// result.
typedef tagTALVEXQueryResultInfo tagTALVEXPageResult;

// ---- managed devices ----

typedef struct tagTALVEXOnvifAddInfo {
  uint32_t udwTransportMode;
  uint8_t byRes[128];
} tagTALVEXOnvifAddInfo;

typedef struct tagTALVEXGBAddInfo {
  char szGBID[32];
  uint32_t udwTransportMode;
  uint8_t byRes[128];
} tagTALVEXGBAddInfo;

typedef struct tagTALVEXDevAddInfo {
  uint32_t udwReqSeq;
  char szName[64];
  int32_t dwIPType;
  char szIP[512];
  int32_t dwPort;
  uint8_t byRes1[60];
  char szLoginName[64];
  char szPassword[64];
  uint32_t udwAccessProtocol;
  uint32_t udwType;
  uint32_t udwSubType;
  uint32_t udwServerID;
  uint32_t udwOrgID;
  char szDescription[256];
  tagTALVEXOnvifAddInfo stOnvifInfo;
  tagTALVEXGBAddInfo stGBInfo;
  uint32_t bIsPTZNeeded;
  char szSN[32];
  char szIMEI[32];
  char szDeviceCode[32];
  uint32_t udwCustomProtocolID;
  tagTALVEXPlayerInfo *pstPlayerInfo;
  uint32_t udwChannelMaxNum;
  uint32_t udwChannelIndexNum;
  uint32_t *pudwChannelIndexList;
  uint8_t byRes[16];
} tagTALVEXDevAddInfo;

typedef struct tagTALVEXDevBatchAddInfo {
  uint32_t udwNum;
  uint32_t udwType;
  tagTALVEXDevAddInfo *pstDevList;
} tagTALVEXDevBatchAddInfo;

typedef struct tagTALVEXDevAddResultList {
  uint32_t udwRes;
  uint32_t udwNum;
  void *pstResultInfoList;
} tagTALVEXDevAddResultList;

typedef struct tagTALVEXDevModifyInfo {
  uint32_t udwDevID;
  char szName[64];
  int32_t dwIPType;
  char szIP[512];
  int32_t dwPort;
  uint8_t byRes1[60];
  char szLoginName[64];
  char szPassword[64];
  uint32_t udwAccessProtocol;
  uint32_t udwSubType;
  uint32_t udwServerID;
  uint32_t udwOrgID;
  char szDescription[256];
  tagTALVEXOnvifAddInfo stOnvifInfo;
  tagTALVEXGBAddInfo stGBInfo;
  uint32_t bIsPTZNeeded;
  uint32_t udwType;
  uint32_t udwCustomProtocolID;
  tagTALVEXPlayerInfo *pstPlayerInfo;
  uint32_t udwChannelMaxNum;
  uint32_t udwChannelIndexNum;
  uint32_t *pudwChannelIndexList;
} tagTALVEXDevModifyInfo;

typedef struct tagTALVEXDevBatchDelInfo {
  uint32_t udwNum;
  uint32_t udwType;
  int32_t *pdwDevIDList;
} tagTALVEXDevBatchDelInfo;

typedef struct tagTALVEXDevDelResult {
  int32_t dwID;
  int32_t dwResultCode;
  uint8_t byRes[64];
} tagTALVEXDevDelResult;

typedef struct tagTALVEXDevDelResultList {
  uint32_t udwNum;  // in: entries of pstResultInfoList; out: results written
  tagTALVEXDevDelResult *pstResultInfoList;
} tagTALVEXDevDelResultList;

// ---- one channel's details ----

typedef struct tagTALVEXChnStreamInfo {
  uint32_t udwStreamIndex;
  uint32_t udwEncodeFormat;
  uint8_t byRes[128];
} tagTALVEXChnStreamInfo;

typedef struct tagTALVEXChnDetailInfo {
  uint32_t udwChannelID;
  char szName[256];
  uint32_t udwStatus;
  char szGBID[32];
  uint32_t udwDevID;
  uint32_t udwOrgID;
  uint32_t udwChlIndex;
  char szDevName[256];
  uint32_t udwPermission;
  uint8_t byRes[128];
  uint32_t udwStreamNum;  // in: entries of pstStreamInfoList; out: the device's count
  bool bPtzSupport;
  uint32_t udwAudioResID;
  tagTALVEXChnStreamInfo *pstStreamInfoList;
  uint32_t udwOfflineReason;
} tagTALVEXChnDetailInfo;

// ---- channels a recorder takes in ----

#define TALVEX_MAX_REMOTE_INDEX 512
#define TALVEX_MAX_CHN_ID_LIST 512

typedef struct tagstTALVEXChnGBInfo {
  char szUniCode[32];
  uint32_t udwTransport;
  uint8_t byRes[128];
} tagstTALVEXChnGBInfo;

typedef struct tagstTALVEXChnBasicInfo {
  uint32_t udwAddType;
  uint32_t udwAddressType;
  char szAddress[64];
  char szDDNSAddress[64];
  uint32_t udwPort;
  char szLoginName[256];
  char szPassword[256];
  uint32_t udwAccessProtocol;
  uint16_t uwRemoteIndexNum;  // at most TALVEX_MAX_REMOTE_INDEX
  uint32_t audwRemoteIndexList[TALVEX_MAX_REMOTE_INDEX];
  uint32_t udwRemoteIndex;
  tagstTALVEXChnGBInfo stGBInfo;
  uint32_t bIsPTZNeeded;
  uint8_t bLongHaulEnabled;
} tagstTALVEXChnBasicInfo;

typedef struct tagstTALVEXChnIDList {
  uint32_t udwNum;
  uint32_t audwChannelIDList[TALVEX_MAX_CHN_ID_LIST];
} tagstTALVEXChnIDList;

// ---- time templates ----

typedef struct tagTALVEXTimeTemplateBaseInfo {
  uint32_t udwID;
  char szName[256];
  uint32_t udwLastChange;
  uint8_t byRes[256];
} tagTALVEXTimeTemplateBaseInfo;

typedef struct tagTALVEXTimeTemplateSection {
  char szBeginTime[32];
  char szEndTime[32];
  uint32_t udwArmingType;
} tagTALVEXTimeTemplateSection;

typedef struct tagTALVEXTimeTemplateDayPlan {
  uint32_t udwID;
  uint32_t udwNum;
  tagTALVEXTimeTemplateSection astTimeSection[8];
} tagTALVEXTimeTemplateDayPlan;

typedef struct tagTALVEXTimeTemplateWeekPlan {
  uint8_t bEnabled;
  uint32_t udwNum;
  tagTALVEXTimeTemplateDayPlan astDayPlan[8];
} tagTALVEXTimeTemplateWeekPlan;

typedef struct tagTALVEXTimeTemplateExceptionDay {
  uint32_t udwID;
  uint8_t bEnabled;
  char szDate[16];
  uint32_t udwNum;
  tagTALVEXTimeTemplateSection astTimeSection[16];
  uint8_t byRes[128];
} tagTALVEXTimeTemplateExceptionDay;

typedef struct tagTALVEXTimeTemplateException {
  uint8_t bEnabled;
  uint32_t udwNum;
  tagTALVEXTimeTemplateExceptionDay astExceptionDay[32];
} tagTALVEXTimeTemplateException;

typedef struct tagTALVEXTimeTemplateInfo {
  uint32_t udwID;
  char szName[256];
  char szDesc[512];
  uint32_t udwLastChange;
  tagTALVEXTimeTemplateWeekPlan stWeekPlan;
  uint8_t byRes1[512];
  tagTALVEXTimeTemplateException stException;
  uint8_t byRes2[128];
  uint8_t bIsBuiltin;
  uint32_t udwType;
} tagTALVEXTimeTemplateInfo;

typedef struct tagTALVEXTimeTemplateIDList {
  uint32_t udwNum;
  uint32_t *pudwIDList;
} tagTALVEXTimeTemplateIDList;

// ---- diagnosis packs ----

typedef struct tagTALVEXDiagnosisInfo {
  int32_t dwTime;
  char szFileName[64];
  int32_t dwSize;
} tagTALVEXDiagnosisInfo;

typedef struct tagTALVEXFileStreamInfo {
  char szUrl[512];
  uint8_t bySaveToFile;  // bit 0: to the file szFilePath + ".tgz", else to lpBuffer
  char szFilePath[260];
  void *lpBuffer;
  int32_t dwBufferLen;  // in: capacity of lpBuffer; out: bytes copied
} tagTALVEXFileStreamInfo;

// ---- operation logs ----

typedef struct tagTALVEXLogFindCond {
  int32_t dwMainType;  // 90: any main type
  int32_t dwSubType;   // 1000: any sub-type
  int64_t tlBeginTime;
  int64_t tlEndTime;
  int32_t dwLimit;
  int32_t dwOffset;
} tagTALVEXLogFindCond;

typedef struct tagTALVEXOptLogInfo {
  int64_t tlTime;
  int32_t dwMainType;
  int32_t dwSubType;
  int32_t dwID;
  char szLoginName[256];
  char szIP[64];
  char szDetailInfo[256];
  char szOperObject[256];
  uint32_t udwResult;
  char szDevName[256];
  char szOrgName[256];
  uint8_t byRes[256];
} tagTALVEXOptLogInfo;

typedef struct tagTALVEXLogInfoV30 {
  uint32_t udwTime;
  int32_t dwMainType;
  int32_t dwSubType;
  uint32_t udwID;
  char szLoginName[256];
  char szIP[64];
  char szDetailInfo[256];
  uint32_t udwResult;
  uint8_t byRes[1024];
} tagTALVEXLogInfoV30;

// ---- alarm logs ----

typedef struct tagstTALVEXAlarmLogCondV30 {
  uint32_t udwNum;
  uint32_t udwSinceID;
  uint32_t udwDirection;
  uint32_t udwLimit;
  tagTALVEXQueryInfo astQueryInfo[TALVEX_MAX_ALARM_LOG_COND];
} tagstTALVEXAlarmLogCondV30;

typedef struct tagstTALVEXAlarmLogCheckInfo {
  int32_t dwNum;
  int32_t *pdwAlarmIDList;
  char szAlarmCheckDesc[516];
  uint8_t byRes[132];
} tagstTALVEXAlarmLogCheckInfo;

typedef struct tagstTALVEXAlarmLogCheckList {
  int32_t dwNum;
  tagstTALVEXAlarmLogCheckInfo *pstAlarmLogCheckInfo;
} tagstTALVEXAlarmLogCheckList;

static_assert(sizeof(tagTALVEXBatchOperateResultInfo) == 400, "batch result entry layout");
static_assert(sizeof(tagTALVEXDevDelResult) == 72, "delete result entry layout");
static_assert(sizeof(tagTALVEXChnStreamInfo) == 136, "stream entry layout");

namespace ns_RirIRE {

// Find objects of the log searches.
class CLogQryList : public CBaseQuery {
 public:
  std::list<tagTALVEXOptLogInfo> m_lstLogInfo;
};

class CLogQryListV30 : public CBaseQuery {
 public:
  std::list<tagTALVEXLogInfoV30> m_lstLogInfo;
};

}  // namespace ns_RirIRE
