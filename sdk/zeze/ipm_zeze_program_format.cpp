// Publishing family: the one JSON form of a program (pages, blocks, content
// items with their text, clock, effect and table styles) written from the
// program records; the family's readers of its pieces.

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/zeze/ipm_zeze_program_read.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// The form in the order it goes out. Every flag goes out as the number of
// its lowest bit; texts never past their fields.

using Background = tagTALVEXIPMBackground;
constexpr ZezeField kBackgroundFields[] = {
    ZEZE_FIELD(Background, udwTransparency, "Transparency", UInt32),
    ZEZE_FIELD(Background, udwColor, "Color", UInt32),
};
constexpr ZezeTable kBackground{kBackgroundFields, sizeof(Background)};

using Point = tagTALVEXIPMPoint;
constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(Point, udwX, "X", UInt32),
    ZEZE_FIELD(Point, udwY, "Y", UInt32),
};
constexpr ZezeTable kPoint{kPointFields, sizeof(Point)};

using Effect = tagTALVEXIPMEffect;
constexpr ZezeField kEffectFields[] = {
    ZEZE_FIELD(Effect, udwEffectType, "EffectType", UInt32),
    ZEZE_FIELD(Effect, udwEffectTime, "EffectTime", UInt32),
    ZEZE_FIELD(Effect, udwIsTran, "IsTran", UInt32),
};
constexpr ZezeTable kEffect{kEffectFields, sizeof(Effect)};

using Font = tagTALVEXIPMFontInfo;
constexpr ZezeField kFontFields[] = {
    ZEZE_FIELD(Font, udwFont, "Font", UInt32),
    ZEZE_FIELD(Font, udwSize, "Size", UInt32),
    ZEZE_FIELD(Font, udwReferFontSize, "ReferFontSize", UInt32),
    ZEZE_FIELD(Font, udwGap, "Gap", UInt32),
    ZEZE_FIELD(Font, udwReferFontGap, "ReferFontGap", UInt32),
    ZEZE_FIELD(Font, udwColor, "Color", UInt32),
    ZEZE_FIELD(Font, udwLeftRightAlignment, "LeftRightAlignment", UInt32),
    ZEZE_FIELD(Font, udwUpDownAlignment, "UpDownAlignment", UInt32),
    ZEZE_FIELD(Font, udwScrollType, "ScrollType", UInt32),
    ZEZE_FIELD(Font, udwScrollSpeed, "ScrollSpeed", UInt32),
    ZEZE_FIELD(Font, udwLineSpace, "LineSpace", UInt32),
    ZEZE_LOW_BIT(ZEZE_FIELD(Font, bBold, "Bold", Flag)),
    ZEZE_LOW_BIT(ZEZE_FIELD(Font, bSlope, "Slope", Flag)),
    ZEZE_LOW_BIT(ZEZE_FIELD(Font, bUnderline, "Underline", Flag)),
};
constexpr ZezeTable kFont{kFontFields, sizeof(Font)};

using Border = tagTALVEXIPMBorderInfo;
constexpr ZezeField kBorderFields[] = {
    ZEZE_FIELD(Border, udwType, "Type", UInt32),
    ZEZE_FIELD(Border, udwColor, "Color", UInt32),
    ZEZE_FIELD(Border, udwWidth, "Width", UInt32),
};
constexpr ZezeTable kBorder{kBorderFields, sizeof(Border)};

using Scale = tagTALVEXIPMAnalogClockScaleInfo;
constexpr ZezeField kScaleFields[] = {
    ZEZE_LOW_BIT(ZEZE_FIELD(Scale, bEnabled, "Enabled", Flag)),
    ZEZE_FIELD(Scale, udwType, "Type", UInt32),
    ZEZE_FIELD(Scale, udwThickness, "Thickness", UInt32),
    ZEZE_FIELD(Scale, udwColor, "Color", UInt32),
};
constexpr ZezeTable kScale{kScaleFields, sizeof(Scale)};

using Hand = tagTALVEXIPMAnalogClockHandleInfo;
constexpr ZezeField kHandFields[] = {
    ZEZE_LOW_BIT(ZEZE_FIELD(Hand, bEnabled, "Enabled", Flag)),
    ZEZE_FIELD(Hand, udwColor, "Color", UInt32),
};
constexpr ZezeTable kHand{kHandFields, sizeof(Hand)};

