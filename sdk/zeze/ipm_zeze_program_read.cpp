// Publishing family: the readers of the program form's pieces (fonts,
// borders, clock scales and hands, content items, table displays) and of a
// program's pages, on their own so that they can be tried on any bytes. The
// arrays they hand out are sized by the elements a reply holds and belong to
// the caller (releaseIPMRecord). The form's tables, which the writer shares,
// are kept here (ipm_zeze_program_tables.h).
#include "sdk/zeze/ipm_zeze_program_read.h"

#include <cstring>

#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/ipm_zeze_program_tables.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

const cJSON *member(const cJSON *obj, const char *name) {
  const cJSON *item = zezeMember(obj, name);
  return cJSON_IsObject(item) ? item : nullptr;
}

// The elements of `array` to read for a reply count of `count`: never more
// than the array holds, so that what is allocated follows what came.
uint32_t present(const cJSON *array, uint32_t count) {
  const uint32_t size = arrayLength(array);
  return count < size ? count : size;
}

}  // namespace

// The form's tables (ipm_zeze_program_tables.h).
namespace ipm_program {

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

constexpr ZezeField kPageNumFields[] = {ZEZE_FIELD(Count, num, "ProgramPageNum", UInt32)};
constexpr ZezeTable kPageNum{kPageNumFields, sizeof(Count)};

}  // namespace ipm_program

using namespace ipm_program;

namespace {

// The readers' own: a page with its thumbnail's size, which the writer
// takes from the thumbnail itself.
constexpr ZezeField kPageThumbSizeFields[] = {
    ZEZE_FIELD(Page, udwProgramPageThumbSize, "ProgramPageThumbSize", UInt32),
};
constexpr ZezeTable kPageThumbSize{kPageThumbSizeFields, sizeof(Page)};
constexpr ZezeField kPageFields[] = {
    ZEZE_INLINE(Page, "PageBasicInfo", kPageBasic),
    ZEZE_INLINE(Page, "PageBasicInfo", kPageThumbSize),
};
constexpr ZezeTable kPage{kPageFields, sizeof(Page)};

}  // namespace

int32_t ipmParseFontInfo(const cJSON *pJsFontInfo, tagTALVEXIPMFontInfo *pstFontInfo) {
  if (pJsFontInfo == nullptr || pstFontInfo == nullptr) {
    SDK_LOG_AS(4, "parseFontInfo", "Invalid param, pJsFontInfo : %p",
               static_cast<const void *>(pJsFontInfo));
    return kZezeInvalidParam;
  }
  zezeRead(pJsFontInfo, kFont, *pstFontInfo);
  return 0;
}

int32_t ipmParseBorderInfo(const cJSON *pJsBorderInfo, tagTALVEXIPMBorderInfo *pstBorderInfo) {
  if (pJsBorderInfo == nullptr || pstBorderInfo == nullptr) {
    SDK_LOG_AS(4, "parseBorderInfo", "Invalid param, pJsBorderInfo : %p",
               static_cast<const void *>(pJsBorderInfo));
    return kZezeInvalidParam;
  }
  zezeRead(pJsBorderInfo, kBorder, *pstBorderInfo);
  return 0;
}

int32_t ipmParseAnalogClockScaleInfo(const cJSON *pJsAnalogClockScaleInfo,
                                     tagTALVEXIPMAnalogClockScaleInfo *pstScaleInfo) {
  if (pJsAnalogClockScaleInfo == nullptr || pstScaleInfo == nullptr) {
    SDK_LOG_AS(4, "parseAnalogClockScaleInfo", "Invalid param, pJsAnalogClockScaleInfo : %p",
               static_cast<const void *>(pJsAnalogClockScaleInfo));
    return kZezeInvalidParam;
  }
  zezeRead(pJsAnalogClockScaleInfo, kScale, *pstScaleInfo);
  return 0;
}

