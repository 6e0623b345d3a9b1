// Publishing family: the one JSON form of a program (pages, blocks, content
// items with their text, clock, effect and table styles) written from the
// program records; the family's readers of its pieces.
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/ipm_zeze_program_read.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {
namespace {

// A flag goes out as its lowest bit.
void addFlag(cJSON *obj, const char *name, uint8_t flag) {
  cJSON_AddNumberToObject(obj, name, flag & 1);
}

void addNumber(cJSON *obj, const char *name, uint32_t value) {
  cJSON_AddNumberToObject(obj, name, value);
}

// A text of the record, never read past its field.
template <size_t N>
void addText(cJSON *obj, const char *name, const char (&text)[N]) {
  cJSON_AddStringToObject(obj, name, std::string(text, strnlen(text, N)).c_str());
}

cJSON *addObject(cJSON *parent, const char *name) {
  cJSON *obj = cJSON_CreateObject();
  cJSON_AddItemToObject(parent, name, obj);
  return obj;
}

void addBackground(cJSON *parent, const tagTALVEXIPMBackground &background) {
  cJSON *obj = addObject(parent, "Background");
  addNumber(obj, "Transparency", background.udwTransparency);
  addNumber(obj, "Color", background.udwColor);
}

void addPoint(cJSON *parent, const char *name, const tagTALVEXIPMPoint &point) {
  cJSON *obj = addObject(parent, name);
  addNumber(obj, "X", point.udwX);
  addNumber(obj, "Y", point.udwY);
}

void addEffect(cJSON *parent, const char *name, const tagTALVEXIPMEffect &effect) {
  cJSON *obj = addObject(parent, name);
  addNumber(obj, "EffectType", effect.udwEffectType);
  addNumber(obj, "EffectTime", effect.udwEffectTime);
  addNumber(obj, "IsTran", effect.udwIsTran);
}

}  // namespace

// ---- writers ----

int32_t CIPMZEZE::packageFontInfo(cJSON *pJsFontInfo, const tagTALVEXIPMFontInfo *pstFontInfo) {
  if (pJsFontInfo == nullptr || pstFontInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pJsFontInfo : %p", static_cast<void *>(pJsFontInfo));
    return kZezeInvalidParam;
  }
  const tagTALVEXIPMFontInfo &f = *pstFontInfo;
  addNumber(pJsFontInfo, "Font", f.udwFont);
  addNumber(pJsFontInfo, "Size", f.udwSize);
  addNumber(pJsFontInfo, "ReferFontSize", f.udwReferFontSize);
  addNumber(pJsFontInfo, "Gap", f.udwGap);
  addNumber(pJsFontInfo, "ReferFontGap", f.udwReferFontGap);
  addNumber(pJsFontInfo, "Color", f.udwColor);
  addNumber(pJsFontInfo, "LeftRightAlignment", f.udwLeftRightAlignment);
  addNumber(pJsFontInfo, "UpDownAlignment", f.udwUpDownAlignment);
  addNumber(pJsFontInfo, "ScrollType", f.udwScrollType);
  addNumber(pJsFontInfo, "ScrollSpeed", f.udwScrollSpeed);
  addNumber(pJsFontInfo, "LineSpace", f.udwLineSpace);
  addFlag(pJsFontInfo, "Bold", f.bBold);
  addFlag(pJsFontInfo, "Slope", f.bSlope);
  addFlag(pJsFontInfo, "Underline", f.bUnderline);
  return 0;
}

int32_t CIPMZEZE::packageBorderInfo(cJSON *pJsBorderInfo,
                                    const tagTALVEXIPMBorderInfo *pstBorderInfo) {
  if (pJsBorderInfo == nullptr || pstBorderInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pJsBorderInfo : %p", static_cast<void *>(pJsBorderInfo));
    return kZezeInvalidParam;
  }
  addNumber(pJsBorderInfo, "Type", pstBorderInfo->udwType);
  addNumber(pJsBorderInfo, "Color", pstBorderInfo->udwColor);
  addNumber(pJsBorderInfo, "Width", pstBorderInfo->udwWidth);
  return 0;
}

int32_t CIPMZEZE::packageAnalogClockScaleStyle(
    cJSON *pJsAnalogClockScaleInfo, const tagTALVEXIPMAnalogClockScaleInfo *pstScaleInfo) {
  if (pJsAnalogClockScaleInfo == nullptr || pstScaleInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pJsAnalogClockScaleInfo : %p",
            static_cast<void *>(pJsAnalogClockScaleInfo));
    return kZezeInvalidParam;
  }
  addFlag(pJsAnalogClockScaleInfo, "Enabled", pstScaleInfo->bEnabled);
  addNumber(pJsAnalogClockScaleInfo, "Type", pstScaleInfo->udwType);
  addNumber(pJsAnalogClockScaleInfo, "Thickness", pstScaleInfo->udwThickness);
  addNumber(pJsAnalogClockScaleInfo, "Color", pstScaleInfo->udwColor);
  return 0;
}