using Cell = tagTALVEXIPMCellDisplayStyle;
constexpr ZezeField kCellFields[] = {
    ZEZE_FIELD(Cell, udwCellWidth, "CellWidth", UInt32),
    ZEZE_FIELD(Cell, udwCellHeight, "CellHeight", UInt32),
    ZEZE_OBJECT(Cell, stFontInfo, "FontInfo", kFont),
    ZEZE_OBJECT(Cell, stBackground, "Background", kBackground),
};
constexpr ZezeTable kCell{kCellFields, sizeof(Cell)};

using Title = tagTALVEXIPMTableTitleDisplayStyle;
constexpr ZezeField kTitleFields[] = {
    ZEZE_FIELD(Title, udwEnabled, "Enabled", UInt32),
    ZEZE_FIELD(Title, szTableTitle, "TableTitle", Text),
    ZEZE_OBJECT(Title, stFontInfo, "FontInfo", kFont),
    ZEZE_OBJECT(Title, stBackground, "Background", kBackground),
};
constexpr ZezeTable kTitle{kTitleFields, sizeof(Title)};

using Header = tagTALVEXIPMTableHeaderDisplayStyle;
constexpr ZezeField kHeaderFields[] = {
    ZEZE_LOW_BIT(ZEZE_FIELD(Header, bDisplay, "Display", Flag)),
    ZEZE_FIELD(Header, udwFieldNum, "FieldNum", UInt32),
};
constexpr ZezeTable kHeader{kHeaderFields, sizeof(Header)};

using Field = tagTALVEXIPMFieldDisplayStyle;
constexpr ZezeField kFieldFields[] = {
    ZEZE_FIELD(Field, szFieldName, "FieldName", Text),
    ZEZE_LOW_BIT(ZEZE_FIELD(Field, bDisplay, "Display", Flag)),
    ZEZE_FIELD(Field, szAlias, "Alias", Text),
};
constexpr ZezeTable kField{kFieldFields, sizeof(Field)};

using Special = tagTALVEXIPMSpecialCellDisplayStyle;
constexpr ZezeField kSpecialFields[] = {
    ZEZE_FIELD(Special, szFieldName, "FieldName", Text),
    ZEZE_FIELD(Special, udwRowID, "RowID", UInt32),
    ZEZE_OBJECT(Special, stCellDisplayStyle, "CellDisplayStyle", kCell),
};
constexpr ZezeTable kSpecial{kSpecialFields, sizeof(Special)};

// A table display around its header and its special cells, which carry
// arrays of their own.
using TableStyle = tagTALVEXIPMTableDisplayStyle;
constexpr ZezeField kTableTitleFields[] = {
    ZEZE_OBJECT(TableStyle, stTableTitleDisplayStyle, "TableTitleDisplayStyle", kTitle),
};
constexpr ZezeTable kTableTitle{kTableTitleFields, sizeof(TableStyle)};
constexpr ZezeField kTableCellsFields[] = {
    ZEZE_OBJECT(TableStyle, stBorderInfo, "BorderInfo", kBorder),
    ZEZE_OBJECT(TableStyle, stCommonCellDisplayStyle, "CommonCellDisplayStyle", kCell),
    ZEZE_FIELD(TableStyle, udwSpecialCellDisplayStyleNum, "SpecialCellDisplayStyleNum", UInt32),
};
constexpr ZezeTable kTableCells{kTableCellsFields, sizeof(TableStyle)};
constexpr ZezeField kTableTailFields[] = {
    ZEZE_FIELD(TableStyle, szCommand, "Command", Text),
    ZEZE_FIELD(TableStyle, udwDisplayCount, "DisplayCount", UInt32),
    ZEZE_FIELD(TableStyle, udwDisplayDuration, "DisplayDuration", UInt32),
};
constexpr ZezeTable kTableTail{kTableTailFields, sizeof(TableStyle)};

