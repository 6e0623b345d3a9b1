// Publishing family: the one JSON form of a program (pages, blocks, content
// items with their text, clock, effect and table styles) written from the
// program records; the family's readers of its pieces.

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/zeze/ipm_zeze_program_read.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/ipm_zeze_program_tables.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

// The form's tables, kept with its readers (ipm_zeze_program_tables.h).
using namespace ipm_program;

namespace {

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
      {"kThumb", &kThumb},
      {"kResolution", &kResolution},
      {"kBasic", &kBasic},
      {"kProgram", &kProgram},
  };
  return kAll;
}

}  // namespace ns_RirIRE
