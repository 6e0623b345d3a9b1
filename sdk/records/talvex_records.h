// Records of the flat interface that the ZEZE manager reads or fills itself:
// the device-channel records with their find object, and the condition
// records whose first field is the channel number the manager maps.
#pragma once

#include <cstdint>
#include <list>

#include "sdk/records/talvex_media_records.h"

namespace ns_RirIRE {

// Base of every find object handed out as a find handle; the handle owner
// deletes it through this class.
class CBaseQuery {
 public:
  CBaseQuery() = default;
  virtual ~CBaseQuery() = default;
  CBaseQuery(const CBaseQuery &) = delete;
  CBaseQuery &operator=(const CBaseQuery &) = delete;
};

}  // namespace ns_RirIRE

// The head every device-channel record starts with.
#define TALVEX_DEV_CHN_HEAD  \
  int32_t dwChannelID;       \
  int32_t dwDevID;           \
  int32_t dwOrgID;           \
  int32_t dwChnType;         \
  int32_t dwStatus;          \
  int32_t dwChlIndex;        \
  char szName[256];          \
  uint32_t udwPermission;    \
  uint32_t udwOfflineReason; \
  uint8_t byHeadRes[124];

// The head alone, the view parseChnBaseInfo writes through.
// One network protocol of a device: its kind (0 HTTP, 1 HTTPS, 2 RTSP),
// switch (lowest byte used) and port.
typedef struct tagTALVEXUpnpPortInfo {
  int32_t protocolType;
  int32_t enable;
  int32_t port;
  uint8_t reserved[128];
} tagTALVEXUpnpPortInfo;
static_assert(sizeof(tagTALVEXUpnpPortInfo) == 140, "port entry size");

// A device's network protocol ports: `size` entries used, at most 16.
typedef struct tagTALVEXUpnpNatState {
  int32_t size;
  tagTALVEXUpnpPortInfo ports[16];
} tagTALVEXUpnpNatState;
static_assert(sizeof(tagTALVEXUpnpNatState) == 2244, "port list size");

struct tagstTALVEXDevChnBaseInfo {
  TALVEX_DEV_CHN_HEAD
};

struct tagstTALVEXDevChnStreamInfo {
  uint32_t udwStreamIndex;
  uint32_t udwEncodeFormat;
  uint8_t byRes[128];
};

struct tagstTALVEXDevChnEncodeInfo {
  TALVEX_DEV_CHN_HEAD
  int32_t dwStreamNum;
  tagstTALVEXDevChnStreamInfo astStreamInfo[3];
  bool bPtzSupport;
  bool bScrambleEnable;
  int32_t dwAudioResID;
  char szGBID[32];
  uint8_t byRes[224];
};

struct tagstTALVEXDevChnAlarmInInfo {
  TALVEX_DEV_CHN_HEAD
  int32_t dwRunMode;
  bool bEnabled;
  uint8_t byRes[260];
};

struct tagstTALVEXDevChnAlarmOutInfo {
  TALVEX_DEV_CHN_HEAD
  int32_t dwRunMode;
  int32_t dwDuration;
  uint32_t udwRelayMode;
  uint32_t udwID;
  uint8_t byRes[252];
};

struct tagstTALVEXDevChnDecodeInfo {
  TALVEX_DEV_CHN_HEAD
  int32_t dwResolutionNum;  // entries of audwResolutionSet
  uint32_t audwResolutionSet[64];
  int32_t dwScreenNum;  // entries of audwScreenSet
  uint32_t audwScreenSet[64];
  int32_t dwResolutionDefault;
  uint8_t byRes[260];
};

struct tagstTALVEXDevChnAudioInfo {
  TALVEX_DEV_CHN_HEAD
  int32_t dwAssociatedResID;
  uint8_t byRes[256];
};

// Alarm points and doors share it: a door keeps its number in szPointCode
// and its status in udwPointStatus.
struct tagstTALVEXDevChnDaInfo {
  TALVEX_DEV_CHN_HEAD
  char szPointCode[48];
  char szAreaCode[48];
  uint32_t udwPointStatus;
  uint8_t byRes[260];
};

