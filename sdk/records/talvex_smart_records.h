// Records of the smart family: channel capabilities, face and vehicle
// monitors with their rules, linkage strategies and week plans, monitor
// capacity and member status, and the channel smart settings.
//
// Fixed layouts in natural alignment, shared with C callers. Records that
// point to arrays say who owns them; the release functions below free what a
// read allocated.
#pragma once

#include <cstdint>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_pass_record_records.h"

// ---- capabilities -----------------------------------------------------------

// Which smart functions one channel supports. The caller clears it; a
// capability the device does not mention keeps what the caller put there.
typedef struct tagTALVEXSmartCapInfo {
  tagTALVEXFaceDetectionCap stFaceDetection;  // "FaceDetection"
  bool bIntrusionSupportCfg;                  // "IntrusionDetection"."SupportCfg"
  int32_t dwIntrusionPecentMin;               // "PecentMin"
  int32_t dwIntrusionPecentMax;               // "PecentMax"
  int32_t dwIntrusionThresholdMin;            // "ThresholdMin"
  int32_t dwIntrusionThresholdMax;            // "ThresholdMax"
  bool bCrossLineSupportCfg;                  // "CrossLineDetection"."SupportCfg"
  bool bPassengerFlowIsSupport;               // "PassengerFlow"."IsSupport"
  bool bAudioDetectionIsSupport;              // "AudioDetection"."IsSupport"
  int32_t dwAudioDiffMin;                     // "DiffMin"
  int32_t dwAudioDiffMax;                     // "DiffMax"
  bool bObjTrackIsSupport;                    // "ObjTrack"."IsSupport"
  uint32_t audwObjTrackMode[8];               // "ObjTrack"."Mode"
  int32_t dwTrackTimeMin;                     // "TrackTimeMin"
  int32_t dwTrackTimeMax;                     // "TrackTimeMax"
  bool bMixDetectionIsSupported;              // "MixDetection"."IsSupported"
  uint32_t udwMasterSlaveLinkageMode;         // "MasterSlaveLinkage"."SupportMode"
  bool bAttrOverlayStreamSupport;             // "ObjectAttributeOverlayStream"."Support"
} tagTALVEXSmartCapInfo;

// ---- monitors ---------------------------------------------------------------

#define TALVEX_MONITOR_MAX_LIB_NUM 32
#define TALVEX_MONITOR_MAX_PERSON_NUM 64
#define TALVEX_MONITOR_MAX_DEVICE_NUM 5
#define TALVEX_VEHICLE_MONITOR_MAX_VEHICLE_NUM 64
#define TALVEX_VEHICLE_MONITOR_MAX_CHANNEL_NUM 16
#define TALVEX_LINKAGE_MAX_ACTION_NUM 9
#define TALVEX_LINKAGE_MAX_ID_NUM 512
#define TALVEX_LINKAGE_MAX_PRESET_NUM 512
#define TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM 64
#define TALVEX_WEEK_PLAN_MAX_DAY_NUM 8
#define TALVEX_WEEK_PLAN_MAX_SECTION_NUM 8

typedef struct tagTALVEXMonitorPersonInfo {
  uint32_t udwPersonID;    // "PersonID"
  char szPersonName[260];  // "PersonName"
} tagTALVEXMonitorPersonInfo;

