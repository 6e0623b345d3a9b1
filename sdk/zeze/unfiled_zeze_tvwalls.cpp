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
#include "sdk/zeze/unfiled_zeze_batch.h"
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

// The counts beside the wall's lists, each read before its list.
constexpr ZezeField kSpecCountFields[] = {
    ZEZE_FIELD(Wall, udwFormatSpecNum, "SpecialFormatsNums", UInt32),
};
constexpr ZezeTable kSpecCount{kSpecCountFields, sizeof(Wall)};
constexpr ZezeField kSpecLedCountFields[] = {
    ZEZE_FIELD(Wall, udwSpecialLEDResolutionNum, "SpecialLEDResolutionNums", UInt32),
};
constexpr ZezeTable kSpecLedCount{kSpecLedCountFields, sizeof(Wall)};
constexpr ZezeField kOutCountFields[] = {
    ZEZE_FIELD(Wall, udwVideoOutInfosNum, "VideoOutInfosNums", UInt32),
};
constexpr ZezeTable kOutCount{kOutCountFields, sizeof(Wall)};

// The body: the counts go out as the record holds them, the lists stop at
// the record's arrays.
constexpr ZezeField kWallBodyFields[] = {
    ZEZE_FIELD(Wall, szName, "Name", Text),
    ZEZE_FIELD(Wall, udwTvwallType, "TvwallType", UInt32),
    ZEZE_FIELD(Wall, dwADUDeviceID, "ADUDeviceID", Int32),
    ZEZE_FIELD(Wall, udwFormat, "Format", UInt32),
    ZEZE_FIELD(Wall, udwRowScreenNum, "RowScreenNums", UInt32),
    ZEZE_FIELD(Wall, udwColumnScreenNum, "ColumnScreenNums", UInt32),
    ZEZE_FIELD(Wall, udwFormatSpecNum, "SpecialFormatsNums", UInt32),
    ZEZE_OBJECT(Wall, stLEDResolution, "LEDResolution", kLedTable),
    ZEZE_FIELD(Wall, udwSpecialLEDResolutionNum, "SpecialLEDResolutionNums", UInt32),
    ZEZE_LIST(Wall, astSpecialLEDResolution, udwSpecialLEDResolutionNum, "SpecialLEDResolution",
              nullptr, kSpecLedTable),
    ZEZE_LIST(Wall, astFormatSpec, udwFormatSpecNum, "SpecialFormats", nullptr, kSpecTable),
    ZEZE_FIELD(Wall, udwVideoOutInfosNum, "VideoOutInfosNums", UInt32),
    ZEZE_LIST(Wall, astVideoOutInfos, udwVideoOutInfosNum, "VideoOutInfos", nullptr, kOutTable),
};
constexpr ZezeTable kWallBody{kWallBodyFields, sizeof(Wall)};

struct WallCount {
  uint32_t num;
};
constexpr ZezeField kWallCountFields[] = {ZEZE_FIELD(WallCount, num, "Nums", UInt32)};
constexpr ZezeTable kWallCount{kWallCountFields, sizeof(WallCount)};

std::string wallBody(const tagTALVEXXWTVWallCfg &w) { return zezePrint(zezeWrite(kWallBody, w)); }

}  // namespace

// One wall object of the platform's replies into `w`; members the object
// lacks leave their fields.
int32_t parseXWTVWallCfgInfo(const cJSON *pJsTVWallInfo, tagTALVEXXWTVWallCfg &w) {
  if (pJsTVWallInfo == nullptr) {
    SDK_LOG(4, "parseXWTVWallCfgInfo, pJsTVWallInfo is NULL");
    return kNoObject;
  }
  zezeRead(pJsTVWallInfo, kHeadTable, w);
  const cJSON *led = zezeMember(pJsTVWallInfo, "LEDResolution");
  if (cJSON_IsObject(led)) {
    zezeRead(led, kLedTable, w.stLEDResolution);
  } else {
    SDK_LOG(4, "LEDResolution is NULL");
  }
  zezeRead(pJsTVWallInfo, kSpecCount, w);
  const cJSON *specs = zezeMember(pJsTVWallInfo, "SpecialFormats");
  if (cJSON_IsArray(specs)) {
    w.udwFormatSpecNum =
        zezeReadArray(specs, kSpecTable, w.astFormatSpec,
                      std::min<uint32_t>(
                          boundedCount(w.udwFormatSpecNum, arrayLength(specs), kSpecialFormatsRead),
                          std::size(w.astFormatSpec)));
  } else {
    SDK_LOG(4, "SpecialFormats is NULL");
  }
  zezeRead(pJsTVWallInfo, kSpecLedCount, w);
  const cJSON *leds = zezeMember(pJsTVWallInfo, "SpecialLEDResolution");
  if (cJSON_IsArray(leds)) {
    w.udwSpecialLEDResolutionNum = zezeReadArray(
        leds, kSpecLedTable, w.astSpecialLEDResolution,
        std::min<uint32_t>(w.udwSpecialLEDResolutionNum, std::size(w.astSpecialLEDResolution)));
  } else {
    SDK_LOG(4, "SpecialLEDResolution is NULL");
  }
  zezeRead(pJsTVWallInfo, kOutCount, w);
  const cJSON *outs = zezeMember(pJsTVWallInfo, "VideoOutInfos");
  if (w.udwVideoOutInfosNum != 0 && !cJSON_IsArray(outs)) {
    SDK_LOG(4, "Get XW TVWall video out info list failed");
    return kZezeFailed;
  }
  // Outputs the reply does not list are not counted: the caller would take
  // whatever its array held there for the wall's outputs.
  if (cJSON_IsArray(outs)) {
    w.udwVideoOutInfosNum =
        zezeReadArray(outs, kOutTable, w.astVideoOutInfos,
                      std::min<uint32_t>(w.udwVideoOutInfosNum, std::size(w.astVideoOutInfos)));
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::getXWTVWallCfgList(tagTALVEXXWTVWallCfgList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kWalls, {}, kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  WallCount count{};
  zezeRead(reply.data, kWallCount, count);
  const uint32_t num = count.num;
  const cJSON *walls = zezeMember(reply.data, "TVWalls");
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
  pstCfg->udwID = zezeCreatedID(reply);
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
      {"kSpecLedTable", &kSpecLedTable}, {"kOutTable", &kOutTable}, {"kSpecCount", &kSpecCount},
      {"kSpecLedCount", &kSpecLedCount}, {"kOutCount", &kOutCount}, {"kWallBody", &kWallBody},
      {"kWallCount", &kWallCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
