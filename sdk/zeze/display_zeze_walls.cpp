// CDisplayZEZE: TV walls, their create, change and delete, and the wall
// readers.
#include "sdk/zeze/display_zeze_walls.h"

#include <algorithm>
#include <memory>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/address.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

// The path of one wall: its code when it has one, else `id`.
int wallPath(const tagTALVEXXWTVWallCfg &wall, uint32_t id, const char *name, std::string &path) {
  std::string segment;
  if (xwWallSegment(wall.szTVWallCode, id, segment) != 0) {
    SDK_LOG_AS(4, name, "TVWallCode holds a control character, nothing sent");
    return kZezeInvalidParam;
  }
  path = std::string(kWalls) + "/" + segment;
  return 0;
}

}  // namespace

std::string xwTVWallBody(const tagTALVEXXWTVWallCfg &w) {
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "ID", w.udwID);
  cJSON_AddStringToObject(root, "TVWallCode", w.szTVWallCode);
  cJSON_AddStringToObject(root, "Name", w.szName);
  cJSON_AddNumberToObject(root, "OrderNo", w.udwOrderNo);
  cJSON_AddNumberToObject(root, "RowScreenNum", w.udwRowScreenNum);
  cJSON_AddNumberToObject(root, "ColumnScreenNum", w.udwColumnScreenNum);
  cJSON_AddStringToObject(root, "Format", w.szFormat);
  cJSON *led = cJSON_AddObjectToObject(root, "LEDResolution");
  cJSON_AddNumberToObject(led, "Width", w.stLEDResolution.udwWidth);
  cJSON_AddNumberToObject(led, "Height", w.stLEDResolution.udwHeight);
  cJSON *formats = cJSON_AddArrayToObject(root, "SpecialFormats");
  for (uint32_t i = 0; i < std::min<uint32_t>(w.udwFormatSpecNum, TALVEX_XW_FORMAT_SPEC_MAX); ++i) {
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "ScreenID", w.astFormatSpec[i].udwScreenID);
    cJSON_AddStringToObject(e, "Format", w.astFormatSpec[i].szFormat);
    cJSON_AddItemToArray(formats, e);
  }
  cJSON *leds = cJSON_AddArrayToObject(root, "SpecialLEDResolution");
  for (uint32_t i = 0;
       i < std::min<uint32_t>(w.udwSpecialLEDResolutionNum, TALVEX_XW_SPECIAL_LED_MAX); ++i) {
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "ScreenID", w.astSpecialLEDResolution[i].udwScreenID);
    cJSON_AddNumberToObject(e, "Width", w.astSpecialLEDResolution[i].udwWidth);
    cJSON_AddNumberToObject(e, "Height", w.astSpecialLEDResolution[i].udwHeight);
    cJSON_AddItemToArray(leds, e);
  }
  cJSON *outs = cJSON_AddArrayToObject(root, "VideoOutInfos");
  for (uint32_t i = 0; i < std::min<uint32_t>(w.udwVideoOutInfosNum, TALVEX_XW_VIDEO_OUT_MAX);
       ++i) {
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "ScreenID", w.astVideoOutInfos[i].udwScreenID);
    cJSON_AddNumberToObject(e, "VideoOutID", w.astVideoOutInfos[i].udwVideoOutID);
    cJSON_AddItemToArray(outs, e);
  }
  return zezePrint(root);
}

