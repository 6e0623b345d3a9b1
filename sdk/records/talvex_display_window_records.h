// Records of a wall's windows and panes: one window with its panes, the
// window list holder and the batch of window requests.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_display_records.h"

#ifdef __cplusplus
#include <list>
#endif

#define TALVEX_XW_PANE_MAX 64

// A window's rectangle on the wall, in the wall's coordinates.
typedef struct tagTALVEXXWArea {
  tagTALVEXXWPoint stTopLeft;
  tagTALVEXXWPoint stBotRight;
} tagTALVEXXWArea;

// One pane of a window and the stream it shows.
typedef struct tagTALVEXXWPaneInfo {
  uint32_t udwPaneID;
  int32_t dwVideoInChannelID;
  uint32_t udwStreamID;
  uint32_t udwSessionID;
  uint32_t udwTransMode;
  uint32_t udwSessionType;
} tagTALVEXXWPaneInfo;

// One window of a wall. udwModifyMask picks what a change sends ("ID"
// always): 0x1 SplitScreenMod, 0x2 Layer, 0x4 Transparency, 0x8 Area,
// 0x10 Name, 0x20 Status, 0x40 WindowType, 0x80 DecodeChlID, 0x100
// ZoomType, 0x200 SplitIndex, 0x400 SchemeResID, 0x800 SeqStatus, 0x1000
// PaneInfoNum, 0x2000 ScaleStatus. udwPaneInfoNum may count more panes than
// astPaneInfoList holds when a device reports only the number.
typedef struct tagTALVEXXWSceneWndInfo {
  uint32_t udwID;
  uint32_t udwModifyMask;
  char szName[260];
  uint32_t udwSplitScreenMod;
  uint32_t udwLayer;
  uint32_t udwTransparency;
  tagTALVEXXWArea stArea;
  uint32_t udwZoomType;
  uint32_t udwSplitIndex;
  uint32_t udwSchemeResID;
  uint32_t udwSeqStatus;
  uint32_t udwPaneInfoNum;
  tagTALVEXXWPaneInfo astPaneInfoList[TALVEX_XW_PANE_MAX];
  uint32_t udwWindowType;
  uint32_t udwDecodeChlID;
  uint32_t udwStatus;
  uint32_t udwScaleStatus;
} tagTALVEXXWSceneWndInfo;

#ifdef __cplusplus
// The windows of a wall's current scene, appended to.
typedef struct tagTALVEXXWSceneWndInfoList {
  std::list<tagTALVEXXWSceneWndInfo> lstSceneWndInfo;
} tagTALVEXXWSceneWndInfoList;
#endif

// One request of a batch of window requests and its result.
typedef struct tagTALVEXXWBatchWndResult {
  uint32_t udwReqSeq;
  uint32_t udwResultCode;
  uint32_t udwID;
} tagTALVEXXWBatchWndResult;

typedef struct tagTALVEXXWBatchWndResultList {
  uint32_t udwNum;
  uint32_t udwLastChange;
  tagTALVEXXWBatchWndResult *pstResultInfo;
} tagTALVEXXWBatchWndResultList;

// What a pane is bound to: a video input channel and its stream.
typedef struct tagTALVEXXWPaneBindInfo {
  uint32_t udwVideoInChannelID;
  uint32_t udwStreamID;
} tagTALVEXXWPaneBindInfo;

// A change of one pane's binding; udwOperation is passed to the device as
// it stands.
typedef struct tagTALVEXXWPaneBindService {
  tagTALVEXXWDisplayerID stDisplayerID;
  uint32_t udwOperation;
  tagTALVEXXWPaneBindInfo stPaneBindInfo;
} tagTALVEXXWPaneBindService;

// One window of a batch and the caller's sequence number for it.
typedef struct tagTALVEXXWBatchSceneWndInfo {
  uint32_t udwReqSeq;
  tagTALVEXXWSceneWndInfo stSceneWindowInfo;
} tagTALVEXXWBatchSceneWndInfo;

// The windows of a batch: udwNum entries of pstSceneWinInfo. udwOperation
// is sent by the batch change only.
typedef struct tagTALVEXXWBatchWndInfo {
  uint32_t udwOperation;
  uint32_t udwNum;
  tagTALVEXXWBatchSceneWndInfo *pstSceneWinInfo;
} tagTALVEXXWBatchWndInfo;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXXWArea) == 16, "window area size");
static_assert(sizeof(tagTALVEXXWPaneInfo) == 24, "pane size");
static_assert(sizeof(tagTALVEXXWSceneWndInfo) == 8 + 260 + 12 + 16 + 20 + 64 * 24 + 16,
              "window size");
static_assert(sizeof(tagTALVEXXWBatchWndResult) == 12, "batch window result size");
static_assert(sizeof(tagTALVEXXWBatchWndResultList) == 16, "batch window list size");
static_assert(sizeof(tagTALVEXXWPaneBindService) == 12 + 4 + 8, "pane binding size");
static_assert(sizeof(tagTALVEXXWBatchSceneWndInfo) == 4 + sizeof(tagTALVEXXWSceneWndInfo),
              "batch window size");
static_assert(sizeof(tagTALVEXXWBatchWndInfo) == 16, "batch windows size");
#endif