// The rule of a face monitor ("MonitorBaseInfo").
typedef struct tagTALVEXMonitorRuleInfo {
  bool bEnabled;                                       // "Enabled"
  char szName[508];                                    // "Name"
  char szReason[508];                                  // "Reason"
  uint32_t udwLibNum;                                  // "LibNum"
  uint32_t audwLibIDList[TALVEX_MONITOR_MAX_LIB_NUM];  // "LibIDList"
  uint32_t udwMonitorType;                             // "MonitorType"
  uint32_t udwMultipleValue;                           // "MultipleValue"
  char szMatchSucceedMsg[512];                         // "MatchSucceedMsg"
  char szMatchFailedMsg[512];                          // "MatchFailedMsg"
  uint32_t udwPersonNum;                               // "PersonNum"
  tagTALVEXMonitorPersonInfo astPersonInfoList[TALVEX_MONITOR_MAX_PERSON_NUM];
  uint32_t udwChannelNum;       // in: the room of pudwChannelIDList; out: "ChannelNum"
  uint32_t *pudwChannelIDList;  // "ChannelIDList": the caller's, or a list read's own
  uint32_t udwDeviceNum;        // "DeviceNum"
  uint32_t audwDeviceIDList[TALVEX_MONITOR_MAX_DEVICE_NUM];  // "DeviceIDList"
  uint32_t udwMonitorRuleType;                               // "MonitorRuleType"
} tagTALVEXMonitorRuleInfo;

typedef struct tagTALVEXMonitorVehicleInfo {
  uint32_t udwVehicleID;    // "VehicleID"
  char szVehicleName[260];  // "VehicleName"
} tagTALVEXMonitorVehicleInfo;

// The rule of a vehicle monitor ("MointorBaseInfo").
typedef struct tagTALVEXVehicleMonitorRuleInfo {
  bool bEnabled;                                       // "Enabled"
  char szName[508];                                    // "Name"
  char szReason[508];                                  // "Reason"
  uint32_t udwLibNum;                                  // "LibNum"
  uint32_t audwLibIDList[TALVEX_MONITOR_MAX_LIB_NUM];  // "LibIDList"
  uint32_t udwMonitorAlarmType;                        // "MonitorAlarmType"
  uint32_t udwMonitorReason;                           // "MonitorReason"
  uint32_t udwVehicleNum;                              // "VehicleNum"
  tagTALVEXMonitorVehicleInfo astVehicleInfoList[TALVEX_VEHICLE_MONITOR_MAX_VEHICLE_NUM];
  uint32_t udwChannelNum;                                              // "ChannelNum"
  uint32_t audwChannelIDList[TALVEX_VEHICLE_MONITOR_MAX_CHANNEL_NUM];  // "MonitorChlDList"
  uint32_t udwMonitorRuleType;                                         // "MonitorRuleType"
} tagTALVEXVehicleMonitorRuleInfo;

typedef struct tagTALVEXOutputSwitchInfo {
  int32_t dwOutputIndex;  // on the wire: channel * 100 + output index
  int32_t dwChannel;
} tagTALVEXOutputSwitchInfo;

typedef struct tagTALVEXChannelPresetInfo {
  int32_t dwChannelID;  // "ChannelID"
  int32_t dwPresetID;   // "PresetID"
} tagTALVEXChannelPresetInfo;

// One linkage action; its action ID says which group of fields it uses.
typedef struct tagTALVEXLinkageAction {
  uint32_t udwActID;            // "ActID"
  bool bEnabled;                // kinds 1, 2, 7
  uint32_t udwOutputSwitchNum;  // kind 5
  tagTALVEXOutputSwitchInfo astOutputSwitch[TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM];
  uint32_t udwIDNum;  // kinds 0, 3, 6
  uint32_t audwIDs[TALVEX_LINKAGE_MAX_ID_NUM];
  uint32_t udwPresetNum;  // kind 4
  tagTALVEXChannelPresetInfo astChannelPreset[TALVEX_LINKAGE_MAX_PRESET_NUM];
} tagTALVEXLinkageAction;

typedef struct tagTALVEXLinkageStrategy {
  uint32_t udwType;       // "Type"
  uint32_t udwActionNum;  // "LinkageActions"."Num", at most 9
  tagTALVEXLinkageAction astActions[TALVEX_LINKAGE_MAX_ACTION_NUM];
} tagTALVEXLinkageStrategy;

// A strategy as the linkage-action operations carry it: the actions through
// a pointer (a read allocates them; the record then owns them).
typedef struct tagLinkageStrategyEx {
  uint32_t udwType;
  uint32_t udwActionNum;
  tagTALVEXLinkageAction *pstActions;
} tagLinkageStrategyEx;