using DatabaseDisplay = tagTALVEXIPMDatabaseDisplay;
constexpr ZezeField kDatabaseDisplayFields[] = {
    ZEZE_FIELD(DatabaseDisplay, udwID, "ID", UInt32),
    ZEZE_FIELD(DatabaseDisplay, udwTotalPlayTime, "TotalPlayTime", UInt32),
    ZEZE_FIELD(DatabaseDisplay, udwPagePlayTime, "PagePlayTime", UInt32),
    ZEZE_FIELD(DatabaseDisplay, udwRefreshInterval, "RefreshInterval", UInt32),
    ZEZE_FIELD(DatabaseDisplay, udwTransparency, "Transparency", UInt32),
    ZEZE_FIELD(DatabaseDisplay, udwTableNum, "TableNum", UInt32),
};
constexpr ZezeTable kDatabaseDisplay{kDatabaseDisplayFields, sizeof(DatabaseDisplay)};

using Character = tagTALVEXIPMCharacterDisplayStyle;
constexpr ZezeField kCharacterFields[] = {
    ZEZE_FIELD(Character, szContent, "Content", Text),
    ZEZE_OBJECT(Character, stBackground, "Background", kBackground),
    ZEZE_OBJECT(Character, stFontInfo, "FontInfo", kFont),
};
constexpr ZezeTable kCharacter{kCharacterFields, sizeof(Character)};

using Digital = tagTALVEXIPMDigitalClock;
constexpr ZezeField kDigitalFields[] = {
    ZEZE_FIELD(Digital, szDatetimeDisplayInfo, "DatetimeDisplayInfo", Text),
    ZEZE_FIELD(Digital, udwDateStyle, "DateStyle", UInt32),
    ZEZE_FIELD(Digital, udwTimeFormat, "TimeFormat", UInt32),
    ZEZE_FIELD(Digital, udwShowMeridiem, "ShowMeridiem", UInt32),
    ZEZE_LOW_BIT(ZEZE_FIELD(Digital, bMultiLineMode, "MultiLineMode", Flag)),
    ZEZE_OBJECT(Digital, stFontInfo, "FontInfo", kFont),
};
constexpr ZezeTable kDigital{kDigitalFields, sizeof(Digital)};

using Analog = tagTALVEXIPMAnalogClock;
constexpr ZezeField kAnalogFields[] = {
    ZEZE_FIELD(Analog, udwShape, "Shape", UInt32),
    ZEZE_LOW_BIT(ZEZE_FIELD(Analog, bShowDate, "ShowDate", Flag)),
    ZEZE_OBJECT(Analog, stHourScaleInfo, "HourScaleInfo", kScale),
    ZEZE_OBJECT(Analog, stMinuteScaleInfo, "MinuteScaleInfo", kScale),
    ZEZE_OBJECT(Analog, stHourHandInfo, "HourHandInfo", kHand),
    ZEZE_OBJECT(Analog, stMinuteHandInfo, "MinuteHandInfo", kHand),
    ZEZE_OBJECT(Analog, stSecondHandInfo, "SecondHandInfo", kHand),
};
constexpr ZezeTable kAnalog{kAnalogFields, sizeof(Analog)};

using Clock = tagTALVEXIPMClockStyle;
constexpr ZezeField kClockFields[] = {
    ZEZE_FIELD(Clock, udwDisplayTimeZone, "DisplayTimeZone", UInt32),
    ZEZE_FIELD(Clock, szTimeZone, "TimeZone", Text),
    ZEZE_FIELD(Clock, udwLanguage, "Language", UInt32),
    ZEZE_FIELD(Clock, udwClockType, "ClockType", UInt32),
    ZEZE_OBJECT(Clock, stDigitalClock, "DigitalClock", kDigital),
    ZEZE_OBJECT(Clock, stAnalogClock, "AnalogClock", kAnalog),
};
constexpr ZezeTable kClock{kClockFields, sizeof(Clock)};

using PlayEffect = tagTALVEXIPMPlayEffect;
constexpr ZezeField kPlayEffectFields[] = {
    ZEZE_FIELD(PlayEffect, udwDuration, "Duration", UInt32),
    ZEZE_FIELD(PlayEffect, udwDisplayMode, "DisplayMode", UInt32),
    ZEZE_OBJECT(PlayEffect, stInEffect, "InEffect", kEffect),
    ZEZE_OBJECT(PlayEffect, stOutEffect, "OutEffect", kEffect),
};
constexpr ZezeTable kPlayEffect{kPlayEffectFields, sizeof(PlayEffect)};

