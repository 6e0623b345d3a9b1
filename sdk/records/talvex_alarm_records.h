// Records the SDK hands to the caller's alarm and event callbacks, and the
// access-control pass record, as the ZEZE parsers fill them from what devices
// push.
//
// Fixed layout in natural alignment, shared with C callers: no constructors,
// no virtuals. The caller (or the dispatch) clears a record to all zero bytes
// before a parser fills it. Heap parts (picture data, overflow arrays, heap
// lists) belong to whoever holds the record and are freed with the matching
// releaseZezeRecord overload (sdk/zeze/zeze_record_release.h), which also
// leaves the record safe to release again.
#pragma once

#include <cstdint>

// Capacities of the inline lists and text fields.
constexpr int kTalvexSrcNameSize = 68;
constexpr int kTalvexResInfoInline = 1024;
constexpr int kTalvexFaceCustomValueMax = 5;
constexpr int kTalvexFaceDatabaseIDMax = 48;
constexpr int kTalvexFaceSkillMax = 16;
constexpr int kTalvexPersonIdentificationMax = 8;
constexpr int kTalvexPersonImageMax = 8;
constexpr int kTalvexPersonFaceMax = 2;
constexpr int kTalvexFinishFaceMax = 40;
constexpr int kTalvexFeatureDataSize = 640;

// One file or picture of a record: Size is first the Base64 length the
// device announced, then the decoded length; Data holds the decoded bytes
// followed by one zero byte, or is null.
struct tagTALVEXFileInfo {
  char Name[64];
  uint32_t Size;
  uint32_t Type;
  uint32_t LastChange;
  unsigned char *Data;
  char URL[512];
  uint8_t byRes[128];
};

// ONVIF alarm, delivered to the V1 and V2 alarm callbacks.
struct tagTALVEXAlarmInfo {
  uint32_t dwAlarmType;
  int64_t tAlarmTime;
  uint32_t dwChannel;
  uint16_t wIndex;
  char *pszName;  // 64-byte text owned by the dispatch for one message
  uint32_t dwDetail[7];
};
typedef struct tagTALVEXAlarmInfo TALVEX_ALARM_INFO_S;

// What the V2 alarm callback receives: an ONVIF alarm as the alarm report
// thread rebuilds it, 440 bytes, zero where nothing is said.
struct tagTALVEXAlarmInfoV2 {
  uint32_t dwAlarmType;
  int64_t tAlarmTime;
  uint32_t dwChannel;
  uint32_t dwMaxChannel;  // always 65535
  char szName[132];       // the first 131 characters of the alarm's text
  uint16_t wIndex;
  uint16_t wRes;
  uint32_t dwDetail[5];  // the alarm's first five detail words
  uint32_t dwRes[2];
  uint32_t dwDetail7;  // the alarm's seventh detail word (the sixth is not carried)
  uint8_t byRes[248];
};
static_assert(sizeof(tagTALVEXAlarmInfoV2) == 440);

// An exception report as the exception callback receives it.
typedef struct tagTALVEXExceptionOutputInfo {
  int32_t dwValue;
  void *pData;
  char szText[256];
  int32_t dwParam[3];
} TALVEX_EXCEPTION_OUTPUT_INFO_S;

// One resource of a resource-change event.
struct tagTALVEXResInfo {
  int32_t dwResType;
  int32_t dwResID;
  int32_t dwFirstSubResID;
  int32_t dwSecondSubResID;
  uint8_t byRes[16];
};

// ZEZE event (or ONVIF alarm for the V30 callback).
struct tagTALVEXAlarmInfoV30 {
  int32_t dwReportType;  // 0 alarm, 1 resource change
  int32_t dwAlarmType;
  int32_t dwAlarmSubType;
  int32_t dwAlarmLevel;
  int64_t tTimeStamp;
  int32_t dwChannel;
  int32_t dwAlarmSeq;
  int32_t dwSrcType;
  char szSrcName[kTalvexSrcNameSize];
  uint8_t bSnapExisted;
  uint16_t wIndex;  // a negative index of the device reads back through int16_t
  uint32_t dwOnvifDetail[5];
  uint32_t dwResNum;  // elements the device sent, inline and overflow together
  tagTALVEXResInfo astResInfo[kTalvexResInfoInline];
  int32_t dwAction;
  tagTALVEXResInfo *pstMoreResInfo;  // dwResNum - 1024 entries (new[]), or null
};

