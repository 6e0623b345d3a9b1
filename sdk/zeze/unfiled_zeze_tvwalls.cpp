// A platform's TV walls: list, read, create and modify, and the reader of
// one wall object of the platform's replies. The manager asks these when the
// decoder's own wall resources fail.
#include <algorithm>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kWalls = "/ZEZE/V1.0/Manage/TVWalls";
constexpr int kNoObject = 101;
// The platform's special formats are read no further than this.
constexpr uint32_t kSpecialFormatsRead = 32;

using Wall = tagTALVEXXWTVWallCfg;
constexpr ZezeField kHeadFields[] = {
    ZEZE_FIELD(Wall, udwID, "TVWallID", UInt32),
    ZEZE_FIELD(Wall, szName, "Name", Text),
    ZEZE_FIELD(Wall, udwTvwallType, "TvwallType", UInt32),
    ZEZE_FIELD(Wall, dwADUDeviceID, "ADUDeviceID", Int32),
    ZEZE_FIELD(Wall, udwRowScreenNum, "RowScreenNums", UInt32),
    ZEZE_FIELD(Wall, udwColumnScreenNum, "ColumnScreenNums", UInt32),
    ZEZE_FIELD(Wall, udwFormat, "Format", UInt32),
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
    ZEZE_FIELD(Spec, udwScreenID, "ScreenIndex", UInt32),
    ZEZE_FIELD(Spec, udwFormat, "Format", UInt32),
};
constexpr ZezeTable kSpecTable{kSpecFields, sizeof(Spec)};

using SpecLed = tagTALVEXXWSpecialLEDResolution;
constexpr ZezeField kSpecLedFields[] = {
    ZEZE_FIELD(SpecLed, udwScreenID, "ScreenIndex", UInt32),
    ZEZE_FIELD(SpecLed, udwWidth, "Width", UInt32),
    ZEZE_FIELD(SpecLed, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kSpecLedTable{kSpecLedFields, sizeof(SpecLed)};

using Out = tagTALVEXXWVideoOutInfo;
constexpr ZezeField kOutFields[] = {
    ZEZE_FIELD(Out, udwScreenID, "ScreenIndex", UInt32),
    ZEZE_FIELD(Out, udwVideoOutID, "VideoOutID", UInt32),
};
constexpr ZezeTable kOutTable{kOutFields, sizeof(Out)};

template <class R, size_t N>
uint32_t readEntries(const cJSON *array, uint32_t n, const ZezeTable &table, R (&out)[N]) {
  n = std::min<uint32_t>(n, static_cast<uint32_t>(N));
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    zezeRead(e, table, out[i]);
  }
  return n;
}

template <class R>
void addArray(cJSON *obj, const char *member, uint32_t n, const R *items, size_t cap,
              const ZezeTable &table) {
  cJSON *array = cJSON_AddArrayToObject(obj, member);
  n = std::min<uint32_t>(n, static_cast<uint32_t>(cap));
  for (uint32_t i = 0; i < n; ++i) cJSON_AddItemToArray(array, zezeWrite(table, items[i]));
}

std::string wallBody(const tagTALVEXXWTVWallCfg &w) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "Name",
                          std::string(w.szName, strnlen(w.szName, sizeof w.szName)).c_str());
  cJSON_AddNumberToObject(body, "TvwallType", w.udwTvwallType);
  cJSON_AddNumberToObject(body, "ADUDeviceID", w.dwADUDeviceID);
  cJSON_AddNumberToObject(body, "Format", w.udwFormat);
  cJSON_AddNumberToObject(body, "RowScreenNums", w.udwRowScreenNum);
  cJSON_AddNumberToObject(body, "ColumnScreenNums", w.udwColumnScreenNum);
  cJSON_AddNumberToObject(body, "SpecialFormatsNums", w.udwFormatSpecNum);
  cJSON_AddItemToObject(body, "LEDResolution", zezeWrite(kLedTable, w.stLEDResolution));
  cJSON_AddNumberToObject(body, "SpecialLEDResolutionNums", w.udwSpecialLEDResolutionNum);
  addArray(body, "SpecialLEDResolution", w.udwSpecialLEDResolutionNum, w.astSpecialLEDResolution,
           std::size(w.astSpecialLEDResolution), kSpecLedTable);
  addArray(body, "SpecialFormats", w.udwFormatSpecNum, w.astFormatSpec, std::size(w.astFormatSpec),
           kSpecTable);
  cJSON_AddNumberToObject(body, "VideoOutInfosNums", w.udwVideoOutInfosNum);
  addArray(body, "VideoOutInfos", w.udwVideoOutInfosNum, w.astVideoOutInfos,
           std::size(w.astVideoOutInfos), kOutTable);
  return zezePrint(body);
}

}  // namespace

