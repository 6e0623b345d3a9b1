// Records of the flat interface that the ZEZE media family reads and fills
// for stream addresses, record search, labels, locks and layouts, and the
// find objects the searches append to.
//
// Texts are NUL-terminated and cut to their size minus one; BOOL fields are
// one byte. Lists the caller owns carry the capacity of their array beside
// the count, so that nothing a device reports is written past it.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "sdk/records/talvex_records.h"

// Channel numbers a channel-list record holds.
constexpr uint32_t kTalvexMaxListChannels = 256;

struct tagTALVEXPreviewInfo {
  int32_t dwChannelID;
  int32_t dwStreamType;
  int32_t dwLinkMode;
  void *hPlayWnd;
  int32_t dwFluency;
  int32_t dwRMStreamType;
  int32_t dwLiveMode;
  int32_t dwDistributeStatus;
  bool bAllowDistribution;
  int32_t dwTransType;
  uint8_t byRes[240];
};

struct tagTALVEXPlaybackUrlCond {
  uint32_t udwChannelID;
  uint32_t udwBeginTime;
  uint32_t udwEndTime;
  uint32_t udwTypes;
  uint32_t udwRelationOfTypes;
};

// ---- record search ----------------------------------------------------------

struct tagTALVEXFindCond {
  int32_t dwChannelID;
  int32_t dwStreamType;
  int32_t dwFileType;  // 0: all types
  int64_t tBeginTime;
  int64_t tEndTime;
  int32_t dwRecordLocation;
  uint32_t udwServerID;
};

struct tagTALVEXBaseFindCond {
  int32_t dwChannelID;
  int64_t tBeginTime;
  int64_t tEndTime;
  int32_t dwStreamType;
  uint8_t byRes[32];
};

constexpr int32_t kTalvexMaxEventTypes = 128;

struct tagTALVEXEventFindCond {
  int32_t dwRelationOfTypes;
  int32_t dwEventTypeNum;
  int32_t adwEventType[kTalvexMaxEventTypes];
  tagTALVEXBaseFindCond stBaseCond;
  int32_t dwStreamType;
  uint8_t byRes[128];
};

struct tagTALVEXSmartRecordCond {
  int32_t dwChannelID;
  int32_t dwRecordLocation;
  int32_t dwGridEnable;
  uint8_t abyGridArea[256];
  int64_t tBeginTime;
  int64_t tEndTime;
  int32_t dwSensitivity;
  uint32_t udwServerID;
};

struct tagTALVEXEventRecordCond {
  uint32_t udwChannelNum;
  uint32_t *pudwChannelIDs;
  uint32_t udwRecordType;
  int64_t tBeginTime;
  int64_t tEndTime;
  uint32_t udwLimit;
  uint32_t udwPage;
};

struct tagTALVEXEventRecordCount {
  uint32_t udwTotal;
  uint32_t udwReserved;
  uint32_t udwNum;
};

struct tagstEventRecordInfo {
  uint32_t udwChannelID;
  uint32_t udwRecordType;
  uint32_t udwBeginTime;
  uint32_t udwEndTime;
  uint8_t byRes[256];
};

struct tagTALVEXMonthInfo {
  uint32_t udwYear;
  uint32_t udwMonth;
  uint32_t udwPosition;
};

constexpr uint32_t kTalvexMonthDays = 31;

struct tagTALVEXMonthStatus {
  uint32_t udwNum;
  uint32_t audwDayStatus[kTalvexMonthDays];
};

struct tagTALVEXChannelList {
  uint32_t udwNum;  // channels used of audwChannelID (at most its size)
  uint32_t audwChannelID[kTalvexMaxListChannels];
};

// ---- labels and locks -------------------------------------------------------

struct tagTALVEXRecordLabel {
  int32_t dwChannelID;
  uint32_t udwTime;
  char szTagID[32];
  char szDesc[516];
  uint32_t udwServerID;
  uint8_t byRes[256];
};

struct tagTALVEXRecordLabelCond {
  uint32_t udwPosition;
  uint32_t udwChannelNum;
  uint32_t *pudwChannelIDs;
  int64_t tBeginTime;
  int64_t tEndTime;
  char szKey[256];
};

struct tagTALVEXRecordLabelDelItem {
  int32_t dwChannelID;
  char szTagID[32];
  int32_t dwStatus;  // written: 0 not deleted, 2 deleted
  uint32_t udwServerID;
  uint8_t byRes[256];
};

struct tagTALVEXRecordLabelDelList {
  uint32_t udwPosition;
  uint32_t udwNum;
  tagTALVEXRecordLabelDelItem *pstItems;
  uint32_t udwResultNum;
};

struct tagTALVEXRecordLockID {
  char szLockID[64];
  uint32_t udwServerID;
  uint8_t byRes[256];
};

struct tagTALVEXRecordLockIDList {
  uint32_t udwNum;  // in: capacity of pstLockIDs; out: identities reported
  tagTALVEXRecordLockID *pstLockIDs;
};

struct tagTALVEXRecordLockCfg {
  char szLockDesc[64];
  int64_t tBeginTime;
  int64_t tEndTime;
  uint32_t udwServerID;
};

struct tagTALVEXRecordLockCond {
  uint32_t udwPosition;
  int64_t tBeginTime;
  int64_t tEndTime;
  uint32_t udwChannelNum;  // channels used of audwChannelID (at most its size)
  uint32_t audwChannelID[kTalvexMaxListChannels];
};

struct tagTALVEXRecordLockInfo {
  tagTALVEXRecordLockID stLockID;
  int32_t dwChannelID;
  char szLockDesc[64];
  int64_t tBeginTime;
  int64_t tEndTime;
  uint32_t udwServerID;
  uint8_t byRes[256];
};

// ---- layouts ----------------------------------------------------------------

struct tagTALVEXCustomLayout {
  uint32_t udwID;
  uint32_t udwRow;
  uint32_t udwCol;
  uint32_t udwLayoutNum;
  char szGroupID[520];
};

struct tagTALVEXCustomLayoutList {
  uint32_t udwNum;
  tagTALVEXCustomLayout *pstLayouts;
  // Entries pstLayouts holds. A read writes at most this many while udwNum
  // still reports the device's count; a write sends at most this many.
  uint32_t udwCapacity;
};

struct tagTALVEXCustomLayoutResult {
  int32_t dwID;
  int32_t dwResultCode;
  uint8_t byRes[64];
};

struct tagTALVEXCustomLayoutResultList {
  int32_t udwNum;  // the device's "Num", signed as the device sends it
  tagTALVEXCustomLayoutResult *pstResults;
  uint32_t udwCapacity;  // entries pstResults holds
};

namespace ns_RirIRE {

// One record-search result.
class CRecordParam {
 public:
  int64_t tBeginTime = 0;
  int64_t tEndTime = 0;
  int32_t dwRecordType = 0;
  uint32_t udwServerID = 0;
  std::string strFileName;
  std::list<int32_t> lstEventType;
  int32_t dwReserved = 0;
  int32_t dwFileSize = 0;  // as the device reports it
};

// Find object of the record searches; the searches append, the find-next
// functions take from the front.
class CRecordQryList : public CBaseQuery {
 public:
  std::list<CRecordParam> m_lstRecord;
};

}  // namespace ns_RirIRE
