// Records of a video-management platform's resources: saved views and the
// plans that show them in turn, E-maps with their pictures and markers,
// alarm plans, time templates and holidays, and sequence resources.
//
// Fixed layout shared with C callers in natural alignment. BOOL fields are
// one byte holding 1 or 0.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "sdk/records/talvex_batch_records.h"

// ---- views and view plans ---------------------------------------------------

// Windows a saved view holds: the largest split of a live-view screen.
// addView and modifyView send at most this many resources.
#define TALVEX_VIEW_RESOURCE_MAX 64
// Views one view plan shows in turn.
#define TALVEX_VIEW_PLAN_VIEW_MAX 1024

typedef struct tagstTALVEXViewBasicInfo {
  int32_t dwID;
  char szName[256];
  char szDesc[516];
  int32_t dwLayout;
} tagstTALVEXViewBasicInfo;

typedef struct tagstTALVEXResInfo {
  int32_t dwWindowsIndex;
  int32_t dwResourceType;
  int32_t dwResourceID;
  int32_t dwStreamIndex;
  int32_t dwPresetID;
} tagstTALVEXResInfo;

typedef struct tagstTALVEXViewInfo {
  int32_t dwID;
  char szName[256];
  char szDesc[516];
  int32_t dwLayout;
  int32_t dwResourceNum;
  tagstTALVEXResInfo astResource[TALVEX_VIEW_RESOURCE_MAX];
} tagstTALVEXViewInfo;

typedef struct tagstTALVEXViewPlanViewInfo {
  uint32_t udwViewID;
  uint32_t udwInterval;  // interval mode
  char szStartTime[16];  // time-table mode
} tagstTALVEXViewPlanViewInfo;

// About 25 KB: keep it off the stack.
typedef struct tagstTALVEXViewPlanInfo {
  int32_t dwID;
  char szName[256];
  char szDesc[516];
  uint32_t udwStatus;
  uint32_t udwMode;  // 0 interval mode, 1 time-table mode
  tagstTALVEXViewPlanViewInfo astViews[TALVEX_VIEW_PLAN_VIEW_MAX];
  uint32_t udwNum;  // the device's number; at most the array's extent is filled
} tagstTALVEXViewPlanInfo;

// ---- E-maps -------------------------------------------------------------------

typedef struct tagstTALVEXEMapBasicInfo {
  uint32_t udwType;
  double dLatitude;
  double dLongitude;
  uint32_t udwInitZoomLevel;
  uint8_t byRes[64];
} tagstTALVEXEMapBasicInfo;

typedef struct tagstTALVEXEMapPicInfo {
  uint32_t udwID;
  char szName[128];
  uint32_t udwType;
  uint32_t udwSubType;
  bool bIsBuiltin;
  char szURL[128];  // the picture's path on the device
  uint8_t byRes[64];
} tagstTALVEXEMapPicInfo;

typedef struct tagstTALVEXEMapMarkerInfo {
  uint32_t udwID;
  uint32_t udwPID;
  uint32_t udwType;
  uint32_t udwLinkID;
  uint32_t udwColor;
  uint32_t udwPicID;
  double dPosX;
  double dPosY;
  char szName[128];
  uint8_t byRes[64];
} tagstTALVEXEMapMarkerInfo;

// ---- alarm plans ------------------------------------------------------------------

#define TALVEX_ALARM_PLAN_LINK_MAX 128
#define TALVEX_ALARM_LINK_PRESET_MAX 16
#define TALVEX_ALARM_LINK_SWITCH_OUT_MAX 16
#define TALVEX_ALARM_LINK_MONITOR_MAX 16
#define TALVEX_ALARM_LINK_TVWALL_TASK_MAX 32

typedef struct tagstTALVEXAlarmPlanInfo {
  int32_t dwPlanType;
  int32_t dwPlanID;
  char szName[256];
  int32_t dwTimeTemplateID;
  char szTimeTemplateName[256];
  char szDesc[516];
  bool bEnable;
} tagstTALVEXAlarmPlanInfo;

