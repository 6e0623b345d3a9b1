// The TV-wall reads of the family: the walls with fixed screen lists, and the
// walls whose screen lists are the caller's arrays of any length, on the same
// resources.
#include <algorithm>
#include <memory>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/display_zeze_walls.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

using Wall = tagTALVEXXWTVWallCfgV30;
constexpr ZezeField kHeadFields[] = {
    ZEZE_FIELD(Wall, udwID, "ID", UInt32),
    ZEZE_FIELD(Wall, szTVWallCode, "TVWallCode", Text),
    ZEZE_FIELD(Wall, szName, "Name", Text),
    ZEZE_FIELD(Wall, udwOrderNo, "OrderNo", UInt32),
    ZEZE_FIELD(Wall, udwRowScreenNum, "RowScreenNum", UInt32),
    ZEZE_FIELD(Wall, udwColumnScreenNum, "ColumnScreenNum", UInt32),
    ZEZE_FIELD(Wall, szFormat, "Format", Text),
};
constexpr ZezeTable kHeadTable{kHeadFields, sizeof(Wall)};

using Led = tagTALVEXXWLEDResolution;
constexpr ZezeField kLedFields[] = {
    ZEZE_FIELD(Led, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Led, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kLedTable{kLedFields, sizeof(Led)};

using Spec = tagTALVEXXWFormatSpec;
constexpr ZezeField kSpecFields[] = {
    ZEZE_FIELD(Spec, udwScreenID, "ScreenID", UInt32),
    ZEZE_FIELD(Spec, szFormat, "Format", Text),
};
constexpr ZezeTable kSpecTable{kSpecFields, sizeof(Spec)};

using SpecLed = tagTALVEXXWSpecialLEDResolution;
constexpr ZezeField kSpecLedFields[] = {
    ZEZE_FIELD(SpecLed, udwScreenID, "ScreenID", UInt32),
    ZEZE_FIELD(SpecLed, udwWidth, "Width", UInt32),
    ZEZE_FIELD(SpecLed, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kSpecLedTable{kSpecLedFields, sizeof(SpecLed)};

using Out = tagTALVEXXWVideoOutInfo;
constexpr ZezeField kOutFields[] = {
    ZEZE_FIELD(Out, udwScreenID, "ScreenID", UInt32),
    ZEZE_FIELD(Out, udwVideoOutID, "VideoOutID", UInt32),
};
constexpr ZezeTable kOutTable{kOutFields, sizeof(Out)};

// A single wall's exceptions: the screen, then the whole name of its format,
// which its code is looked up by.
constexpr ZezeField kSpecScreenFields[] = {ZEZE_FIELD(Spec, udwScreenID, "ScreenID", UInt32)};
constexpr ZezeTable kSpecScreenTable{kSpecScreenFields, sizeof(Spec)};
struct FormatName {
  char text[260];
};
constexpr ZezeField kFormatNameFields[] = {ZEZE_FIELD(FormatName, text, "Format", Text)};
constexpr ZezeTable kFormatNameTable{kFormatNameFields, sizeof(FormatName)};

// Only the list form reads it.
constexpr ZezeField kZoomFields[] = {ZEZE_FIELD(Wall, udwZoomEnabled, "ZoomEnabled", UInt32)};
constexpr ZezeTable kZoomTable{kZoomFields, sizeof(Wall)};

struct WallNum {
  int32_t num;
};
constexpr ZezeField kWallNumFields[] = {ZEZE_FIELD(WallNum, num, "Num", Int32)};
constexpr ZezeTable kWallNumTable{kWallNumFields, sizeof(WallNum)};

// What a wall's create answers.
struct WallCreated {
  uint32_t lastChange;
  uint32_t id;
  uint32_t orderNo;
};
constexpr ZezeField kWallCreatedFields[] = {
    ZEZE_FIELD(WallCreated, lastChange, "LastChange", UInt32),
    ZEZE_FIELD(WallCreated, id, "ID", UInt32),
    ZEZE_FIELD(WallCreated, orderNo, "OrderNo", UInt32),
};
constexpr ZezeTable kWallCreatedTable{kWallCreatedFields, sizeof(WallCreated)};

template <class R>
void addArray(cJSON *obj, const char *member, uint32_t n, const R *items, const ZezeTable &table) {
  zezeAttach(obj, member, zezeWriteArray(table, items, n));
}

std::string wallBody(const tagTALVEXXWTVWallCfgV30 &w) {
  cJSON *body = zezeWrite(kHeadTable, w);
  zezeAttach(body, "LEDResolution", zezeWrite(kLedTable, w.stLEDResolution));
  addArray(body, "SpecialFormats", w.udwFormatSpecNum, w.astFormatSpec, kSpecTable);
  addArray(body, "SpecialLEDResolution", w.udwSpecialLEDResolutionNum, w.pstSpecialLEDResolution,
           kSpecLedTable);
  addArray(body, "VideoOutInfos", w.udwVideoOutInfosNum, w.pstVideoOutInfos, kOutTable);
  return zezePrint(body);
}

// A count whose array the caller did not pass cannot be sent.
bool countsWithoutArrays(const tagTALVEXXWTVWallCfgV30 &w) {
  return (w.udwFormatSpecNum != 0 && w.astFormatSpec == nullptr) ||
         (w.udwSpecialLEDResolutionNum != 0 && w.pstSpecialLEDResolution == nullptr) ||
         (w.udwVideoOutInfosNum != 0 && w.pstVideoOutInfos == nullptr);
}

void readHead(const char *name, const cJSON *item, tagTALVEXXWTVWallCfgV30 &w) {
  zezeRead(item, kHeadTable, w);
  const cJSON *led = zezeMember(item, "LEDResolution");
  if (cJSON_IsObject(led)) {
    zezeRead(led, kLedTable, w.stLEDResolution);
  } else {
    SDK_LOG_AS(4, name, "LEDResolution is NULL");
  }
}

// A new zero-filled array of every element of `member` (count 0 and null
// without the member); the caller of the list read owns it.
template <class R>
void allocArray(const char *name, const cJSON *item, const char *member, const ZezeTable &table,
                uint32_t &count, R *&out) {
  count = 0;
  out = nullptr;
  const cJSON *array = zezeMember(item, member);
  if (!cJSON_IsArray(array)) {
    SDK_LOG_AS(4, name, "%s is NULL", member);
    return;
  }
  const uint32_t n = arrayLength(array);
  std::unique_ptr<R[]> entries(new R[n]());
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    zezeRead(e, table, entries[i]);
  }
  count = n;
  out = entries.release();
}

// Elements of `member` into the caller's room `count`; the count becomes the
// entries filled. Without the member the count stays.
template <class R>
void readIntoRoom(const char *name, const cJSON *item, const char *member, const ZezeTable &table,
                  uint32_t &count, R *out) {
  const cJSON *array = zezeMember(item, member);
  if (!cJSON_IsArray(array)) {
    SDK_LOG_AS(4, name, "%s is NULL", member);
    return;
  }
  count = zezeReadArray(array, table, out, out != nullptr ? count : 0);
}

void releaseArrays(tagTALVEXXWTVWallCfgV30 &w) {
  delete[] w.astFormatSpec;
  delete[] w.pstSpecialLEDResolution;
  delete[] w.pstVideoOutInfos;
}

int wallPath(const char *name, const char *code, uint32_t id, std::string &path) {
  std::string wall;
  const int rc = xwWallSegment(code, id, wall);
  if (rc != kZezeOk) {
    SDK_LOG_AS(4, name, "Invalid param, TV wall code refused");
    return rc;
  }
  path = std::string(kWalls) + "/" + wall;
  return kZezeOk;
}

}  // namespace

int32_t CDisplayZEZE::getXWTVWallCfgList(tagTALVEXXWTVWallCfgList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  return xwGetTVWallCfgList(*this, *pstList, __func__);
}

int32_t CDisplayZEZE::getXWTVWallCfg(uint32_t udwTVWallID, tagTALVEXXWTVWallCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  return xwGetTVWallCfg(*this, udwTVWallID, *pstCfg, __func__);
}

int32_t CDisplayZEZE::getXWTVWallCfgList_V30(tagTALVEXXWTVWallCfgV30List *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kWalls}, reply);
  if (rc != kZezeOk) return rc;
  WallNum num{0};
  zezeRead(reply.data, kWallNumTable, num);
  if (num.num == 0) {
    SDK_LOG(4, "TVWalls Num is NULL");
    return kZezeNothingFound;
  }
  const cJSON *walls = zezeMember(reply.data, "TVWalls");
  if (!cJSON_IsArray(walls)) {
    SDK_LOG(4, "TVWalls is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = walls->child; e != nullptr; e = e->next) {
    tagTALVEXXWTVWallCfgV30 w{};
    readHead(__func__, e, w);
    zezeRead(e, kZoomTable, w);
    allocArray(__func__, e, "SpecialFormats", kSpecTable, w.udwFormatSpecNum, w.astFormatSpec);
    allocArray(__func__, e, "SpecialLEDResolution", kSpecLedTable, w.udwSpecialLEDResolutionNum,
               w.pstSpecialLEDResolution);
    allocArray(__func__, e, "VideoOutInfos", kOutTable, w.udwVideoOutInfosNum, w.pstVideoOutInfos);
    try {
      pstList->lstTVWallCfg.push_back(w);
    } catch (...) {
      releaseArrays(w);
      throw;
    }
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWTVWallCfg_V30(tagTALVEXXWTVWallCfgV30 *pstTVWallCfg,
                                            uint32_t *pudwLastChange) {
  if (pstTVWallCfg == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  if (countsWithoutArrays(*pstTVWallCfg)) {
    SDK_LOG(4, "Invalid param, a screen list is NULL");
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Post, kWalls, wallBody(*pstTVWallCfg)}, reply);
  if (rc != kZezeOk) return rc;
  WallCreated created{*pudwLastChange, pstTVWallCfg->udwID, pstTVWallCfg->udwOrderNo};
  zezeRead(reply.data, kWallCreatedTable, created);
  *pudwLastChange = created.lastChange;
  pstTVWallCfg->udwID = created.id;
  pstTVWallCfg->udwOrderNo = created.orderNo;
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWTVWallCfg_V30(uint32_t udwTVWallID,
                                         tagTALVEXXWTVWallCfgV30 *pstTVWallCfg) {
  if (pstTVWallCfg == nullptr) return kZezeInvalidParam;
  tagTALVEXXWTVWallCfgV30 &w = *pstTVWallCfg;
  std::string path;
  int rc = wallPath(__func__, w.szTVWallCode, udwTVWallID, path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  readHead(__func__, reply.data, w);
  const cJSON *specs = zezeMember(reply.data, "SpecialFormats");
  if (cJSON_IsArray(specs)) {
    const uint32_t n =
        w.astFormatSpec != nullptr ? std::min(w.udwFormatSpecNum, arrayLength(specs)) : 0;
    uint32_t i = 0;
    for (const cJSON *e = specs->child; e != nullptr && i < n; e = e->next, ++i) {
      tagTALVEXXWFormatSpec &s = w.astFormatSpec[i];
      zezeRead(e, kSpecScreenTable, s);
      if (!cJSON_IsString(zezeMember(e, "Format"))) continue;
      FormatName name{};
      zezeRead(e, kFormatNameTable, name);
      snprintf(s.szFormat, sizeof s.szFormat, "%s", name.text);
      if (!getVideoModeCode(name.text, s.udwFormat)) {
        SDK_LOG(4, "XWFormat_atoi fail, aszFormatName[%d] : %s", static_cast<int>(i), name.text);
      }
    }
    w.udwFormatSpecNum = i;
  } else {
    SDK_LOG(4, "SpecialFormats is NULL");
  }
  readIntoRoom(__func__, reply.data, "SpecialLEDResolution", kSpecLedTable,
               w.udwSpecialLEDResolutionNum, w.pstSpecialLEDResolution);
  readIntoRoom(__func__, reply.data, "VideoOutInfos", kOutTable, w.udwVideoOutInfosNum,
               w.pstVideoOutInfos);
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWTVWallCfg_V30(tagTALVEXXWTVWallCfgV30 *pstTVWallCfg,
                                            uint32_t *pudwLastChange) {
  if (pstTVWallCfg == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  if (countsWithoutArrays(*pstTVWallCfg)) {
    SDK_LOG(4, "Invalid param, a screen list is NULL");
    return kZezeInvalidParam;
  }
  std::string path;
  int rc = wallPath(__func__, pstTVWallCfg->szTVWallCode, pstTVWallCfg->udwID, path);
  if (rc != kZezeOk) return rc;
  CZezeReply reply;
  rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, wallBody(*pstTVWallCfg)}, reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeWallsV30() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kHeadTable", &kHeadTable},
      {"kLedTable", &kLedTable},
      {"kSpecTable", &kSpecTable},
      {"kSpecLedTable", &kSpecLedTable},
      {"kOutTable", &kOutTable},
      {"kSpecScreenTable", &kSpecScreenTable},
      {"kFormatNameTable", &kFormatNameTable},
      {"kZoomTable", &kZoomTable},
      {"kWallNumTable", &kWallNumTable},
      {"kWallCreatedTable", &kWallCreatedTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
