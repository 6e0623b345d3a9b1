// Records of the decoder itself: its video-wall capability, its physical
// ports and the state of its decoding channels.
//
// Fixed layout shared with C callers in natural alignment. BOOL fields are
// one byte and travel as the JSON numbers 0 and 1.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#include <list>
#endif

#define TALVEX_XW_VIDEO_FORMAT_MAX 32

// The formats one video output supports, as format codes.
typedef struct tagTALVEXXWExVideoFormat {
  uint32_t udwVideoOutID;
  uint32_t udwFormatNum;
  uint32_t audwFormatList[TALVEX_XW_VIDEO_FORMAT_MAX];
} tagTALVEXXWExVideoFormat;

typedef struct tagTALVEXXWAlarmCap {
  uint32_t udwSupportOSD;
} tagTALVEXXWAlarmCap;

// What the decoder supports. The caller's arrays come with their capacity:
// udwSupportPaneTypesNum and udwSupportWindowTypesNum for the type lists,
// udwSupportExVideoFormatNum for pstSupportExVideoFormatList (on return the
// entries filled). dwDevID 0 asks for the decoder's own capability.
typedef struct tagTALVEXXWCapability {
  uint32_t udwMaxTVWallsNum;
  uint32_t udwMaxScenesNum;
  uint32_t udwMaxRowNum;
  uint32_t udwMaxColumnNum;
  uint32_t udwMaxScenesPlanNumPerTVWall;
  uint32_t udwMaxPerTVWallVideoOutNum;
  uint32_t udwSupportVideoFormatsNum;
  uint32_t audwSupportVideoFormats[TALVEX_XW_VIDEO_FORMAT_MAX];
  uint32_t udwMaxWindowsNum;
  uint32_t udwMaxPerScreenWindowAreas;
  uint32_t udwMaxPerWindowPaneNum;
  uint32_t udwMinWindowWidth;
  uint32_t udwMinWindowHeight;
  uint32_t udwMaxBaseMapNum;
  uint32_t udwMaxPerSceneBaseMapNum;
  uint32_t udwMaxBaseMapWidth;
  uint32_t udwMaxBaseMapHeight;
  uint32_t udwMaxPerSceneVirtualLEDNum;
  uint32_t udwMaxVirtualLEDRow;
  uint32_t udwMaxVirtualLEDChars;
  uint32_t udwMaxPerSceneRollingLEDNum;
  uint32_t udwMaxVirtualLEDHeight;
  uint32_t udwMaxVirtualLEDGap;
  uint32_t udwMaxStaticVirtualLEDChars;
  uint32_t udwSupportVirtualLEDDifferentColors;
  uint32_t udwMaxSequenceResourceNum;
  uint32_t udwMaxPaneSequenceNum;
  uint32_t udwMaxWindowSequenceNum;
  uint32_t udwMaxSceneSequenceNum;
  uint32_t udwMaxVideoNumPerSequenceResource;
  uint32_t udwMaxSequencePerScene;
  uint32_t udwPaneCapabilities;
  uint32_t udwWindowRoamingCapabilities;
  uint32_t udwWindowCapabilities;
  uint8_t bIsSupportBacktoShow;
  uint8_t bIsSupportOverlay;
  uint8_t bIsSupportTopWindowSetTransparency;
  uint32_t udwMaxWindowsNumPerScreen;
  uint32_t udwSupportPaneTypesNum;
  uint32_t *pudwSupportPaneTypes;
  uint32_t udwMaxEncodeDevicesNum;
  uint32_t udwMaxVideoSourceNum;
  uint32_t udwSupportWindowTypesNum;
  uint32_t *pudwSupportWindowTypes;
  uint8_t bSupportAutoSelectVideoSource;
  uint8_t bIsRSASupported;
  uint8_t bSupportDeviceManage;
  uint8_t bSupportDecode;
  uint8_t bSupportChromaCalibration;
  uint32_t udwSuggestVideoFormat;
  uint32_t udwSupportExVideoFormatNum;
  tagTALVEXXWExVideoFormat *pstSupportExVideoFormatList;
  uint32_t udwBatchCapabilities;
  uint8_t bSupportOrderNO;
  tagTALVEXXWAlarmCap *pstAlarmCap;
  int32_t dwDevID;
} tagTALVEXXWCapability;