typedef struct tagstTALVEXAlarmSrcInfo {
  int32_t dwAlarmType;     // code of the "AlarmType" name
  int32_t dwAlarmSubType;  // code of the "AlarmSubType" name
  int32_t dwAlarmSrcID;
} tagstTALVEXAlarmSrcInfo;

typedef struct tagstTALVEXAlarmLinkPreset {
  int32_t dwChlID;
  int32_t dwPresetID;
} tagstTALVEXAlarmLinkPreset;

typedef struct tagstTALVEXAlarmLinkSwitchOut {
  uint32_t udwChlID;
  uint8_t byRes[256];
} tagstTALVEXAlarmLinkSwitchOut;

typedef struct tagstTALVEXAlarmLinkMonitor {
  int32_t dwChlID;
  int32_t dwMonitorDelayTime;
} tagstTALVEXAlarmLinkMonitor;

typedef struct tagstTALVEXAlarmLinkTvwallTask {
  int32_t dwTaskID;
  int32_t dwTaskDelayTime;
} tagstTALVEXAlarmLinkTvwallTask;

typedef struct tagstTALVEXAlarmLinkRuleInfo {
  int32_t dwLinkType;
  int32_t dwPresetInfoNumber;
  tagstTALVEXAlarmLinkPreset astPresetInfo[TALVEX_ALARM_LINK_PRESET_MAX];
  int32_t dwSwitchOutNumber;
  tagstTALVEXAlarmLinkSwitchOut astSwitchOut[TALVEX_ALARM_LINK_SWITCH_OUT_MAX];
  int32_t dwMonitorChlNumber;
  bool bIsMonitorLinkScr;
  tagstTALVEXAlarmLinkMonitor astMonitorChlInfo[TALVEX_ALARM_LINK_MONITOR_MAX];
  int32_t dwTvwallTaskNumber;
  tagstTALVEXAlarmLinkTvwallTask astTvwallTask[TALVEX_ALARM_LINK_TVWALL_TASK_MAX];
  char szLinkSoundInfo[512];
} tagstTALVEXAlarmLinkRuleInfo;

typedef struct tagstTALVEXAlarmLinkInfo {
  int32_t dwLinkRuleID;
  int32_t dwAlarmSrcNumber;  // the platform's number; one source is held
  tagstTALVEXAlarmSrcInfo astAlarmSrcInfo[1];
  tagstTALVEXAlarmLinkRuleInfo stLinkRuleInfo;
  uint8_t byRes[512];
} tagstTALVEXAlarmLinkInfo;

// About 720 KB: keep it off the stack.
typedef struct tagstTALVEXAlarmPlanDetailInfo {
  int32_t dwPlanType;
  int32_t dwPlanID;
  char szName[256];
  int32_t dwTimeTemplateID;
  char szDesc[516];
  bool bEnable;
  int32_t dwLinkInfoNumber;  // the platform's number; at most 128 links are held
  tagstTALVEXAlarmLinkInfo astLinkInfos[TALVEX_ALARM_PLAN_LINK_MAX];
} tagstTALVEXAlarmPlanDetailInfo;

// ---- time templates and holidays --------------------------------------------------

typedef struct tagstTALVEXTimeTemplateBrief {
  char szName[256];
  char szDesc[516];
  int32_t dwTemplateID;
} tagstTALVEXTimeTemplateBrief;

// dwNumber is the number of entries filled.
typedef struct tagstTALVEXTimeTemplateList {
  int32_t dwNumber;
  tagstTALVEXTimeTemplateBrief astTemplates[32];
} tagstTALVEXTimeTemplateList;

typedef struct tagstTALVEXTimeDuration {
  int64_t ddwStartTime;
  int64_t ddwEndTime;
  int32_t dwType;
} tagstTALVEXTimeDuration;

typedef struct tagstTALVEXTimeDurationList {
  int32_t dwNum;
  tagstTALVEXTimeDuration astDurations[8];
} tagstTALVEXTimeDurationList;

// Days in the order Monday .. Sunday, then the holiday.
typedef struct tagstTALVEXTimeTemplateInfo {
  char szName[256];
  char szDesc[516];
  int32_t dwTemplateType;
  int32_t dwDayNum;
  tagstTALVEXTimeDurationList astDays[8];
} tagstTALVEXTimeTemplateInfo;

