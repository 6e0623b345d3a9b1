// The media family's on-screen display: capability, the text style shared
// by all areas, the areas with their items, and the scrolling text.
#include <cstring>
#include <string>

#include "sdk/records/talvex_media_av_records.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

using zeze_av::arrayOf;
using zeze_av::boundedSize;
using zeze_av::readNumberList;
using zeze_av::Reply;

namespace {

// The capability in the order it is read: a missing list ends the read.
using Cap = tagTALVEXOSDCapInfo;
constexpr ZezeField kCapTypesFields[] = {
    ZEZE_FIELD(Cap, bSupportCfg, "IsSupportCfg", Flag),
    ZEZE_FIELD(Cap, udwSupportedOSDContentTypeNum, "SupportedOSDContentTypeNum", UInt32),
};
constexpr ZezeTable kCapTypes{kCapTypesFields, sizeof(Cap)};
constexpr ZezeField kCapTimesFields[] = {
    ZEZE_FIELD(Cap, bSupportFontSizeCfg, "IsSupportFontSizeCfg", Flag),
    ZEZE_FIELD(Cap, bSupportFontColorCfg, "IsSupportFontColorCfg", Flag),
    ZEZE_FIELD(Cap, udwMaxAreaNum, "MaxAreaNum", UInt32),
    ZEZE_FIELD(Cap, udwMaxOSDNum, "MaxOSDNum", UInt32),
    ZEZE_FIELD(Cap, udwMaxPerAreaOSDNum, "MaxPerAreaOSDNum", UInt32),
    ZEZE_FIELD(Cap, udwSupportedTimeFormatNum, "SupportedTimeFormatNum", UInt32),
};
constexpr ZezeTable kCapTimes{kCapTimesFields, sizeof(Cap)};
constexpr ZezeField kCapDatesFields[] = {
    ZEZE_FIELD(Cap, udwSupportedDateFormatNum, "SupportedDateFormatNum", UInt32),
};
constexpr ZezeTable kCapDates{kCapDatesFields, sizeof(Cap)};
constexpr ZezeField kCapFontsFields[] = {
    ZEZE_FIELD(Cap, udwSupportedFontSizeNum, "SupportedFontSizeNum", UInt32),
};
constexpr ZezeTable kCapFonts{kCapFontsFields, sizeof(Cap)};
constexpr ZezeField kCapStylesFields[] = {
    ZEZE_FIELD(Cap, udwSupportedFontStyleNum, "SupportedFontStyleNum", UInt32),
};
constexpr ZezeTable kCapStyles{kCapStylesFields, sizeof(Cap)};

using Style = tagTALVEXOSDContentStyle;
constexpr ZezeField kStyleFields[] = {
    ZEZE_FIELD(Style, udwFontStyle, "FontStyle", UInt32),
    ZEZE_FIELD(Style, udwFontSize, "FontSize", UInt32),
    ZEZE_FIELD(Style, udwColor, "Color", UInt32),
    ZEZE_FIELD(Style, udwDateFormat, "DateFormat", UInt32),
    ZEZE_FIELD(Style, udwTimeFormat, "TimeFormat", UInt32),
    ZEZE_NUMBERS_ALL(Style, audwFontAlignList, "FontAlignList"),
    ZEZE_FIELD(Style, udwMargin, "Margin", UInt32),
};
constexpr ZezeTable kStyle{kStyleFields, sizeof(Style)};

using Item = tagTALVEXOSDContentInfo;
constexpr ZezeField kItemFields[] = {
    ZEZE_FIELD(Item, udwContentType, "ContentType", UInt32),
    ZEZE_FIELD(Item, szValue, "Value", Text),
};
constexpr ZezeTable kItem{kItemFields, sizeof(Item)};

using Area = tagTALVEXOSDContent;
constexpr ZezeField kAreaHeadFields[] = {
    ZEZE_FIELD(Area, udwID, "ID", UInt32),
    ZEZE_FIELD(Area, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Area, udwNum, "Num", UInt32),
};
constexpr ZezeTable kAreaHead{kAreaHeadFields, sizeof(Area)};
constexpr ZezeField kTopLeftFields[] = {
    ZEZE_FIELD(Area, udwTopLeftX, "X", UInt32),
    ZEZE_FIELD(Area, udwTopLeftY, "Y", UInt32),
};
constexpr ZezeTable kTopLeft{kTopLeftFields, sizeof(Area)};
constexpr ZezeField kCornerFields[] = {ZEZE_INLINE(Area, "TopLeft", kTopLeft)};
constexpr ZezeTable kCorner{kCornerFields, sizeof(Area)};
constexpr ZezeField kAreaCornerFields[] = {ZEZE_INLINE(Area, "Area", kCorner)};
constexpr ZezeTable kAreaCorner{kAreaCornerFields, sizeof(Area)};
// An area as it is sent: its items cut to the 8 the record holds.
constexpr ZezeField kAreaSentFields[] = {
    ZEZE_FIELD(Area, udwID, "ID", UInt32),
    ZEZE_FIELD(Area, bEnabled, "Enabled", Flag),
    ZEZE_LIST(Area, astContentInfo, udwNum, "ContentInfo", "Num", kItem),
    ZEZE_INLINE(Area, "Area", kCorner),
};
constexpr ZezeTable kAreaSent{kAreaSentFields, sizeof(Area)};

using Contents = tagTALVEXOSDContentList;
constexpr ZezeField kContentsHeadFields[] = {ZEZE_FIELD(Contents, udwNum, "Num", UInt32)};
constexpr ZezeTable kContentsHead{kContentsHeadFields, sizeof(Contents)};
constexpr ZezeField kContentsSentFields[] = {
    ZEZE_LIST(Contents, astContentList, udwNum, "ContentList", "Num", kAreaSent),
};
constexpr ZezeTable kContentsSent{kContentsSentFields, sizeof(Contents)};

// The caller's buffer of a scrolling text.
struct ScrollText {
  char value[kTalvexScrollOSDSize];
};
constexpr ZezeField kScrollTextFields[] = {ZEZE_FIELD(ScrollText, value, "Value", Text)};
constexpr ZezeTable kScrollText{kScrollTextFields, sizeof(ScrollText)};

}  // namespace