// An item but its database display, which has arrays of its own.
using Item = tagTALVEXIPMAreaContentItem;
constexpr ZezeField kItemFields[] = {
    ZEZE_FIELD(Item, udwType, "Type", UInt32),
    ZEZE_FIELD(Item, udwPlayTime, "PlayTime", UInt32),
    ZEZE_FIELD(Item, udwMediaMaterialID, "MediaMaterialID", UInt32),
    ZEZE_FIELD(Item, szPreviewPath, "PreviewPath", Text),
    ZEZE_FIELD(Item, szThumbPath, "ThumbPath", Text),
    ZEZE_FIELD(Item, szURL, "URL", Text),
    ZEZE_OBJECT(Item, stCharacterDisplayStyle, "CharacterDisplayStyle", kCharacter),
    ZEZE_OBJECT(Item, stClockStyle, "ClockStyle", kClock),
    ZEZE_OBJECT(Item, stPlayEffect, "PlayEffect", kPlayEffect),
};
constexpr ZezeTable kItem{kItemFields, sizeof(Item)};

using Area = tagTALVEXIPMAreaInfo;
constexpr ZezeField kAreaFields[] = {
    ZEZE_OBJECT(Area, stTopLeft, "TopLeft", kPoint),
    ZEZE_OBJECT(Area, stBottomRight, "BottomRight", kPoint),
};
constexpr ZezeTable kArea{kAreaFields, sizeof(Area)};

using Block = tagTALVEXIPMBlockInfo;
constexpr ZezeField kBlockFields[] = {
    ZEZE_FIELD(Block, udwBlockID, "BlockID", UInt32),
    ZEZE_FIELD(Block, udwReuse, "Reuse", UInt32),
    ZEZE_FIELD(Block, udwSyncPlay, "SyncPlay", UInt32),
    ZEZE_OBJECT(Block, stAreaInfo, "AreaInfo", kArea),
    ZEZE_OBJECT(Block, stBorderInfo, "BorderInfo", kBorder),
    ZEZE_FIELD(Block, udwAreaContentItemNum, "AreaContentItemNum", UInt32),
};
constexpr ZezeTable kBlock{kBlockFields, sizeof(Block)};

using Page = tagTALVEXIPMProgramPageInfo;
constexpr ZezeField kPageBasicFields[] = {
    ZEZE_FIELD(Page, udwProgramPageID, "ProgramPageID", UInt32),
    ZEZE_FIELD(Page, udwSeqNum, "SeqNum", UInt32),
    ZEZE_FIELD(Page, udwPlayTimeType, "PlayTimeType", UInt32),
    ZEZE_FIELD(Page, udwPlayTimeLength, "PlayTimeLength", UInt32),
    ZEZE_FIELD(Page, szThumbnailPath, "ThumbnailPath", Text),
};
constexpr ZezeTable kPageBasic{kPageBasicFields, sizeof(Page)};
constexpr ZezeField kBlockNumFields[] = {ZEZE_FIELD(Page, udwBlockNum, "BlockNum", UInt32)};
constexpr ZezeTable kBlockNum{kBlockNumFields, sizeof(Page)};

// A page's thumbnail: its size, and the text when there is one (of no
// fixed length).
struct Thumb {
  uint32_t size;
  const char *text;
};
constexpr ZezeField kThumbFields[] = {
    ZEZE_FIELD(Thumb, size, "ProgramPageThumbSize", UInt32),
    ZEZE_FIELD(Thumb, text, "ProgramPageThumb", TextRef),
};
constexpr ZezeTable kThumb{kThumbFields, sizeof(Thumb)};