// One wall object of the platform's replies into `w`; members the object
// lacks leave their fields.
int32_t parseXWTVWallCfgInfo(const cJSON *pJsTVWallInfo, tagTALVEXXWTVWallCfg &w) {
  if (pJsTVWallInfo == nullptr) {
    SDK_LOG(4, "parseXWTVWallCfgInfo, pJsTVWallInfo is NULL");
    return kNoObject;
  }
  zezeRead(pJsTVWallInfo, kHeadTable, w);
  const cJSON *led = cJSON_GetObjectItem(pJsTVWallInfo, "LEDResolution");
  if (cJSON_IsObject(led)) {
    zezeRead(led, kLedTable, w.stLEDResolution);
  } else {
    SDK_LOG(4, "LEDResolution is NULL");
  }
  GetUINT32(pJsTVWallInfo, "SpecialFormatsNums", w.udwFormatSpecNum);
  const cJSON *specs = cJSON_GetObjectItem(pJsTVWallInfo, "SpecialFormats");
  if (cJSON_IsArray(specs)) {
    w.udwFormatSpecNum = readEntries(
        specs, boundedCount(w.udwFormatSpecNum, arrayLength(specs), kSpecialFormatsRead),
        kSpecTable, w.astFormatSpec);
  } else {
    SDK_LOG(4, "SpecialFormats is NULL");
  }
  GetUINT32(pJsTVWallInfo, "SpecialLEDResolutionNums", w.udwSpecialLEDResolutionNum);
  const cJSON *leds = cJSON_GetObjectItem(pJsTVWallInfo, "SpecialLEDResolution");
  if (cJSON_IsArray(leds)) {
    w.udwSpecialLEDResolutionNum =
        readEntries(leds, std::min(w.udwSpecialLEDResolutionNum, arrayLength(leds)), kSpecLedTable,
                    w.astSpecialLEDResolution);
  } else {
    SDK_LOG(4, "SpecialLEDResolution is NULL");
  }
  GetUINT32(pJsTVWallInfo, "VideoOutInfosNums", w.udwVideoOutInfosNum);
  const cJSON *outs = cJSON_GetObjectItem(pJsTVWallInfo, "VideoOutInfos");
  if (w.udwVideoOutInfosNum != 0 && !cJSON_IsArray(outs)) {
    SDK_LOG(4, "Get XW TVWall video out info list failed");
    return kZezeFailed;
  }
  w.udwVideoOutInfosNum = std::min<uint32_t>(w.udwVideoOutInfosNum,
                                             static_cast<uint32_t>(std::size(w.astVideoOutInfos)));
  if (cJSON_IsArray(outs)) readEntries(outs, w.udwVideoOutInfosNum, kOutTable, w.astVideoOutInfos);
  return kZezeOk;
}

int32_t CUnfiledZEZE::getXWTVWallCfgList(tagTALVEXXWTVWallCfgList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kWalls, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Nums", num);
  const cJSON *walls = cJSON_GetObjectItem(reply.data, "TVWalls");
  if (num != 0 && walls == nullptr) {
    SDK_LOG(4, "GetTVWallCfgList failed, TVWalls is NULL");
    return kZezeJsonError;
  }
  const cJSON *e = cJSON_IsArray(walls) ? walls->child : nullptr;
  for (uint32_t i = 0; i < num; ++i, e = e != nullptr ? e->next : nullptr) {
    tagTALVEXXWTVWallCfg w{};
    const int32_t prc = parseXWTVWallCfgInfo(e, w);
    if (prc != kZezeOk) {
      SDK_LOG(4, "GetTVWallCfgList failed, parse TVWall cfg failed, retcode: %d, ", prc);
      return prc;
    }
    pstList->lstTVWallCfg.push_back(w);
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::getXWTVWallCfg(uint32_t udwTVWallID, tagTALVEXXWTVWallCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, formatText("%s/%u", kWalls, udwTVWallID), {}, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  const int32_t prc = parseXWTVWallCfgInfo(reply.data, *pstCfg);
  if (prc != kZezeOk) {
    SDK_LOG(4, "GetXWTVWallCfg failed, retcode: %d, TVWallID: %u ", prc, udwTVWallID);
  }
  return prc;
}

int32_t CUnfiledZEZE::createXWTVWallCfg(tagTALVEXXWTVWallCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Post, kWalls, wallBody(*pstCfg), kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  if (reply.created == nullptr) {
    SDK_LOG(4, "CreateXWTVWallCfg, get TVWallID failed, createdID: %p",
            static_cast<const void *>(reply.created));
    return kZezeFailed;
  }
  pstCfg->udwID = GetUINT32Value(reply.created);
  return kZezeOk;
}

int32_t CUnfiledZEZE::modifyXWTVWallCfg(uint32_t udwTVWallID, tagTALVEXXWTVWallCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, formatText("%s/%u", kWalls, udwTVWallID),
                         wallBody(*pstCfg), kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeTvwalls() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kHeadTable", &kHeadTable},       {"kLedTable", &kLedTable}, {"kSpecTable", &kSpecTable},
      {"kSpecLedTable", &kSpecLedTable}, {"kOutTable", &kOutTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
