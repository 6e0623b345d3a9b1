// Records of the flat address, search, query and PTZ functions, and the find
// objects that the device, channel-information and alarm-log searches fill.
//
// Fixed layout shared with C callers in natural alignment; the caller owns
// every record and zeroes it before filling the inputs.
#pragma once

#include <stdint.h>

#include <string.h>

#include <list>

#include "sdk/records/talvex_ptz_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/records/net_zeze_records.h"

// Entries of an event-type list in the address and record-search records.
#define TALVEX_MAX_EVENT_TYPES 128
// Conditions an alarm-log search sends at most.
#define TALVEX_MAX_ALARM_LOG_COND 48

// ---- stream and replay addresses -------------------------------------------

typedef struct tagTALVEXStreamUrlInfo {
  uint32_t udwChannelID;
  uint32_t udwStreamType;
  bool bReplay;
  int64_t tBeginTime;
  int64_t tEndTime;
  int32_t dwEventTypeNum;  // valid entries of audwEventType (0 to 128)
  uint32_t audwEventType[TALVEX_MAX_EVENT_TYPES];
  uint32_t udwRelation;  // 0: "and", anything else: "or"
  uint8_t byRes[256];
} tagTALVEXStreamUrlInfo;

// ---- record search ----------------------------------------------------------

typedef struct tagTALVEXFileFindCond {
  uint8_t byUnused[64];
  uint32_t udwChannelID;
  uint32_t udwStreamType;
  uint32_t udwFileType;
  int64_t tBeginTime;
  int64_t tEndTime;
  uint32_t udwRecordLocation;
  uint32_t udwServerID;
} tagTALVEXFileFindCond;

typedef struct tagTALVEXFindData {
  char szFileName[256];
  int64_t tBeginTime;
  int64_t tEndTime;
  uint8_t byFileType;
  uint32_t udwServerID;
  uint32_t udwExtra;
  uint32_t udwRecordType;
} tagTALVEXFindData;

typedef struct tagTALVEXEventFindData {
  uint32_t udwEventTypeNum;
  uint32_t audwEventType[TALVEX_MAX_EVENT_TYPES];
  int64_t tBeginTime;
  int64_t tEndTime;
  char szFileName[64];
  uint32_t udwExtra;
} tagTALVEXEventFindData;

typedef tagTALVEXChannelList tagTALVEXChannels;

// ---- device and channel queries --------------------------------------------

typedef struct tagTALVEXBuildDate {
  int32_t dwYear;
  int32_t dwMonth;
  int32_t dwDay;
  int32_t dwHour;
  int32_t dwMinute;
} tagTALVEXBuildDate;

typedef struct tagTALVEXClientVersionInfo {
  uint32_t udwType;
  char szVersion[256];
  uint8_t byRes[32];
} tagTALVEXClientVersionInfo;
// Callers hand an array of these: entry 1 onwards must sit where they expect.
static_assert(sizeof(tagTALVEXClientVersionInfo) == 292, "client version record size");

struct tagTALVEXDeviceBaseInfo {
  int32_t dwDeviceID;
  int32_t dwDeviceType;
  int32_t dwDeviceCode;
  int32_t dwCurrentLang;
  tagTALVEXBuildDate stBuildDate;
  uint8_t byRes1[32];
  char szSerialNumber[32];
  uint8_t byRes2[64];
  char szDeviceName[256];
  char szDeviceModel[256];
  char szVIIDVersion[256];
  char szSoftwareVersion[256];
  char szFirmwareVersion[256];
  char szHardwareID[256];
  char szUbootVersion[256];
  char szManufacturer[64];
  int32_t dwClientVersionNum;  // in: capacity of pstClientVersions; out: entries filled
  tagTALVEXClientVersionInfo *pstClientVersions;
};

typedef struct tagTALVEXSmartLockInfo {
  uint32_t udwType;
  uint32_t udwSignal;
  uint32_t udwStatus;
  uint32_t udwBatteryPercent;
  char szSN[64];
  char szIMEI[64];
  char szVersion[256];
  char szRoomName[480];
  uint8_t byRes[128];
} tagTALVEXSmartLockInfo;

typedef struct tagTALVEXPlayerInfo {
  uint32_t udwPlayerID;
  uint32_t audwUnused[2];
  char szPlayerName[128];
  uint32_t udwOrgID;
  char szOrgName[128];
  char szManagementServerName[128];
  char szManagementServerIP[32];
  uint32_t udwWidth;
  uint32_t udwHeight;
  uint8_t byRes[256];
} tagTALVEXPlayerInfo;