using Basic = tagTALVEXIPMProgamBasicInfo;
constexpr ZezeField kResolutionFields[] = {
    ZEZE_FIELD(Basic, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Basic, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kResolution{kResolutionFields, sizeof(Basic)};
constexpr ZezeField kBasicFields[] = {
    ZEZE_FIELD(Basic, udwProgramID, "ProgramID", UInt32),
    ZEZE_FIELD(Basic, szProgramName, "ProgramName", Text),
    ZEZE_INLINE(Basic, "Resolution", kResolution),
    ZEZE_FIELD(Basic, udwProgramSize, "ProgramSize", UInt32),
    ZEZE_FIELD(Basic, szUserName, "UserName", Text),
    ZEZE_FIELD(Basic, udwProgramType, "ProgramType", UInt32),
    ZEZE_FIELD(Basic, udwUpdateTime, "UpdateTime", UInt32),
    ZEZE_FIELD(Basic, szComments, "Comments", Text),
};
constexpr ZezeTable kBasic{kBasicFields, sizeof(Basic)};
constexpr ZezeField kProgramFields[] = {
    ZEZE_OBJECT(tagTALVEXIPMProgramInfo, stBasicInfo, "BasicInfo", kBasic),
};
constexpr ZezeTable kProgram{kProgramFields, sizeof(tagTALVEXIPMProgramInfo)};

// The count of a program's pages, which the form takes from its list.
struct Count {
  uint32_t num;
};
constexpr ZezeField kPageNumFields[] = {ZEZE_FIELD(Count, num, "ProgramPageNum", UInt32)};
constexpr ZezeTable kPageNum{kPageNumFields, sizeof(Count)};

// The array `name` of `n` objects, each written by `write` from its element
// of `items`; without items, `n` empty objects all the same.
template <class T, class Write>
void addList(cJSON *obj, const char *name, const T *items, uint32_t n, Write write) {
  cJSON *array = zezeAddArray(obj, name);
  for (uint32_t i = 0; array != nullptr && i < n; ++i) {
    cJSON *e = zezeNewObject();
    zezeAppend(array, e);
    if (items != nullptr) write(e, items[i]);
  }
}

void addTableStyle(cJSON *obj, const tagTALVEXIPMTableDisplayStyle &t) {
  zezeWriteFields(obj, kTableTitle, &t);
  const tagTALVEXIPMTableHeaderDisplayStyle &h = t.stTableHeaderDisplayStyle;
  cJSON *header = zezeAddObject(obj, "TableHeaderDisplayStyle");
  zezeWriteFields(header, kHeader, &h);
  addList(header, "FieldDisplayStyleList", h.pstFieldDisplayStyleList, h.udwFieldNum,
          [](cJSON *e, const tagTALVEXIPMFieldDisplayStyle &f) { zezeWriteFields(e, kField, &f); });
  zezeWriteFields(obj, kTableCells, &t);
  addList(obj, "SpecialCellDisplayStyleList", t.pstSpecialCellDisplayStyleList,
          t.udwSpecialCellDisplayStyleNum,
          [](cJSON *e, const tagTALVEXIPMSpecialCellDisplayStyle &s) {
            zezeWriteFields(e, kSpecial, &s);
          });
  zezeWriteFields(obj, kTableTail, &t);
}

}  // namespace

// ---- writers ----

int32_t CIPMZEZE::packageFontInfo(cJSON *pJsFontInfo, const tagTALVEXIPMFontInfo *pstFontInfo) {
  if (pJsFontInfo == nullptr || pstFontInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pJsFontInfo : %p", static_cast<void *>(pJsFontInfo));
    return kZezeInvalidParam;
  }
  zezeWriteFields(pJsFontInfo, kFont, pstFontInfo);
  return 0;
}

int32_t CIPMZEZE::packageBorderInfo(cJSON *pJsBorderInfo,
                                    const tagTALVEXIPMBorderInfo *pstBorderInfo) {
  if (pJsBorderInfo == nullptr || pstBorderInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pJsBorderInfo : %p", static_cast<void *>(pJsBorderInfo));
    return kZezeInvalidParam;
  }
  zezeWriteFields(pJsBorderInfo, kBorder, pstBorderInfo);
  return 0;
}

int32_t CIPMZEZE::packageAnalogClockScaleStyle(
    cJSON *pJsAnalogClockScaleInfo, const tagTALVEXIPMAnalogClockScaleInfo *pstScaleInfo) {
  if (pJsAnalogClockScaleInfo == nullptr || pstScaleInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pJsAnalogClockScaleInfo : %p",
            static_cast<void *>(pJsAnalogClockScaleInfo));
    return kZezeInvalidParam;
  }
  zezeWriteFields(pJsAnalogClockScaleInfo, kScale, pstScaleInfo);
  return 0;
}