int32_t CIPMZEZE::packageAnalogClockHandleInfo(
    cJSON *pJsAnalogClockHandleInfo, const tagTALVEXIPMAnalogClockHandleInfo *pstHandleInfo) {
  if (pJsAnalogClockHandleInfo == nullptr || pstHandleInfo == nullptr) {
    SDK_LOG(4, "Invalid param, pJsAnalogClockHandleInfo : %p",
            static_cast<void *>(pJsAnalogClockHandleInfo));
    return kZezeInvalidParam;
  }
  addFlag(pJsAnalogClockHandleInfo, "Enabled", pstHandleInfo->bEnabled);
  addNumber(pJsAnalogClockHandleInfo, "Color", pstHandleInfo->udwColor);
  return 0;
}

namespace {

void addCellStyle(CIPMZEZE &m, cJSON *obj, const tagTALVEXIPMCellDisplayStyle &cell) {
  addNumber(obj, "CellWidth", cell.udwCellWidth);
  addNumber(obj, "CellHeight", cell.udwCellHeight);
  m.packageFontInfo(addObject(obj, "FontInfo"), &cell.stFontInfo);
  addBackground(obj, cell.stBackground);
}

void addTableStyle(CIPMZEZE &m, cJSON *obj, const tagTALVEXIPMTableDisplayStyle &t) {
  cJSON *title = addObject(obj, "TableTitleDisplayStyle");
  addNumber(title, "Enabled", t.stTableTitleDisplayStyle.udwEnabled);
  addText(title, "TableTitle", t.stTableTitleDisplayStyle.szTableTitle);
  m.packageFontInfo(addObject(title, "FontInfo"), &t.stTableTitleDisplayStyle.stFontInfo);
  addBackground(title, t.stTableTitleDisplayStyle.stBackground);

  const tagTALVEXIPMTableHeaderDisplayStyle &h = t.stTableHeaderDisplayStyle;
  cJSON *header = addObject(obj, "TableHeaderDisplayStyle");
  addFlag(header, "Display", h.bDisplay);
  addNumber(header, "FieldNum", h.udwFieldNum);
  cJSON *fields = cJSON_AddArrayToObject(header, "FieldDisplayStyleList");
  for (uint32_t i = 0; i < h.udwFieldNum; ++i) {
    cJSON *field = cJSON_CreateObject();
    cJSON_AddItemToArray(fields, field);
    if (h.pstFieldDisplayStyleList == nullptr) continue;
    const tagTALVEXIPMFieldDisplayStyle &f = h.pstFieldDisplayStyleList[i];
    addText(field, "FieldName", f.szFieldName);
    addFlag(field, "Display", f.bDisplay);
    addText(field, "Alias", f.szAlias);
  }

  m.packageBorderInfo(addObject(obj, "BorderInfo"), &t.stBorderInfo);
  addCellStyle(m, addObject(obj, "CommonCellDisplayStyle"), t.stCommonCellDisplayStyle);
  addNumber(obj, "SpecialCellDisplayStyleNum", t.udwSpecialCellDisplayStyleNum);
  cJSON *cells = cJSON_AddArrayToObject(obj, "SpecialCellDisplayStyleList");
  for (uint32_t i = 0; i < t.udwSpecialCellDisplayStyleNum; ++i) {
    cJSON *cell = cJSON_CreateObject();
    cJSON_AddItemToArray(cells, cell);
    if (t.pstSpecialCellDisplayStyleList == nullptr) continue;
    const tagTALVEXIPMSpecialCellDisplayStyle &s = t.pstSpecialCellDisplayStyleList[i];
    addText(cell, "FieldName", s.szFieldName);
    addNumber(cell, "RowID", s.udwRowID);
    addCellStyle(m, addObject(cell, "CellDisplayStyle"), s.stCellDisplayStyle);
  }
  addText(obj, "Command", t.szCommand);
  addNumber(obj, "DisplayCount", t.udwDisplayCount);
  addNumber(obj, "DisplayDuration", t.udwDisplayDuration);
}

}  // namespace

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
  cJSON *obj = pJsDatabaseDisplayStyle;
  addNumber(obj, "ID", d.udwID);
  addNumber(obj, "TotalPlayTime", d.udwTotalPlayTime);
  addNumber(obj, "PagePlayTime", d.udwPagePlayTime);
  addNumber(obj, "RefreshInterval", d.udwRefreshInterval);
  addNumber(obj, "Transparency", d.udwTransparency);
  addNumber(obj, "TableNum", d.udwTableNum);
  cJSON *tables = cJSON_AddArrayToObject(obj, "TableDisplayStyleList");
  for (uint32_t i = 0; i < d.udwTableNum; ++i) {
    cJSON *table = cJSON_CreateObject();
    cJSON_AddItemToArray(tables, table);
    if (d.pstTableDisplayStyleList != nullptr)
      addTableStyle(*this, table, d.pstTableDisplayStyleList[i]);
  }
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
  const tagTALVEXIPMAreaContentItem &it = *pstAreaContentItem;
  cJSON *obj = pJsAreaContentItem;
  addNumber(obj, "Type", it.udwType);
  addNumber(obj, "PlayTime", it.udwPlayTime);
  addNumber(obj, "MediaMaterialID", it.udwMediaMaterialID);
  addText(obj, "PreviewPath", it.szPreviewPath);
  addText(obj, "ThumbPath", it.szThumbPath);
  addText(obj, "URL", it.szURL);

  const tagTALVEXIPMCharacterDisplayStyle &c = it.stCharacterDisplayStyle;
  cJSON *text = addObject(obj, "CharacterDisplayStyle");
  addText(text, "Content", c.szContent);
  addBackground(text, c.stBackground);
  packageFontInfo(addObject(text, "FontInfo"), &c.stFontInfo);

  const tagTALVEXIPMClockStyle &k = it.stClockStyle;
  cJSON *clock = addObject(obj, "ClockStyle");
  addNumber(clock, "DisplayTimeZone", k.udwDisplayTimeZone);
  addText(clock, "TimeZone", k.szTimeZone);
  addNumber(clock, "Language", k.udwLanguage);
  addNumber(clock, "ClockType", k.udwClockType);
  cJSON *digital = addObject(clock, "DigitalClock");
  addText(digital, "DatetimeDisplayInfo", k.stDigitalClock.szDatetimeDisplayInfo);
  addNumber(digital, "DateStyle", k.stDigitalClock.udwDateStyle);
  addNumber(digital, "TimeFormat", k.stDigitalClock.udwTimeFormat);
  addNumber(digital, "ShowMeridiem", k.stDigitalClock.udwShowMeridiem);
  addFlag(digital, "MultiLineMode", k.stDigitalClock.bMultiLineMode);
  packageFontInfo(addObject(digital, "FontInfo"), &k.stDigitalClock.stFontInfo);
  const tagTALVEXIPMAnalogClock &a = k.stAnalogClock;
  cJSON *analog = addObject(clock, "AnalogClock");
  addNumber(analog, "Shape", a.udwShape);
  addFlag(analog, "ShowDate", a.bShowDate);
  packageAnalogClockScaleStyle(addObject(analog, "HourScaleInfo"), &a.stHourScaleInfo);
  packageAnalogClockScaleStyle(addObject(analog, "MinuteScaleInfo"), &a.stMinuteScaleInfo);
  packageAnalogClockHandleInfo(addObject(analog, "HourHandInfo"), &a.stHourHandInfo);
  packageAnalogClockHandleInfo(addObject(analog, "MinuteHandInfo"), &a.stMinuteHandInfo);
  packageAnalogClockHandleInfo(addObject(analog, "SecondHandInfo"), &a.stSecondHandInfo);

  cJSON *effect = addObject(obj, "PlayEffect");
  addNumber(effect, "Duration", it.stPlayEffect.udwDuration);
  addNumber(effect, "DisplayMode", it.stPlayEffect.udwDisplayMode);
  addEffect(effect, "InEffect", it.stPlayEffect.stInEffect);
  addEffect(effect, "OutEffect", it.stPlayEffect.stOutEffect);

  packageDatabaseDisplay(addObject(obj, "DatabaseDisplayStyle"), &it.stDatabaseDisplayStyle);
  return 0;
}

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
  const tagTALVEXIPMProgamBasicInfo &b = pstProgramInfo->stBasicInfo;
  cJSON *basic = addObject(pJsProgramInfo, "BasicInfo");
  addNumber(basic, "ProgramID", b.udwProgramID);
  addText(basic, "ProgramName", b.szProgramName);
  cJSON *resolution = addObject(basic, "Resolution");
  addNumber(resolution, "Width", b.udwWidth);
  addNumber(resolution, "Height", b.udwHeight);
  addNumber(basic, "ProgramSize", b.udwProgramSize);
  addText(basic, "UserName", b.szUserName);
  addNumber(basic, "ProgramType", b.udwProgramType);
  addNumber(basic, "UpdateTime", b.udwUpdateTime);
  addText(basic, "Comments", b.szComments);

  const tagTALVEXIPMProgramPageInfo *pages = pstProgramInfo->pstProgramPageList;
  const uint32_t pageNum = pages != nullptr ? pstProgramInfo->udwProgramPageNum : 0;
  cJSON *content = addObject(pJsProgramInfo, "ContentInfo");
  addNumber(content, "ProgramPageNum", pageNum);
  cJSON *pageList = cJSON_AddArrayToObject(content, "ProgramPageList");
  for (uint32_t p = 0; p < pageNum; ++p) {
    const tagTALVEXIPMProgramPageInfo &page = pages[p];
    cJSON *pageObj = cJSON_CreateObject();
    cJSON_AddItemToArray(pageList, pageObj);
    cJSON *pageBasic = addObject(pageObj, "PageBasicInfo");
    addNumber(pageBasic, "ProgramPageID", page.udwProgramPageID);
    addNumber(pageBasic, "SeqNum", page.udwSeqNum);
    addNumber(pageBasic, "PlayTimeType", page.udwPlayTimeType);
    addNumber(pageBasic, "PlayTimeLength", page.udwPlayTimeLength);
    addText(pageBasic, "ThumbnailPath", page.szThumbnailPath);
    if (page.udwProgramPageThumbSize != 0 && page.pszProgramPageThumb != nullptr) {
      addNumber(pageBasic, "ProgramPageThumbSize", page.udwProgramPageThumbSize);
      cJSON_AddStringToObject(pageBasic, "ProgramPageThumb", page.pszProgramPageThumb);
    } else {
      addNumber(pageBasic, "ProgramPageThumbSize", 0);
    }
    cJSON *pageContent = addObject(pageObj, "PageContentInfo");
    addNumber(pageContent, "BlockNum", page.udwBlockNum);
    cJSON *blocks = cJSON_AddArrayToObject(pageContent, "BlockList");
    for (uint32_t b = 0; b < page.udwBlockNum; ++b) {
      cJSON *blockObj = cJSON_CreateObject();
      cJSON_AddItemToArray(blocks, blockObj);
      if (page.pstBlockList == nullptr) continue;
      const tagTALVEXIPMBlockInfo &block = page.pstBlockList[b];
      addNumber(blockObj, "BlockID", block.udwBlockID);
      addNumber(blockObj, "Reuse", block.udwReuse);
      addNumber(blockObj, "SyncPlay", block.udwSyncPlay);
      cJSON *area = addObject(blockObj, "AreaInfo");
      addPoint(area, "TopLeft", block.stAreaInfo.stTopLeft);
      addPoint(area, "BottomRight", block.stAreaInfo.stBottomRight);
      packageBorderInfo(addObject(blockObj, "BorderInfo"), &block.stBorderInfo);
      addNumber(blockObj, "AreaContentItemNum", block.udwAreaContentItemNum);
      cJSON *items = cJSON_AddArrayToObject(blockObj, "AreaContentItemList");
      for (uint32_t i = 0; i < block.udwAreaContentItemNum; ++i) {
        cJSON *itemObj = cJSON_CreateObject();
        cJSON_AddItemToArray(items, itemObj);
        if (block.pstAreaContentItemList != nullptr)
          packageAreaContentItem(itemObj, &block.pstAreaContentItemList[i]);
      }
    }
  }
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

}  // namespace ns_RirIRE
