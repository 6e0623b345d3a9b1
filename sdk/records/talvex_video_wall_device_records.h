// Records of a video-wall decoder's own settings: screen control and power
// switching of a wall, sequences bound to scenes, serial ports, channel order
// numbers, monitors, LED inputs and picture, and point and seam calibration.
//
// Fixed layout shared with C callers in natural alignment. Every record here
// belongs to the caller; the operations neither keep nor free them.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "sdk/records/talvex_display_records.h"

#ifdef __cplusplus
#include <list>
#endif

#define TALVEX_XW_WALL_CODE_LEN 64
#define TALVEX_XW_SCENE_SEQ_WINDOW_MAX 288
#define TALVEX_XW_IMAGE_IN_MODE_MAX 16
#define TALVEX_XW_FORMAT_NAME_LEN 32
#define TALVEX_XW_RECV_CARD_MAX 64
#define TALVEX_XW_GAMMA_MAX 1024

// ---- screen zoom, screen control and power switching ----

typedef struct tagTALVEXXWScreenZoom {
  uint32_t udwOperatedType;
  uint32_t udwOperatedMode;
  uint32_t udwSplitScreenIndex;
} tagTALVEXXWScreenZoom;

// szTVWallCode, when not empty, names the wall in the path instead of its ID;
// it is never sent in a body.
typedef struct tagTALVEXXWSceenCtrlParam {
  char szTVWallCode[TALVEX_XW_WALL_CODE_LEN];
  uint32_t udwControlType;
  uint32_t udwAddressType;
  char szIPAddress[64];
  char szIPv6Address[64];
  char szDomainName[64];
  uint32_t udwPort;
  uint32_t udwComID;
  uint32_t udwProtocol;
} tagTALVEXXWSceenCtrlParam;

typedef struct tagTALVEXXWManualSwitchPower {
  char szTVWallCode[TALVEX_XW_WALL_CODE_LEN];
  uint32_t udwOperateTYPE;
} tagTALVEXXWManualSwitchPower;

// A delayed switch always names the wall by its ID.
typedef struct tagTALVEXXWDelaySwitchPower {
  uint32_t udwOperateTYPE;
  uint32_t udwDelayTime;
} tagTALVEXXWDelaySwitchPower;

typedef struct tagTALVEXXWTimingSwitchPower {
  char szTVWallCode[TALVEX_XW_WALL_CODE_LEN];
  bool bPowerOnEnabled;
  bool bPowerOffEnabled;
  char szPowerOnTime[16];
  char szPowerOffTime[16];
} tagTALVEXXWTimingSwitchPower;

// ---- sequences bound to scenes ----

// udwWinNum goes out as it stands; at most the 288 IDs the record holds go
// out with it.
typedef struct tagTALVEXXWSceneSequenceInfo {
  uint32_t udwID;
  uint32_t udwSequenceResID;
  uint32_t udwInterval;
  uint32_t udwStatus;
  uint32_t udwWinNum;
  uint32_t audwWindowList[TALVEX_XW_SCENE_SEQ_WINDOW_MAX];
} tagTALVEXXWSceneSequenceInfo;

typedef struct tagTALVEXXWSceneSequenceCtrl {
  uint32_t udwID;
  uint32_t udwOperation;
} tagTALVEXXWSceneSequenceCtrl;

typedef struct tagTALVEXXWSceneSequenceInterval {
  uint32_t udwID;
  uint32_t udwSequenceInterval;
} tagTALVEXXWSceneSequenceInterval;

// ---- serial ports, channel order numbers and monitors ----

typedef struct tagTALVEXXWSerialCfg {
  uint32_t udwID;
  uint32_t udwType;
  uint32_t udwIndex;
  uint32_t udwSerialMode;
  uint32_t udwWorkMode;
  uint32_t udwBaudRate;
  uint32_t udwDataBit;
  uint32_t udwStopBit;
  uint32_t udwParity;
  uint32_t udwFlowCtrl;
} tagTALVEXXWSerialCfg;

typedef struct tagTALVEXXWChlOrderNOInfo {
  uint32_t udwReqSeq;
  uint32_t udwChannelID;
  uint32_t udwStreamType;
  uint32_t udwOrderNO;
} tagTALVEXXWChlOrderNOInfo;

