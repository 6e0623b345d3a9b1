// Records of a wall's scenes: a rename and the week plan that switches
// scenes by time of day.
//
// Fixed layout shared with C callers in natural alignment. BOOL fields are
// one byte and travel as the JSON numbers 0 and 1.
#pragma once

#include <stdint.h>

#define TALVEX_XW_SCENE_DAY_MAX 8
#define TALVEX_XW_SCENE_SECTION_MAX 8

// udwModifyType 0 renames the scene's name resource, 1 the scene itself.
typedef struct tagTALVEXXWSceneModifyInfo {
  uint32_t udwID;
  char szName[260];
  uint32_t udwModifyType;
} tagTALVEXXWSceneModifyInfo;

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
static_assert(sizeof(tagTALVEXXWSceneModifyInfo) == 268, "scene rename size");
static_assert(sizeof(tagTALVEXXWSceneTimeSection) == 36, "scene time section size");
static_assert(sizeof(tagTALVEXXWSceneDayPlan) == 8 + 8 * 36, "scene day plan size");
static_assert(sizeof(tagTALVEXXWScenePlan) == 8 + 8 * (8 + 8 * 36), "scene plan size");
#endif
