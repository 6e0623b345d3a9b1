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

// Basic image values: contrast first, unlike the enhancement record.
typedef struct tagTALVEXImageCfg {
  int32_t dwContrast;
  int32_t dwBrightness;
  int32_t dwSaturation;
  int32_t dwSharpness;
  uint8_t byRes[252];
} tagTALVEXImageCfg;
static_assert(sizeof(tagTALVEXImageCfg) == 268, "image values record size");

typedef struct tagTALVEXImagingEnhance {
  uint32_t udwBrightness;
  uint32_t udwContrast;
  uint32_t udwSaturation;
  uint32_t udwSharpness;
  uint32_t udwImageRotation;
  uint32_t udw2DNoiseReduce;
  uint32_t udw3DNoiseReduce;
  uint8_t byRes[252];
} tagTALVEXImagingEnhance;
static_assert(sizeof(tagTALVEXImagingEnhance) == 280, "image enhancement record size");

typedef struct tagTALVEXImageWhiteBalance {
  uint32_t udwMode;
  int32_t dwRedOffset;
  int32_t dwBlueOffset;
  uint8_t byRes[256];
} tagTALVEXImageWhiteBalance;
static_assert(sizeof(tagTALVEXImageWhiteBalance) == 268, "white balance record size");

typedef struct tagTALVEXImageLampCtrlCfg {
  uint32_t udwEnabled;
  uint32_t udwType;
  uint32_t udwMode;
  uint32_t udwNearLevel;
  uint32_t udwMiddleLevel;
  uint32_t udwFarLevel;
  uint32_t udwSuperFarLevel;
  uint32_t udwLaserAngle;
  uint8_t byRes[256];
} tagTALVEXImageLampCtrlCfg;
static_assert(sizeof(tagTALVEXImageLampCtrlCfg) == 288, "lamp control record size");

typedef struct tagTALVEXBackFocusInfo {
  uint32_t udwCmd;
  uint32_t udwPara1;
  uint8_t byRes[256];
} tagTALVEXBackFocusInfo;

typedef struct tagTALVEXExposureIrisInfo {
  uint32_t udwIris;
  uint32_t udwMinIris;
  uint32_t udwMaxIris;
  uint8_t byRes[128];
} tagTALVEXExposureIrisInfo;

typedef struct tagTALVEXExposureShutterInfo {
  uint32_t udwShutter;
  uint32_t udwMinShutter;
  uint32_t udwMaxShutter;
  uint32_t udwIsEnableSlowShutter;
  uint32_t udwSlowestShutter;
  uint8_t byRes[128];
} tagTALVEXExposureShutterInfo;

typedef struct tagTALVEXExposureGainInfo {
  uint32_t udwGain;
  uint32_t udwMinGain;
  uint32_t udwMaxGain;
  uint8_t byRes[128];
} tagTALVEXExposureGainInfo;

typedef struct tagTALVEXExposureWideDynamicInfo {
  uint32_t udwMode;
  uint32_t udwLevel;
  uint32_t udwOpenSensitivity;
  uint32_t udwCloseSensitivity;
  uint32_t udwAntiFlicker;
  uint8_t byRes[128];
} tagTALVEXExposureWideDynamicInfo;

typedef struct tagTALVEXExposurePoint {
  uint32_t udwX;
  uint32_t udwY;
  uint8_t byRes[128];
} tagTALVEXExposurePoint;

typedef struct tagTALVEXExposureArea {
  tagTALVEXExposurePoint stTopLeft;
  tagTALVEXExposurePoint stBottomRight;
  uint8_t byRes[128];
} tagTALVEXExposureArea;

typedef struct tagTALVEXExposureMeteringInfo {
  uint32_t udwMode;
  uint32_t udwRefBrightness;
  uint32_t udwHoldTime;
  tagTALVEXExposureArea stArea;
  uint8_t byRes[128];
} tagTALVEXExposureMeteringInfo;

typedef struct tagTALVEXExposureDayNightInfo {
  uint32_t udwMode;
  uint32_t udwSensitivity;
  uint32_t udwTime;
  uint8_t byRes[128];
} tagTALVEXExposureDayNightInfo;

typedef struct tagTALVEXImageExposure {
  uint32_t udwMode;
  int32_t dwCompensationLevel;
  uint32_t udwHLCSensitivity;
  tagTALVEXExposureIrisInfo stIrisInfo;
  tagTALVEXExposureShutterInfo stShutterInfo;
  tagTALVEXExposureGainInfo stGainInfo;
  tagTALVEXExposureWideDynamicInfo stWideDynamic;
  tagTALVEXExposureMeteringInfo stMetering;
  tagTALVEXExposureDayNightInfo stDayNight;
  uint8_t byRes[256];
} tagTALVEXImageExposure;
static_assert(sizeof(tagTALVEXImageExposure) == 1524, "exposure record size");