// A read takes udwNum as the entries pstChannelOrderNOList holds and returns
// the entries filled; a write sends the first udwNum entries.
typedef struct tagTALVEXXWChlOrderNOList {
  uint32_t udwNum;
  tagTALVEXXWChlOrderNOInfo *pstChannelOrderNOList;
} tagTALVEXXWChlOrderNOList;

// udwFormat is the format code; szFormat its name, filled from the code
// before the request and sent as "Format".
typedef struct tagTALVEXXWMonitorResInfo {
  uint32_t udwVideoOutID;
  uint32_t udwFormat;
  char szFormat[TALVEX_XW_FORMAT_NAME_LEN];
} tagTALVEXXWMonitorResInfo;

typedef struct tagTALVEXXWMonitorResInfoList {
  uint32_t udwNum;
  tagTALVEXXWMonitorResInfo *pstMonitorResInfoList;
} tagTALVEXXWMonitorResInfoList;

typedef struct tagTALVEXXWMonitorInfo {
  uint32_t udwMonitorID;
  uint32_t udwFormat;
  char szFormat[TALVEX_XW_FORMAT_NAME_LEN];
} tagTALVEXXWMonitorInfo;

typedef struct tagTALVEXXWMonitorInfoList {
  uint32_t udwNum;
  tagTALVEXXWMonitorInfo *pstMonitorInfoList;
} tagTALVEXXWMonitorInfoList;

typedef struct tagTALVEXXWMonitorResultInfo {
  uint32_t udwVideoOutID;
  uint32_t udwMonitorID;
} tagTALVEXXWMonitorResultInfo;

// pstMonitorResultInfoList holds one entry per monitor of the request.
typedef struct tagTALVEXXWMonitorResultList {
  uint32_t udwMonitorNum;
  tagTALVEXXWMonitorResultInfo *pstMonitorResultInfoList;
  uint32_t udwLastChange;
} tagTALVEXXWMonitorResultList;

// ---- LED inputs, picture, board and screen ----

typedef struct tagTALVEXXWSpecialResolution {
  uint32_t udwWidth;
  uint32_t udwHeight;
} tagTALVEXXWSpecialResolution;

typedef struct tagTALVEXXWImageInModeInfo {
  uint32_t udwVideoInputID;
  uint32_t udwImageInMode;
  tagTALVEXXWSpecialResolution stSpecialResolution;
  uint32_t udwFrameRate;
} tagTALVEXXWImageInModeInfo;

// udwNum is the device's count and may exceed the 16 entries filled.
typedef struct tagTALVEXXWImageInModeInfoList {
  uint32_t udwNum;
  tagTALVEXXWImageInModeInfo astImageInModeInfoList[TALVEX_XW_IMAGE_IN_MODE_MAX];
} tagTALVEXXWImageInModeInfoList;

typedef struct tagTALVEXXWVideoInCapInfo {
  uint32_t udwVideoInID;
  uint32_t udwMaxWidth;
  uint32_t udwMaxHeight;
  uint32_t udwMaxDataBandwidth;
} tagTALVEXXWVideoInCapInfo;

// udwVideoInNum: the entries pstVideoInCapInfoList holds on entry, the
// device's count on return.
typedef struct tagTALVEXXWVideoInCapList {
  uint32_t udwVideoInNum;
  tagTALVEXXWVideoInCapInfo *pstVideoInCapInfoList;
} tagTALVEXXWVideoInCapList;

typedef struct tagTALVEXXWLEDImageCfg {
  uint32_t udwContrast;
  uint32_t udwSaturation;
  uint32_t udwColorMode;
  uint32_t udwBrightness;
} tagTALVEXXWLEDImageCfg;

typedef struct tagTALVEXXWBrightGradualManual {
  uint32_t udwLightUpTimeStep;
  uint32_t udwLightUpStep;
} tagTALVEXXWBrightGradualManual;

typedef struct tagTALVEXXWBrightGradualIntelligent {
  uint32_t udwRegion;
  uint32_t udwPowerOffDuration;
} tagTALVEXXWBrightGradualIntelligent;

typedef struct tagTALVEXXWScrnBrightGradualCfg {
  uint32_t udwEnabled;
  uint32_t udwMode;
  tagTALVEXXWBrightGradualManual stManual;
  tagTALVEXXWBrightGradualIntelligent stIntelligent;
} tagTALVEXXWScrnBrightGradualCfg;

