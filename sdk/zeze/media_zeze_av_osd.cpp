// The media family's on-screen display: capability, the text style shared
// by all areas, the areas with their items, and the scrolling text.
#include <cstring>
#include <string>

#include "sdk/records/talvex_media_av_records.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

using zeze_av::addNumber;
using zeze_av::arrayOf;
using zeze_av::boundedCount;
using zeze_av::boundedSize;
using zeze_av::objectOf;
using zeze_av::readNumberList;
using zeze_av::Reply;

namespace {

void readU(const cJSON *obj, const char *name, uint32_t &out) { GetUINT32(obj, name, out); }

}  // namespace

int32_t CMediaZEZE::getOSDCap(int32_t dwChannel, tagTALVEXOSDCapInfo *pstInfo) {
  if (!pstInfo) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/Capabilities", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  tagTALVEXOSDCapInfo &cap = *pstInfo;
  GetBool(data, "IsSupportCfg", cap.bSupportCfg);
  readU(data, "SupportedOSDContentTypeNum", cap.udwSupportedOSDContentTypeNum);
  const cJSON *types = arrayOf(data, "SupportedOSDContentTypeList");
  if (!types) {
    SDK_LOG(4, "Supported OSD Content Type List is NULL,");
    return kZezeFailed;
  }
  cap.udwSupportedOSDContentTypeNum =
      static_cast<uint32_t>(readNumberList(types, cap.audwSupportedOSDContentTypeList));
  GetBool(data, "IsSupportFontSizeCfg", cap.bSupportFontSizeCfg);
  GetBool(data, "IsSupportFontColorCfg", cap.bSupportFontColorCfg);
  readU(data, "MaxAreaNum", cap.udwMaxAreaNum);
  readU(data, "MaxOSDNum", cap.udwMaxOSDNum);
  readU(data, "MaxPerAreaOSDNum", cap.udwMaxPerAreaOSDNum);
  readU(data, "SupportedTimeFormatNum", cap.udwSupportedTimeFormatNum);
  const cJSON *times = arrayOf(data, "SupportedTimeFormatList");
  if (!times) {
    SDK_LOG(4, "Supported Time Format List is NULL");
    return kZezeFailed;
  }
  cap.udwSupportedTimeFormatNum =
      static_cast<uint32_t>(readNumberList(times, cap.audwSupportedTimeFormatList));
  readU(data, "SupportedDateFormatNum", cap.udwSupportedDateFormatNum);
  const cJSON *dates = arrayOf(data, "SupportedDateFormatList");
  if (!dates) {
    SDK_LOG(4, "Supported Date Format List is NULL");
    return kZezeFailed;
  }
  cap.udwSupportedDateFormatNum =
      static_cast<uint32_t>(readNumberList(dates, cap.audwSupportedDateFormatList));
  readU(data, "SupportedFontSizeNum", cap.udwSupportedFontSizeNum);
  if (const cJSON *l = arrayOf(data, "SupportedFontSizeList"))
    cap.udwSupportedFontSizeNum =
        static_cast<uint32_t>(readNumberList(l, cap.audwSupportedFontSizeList));
  readU(data, "SupportedFontStyleNum", cap.udwSupportedFontStyleNum);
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
  readU(data, "FontStyle", pstStyle->udwFontStyle);
  readU(data, "FontSize", pstStyle->udwFontSize);
  readU(data, "Color", pstStyle->udwColor);
  readU(data, "DateFormat", pstStyle->udwDateFormat);
  readU(data, "TimeFormat", pstStyle->udwTimeFormat);
  if (const cJSON *align = arrayOf(data, "FontAlignList"))
    readNumberList(align, pstStyle->audwFontAlignList);
  else
    SDK_LOG(4, "Font Align List is NULL");
  readU(data, "Margin", pstStyle->udwMargin);
  return kZezeOk;
}