// The name the ZEZE report path uses for the same record. A derived record
// with nothing added (rather than an alias) so that it can be forward
// declared as a struct; a pointer to it is a pointer to the V30 record.
struct tagTALVEXReportInfo : tagTALVEXAlarmInfoV30 {};
static_assert(sizeof(tagTALVEXReportInfo) == sizeof(tagTALVEXAlarmInfoV30));
static_assert(sizeof(tagTALVEXResInfo) == 32);

// The caller's alarm and exception callbacks. Each runs on a report thread
// of the SDK, never on the thread that received the event; the records they
// are given are valid for the duration of the call.
//
// Alarm (V1): (login or play handle, channel, the alarm by value -- its text
// pointing at the report thread's copy --, buffer (null), buffer length (0),
// user data).
typedef void (*TALVEX_AlarmMessCallBack)(void *lpUserID, int32_t dwChannel,
                                         struct tagTALVEXAlarmInfo stAlarmInfo, void *pBuf,
                                         int32_t dwBufLen, void *pUserData);
// Alarm (V2): (login or play handle, the V2 record, user data).
typedef void (*TALVEX_AlarmMessCallBack_V2)(void *lpUserID,
                                            struct tagTALVEXAlarmInfoV2 *pstAlarmInfo,
                                            void *pUserData);
// Alarm (V30): (login or play handle, the V30 record, buffer (null), buffer
// length (0), user data).
typedef void (*TALVEX_AlarmMessCallBack_V30)(void *lpUserID,
                                             struct tagTALVEXAlarmInfoV30 *pstAlarmInfo, void *pBuf,
                                             int32_t dwBufLen, void *pUserData);
// Exception: (login handle or null, exception type, data (null), user data,
// the exception record).
typedef void (*TALVEX_ExceptionCallBack)(void *lpUserID, int32_t dwType, void *pData,
                                         void *pUserData,
                                         TALVEX_EXCEPTION_OUTPUT_INFO_S *pstOutputInfo);

// ---- face snapshot ----

struct tagstTALVEXFaceArea {
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
};

struct tagstTALVEXSnapshotImageInfo {
  tagTALVEXFileInfo BigImage;
  tagTALVEXFileInfo SmallImage;
  tagstTALVEXFaceArea Area;
};

struct tagstTALVEXFaceRegion {
  char Nation[256];
  char Province[256];
  char City[256];
};

struct tagstTALVEXFaceIdentification {
  uint32_t Type;
  char Number[128];
};

struct tagstTALVEXFaceCustomValue {
  uint32_t ID;
  char Value[256];
  uint32_t ModelStatus;
  uint8_t byRes[124];
};

// A member of a face library.
struct tagTALVEXFaceMemberInfo {
  uint32_t ReqSeq;
  uint32_t MemberID;
  char Name[256];
  uint32_t Gender;
  char Birthday[31];
  tagstTALVEXFaceRegion Region;
  tagstTALVEXFaceIdentification Identification;
  tagTALVEXFileInfo Image;
  tagTALVEXFileInfo Semi;
  uint32_t CustomNum;
  tagstTALVEXFaceCustomValue CustomValueList[kTalvexFaceCustomValueMax];
  uint8_t IsMonitored;
  uint32_t DatabaseNum;
  uint32_t DatabaseIDList[kTalvexFaceDatabaseIDMax];
};
// The name the notification parsers gave it first.
typedef tagTALVEXFaceMemberInfo tagstTALVEXFaceMemberInfo;

struct tagTALVEXPersonInfo;
struct tagTALVEXFaceAttrInfo;
struct tagTALVEXPersonAttrInfo;