// udwColor is sent only for type 1 (a pure colour).
typedef struct tagTALVEXXWScreenDisMode {
  uint32_t udwType;
  uint32_t udwColor;
} tagTALVEXXWScreenDisMode;

typedef struct tagTALVEXXWTaskProgressStatus {
  uint32_t udwStatus;
  uint32_t udwPercent;
} tagTALVEXXWTaskProgressStatus;

// ---- point and seam calibration ----

typedef struct tagTALVEXXWLastChangeInfo {
  uint32_t udwID;
  uint32_t udwLastChange;
} tagTALVEXXWLastChangeInfo;

typedef struct tagTALVEXXWSeamInfo {
  uint32_t udwStartX;
  uint32_t udwStartY;
  uint32_t udwEndX;
  uint32_t udwEndY;
  uint32_t udwSeamRatio;
} tagTALVEXXWSeamInfo;

// pstSeamInfoList holds udwNum entries.
typedef struct tagTALVEXXWSeamInfoList {
  uint32_t udwNum;
  tagTALVEXXWSeamInfo *pstSeamInfoList;
} tagTALVEXXWSeamInfoList;

typedef struct tagTALVEXXWSeamCalRefLine {
  bool bEnabled;
  uint32_t udwX;
  uint32_t udwY;
} tagTALVEXXWSeamCalRefLine;

typedef struct tagTALVEXXWSeamCalSelected {
  uint32_t udwStartX;
  uint32_t udwStartY;
  uint32_t udwEndX;
  uint32_t udwEndY;
} tagTALVEXXWSeamCalSelected;

typedef struct tagTALVEXXWPointCalCfg {
  uint32_t udwEnabled;
  uint32_t udwType;
} tagTALVEXXWPointCalCfg;

// ---- LED walls and mapping ----

typedef struct tagTALVEXXWSignalBackupInfo {
  char szMasterDevice[256];
  uint32_t udwMasterPortID;
  char szBackupDevice[256];
  uint32_t udwBackupPortID;
} tagTALVEXXWSignalBackupInfo;

// In a read, udwSignalBackupListNum is the room of pstSignalBackupList on
// entry; with a null pstSignalBackupList the read reports the count needed.
typedef struct tagTALVEXXWLEDWallInfo {
  uint32_t udwID;
  char szName[260];
  uint32_t udwRowNum;
  uint32_t udwColumnNum;
  bool bZoomEnabled;
  uint32_t udwUsageMode;
  uint32_t udwWiredCfgNum;
  uint32_t udwSignalBackupListNum;
  tagTALVEXXWSignalBackupInfo *pstSignalBackupList;
} tagTALVEXXWLEDWallInfo;

typedef struct tagTALVEXXWRecvCardPosInfo {
  uint32_t udwRowNo;
  uint32_t udwColumnNo;
} tagTALVEXXWRecvCardPosInfo;

// The wiring of one video output; at most 64 of udwReceiveCardNum cards are
// held.
typedef struct tagTALVEXXWWiredCfgList {
  uint32_t udwVideoOutID;
  uint32_t udwReceiveCardNum;
  tagTALVEXXWRecvCardPosInfo astReceiveCardInfoList[TALVEX_XW_RECV_CARD_MAX];
} tagTALVEXXWWiredCfgList;

typedef struct tagTALVEXXWLEDWallMapping {
  bool bEnabled;
  char szMappingName[260];
  uint32_t udwSignalBackupListNum;
  tagTALVEXXWSignalBackupInfo *pstSignalBackupList;
} tagTALVEXXWLEDWallMapping;

// ---- receiving cards ----

typedef struct tagTALVEXXWRecvCardInfo {
  uint32_t udwIndex;
  uint32_t udwStatus;
  char szReceiveCardType[64];
  uint32_t udwChipType;
  uint32_t udwHight;
  uint32_t udwWidth;
  char szVersion[260];
  uint32_t udwTemperature;
  uint32_t udwVoltage;
  uint32_t udwRunTime;
} tagTALVEXXWRecvCardInfo;

// udwReceiveCardNum is the device's count and may exceed the 64 held.
typedef struct tagTALVEXXWRecvCardStatusInfo {
  uint32_t udwVideoOutID;
  uint32_t udwVideoOutIndex;
  uint32_t udwReceiveCardNum;
  tagTALVEXXWRecvCardInfo astReceiveCardInfoList[TALVEX_XW_RECV_CARD_MAX];
} tagTALVEXXWRecvCardStatusInfo;

