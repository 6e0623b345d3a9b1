// CDisplayZEZE: the virtual LEDs of a wall, text strips over its scene.
#include "sdk/zeze/display_zeze_leds.h"

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

std::string ledsPath(uint32_t wall) {
  return formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/VirtualLEDs", wall);
}

void addPoint(cJSON *obj, const char *name, const tagTALVEXXWPoint &p) {
  cJSON *o = cJSON_AddObjectToObject(obj, name);
  cJSON_AddNumberToObject(o, "X", p.udwX);
  cJSON_AddNumberToObject(o, "Y", p.udwY);
}

// The LED's parts in the order of the create body; a change sends those
// whose bit is set.
std::string ledBody(const tagTALVEXXWVirtualLEDInfo &led, uint32_t mask) {
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "ID", led.udwID);
  if (mask & 0x1) cJSON_AddNumberToObject(root, "Enable", led.udwEnable);
  if (mask & 0x2) cJSON_AddNumberToObject(root, "Type", led.udwType);
  if (mask & 0x4) {
    cJSON *area = cJSON_AddObjectToObject(root, "Area");
    addPoint(area, "TopLeft", led.stArea.stTopLeft);
    addPoint(area, "BottomRight", led.stArea.stBottomRight);
  }
  if (mask & 0x8) {
    cJSON *bg = cJSON_AddObjectToObject(root, "Background");
    cJSON_AddNumberToObject(bg, "Transparency", led.stBackground.udwTransparency);
    cJSON_AddNumberToObject(bg, "Color", led.stBackground.udwColor);
  }
  if (mask & 0x10) {
    const tagTALVEXXWLEDFontInfo &f = led.stFontInfo;
    cJSON *font = cJSON_AddObjectToObject(root, "FontInfo");
    cJSON_AddNumberToObject(font, "Font", f.udwFont);
    cJSON_AddNumberToObject(font, "Size", f.udwSize);
    cJSON_AddNumberToObject(font, "ReferFontSize", f.udwReferFontSize);
    cJSON_AddNumberToObject(font, "Gap", f.udwGap);
    cJSON_AddNumberToObject(font, "ReferFontGap", f.udwReferFontGap);
    cJSON_AddNumberToObject(font, "Color", f.udwColor);
    cJSON_AddNumberToObject(font, "LeftRightAlignment", f.udwLeftRightAlignment);
    cJSON_AddNumberToObject(font, "UpDownAlignment", f.udwUpDownAlignment);
    cJSON_AddNumberToObject(font, "ScrollType", f.udwScrollType);
    cJSON_AddNumberToObject(font, "ScrollSpeed", f.udwScrollSpeed);
  }
  if (mask & 0x20) cJSON_AddStringToObject(root, "Content", led.szContent);
  return zezePrint(root);
}

constexpr uint32_t kAllParts = 0x3f;

const cJSON *subObject(const cJSON *obj, const char *member, const char *name) {
  const cJSON *o = cJSON_GetObjectItem(obj, member);
  if (o == nullptr) SDK_LOG_AS(4, name, "%s is NULL", member);
  return o;
}

}  // namespace

