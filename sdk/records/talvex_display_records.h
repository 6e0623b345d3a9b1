// Records of the video-wall family: the pane locator, ID lists and batch
// results, the video sources a pane, a window's sequence or a sequence
// resource plays, playback sources and the streams a wall runs.
//
// Fixed layout shared with C callers in natural alignment. BOOL fields are
// one byte and travel as the JSON numbers 0 and 1.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
#include <list>
#endif

// One pane: the wall, the window of the wall's scene and the pane of that
// window.
typedef struct tagTALVEXXWDisplayerID {
  uint32_t udwTVWallID;
  uint32_t udwWndID;
  uint32_t udwPaneID;
} tagTALVEXXWDisplayerID;

// IDs the caller sends: udwNum of them in pudwIDList.
typedef struct tagTALVEXIDList {
  uint32_t udwNum;
  uint32_t *pudwIDList;
} tagTALVEXIDList;

// The device's answer for one item of a request that named several.
typedef struct tagTALVEXBatchResult {
  uint32_t udwReqSeq;
  uint32_t udwResultCode;
  uint32_t udwID;
} tagTALVEXBatchResult;

// udwNum: out, the results written; pstResultList may be null (then only the
// number is written). The caller sizes the array for the items it sent.
typedef struct tagTALVEXBatchResultList {
  uint32_t udwNum;
  tagTALVEXBatchResult *pstResultList;
} tagTALVEXBatchResultList;

// Results of a batch with an overall status. udwNum: on entry the entries
// pstResultList holds, on return the results written.
typedef struct tagTALVEXBatchStatusResultList {
  uint32_t udwStatus;
  uint32_t udwNum;
  tagTALVEXBatchResult *pstResultList;
} tagTALVEXBatchStatusResultList;

// One video source. The login goes out only when bHasCredential is set, and
// then only encoded as the device's key form asks.
typedef struct tagTALVEXXWVideoInSource {
  uint32_t udwVideoInChannelID;
  char szURL[512];
  uint32_t udwStreamID;
  bool bHasCredential;
  char szLoginName[256];
  char szPIN[256];
  uint32_t udwTransMode;
  uint32_t udwIsMulticast;
  uint32_t udwType;
} tagTALVEXXWVideoInSource;

// Text shown over a pane's live view.
typedef struct tagTALVEXXWContentInfo {
  char szContent[260];
  uint32_t udwFont;
  uint32_t udwFontSize;
  uint32_t udwFontColor;
  uint32_t udwPosition;
} tagTALVEXXWContentInfo;

// A source on a pane. udwURLMode 1: the stream is offered on this host and
// the live start rebuilds its URL on the local address, from the port after
// the last ":" of szURL.
typedef struct tagTALVEXXWVideoSource {
  tagTALVEXXWDisplayerID stDisplayerID;
  tagTALVEXXWVideoInSource stVideoInSource;
  uint32_t udwURLMode;
  uint32_t udwManageType;
  tagTALVEXXWContentInfo *pstContentInfo;
} tagTALVEXXWVideoSource;

// The stream record of a passive decode is the live-start source: its
// realplay URL is the source's szURL.
typedef tagTALVEXXWVideoSource tagTALVEXXWStreamInfo;

// A block of stream data for a passive decode: handed to the data channel
// unchanged, in this order.
typedef struct tagTALVEXXWPassiveData {
  uint32_t udwDataType;
  uint32_t udwDataLen;
  uint8_t *pbyData;
} tagTALVEXXWPassiveData;

// One entry of a window's sequence.
typedef struct tagTALVEXXWSeqVideoInSource {
  uint32_t udwSequenceInterval;
  uint32_t udwPreset;
  tagTALVEXXWVideoInSource stVideoInSource;
} tagTALVEXXWSeqVideoInSource;

#define TALVEX_XW_SEQUENCE_SOURCE_MAX 128

// The sequence bound to one window; udwVideoInSourceNum of the entries are
// valid (at most TALVEX_XW_SEQUENCE_SOURCE_MAX).
typedef struct tagTALVEXXWSequenceSourceList {
  uint32_t udwWindowID;
  uint32_t udwVideoInSourceNum;
  tagTALVEXXWSeqVideoInSource astVideoInSourceList[TALVEX_XW_SEQUENCE_SOURCE_MAX];
} tagTALVEXXWSequenceSourceList;

// ---- sequence resources ----

typedef struct tagTALVEXXWSeqResBasicInfo {
  uint32_t udwID;
  char szName[64];
  char szDesc[256];
  bool bEnabled;
  uint32_t udwOrderNO;  // read from lists only, never sent
} tagTALVEXXWSeqResBasicInfo;

// One source of a sequence resource.
typedef struct tagTALVEXXWVideoInInfo {
  uint32_t udwIndex;
  tagTALVEXXWVideoInSource stVideoInSource;
  uint32_t udwPreset;
} tagTALVEXXWVideoInInfo;

