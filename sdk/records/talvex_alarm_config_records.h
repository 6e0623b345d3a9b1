// Records of the ZEZE alarm configuration: capabilities, motion detection,
// video loss, tamper and temperature detection, alarm levels and linkage
// actions.
//
// Fixed layout shared with C callers in natural alignment; the reserved
// tails keep each record at the size callers allocate. Flags are one byte.
#pragma once

#include <stdint.h>

// ---- capabilities -----------------------------------------------------------

typedef struct TALVEX_EXCP_ALARM_CAP_INFO_S {
  uint32_t udwNum;
  uint32_t audwSupportType[64];
  uint8_t byRes[512];
} TALVEX_EXCP_ALARM_CAP_INFO_S;

// Only the first 64 type slots are ever filled.
struct tagTALVEXXWExcpAlarmCapInfo {
  uint32_t udwID;
  uint32_t udwNum;
  uint32_t audwExcpCap[256];
};

typedef struct TALVEX_MOTION_DETECTION_CAP_S {
  uint8_t bIsSupportCfg;
  uint32_t udwRectangleAreaNum;
  uint32_t udwBlockWidth;
  uint32_t udwBlockHeight;
  uint8_t byRes[256];
} TALVEX_MOTION_DETECTION_CAP_S;

typedef struct TALVEX_TAMPER_DETECTION_CAP_S {
  uint8_t bIsSupportCfg;
  uint32_t udwTamperRectangleAreaNum;
  uint8_t byRes[256];
} TALVEX_TAMPER_DETECTION_CAP_S;

typedef struct TALVEX_HUMAN_SHAPE_DETECTION_CAP_S {
  uint8_t bSupportCfg;
  uint32_t udwRectangleAreaNum;
  uint8_t byRes[256];
} TALVEX_HUMAN_SHAPE_DETECTION_CAP_S;

typedef struct TALVEX_AUDIO_DETECTION_CAP_S {
  uint8_t bSupportCfg;
  uint8_t byRes[256];
} TALVEX_AUDIO_DETECTION_CAP_S;

typedef struct TALVEX_FIRE_DETECTION_CAP_S {
  uint8_t bIsSupportCfg;
  uint8_t byRes[258];  // the temperature group starts on a 4-byte boundary
} TALVEX_FIRE_DETECTION_CAP_S;

typedef struct TALVEX_TEMPERATURE_DETECTION_CAP_S {
  int32_t dwSupportUnitNum;
  uint32_t audwUnitList[64];
  int32_t dwSupportTypeNum;
  uint32_t audwTypeList[64];
} TALVEX_TEMPERATURE_DETECTION_CAP_S;

typedef struct TALVEX_CHN_ALARM_CAP_INFO_S {
  TALVEX_MOTION_DETECTION_CAP_S stMotionDetection;
  TALVEX_TAMPER_DETECTION_CAP_S stTamperDetection;
  TALVEX_HUMAN_SHAPE_DETECTION_CAP_S stHumanShapeDetection;
  TALVEX_AUDIO_DETECTION_CAP_S stAudioDetection;
  TALVEX_FIRE_DETECTION_CAP_S stFireDetection;
  TALVEX_TEMPERATURE_DETECTION_CAP_S stTemperatureDetection;
  uint8_t byRes[116];
} TALVEX_CHN_ALARM_CAP_INFO_S;

// ---- motion detection -------------------------------------------------------

typedef struct TALVEX_MOTION_DETECTION_AREA_TYPE_S {
  uint32_t udwType;
  uint8_t byRes[128];
} TALVEX_MOTION_DETECTION_AREA_TYPE_S;

#define TALVEX_MOTION_GRID_ROWS 18
#define TALVEX_MOTION_GRID_COLS 22

typedef struct TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S {
  uint8_t bEnabled;
  uint32_t udwSensitivity;
  int16_t awGrid[TALVEX_MOTION_GRID_ROWS][TALVEX_MOTION_GRID_COLS];  // 1: in the area
  uint8_t byRes[256];
} TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S;