// A face pass record, pushed or searched. The person and the two attribute
// records are heap records (new) that only the paged search fills; they
// belong to the record like its pictures.
struct tagstTALVEXFaceRecordSnapshotInfo {
  uint32_t RecordID;
  uint32_t Type;
  uint32_t PassingTime;
  uint32_t EventType;
  uint32_t ChannelID;
  char ChannelName[260];
  uint32_t Similarity;
  tagstTALVEXFaceMemberInfo MemberInfo;
  tagstTALVEXSnapshotImageInfo SnapshotImage;
  uint8_t byRes[200];
  tagTALVEXPersonInfo *PersonInfo;
  tagTALVEXFaceAttrInfo *FaceAttr;
  tagTALVEXPersonAttrInfo *PersonAttr;
  uint8_t byRes2[248];
};

// The face-detection head of a channel's smart capability record; the smart
// capability record starts with it.
struct tagTALVEXFaceDetectionCap {
  uint8_t IsSupport;
  uint8_t QualityAnalysisIsSupport;
  int32_t QualityAnalysisType;
  uint8_t AttributeAnalysisIsSupport;
  uint32_t AttributeAnalysisSkills[kTalvexFaceSkillMax];
  uint8_t FeaturelIsSupport;
  uint8_t RecognitionIsSupport;
  int32_t FaceRecognitionType;
  uint8_t PersonSnapshotSupport;
};

// ---- vehicle ----

struct tagstTALVEXPlateAttr {
  char Plate[16];
  uint32_t Color;
  uint32_t Type;
};

struct tagstTALVEXVehicleAttr {
  uint32_t Type;
  uint32_t Color;
  uint32_t SpeedUnit;
  float SpeedValue;
  uint32_t SpeedType;
  char VehicleBrand[64];
  uint32_t ImageDirection;
};

struct tagstTALVEXMonitorAlarmInfo {
  uint32_t MonitorReason;
  uint32_t MonitorAlarmType;
  uint32_t MemberID;
};

struct tagstTALVEXVehicleRcordInfo {
  uint32_t RecordID;
  uint32_t ChannelID;
  uint32_t PassingTime;
  char ChannelName[260];
  tagstTALVEXPlateAttr PlateAttr;
  tagstTALVEXVehicleAttr VehicleAttr;
  tagTALVEXFileInfo PlateImage;
  tagTALVEXFileInfo VehicleImage;
  tagTALVEXFileInfo PanoImage;  // name, size and URL only
  tagstTALVEXMonitorAlarmInfo MonitorAlarmInfo;
};

struct tagstTALVEXVehicleEventInfo {
  uint32_t ID;
  uint32_t Timestamp;
  uint32_t NotificationType;
  uint32_t VehicleInfoNum;                       // entries of VehicleInfoList
  tagstTALVEXVehicleRcordInfo *VehicleInfoList;  // new[], or null
};

struct tagstTALVEXVehRecognitionEvent {
  char Reference[480];
  uint32_t SrcID;
  tagstTALVEXVehicleEventInfo VehicleEventInfo;
};

// ---- person ----

struct tagTALVEXPersonRegion {
  char Nation[128];
  char Province[128];
  char City[128];
};

struct tagTALVEXPersonTimeTemplate {
  uint32_t BeginTime;
  uint32_t EndTime;
  uint32_t Index;
};

struct tagTALVEXPersonIdentification {
  uint32_t Type;
  char Number[128];
};

struct tagTALVEXPersonImage {
  uint32_t FaceID;
  tagTALVEXFileInfo Image;
  uint32_t ModelStatus;
};

struct tagTALVEXPersonCustomValue {
  uint32_t ID;
  char Value[256];
  uint32_t ModelStatus;
};

struct tagTALVEXPersonStaff {
  char Number[32];
  char Birthday[32];
  uint32_t DeptID;
  char DeptName[256];
};

struct tagTALVEXPersonVisitor {
  uint32_t VisitorCount;
  char Company[256];
  uint32_t IntervieweeID;
};

