// CDisplayZEZE: TV walls, their create, change and delete, and the wall
// readers.
#include "sdk/zeze/display_zeze_walls.h"

#include <algorithm>
#include <memory>
#include <span>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/address.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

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

constexpr ZezeField kResolutionFields[] = {
    ZEZE_FIELD(tagTALVEXXWLEDResolution, udwWidth, "Width", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDResolution, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kResolution{kResolutionFields, sizeof(tagTALVEXXWLEDResolution)};

constexpr ZezeField kFormatSpecFields[] = {
    ZEZE_FIELD(tagTALVEXXWFormatSpec, udwScreenID, "ScreenID", UInt32),
    ZEZE_FIELD(tagTALVEXXWFormatSpec, szFormat, "Format", Text),
};
constexpr ZezeTable kFormatSpec{kFormatSpecFields, sizeof(tagTALVEXXWFormatSpec)};

constexpr ZezeField kSpecialLEDFields[] = {
    ZEZE_FIELD(tagTALVEXXWSpecialLEDResolution, udwScreenID, "ScreenID", UInt32),
    ZEZE_FIELD(tagTALVEXXWSpecialLEDResolution, udwWidth, "Width", UInt32),
    ZEZE_FIELD(tagTALVEXXWSpecialLEDResolution, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kSpecialLED{kSpecialLEDFields, sizeof(tagTALVEXXWSpecialLEDResolution)};

constexpr ZezeField kVideoOutFields[] = {
    ZEZE_FIELD(tagTALVEXXWVideoOutInfo, udwScreenID, "ScreenID", UInt32),
    ZEZE_FIELD(tagTALVEXXWVideoOutInfo, udwVideoOutID, "VideoOutID", UInt32),
};
constexpr ZezeTable kVideoOut{kVideoOutFields, sizeof(tagTALVEXXWVideoOutInfo)};

// A wall as it travels both ways; the three arrays are cut to their
// capacity and carry no count member.
constexpr ZezeField kTVWallFields[] = {
    ZEZE_FIELD(tagTALVEXXWTVWallCfg, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXXWTVWallCfg, szTVWallCode, "TVWallCode", Text),
    ZEZE_FIELD(tagTALVEXXWTVWallCfg, szName, "Name", Text),
    ZEZE_FIELD(tagTALVEXXWTVWallCfg, udwOrderNo, "OrderNo", UInt32),
    ZEZE_FIELD(tagTALVEXXWTVWallCfg, udwRowScreenNum, "RowScreenNum", UInt32),
    ZEZE_FIELD(tagTALVEXXWTVWallCfg, udwColumnScreenNum, "ColumnScreenNum", UInt32),
    ZEZE_FIELD(tagTALVEXXWTVWallCfg, szFormat, "Format", Text),
    ZEZE_OBJECT(tagTALVEXXWTVWallCfg, stLEDResolution, "LEDResolution", kResolution),
    ZEZE_LIST(tagTALVEXXWTVWallCfg, astFormatSpec, udwFormatSpecNum, "SpecialFormats", nullptr,
              kFormatSpec),
    ZEZE_LIST(tagTALVEXXWTVWallCfg, astSpecialLEDResolution, udwSpecialLEDResolutionNum,
              "SpecialLEDResolution", nullptr, kSpecialLED),
    ZEZE_LIST(tagTALVEXXWTVWallCfg, astVideoOutInfos, udwVideoOutInfosNum, "VideoOutInfos", nullptr,
              kVideoOut),
};
constexpr ZezeTable kTVWall{kTVWallFields, sizeof(tagTALVEXXWTVWallCfg)};

// Only the list form reads it.
constexpr ZezeField kTVWallZoomFields[] = {
    ZEZE_FIELD(tagTALVEXXWTVWallCfg, udwZoomEnabled, "ZoomEnabled", UInt32),
};
constexpr ZezeTable kTVWallZoom{kTVWallZoomFields, sizeof(tagTALVEXXWTVWallCfg)};

// The whole name of an exception's format, which its code is looked up by.
struct FormatName {
  char text[260];
};
constexpr ZezeField kFormatNameFields[] = {ZEZE_FIELD(FormatName, text, "Format", Text)};
constexpr ZezeTable kFormatName{kFormatNameFields, sizeof(FormatName)};

struct WallNum {
  int32_t num;
};
constexpr ZezeField kWallNumFields[] = {ZEZE_FIELD(WallNum, num, "Num", Int32)};
constexpr ZezeTable kWallNum{kWallNumFields, sizeof(WallNum)};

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
constexpr ZezeTable kWallCreated{kWallCreatedFields, sizeof(WallCreated)};

constexpr ZezeNamedTable kTables[] = {
    {"kResolution", &kResolution}, {"kFormatSpec", &kFormatSpec}, {"kSpecialLED", &kSpecialLED},
    {"kVideoOut", &kVideoOut},     {"kTVWall", &kTVWall},         {"kTVWallZoom", &kTVWallZoom},
    {"kFormatName", &kFormatName}, {"kWallNum", &kWallNum},       {"kWallCreated", &kWallCreated},
};

// The exceptions' format codes of a single wall's reply.
void readFormatCodes(const cJSON *formats, tagTALVEXXWTVWallCfg &w, const char *name) {
  uint32_t i = 0;
  for (const cJSON *e = formats->child; e != nullptr && i < w.udwFormatSpecNum; e = e->next, ++i) {
    if (!cJSON_IsString(zezeMember(e, "Format"))) continue;
    FormatName text{};
    zezeRead(e, kFormatName, text);
    if (!getVideoModeCode(text.text, w.astFormatSpec[i].udwFormat)) {
      SDK_LOG_AS(4, name, "XWFormat_atoi fail, aszFormatName[%d] : %s", static_cast<int>(i),
                 text.text);
    }
  }
}

}  // namespace

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeWalls() { return kTables; }

std::string xwTVWallBody(const tagTALVEXXWTVWallCfg &w) { return zezePrint(zezeWrite(kTVWall, w)); }

void xwReadTVWall(const cJSON *obj, tagTALVEXXWTVWallCfg &w, bool fromList, const char *name) {
  zezeRead(obj, kTVWall, w);
  if (zezeMember(obj, "LEDResolution") == nullptr) SDK_LOG_AS(4, name, "LEDResolution is NULL");
  if (fromList) zezeRead(obj, kTVWallZoom, w);
  const cJSON *formats = zezeMember(obj, "SpecialFormats");
  if (!cJSON_IsArray(formats)) {
    SDK_LOG_AS(4, name, "SpecialFormats is NULL");
  } else if (!fromList) {
    readFormatCodes(formats, w, name);
  }
  if (!cJSON_IsArray(zezeMember(obj, "SpecialLEDResolution")))
    SDK_LOG_AS(4, name, "SpecialLEDResolution is NULL");
  if (!cJSON_IsArray(zezeMember(obj, "VideoOutInfos")))
    SDK_LOG_AS(4, name, "VideoOutInfos is NULL");
}

int32_t xwGetTVWallCfgList(CZezeBase &family, tagTALVEXXWTVWallCfgList &list, const char *name) {
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, kWalls}, reply);
  if (rc != kZezeOk) return rc;
  WallNum num{0};
  zezeRead(reply.data, kWallNum, num);
  if (num.num == 0) {
    SDK_LOG_AS(4, name, "TVWalls Num is NULL");
    return kZezeNothingFound;
  }
  // Every wall of the array, whatever "Num" says.
  return zezeReadList(name, reply.data,
                      {"TVWalls", kZezeFailed, "TVWalls is NULL", kZezeOk, nullptr},
                      list.lstTVWallCfg, [name](const cJSON *e, tagTALVEXXWTVWallCfg &wall) {
                        xwReadTVWall(e, wall, true, name);
                        return 0;
                      });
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
  WallCreated created{*pudwLastChange, pstCfg->udwID, pstCfg->udwOrderNo};
  zezeRead(reply.data, kWallCreated, created);
  *pudwLastChange = created.lastChange;
  pstCfg->udwID = created.id;
  pstCfg->udwOrderNo = created.orderNo;
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg, uint32_t *pudwLastChange) {
  if (pstCfg == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  std::string path;
  if (wallPath(*pstCfg, pstCfg->udwID, __func__, path) != 0) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, xwTVWallBody(*pstCfg)}, reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWTVWallCfg(uint32_t udwTVWallID, uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, formatText("%s/%u", kWalls, udwTVWallID), ""}, reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

}  // namespace ns_RirIRE