void xwReadTVWall(const cJSON *obj, tagTALVEXXWTVWallCfg &w, bool fromList, const char *name) {
  GetUINT32(obj, "ID", w.udwID);
  GetString(obj, "TVWallCode", w.szTVWallCode, sizeof w.szTVWallCode);
  GetString(obj, "Name", w.szName, sizeof w.szName);
  GetUINT32(obj, "OrderNo", w.udwOrderNo);
  GetUINT32(obj, "RowScreenNum", w.udwRowScreenNum);
  GetUINT32(obj, "ColumnScreenNum", w.udwColumnScreenNum);
  GetString(obj, "Format", w.szFormat, sizeof w.szFormat);
  const cJSON *led = cJSON_GetObjectItem(obj, "LEDResolution");
  if (led != nullptr) {
    GetUINT32(led, "Width", w.stLEDResolution.udwWidth);
    GetUINT32(led, "Height", w.stLEDResolution.udwHeight);
  } else {
    SDK_LOG_AS(4, name, "LEDResolution is NULL");
  }
  if (fromList) GetUINT32(obj, "ZoomEnabled", w.udwZoomEnabled);

  const cJSON *formats = cJSON_GetObjectItem(obj, "SpecialFormats");
  if (cJSON_IsArray(formats)) {
    w.udwFormatSpecNum = std::min<uint32_t>(static_cast<uint32_t>(cJSON_GetArraySize(formats)),
                                            TALVEX_XW_FORMAT_SPEC_MAX);
    for (uint32_t i = 0; i < w.udwFormatSpecNum; ++i) {
      const cJSON *e = cJSON_GetArrayItem(formats, static_cast<int>(i));
      tagTALVEXXWFormatSpec &f = w.astFormatSpec[i];
      GetUINT32(e, "ScreenID", f.udwScreenID);
      if (fromList) {
        GetString(e, "Format", f.szFormat, sizeof f.szFormat);
        continue;
      }
      char text[260] = {};
      if (GetString(e, "Format", text, sizeof text) == 0) {
        CopyText(text, sizeof f.szFormat, f.szFormat);
        if (!getVideoModeCode(text, f.udwFormat)) {
          SDK_LOG_AS(4, name, "XWFormat_atoi fail, aszFormatName[%d] : %s", static_cast<int>(i),
                     text);
        }
      }
    }
  } else {
    SDK_LOG_AS(4, name, "SpecialFormats is NULL");
  }
  const cJSON *leds = cJSON_GetObjectItem(obj, "SpecialLEDResolution");
  if (cJSON_IsArray(leds)) {
    w.udwSpecialLEDResolutionNum = std::min<uint32_t>(
        static_cast<uint32_t>(cJSON_GetArraySize(leds)), TALVEX_XW_SPECIAL_LED_MAX);
    for (uint32_t i = 0; i < w.udwSpecialLEDResolutionNum; ++i) {
      const cJSON *e = cJSON_GetArrayItem(leds, static_cast<int>(i));
      GetUINT32(e, "ScreenID", w.astSpecialLEDResolution[i].udwScreenID);
      GetUINT32(e, "Width", w.astSpecialLEDResolution[i].udwWidth);
      GetUINT32(e, "Height", w.astSpecialLEDResolution[i].udwHeight);
    }
  } else {
    SDK_LOG_AS(4, name, "SpecialLEDResolution is NULL");
  }
  const cJSON *outs = cJSON_GetObjectItem(obj, "VideoOutInfos");
  if (cJSON_IsArray(outs)) {
    w.udwVideoOutInfosNum = std::min<uint32_t>(static_cast<uint32_t>(cJSON_GetArraySize(outs)),
                                               TALVEX_XW_VIDEO_OUT_MAX);
    for (uint32_t i = 0; i < w.udwVideoOutInfosNum; ++i) {
      const cJSON *e = cJSON_GetArrayItem(outs, static_cast<int>(i));
      GetUINT32(e, "ScreenID", w.astVideoOutInfos[i].udwScreenID);
      GetUINT32(e, "VideoOutID", w.astVideoOutInfos[i].udwVideoOutID);
    }
  } else {
    SDK_LOG_AS(4, name, "VideoOutInfos is NULL");
  }
}

int32_t xwGetTVWallCfgList(CZezeBase &family, tagTALVEXXWTVWallCfgList &list, const char *name) {
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, kWalls}, reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG_AS(4, name, "TVWalls Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "TVWalls");
  if (!cJSON_IsArray(array)) {
    SDK_LOG_AS(4, name, "TVWalls is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    auto wall = std::make_unique<tagTALVEXXWTVWallCfg>();
    *wall = {};
    xwReadTVWall(e, *wall, true, name);
    list.lstTVWallCfg.push_back(*wall);
  }
  return kZezeOk;
}

int32_t xwGetTVWallCfg(CZezeBase &family, uint32_t id, tagTALVEXXWTVWallCfg &wall,
                       const char *name) {
  std::string path;
  if (wallPath(wall, id, name, path) != 0) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  xwReadTVWall(reply.data, wall, false, name);
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg, uint32_t *pudwLastChange) {
  if (pstCfg == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Post, kWalls, xwTVWallBody(*pstCfg)}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  GetUINT32(reply.data, "ID", pstCfg->udwID);
  GetUINT32(reply.data, "OrderNo", pstCfg->udwOrderNo);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg, uint32_t *pudwLastChange) {
  if (pstCfg == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  std::string path;
  if (wallPath(*pstCfg, pstCfg->udwID, __func__, path) != 0) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, xwTVWallBody(*pstCfg)}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWTVWallCfg(uint32_t udwTVWallID, uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, formatText("%s/%u", kWalls, udwTVWallID), ""}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

}  // namespace ns_RirIRE
