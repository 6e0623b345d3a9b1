// Records of a video wall's scenes: the rectangle of a window on the wall,
// a scene window and a sequence group window with its windows.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdbool.h>
#include <stdint.h>

typedef struct tagstTALVEXXWArea {
  uint32_t udwTopLeftX;
  uint32_t udwTopLeftY;
  uint32_t udwBottomRightX;
  uint32_t udwBottomRightY;
} tagstTALVEXXWArea;

typedef struct tagstTALVEXXWSceneWindowInfo {
  uint32_t udwID;
  uint32_t udwDecodeChlID;
  char szName[260];
  uint32_t udwWindowType;
  uint32_t udwStatus;
  uint32_t udwSplitScreenMod;
  uint32_t udwZoomType;
  uint32_t udwSplitIndex;
  uint32_t udwLayer;
  uint32_t udwTransparency;
  tagstTALVEXXWArea stArea;
} tagstTALVEXXWSceneWindowInfo;

// udwWindowNum is the capacity of the caller's pstWindows on entry and the
// number of windows read (or needed) on return.
typedef struct tagstTALVEXXWGroupWindowInfo {
  uint32_t udwGroupWindowID;
  bool bStatus;
  uint32_t udwSequenceID;
  uint32_t udwSequenceStatus;
  uint32_t udwWindowNum;
  tagstTALVEXXWSceneWindowInfo *pstWindows;
} tagstTALVEXXWGroupWindowInfo;

#ifdef __cplusplus
static_assert(sizeof(tagstTALVEXXWArea) == 16, "wall area size");
static_assert(sizeof(tagstTALVEXXWSceneWindowInfo) == 312, "scene window size");
static_assert(sizeof(tagstTALVEXXWGroupWindowInfo) == 32, "group window size");
#endif