// udwVideoInNum: the entries of pJsVideoInList; a read takes it as the
// array's capacity and returns the number of sources.
typedef struct tagTALVEXXWSeqResInfo {
  tagTALVEXXWSeqResBasicInfo stBasicInfo;
  uint32_t udwIntervalTime;
  uint32_t udwVideoInNum;
  tagTALVEXXWVideoInInfo *pJsVideoInList;
  uint32_t udwManageType;
} tagTALVEXXWSeqResInfo;

// ---- playback on a pane and the streams of a wall ----

typedef struct tagTALVEXXWPlaybackSource {
  uint32_t udwVideoInID;
  char szURL[512];
  bool bHasCredential;
  char szLoginName[256];
  char szPIN[256];
  uint32_t udwTransMode;
  uint32_t udwIsMulticast;
  int64_t llBegin;
  int64_t llEnd;
  uint32_t udwManageType;
} tagTALVEXXWPlaybackSource;

typedef struct tagTALVEXXWPlaybackCtrlInfo {
  uint32_t udwTaskNo;
  uint32_t udwControlType;
  uint32_t udwControlParam;
} tagTALVEXXWPlaybackCtrlInfo;

typedef struct tagTALVEXXWStreamSrc {
  uint32_t udwVideoInChannelID;
  uint32_t udwStreamType;
  char szIPAddress[16];
  uint32_t udwPort;
} tagTALVEXXWStreamSrc;

typedef struct tagTALVEXXWStreamDest {
  uint32_t udwWindowID;
  uint32_t udwPaneID;
  char szIPAddress[16];
  uint32_t udwPort;
} tagTALVEXXWStreamDest;

typedef struct tagTALVEXXWResolution {
  uint32_t udwWidth;
  uint32_t udwHeight;
} tagTALVEXXWResolution;

typedef struct tagTALVEXXWStreamAttr {
  uint32_t udwTransMode;
  uint32_t udwIsMulticast;
  tagTALVEXXWResolution stResolution;
  uint32_t udwFrame;
  uint32_t udwEncodeFormat;
  uint32_t udwIsInvalidAfterReboot;
} tagTALVEXXWStreamAttr;

// One stream a wall runs, by its task number.
typedef struct tagTALVEXXWSteamInfo {
  uint32_t udwTaskNo;
  uint32_t udwType;
  tagTALVEXXWStreamSrc stSrc;
  tagTALVEXXWStreamDest stDest;
  tagTALVEXXWStreamAttr stStreamAttr;
} tagTALVEXXWSteamInfo;

// ---- TV walls ----

#define TALVEX_XW_FORMAT_SPEC_MAX 256
#define TALVEX_XW_SPECIAL_LED_MAX 256
#define TALVEX_XW_VIDEO_OUT_MAX 64

typedef struct tagTALVEXXWLEDResolution {
  uint32_t udwWidth;
  uint32_t udwHeight;
} tagTALVEXXWLEDResolution;

// A screen with a format of its own. udwFormat is the format code of
// szFormat (255 for a name outside the table); only szFormat travels.
typedef struct tagTALVEXXWFormatSpec {
  uint32_t udwScreenID;
  uint32_t udwFormat;
  char szFormat[32];
} tagTALVEXXWFormatSpec;

typedef struct tagTALVEXXWSpecialLEDResolution {
  uint32_t udwScreenID;
  uint32_t udwWidth;
  uint32_t udwHeight;
} tagTALVEXXWSpecialLEDResolution;

typedef struct tagTALVEXXWVideoOutInfo {
  uint32_t udwScreenID;
  uint32_t udwVideoOutID;
} tagTALVEXXWVideoOutInfo;

// One TV wall. A non-empty szTVWallCode names the wall in a path before
// any ID. The counts say how many entries of each array are valid; a body
// sends at most the array's size.
typedef struct tagTALVEXXWTVWallCfg {
  uint32_t udwID;
  char szTVWallCode[64];
  char szName[260];
  uint32_t udwOrderNo;
  uint32_t udwRowScreenNum;
  uint32_t udwColumnScreenNum;
  uint32_t udwFormat;
  char szFormat[32];
  tagTALVEXXWLEDResolution stLEDResolution;
  uint32_t udwFormatSpecNum;
  tagTALVEXXWFormatSpec astFormatSpec[TALVEX_XW_FORMAT_SPEC_MAX];
  uint32_t udwSpecialLEDResolutionNum;
  tagTALVEXXWSpecialLEDResolution astSpecialLEDResolution[TALVEX_XW_SPECIAL_LED_MAX];
  uint32_t udwVideoOutInfosNum;
  tagTALVEXXWVideoOutInfo astVideoOutInfos[TALVEX_XW_VIDEO_OUT_MAX];
  uint32_t udwTvwallType;
  int32_t dwADUDeviceID;
  uint32_t udwZoomEnabled;
} tagTALVEXXWTVWallCfg;

// ---- virtual LEDs ----

typedef struct tagTALVEXXWPoint {
  uint32_t udwX;
  uint32_t udwY;
} tagTALVEXXWPoint;