int32_t CIPMZEZE::packageAnalogClockHandleInfo(
    cJSON *pJsAnalogClockHandleInfo, const tagTALVEXIPMAnalogClockHandleInfo *pstHandleInfo) {
  if (pJsAnalogClockHandleInfo == nullptr || pstHandleInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pJsAnalogClockHandleInfo : %p",
            static_cast<void *>(pJsAnalogClockHandleInfo));
    return kZezeInvalidParam;
  }
  zezeWriteFields(pJsAnalogClockHandleInfo, kHand, pstHandleInfo);
  return 0;
}

int32_t CIPMZEZE::packageDatabaseDisplay(cJSON *pJsDatabaseDisplayStyle,
                                         const tagTALVEXIPMDatabaseDisplay *pstDatabaseDisplay) {
  if (pJsDatabaseDisplayStyle == nullptr) {
    SDK_LOG(4, "Invalid param, pJsDatabaseDisplayStyle : %p",
            static_cast<void *>(pJsDatabaseDisplayStyle));
    return kZezeInvalidParam;
  }
  if (pstDatabaseDisplay == nullptr) {
    SDK_LOG(4, "Invalid param, pstDatabaseDisplay : %p",
            static_cast<const void *>(pstDatabaseDisplay));
    return kZezeInvalidParam;
  }
  const tagTALVEXIPMDatabaseDisplay &d = *pstDatabaseDisplay;
  zezeWriteFields(pJsDatabaseDisplayStyle, kDatabaseDisplay, &d);
  addList(pJsDatabaseDisplayStyle, "TableDisplayStyleList", d.pstTableDisplayStyleList,
          d.udwTableNum, addTableStyle);
  return 0;
}

int32_t CIPMZEZE::packageAreaContentItem(cJSON *pJsAreaContentItem,
                                         const tagTALVEXIPMAreaContentItem *pstAreaContentItem) {
  if (pJsAreaContentItem == nullptr) {
    SDK_LOG(4, "Invalid param, pJsAreaContentItem : %p", static_cast<void *>(pJsAreaContentItem));
    return kZezeInvalidParam;
  }
  if (pstAreaContentItem == nullptr) {
    SDK_LOG(4, "Invalid param, pstAreaContentItem : %p",
            static_cast<const void *>(pstAreaContentItem));
    return kZezeInvalidParam;
  }
  zezeWriteFields(pJsAreaContentItem, kItem, pstAreaContentItem);
  packageDatabaseDisplay(zezeAddObject(pJsAreaContentItem, "DatabaseDisplayStyle"),
                         &pstAreaContentItem->stDatabaseDisplayStyle);
  return 0;
}

namespace {

void addBlock(CIPMZEZE &m, cJSON *obj, const tagTALVEXIPMBlockInfo &block) {
  zezeWriteFields(obj, kBlock, &block);
  addList(obj, "AreaContentItemList", block.pstAreaContentItemList, block.udwAreaContentItemNum,
          [&m](cJSON *e, const tagTALVEXIPMAreaContentItem &item) {
            m.packageAreaContentItem(e, &item);
          });
}

void addPage(CIPMZEZE &m, cJSON *obj, const tagTALVEXIPMProgramPageInfo &page) {
  cJSON *basic = zezeAddObject(obj, "PageBasicInfo");
  zezeWriteFields(basic, kPageBasic, &page);
  const bool thumb = page.udwProgramPageThumbSize != 0 && page.pszProgramPageThumb != nullptr;
  const Thumb t{thumb ? page.udwProgramPageThumbSize : 0,
                thumb ? page.pszProgramPageThumb : nullptr};
  zezeWriteFields(basic, kThumb, &t);
  cJSON *content = zezeAddObject(obj, "PageContentInfo");
  zezeWriteFields(content, kBlockNum, &page);
  addList(content, "BlockList", page.pstBlockList, page.udwBlockNum,
          [&m](cJSON *e, const tagTALVEXIPMBlockInfo &block) { addBlock(m, e, block); });
}

}  // namespace

