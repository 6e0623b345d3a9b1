// Publishing family: the readers of the program form's pieces (fonts,
// borders, clock scales and hands, content items, table displays) and of a
// program's pages, on their own so that they can be tried on any bytes. The
// arrays they hand out are sized by the elements a reply holds and belong to
// the caller (releaseIPMRecord).
#include "sdk/zeze/ipm_zeze_program_read.h"

#include <cstring>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {
namespace {

template <size_t N>
void readText(const cJSON *obj, const char *name, char (&field)[N]) {
  GetString(obj, name, field, static_cast<int>(N));
}

const cJSON *member(const cJSON *obj, const char *name) {
  const cJSON *item = cJSON_GetObjectItem(obj, name);
  return cJSON_IsObject(item) ? item : nullptr;
}

void readBackground(const cJSON *parent, tagTALVEXIPMBackground &background) {
  const cJSON *obj = member(parent, "Background");
  if (obj == nullptr) return;
  GetUINT32(obj, "Transparency", background.udwTransparency);
  GetUINT32(obj, "Color", background.udwColor);
}

void readEffect(const cJSON *parent, const char *name, tagTALVEXIPMEffect &effect) {
  const cJSON *obj = member(parent, name);
  if (obj == nullptr) return;
  GetUINT32(obj, "EffectType", effect.udwEffectType);
  GetUINT32(obj, "EffectTime", effect.udwEffectTime);
  GetUINT32(obj, "IsTran", effect.udwIsTran);
}

// The elements of `array` to read for a reply count of `count`: never more
// than the array holds, so that what is allocated follows what came.
uint32_t present(const cJSON *array, uint32_t count) {
  const uint32_t size = static_cast<uint32_t>(cJSON_GetArraySize(array));
  return count < size ? count : size;
}

void readPoint(const cJSON *parent, const char *name, tagTALVEXIPMPoint &point) {
  const cJSON *obj = member(parent, name);
  if (obj == nullptr) return;
  GetUINT32(obj, "X", point.udwX);
  GetUINT32(obj, "Y", point.udwY);
}

}  // namespace

int32_t ipmParseFontInfo(const cJSON *pJsFontInfo, tagTALVEXIPMFontInfo *pstFontInfo) {
  if (pJsFontInfo == nullptr || pstFontInfo == nullptr) {
    SDK_LOG_AS(4, "parseFontInfo", "Invalid param, pJsFontInfo : %p",
               static_cast<const void *>(pJsFontInfo));
    return kZezeInvalidParam;
  }
  tagTALVEXIPMFontInfo &f = *pstFontInfo;
  GetUINT32(pJsFontInfo, "Font", f.udwFont);
  GetUINT32(pJsFontInfo, "Size", f.udwSize);
  GetUINT32(pJsFontInfo, "ReferFontSize", f.udwReferFontSize);
  GetUINT32(pJsFontInfo, "Gap", f.udwGap);
  GetUINT32(pJsFontInfo, "Color", f.udwColor);
  GetUINT32(pJsFontInfo, "ReferFontGap", f.udwReferFontGap);
  GetUINT32(pJsFontInfo, "LeftRightAlignment", f.udwLeftRightAlignment);
  GetUINT32(pJsFontInfo, "UpDownAlignment", f.udwUpDownAlignment);
  GetUINT32(pJsFontInfo, "ScrollType", f.udwScrollType);
  GetUINT32(pJsFontInfo, "ScrollSpeed", f.udwScrollSpeed);
  GetUINT32(pJsFontInfo, "LineSpace", f.udwLineSpace);
  GetBool(pJsFontInfo, "Bold", f.bBold);
  GetBool(pJsFontInfo, "Slope", f.bSlope);
  GetBool(pJsFontInfo, "Underline", f.bUnderline);
  return 0;
}

int32_t ipmParseBorderInfo(const cJSON *pJsBorderInfo, tagTALVEXIPMBorderInfo *pstBorderInfo) {
  if (pJsBorderInfo == nullptr || pstBorderInfo == nullptr) {
    SDK_LOG_AS(4, "parseBorderInfo", "Invalid param, pJsBorderInfo : %p",
               static_cast<const void *>(pJsBorderInfo));
    return kZezeInvalidParam;
  }
  GetUINT32(pJsBorderInfo, "Type", pstBorderInfo->udwType);
  GetUINT32(pJsBorderInfo, "Color", pstBorderInfo->udwColor);
  GetUINT32(pJsBorderInfo, "Width", pstBorderInfo->udwWidth);
  return 0;
}