typedef struct tagTALVEXXWRecvCardModuleInfo {
  uint32_t udwChipType;
  char szDecodeIC[128];
  uint32_t udwSannNum;
  uint32_t udwModuleWidth;
  uint32_t udwModuleHigh;
} tagTALVEXXWRecvCardModuleInfo;

typedef struct tagTALVEXXWDataGroupsSwap {
  uint32_t udwIndex;
  uint32_t udwValue;
} tagTALVEXXWDataGroupsSwap;

// udwDataGroups: the room of pstDataGroupsSwapList on entry, the entries
// filled on return.
typedef struct tagTALVEXXWRecvCardBoxInfo {
  uint32_t udwBoxWidth;
  uint32_t udwBoxHigh;
  uint32_t udwCascade;
  uint32_t udwDataGroups;
  tagTALVEXXWDataGroupsSwap *pstDataGroupsSwapList;
} tagTALVEXXWRecvCardBoxInfo;

typedef struct tagTALVEXXWRecvCardDevPhyParm {
  tagTALVEXXWRecvCardModuleInfo stModuleInfo;
  tagTALVEXXWRecvCardBoxInfo stBoxInfo;
} tagTALVEXXWRecvCardDevPhyParm;

// Register texts; one that fills its field to the last byte is sent whole.
typedef struct tagTALVEXXWLS9929Cfg {
  char szPmData[4096];
  char szDmFirstData[4096];
  char szDmSecondData[4096];
  char szDmThirdData[8192];
  char szBitData[256];
} tagTALVEXXWLS9929Cfg;

typedef struct tagTALVEXXWRegisterGroup {
  uint32_t udwRedChipRegister;
  uint32_t udwGreenChipRegister;
  uint32_t udwBlueChipRegister;
} tagTALVEXXWRegisterGroup;

// udwRegisterGroupNum: the entries pastRegisterGroupList holds (a read takes
// it as the room and returns the entries filled).
typedef struct tagTALVEXXWICN2xxxCfg {
  uint32_t udwDCLKRate;
  uint32_t udwDCLKPhase;
  uint32_t udwDCLKDutyCycle;
  uint32_t udwDivisionFactor;
  uint32_t udwGCLKRate;
  uint32_t udwGCLKPhase;
  uint32_t udwGCLKDutyCycle;
  uint32_t udwRefreshFrequency;
  uint32_t udwRefreshPower;
  uint32_t udwGrayLevel;
  uint32_t udwLineBlankTimes;
  uint32_t udwNewLineTime;
  uint32_t udwEndTimeOfAfterglow;
  uint32_t udwAfterglowClearEnable;
  uint32_t udwVanishPotentialLevel;
  uint32_t udwVanishEnhancementEnabled;
  uint32_t udwMaxnumOfBrightness;
  uint32_t udwEffectiveRateOfBrightness;
  uint32_t udwDisplayMode;
  uint32_t udwSaveEnergyMode;
  uint32_t udwRegisterGroupNum;
  tagTALVEXXWRegisterGroup *pastRegisterGroupList;
} tagTALVEXXWICN2xxxCfg;

typedef struct tagTALVEXXWRecvCardsParamCfg {
  uint32_t udwChipType;
  tagTALVEXXWLS9929Cfg stLS9929;
  tagTALVEXXWICN2xxxCfg stICN2xxx;
} tagTALVEXXWRecvCardsParamCfg;

typedef struct tagTALVEXXWGammaInfo {
  uint32_t udwIndex;
  uint32_t udwValue;
} tagTALVEXXWGammaInfo;

// udwNum is the device's count after a read and may exceed the 1024 held.
typedef struct tagTALVEXXWGammaInfoList {
  uint32_t udwNum;
  tagTALVEXXWGammaInfo astGammaInfoList[TALVEX_XW_GAMMA_MAX];
} tagTALVEXXWGammaInfoList;

typedef struct tagTALVEXXWClearBadPoint {
  uint32_t udwEnable;
  uint32_t udwType;
  uint32_t udwRedChipValue;
  uint32_t udwGreenChipValue;
  uint32_t udwBlueChipValue;
} tagTALVEXXWClearBadPoint;

#ifdef __cplusplus
// Holders that the reads append to; they are never cleared by a read.
struct tagTALVEXXWWiredCfgHolder {
  std::list<tagTALVEXXWWiredCfgList> lstWiredCfg;
};
struct tagTALVEXXWRecvCardStatusList {
  std::list<tagTALVEXXWRecvCardStatusInfo> lstRecvCardStatusInfo;
};
#endif