struct tagstTALVEXDevChnXWEncodeInfo {
  TALVEX_DEV_CHN_HEAD
  int32_t dwVideoInPortType;
  uint8_t byRes[260];
};

#undef TALVEX_DEV_CHN_HEAD

// TALVEX_FindNextDevChn hands these out by the caller's buffer size: their
// sizes are part of the flat interface.
static_assert(sizeof(tagstTALVEXDevChnEncodeInfo) == 1088, "encoding channel record size");
static_assert(sizeof(tagstTALVEXDevChnAlarmInInfo) == 680, "alarm input channel record size");
static_assert(sizeof(tagstTALVEXDevChnAlarmOutInfo) == 680, "alarm output channel record size");
static_assert(sizeof(tagstTALVEXDevChnDecodeInfo) == 1196, "decoding channel record size");
static_assert(sizeof(tagstTALVEXDevChnAudioInfo) == 672, "audio channel record size");
static_assert(sizeof(tagstTALVEXDevChnDaInfo) == 772, "alarm point and door record size");
static_assert(sizeof(tagstTALVEXDevChnXWEncodeInfo) == 676, "video-wall input record size");

namespace ns_RirIRE {

// Channel kinds of a channel-list query.
enum : uint32_t {
  kDevChnEncode = 0,
  kDevChnAlarmIn = 1,
  kDevChnAlarmOut = 2,
  kDevChnDecode = 3,
  kDevChnAudio = 4,
  kDevChnAlarmPoint = 6,
  kDevChnDoor = 7,
  kDevChnXWEncode = 8,
};

// Find object of the channel lists: the kind asked for, then one list per
// record type (alarm points and doors share one).
class CDevChnQryList : public CBaseQuery {
 public:
  uint32_t m_udwChnType = 0;
  std::list<tagstTALVEXDevChnEncodeInfo> m_lstEncode;
  std::list<tagstTALVEXDevChnDecodeInfo> m_lstDecode;
  std::list<tagstTALVEXDevChnAlarmOutInfo> m_lstAlarmOut;
  std::list<tagstTALVEXDevChnAlarmInInfo> m_lstAlarmIn;
  std::list<tagstTALVEXDevChnAudioInfo> m_lstAudio;
  std::list<tagstTALVEXDevChnDaInfo> m_lstDa;
  std::list<tagstTALVEXDevChnXWEncodeInfo> m_lstXWEncode;
};

}  // namespace ns_RirIRE

// Playback request; also the record-stream, download and smart-record
// condition. The device requests read only the channel, the span, the file
// type, the storage position, the transfer type and the server.
struct tagTALVEXPlayBackInfo {
  int32_t dwChannelID;
  int64_t tBeginTime;
  int64_t tEndTime;
  int32_t dwLinkMode;  // 0 RTP over UDP, 1 over the RTSP connection
  void *hPlayWnd;
  int32_t dwFileType;
  int32_t dwRMStreamType;
  int32_t dwRecordLocation;
  int32_t dwTransType;
  uint8_t byUnused;  // read by nobody
  bool bOneFrameDecode;
  int32_t dwPlaySpeed;                   // speed code, read only with bOneFrameDecode
  fDecodeVideoCallBack pfDecodeVideoCB;  // read only with bOneFrameDecode
  int64_t tPlayTime;
  uint32_t udwServerID;
  uint8_t byRes[128];
};

struct tagTALVEXManualRecordCfg {
  int32_t dwChannelID;
  int32_t dwRecordType;  // 0 manual, 1 normal
};

struct tagTALVEXTrafficStatisticsCond {
  int32_t dwChannelID;
  uint32_t udwStatisticsType;
  uint32_t udwFormType;
  int64_t tBeginTime;
  int64_t tEndTime;
};

struct tagTALVEXAlarmFindCond {
  int32_t dwChannelID;
  int64_t tBeginTime;
  int64_t tEndTime;
};
