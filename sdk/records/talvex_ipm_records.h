// Records of the information-publishing family: the program model (pages,
// blocks, content items with their text, clock, effect and table styles),
// players with their details and programs, immediate publishing and its
// records, the server's capability, and the query and page records of the
// family's "QueryByCondition" lists.
//
// Fixed layout shared with C callers in natural alignment. BOOL fields are
// one byte (uint8_t) and travel as the JSON numbers 0 and 1. Text fields are
// NUL-terminated; what a device fills is cut to the field.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_system_manage_records.h"

// ---- queries and pages ----

// One condition of a "QueryByCondition" list: the access-control record.
typedef tagTALVEXPagedQueryCondition tagTALVEXQueryCond;

// The query of a "QueryByCondition" list: udwLimit and udwOffset go into the
// path only, dwNum and the conditions into the body.
typedef struct tagTALVEXQueryCondList {
  uint32_t udwLimit;
  uint32_t udwOffset;
  int32_t dwNum;
  tagTALVEXQueryCond *pstQueryInfoList;  // may be null: dwNum empty objects
} tagTALVEXQueryCondList;

// ---- the program model ----

typedef struct tagTALVEXIPMProgamBasicInfo {
  uint32_t udwProgramID;
  char szProgramName[256];
  uint32_t udwWidth;   // "Resolution"."Width"
  uint32_t udwHeight;  // "Resolution"."Height"
  uint32_t udwProgramSize;
  uint32_t udwProgramType;
  char szUserName[256];
  uint32_t udwUpdateTime;
  char szComments[1024];
  uint8_t byRes[256];
} tagTALVEXIPMProgamBasicInfo;

typedef struct tagTALVEXIPMPoint {
  uint32_t udwX;
  uint32_t udwY;
} tagTALVEXIPMPoint;

typedef struct tagTALVEXIPMAreaInfo {
  tagTALVEXIPMPoint stTopLeft;
  tagTALVEXIPMPoint stBottomRight;
} tagTALVEXIPMAreaInfo;

typedef struct tagTALVEXIPMBorderInfo {
  uint32_t udwType;
  uint32_t udwColor;
  uint32_t udwWidth;
  uint8_t byRes[256];
} tagTALVEXIPMBorderInfo;

typedef struct tagTALVEXIPMBackground {
  uint32_t udwTransparency;
  uint32_t udwColor;
} tagTALVEXIPMBackground;

typedef struct tagTALVEXIPMFontInfo {
  uint32_t udwFont;
  uint32_t udwSize;
  uint32_t udwReferFontSize;
  uint32_t udwGap;
  uint32_t udwLeftRightAlignment;
  uint32_t udwUpDownAlignment;
  uint32_t udwColor;
  uint32_t udwScrollType;
  uint32_t udwScrollSpeed;
  uint32_t udwReferFontGap;
  uint8_t bBold;
  uint8_t bSlope;
  uint8_t bUnderline;
  uint32_t udwLineSpace;
} tagTALVEXIPMFontInfo;

typedef struct tagTALVEXIPMCharacterDisplayStyle {
  tagTALVEXIPMBackground stBackground;
  tagTALVEXIPMFontInfo stFontInfo;
  char szContent[2000];
  uint8_t byRes[256];
} tagTALVEXIPMCharacterDisplayStyle;

typedef struct tagTALVEXIPMDigitalClock {
  char szDatetimeDisplayInfo[32];
  uint32_t udwDateStyle;
  uint32_t udwTimeFormat;
  uint32_t udwShowMeridiem;
  uint8_t bMultiLineMode;
  tagTALVEXIPMFontInfo stFontInfo;
  uint8_t byRes[256];
} tagTALVEXIPMDigitalClock;

typedef struct tagTALVEXIPMAnalogClockScaleInfo {
  uint8_t bEnabled;
  uint32_t udwType;
  uint32_t udwThickness;
  uint32_t udwColor;
  uint8_t byRes[256];
} tagTALVEXIPMAnalogClockScaleInfo;

