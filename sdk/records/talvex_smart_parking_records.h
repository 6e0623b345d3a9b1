// Records of the smart family's car parks: car parks, entrances, vehicle
// lanes with their let-through rules, space figures and the operator's work
// shift.
//
// Fixed layout in natural alignment, shared with C callers. Lists hold at
// most their arrays' capacity; the count beside an array says how many
// entries were filled.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_alarm_records.h"

#define TALVEX_PARK_LOTS_MAX 16
#define TALVEX_PARK_ENTRANCES_MAX 32
#define TALVEX_PARK_LANES_MAX 4
#define TALVEX_PARK_SECTIONS_MAX 4
#define TALVEX_PARK_LANE_DEVS_MAX 4

typedef struct tagTALVEXParkLotInfo {
  uint32_t udwParkID;               // "ParkingLotID"
  char szName[260];                 // "Name"
  uint32_t udwTotalSpace;           // "TotalParkingSpaceNum"
  uint32_t udwRemainSpace;          // "RemainingParkingSpaceNum"
  uint32_t udwReservedSpace;        // "ReservedParkingSpaceNum"
  uint32_t udwRemainReservedSpace;  // "RemainingReservedParkingSpaceNum"
  uint32_t udwMainParkID;           // "MainParkingLotID"
} tagTALVEXParkLotInfo;

typedef struct tagTALVEXParkLotList {
  uint32_t udwNum;                                         // "Num"
  tagTALVEXParkLotInfo astParkList[TALVEX_PARK_LOTS_MAX];  // "ParkingLotInfoList"
} tagTALVEXParkLotList;

typedef struct tagTALVEXParkEntranceInfo {
  uint32_t udwEntranceID;  // "ParkingLotEntranceID"
  char szName[260];        // "Name"
  uint32_t udwLaneNum;     // "VehicleLaneNum"
} tagTALVEXParkEntranceInfo;

typedef struct tagTALVEXParkEntranceList {
  uint32_t udwNum;  // "Num"
  tagTALVEXParkEntranceInfo astEntranceList[TALVEX_PARK_ENTRANCES_MAX];
} tagTALVEXParkEntranceList;

// Bounds as the device writes them.
typedef struct tagTALVEXParkTimeSection {
  char szBegin[64];  // "Begin"
  char szEnd[64];    // "End"
} tagTALVEXParkTimeSection;

typedef struct tagTALVEXParkLetThrough {
  uint32_t udwType;                                               // "Type"
  uint32_t udwNum;                                                // "Num"
  tagTALVEXParkTimeSection astSection[TALVEX_PARK_SECTIONS_MAX];  // "TimeSectionList"
} tagTALVEXParkLetThrough;

typedef struct tagTALVEXParkLaneInfo {
  uint32_t udwLaneID;                                                   // "VehicleLaneID"
  char szName[128];                                                     // "Name"
  uint32_t udwType;                                                     // "Type"
  uint32_t udwSectionNum;                                               // "Num"
  tagTALVEXParkTimeSection astEnableSection[TALVEX_PARK_SECTIONS_MAX];  // "EnableTimeSectionList"
  tagTALVEXParkLetThrough stTempLetThrough;                             // "TempVehicleLetThrough"
  tagTALVEXParkLetThrough stRegularLetThrough;    // "RegularVehicleLetThrough"
  uint32_t udwDevNum;                             // "DevNum"
  uint32_t audwDevID[TALVEX_PARK_LANE_DEVS_MAX];  // "DevIDList"
} tagTALVEXParkLaneInfo;

typedef struct tagTALVEXParkLaneQuery {
  uint32_t udwParkID;
  uint32_t udwEntranceID;
} tagTALVEXParkLaneQuery;

typedef struct tagTALVEXParkLaneList {
  uint32_t udwNum;                                           // "Num"
  tagTALVEXParkLaneInfo astLaneList[TALVEX_PARK_LANES_MAX];  // "VehicleLaneInfoList"
} tagTALVEXParkLaneList;