int32_t CIPMZEZE::packageProgramInfo(cJSON *pJsProgramInfo,
                                     const tagTALVEXIPMProgramInfo *pstProgramInfo) {
  if (pJsProgramInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pJsProgramInfo : %p", static_cast<void *>(pJsProgramInfo));
    return kZezeInvalidParam;
  }
  if (pstProgramInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pstProgramInfo : %p", static_cast<const void *>(pstProgramInfo));
    return kZezeInvalidParam;
  }
  zezeWriteFields(pJsProgramInfo, kProgram, pstProgramInfo);
  const tagTALVEXIPMProgramPageInfo *pages = pstProgramInfo->pstProgramPageList;
  const Count pageNum{pages != nullptr ? pstProgramInfo->udwProgramPageNum : 0};
  cJSON *content = zezeAddObject(pJsProgramInfo, "ContentInfo");
  zezeWriteFields(content, kPageNum, &pageNum);
  addList(content, "ProgramPageList", pages, pageNum.num,
          [this](cJSON *e, const tagTALVEXIPMProgramPageInfo &page) { addPage(*this, e, page); });
  return 0;
}

// ---- readers: the family's names for the form's readers ----

int32_t CIPMZEZE::parseFontInfo(const cJSON *pJsFontInfo, tagTALVEXIPMFontInfo *pstFontInfo) {
  return ipmParseFontInfo(pJsFontInfo, pstFontInfo);
}

int32_t CIPMZEZE::parseBorderInfo(const cJSON *pJsBorderInfo,
                                  tagTALVEXIPMBorderInfo *pstBorderInfo) {
  return ipmParseBorderInfo(pJsBorderInfo, pstBorderInfo);
}

int32_t CIPMZEZE::parseAnalogClockScaleInfo(const cJSON *pJsAnalogClockScaleInfo,
                                            tagTALVEXIPMAnalogClockScaleInfo *pstScaleInfo) {
  return ipmParseAnalogClockScaleInfo(pJsAnalogClockScaleInfo, pstScaleInfo);
}

int32_t CIPMZEZE::parseAnalogClockHandleInfo(const cJSON *pJsAnalogClockHandleInfo,
                                             tagTALVEXIPMAnalogClockHandleInfo *pstHandleInfo) {
  return ipmParseAnalogClockHandleInfo(pJsAnalogClockHandleInfo, pstHandleInfo);
}

int32_t CIPMZEZE::parseDatabaseDisplay(const cJSON *pJsDatabaseDisplay,
                                       tagTALVEXIPMDatabaseDisplay *pstIPMDataBaseDisplay) {
  return ipmParseDatabaseDisplay(pJsDatabaseDisplay, pstIPMDataBaseDisplay);
}

int32_t CIPMZEZE::getAreaContentItem(const cJSON *pJsAreaContentItem,
                                     tagTALVEXIPMAreaContentItem *pstAreaContentItem) {
  return ipmGetAreaContentItem(pJsAreaContentItem, pstAreaContentItem);
}

std::span<const ZezeNamedTable> zezeTablesOfIpmZezeProgramFormat() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kBackground", &kBackground},
      {"kPoint", &kPoint},
      {"kEffect", &kEffect},
      {"kFont", &kFont},
      {"kBorder", &kBorder},
      {"kScale", &kScale},
      {"kHand", &kHand},
      {"kCell", &kCell},
      {"kTitle", &kTitle},
      {"kHeader", &kHeader},
      {"kField", &kField},
      {"kSpecial", &kSpecial},
      {"kTableTitle", &kTableTitle},
      {"kTableCells", &kTableCells},
      {"kTableTail", &kTableTail},
      {"kDatabaseDisplay", &kDatabaseDisplay},
      {"kCharacter", &kCharacter},
      {"kDigital", &kDigital},
      {"kAnalog", &kAnalog},
      {"kClock", &kClock},
      {"kPlayEffect", &kPlayEffect},
      {"kItem", &kItem},
      {"kArea", &kArea},
      {"kBlock", &kBlock},
      {"kPageBasic", &kPageBasic},
      {"kBlockNum", &kBlockNum},
      {"kThumb", &kThumb},
      {"kResolution", &kResolution},
      {"kBasic", &kBasic},
      {"kProgram", &kProgram},
      {"kPageNum", &kPageNum},
  };
  return kAll;
}

}  // namespace ns_RirIRE