typedef struct tagTALVEXIPMAnalogClockHandleInfo {
  uint8_t bEnabled;
  uint32_t udwColor;
  uint8_t byRes[256];
} tagTALVEXIPMAnalogClockHandleInfo;

typedef struct tagTALVEXIPMAnalogClock {
  uint32_t udwShape;
  tagTALVEXIPMAnalogClockScaleInfo stHourScaleInfo;
  tagTALVEXIPMAnalogClockScaleInfo stMinuteScaleInfo;
  tagTALVEXIPMAnalogClockHandleInfo stHourHandInfo;
  tagTALVEXIPMAnalogClockHandleInfo stMinuteHandInfo;
  tagTALVEXIPMAnalogClockHandleInfo stSecondHandInfo;
  uint8_t bShowDate;
  uint8_t byRes[512];
} tagTALVEXIPMAnalogClock;

typedef struct tagTALVEXIPMClockStyle {
  uint32_t udwDisplayTimeZone;
  char szTimeZone[1024];
  uint32_t udwLanguage;
  uint32_t udwClockType;
  tagTALVEXIPMDigitalClock stDigitalClock;
  tagTALVEXIPMAnalogClock stAnalogClock;
} tagTALVEXIPMClockStyle;

typedef struct tagTALVEXIPMEffect {
  uint32_t udwEffectType;
  uint32_t udwEffectTime;
  uint32_t udwIsTran;
  uint8_t byRes[256];
} tagTALVEXIPMEffect;

typedef struct tagTALVEXIPMPlayEffect {
  uint32_t udwDuration;
  tagTALVEXIPMEffect stInEffect;
  tagTALVEXIPMEffect stOutEffect;
  uint32_t udwDisplayMode;
  uint8_t byRes[256];
} tagTALVEXIPMPlayEffect;

typedef struct tagTALVEXIPMCellDisplayStyle {
  uint32_t udwCellWidth;
  uint32_t udwCellHeight;
  tagTALVEXIPMFontInfo stFontInfo;
  tagTALVEXIPMBackground stBackground;
} tagTALVEXIPMCellDisplayStyle;

typedef struct tagTALVEXIPMFieldDisplayStyle {
  char szFieldName[256];
  uint8_t bDisplay;
  char szAlias[256];
} tagTALVEXIPMFieldDisplayStyle;

typedef struct tagTALVEXIPMSpecialCellDisplayStyle {
  char szFieldName[256];
  uint32_t udwRowID;
  tagTALVEXIPMCellDisplayStyle stCellDisplayStyle;
} tagTALVEXIPMSpecialCellDisplayStyle;

typedef struct tagTALVEXIPMTableTitleDisplayStyle {
  uint32_t udwEnabled;  // a number, sent as held
  char szTableTitle[480];
  tagTALVEXIPMFontInfo stFontInfo;
  tagTALVEXIPMBackground stBackground;
} tagTALVEXIPMTableTitleDisplayStyle;

typedef struct tagTALVEXIPMTableHeaderDisplayStyle {
  uint8_t bDisplay;
  uint32_t udwFieldNum;
  tagTALVEXIPMFieldDisplayStyle *pstFieldDisplayStyleList;
} tagTALVEXIPMTableHeaderDisplayStyle;

typedef struct tagTALVEXIPMTableDisplayStyle {
  tagTALVEXIPMTableTitleDisplayStyle stTableTitleDisplayStyle;
  tagTALVEXIPMTableHeaderDisplayStyle stTableHeaderDisplayStyle;
  tagTALVEXIPMBorderInfo stBorderInfo;
  tagTALVEXIPMCellDisplayStyle stCommonCellDisplayStyle;
  uint32_t udwSpecialCellDisplayStyleNum;
  tagTALVEXIPMSpecialCellDisplayStyle *pstSpecialCellDisplayStyleList;
  char szCommand[1024];
  uint32_t udwDisplayCount;
  uint32_t udwDisplayDuration;  // sent; replies are not read for it
  uint8_t byRes[256];
} tagTALVEXIPMTableDisplayStyle;