typedef struct tagTALVEXWeekPlanSection {
  char szBegin[64];        // "Begin"
  char szEnd[64];          // "End"
  uint32_t udwArmingType;  // "ArmingType"
} tagTALVEXWeekPlanSection;

typedef struct tagTALVEXWeekPlanDay {
  uint32_t udwID;                                                          // "ID"
  uint32_t udwSectionNum;                                                  // "Num"
  tagTALVEXWeekPlanSection astSections[TALVEX_WEEK_PLAN_MAX_SECTION_NUM];  // "TimeSectionInfos"
} tagTALVEXWeekPlanDay;

typedef struct tagTALVEXWeekPlan {
  bool bEnabled;                                               // "Enabled"
  uint32_t udwDayNum;                                          // "Num"
  tagTALVEXWeekPlanDay astDays[TALVEX_WEEK_PLAN_MAX_DAY_NUM];  // "Days"
} tagTALVEXWeekPlan;

// One monitor. The rule place holds a face rule or a vehicle rule, by the
// operation. A monitor list read allocates the strategy array (and, for face
// monitors, the channel ID list); releaseZezeRecord frees them.
typedef struct tagTALVEXMonitorInfo {
  uint32_t udwMonitorID;  // "ID"
  union {
    tagTALVEXMonitorRuleInfo stMonitorRuleInfo;
    tagTALVEXVehicleMonitorRuleInfo stVehicleMonitorRuleInfo;
  };
  uint32_t udwLinkageStrategyNum;                    // "LinkageStrategyNum"
  tagTALVEXLinkageStrategy *pstLinkageStrategyList;  // "LinkageStrategy"
  tagTALVEXWeekPlan stWeekPlan;                      // "WeekPlan"
  int64_t ddwValidBeginTime;                         // "MonitorDefenceInfo"."ValidBeginTime"
  int64_t ddwValidEndTime;                           // "MonitorDefenceInfo"."ValidEndTime"
  uint32_t udwTimeTemplateID;                        // "MonitorDefenceInfo"."TimeTemplateID"
} tagTALVEXMonitorInfo;

typedef struct tagTALVEXMonitorListQuery {
  uint32_t udwLimit;
  uint32_t udwOffset;
  bool bListAll;  // no ID in the query
} tagTALVEXMonitorListQuery;

typedef struct tagTALVEXMonitorChlResult {
  uint32_t udwChannelID;   // "ChannelID"
  uint32_t udwResultCode;  // "ResultCode"
  uint32_t udwMonitorID;   // "MonitorID"
} tagTALVEXMonitorChlResult;

// udwChannelNum: in, the room of pstMonitorChlInfos; out, the results filled.
typedef struct tagTALVEXMonitorResultInfo {
  uint32_t udwChannelNum;
  tagTALVEXMonitorChlResult *pstMonitorChlInfos;
} tagTALVEXMonitorResultInfo;

typedef struct tagTALVEXMonitorPlan {
  int64_t ddwValidBeginTime;     // "ValidBeginTime"
  int64_t ddwValidEndTime;       // "ValidEndTime"
  uint32_t udwTimeTemplateID;    // "TimeTemplateID"
  tagTALVEXWeekPlan stWeekPlan;  // "WeekPlan"
} tagTALVEXMonitorPlan;

// ---- monitor capacity, results and member status ----------------------------

typedef struct tagTALVEXMonitorCapacityQuery {
  uint32_t udwMonitorType;  // "MonitorType"
  uint32_t udwDevNum;       // "DevNum"
  uint32_t *pudwDevIDList;  // the caller's udwDevNum IDs
} tagTALVEXMonitorCapacityQuery;