// ---- TV walls with their screen lists of any length ----

// The three screen lists are the caller's arrays with their counts (a write
// sends that many entries; a single read takes the counts as the room of
// the arrays). In the records a list read appends, the arrays are allocated
// with new[] by the read, one per list in the reply, and the caller releases
// them with delete[].
typedef struct tagTALVEXXWTVWallCfgV30 {
  uint32_t udwID;
  char szTVWallCode[TALVEX_XW_WALL_CODE_LEN];
  char szName[260];
  uint32_t udwOrderNo;
  uint32_t udwRowScreenNum;
  uint32_t udwColumnScreenNum;
  uint32_t udwFormat;
  char szFormat[TALVEX_XW_FORMAT_NAME_LEN];
  tagTALVEXXWLEDResolution stLEDResolution;
  uint32_t udwFormatSpecNum;
  tagTALVEXXWFormatSpec *astFormatSpec;
  uint32_t udwSpecialLEDResolutionNum;
  tagTALVEXXWSpecialLEDResolution *pstSpecialLEDResolution;
  uint32_t udwVideoOutInfosNum;
  tagTALVEXXWVideoOutInfo *pstVideoOutInfos;
  uint32_t udwZoomEnabled;
} tagTALVEXXWTVWallCfgV30;

#ifdef __cplusplus
// The walls a list read appends; each holds the arrays the read allocated.
struct tagTALVEXXWTVWallCfgV30List {
  std::list<tagTALVEXXWTVWallCfgV30> lstTVWallCfg;
};
#endif

// ---- wall alarm tasks and monitor linkage ----

typedef struct tagstTALVEXAlarmTaskBasicInfo {
  uint32_t udwTaskID;
  uint32_t udwTVWallID;
  char szName[260];
  char szDescribe[512];
} tagstTALVEXAlarmTaskBasicInfo;

typedef struct tagstTALVEXAlarmWindowArea {
  tagTALVEXXWPoint stTopLeft;
  tagTALVEXXWPoint stBottomRight;
} tagstTALVEXAlarmWindowArea;

typedef struct tagstTALVEXAlarmVideoInSourceInfo {
  uint32_t udwPaneID;
  uint32_t udwVideoInChannelID;
  uint32_t udwStreamID;
  uint32_t udwTransMode;
  uint32_t udwPresetID;
} tagstTALVEXAlarmVideoInSourceInfo;

// udwNum: the sources of pstAlarmVideoInSourceInfoList; a read takes it as
// the room of that array and returns the sources filled.
typedef struct tagstTALVEXAlarmWindowInfo {
  uint32_t udwID;
  uint32_t udwStatus;
  uint32_t udwDecodeChlID;
  uint32_t udwSplitScreenMod;
  uint32_t udwLayer;
  uint32_t udwTransparency;
  tagstTALVEXAlarmWindowArea stArea;
  uint32_t udwNum;
  tagstTALVEXAlarmVideoInSourceInfo *pstAlarmVideoInSourceInfoList;
} tagstTALVEXAlarmWindowInfo;

typedef struct tagstTALVEXAlarmContentInfo {
  char szContent[260];
  uint32_t udwFontType;
  uint32_t udwFontSize;
  uint32_t udwColor;
  uint32_t udwPosition;
} tagstTALVEXAlarmContentInfo;

// udwNum: the windows of pstAlarmWindowInfoList (at most 128 are sent); a
// read takes it as the room of that array and returns the device's count.
typedef struct tagstTALVEXAlarmTaskInfo {
  tagstTALVEXAlarmTaskBasicInfo stBasicInfo;
  uint32_t udwNum;
  tagstTALVEXAlarmWindowInfo *pstAlarmWindowInfoList;
  tagstTALVEXAlarmContentInfo stAlarmContentInfo;
} tagstTALVEXAlarmTaskInfo;

// szTVWallCode, when not empty, names the wall in the path instead of its
// ID; it is sent in the body as well.
typedef struct tagTALVEXXWMonitorLinkCfg {
  uint32_t udwTVWallID;
  char szTVWallCode[TALVEX_XW_WALL_CODE_LEN];
  uint32_t udwControlType;
  uint32_t udwAddressType;
  char szIPAddress[64];
  char szIPv6Address[64];
  char szDomainName[64];
  uint32_t udwPort;
  uint32_t udwSerialID;
  uint32_t udwSerialProtocal;
} tagTALVEXXWMonitorLinkCfg;

