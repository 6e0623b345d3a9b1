// Records of a wall's scenes: a rename, one scene in full and the week plan
// that switches scenes by time of day.
//
// Fixed layout shared with C callers in natural alignment. BOOL fields are
// one byte and travel as the JSON numbers 0 and 1.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_display_window_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"

#define TALVEX_XW_SCENE_DAY_MAX 8
#define TALVEX_XW_SCENE_SECTION_MAX 8

// One scene as a wall's scene list names it; also what creating a scene
// sends and learns. The decoder reads the order number and the current-scene
// flag; the platform reads the status and addresses the scene by its wall.
typedef struct tagTALVEXXWSceneInfoShort {
  uint32_t udwID;
  char szName[260];
  uint32_t udwOrderNo;
  uint32_t udwTVWallID;
  uint32_t udwStatus;
  uint32_t udwIsCurrent;
} tagTALVEXXWSceneInfoShort;

// Creating a scene takes the same record.
typedef tagTALVEXXWSceneInfoShort tagTALVEXXWSceneInfo;

// udwModifyType 0 renames the scene's name resource, 1 the scene itself.
typedef struct tagTALVEXXWSceneModifyInfo {
  uint32_t udwID;
  char szName[260];
  uint32_t udwModifyType;
} tagTALVEXXWSceneModifyInfo;

// One scene in full. Each array belongs to the caller and may be null; its
// size field is on entry the entries it holds (0 with a null array) and on
// return the scene's own count. A count above a size gives 105 with every
// count written and no entry touched, so that the caller can size its
// arrays and read again. The scene's ID travels in the path, never here.
typedef struct tagTALVEXXWSceneDetailInfo {
  char szName[260];
  uint32_t udwTVWallID;
  char szTVWallCode[TALVEX_XW_WALL_CODE_LEN];
  uint32_t udwVirtualLEDSize;
  tagTALVEXXWVirtualLEDInfo *pstVirtualLEDInfo;
  uint32_t udwWndSize;
  tagTALVEXXWSceneWndInfo *pstSceneWindows;
  uint32_t udwLiveBindSize;
  tagTALVEXXWVideoSource *pstLiveBindInfos;
  uint32_t udwSequenceBindSize;
  tagTALVEXXWSequenceSourceList *pstSequenceBindInfos;
  uint32_t udwWindowsSequenceBindSize;
  tagTALVEXXWSceneSequenceInfo *pstWindowsSequenceBindInfoList;
  uint32_t udwLinkedSceneID;
  uint32_t udwLinkedSceneOrderNo;
  uint32_t udwSceneSessionMode;
} tagTALVEXXWSceneDetailInfo;

typedef struct tagTALVEXXWSceneTimeSection {
  char szBegin[16];
  char szEnd[16];
  uint32_t udwSceneID;
} tagTALVEXXWSceneTimeSection;

typedef struct tagTALVEXXWSceneDayPlan {
  uint32_t udwDayOfWeek;
  uint32_t udwTimeSectionNum;
  tagTALVEXXWSceneTimeSection astTimeSection[TALVEX_XW_SCENE_SECTION_MAX];
} tagTALVEXXWSceneDayPlan;

typedef struct tagTALVEXXWScenePlan {
  uint32_t udwID;
  uint8_t bEnable;
  tagTALVEXXWSceneDayPlan astPlans[TALVEX_XW_SCENE_DAY_MAX];
} tagTALVEXXWScenePlan;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXXWSceneInfoShort) == 280, "short scene size");
static_assert(sizeof(tagTALVEXXWSceneModifyInfo) == 268, "scene rename size");
static_assert(sizeof(tagTALVEXXWSceneDetailInfo) == 424, "scene detail size");
static_assert(sizeof(tagTALVEXXWSceneTimeSection) == 36, "scene time section size");
static_assert(sizeof(tagTALVEXXWSceneDayPlan) == 8 + 8 * 36, "scene day plan size");
static_assert(sizeof(tagTALVEXXWScenePlan) == 8 + 8 * (8 + 8 * 36), "scene plan size");
#endif