typedef struct TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_S {
  uint32_t udwID;
  uint8_t bEnabled;
  uint32_t udwSensitivity;
  uint32_t udwDuration;
  uint32_t udwTargetSize;
  uint32_t udwTopLeftX;
  uint32_t udwTopLeftY;
  uint32_t udwBottomRightX;
  uint32_t udwBottomRightY;
  uint8_t byRes[128];
} TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_S;

typedef struct TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST_S {
  uint32_t udwNum;
  TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_S astRectArea[8];
  uint8_t byRes[128];
} TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST_S;

typedef struct TALVEX_MOTION_INTERVAL_INFO_S {
  uint32_t udwSuppressTime;
  uint32_t udwClearTime;
  uint8_t byRes[512];
} TALVEX_MOTION_INTERVAL_INFO_S;

// ---- video loss, tamper and temperature detection ---------------------------

typedef struct TALVEX_VIDEO_LOSS_RULE_INFO_S {
  uint8_t bEnabled;
  uint8_t byRes[256];
} TALVEX_VIDEO_LOSS_RULE_INFO_S;

typedef struct TALVEX_TAMPER_DETECTION_RULE_INFO_S {
  uint8_t bEnabled;
  uint32_t udwSensitivity;
  uint32_t udwDuration;
  uint8_t byRes[256];
} TALVEX_TAMPER_DETECTION_RULE_INFO_S;

typedef struct TALVEX_TEMP_BASIC_RULE_S {
  uint32_t udwType;
  int32_t dwCondition;
  float fThreshold;
  float fChangeRate;
  float fRange;
  uint32_t udwDuration;
} TALVEX_TEMP_BASIC_RULE_S;

typedef struct TALVEX_POLYGON_POINT_S {
  int32_t dwX;
  int32_t dwY;
} TALVEX_POLYGON_POINT_S;

typedef struct TALVEX_TEMP_COMMON_RULE_S {
  uint32_t udwID;
  uint8_t bEnabled;
  char szName[512];
  uint32_t udwAreaType;
  uint32_t udwPointNum;
  TALVEX_POLYGON_POINT_S astPoint[16];
  TALVEX_TEMP_BASIC_RULE_S stBasicRule;
  uint8_t byRes[1024];
} TALVEX_TEMP_COMMON_RULE_S;

typedef struct TALVEX_TEMP_COMPARE_RULE_S {
  uint32_t udwID;
  uint8_t bEnabled;
  char szName[512];
  uint32_t udwFirstCompareRuleID;
  uint32_t udwSecondCompareRuleID;
  TALVEX_TEMP_BASIC_RULE_S stBasicRule;
  uint8_t byRes[1024];
} TALVEX_TEMP_COMPARE_RULE_S;

typedef struct TALVEX_TEMP_DETECTION_RULE_INFO_S {
  uint32_t udwType;
  TALVEX_TEMP_BASIC_RULE_S stEntireImageRule;
  uint8_t byRes1[512];
  uint32_t udwCommonRuleNum;
  TALVEX_TEMP_COMMON_RULE_S astCommonRule[16];
  uint8_t byRes2[512];
  uint32_t udwCompareRuleNum;
  TALVEX_TEMP_COMPARE_RULE_S astCompareRule[16];
  uint8_t byRes3[1024];
} TALVEX_TEMP_DETECTION_RULE_INFO_S;

typedef struct TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S {
  float fTemperature;
  uint32_t udwTopLeftX;
  uint32_t udwTopLeftY;
  uint32_t udwBottomRightX;
  uint32_t udwBottomRightY;
  uint8_t byRes[512];
} TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S;

typedef struct TALVEX_TEMP_DETECTION_CORRECT_INFO_S {
  int32_t dwMode;
  float fCorrectionTemperature;
  float fEnvironmentTemperature;
  uint8_t byRes[512];
} TALVEX_TEMP_DETECTION_CORRECT_INFO_S;

typedef struct TALVEX_TEMP_DETECTION_UNIT_INFO_S {
  int32_t dwTemperature;
  uint8_t byRes[512];
} TALVEX_TEMP_DETECTION_UNIT_INFO_S;

// ---- alarm levels -----------------------------------------------------------

typedef struct TALVEX_ALARM_LEVEL_INFO_S {
  int32_t dwAlarmType;     // a code of the ZEZE alarm-type table
  int32_t dwAlarmSubType;  // a code of the alarm sub-type table
  int32_t dwAlarmLevel;
} TALVEX_ALARM_LEVEL_INFO_S;