struct tagTALVEXPersonInfo {
  uint32_t PersonID;
  uint32_t LastChange;
  char PersonName[256];
  uint32_t Gender;
  char Birthday[64];
  tagTALVEXPersonRegion Region;
  uint32_t TimeTemplateNum;
  tagTALVEXPersonTimeTemplate *TimeTemplateList;  // new[], or null
  uint32_t IdentificationNum;
  tagTALVEXPersonIdentification IdentificationList[kTalvexPersonIdentificationMax];
  uint32_t ImageNum;
  tagTALVEXPersonImage ImageList[kTalvexPersonImageMax];
  uint32_t ReqSeq;
  uint8_t IsMonitored;
  uint32_t BelongLibNum;
  uint32_t *BelongLibIDList;  // new[], or null
  uint32_t CustomNum;
  tagTALVEXPersonCustomValue *CustomValueList;  // new[], or null
  char Telephone[64];
  char Address[256];
  uint32_t CardNum;
  uint32_t FingerprintNum;
  uint32_t Type;
  tagTALVEXPersonStaff Staff;
  tagTALVEXPersonVisitor Visitor;
  char Desc[480];
  char PersonCode[16];
  char Remarks[64];
};

struct tagTALVEXPersonSnapshotArea {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct tagTALVEXPersonSnapshotImage {
  tagTALVEXFileInfo BigImage;
  tagTALVEXFileInfo SmallImage;
  tagTALVEXPersonSnapshotArea Area;
};

struct tagTALVEXPersonFaceAttr {
  uint32_t Gender;
  uint32_t AgeRange;
  uint32_t GlassFlag;
  uint32_t GlassesStyle;
  uint32_t MaskFlag;
  float Temperature;
};

struct tagTALVEXPersonBodyAttr {
  uint32_t Gender;
  uint32_t AgeRange;
  uint32_t SleevesLength;
  uint32_t CoatColor;
  uint32_t TrousersLength;
  uint32_t TrousersColor;
  uint32_t BodyToward;
  uint32_t ShoesTubeLength;
  uint32_t HairLength;
  uint32_t BagFlag;
};

struct tagTALVEXPersonCompareInfo {
  uint32_t Similarity;
  tagTALVEXPersonInfo PersonInfo;
  tagTALVEXPersonSnapshotImage SnapshotImage;
  tagTALVEXPersonFaceAttr FaceAttr;
  tagTALVEXPersonBodyAttr PersonAttr;
};

struct tagTALVEXPersonFaceInfo {
  uint32_t RecordID;
  uint32_t Type;
  int64_t PassingTime;
  uint32_t ChannelID;
  char ChannelName[128];
  tagTALVEXPersonCompareInfo CompareInfo;
};

struct tagTALVEXPersonEventInfo {
  uint32_t ID;
  uint32_t Timestamp;
  uint32_t NotificationType;
  uint32_t FaceInfoNum;
  tagTALVEXPersonFaceInfo FaceInfoList[kTalvexPersonFaceMax];
  uint32_t FinishFaceNum;
  uint32_t FinishFaceList[kTalvexFinishFaceMax];
  char Reference[480];
};

// ---- access-control pass record / person verification ----

struct tagTALVEXFeatureInfo {
  char FeatureVersion[32];
  unsigned char Feature[kTalvexFeatureDataSize];
};

struct tagTALVEXCtrlFaceArea {
  int32_t LeftTopX;
  int32_t LeftTopY;
  int32_t RightBottomX;
  int32_t RightBottomY;
};

struct tagTALVEXCtrlFaceInfo {
  uint32_t ID;
  uint32_t Timestamp;
  uint32_t CapSrc;
  uint32_t FeatureNum;
  tagTALVEXFeatureInfo *FeatureList;  // new[], or null
  tagTALVEXFileInfo PanoImage;
  tagTALVEXFileInfo FaceImage;
  tagTALVEXCtrlFaceArea FaceArea;
  float Temperature;
  uint32_t MaskFlag;
};

struct tagTALVEXCtrlCardInfo {
  uint32_t ID;
  uint32_t Timestamp;
  uint32_t CapSrc;
  uint32_t CardType;
  char CardID[32];
  uint32_t CardStatus;
  char Name[256];
  uint32_t Gender;
  char Birthday[16];
  char ResidentialAddress[128];
  char IdentityNo[32];
  char IssuingAuthority[128];
  char IssuingDate[16];
  char ValidDateStart[16];
  char ValidDateEnd[16];
  tagTALVEXFileInfo IDImage;
  uint8_t byRes[128];
};

struct tagTALVEXCtrlGateInfo {
  uint32_t ID;
  uint32_t Timestamp;
  uint32_t CapSrc;
  uint32_t InPersonCnt;
  uint32_t OutPersonCnt;
  uint8_t byRes[128];
};

struct tagTALVEXMatchPersonInfo {
  char PersonName[256];
  uint32_t Gender;
  char CardID[32];
  char IdentityNo[32];
  char PersonCode[64];
};

struct tagTALVEXLibMatchInfo {
  uint32_t ID;
  uint32_t LibID;
  uint32_t LibType;
  uint32_t MatchStatus;
  uint32_t MatchPersonID;
  uint32_t MatchFaceID;
  tagTALVEXMatchPersonInfo MatchPersonInfo;
  uint8_t byRes[128];
};

struct tagTALVEXPersonVerification {
  char Reference[128];
  uint32_t Seq;
  uint32_t ChannelID;
  char ChannelName[256];
  uint32_t Timestamp;
  uint32_t NotificationType;
  uint32_t FaceInfoNum;
  tagTALVEXCtrlFaceInfo *FaceInfoList;  // new[], or null
  uint32_t CardInfoNum;
  tagTALVEXCtrlCardInfo *CardInfoList;  // new[], or null
  uint32_t GateInfoNum;
  tagTALVEXCtrlGateInfo *GateInfoList;  // new[], or null
  uint32_t LibMatInfoNum;
  tagTALVEXLibMatchInfo *LibMatInfoList;  // new[], or null
};

// ---- car park ----

struct tagstTALVEXParkVehicleAttr {
  uint32_t VehicleType;
  uint32_t VehicleColor;
};

struct tagstTALVEXEntrInfo {
  uint32_t EnterTime;
  tagTALVEXFileInfo PlateImage;
  tagTALVEXFileInfo VehicleImage;
};

struct tagstTALVEXExitInfo {
  uint32_t ExitTime;
  uint32_t TotalAmount;
  uint32_t IsAlreadyPaid;
  uint32_t ChargeRecordID;
  tagTALVEXFileInfo PlateImage;
  tagTALVEXFileInfo VehicleImage;
  char OperatorName[128];
};

struct tagstTALVEXParkEventInfo {
  uint32_t ID;
  uint32_t ParkingLotID;
  char PlateNo[32];
  tagstTALVEXParkVehicleAttr VehicleAttr;
  uint32_t InWhiteList;
  uint32_t InBlackList;
  char EntranceName[128];
  char LaneName[128];
  uint32_t CrossDirection;
  tagstTALVEXEntrInfo *EnterInfo;  // new, or null
  tagstTALVEXExitInfo *ExitInfo;   // new, or null
};

// What a device answers to an event subscription of the V40 form.
struct tagstTALVEXEventSubscribeResult {
  uint32_t udwSubscribeID;
  uint32_t udwCurrentTime;
  uint32_t udwTerminationTime;
  uint32_t udwSupportType;
  char szReference[260];
};
static_assert(sizeof(tagstTALVEXEventSubscribeResult) == 276);

// What a people-library event subscription asks for: the alarm types, then
// the libraries whose events are wanted (at most 32 are sent).
struct tagstTALVEXZezeSubscribeCond {
  uint32_t udwType;
  uint32_t udwLibIDNum;
  uint32_t audwLibIDList[32];
};
static_assert(sizeof(tagstTALVEXZezeSubscribeCond) == 136);

// The smart event types of a channel's smart subscription on the local
// network (the WAN form is tagTALVEXSmartSubscribeCond).
struct tagstTALVEXSmartSubscribeCond {
  uint32_t udwNum;              // number of codes in pudwSmartTypeList
  uint32_t *pudwSmartTypeList;  // udwNum smart event type codes
};