int32_t CMediaZEZE::getOSDCap(int32_t dwChannel, tagTALVEXOSDCapInfo *pstInfo) {
  if (!pstInfo) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/Capabilities", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  tagTALVEXOSDCapInfo &cap = *pstInfo;
  zezeRead(data, kCapTypes, cap);
  const cJSON *types = arrayOf(data, "SupportedOSDContentTypeList");
  if (!types) {
    SDK_LOG(4, "Supported OSD Content Type List is NULL,");
    return kZezeFailed;
  }
  cap.udwSupportedOSDContentTypeNum =
      static_cast<uint32_t>(readNumberList(types, cap.audwSupportedOSDContentTypeList));
  zezeRead(data, kCapTimes, cap);
  const cJSON *times = arrayOf(data, "SupportedTimeFormatList");
  if (!times) {
    SDK_LOG(4, "Supported Time Format List is NULL");
    return kZezeFailed;
  }
  cap.udwSupportedTimeFormatNum =
      static_cast<uint32_t>(readNumberList(times, cap.audwSupportedTimeFormatList));
  zezeRead(data, kCapDates, cap);
  const cJSON *dates = arrayOf(data, "SupportedDateFormatList");
  if (!dates) {
    SDK_LOG(4, "Supported Date Format List is NULL");
    return kZezeFailed;
  }
  cap.udwSupportedDateFormatNum =
      static_cast<uint32_t>(readNumberList(dates, cap.audwSupportedDateFormatList));
  zezeRead(data, kCapFonts, cap);
  if (const cJSON *l = arrayOf(data, "SupportedFontSizeList"))
    cap.udwSupportedFontSizeNum =
        static_cast<uint32_t>(readNumberList(l, cap.audwSupportedFontSizeList));
  zezeRead(data, kCapStyles, cap);
  if (const cJSON *l = arrayOf(data, "SupportedFontStyleList"))
    cap.udwSupportedFontStyleNum =
        static_cast<uint32_t>(readNumberList(l, cap.audwSupportedFontStyleList));
  return kZezeOk;
}