typedef struct tagTALVEXDevMonitorCapacity {
  uint32_t udwDevID;         // "DevID"
  uint32_t udwCapacity;      // "Capacity"
  uint32_t udwMonitoredNum;  // "MonitoredNum"
} tagTALVEXDevMonitorCapacity;

// pstCapacityList: the caller's array, one entry per device asked for.
typedef struct tagTALVEXMonitorCapacityResult {
  uint32_t udwDevNum;  // "DevNum"
  tagTALVEXDevMonitorCapacity *pstCapacityList;
} tagTALVEXMonitorCapacityResult;

typedef struct tagTALVEXMonitorPaging {
  uint32_t udwLimit;
  uint32_t udwOffset;
} tagTALVEXMonitorPaging;

typedef struct tagTALVEXMonitorMemberResult {
  uint32_t udwDevID;       // "DevID"
  uint32_t udwChlID;       // "ChlID"
  uint32_t udwResultCode;  // "ResultCode"
} tagTALVEXMonitorMemberResult;

// The read allocates pstResultList; releaseZezeRecord frees it.
typedef struct tagTALVEXMonitorMemberResultList {
  uint32_t udwMemberID;   // "MemberID"
  char szName[128];       // "Name"
  uint32_t udwResultNum;  // "Num"
  tagTALVEXMonitorMemberResult *pstResultList;
} tagTALVEXMonitorMemberResultList;

typedef struct tagTALVEXMonitorMemberStatus {
  uint32_t udwDevID;          // "DevID"
  uint32_t udwChannelID;      // "ChannelID"
  uint32_t udwMonitorStatus;  // "MonitorStatus"
} tagTALVEXMonitorMemberStatus;

typedef struct tagTALVEXMonitorMemberInfo {
  uint32_t udwMemberID;                        // "MemberID"
  uint32_t udwMonitorNum;                      // "MonitorNum", as the device sent it
  uint32_t udwMonitorResult;                   // "MonitorResult"
  char szName[260];                            // "Name"
  tagTALVEXMonitorMemberStatus astStatus[16];  // "MonitorStatusList"
} tagTALVEXMonitorMemberInfo;

// ---- channel smart settings -------------------------------------------------

#define TALVEX_SMART_MAX_WORKING_ID_NUM 512

typedef struct tagTALVEXSmartWorkingStatus {
  uint32_t udwEnableNum;  // "EnableNum", as read
  uint32_t audwEnableIDs[TALVEX_SMART_MAX_WORKING_ID_NUM];
  uint32_t udwDisableNum;  // "DisableNum", as read
  uint32_t audwDisableIDs[TALVEX_SMART_MAX_WORKING_ID_NUM];
} tagTALVEXSmartWorkingStatus;

// The face attribute monitoring of a channel ("FaceAttribute").
typedef struct tagTALVEXFaceAttrMonitorInfo {
  uint32_t udwMaskCondition;  // "MaskCfg"."Condition"
  unsigned char byReserved1[512];
  uint32_t udwTempCondition;  // "TempCfg"."Condition"
  char szTempThreshold[64];   // "TempCfg"."Threshold"
  char szTempRange[64];       // "TempCfg"."Range"
  unsigned char byReserved2[1024];
} tagTALVEXFaceAttrMonitorInfo;
typedef tagTALVEXFaceAttrMonitorInfo TALVEX_SMART_ATTR_MONITOR_INFO_S;

typedef struct tagTALVEXFaceAttrCollect {
  bool bGender, bAge, bGlasses, bMaskFlag, bTemp;
  unsigned char byReserved[256];
} tagTALVEXFaceAttrCollect;

typedef struct tagTALVEXPedestrianAttrCollect {
  bool bGender, bAge, bMaskFlag, bUpperColor, bLowerColor, bUpClothesTexture, bUpperClothingStyle,
      bLowerClothingStyle, bShoes, bBodyAngle, bBagInfo, bHairStyle, bDirection;
  unsigned char byReserved[256];
} tagTALVEXPedestrianAttrCollect;