int32_t ipmParseAnalogClockScaleInfo(const cJSON *pJsAnalogClockScaleInfo,
                                     tagTALVEXIPMAnalogClockScaleInfo *pstScaleInfo) {
  if (pJsAnalogClockScaleInfo == nullptr || pstScaleInfo == nullptr) {
    SDK_LOG_AS(4, "parseAnalogClockScaleInfo", "Invalid param, pJsAnalogClockScaleInfo : %p",
               static_cast<const void *>(pJsAnalogClockScaleInfo));
    return kZezeInvalidParam;
  }
  GetBool(pJsAnalogClockScaleInfo, "Enabled", pstScaleInfo->bEnabled);
  GetUINT32(pJsAnalogClockScaleInfo, "Type", pstScaleInfo->udwType);
  GetUINT32(pJsAnalogClockScaleInfo, "Thickness", pstScaleInfo->udwThickness);
  GetUINT32(pJsAnalogClockScaleInfo, "Color", pstScaleInfo->udwColor);
  return 0;
}

int32_t ipmParseAnalogClockHandleInfo(const cJSON *pJsAnalogClockHandleInfo,
                                      tagTALVEXIPMAnalogClockHandleInfo *pstHandleInfo) {
  if (pJsAnalogClockHandleInfo == nullptr || pstHandleInfo == nullptr) {
    SDK_LOG_AS(4, "parseAnalogClockHandleInfo", "Invalid param, pJsAnalogClockHandleInfo : %p",
               static_cast<const void *>(pJsAnalogClockHandleInfo));
    return kZezeInvalidParam;
  }
  GetBool(pJsAnalogClockHandleInfo, "Enabled", pstHandleInfo->bEnabled);
  GetUINT32(pJsAnalogClockHandleInfo, "Color", pstHandleInfo->udwColor);
  return 0;
}