int32_t CMediaZEZE::getOSDContentStyle(int32_t dwChannel, tagTALVEXOSDContentStyle *pstStyle) {
  if (!pstStyle) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/ContentStyle", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  zezeRead(data, kStyle, *pstStyle);
  if (!arrayOf(data, "FontAlignList")) SDK_LOG(4, "Font Align List is NULL");
  return kZezeOk;
}

int32_t CMediaZEZE::setOSDContentStyle(int32_t dwChannel, tagTALVEXOSDContentStyle *pstStyle) {
  if (!pstStyle) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/ContentStyle", dwChannel);
  const std::string body = zeze_av::printBody(zezeWrite(kStyle, *pstStyle), false);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::getOSDContent(int32_t dwChannel, tagTALVEXOSDContentList *pstList) {
  if (!pstList) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/Contents", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kContentsHead, *pstList);
  const cJSON *areas = arrayOf(reply.data, "ContentList");
  if (!areas) {
    SDK_LOG(4, "Content List is NULL");
    return kZezeFailed;
  }
  const int n = boundedSize(areas, pstList->astContentList);
  pstList->udwNum = static_cast<uint32_t>(n);
  int i = 0;
  for (const cJSON *e = n > 0 ? areas->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXOSDContent &area = pstList->astContentList[i];
    zezeRead(e, kAreaHead, area);
    const cJSON *items = arrayOf(e, "ContentInfo");
    if (!items) {
      SDK_LOG(4, "Content Info is NULL");
      return kZezeFailed;
    }
    zezeReadArray(items, kItem, area.astContentInfo,
                  static_cast<uint32_t>(boundedSize(items, area.astContentInfo)));
    zezeRead(e, kAreaCorner, area);
  }
  return kZezeOk;
}

int32_t CMediaZEZE::setOSDContent(int32_t dwChannel, tagTALVEXOSDContentList *pstList) {
  if (!pstList) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/Contents", dwChannel);
  // Each list is cut to what its record holds, its count with it.
  cJSON *obj = zezeWrite(kContentsSent, *pstList);
  const std::string body = zeze_av::printBody(obj, false);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::getScrollOSDContent(int32_t dwChannel, uint32_t udwOSDID, char *szContent) {
  if (!szContent) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/%d/MarqueeContent",
                                      dwChannel, static_cast<int>(udwOSDID));
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeReadFields(reply.data, kScrollText, szContent);
  return kZezeOk;
}

int32_t CMediaZEZE::setScrollOSDContent(int32_t dwChannel, uint32_t udwOSDID,
                                        const char *szContent) {
  if (!szContent) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/%d/MarqueeContent",
                                      dwChannel, static_cast<int>(udwOSDID));
  cJSON *obj = zezeNewObject();
  zeze_av::addText(obj, "Value", szContent);
  const std::string body = zeze_av::printBody(obj, false);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfMediaZezeAvOsd() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kCapTypes", &kCapTypes},
      {"kCapTimes", &kCapTimes},
      {"kCapDates", &kCapDates},
      {"kCapFonts", &kCapFonts},
      {"kCapStyles", &kCapStyles},
      {"kStyle", &kStyle},
      {"kItem", &kItem},
      {"kAreaHead", &kAreaHead},
      {"kTopLeft", &kTopLeft},
      {"kCorner", &kCorner},
      {"kAreaCorner", &kAreaCorner},
      {"kAreaSent", &kAreaSent},
      {"kContentsHead", &kContentsHead},
      {"kContentsSent", &kContentsSent},
      {"kScrollText", &kScrollText},
  };
  return kAll;
}

}  // namespace ns_RirIRE
