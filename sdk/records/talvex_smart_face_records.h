// Records of the smart family's face libraries, face and person pass records
// and non-motor-vehicle pass records.
//
// Fixed layout in natural alignment, shared with C callers. Heap parts that
// a search puts into a record (pictures, riders, the person and attribute
// records) are freed with releaseZezeRecord (sdk/zeze/zeze_record_release.h).
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_pacs_records.h"

// A batch of members to add: udwMemberNum members at pstMemberList, the
// caller's, only read.
typedef struct tagTALVEXFaceMemberBatch {
  uint32_t udwTaskNo;     // "TaskNo"
  uint32_t udwMemberNum;  // "MemberNum"; never 0
  tagTALVEXFaceMemberInfo *pstMemberList;
} tagTALVEXFaceMemberBatch;

// A custom attribute the device defines for its people libraries.
typedef struct tagTALVEXCustomAttrInfo {
  uint32_t udwID;    // "ID"
  uint8_t bEnabled;  // "Enabled", a number on the wire
  char szName[508];  // "Name"
  uint8_t byRes[128];
} tagTALVEXCustomAttrInfo;

// How many persons of a library are modelled ("PersonLibrariesModelStatistics").
typedef struct tagTALVEXPersonLibStatistics {
  uint32_t udwModelSucceedNum;  // "ModelSucceedNum"
  uint32_t udwModellingNum;     // "ModellingNum"
  uint32_t udwModelFailedNum;   // "ModelFailedNum"
} tagTALVEXPersonLibStatistics;

// The import progress of the face libraries.
typedef struct tagTALVEXFaceDBImportSummary {
  uint32_t udwMaxMemberNum;  // "MaxMemberNum"
  uint32_t udwImportedSum;   // "ImportedSum"
  uint32_t udwNum;           // "Num", as the device sent it
} tagTALVEXFaceDBImportSummary;

// The import count of one face library.
typedef struct tagTALVEXFaceDBMemberImportInfo {
  uint32_t udwID;           // "ID"
  uint32_t udwImportedNum;  // "ImportedNum"
  uint8_t byRes[128];
} tagTALVEXFaceDBMemberImportInfo;

// A pass-record query that continues from a record ID.
typedef struct tagTALVEXQueryConditionListV30 {
  uint32_t udwNum;        // "Num", sent as given; at most 48 conditions go out
  uint32_t udwSinceID;    // "SinceID"
  uint32_t udwDirection;  // "Direction"
  uint32_t udwLimit;      // "Limit"
  tagTALVEXPagedQueryCondition astQueryInfoList[TALVEX_MAX_QUERY_CONDITIONS];
} tagTALVEXQueryConditionListV30;

// The face attributes of a pass ("FaceAttr").
struct tagTALVEXFaceAttrInfo {
  uint32_t udwGender;        // "Gender"
  uint32_t udwAgeRange;      // "AgeRange"
  uint32_t udwGlassFlag;     // "GlassFlag"
  uint32_t udwGlassesStyle;  // "GlassesStyle"
  uint32_t udwMaskFlag;      // "MaskFlag"
  float fTemperature;        // "Temperature"
  uint8_t byRes[132];
};

// The body attributes of a pass ("PersonAttr") or of a rider.
struct tagTALVEXPersonAttrInfo {
  uint32_t udwGender;           // "Gender"
  uint32_t udwAgeRange;         // "AgeRange"
  uint32_t udwSleevesLength;    // "SleevesLength"
  uint32_t udwCoatColor;        // "CoatColor"
  uint32_t udwTrousersLength;   // "TrousersLength"
  uint32_t udwTrousersColor;    // "TrousersColor"
  uint32_t udwBodyToward;       // "BodyToward"
  uint32_t udwShoesTubeLength;  // "ShoesTubeLength"
  uint32_t udwHairLength;       // "HairLength"
  uint32_t udwBagFlag;          // "BagFlag"
  float fTemperature;           // "Temperature"
  uint8_t byRes[128];
};

// One person pass record ("PersonPassRecordInfoList").
typedef struct tagTALVEXPersonPassRecord {
  uint32_t udwRecordID;                  // "RecordID"
  uint32_t udwPassingTime;               // "PassingTime"
  char szChannelName[260];               // "ChannelName"
  tagTALVEXFaceAttrInfo stFaceAttr;      // "FaceAttr"
  tagTALVEXPersonAttrInfo stPersonAttr;  // "PersonAttr"
  tagTALVEXFileInfo stFaceImage;         // "FaceImage", decoded
  tagTALVEXFileInfo stPersonImage;       // "PersonImage", decoded
  tagTALVEXFileInfo stPanoImage;         // "PanoImage": name, size and URL only
  uint8_t byRes[256];
} tagTALVEXPersonPassRecord;

typedef struct tagTALVEXNonMotorVehAttr {
  uint32_t udwSpeedType;       // "SpeedType"
  uint32_t udwImageDirection;  // "ImageDirection"
  uint32_t udwNonVehicleType;  // "NonVehicleType"
} tagTALVEXNonMotorVehAttr;

typedef struct tagTALVEXNonMotorVehInfo {
  uint32_t udwID;                            // "ID"
  char szPosition[64];                       // "Position"
  uint32_t udwSmallPicAttachIndex;           // "SmallPicAttachIndex"
  uint32_t udwLargePicAttachIndex;           // "LargePicAttachIndex"
  tagTALVEXNonMotorVehAttr stAttributeInfo;  // "AttributeInfo"
  uint8_t byRes[128];
  uint32_t udwPersonNum;                   // "PersonOnNoVehicleNum"
  tagTALVEXPersonAttrInfo *pstPersonList;  // "PersonOnNoVehicleInfoList" (new[]), or null
  uint8_t byRes2[128];
} tagTALVEXNonMotorVehInfo;

// One non-motor-vehicle pass record ("NonMotorVehicleRecordList").
typedef struct tagTALVEXNonMotorVehRecord {
  uint32_t udwRecordID;                            // "RecordID"
  uint32_t udwPassingTime;                         // "PassingTime"
  char szChannelName[260];                         // "ChannelName"
  tagTALVEXNonMotorVehInfo stNonMotorVehicleInfo;  // "NonMotorVehicleInfo"
  tagTALVEXFileInfo stVehicleImage;                // "NoMotorVehicleImage", decoded
  tagTALVEXFileInfo stPanoImage;                   // "PanoImage": name, size and URL only
  uint8_t byRes[256];
} tagTALVEXNonMotorVehRecord;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXFaceMemberBatch) == 16, "face member batch layout");
static_assert(sizeof(tagTALVEXCustomAttrInfo) == 644, "custom attribute layout");
static_assert(sizeof(tagTALVEXPersonLibStatistics) == 12, "library statistics layout");
static_assert(sizeof(tagTALVEXFaceDBImportSummary) == 12, "import summary layout");
static_assert(sizeof(tagTALVEXFaceDBMemberImportInfo) == 136, "import entry layout");
static_assert(sizeof(tagTALVEXQueryConditionListV30) == 16 + 48 * 264, "V30 query layout");
static_assert(sizeof(tagTALVEXFaceAttrInfo) == 156, "face attribute layout");
static_assert(sizeof(tagTALVEXPersonAttrInfo) == 172, "person attribute layout");
static_assert(sizeof(tagTALVEXPersonPassRecord) == 3040, "person pass record layout");
static_assert(sizeof(tagTALVEXNonMotorVehInfo) == 360, "non-motor vehicle layout");
static_assert(sizeof(tagTALVEXNonMotorVehRecord) == 2344, "non-motor vehicle record layout");
#endif