int32_t CMediaZEZE::setOSDContentStyle(int32_t dwChannel, tagTALVEXOSDContentStyle *pstStyle) {
  if (!pstStyle) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/ContentStyle", dwChannel);
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "FontStyle", pstStyle->udwFontStyle);
  addNumber(obj, "FontSize", pstStyle->udwFontSize);
  addNumber(obj, "Color", pstStyle->udwColor);
  addNumber(obj, "DateFormat", pstStyle->udwDateFormat);
  addNumber(obj, "TimeFormat", pstStyle->udwTimeFormat);
  cJSON *align = cJSON_AddArrayToObject(obj, "FontAlignList");
  for (uint32_t v : pstStyle->audwFontAlignList) cJSON_AddItemToArray(align, cJSON_CreateNumber(v));
  addNumber(obj, "Margin", pstStyle->udwMargin);
  const std::string body = zeze_av::printBody(obj, false);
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
  readU(reply.data, "Num", pstList->udwNum);
  const cJSON *areas = arrayOf(reply.data, "ContentList");
  if (!areas) {
    SDK_LOG(4, "Content List is NULL");
    return kZezeFailed;
  }
  const int n = boundedSize(areas, pstList->astContentList);
  pstList->udwNum = static_cast<uint32_t>(n);
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(areas, i);
    tagTALVEXOSDContent &area = pstList->astContentList[i];
    readU(e, "ID", area.udwID);
    GetBool(e, "Enabled", area.bEnabled);
    readU(e, "Num", area.udwNum);
    const cJSON *items = arrayOf(e, "ContentInfo");
    if (!items) {
      SDK_LOG(4, "Content Info is NULL");
      return kZezeFailed;
    }
    const int m = boundedSize(items, area.astContentInfo);
    for (int j = 0; j < m; ++j) {
      const cJSON *it = cJSON_GetArrayItem(items, j);
      readU(it, "ContentType", area.astContentInfo[j].udwContentType);
      GetString(it, "Value", area.astContentInfo[j].szValue,
                static_cast<int>(sizeof(area.astContentInfo[j].szValue)));
    }
    const cJSON *topLeft = objectOf(objectOf(e, "Area"), "TopLeft");
    if (topLeft) {
      readU(topLeft, "X", area.udwTopLeftX);
      readU(topLeft, "Y", area.udwTopLeftY);
    }
  }
  return kZezeOk;
}

int32_t CMediaZEZE::setOSDContent(int32_t dwChannel, tagTALVEXOSDContentList *pstList) {
  if (!pstList) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/Contents", dwChannel);
  const uint32_t n = boundedCount(pstList->udwNum, pstList->astContentList);
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "Num", n);
  cJSON *arr = cJSON_AddArrayToObject(obj, "ContentList");
  for (uint32_t i = 0; i < n; ++i) {
    const tagTALVEXOSDContent &area = pstList->astContentList[i];
    const uint32_t m = boundedCount(area.udwNum, area.astContentInfo);
    cJSON *e = cJSON_CreateObject();
    addNumber(e, "ID", area.udwID);
    addNumber(e, "Enabled", area.bEnabled ? 1 : 0);
    addNumber(e, "Num", m);
    cJSON *items = cJSON_AddArrayToObject(e, "ContentInfo");
    for (uint32_t j = 0; j < m; ++j) {
      const tagTALVEXOSDContentInfo &item = area.astContentInfo[j];
      cJSON *it = cJSON_CreateObject();
      addNumber(it, "ContentType", item.udwContentType);
      // The text field may be full without a terminator.
      const std::string value(item.szValue, strnlen(item.szValue, sizeof(item.szValue)));
      cJSON_AddStringToObject(it, "Value", value.c_str());
      cJSON_AddItemToArray(items, it);
    }
    cJSON *topLeft = cJSON_AddObjectToObject(cJSON_AddObjectToObject(e, "Area"), "TopLeft");
    addNumber(topLeft, "X", area.udwTopLeftX);
    addNumber(topLeft, "Y", area.udwTopLeftY);
    cJSON_AddItemToArray(arr, e);
  }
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
  GetString(reply.data, "Value", szContent, kTalvexScrollOSDSize);
  return kZezeOk;
}

int32_t CMediaZEZE::setScrollOSDContent(int32_t dwChannel, uint32_t udwOSDID,
                                        const char *szContent) {
  if (!szContent) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/OSDs/%d/MarqueeContent",
                                      dwChannel, static_cast<int>(udwOSDID));
  cJSON *obj = cJSON_CreateObject();
  cJSON_AddStringToObject(obj, "Value", szContent);
  const std::string body = zeze_av::printBody(obj, false);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

}  // namespace ns_RirIRE