typedef struct tagstTALVEXHolidayTime {
  int32_t dwYear;
  int32_t dwMonth;
  int32_t dwDay;
  int32_t dwWeekofMonth;
  int32_t dwWeekDay;
} tagstTALVEXHolidayTime;

typedef struct tagstTALVEXHolidayInfo {
  int32_t dwHolidayID;
  char szName[256];
  int32_t dwStatus;
  int32_t dwRepeatType;
  int32_t dwHolidayType;
  tagstTALVEXHolidayTime stBeginTime;
  tagstTALVEXHolidayTime stEndTime;
} tagstTALVEXHolidayInfo;

// dwNum is the number of entries filled.
typedef struct tagstTALVEXHolidayInfoList {
  int32_t dwNum;
  tagstTALVEXHolidayInfo astHolidays[32];
} tagstTALVEXHolidayInfoList;

// ---- sequence resources -------------------------------------------------------------

#define TALVEX_DC_SCHEME_CHANNEL_MAX 256

typedef struct tagstTALVEXDCSchemeResInfo {
  int32_t dwID;
  bool bEnable;
  char szName[256];
  char szDesc[516];
  int32_t dwIntervalTime;
} tagstTALVEXDCSchemeResInfo;

typedef struct tagstTALVEXDCSchemeResChnInfo {
  int32_t dwIndex;
  int32_t dwChannelID;
  int32_t dwStreamIndex;
  int32_t dwPresetID;
} tagstTALVEXDCSchemeResChnInfo;

typedef struct tagstTALVEXDCSchemeResDetailInfo {
  int32_t dwID;
  bool bEnable;
  char szName[256];
  char szDesc[516];
  int32_t dwIntervalTime;
  int32_t dwChannelNum;  // valid entries of astChannels
  tagstTALVEXDCSchemeResChnInfo astChannels[TALVEX_DC_SCHEME_CHANNEL_MAX];
} tagstTALVEXDCSchemeResDetailInfo;

#ifdef __cplusplus
static_assert(sizeof(tagstTALVEXViewBasicInfo) == 780, "view record size");
static_assert(sizeof(tagstTALVEXResInfo) == 20, "view resource size");
static_assert(sizeof(tagstTALVEXViewInfo) == 2064, "view with resources size");
static_assert(sizeof(tagstTALVEXViewPlanViewInfo) == 24, "view plan step size");
static_assert(sizeof(tagstTALVEXViewPlanInfo) == 25364, "view plan size");
static_assert(sizeof(tagstTALVEXEMapBasicInfo) == 96, "E-map setting size");
static_assert(sizeof(tagstTALVEXEMapPicInfo) == 336, "E-map picture size");
static_assert(sizeof(tagstTALVEXEMapMarkerInfo) == 232, "E-map marker size");
static_assert(sizeof(tagstTALVEXAlarmPlanInfo) == 1044, "alarm plan size");
static_assert(sizeof(tagstTALVEXAlarmLinkRuleInfo) == 5208, "alarm link rule size");
static_assert(sizeof(tagstTALVEXAlarmLinkInfo) == 5740, "alarm link size");
static_assert(sizeof(tagstTALVEXAlarmPlanDetailInfo) == 735512, "alarm plan detail size");
static_assert(sizeof(tagstTALVEXTimeTemplateList) == 24836, "time template list size");
static_assert(sizeof(tagstTALVEXTimeDuration) == 24, "time span size");
static_assert(sizeof(tagstTALVEXTimeDurationList) == 200, "time span list size");
static_assert(sizeof(tagstTALVEXTimeTemplateInfo) == 2384, "time template size");
static_assert(sizeof(tagstTALVEXHolidayInfo) == 312, "holiday size");
static_assert(sizeof(tagstTALVEXHolidayInfoList) == 9988, "holiday list size");
static_assert(sizeof(tagstTALVEXDCSchemeResInfo) == 784, "sequence resource size");
static_assert(sizeof(tagstTALVEXDCSchemeResDetailInfo) == 4884, "sequence detail size");
#endif