int32_t ipmParseAnalogClockHandleInfo(const cJSON *pJsAnalogClockHandleInfo,
                                      tagTALVEXIPMAnalogClockHandleInfo *pstHandleInfo) {
  if (pJsAnalogClockHandleInfo == nullptr || pstHandleInfo == nullptr) {
    SDK_LOG_AS(4, "parseAnalogClockHandleInfo", "Invalid param, pJsAnalogClockHandleInfo : %p",
               static_cast<const void *>(pJsAnalogClockHandleInfo));
    return kZezeInvalidParam;
  }
  zezeRead(pJsAnalogClockHandleInfo, kHand, *pstHandleInfo);
  return 0;
}

namespace {

void readTableStyle(const cJSON *e, tagTALVEXIPMTableDisplayStyle &t) {
  // A reply's "DisplayDuration" is read back too, though only requests are
  // known to carry it.
  zezeRead(e, kTableTitle, t);
  zezeRead(e, kTableCells, t);
  zezeRead(e, kTableTail, t);
  if (const cJSON *header = member(e, "TableHeaderDisplayStyle")) {
    tagTALVEXIPMTableHeaderDisplayStyle &h = t.stTableHeaderDisplayStyle;
    zezeRead(header, kHeader, h);
    const cJSON *fields = zezeMember(header, "FieldDisplayStyleList");
    if (cJSON_IsArray(fields)) {
      h.udwFieldNum = present(fields, h.udwFieldNum);
      if (h.udwFieldNum != 0)
        h.pstFieldDisplayStyleList = new tagTALVEXIPMFieldDisplayStyle[h.udwFieldNum]();
      zezeReadArray(fields, kField, h.pstFieldDisplayStyleList, h.udwFieldNum);
    } else {
      h.udwFieldNum = 0;
    }
  }
  const cJSON *cells = zezeMember(e, "SpecialCellDisplayStyleList");
  if (cJSON_IsArray(cells)) {
    t.udwSpecialCellDisplayStyleNum = present(cells, t.udwSpecialCellDisplayStyleNum);
    if (t.udwSpecialCellDisplayStyleNum != 0)
      t.pstSpecialCellDisplayStyleList =
          new tagTALVEXIPMSpecialCellDisplayStyle[t.udwSpecialCellDisplayStyleNum]();
    zezeReadArray(cells, kSpecial, t.pstSpecialCellDisplayStyleList,
                  t.udwSpecialCellDisplayStyleNum);
  } else {
    t.udwSpecialCellDisplayStyleNum = 0;
  }
}

}  // namespace

int32_t ipmParseDatabaseDisplay(const cJSON *pJsDatabaseDisplay,
                                tagTALVEXIPMDatabaseDisplay *pstIPMDataBaseDisplay) {
  if (pJsDatabaseDisplay == nullptr) {
    SDK_LOG_AS(4, "parseDatabaseDisplay", "Invalid param, pJsDatabaseDisplay : %p",
               static_cast<const void *>(pJsDatabaseDisplay));
    return kZezeInvalidParam;
  }
  if (pstIPMDataBaseDisplay == nullptr) {
    SDK_LOG_AS(4, "parseDatabaseDisplay", "Invalid param, pstIPMDataBaseDisplay : %p",
               static_cast<void *>(pstIPMDataBaseDisplay));
    return kZezeInvalidParam;
  }
  tagTALVEXIPMDatabaseDisplay &d = *pstIPMDataBaseDisplay;
  zezeRead(pJsDatabaseDisplay, kDatabaseDisplay, d);
  const cJSON *tables = zezeMember(pJsDatabaseDisplay, "TableDisplayStyleList");
  if (!cJSON_IsArray(tables)) {
    d.udwTableNum = 0;
    return 0;
  }
  d.udwTableNum = present(tables, d.udwTableNum);
  if (d.udwTableNum != 0)
    d.pstTableDisplayStyleList = new tagTALVEXIPMTableDisplayStyle[d.udwTableNum]();
  uint32_t i = 0;
  for (const cJSON *e = tables->child; e != nullptr && i < d.udwTableNum; e = e->next, ++i)
    readTableStyle(e, d.pstTableDisplayStyleList[i]);
  return 0;
}