// The lanes of the logged-in operator.
typedef struct tagTALVEXParkOperatorLanes {
  uint32_t udwParkID;      // "ParkingLotID"
  uint32_t udwEntranceID;  // "EntranceID"
  uint32_t udwNum;         // "Num", then "VehicleLaneList"'s own "Num"
  tagTALVEXParkLaneInfo astLaneList[TALVEX_PARK_LANES_MAX];
} tagTALVEXParkOperatorLanes;

typedef struct tagTALVEXParkSpaceInfo {
  uint32_t udwTotalSpace;           // "TotalParkingSpaceNum"
  uint32_t udwRemainSpace;          // "RemainingParkingSpaceNum"
  uint32_t udwReservedSpace;        // "ReservedParkingSpaceNum"
  uint32_t udwRemainReservedSpace;  // "RemainingReservedParkingSpaceNum"
} tagTALVEXParkSpaceInfo;

// The amount is in the device's money unit.
typedef struct tagTALVEXParkShiftInfo {
  char szName[260];    // "Name"
  uint32_t udwAmount;  // "Amount"
} tagTALVEXParkShiftInfo;

// One pass record of a parking controller's lanes. A record appended by a
// query owns its plate picture's buffer (releaseZezeRecord,
// sdk/zeze/zeze_record_release.h).
typedef struct tagstTALVEXPassRecordInfo {
  uint32_t udwRecordID;                   // "RecordID"
  struct tagTALVEXFileInfo stPlateImage;  // "PlateImage"
  char szPlateNo[16];                     // "PlateNo"
  char szName[128];                       // "Name"
  uint32_t udwVehicleType;                // "VehicleType"
  uint32_t udwVehicleColor;               // "VehicleColor"
  uint32_t udwIsBlackList;                // "IsBlackList"
  uint32_t udwIsWhiteList;                // "IsWhiteList"
  char szParkingLotName[260];             // "ParkingLotName"
  uint32_t udwCrossDirection;             // "CrossDirection"
  uint32_t udwPassTime;                   // "PassTime"
  char szEntranceName[260];               // "EntranceName"
} tagstTALVEXPassRecordInfo;

// The answer of a plate check or a manual matching. The caller points the
// two parts at records of its own (or leaves them null) and gives each of
// their four pictures a buffer whose room is the picture's Size; a picture
// that does not fit with its closing NUL byte is not written and gets Size 0.
typedef struct tagTALVEXPlateCheckResult {
  uint32_t udwIsWhiteList;                   // "IsWhiteList"
  uint32_t udwIsBlackList;                   // "IsBlackList"
  uint32_t udwParkingTime;                   // "ParkingTime"
  struct tagstTALVEXEntrInfo *pstEnterInfo;  // "EnterInfo"
  struct tagstTALVEXExitInfo *pstExitInfo;   // "ExitInfo"
} tagTALVEXPlateCheckResult;

typedef struct tagTALVEXManualMatchReq {
  uint32_t udwEnterID;  // "EnterID"
  uint32_t udwExitID;   // "ExitID"
} tagTALVEXManualMatchReq;

// ---- charges and payments (amounts in the device's money unit) ----

typedef struct tagTALVEXAbnChgRuleQuery {
  uint32_t udwParkID;
  uint32_t udwType;
} tagTALVEXAbnChgRuleQuery;

typedef struct tagTALVEXAbnChgRuleResult {
  uint32_t udwNum;   // "Num"
  uint32_t udwType;  // "Type"
} tagTALVEXAbnChgRuleResult;

typedef struct tagstTALVEXAbnChgRuleInfo {
  uint32_t udwID;             // "ID"
  char szName[128];           // "Name"
  uint32_t udwChargeAmount;   // "ChargeAmount"
  char szDescription[512];    // "Description"
  uint32_t udwIsDefaultRule;  // "IsDefaultRule"
} tagstTALVEXAbnChgRuleInfo;

typedef struct tagTALVEXChargeTotals {
  uint32_t udwAmount;           // "Amount"
  uint32_t udwManualPayment;    // "ManualPayment"
  uint32_t udwSelfhelpPayment;  // "SelfhelpPayment"
} tagTALVEXChargeTotals;

