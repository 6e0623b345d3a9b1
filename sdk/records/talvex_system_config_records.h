// Records of the system family's configuration operations: time, NTP and
// daylight saving, firmware upgrade, private configuration, photo server,
// custom protocols, enhanced features, capabilities and audio output.
//
// Fixed layout shared with C callers in natural alignment; the sizes the
// flat interface's buffers are checked against are asserted below.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <list>

#include "sdk/records/talvex_records.h"

// ---- time, NTP, daylight saving ----------------------------------------------

// A date and time as wall-clock fields (full year, month 1-12, ...).
struct tagTALVEXTime {
  int32_t dwYear;
  int32_t dwMonth;
  int32_t dwDay;
  int32_t dwHour;
  int32_t dwMinute;
  int32_t dwSecond;
};

// One daylight-saving rule; dwWeekDay counts Sunday as 0.
struct tagTALVEXSystemTimeDST {
  int32_t dwMonth;
  int32_t dwWeekNum;
  int32_t dwWeekDay;
  int32_t dwHour;
};

struct tagTALVEXSystemTimeInfo {
  int32_t dwTimeZone;  // index of the time-zone table
  tagTALVEXTime stTime;
  uint8_t bEnableDST;
  tagTALVEXSystemTimeDST stDSTBeginTime;
  tagTALVEXSystemTimeDST stDSTEndTime;
  int32_t dwDSTBias;
  uint32_t udwDateFormat;
  uint32_t udwHourFormat;
  uint8_t byRes[212];
};

struct tagTALVEXTimeSyncModeInfo {
  uint32_t udwMode;
  uint8_t byRes[256];
};

struct tagTALVEXNTPServerInfo {
  uint8_t bEnabled;
  int64_t llAddressType;
  char szIPAddress[64];
  char szDomainName[64];
  int64_t llPort;
  int64_t llSynchronizeInterval;
  uint8_t byRes[128];
};

// The servers a device reports or a caller sends; at most five are held.
#define TALVEX_MAX_NTP_SERVERS 5
struct tagTALVEXNTPCfgExInfo {
  int64_t llNum;
  tagTALVEXNTPServerInfo astNTPServerInfos[TALVEX_MAX_NTP_SERVERS];
  uint8_t byRes[128];
};

struct tagTALVEXDSTCfgInfo {
  uint8_t bEnabled;
  tagTALVEXSystemTimeDST stDSTBeginTime;
  tagTALVEXSystemTimeDST stDSTEndTime;
  int32_t dwDSTBias;
  uint8_t byRes[128];
};

// ---- firmware upgrade -----------------------------------------------------------

struct tagTALVEXUpgradeAvailability {
  uint8_t bHasNewVersion;
  char szNewFirmwareVersion[64];
};

// The channel IDs an upgrade request can name.
#define TALVEX_MAX_UPGRADE_CHANNELS 512
struct tagTALVEXUpgradeRequest {
  int32_t dwUpgradeType;  // 3: the firmware is uploaded from a local file
  int32_t dwChannelNum;   // 0: the device itself
  int32_t adwChannelIDList[TALVEX_MAX_UPGRADE_CHANNELS];
  char szFilePath[256];  // the local firmware file of type 3
  uint8_t byRes[128];
};

struct tagTALVEXUpgradeStatus {
  int32_t dwStatus;
  int32_t dwPercent;
  int32_t dwChannelID;  // list entries only; 0 for the device itself
  uint8_t byRes[256];
};

// ---- private configuration, photo server, custom protocols ----------------------

struct tagTALVEXPhotoServerCfgInfo {
  int32_t bValid;  // 1 after a successful read; never sent
  uint32_t udwProtocol;
  uint32_t udwSubProtocol;
  uint32_t udwPort;
  char szAddress[64];
  char szTollgateID[64];
  char szCameraID[64];
  uint8_t byRes[256];
};

