// Records of the ZEZE image family: a channel's image capability set.
//
// Fixed layout shared with C callers in natural alignment; flags are one
// byte holding 1 or 0, and every record ends with reserved bytes nothing
// writes. Counts keep the device's number even above their arrays.
#pragma once

#include <stdint.h>

typedef struct tagTALVEXFocusCapabilitiesInfo {
  uint8_t bSupportFocusCfg;
  uint32_t udwFocusModeNum;
  uint32_t udwFocusModeList[16];
  uint32_t udwFocusSceneNum;
  uint32_t udwFocusSceneList[16];
  uint8_t byRes[512];
} tagTALVEXFocusCapabilitiesInfo;

typedef struct tagTALVEXLampInfo {
  uint32_t udwLampType;
  uint32_t udwLampCtrlModeListNum;
  uint32_t audwLampCtrlModeList[16];
  uint8_t bSupportNearLampCfg;
  uint8_t bSupportMiddleLampCfg;
  uint8_t bSupportFarLampCfg;
  uint8_t bSupportSuperFarLampCfg;
  uint8_t bSupportLaserAngleCfg;
  uint32_t udwLaserAngleMin;
  uint32_t udwLaserAngleMax;
  uint8_t byRes[512];
} tagTALVEXLampInfo;

typedef struct tagTALVEXLampCtrlCapabilitiesInfo {
  uint32_t udwLampNum;
  tagTALVEXLampInfo astLampInfos[16];
  uint8_t byRes[512];
} tagTALVEXLampCtrlCapabilitiesInfo;

typedef struct tagTALVEXShutterCapabilitiesInfo {
  uint8_t bSupportShutterTimeCfg;
  uint32_t udwShutterTimeUnit;
  uint32_t udwShutterTimeRangeNum;
  uint32_t audwShutterTimeRangeList[28];
  uint8_t bSupportSlowShutterCfg;
  uint32_t udwSlowShutterTimeRangeNum;
  uint32_t audwSlowShutterTimeRangeList[16];
  uint8_t byRes[512];
} tagTALVEXShutterCapabilitiesInfo;

typedef struct tagTALVEXWideDynamicCapabilitiesInfo {
  uint8_t bSupportWideDynamicCfg;
  uint32_t udwWideDynamicModeNum;
  uint32_t audwWideDynamicModeList[28];
  uint8_t byRes[512];
} tagTALVEXWideDynamicCapabilitiesInfo;

typedef struct tagTALVEXDayNightCapabilitiesInfo {
  uint8_t bSupportDayNightCfg;
  uint32_t udwDayNightModeNum;
  uint32_t audwDayNightModeList[16];
  uint8_t bSupportSensibilityCfg;
  uint8_t bSupportSwitchingCfg;
  uint8_t byRes[512];
} tagTALVEXDayNightCapabilitiesInfo;

typedef struct tagTALVEXExposureCapabilitiesInfo {
  uint8_t bSupportCompensationCfg;
  uint32_t udwExposureModeNum;
  uint32_t audwExposureModeList[16];
  uint8_t bSupportIrisCfg;
  uint32_t udwIrisRangeNum;
  uint32_t audwIrisRangeList[16];
  uint32_t udwMinGain;
  uint32_t udwMaxGain;
  uint8_t bSupportHLCCfg;
  uint8_t bSupportMeteringCfg;
  uint8_t bSupportSuperFarLampCfg;
  uint32_t udwMeteringModeNum;
  uint32_t audwMeteringModeList[16];
  tagTALVEXShutterCapabilitiesInfo stShutterCapInfo;
  tagTALVEXWideDynamicCapabilitiesInfo stWideDynamicCapInfo;
  tagTALVEXDayNightCapabilitiesInfo stDayNightCapInfo;
  uint8_t byRes[512];
} tagTALVEXExposureCapabilitiesInfo;

typedef struct tagTALVEXWhiteBalanceCapabilitiesInfo {
  uint32_t udwWhiteBalanceModeNum;
  uint32_t audwWhiteBalanceModeList[16];
  uint8_t byRes[512];
} tagTALVEXWhiteBalanceCapabilitiesInfo;

typedef struct tagTALVEXSceneCapabilities {
  uint8_t bSupportSceneCfg;
  uint32_t udwSceneTemplateNum;
  uint32_t udwSceneTypeNum;
  uint32_t audwSceneTypeList[16];
  uint32_t udwTriggerNum;
  uint32_t udwEnvironmentTypeNum;
  uint32_t audwEnvironmentTypeList[2];
  uint8_t byRes[512];
} tagTALVEXSceneCapabilities;

typedef struct tagTALVEXImageCapabilities {
  uint8_t bSupportCfg;
  uint8_t bIsSupportCorrectCfg;
  int32_t udwImageRotationModeNum;
  int32_t udwImageRotationModeList[16];
  uint8_t bSupportSharpness;
  uint8_t bSupport2DNoiseReduce;
  uint8_t bSupport3DNoiseReduce;
  uint8_t bSupportIlluminationCfg;
  uint8_t bIsSupportEPTZ;
  tagTALVEXFocusCapabilitiesInfo stFocusCapInfo;
  tagTALVEXLampCtrlCapabilitiesInfo stLampCtrlCapInfo;
  tagTALVEXExposureCapabilitiesInfo stExposureCapInfo;
  tagTALVEXWhiteBalanceCapabilitiesInfo stWhiteBalanceCapInfo;
  tagTALVEXSceneCapabilities stSceneCapInfo;
  uint8_t byRes[412];
} tagTALVEXImageCapabilities;
static_assert(sizeof(tagTALVEXImageCapabilities) == 15108, "image capability record size");

typedef struct tagTALVEXSceneAutoSwitchInfo {
  uint8_t bEnabled;
  uint8_t byRes[256];
} tagTALVEXSceneAutoSwitchInfo;
static_assert(sizeof(tagTALVEXSceneAutoSwitchInfo) == 257, "scene auto switch record size");

typedef struct tagTALVEXSceneTemplateInfo {
  uint32_t udwID;
  uint8_t byRes[256];
} tagTALVEXSceneTemplateInfo;
static_assert(sizeof(tagTALVEXSceneTemplateInfo) == 260, "scene template record size");

typedef struct tagTALVEXSceneEnvironmentInfo {
  uint32_t udwType;
  uint32_t udwMin;
  uint32_t udwMax;
  uint8_t byRes[256];
} tagTALVEXSceneEnvironmentInfo;

typedef struct tagTALVEXSceneTriggerInfo {
  char szBegin[16];
  char szEnd[16];
  uint32_t udwEnvironmentNum;
  tagTALVEXSceneEnvironmentInfo astEnvironmentList[2];
  uint8_t byRes[256];
} tagTALVEXSceneTriggerInfo;

typedef struct tagTALVEXSceneInfo {
  char szName[128];
  uint8_t bAutoSwitchEnable;
  uint32_t udwID;
  uint32_t udwType;
  uint32_t udwPriority;
  uint32_t udwTriggerNum;
  tagTALVEXSceneTriggerInfo astTriggerList[4];
  uint8_t byRes[256];
} tagTALVEXSceneInfo;

typedef struct tagTALVEXSceneInfoList {
  uint32_t udwNum;
  tagTALVEXSceneInfo astSceneInfoList[5];
  uint8_t byRes[256];
} tagTALVEXSceneInfoList;
static_assert(sizeof(tagTALVEXSceneInfoList) == 18840, "scene list record size");