typedef struct tagstTALVEXTmpVehChgRecord {
  uint32_t udwRecordID;          // "RecordID"
  char szPlateNo[16];            // "PlateNo"
  uint32_t udwVehicleType;       // "VehicleType"
  uint32_t udwChargeTime;        // "ChargeTime"
  int64_t ddwParkingTime;        // "ParkingTime"
  uint32_t udwAmount;            // "Amount"
  char szAbnormalRuleName[128];  // "AbnormalRuleName"
  uint32_t udwChargeType;        // "ChargeType"
  char szParkingLot[260];        // "ParkingLot"
  char szOperator[260];          // "Operator"
  uint32_t udwFree;              // "Free"
} tagstTALVEXTmpVehChgRecord;

typedef struct tagTALVEXChargeCorrection {
  char szPlate[16];            // "Plate"
  uint32_t udwAmount;          // "Amount"
  uint32_t udwAbnormalRuleID;  // "AbnormalRuleID"
  uint32_t udwIsFree;          // "IsFree"
  int64_t ddwParkingTime;      // "ParkingTime"
} tagTALVEXChargeCorrection;

typedef struct tagTALVEXPayOrder {
  char szOrderNo[128];         // "OrderNo"
  uint32_t udwOrderStatus;     // "OrderStatus"
  char szPlateNo[128];         // "PlateNo"
  uint32_t udwPayType;         // "PayType"
  char szPayTradeNo[128];      // "PayTradeNo"
  uint32_t udwTotalAmount;     // "TotalAmount"
  uint32_t udwDiscountAmount;  // "DiscountAmount"
} tagTALVEXPayOrder;

typedef struct tagTALVEXOrderAnswer {
  uint32_t udwTotalAmount;    // "TotalAmount"
  uint32_t udwEnterTime;      // "EnterTime"
  uint32_t udwExitLimitTime;  // "ExitLimitTime"
} tagTALVEXOrderAnswer;

typedef struct tagTALVEXAbnPayReq {
  uint32_t udwType;            // "Type"
  uint32_t udwVehicleType;     // "VehicleType"
  uint32_t udwParkingTime;     // "ParkingTime"
  uint32_t udwAmount;          // "Amount"
  uint32_t udwAbnormalRuleID;  // "AbnormalRuleID"
  uint32_t udwExitID;          // "ExitID"
} tagTALVEXAbnPayReq;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXParkLotInfo) == 284, "car-park layout");
static_assert(sizeof(tagTALVEXParkLotList) == 4548, "car-park list layout");
static_assert(sizeof(tagTALVEXParkEntranceInfo) == 268, "entrance layout");
static_assert(sizeof(tagTALVEXParkEntranceList) == 8580, "entrance list layout");
static_assert(sizeof(tagTALVEXParkTimeSection) == 128, "time section layout");
static_assert(sizeof(tagTALVEXParkLetThrough) == 520, "let-through layout");
static_assert(sizeof(tagTALVEXParkLaneInfo) == 1712, "lane layout");
static_assert(sizeof(tagTALVEXParkLaneList) == 6852, "lane list layout");
static_assert(sizeof(tagTALVEXParkOperatorLanes) == 6860, "operator lanes layout");
static_assert(sizeof(tagTALVEXParkSpaceInfo) == 16, "space figures layout");
static_assert(sizeof(tagTALVEXParkShiftInfo) == 264, "work shift layout");
static_assert(sizeof(tagstTALVEXPassRecordInfo) == 1424, "pass record layout");
static_assert(sizeof(tagTALVEXPlateCheckResult) == 32, "plate check layout");
static_assert(sizeof(tagTALVEXManualMatchReq) == 8, "manual matching layout");
static_assert(sizeof(tagstTALVEXAbnChgRuleInfo) == 652, "charge rule layout");
static_assert(sizeof(tagstTALVEXTmpVehChgRecord) == 704, "charge record layout");
static_assert(sizeof(tagTALVEXChargeCorrection) == 40, "charge correction layout");
static_assert(sizeof(tagTALVEXPayOrder) == 400, "payment order layout");
static_assert(sizeof(tagTALVEXOrderAnswer) == 12, "order answer layout");
static_assert(sizeof(tagTALVEXAbnPayReq) == 24, "abnormal payment layout");
#endif