struct tagTALVEXCustomProtocolStreamInfo {
  uint32_t bEnabled;
  char szStreamURL[128];
  char szPlaybackStreamURL[128];
  uint8_t byRes[384];
};

struct tagTALVEXCustomProtocolInfo {
  uint32_t udwTransport;
  uint32_t udwPort;
  uint32_t udwID;  // the protocol the request names; never sent as a member
  char szName[64];
  uint8_t byRes0[128];
  tagTALVEXCustomProtocolStreamInfo stMainStream;
  tagTALVEXCustomProtocolStreamInfo stSubStream;
  tagTALVEXCustomProtocolStreamInfo stThirdStream;
  uint8_t byRes[256];
};

struct tagTALVEXCustomProtocolSimpleInfo {
  uint32_t udwID;
  char szName[64];
  uint8_t byRes[128];
};

#define TALVEX_MAX_CUSTOM_PROTOCOLS 64
struct tagTALVEXCustomProtocolInfoList {
  uint32_t udwNum;
  tagTALVEXCustomProtocolSimpleInfo astProtocols[TALVEX_MAX_CUSTOM_PROTOCOLS];
};

// ---- enhanced features, capabilities, audio output -------------------------------

struct tagstTALVEXEnhancedConfigInfo {
  uint8_t bStorageEnable;
  uint8_t byRes[512];
};

struct TALVEX_SYS_CAPABILITY_S {
  uint32_t udwMaxNum;
  uint32_t udwMaxSize;
  uint32_t udwFormatNum;
  char szFormatList[256];
  uint8_t byRes[1024];
};

struct tagstTALVEXAudioOutputCfg {
  uint32_t udwType;
  uint32_t udwGain;
};

static_assert(sizeof(tagTALVEXSystemTimeDST) == 16, "daylight-saving rule");
static_assert(sizeof(tagTALVEXSystemTimeInfo) == 288, "system time record");
static_assert(offsetof(tagTALVEXSystemTimeInfo, stDSTBeginTime) == 32, "system time record");
static_assert(sizeof(tagTALVEXTimeSyncModeInfo) == 260, "synchronisation-mode record");
static_assert(sizeof(tagTALVEXNTPServerInfo) == 288, "NTP server");
static_assert(offsetof(tagTALVEXNTPServerInfo, llAddressType) == 8, "NTP server");
static_assert(sizeof(tagTALVEXNTPCfgExInfo) == 1576, "NTP list record");
static_assert(sizeof(tagTALVEXDSTCfgInfo) == 168, "daylight-saving record");
static_assert(sizeof(tagTALVEXUpgradeRequest) == 2440, "upgrade request");
static_assert(offsetof(tagTALVEXUpgradeRequest, szFilePath) == 2056, "upgrade request");
static_assert(sizeof(tagTALVEXUpgradeStatus) == 268, "upgrade status");
static_assert(offsetof(tagTALVEXUpgradeAvailability, szNewFirmwareVersion) == 1, "availability");
static_assert(offsetof(tagTALVEXPhotoServerCfgInfo, szAddress) == 16, "photo server");
static_assert(sizeof(tagTALVEXCustomProtocolStreamInfo) == 644, "custom protocol stream");
static_assert(offsetof(tagTALVEXCustomProtocolInfo, stMainStream) == 204, "custom protocol");
static_assert(sizeof(tagTALVEXCustomProtocolSimpleInfo) == 196, "custom protocol entry");
static_assert(sizeof(tagstTALVEXEnhancedConfigInfo) == 513, "enhanced features");
static_assert(offsetof(TALVEX_SYS_CAPABILITY_S, szFormatList) == 12, "system capabilities");

namespace ns_RirIRE {

// Scratch list of every channel's upgrade state, filled by the system
// family and emptied by the device object that asked for one channel.
class CUpgradeStatusQryList : public CBaseQuery {
 public:
  std::list<tagTALVEXUpgradeStatus> m_lstStatus;
};

}  // namespace ns_RirIRE