namespace {

void readCellStyle(const cJSON *obj, tagTALVEXIPMCellDisplayStyle &cell) {
  GetUINT32(obj, "CellWidth", cell.udwCellWidth);
  GetUINT32(obj, "CellHeight", cell.udwCellHeight);
  if (const cJSON *font = member(obj, "FontInfo")) ipmParseFontInfo(font, &cell.stFontInfo);
  readBackground(obj, cell.stBackground);
}

void readTableStyle(const cJSON *e, tagTALVEXIPMTableDisplayStyle &t) {
  if (const cJSON *title = member(e, "TableTitleDisplayStyle")) {
    GetUINT32(title, "Enabled", t.stTableTitleDisplayStyle.udwEnabled);
    readText(title, "TableTitle", t.stTableTitleDisplayStyle.szTableTitle);
    if (const cJSON *font = member(title, "FontInfo"))
      ipmParseFontInfo(font, &t.stTableTitleDisplayStyle.stFontInfo);
    readBackground(title, t.stTableTitleDisplayStyle.stBackground);
  }
  if (const cJSON *header = member(e, "TableHeaderDisplayStyle")) {
    tagTALVEXIPMTableHeaderDisplayStyle &h = t.stTableHeaderDisplayStyle;
    GetBool(header, "Display", h.bDisplay);
    GetUINT32(header, "FieldNum", h.udwFieldNum);
    const cJSON *fields = cJSON_GetObjectItem(header, "FieldDisplayStyleList");
    if (cJSON_IsArray(fields)) {
      h.udwFieldNum = present(fields, h.udwFieldNum);
      if (h.udwFieldNum != 0)
        h.pstFieldDisplayStyleList = new tagTALVEXIPMFieldDisplayStyle[h.udwFieldNum]();
      uint32_t i = 0;
      for (const cJSON *f = fields->child; f != nullptr && i < h.udwFieldNum; f = f->next, ++i) {
        tagTALVEXIPMFieldDisplayStyle &field = h.pstFieldDisplayStyleList[i];
        readText(f, "FieldName", field.szFieldName);
        GetBool(f, "Display", field.bDisplay);
        readText(f, "Alias", field.szAlias);
      }
    } else {
      h.udwFieldNum = 0;
    }
  }
  if (const cJSON *border = member(e, "BorderInfo")) ipmParseBorderInfo(border, &t.stBorderInfo);
  if (const cJSON *cell = member(e, "CommonCellDisplayStyle"))
    readCellStyle(cell, t.stCommonCellDisplayStyle);
  GetUINT32(e, "SpecialCellDisplayStyleNum", t.udwSpecialCellDisplayStyleNum);
  const cJSON *cells = cJSON_GetObjectItem(e, "SpecialCellDisplayStyleList");
  if (cJSON_IsArray(cells)) {
    t.udwSpecialCellDisplayStyleNum = present(cells, t.udwSpecialCellDisplayStyleNum);
    if (t.udwSpecialCellDisplayStyleNum != 0)
      t.pstSpecialCellDisplayStyleList =
          new tagTALVEXIPMSpecialCellDisplayStyle[t.udwSpecialCellDisplayStyleNum]();
    uint32_t i = 0;
    for (const cJSON *c = cells->child; c != nullptr && i < t.udwSpecialCellDisplayStyleNum;
         c = c->next, ++i) {
      tagTALVEXIPMSpecialCellDisplayStyle &special = t.pstSpecialCellDisplayStyleList[i];
      readText(c, "FieldName", special.szFieldName);
      GetUINT32(c, "RowID", special.udwRowID);
      if (const cJSON *style = member(c, "CellDisplayStyle"))
        readCellStyle(style, special.stCellDisplayStyle);
    }
  } else {
    t.udwSpecialCellDisplayStyleNum = 0;
  }
  GetUINT32(e, "DisplayCount", t.udwDisplayCount);
  readText(e, "Command", t.szCommand);
  // Requests carry it; a server that answers it too gets it read back.
  GetUINT32(e, "DisplayDuration", t.udwDisplayDuration);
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
  GetUINT32(pJsDatabaseDisplay, "ID", d.udwID);
  GetUINT32(pJsDatabaseDisplay, "TotalPlayTime", d.udwTotalPlayTime);
  GetUINT32(pJsDatabaseDisplay, "PagePlayTime", d.udwPagePlayTime);
  GetUINT32(pJsDatabaseDisplay, "RefreshInterval", d.udwRefreshInterval);
  GetUINT32(pJsDatabaseDisplay, "Transparency", d.udwTransparency);
  GetUINT32(pJsDatabaseDisplay, "TableNum", d.udwTableNum);
  const cJSON *tables = cJSON_GetObjectItem(pJsDatabaseDisplay, "TableDisplayStyleList");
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
  GetUINT32(obj, "Type", it.udwType);
  GetUINT32(obj, "PlayTime", it.udwPlayTime);
  GetUINT32(obj, "MediaMaterialID", it.udwMediaMaterialID);
  readText(obj, "PreviewPath", it.szPreviewPath);
  readText(obj, "ThumbPath", it.szThumbPath);
  readText(obj, "URL", it.szURL);

  if (const cJSON *text = member(obj, "CharacterDisplayStyle")) {
    tagTALVEXIPMCharacterDisplayStyle &c = it.stCharacterDisplayStyle;
    readText(text, "Content", c.szContent);
    readBackground(text, c.stBackground);
    if (const cJSON *font = member(text, "FontInfo")) ipmParseFontInfo(font, &c.stFontInfo);
  }
  if (const cJSON *clock = member(obj, "ClockStyle")) {
    tagTALVEXIPMClockStyle &k = it.stClockStyle;
    GetUINT32(clock, "DisplayTimeZone", k.udwDisplayTimeZone);
    readText(clock, "TimeZone", k.szTimeZone);
    GetUINT32(clock, "Language", k.udwLanguage);
    GetUINT32(clock, "ClockType", k.udwClockType);
    if (const cJSON *digital = member(clock, "DigitalClock")) {
      tagTALVEXIPMDigitalClock &dc = k.stDigitalClock;
      readText(digital, "DatetimeDisplayInfo", dc.szDatetimeDisplayInfo);
      GetUINT32(digital, "DateStyle", dc.udwDateStyle);
      GetUINT32(digital, "TimeFormat", dc.udwTimeFormat);
      GetUINT32(digital, "ShowMeridiem", dc.udwShowMeridiem);
      GetBool(digital, "MultiLineMode", dc.bMultiLineMode);
      if (const cJSON *font = member(digital, "FontInfo")) ipmParseFontInfo(font, &dc.stFontInfo);
    }
    if (const cJSON *analog = member(clock, "AnalogClock")) {
      tagTALVEXIPMAnalogClock &a = k.stAnalogClock;
      GetUINT32(analog, "Shape", a.udwShape);
      GetBool(analog, "ShowDate", a.bShowDate);
      if (const cJSON *s = member(analog, "HourScaleInfo"))
        ipmParseAnalogClockScaleInfo(s, &a.stHourScaleInfo);
      if (const cJSON *s = member(analog, "MinuteScaleInfo"))
        ipmParseAnalogClockScaleInfo(s, &a.stMinuteScaleInfo);
      if (const cJSON *h = member(analog, "HourHandInfo"))
        ipmParseAnalogClockHandleInfo(h, &a.stHourHandInfo);
      if (const cJSON *h = member(analog, "MinuteHandInfo"))
        ipmParseAnalogClockHandleInfo(h, &a.stMinuteHandInfo);
      if (const cJSON *h = member(analog, "SecondHandInfo"))
        ipmParseAnalogClockHandleInfo(h, &a.stSecondHandInfo);
    }
  }
  if (const cJSON *effect = member(obj, "PlayEffect")) {
    readEffect(effect, "InEffect", it.stPlayEffect.stInEffect);
    readEffect(effect, "OutEffect", it.stPlayEffect.stOutEffect);
    GetUINT32(effect, "Duration", it.stPlayEffect.udwDuration);
    GetUINT32(effect, "DisplayMode", it.stPlayEffect.udwDisplayMode);
  }
  if (const cJSON *table = member(obj, "DatabaseDisplayStyle"))
    ipmParseDatabaseDisplay(table, &it.stDatabaseDisplayStyle);
  return 0;
}

namespace {

void readBlock(const cJSON *e, tagTALVEXIPMBlockInfo &block) {
  GetUINT32(e, "BlockID", block.udwBlockID);
  GetUINT32(e, "Reuse", block.udwReuse);
  GetUINT32(e, "SyncPlay", block.udwSyncPlay);
  if (const cJSON *area = member(e, "AreaInfo")) {
    readPoint(area, "TopLeft", block.stAreaInfo.stTopLeft);
    readPoint(area, "BottomRight", block.stAreaInfo.stBottomRight);
  }
  if (const cJSON *border = member(e, "BorderInfo"))
    ipmParseBorderInfo(border, &block.stBorderInfo);
  GetUINT32(e, "AreaContentItemNum", block.udwAreaContentItemNum);
  const cJSON *items = cJSON_GetObjectItem(e, "AreaContentItemList");
  const uint32_t n = cJSON_IsArray(items) ? present(items, block.udwAreaContentItemNum) : 0;
  block.udwAreaContentItemNum = n;
  if (n == 0) return;
  block.pstAreaContentItemList = new tagTALVEXIPMAreaContentItem[n]();
  uint32_t k = 0;
  for (const cJSON *item = items->child; item != nullptr && k < n; item = item->next, ++k)
    ipmGetAreaContentItem(item, &block.pstAreaContentItemList[k]);
}

void readPage(const cJSON *e, tagTALVEXIPMProgramPageInfo &page) {
  if (const cJSON *basic = member(e, "PageBasicInfo")) {
    GetUINT32(basic, "ProgramPageID", page.udwProgramPageID);
    GetUINT32(basic, "SeqNum", page.udwSeqNum);
    GetUINT32(basic, "PlayTimeType", page.udwPlayTimeType);
    GetUINT32(basic, "PlayTimeLength", page.udwPlayTimeLength);
    GetUINT32(basic, "ProgramPageThumbSize", page.udwProgramPageThumbSize);
    readText(basic, "ThumbnailPath", page.szThumbnailPath);
  }
  const cJSON *content = member(e, "PageContentInfo");
  if (content == nullptr) return;
  uint32_t count = 0;
  GetUINT32(content, "BlockNum", count);
  const cJSON *blocks = cJSON_GetObjectItem(content, "BlockList");
  const uint32_t n = cJSON_IsArray(blocks) ? present(blocks, count) : 0;
  page.udwBlockNum = n;
  if (n == 0) return;
  page.pstBlockList = new tagTALVEXIPMBlockInfo[n]();
  uint32_t j = 0;
  for (const cJSON *block = blocks->child; block != nullptr && j < n; block = block->next, ++j)
    readBlock(block, page.pstBlockList[j]);
}

}  // namespace

void ipmReadProgramPages(const cJSON *data, std::list<tagTALVEXIPMProgramPageInfo> &pages) {
  if (data == nullptr) return;
  uint32_t count = 0;
  GetUINT32(data, "ProgramPageNum", count);
  const cJSON *list = cJSON_GetObjectItem(data, "ProgramPageList");
  if (count == 0 || !cJSON_IsArray(list)) return;
  count = present(list, count);
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < count; e = e->next, ++i) {
    tagTALVEXIPMProgramPageInfo page{};
    readPage(e, page);
    pages.push_back(page);
  }
}

}  // namespace ns_RirIRE