typedef struct tagTALVEXIPMDatabaseDisplay {
  uint32_t udwID;
  uint32_t udwTotalPlayTime;
  uint32_t udwPagePlayTime;
  uint32_t udwRefreshInterval;
  uint32_t udwTransparency;
  uint32_t udwTableNum;
  tagTALVEXIPMTableDisplayStyle *pstTableDisplayStyleList;
  uint8_t byRes[512];
} tagTALVEXIPMDatabaseDisplay;

typedef struct tagTALVEXIPMAreaContentItem {
  uint32_t udwType;
  uint32_t udwPlayTime;
  uint32_t udwMediaMaterialID;
  char szPreviewPath[1024];
  char szThumbPath[1024];
  tagTALVEXIPMCharacterDisplayStyle stCharacterDisplayStyle;
  tagTALVEXIPMClockStyle stClockStyle;
  char szURL[128];
  tagTALVEXIPMPlayEffect stPlayEffect;
  tagTALVEXIPMDatabaseDisplay stDatabaseDisplayStyle;
} tagTALVEXIPMAreaContentItem;

typedef struct tagTALVEXIPMBlockInfo {
  uint32_t udwBlockID;
  tagTALVEXIPMAreaInfo stAreaInfo;
  tagTALVEXIPMBorderInfo stBorderInfo;
  uint32_t udwReuse;
  uint32_t udwSyncPlay;
  uint32_t udwAreaContentItemNum;
  tagTALVEXIPMAreaContentItem *pstAreaContentItemList;
  uint8_t byRes[256];
} tagTALVEXIPMBlockInfo;

// The first seven fields travel in "PageBasicInfo", the last two in
// "PageContentInfo". In a page a read hands out, every array below it is
// the caller's: releaseIPMProgramPage frees them all.
typedef struct tagTALVEXIPMProgramPageInfo {
  uint32_t udwProgramPageID;
  uint32_t udwSeqNum;
  uint32_t udwPlayTimeLength;
  char *pszProgramPageThumb;  // requests only; may be null
  uint32_t udwProgramPageThumbSize;
  char szThumbnailPath[1024];
  uint32_t udwPlayTimeType;
  uint32_t udwBlockNum;
  tagTALVEXIPMBlockInfo *pstBlockList;
  uint8_t byRes[512];
} tagTALVEXIPMProgramPageInfo;

typedef struct tagTALVEXIPMProgramInfo {
  tagTALVEXIPMProgamBasicInfo stBasicInfo;
  uint32_t udwProgramPageNum;
  tagTALVEXIPMProgramPageInfo *pstProgramPageList;  // may be null: no page is sent
} tagTALVEXIPMProgramInfo;

// ---- players ----

typedef struct tagTALVEXIPMPlayerBasicInfo {
  uint32_t udwPlayerID;
  char szPlayerName[128];
  uint32_t udwOrgID;
  char szOrgName[128];
  char szPlayerManagementServerName[128];
  char szPlayerManagementServerIP[32];
  uint32_t udwWidth;   // "Resolution"."Width"
  uint32_t udwHeight;  // "Resolution"."Height"
} tagTALVEXIPMPlayerBasicInfo;

typedef struct tagTALVEXIPMPlayerOrder {
  tagTALVEXIDList stPlayerIDList;  // "Num", "PlayerIDList"
  uint32_t udwOperateType;
  uint32_t udwValue;
} tagTALVEXIPMPlayerOrder;

typedef struct tagTALVEXIPMServerCapability {
  uint32_t udwMaxDepartmentNum;
  uint32_t udwMaxDepartmentUserNum;
  uint32_t udwMaxDepartmentLayerNum;
  uint32_t udwMaxGatewayNum;
  uint32_t udwMaxPlayerNum;
  uint32_t udwMaxProgramPageNum;
  uint32_t udwMaxProgramBlockNum;
  uint32_t udwMaxFolderLayerNum;
  uint32_t udwMaxMaterialUploadConcurrentNum;
} tagTALVEXIPMServerCapability;