int xwReadVirtualLED(const cJSON *obj, tagTALVEXXWVirtualLEDInfo &led, const char *name) {
  GetUINT32(obj, "ID", led.udwID);
  GetUINT32(obj, "Enable", led.udwEnable);
  GetUINT32(obj, "Type", led.udwType);
  const cJSON *area = subObject(obj, "Area", name);
  if (area == nullptr) return kZezeFailed;
  const cJSON *tl = subObject(area, "TopLeft", name);
  if (tl == nullptr) return kZezeFailed;
  GetUINT32(tl, "X", led.stArea.stTopLeft.udwX);
  GetUINT32(tl, "Y", led.stArea.stTopLeft.udwY);
  const cJSON *br = subObject(area, "BottomRight", name);
  if (br == nullptr) return kZezeFailed;
  GetUINT32(br, "X", led.stArea.stBottomRight.udwX);
  GetUINT32(br, "Y", led.stArea.stBottomRight.udwY);
  const cJSON *bg = subObject(obj, "Background", name);
  if (bg == nullptr) return kZezeFailed;
  GetUINT32(bg, "Transparency", led.stBackground.udwTransparency);
  GetUINT32(bg, "Color", led.stBackground.udwColor);
  const cJSON *font = subObject(obj, "FontInfo", name);
  if (font == nullptr) return kZezeFailed;
  tagTALVEXXWLEDFontInfo &f = led.stFontInfo;
  GetUINT32(font, "Font", f.udwFont);
  GetUINT32(font, "Size", f.udwSize);
  GetUINT32(font, "ReferFontSize", f.udwReferFontSize);
  GetUINT32(font, "Gap", f.udwGap);
  GetUINT32(font, "Color", f.udwColor);
  GetUINT32(font, "ReferFontGap", f.udwReferFontGap);
  GetUINT32(font, "LeftRightAlignment", f.udwLeftRightAlignment);
  GetUINT32(font, "UpDownAlignment", f.udwUpDownAlignment);
  GetUINT32(font, "ScrollType", f.udwScrollType);
  GetUINT32(font, "ScrollSpeed", f.udwScrollSpeed);
  GetString(obj, "Content", led.szContent, sizeof led.szContent);
  return 0;
}

int32_t CDisplayZEZE::findXWVirtualLEDList(uint32_t udwTVWallID,
                                           tagTALVEXXWVirtualLEDInfoList *pstVirtualLEDInfoList) {
  if (pstVirtualLEDInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, ledsPath(udwTVWallID)}, reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "VirtualLEDInfos Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "VirtualLEDInfoList");
  if (!cJSON_IsArray(array)) array = cJSON_GetObjectItem(reply.data, "VirtualLEDInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "VirtualLEDInfos is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWVirtualLEDInfo led{};
    if (xwReadVirtualLED(e, led, __func__) != 0) return kZezeFailed;
    pstVirtualLEDInfoList->lstVirtualLEDInfo.push_back(led);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWVirtualLED(uint32_t udwTVWallID,
                                         tagTALVEXXWVirtualLEDInfo *pstVirtualLEDInfo,
                                         uint32_t *pudwLastChange) {
  if (pstVirtualLEDInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, ledsPath(udwTVWallID), ledBody(*pstVirtualLEDInfo, kAllParts)},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  GetUINT32(reply.data, "ID", pstVirtualLEDInfo->udwID);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWVirtualLED(uint32_t udwTVWallID,
                                      tagTALVEXXWVirtualLEDInfo *pstVirtualLEDInfo) {
  if (pstVirtualLEDInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          ledsPath(udwTVWallID) + formatText("/%u", pstVirtualLEDInfo->udwID)},
                         reply);
  if (rc != kZezeOk) return rc;
  return xwReadVirtualLED(reply.data, *pstVirtualLEDInfo, __func__);
}

int32_t CDisplayZEZE::setXWVirtualLED(uint32_t udwTVWallID,
                                      tagTALVEXXWVirtualLEDInfo *pstVirtualLEDInfo,
                                      uint32_t *pudwLastChange) {
  if (pstVirtualLEDInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put, ledsPath(udwTVWallID) + formatText("/%u", pstVirtualLEDInfo->udwID),
       ledBody(*pstVirtualLEDInfo, pstVirtualLEDInfo->udwModifyMask)},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWVirtualLED(uint32_t udwTVWallID, uint32_t udwLEDID,
                                         uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, ledsPath(udwTVWallID) + formatText("/%u", udwLEDID), ""},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWAllVirtualLED(uint32_t udwTVWallID, uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Delete, ledsPath(udwTVWallID), ""}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

}  // namespace ns_RirIRE