typedef struct tagTALVEXNonMotorVehicleAttrCollect {
  bool bGender, bAge, bUpperColor, bUpperClothingStyle, bNonVehicleType, bDirection, bSpeed,
      bPlateNumber, bPlateType, bPlateColor, bLaneNo, bPeccancy;
  unsigned char byReserved[256];
} tagTALVEXNonMotorVehicleAttrCollect;

typedef struct tagTALVEXVehicleAttrCollect {
  bool bLogo, bVehicleType, bVehicleColor, bPlateNumber, bPlateType, bPlateColor, bDirection,
      bSpeed, bSunVisor, bSeatBelt, bDriverMobile, bAim, bPendant, bLaneNo, bPeccancy,
      bYellowPlateMark, bVehicleBrandType, bDangerousGoodsMark;
  unsigned char byReserved[256];
} tagTALVEXVehicleAttrCollect;

// Which attributes a channel collects.
typedef struct tagTALVEXAttrCollectInfo {
  bool bAttributeAll;                                     // "AttributeAll"
  tagTALVEXFaceAttrCollect stFace;                        // "FaceAttribute"
  tagTALVEXPedestrianAttrCollect stPedestrian;            // "PedestrianAttribute"
  tagTALVEXNonMotorVehicleAttrCollect stNonMotorVehicle;  // "NonMotorVehicleAttribute"
  tagTALVEXVehicleAttrCollect stVehicle;                  // "VehicleAttribute"
  unsigned char byReserved[512];
} tagTALVEXAttrCollectInfo;
typedef tagTALVEXAttrCollectInfo TALVEX_ATTR_COLLECT_INFO_S;

typedef struct tagTALVEXManualLinkInfo {
  uint32_t udwType;                  // "Type"
  int32_t dwPointX, dwPointY;        // "Point"
  int32_t dwTopLeftX, dwTopLeftY;    // "Rectangle"."TopLeft"
  int32_t dwBotRightX, dwBotRightY;  // "Rectangle"."BotRight"
} tagTALVEXManualLinkInfo;

typedef struct tagTALVEXGeolocationInfo {
  float fLongitude;  // "Longitude"
  float fLatitude;   // "Latitude"
} tagTALVEXGeolocationInfo;

// ---- passenger-flow statistics of one channel ---------------------------------

#define TALVEX_TRAFFIC_STATISTICS_MAX_ITEM_NUM 60

// The counts of one period, one entry per time item.
typedef struct tagTALVEXTrafficStatisticsData {
  uint32_t udwSize;  // time items delivered
  uint32_t audwEnterCount[TALVEX_TRAFFIC_STATISTICS_MAX_ITEM_NUM];
  uint32_t audwExitCount[TALVEX_TRAFFIC_STATISTICS_MAX_ITEM_NUM];
} tagTALVEXTrafficStatisticsData;

// A people-counting channel's report interval and counting switch.
typedef struct tagTALVEXTrafficReportTimeInfo {
  int32_t dwReportTime;  // seconds
  uint8_t bEnable;       // 1 counting on
} tagTALVEXTrafficReportTimeInfo;
static_assert(sizeof(tagTALVEXTrafficReportTimeInfo) == 8);

// ---- layout checks ------------------------------------------------------------

static_assert(sizeof(tagTALVEXFaceAttrMonitorInfo) == 1672, "attribute monitoring layout");
static_assert(sizeof(tagTALVEXAttrCollectInfo) == 1585, "attribute collection layout");
static_assert(sizeof(tagTALVEXLinkageAction) == 6676, "linkage action layout");
static_assert(sizeof(tagTALVEXWeekPlan) == 8 + 8 * (8 + 8 * 132), "week plan layout");
static_assert(sizeof(tagTALVEXSmartCapInfo) == 176, "smart capability layout");
static_assert(sizeof(tagTALVEXTrafficStatisticsData) == 484, "passenger-flow data layout");

// ---- records other parts of the family add below ----------------------------