#ifdef __cplusplus
// The alarm tasks a list read appends.
struct tagstTALVEXAlarmTaskBasicInfoList {
  std::list<tagstTALVEXAlarmTaskBasicInfo> lstAlarmTaskBasicInfo;
};
#endif

// ---- scene sequence plans ----

typedef struct tagTALVEXXWIntervalModeInfo {
  uint32_t udwInterval;
  uint32_t udwSceneNum;
  uint32_t *pudwSceneIDList;
} tagTALVEXXWIntervalModeInfo;

typedef struct tagTALVEXXWTimeTable {
  uint32_t udwSceneID;
  char szStartTime[16];
} tagTALVEXXWTimeTable;

typedef struct tagTALVEXXWTimeTableModeInfo {
  uint32_t udwTimeTableNum;
  tagTALVEXXWTimeTable *pstTimeTableList;
} tagTALVEXXWTimeTableModeInfo;

// A plan whose scene list and time table are the caller's arrays with their
// counts (a single read takes the counts as the room of the arrays). In the
// plans a list read appends, the arrays are allocated with new[] by the read
// and released by the caller with delete[].
typedef struct tagTALVEXXWScenesPlanInfo {
  uint32_t udwID;
  char szName[64];
  uint32_t udwOrderNo;
  char szDesc[256];
  uint32_t udwStatus;
  uint32_t udwMode;
  tagTALVEXXWIntervalModeInfo stTimerInfo;
  tagTALVEXXWTimeTableModeInfo stTimeTableInfo;
} tagTALVEXXWScenesPlanInfo;

typedef struct tagTALVEXXWScenePlanOperate {
  uint32_t udwID;
  uint32_t udwOperation;
} tagTALVEXXWScenePlanOperate;

#define TALVEX_SCENES_PLAN_LIST_MAX 1024

// A plan with both lists held in the record, 1024 entries each.
typedef struct tagstTALVEXScenesPlanInfo {
  int32_t dwID;
  char szName[256];
  int32_t dwOrderNo;
  char szDesc[516];
  uint32_t udwStatus;
  uint32_t udwMode;
  uint32_t udwInterval;
  uint32_t udwSceneNum;
  uint32_t audwSceneIDList[TALVEX_SCENES_PLAN_LIST_MAX];
  uint32_t udwTimeTableNum;
  tagTALVEXXWTimeTable astTimeTableList[TALVEX_SCENES_PLAN_LIST_MAX];
} tagstTALVEXScenesPlanInfo;

#ifdef __cplusplus
// The plans a list read appends.
struct tagTALVEXXWScenesPlanInfoList {
  std::list<tagTALVEXXWScenesPlanInfo> lstScenesPlanInfo;
};
struct tagstTALVEXScenesPlanInfoList {
  std::list<tagstTALVEXScenesPlanInfo> lstScenesPlanInfo;
};
#endif