// What getIPMPlayerDetails fills.
typedef struct tagTALVEXIPMPlayerDetails {
  uint32_t udwStatus;
  char szModelName[256];
  char szBrocastingProgram[256];
  char szRunningTime[128];
  char szLastOnlineTime[128];
  char szSystemTime[128];
  char szTimeZone[256];
  char szLanguage[256];
  uint32_t udwColorTemperature;
  uint32_t udwBrightness;
  uint32_t udwVolume;
  char szSignal[256];
  char szTotalCapacity[256];
  char szSurplus[256];
} tagTALVEXIPMPlayerDetails;

typedef struct tagTALVEXIPMPlayerProgramInfo {
  char szProgramName[256];
  uint32_t udwProgramSize;
  uint32_t udwStatus;
  char szSource[256];
  uint8_t byRes[256];
} tagTALVEXIPMPlayerProgramInfo;

// The names of deleteProgramByName: udwNum names of 512 bytes each.
typedef struct tagTALVEXIPMProgramName {
  char szProgramName[512];
} tagTALVEXIPMProgramName;

typedef struct tagTALVEXIPMProgramNameList {
  uint32_t udwNum;
  tagTALVEXIPMProgramName *pstProgramNameList;
} tagTALVEXIPMProgramNameList;

// ---- publishing records ----

// The query of getPublishInfoList: page size and offset in the path, the
// conditions in the body.
typedef struct tagTALVEXIPMPublishQuery {
  uint32_t udwLimit;
  int32_t dwOffset;
  int32_t dwNum;
  tagTALVEXQueryCond *pstQueryInfoList;  // may be null: dwNum empty objects
} tagTALVEXIPMPublishQuery;

typedef struct tagTALVEXIPMPublishInfo {
  uint32_t udwPublishID;
  char szPlayerName[256];
  uint32_t udwProgramID;
  char szProgramName[256];
  char szPublishUserName[256];
  uint32_t udwStatus;
  uint32_t udwPublishTime;
  uint32_t udwPlanID;
  uint32_t udwPlanType;  // "PlanTimeInfo" members
  char szPlayDate[256];
  char szPlayTime[256];
  char szPlayWeek[64];
  uint8_t byRes1[256];
  char szComment[1024];
  uint8_t byRes2[256];
} tagTALVEXIPMPublishInfo;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXQueryCond) == 264, "query condition layout");
static_assert(sizeof(tagTALVEXQueryCondList) == 24, "query list layout");
static_assert(sizeof(tagTALVEXIPMFontInfo) == 48, "font layout");
static_assert(sizeof(tagTALVEXIPMBorderInfo) == 268, "border layout");
static_assert(sizeof(tagTALVEXIPMAnalogClockScaleInfo) == 272, "clock scale layout");
static_assert(sizeof(tagTALVEXIPMAnalogClockHandleInfo) == 264, "clock hand layout");
static_assert(sizeof(tagTALVEXIPMFieldDisplayStyle) == 513, "field style layout");
static_assert(sizeof(tagTALVEXIPMProgramPageInfo) == 1584, "page layout");
static_assert(sizeof(tagTALVEXIPMProgramInfo) == 1832, "program layout");
static_assert(sizeof(tagTALVEXIPMPlayerBasicInfo) == 432, "player layout");
static_assert(sizeof(tagTALVEXIPMServerCapability) == 36, "capability layout");
static_assert(sizeof(tagTALVEXIPMProgramName) == 512, "program name layout");
static_assert(sizeof(tagTALVEXIPMPublishQuery) == 24, "publish query layout");
static_assert(sizeof(tagTALVEXIPMAreaContentItem) == 9088, "content item layout");
static_assert(sizeof(tagTALVEXIPMPublishInfo) == 2904, "publishing record layout");
#endif