int32_t ipmGetAreaContentItem(const cJSON *pJsAreaContentItem,
                              tagTALVEXIPMAreaContentItem *pstAreaContentItem) {
  if (pJsAreaContentItem == nullptr) {
    SDK_LOG_AS(4, "getAreaContentItem", "Invalid param, pJsAreaContentItem : %p",
               static_cast<const void *>(pJsAreaContentItem));
    return kZezeInvalidParam;
  }
  if (pstAreaContentItem == nullptr) {
    SDK_LOG_AS(4, "getAreaContentItem", "Invalid param, pstAreaContentItem : %p",
               static_cast<void *>(pstAreaContentItem));
    return kZezeInvalidParam;
  }
  const cJSON *obj = pJsAreaContentItem;
  tagTALVEXIPMAreaContentItem &it = *pstAreaContentItem;
  zezeRead(obj, kItem, it);
  if (const cJSON *table = member(obj, "DatabaseDisplayStyle"))
    ipmParseDatabaseDisplay(table, &it.stDatabaseDisplayStyle);
  return 0;
}

namespace {

void readBlock(const cJSON *e, tagTALVEXIPMBlockInfo &block) {
  zezeRead(e, kBlock, block);
  const cJSON *items = zezeMember(e, "AreaContentItemList");
  const uint32_t n = cJSON_IsArray(items) ? present(items, block.udwAreaContentItemNum) : 0;
  block.udwAreaContentItemNum = n;
  if (n == 0) return;
  block.pstAreaContentItemList = new tagTALVEXIPMAreaContentItem[n]();
  uint32_t k = 0;
  for (const cJSON *item = items->child; item != nullptr && k < n; item = item->next, ++k)
    ipmGetAreaContentItem(item, &block.pstAreaContentItemList[k]);
}

void readPage(const cJSON *e, tagTALVEXIPMProgramPageInfo &page) {
  zezeRead(e, kPage, page);
  const cJSON *content = member(e, "PageContentInfo");
  if (content == nullptr) return;
  zezeRead(content, kBlockNum, page);
  const cJSON *blocks = zezeMember(content, "BlockList");
  const uint32_t n = cJSON_IsArray(blocks) ? present(blocks, page.udwBlockNum) : 0;
  page.udwBlockNum = n;
  if (n == 0) return;
  page.pstBlockList = new tagTALVEXIPMBlockInfo[n]();
  uint32_t j = 0;
  for (const cJSON *block = blocks->child; block != nullptr && j < n; block = block->next, ++j)
    readBlock(block, page.pstBlockList[j]);
}

}  // namespace

void ipmReadProgramPages(const cJSON *data, std::list<tagTALVEXIPMProgramPageInfo> &out) {
  if (data == nullptr) return;
  Count pages{};
  zezeRead(data, kPageNum, pages);
  uint32_t count = pages.num;
  const cJSON *list = zezeMember(data, "ProgramPageList");
  if (count == 0 || !cJSON_IsArray(list)) return;
  count = present(list, count);
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < count; e = e->next, ++i) {
    tagTALVEXIPMProgramPageInfo page{};
    readPage(e, page);
    out.push_back(page);
  }
}

std::span<const ZezeNamedTable> zezeTablesOfIpmZezeProgramRead() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kFont", &kFont},
      {"kBorder", &kBorder},
      {"kScale", &kScale},
      {"kHand", &kHand},
      {"kBackground", &kBackground},
      {"kEffect", &kEffect},
      {"kPoint", &kPoint},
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
      {"kPageNum", &kPageNum},
      {"kPageThumbSize", &kPageThumbSize},
      {"kPage", &kPage},
  };
  return kAll;
}

}  // namespace ns_RirIRE