// A point-calibration file selector with this value is not given.
#define TALVEX_XW_SELECTOR_NONE 0xFFFFFFFFu

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXXWScreenZoom) == 12, "screen zoom size");
static_assert(sizeof(tagTALVEXXWSceenCtrlParam) == 276, "screen control size");
static_assert(sizeof(tagTALVEXXWManualSwitchPower) == 68, "manual switch size");
static_assert(sizeof(tagTALVEXXWDelaySwitchPower) == 8, "delay switch size");
static_assert(sizeof(tagTALVEXXWTimingSwitchPower) == 98, "timing switch size");
static_assert(sizeof(tagTALVEXXWSceneSequenceInfo) == 1172, "scene sequence size");
static_assert(sizeof(tagTALVEXXWSceneSequenceCtrl) == 8, "scene sequence control size");
static_assert(sizeof(tagTALVEXXWSceneSequenceInterval) == 8, "scene sequence interval size");
static_assert(sizeof(tagTALVEXXWSerialCfg) == 40, "serial size");
static_assert(sizeof(tagTALVEXXWChlOrderNOInfo) == 16, "order number size");
static_assert(sizeof(tagTALVEXXWChlOrderNOList) == 16, "order number list size");
static_assert(sizeof(tagTALVEXXWMonitorResInfo) == 40, "monitor resource size");
static_assert(sizeof(tagTALVEXXWMonitorResInfoList) == 16, "monitor resource list size");
static_assert(sizeof(tagTALVEXXWMonitorInfo) == 40, "monitor size");
static_assert(sizeof(tagTALVEXXWMonitorInfoList) == 16, "monitor list size");
static_assert(sizeof(tagTALVEXXWMonitorResultInfo) == 8, "monitor result size");
static_assert(sizeof(tagTALVEXXWMonitorResultList) == 24, "monitor result list size");
static_assert(sizeof(tagTALVEXXWImageInModeInfo) == 20, "image input mode size");
static_assert(sizeof(tagTALVEXXWImageInModeInfoList) == 324, "image input mode list size");
static_assert(sizeof(tagTALVEXXWVideoInCapInfo) == 16, "input capability size");
static_assert(sizeof(tagTALVEXXWVideoInCapList) == 16, "input capability list size");
static_assert(sizeof(tagTALVEXXWLEDImageCfg) == 16, "LED image size");
static_assert(sizeof(tagTALVEXXWScrnBrightGradualCfg) == 24, "gradual brightening size");
static_assert(sizeof(tagTALVEXXWScreenDisMode) == 8, "display mode size");
static_assert(sizeof(tagTALVEXXWTaskProgressStatus) == 8, "task progress size");
static_assert(sizeof(tagTALVEXXWLastChangeInfo) == 8, "last change size");
static_assert(sizeof(tagTALVEXXWSeamInfo) == 20, "seam size");
static_assert(sizeof(tagTALVEXXWSeamInfoList) == 16, "seam list size");
static_assert(sizeof(tagTALVEXXWSeamCalRefLine) == 12, "reference line size");
static_assert(sizeof(tagTALVEXXWSeamCalSelected) == 16, "selected area size");
static_assert(sizeof(tagTALVEXXWPointCalCfg) == 8, "point calibration size");
static_assert(sizeof(tagTALVEXXWTVWallCfgV30) == 440, "wall with screen lists size");
static_assert(sizeof(tagstTALVEXAlarmTaskBasicInfo) == 780, "alarm task size");
static_assert(sizeof(tagstTALVEXAlarmWindowInfo) == 56, "alarm window size");
static_assert(sizeof(tagstTALVEXAlarmContentInfo) == 276, "alarm text size");
static_assert(sizeof(tagstTALVEXAlarmTaskInfo) == 1072, "alarm task detail size");
static_assert(sizeof(tagTALVEXXWMonitorLinkCfg) == 280, "monitor link size");
static_assert(sizeof(tagTALVEXXWScenesPlanInfo) == 368, "scene plan size");
static_assert(sizeof(tagTALVEXXWTimeTable) == 20, "time table entry size");
static_assert(sizeof(tagstTALVEXScenesPlanInfo) == 25376, "inline scene plan size");
static_assert(sizeof(tagTALVEXXWSignalBackupInfo) == 520, "signal backup size");
static_assert(sizeof(tagTALVEXXWLEDWallInfo) == 296, "LED wall size");
static_assert(sizeof(tagTALVEXXWWiredCfgList) == 520, "wiring size");
static_assert(sizeof(tagTALVEXXWLEDWallMapping) == 280, "LED wall mapping size");
static_assert(sizeof(tagTALVEXXWRecvCardInfo) == 356, "receiving card size");
static_assert(sizeof(tagTALVEXXWRecvCardStatusInfo) == 22796, "output cards size");
static_assert(sizeof(tagTALVEXXWRecvCardModuleInfo) == 144, "module size");
static_assert(sizeof(tagTALVEXXWRecvCardBoxInfo) == 24, "box size");
static_assert(sizeof(tagTALVEXXWRecvCardDevPhyParm) == 168, "physical parameters size");
static_assert(sizeof(tagTALVEXXWLS9929Cfg) == 20736, "LS9929 size");
static_assert(sizeof(tagTALVEXXWICN2xxxCfg) == 96, "ICN2xxx size");
static_assert(sizeof(tagTALVEXXWRecvCardsParamCfg) == 20840, "chip parameters size");
static_assert(sizeof(tagTALVEXXWGammaInfoList) == 8196, "gamma size");
static_assert(sizeof(tagTALVEXXWClearBadPoint) == 20, "bad point size");
#endif