struct tagstTALVEXDeviceBasicInfo {
  int32_t dwUnused;
  char szIP[512];
  int32_t dwPort;
  uint8_t byRes1[60];
  char szLoginName[132];
  char szPIN[128];
  uint8_t byRes2[64];
  char szName[256];
  char szDescription[516];
  char szModel[256];
  int32_t dwDevID;
  int32_t dwStatus;
  int32_t dwType;
  int32_t dwSubType;
  int32_t dwOrgID;
  int32_t dwAccessProtocol;
  int32_t dwAccessMode;
  int32_t dwServerID;
  int32_t dwAudioResID;
  int32_t dwIsPTZNeeded;
  char szVIIDCode[48];
  int32_t dwVIIDStatus;
  char szSerialNum[64];
  char szSoftVersion[128];
  char szMacAddr[32];
  int32_t dwStoreStatus;
  uint32_t udwOnvifTransportMode;
  uint8_t byOnvifRes[128];
  char szGBID[32];
  uint32_t udwGBTransportMode;
  uint8_t byGBRes[132];
  tagTALVEXSmartLockInfo *pstSmartLockInfo;
  char szManufacture[64];
  char szDeviceCode[32];
  tagTALVEXPlayerInfo *pstPlayerInfo;
  uint32_t udwCustomProtocolID;
  uint32_t udwChannelMaxNum;
  uint32_t udwChannelIndexNum;  // in: capacity of pudwChannelIndexList; out: the device's count
  uint32_t *pudwChannelIndexList;
  int32_t dwImageProtocol;
};

// ---- alarm log search -------------------------------------------------------

typedef struct tagstTALVEXAlarmLogQryInfo {
  int32_t dwQryType;
  int32_t dwQryCondition;
  char szQryData[256];
} tagstTALVEXAlarmLogQryInfo;

struct tagstTALVEXAlarmLogCond {
  int32_t dwLimit;
  int32_t dwOffset;
  int32_t dwNum;  // valid conditions; at most 48 are used
  tagstTALVEXAlarmLogQryInfo astQryInfo[TALVEX_MAX_ALARM_LOG_COND];
};

typedef struct tagstTALVEXAlarmLogInfo {
  int32_t dwAlarmID;
  int32_t dwAlarmType;
  int32_t dwAlarmSubType;
  int32_t dwAlarmLevel;
  int32_t dwServerID;
  int32_t dwDevID;
  int32_t dwChlID;
  char szAlarmSrc[256];
  int64_t tAlarmTime;
  bool bAlarmChecked;
  char szAlarmCheckUser[132];
  int64_t tAlarmCheckTime;
  char szAlarmCheckDesc[516];
  bool bIsAlarmSnapExisted;
  int32_t dwAlarmSrcBelong;
  char szAlarmDetail[516];
  uint8_t byRes[252];
} tagstTALVEXAlarmLogInfo;

// ---- PTZ ----------------------------------------------------------------------

typedef tagTALVEXPTZPresetInfo tagTALVEXPresetInfo;
typedef tagTALVEXPTZPresetList tagTALVEXPresetList;

static_assert(sizeof(tagTALVEXSmartLockInfo) == 1008, "smart lock record is copied whole");
static_assert(sizeof(tagTALVEXPlayerInfo) == 696, "player record is copied whole");
static_assert(sizeof(tagstTALVEXAlarmLogInfo) == 1736, "alarm log record layout");
static_assert(sizeof(tagTALVEXPresetInfo) == 36, "preset record layout");

namespace ns_RirIRE {

// Find object of the device list. Each record owns the smart-lock record,
// the player record and the channel-index array its pointers name (new /
// new[]); the destructor frees whatever a walk or a close left behind, so a
// logout that drops the object leaks nothing.
class CDevInfoQryList : public CBaseQuery {
 public:
  ~CDevInfoQryList() override {
    for (auto &rec : m_lstDevInfo) releaseRecord(rec);
  }
  // Frees the record's sub-records and wipes the sub-device password it
  // carries, so no copy of it outlives its hand-over to the caller.
  static void releaseRecord(tagstTALVEXDeviceBasicInfo &rec) {
    explicit_bzero(rec.szPIN, sizeof rec.szPIN);
    delete rec.pstSmartLockInfo;
    delete rec.pstPlayerInfo;
    delete[] rec.pudwChannelIndexList;
    rec.pstSmartLockInfo = nullptr;
    rec.pstPlayerInfo = nullptr;
    rec.pudwChannelIndexList = nullptr;
  }
  std::list<tagstTALVEXDeviceBasicInfo> m_lstDevInfo;
};

// Find object of the channels' basic information.
class CDevChlInfoQryList : public CBaseQuery {
 public:
  std::list<tagTALVEXChlDeviceInfo> m_lstChlInfo;
};

// Find object of one alarm-log page.
class CAlarmLogQryList : public CBaseQuery {
 public:
  std::list<tagstTALVEXAlarmLogInfo> m_lstAlarmLog;
};

}  // namespace ns_RirIRE