typedef struct tagTALVEXXWLEDArea {
  tagTALVEXXWPoint stTopLeft;
  tagTALVEXXWPoint stBottomRight;
} tagTALVEXXWLEDArea;

typedef struct tagTALVEXXWLEDBackground {
  uint32_t udwTransparency;
  uint32_t udwColor;
} tagTALVEXXWLEDBackground;

typedef struct tagTALVEXXWLEDFontInfo {
  uint32_t udwFont;
  uint32_t udwSize;
  uint32_t udwReferFontSize;
  uint32_t udwGap;
  uint32_t udwLeftRightAlignment;
  uint32_t udwUpDownAlignment;
  uint32_t udwColor;
  uint32_t udwScrollType;
  uint32_t udwScrollSpeed;
  uint32_t udwReferFontGap;
} tagTALVEXXWLEDFontInfo;

// A text strip over the wall's scene. udwModifyMask picks what a change
// sends: 0x1 Enable, 0x2 Type, 0x4 Area, 0x8 Background, 0x10 FontInfo,
// 0x20 Content ("ID" always).
typedef struct tagTALVEXXWVirtualLEDInfo {
  uint32_t udwID;
  uint32_t udwModifyMask;
  uint32_t udwEnable;
  uint32_t udwType;
  tagTALVEXXWLEDArea stArea;
  tagTALVEXXWLEDBackground stBackground;
  tagTALVEXXWLEDFontInfo stFontInfo;
  char szContent[1024];
} tagTALVEXXWVirtualLEDInfo;

// ---- bindings and sequences ----

typedef struct tagTALVEXXWSequenceStatus {
  uint32_t udwWindowID;
  uint32_t udwStatus;
} tagTALVEXXWSequenceStatus;

typedef struct tagTALVEXXWSplitScreenZoom {
  int32_t dwOperatedMode;
  int32_t dwSplitScreenIndex;
} tagTALVEXXWSplitScreenZoom;

#ifdef __cplusplus
// The caller's holders: a read appends one copy per item, never clearing.
struct tagTALVEXXWSteamInfoList {
  std::list<tagTALVEXXWSteamInfo> lstSteamInfo;
};
struct tagTALVEXXWVideoSourceList {
  std::list<tagTALVEXXWVideoSource> lstVideoSource;
};
struct tagTALVEXXWSequenceBindList {
  std::list<tagTALVEXXWSequenceSourceList> lstSequenceSourceList;
};
struct tagTALVEXXWTVWallCfgList {
  std::list<tagTALVEXXWTVWallCfg> lstTVWallCfg;
};
struct tagTALVEXXWVirtualLEDInfoList {
  std::list<tagTALVEXXWVirtualLEDInfo> lstVirtualLEDInfo;
};
struct tagTALVEXXWSequenceStatusList {
  std::list<tagTALVEXXWSequenceStatus> lstSequenceStatus;
};
#endif

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXXWDisplayerID) == 12, "pane locator size");
static_assert(sizeof(tagTALVEXIDList) == 16, "ID list size");
static_assert(sizeof(tagTALVEXBatchResult) == 12, "batch result size");
static_assert(sizeof(tagTALVEXBatchResultList) == 16, "batch result list size");
static_assert(sizeof(tagTALVEXBatchStatusResultList) == 16, "batch status list size");
static_assert(sizeof(tagTALVEXXWVideoInSource) == 1048, "video source size");
static_assert(sizeof(tagTALVEXXWContentInfo) == 276, "content info size");
static_assert(sizeof(tagTALVEXXWVideoSource) == 1080, "pane source size");
static_assert(sizeof(tagTALVEXXWPassiveData) == 16, "passive data size");
static_assert(sizeof(tagTALVEXXWSeqVideoInSource) == 1056, "sequence entry size");
static_assert(sizeof(tagTALVEXXWSeqResBasicInfo) == 332, "sequence resource head size");
static_assert(sizeof(tagTALVEXXWVideoInInfo) == 1056, "sequence resource source size");
static_assert(sizeof(tagTALVEXXWSeqResInfo) == 360, "sequence resource size");
static_assert(sizeof(tagTALVEXXWPlaybackSource) == 1064, "playback source size");
static_assert(sizeof(tagTALVEXXWSteamInfo) == 92, "stream info size");
static_assert(sizeof(tagTALVEXXWFormatSpec) == 40, "format exception size");
static_assert(sizeof(tagTALVEXXWTVWallCfg) ==
                  4 + 64 + 260 + 16 + 32 + 8 + 4 + 256 * 40 + 4 + 256 * 12 + 4 + 64 * 8 + 12,
              "wall size");
static_assert(sizeof(tagTALVEXXWVirtualLEDInfo) == 16 + 16 + 8 + 40 + 1024, "LED size");
static_assert(sizeof(tagTALVEXXWSequenceSourceList) == 8 + 128 * 1056, "sequence list size");
#endif