// The caller owns pstAlarmLevelInfo, an array of dwNum entries.
typedef struct TALVEX_ALARM_LEVEL_LIST_S {
  int32_t dwNum;
  TALVEX_ALARM_LEVEL_INFO_S *pstAlarmLevelInfo;
} TALVEX_ALARM_LEVEL_LIST_S;

// ---- linkage actions --------------------------------------------------------

typedef struct TALVEX_LINKAGE_OUTPUT_SWITCH_S {
  int32_t dwOutputID;  // within its device, 0 to 99
  int32_t dwDeviceID;
  uint32_t udwRes;
} TALVEX_LINKAGE_OUTPUT_SWITCH_S;

typedef struct TALVEX_LINKAGE_PRESET_S {
  int32_t dwChannelID;
  int32_t dwPresetID;
  uint8_t byRes[128];
} TALVEX_LINKAGE_PRESET_S;

#define TALVEX_LINKAGE_ACTION_MAX 9
#define TALVEX_LINKAGE_OUTPUT_SWITCH_MAX 64
#define TALVEX_LINKAGE_ID_MAX 512
#define TALVEX_LINKAGE_PRESET_MAX 512

// Which parameter group is used depends on udwActID: IDs for 0, 3 and 6,
// bEnabled for 1, 2 and 7, presets for 4, output switches for 5.
typedef struct TALVEX_LINKAGE_ACTION_S {
  uint32_t udwActID;
  uint8_t bEnabled;
  uint8_t byRes1[64];
  uint32_t udwOutputSwitchNum;
  TALVEX_LINKAGE_OUTPUT_SWITCH_S astOutputSwitch[TALVEX_LINKAGE_OUTPUT_SWITCH_MAX];
  uint32_t udwIDNum;
  uint32_t audwID[TALVEX_LINKAGE_ID_MAX];
  uint32_t udwPresetNum;
  TALVEX_LINKAGE_PRESET_S astPreset[TALVEX_LINKAGE_PRESET_MAX];
  uint8_t byRes2[512];
} TALVEX_LINKAGE_ACTION_S;

typedef struct TALVEX_LINKAGE_ACTION_LIST_S {
  uint32_t udwNum;
  TALVEX_LINKAGE_ACTION_S astAction[TALVEX_LINKAGE_ACTION_MAX];
  uint8_t byRes[256];
} TALVEX_LINKAGE_ACTION_LIST_S;

#ifdef __cplusplus
static_assert(sizeof(TALVEX_EXCP_ALARM_CAP_INFO_S) == 772, "exception capability size");
static_assert(sizeof(tagTALVEXXWExcpAlarmCapInfo) == 1032, "exception capability entry size");
static_assert(sizeof(TALVEX_CHN_ALARM_CAP_INFO_S) == 1952, "channel alarm capability size");
static_assert(sizeof(TALVEX_MOTION_DETECTION_AREA_TYPE_S) == 132, "area type size");
static_assert(sizeof(TALVEX_MOTION_DETECTION_AREA_GRID_INFO_S) == 1056, "grid area size");
static_assert(sizeof(TALVEX_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST_S) == 1444,
              "rectangle areas size");
static_assert(sizeof(TALVEX_MOTION_INTERVAL_INFO_S) == 520, "motion interval size");
static_assert(sizeof(TALVEX_VIDEO_LOSS_RULE_INFO_S) == 257, "video loss rule size");
static_assert(sizeof(TALVEX_TAMPER_DETECTION_RULE_INFO_S) == 268, "tamper rule size");
static_assert(sizeof(TALVEX_TEMP_DETECTION_RULE_INFO_S) == 54564, "temperature rules size");
static_assert(sizeof(TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S) == 532, "black body size");
static_assert(sizeof(TALVEX_TEMP_DETECTION_CORRECT_INFO_S) == 524, "correction size");
static_assert(sizeof(TALVEX_TEMP_DETECTION_UNIT_INFO_S) == 516, "measure unit size");
static_assert(sizeof(TALVEX_LINKAGE_ACTION_LIST_S) == 657656, "linkage action list size");
#endif
