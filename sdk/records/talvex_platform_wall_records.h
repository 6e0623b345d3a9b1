// Records of a platform-managed TV wall: windows and virtual LEDs located on
// a wall, live view and playback sent to a pane, a scene's sequence, and the
// serial ports of a displayer.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_video_wall_records.h"

#define TALVEX_XW_SERIAL_INFO_MAX 16

// A wall and one object on it: a window (window setters) or a virtual LED
// (LED setters).
typedef struct tagstTALVEXXWWindowLocator {
  uint32_t udwTVWallID;
  uint32_t udwID;
} tagstTALVEXXWWindowLocator;

typedef struct tagstTALVEXXWVirtualLEDFontInfo {
  uint32_t udwFont;
  uint32_t udwSize;
  uint32_t udwReferFontSize;
  uint32_t udwGap;
  uint32_t udwLeftRightAlignment;
  uint32_t udwUpDownAlignment;
  uint32_t udwColor;
  uint32_t udwScrollingMode;
  uint32_t udwScrollingRate;
} tagstTALVEXXWVirtualLEDFontInfo;

typedef struct tagstTALVEXXWPaneLocator {
  uint32_t udwTVWallID;
  uint32_t udwWindowID;
  uint32_t udwPaneID;
} tagstTALVEXXWPaneLocator;

typedef struct tagstTALVEXXWLiveInfo {
  tagstTALVEXXWPaneLocator stPane;
  int32_t dwChlID;
  uint32_t udwStreamIndex;
  uint32_t udwTransportProtocal;
  uint32_t udwTransType;
} tagstTALVEXXWLiveInfo;

// udwSessionID: written by a playback by time, read by a playback by
// session.
typedef struct tagstTALVEXXWReplayInfo {
  tagstTALVEXXWPaneLocator stPane;
  int32_t dwChlID;
  uint32_t udwBeginTime;
  uint32_t udwEndTime;
  uint32_t udwRecordType;
  uint32_t udwRecordLocation;
  uint32_t udwSessionID;
} tagstTALVEXXWReplayInfo;

typedef struct tagstTALVEXXWSequenceCfg {
  uint32_t udwTVWallID;
  uint32_t udwSequenceID;
  uint32_t udwResourceType;
  uint32_t udwResourceID;
  uint32_t udwOptionType;
} tagstTALVEXXWSequenceCfg;

typedef struct tagstTALVEXXWSerialInfo {
  uint32_t udwID;
  uint32_t udwType;
  uint32_t udwIndex;
  uint32_t udwSerialMode;
  uint32_t udwWorkMode;
  uint32_t udwBaudRate;
  uint32_t udwDataBits;
  uint32_t udwStopBits;
  uint32_t udwParity;
  uint32_t udwFlowCtrl;
  uint8_t byRes[128];
} tagstTALVEXXWSerialInfo;

typedef struct tagstTALVEXXWSerialInfoList {
  uint32_t udwNum;
  tagstTALVEXXWSerialInfo astSerialInfo[TALVEX_XW_SERIAL_INFO_MAX];
} tagstTALVEXXWSerialInfoList;

// A playback session of a decoder channel handed over to a wall's pane.
typedef struct tagstTALVEXDCPlaybackToWallInfo {
  int32_t dwChlID;
  int32_t dwTVWallID;
  int32_t dwWindowID;
  int32_t dwPaneID;
  uint8_t byRes[8];
  int64_t llBeginTime;
  int64_t llEndTime;
} tagstTALVEXDCPlaybackToWallInfo;

// The video-in binding of one pane of a window.
typedef struct tagstTALVEXXWVideoInChannelInfo {
  uint32_t udwWindowID;
  uint32_t udwSequenceID;
  uint32_t udwSequenceStatus;
  uint32_t udwPaneID;
  int32_t dwVideoInChannelID;
  uint32_t udwStreamID;
  uint32_t udwSessionID;
  uint32_t udwTransMode;
  uint32_t udwSessionType;
} tagstTALVEXXWVideoInChannelInfo;

// The current scene of a wall in full. Each count is the room of its array
// on entry and the entries filled on return (the count the reply needs when
// the read answers 130).
typedef struct tagstTALVEXXWSceneDetailInfo {
  uint32_t udwVirtualLEDNum;
  tagTALVEXXWVirtualLEDInfo *pstVirtualLEDs;
  uint32_t udwWindowNum;
  tagstTALVEXXWSceneWindowInfo *pstWindows;
  uint32_t udwGroupWindowNum;
  tagstTALVEXXWGroupWindowInfo *pstGroupWindows;
  uint32_t udwVideoInChannelNum;
  tagstTALVEXXWVideoInChannelInfo *pstVideoInChannels;
} tagstTALVEXXWSceneDetailInfo;

// The audio outputs of a wall's panes to delete, laid out as the display
// family's audio-output list: a count, then the entries. A delete sends at
// most the entries the array holds.
typedef struct tagstTALVEXXWAudioOutputList {
  uint32_t udwNum;
  tagTALVEXXWWindowAudioOutput astWindowAudioOutputList[TALVEX_XW_AUDIO_OUTPUT_MAX];
} tagstTALVEXXWAudioOutputList;

#ifdef __cplusplus
static_assert(sizeof(tagstTALVEXXWVideoInChannelInfo) == 36, "video-in binding size");
static_assert(sizeof(tagstTALVEXXWSceneDetailInfo) == 64, "scene detail size");
static_assert(sizeof(tagstTALVEXXWWindowLocator) == 8, "window locator size");
static_assert(sizeof(tagstTALVEXXWVirtualLEDFontInfo) == 36, "LED font size");
static_assert(sizeof(tagstTALVEXXWPaneLocator) == 12, "pane locator size");
static_assert(sizeof(tagstTALVEXXWLiveInfo) == 28, "pane live size");
static_assert(sizeof(tagstTALVEXXWReplayInfo) == 36, "pane playback size");
static_assert(sizeof(tagstTALVEXXWSequenceCfg) == 20, "scene sequence size");
static_assert(sizeof(tagstTALVEXXWSerialInfo) == 168, "displayer serial size");
static_assert(sizeof(tagstTALVEXXWSerialInfoList) == 2692, "displayer serial list size");
static_assert(sizeof(tagstTALVEXDCPlaybackToWallInfo) == 40, "playback to wall size");
static_assert(sizeof(tagstTALVEXXWAudioOutputList) == sizeof(tagTALVEXXWWindowAudioOutputList),
              "platform audio list size");
#endif
