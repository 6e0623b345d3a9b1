// Records of the smart family's vehicle libraries and their vehicles.
//
// Fixed layout in natural alignment, shared with C callers. A vehicle that a
// query appended owns its picture buffer (releaseZezeRecord,
// sdk/zeze/zeze_record_release.h).
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_people_lib_records.h"

#define TALVEX_VEHICLE_LIB_IDS_MAX 48

typedef struct tagstTALVEXVehiclePlateAttr {
  char szPlate[16];   // "Plate"
  uint32_t udwColor;  // "Color"
  uint32_t udwType;   // "Type"
  uint8_t byRes[64];
} tagstTALVEXVehiclePlateAttr;

typedef struct tagstTALVEXVehicleLibAttr {
  uint32_t udwColor;                 // "Color"
  tagTALVEXFileInfo stVehicleImage;  // "VehicleImage"
  uint8_t byRes[128];
} tagstTALVEXVehicleLibAttr;

// One vehicle of a vehicle library. In a request the picture's Size is the
// byte count at its Data; after a read it is the decoded count and Data a
// buffer the reader allocated.
typedef struct tagstTALVEXVehicleDetailInfo {
  uint32_t udwReqSeq;                       // "ReqSeq"
  uint32_t udwID;                           // "ID"
  tagstTALVEXVehiclePlateAttr stPlateAttr;  // "PlateAttr"
  tagstTALVEXVehicleLibAttr stVehicleAttr;  // "VehicleAttr"
  uint8_t bIsMonitored;                     // "IsMonitored"
  uint32_t udwLibNum;                       // "DatabaseNum" in requests, "BelongLibNum" in replies
  uint32_t audwLibIDList[TALVEX_VEHICLE_LIB_IDS_MAX];  // "DatabaseIDList" / "BelongLibIDList"
} tagstTALVEXVehicleDetailInfo;

// The vehicles of a batch request: udwNum at pstVehicleList (may be null).
typedef struct tagTALVEXVehicleList {
  uint32_t udwNum;
  tagstTALVEXVehicleDetailInfo *pstVehicleList;
} tagTALVEXVehicleList;

// Vehicle IDs to assign to a library or take out of it.
typedef struct tagTALVEXVehicleIDList {
  uint32_t udwNum;
  uint32_t *pudwIDList;
} tagTALVEXVehicleIDList;

#ifdef __cplusplus
static_assert(sizeof(tagstTALVEXVehiclePlateAttr) == 88, "plate attribute layout");
static_assert(sizeof(tagstTALVEXVehicleLibAttr) == 864, "vehicle attribute layout");
static_assert(sizeof(tagstTALVEXVehicleDetailInfo) == 1160, "library vehicle layout");
static_assert(sizeof(tagTALVEXVehicleList) == 16, "vehicle list layout");
static_assert(sizeof(tagTALVEXVehicleIDList) == 16, "vehicle ID list layout");
#endif