typedef struct tagTALVEXXWVideoInChannel {
  int32_t dwChannelID;
  int32_t dwIndex;
  uint32_t udwVideoPortType;
  uint32_t udwStatus;
  uint32_t udwOfflineReason;
  char szChannelName[64];
} tagTALVEXXWVideoInChannel;

typedef struct tagTALVEXXWVideoOutChannel {
  int32_t dwChannelID;
  int32_t dwSlotID;
  int32_t dwIndex;
  uint32_t udwVideoPortType;
  uint32_t udwStatus;
  char szChannelName[64];
} tagTALVEXXWVideoOutChannel;

typedef struct tagTALVEXXWAudioChannel {
  int32_t dwChannelID;
  uint32_t udwAudioPortType;
  uint32_t udwIndex;
  uint32_t udwStatus;
  char szChannelName[64];
} tagTALVEXXWAudioChannel;

typedef struct tagTALVEXXWSerialChannel {
  int32_t dwChannelID;
  int32_t dwIndex;
  uint32_t udwSerialPortType;
  uint32_t udwStatus;
} tagTALVEXXWSerialChannel;

// The decoder's ports: each count is the capacity of its array on entry and
// the entries filled on return.
typedef struct tagTALVEXXWChannelsInfo {
  uint32_t udwVideoInNum;
  tagTALVEXXWVideoInChannel *pstVideoInInfos;
  uint32_t udwVideoOutNum;
  tagTALVEXXWVideoOutChannel *pstVideoOutInfos;
  uint32_t udwAudioInNum;
  tagTALVEXXWAudioChannel *pstAudioInInfos;
  uint32_t udwAudioOutNum;
  tagTALVEXXWAudioChannel *pstAudioOutInfos;
  uint32_t udwSerialNum;
  tagTALVEXXWSerialChannel *pstSerialInfos;
} tagTALVEXXWChannelsInfo;

// The state of one decoding channel.
typedef struct tagTALVEXXWDecodeInfo {
  uint32_t udwTVWallID;
  char szTVWallCode[64];
  uint32_t udwWindowID;
  uint32_t udwWindowIndex;
  uint32_t udwSplitIndex;
  uint32_t udwChannelCode;
  uint32_t udwStreamStatus;
  char szCameraCode[64];
  char szCameraIP[64];
  char szSourceAddress[64];
  uint32_t udwSourcePort;
  char szDestAddress[64];
  uint32_t udwDestPort;
  char szTransport[16];
  uint32_t udwWidth;
  uint32_t udwHeight;
  uint32_t udwFrameRate;
  char szVideoEncodeType[8];
  char szAudioEncodeType[8];
  char szFormatType[16];
  float fPacketDropRate;
  uint32_t udwPacketDropCnt;
  uint32_t udwTotalPacketNum;
} tagTALVEXXWDecodeInfo;

#ifdef __cplusplus
typedef struct tagTALVEXXWDecodeInfoList {
  std::list<tagTALVEXXWDecodeInfo> lstDecodeInfo;
} tagTALVEXXWDecodeInfoList;

static_assert(sizeof(tagTALVEXXWExVideoFormat) == 8 + 32 * 4, "video output formats size");
static_assert(sizeof(tagTALVEXXWVideoInChannel) == 84, "video input size");
static_assert(sizeof(tagTALVEXXWVideoOutChannel) == 84, "video output size");
static_assert(sizeof(tagTALVEXXWAudioChannel) == 80, "audio port size");
static_assert(sizeof(tagTALVEXXWSerialChannel) == 16, "serial port size");
static_assert(sizeof(tagTALVEXXWDecodeInfo) == 4 + 64 + 20 + 192 + 4 + 64 + 4 + 16 + 12 + 32 + 12,
              "decode info size");
#endif
