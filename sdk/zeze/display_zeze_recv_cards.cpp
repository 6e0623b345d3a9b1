// The receiving cards behind an LED wall's outputs: their status, the
// physical parameters of module and box, the driver-chip parameters, the
// gamma table, commit, upgrade, reboot and bad-point clearing; and the LED
// wall description with its wiring and mapping.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kCards = "/ZEZE/V1.0/System/Displayer/Output/ReceiveCards";
constexpr const char *kLedWall = "/ZEZE/V1.0/System/Displayer/LEDWall";

using Card = tagTALVEXXWRecvCardInfo;
constexpr ZezeField kCardFields[] = {
    ZEZE_FIELD(Card, udwIndex, "Index", UInt32),
    ZEZE_FIELD(Card, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Card, szReceiveCardType, "ReceiveCardType", Text),
    ZEZE_FIELD(Card, udwChipType, "ChipType", UInt32),
    ZEZE_FIELD(Card, udwHight, "Hight", UInt32),
    ZEZE_FIELD(Card, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Card, szVersion, "Version", Text),
    ZEZE_FIELD(Card, udwTemperature, "Temperature", UInt32),
    ZEZE_FIELD(Card, udwVoltage, "Voltage", UInt32),
    ZEZE_FIELD(Card, udwRunTime, "RunTime", UInt32),
};
constexpr ZezeTable kCardTable{kCardFields, sizeof(Card)};

using Module = tagTALVEXXWRecvCardModuleInfo;
constexpr ZezeField kModuleFields[] = {
    ZEZE_FIELD(Module, udwChipType, "ChipType", UInt32),
    ZEZE_FIELD(Module, szDecodeIC, "DecodeIC", Text),
    ZEZE_FIELD(Module, udwSannNum, "SannNum", UInt32),
    ZEZE_FIELD(Module, udwModuleWidth, "ModuleWidth", UInt32),
    ZEZE_FIELD(Module, udwModuleHigh, "ModuleHigh", UInt32),
};
constexpr ZezeTable kModuleTable{kModuleFields, sizeof(Module)};

using Box = tagTALVEXXWRecvCardBoxInfo;
constexpr ZezeField kBoxFields[] = {
    ZEZE_FIELD(Box, udwBoxWidth, "BoxWidth", UInt32),
    ZEZE_FIELD(Box, udwBoxHigh, "BoxHigh", UInt32),
    ZEZE_FIELD(Box, udwCascade, "Cascade", UInt32),
    ZEZE_FIELD(Box, udwDataGroups, "DataGroups", UInt32),
};
constexpr ZezeTable kBoxTable{kBoxFields, sizeof(Box)};

using Swap = tagTALVEXXWDataGroupsSwap;
constexpr ZezeField kSwapFields[] = {
    ZEZE_FIELD(Swap, udwIndex, "Index", UInt32),
    ZEZE_FIELD(Swap, udwValue, "Value", UInt32),
};
constexpr ZezeTable kSwapTable{kSwapFields, sizeof(Swap)};

using Ls = tagTALVEXXWLS9929Cfg;
// Written and read with the field's whole capacity: a register text that
// fills its field has no terminator and is still sent whole.
constexpr ZezeField kLsFields[] = {
    ZEZE_FIELD(Ls, szPmData, "PmData", Text),
    ZEZE_FIELD(Ls, szDmFirstData, "DmFirstData", Text),
    ZEZE_FIELD(Ls, szDmSecondData, "DmSecondData", Text),
    ZEZE_FIELD(Ls, szDmThirdData, "DmThirdData", Text),
    ZEZE_FIELD(Ls, szBitData, "BitData", Text),
};
constexpr ZezeTable kLsTable{kLsFields, sizeof(Ls)};

using Icn = tagTALVEXXWICN2xxxCfg;
constexpr ZezeField kIcnFields[] = {
    ZEZE_FIELD(Icn, udwDCLKRate, "DCLKRate", UInt32),
    ZEZE_FIELD(Icn, udwDCLKPhase, "DCLKPhase", UInt32),
    ZEZE_FIELD(Icn, udwDCLKDutyCycle, "DCLKDutyCycle", UInt32),
    ZEZE_FIELD(Icn, udwDivisionFactor, "DivisionFactor", UInt32),
    ZEZE_FIELD(Icn, udwGCLKRate, "GCLKRate", UInt32),
    ZEZE_FIELD(Icn, udwGCLKPhase, "GCLKPhase", UInt32),
    ZEZE_FIELD(Icn, udwGCLKDutyCycle, "GCLKDutyCycle", UInt32),
    ZEZE_FIELD(Icn, udwRefreshFrequency, "RefreshFrequency", UInt32),
    ZEZE_FIELD(Icn, udwRefreshPower, "RefreshPower", UInt32),
    ZEZE_FIELD(Icn, udwGrayLevel, "GrayLevel", UInt32),
    ZEZE_FIELD(Icn, udwLineBlankTimes, "LineBlankTimes", UInt32),
    ZEZE_FIELD(Icn, udwNewLineTime, "NewLineTime", UInt32),
    ZEZE_FIELD(Icn, udwEndTimeOfAfterglow, "EndTimeOfAfterglow", UInt32),
    ZEZE_FIELD(Icn, udwAfterglowClearEnable, "AfterglowClearEnable", UInt32),
    ZEZE_FIELD(Icn, udwVanishPotentialLevel, "VanishPotentialLevel", UInt32),
    ZEZE_FIELD(Icn, udwVanishEnhancementEnabled, "VanishEnhancementEnabled", UInt32),
    ZEZE_FIELD(Icn, udwMaxnumOfBrightness, "MaxnumOfBrightness", UInt32),
    ZEZE_FIELD(Icn, udwEffectiveRateOfBrightness, "EffectiveRateOfBrightness", UInt32),
    ZEZE_FIELD(Icn, udwDisplayMode, "DisplayMode", UInt32),
    ZEZE_FIELD(Icn, udwSaveEnergyMode, "SaveEnergyMode", UInt32),
};
constexpr ZezeTable kIcnTable{kIcnFields, sizeof(Icn)};

using Reg = tagTALVEXXWRegisterGroup;
constexpr ZezeField kRegFields[] = {
    ZEZE_FIELD(Reg, udwRedChipRegister, "RedChipRegister", UInt32),
    ZEZE_FIELD(Reg, udwGreenChipRegister, "GreenChipRegister", UInt32),
    ZEZE_FIELD(Reg, udwBlueChipRegister, "BlueChipRegister", UInt32),
};
constexpr ZezeTable kRegTable{kRegFields, sizeof(Reg)};

using Gamma = tagTALVEXXWGammaInfo;
constexpr ZezeField kGammaFields[] = {
    ZEZE_FIELD(Gamma, udwIndex, "Index", UInt32),
    ZEZE_FIELD(Gamma, udwValue, "Value", UInt32),
};
constexpr ZezeTable kGammaTable{kGammaFields, sizeof(Gamma)};

using BadPoint = tagTALVEXXWClearBadPoint;
constexpr ZezeField kBadPointFields[] = {
    ZEZE_FIELD(BadPoint, udwEnable, "Enable", UInt32),
    ZEZE_FIELD(BadPoint, udwType, "Type", UInt32),
    ZEZE_FIELD(BadPoint, udwRedChipValue, "RedChipValue", UInt32),
    ZEZE_FIELD(BadPoint, udwGreenChipValue, "GreenChipValue", UInt32),
    ZEZE_FIELD(BadPoint, udwBlueChipValue, "BlueChipValue", UInt32),
};
constexpr ZezeTable kBadPointTable{kBadPointFields, sizeof(BadPoint)};

using Backup = tagTALVEXXWSignalBackupInfo;
constexpr ZezeField kBackupFields[] = {
    ZEZE_FIELD(Backup, szMasterDevice, "MasterDevice", Text),
    ZEZE_FIELD(Backup, udwMasterPortID, "MasterPortID", UInt32),
    ZEZE_FIELD(Backup, szBackupDevice, "BackupDevice", Text),
    ZEZE_FIELD(Backup, udwBackupPortID, "BackupPortID", UInt32),
};
constexpr ZezeTable kBackupTable{kBackupFields, sizeof(Backup)};

using Pos = tagTALVEXXWRecvCardPosInfo;
constexpr ZezeField kPosFields[] = {
    ZEZE_FIELD(Pos, udwRowNo, "RowNo", UInt32),
    ZEZE_FIELD(Pos, udwColumnNo, "ColumnNo", UInt32),
};
constexpr ZezeTable kPosTable{kPosFields, sizeof(Pos)};

using Wall = tagTALVEXXWLEDWallInfo;
constexpr ZezeField kWallFields[] = {
    ZEZE_FIELD(Wall, udwID, "ID", UInt32),
    ZEZE_FIELD(Wall, szName, "Name", Text),
    ZEZE_FIELD(Wall, udwRowNum, "RowNum", UInt32),
    ZEZE_FIELD(Wall, udwColumnNum, "ColumnNum", UInt32),
    ZEZE_FIELD(Wall, bZoomEnabled, "ZoomEnabled", Flag),
    ZEZE_FIELD(Wall, udwUsageMode, "UsageMode", UInt32),
};
constexpr ZezeTable kWallTable{kWallFields, sizeof(Wall)};

using Mapping = tagTALVEXXWLEDWallMapping;
constexpr ZezeField kMappingFields[] = {
    ZEZE_FIELD(Mapping, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Mapping, szMappingName, "MappingName", Text),
};
constexpr ZezeTable kMappingTable{kMappingFields, sizeof(Mapping)};

// The counts beside the arrays, by their members.
struct Count {
  uint32_t num;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kNumTable{kNumFields, sizeof(Count)};
constexpr ZezeField kBackupNumFields[] = {ZEZE_FIELD(Count, num, "SignalBackupListNum", UInt32)};
constexpr ZezeTable kBackupNumTable{kBackupNumFields, sizeof(Count)};
constexpr ZezeField kLastChangeFields[] = {ZEZE_FIELD(Count, num, "LastChange", UInt32)};
constexpr ZezeTable kLastChangeTable{kLastChangeFields, sizeof(Count)};

using Status = tagTALVEXXWRecvCardStatusInfo;
constexpr ZezeField kStatusFields[] = {
    ZEZE_FIELD(Status, udwVideoOutID, "VideoOutID", UInt32),
    ZEZE_FIELD(Status, udwVideoOutIndex, "VideoOutIndex", UInt32),
    ZEZE_FIELD(Status, udwReceiveCardNum, "ReceiveCardNum", UInt32),
};
constexpr ZezeTable kStatusTable{kStatusFields, sizeof(Status)};

// One output's wiring: the cards' count goes out as the caller set it, the
// cards as the record holds them; a read keeps the device's count.
using Wired = tagTALVEXXWWiredCfgList;
constexpr ZezeField kWiredFields[] = {
    ZEZE_FIELD(Wired, udwVideoOutID, "VideoOutID", UInt32),
    ZEZE_FIELD(Wired, udwReceiveCardNum, "ReceiveCardNum", UInt32),
};
constexpr ZezeTable kWiredTable{kWiredFields, sizeof(Wired)};
constexpr ZezeField kWiredBodyFields[] = {
    ZEZE_FIELD(Wired, udwVideoOutID, "VideoOutID", UInt32),
    ZEZE_FIELD(Wired, udwReceiveCardNum, "ReceiveCardNum", UInt32),
    ZEZE_LIST(Wired, astReceiveCardInfoList, udwReceiveCardNum, "ReceiveCardInfoList", nullptr,
              kPosTable),
};
constexpr ZezeTable kWiredBodyTable{kWiredBodyFields, sizeof(Wired)};

constexpr ZezeField kWiredNumFields[] = {ZEZE_FIELD(Wall, udwWiredCfgNum, "WiredCfgNum", UInt32)};
constexpr ZezeTable kWiredNumTable{kWiredNumFields, sizeof(Wall)};

using Params = tagTALVEXXWRecvCardsParamCfg;
constexpr ZezeField kParamsFields[] = {
    ZEZE_FIELD(Params, udwChipType, "ChipType", UInt32),
    ZEZE_OBJECT(Params, stLS9929, "LS9929", kLsTable),
};
constexpr ZezeTable kParamsTable{kParamsFields, sizeof(Params)};
constexpr ZezeField kChipTypeFields[] = {ZEZE_FIELD(Params, udwChipType, "ChipType", UInt32)};
constexpr ZezeTable kChipTypeTable{kChipTypeFields, sizeof(Params)};
constexpr ZezeField kRegNumFields[] = {
    ZEZE_FIELD(Icn, udwRegisterGroupNum, "RegisterGroupNum", UInt32),
};
constexpr ZezeTable kRegNumTable{kRegNumFields, sizeof(Icn)};

// The gamma list: the device's count, and what the record holds of it.
using GammaList = tagTALVEXXWGammaInfoList;
constexpr ZezeField kGammaNumFields[] = {ZEZE_FIELD(GammaList, udwNum, "Num", UInt32)};
constexpr ZezeTable kGammaNumTable{kGammaNumFields, sizeof(GammaList)};
constexpr ZezeField kGammaBodyFields[] = {
    ZEZE_FIELD(GammaList, udwNum, "Num", UInt32),
    ZEZE_LIST(GammaList, astGammaInfoList, udwNum, "GammaInfoList", nullptr, kGammaTable),
};
constexpr ZezeTable kGammaBodyTable{kGammaBodyFields, sizeof(GammaList)};

using Change = tagTALVEXXWLastChangeInfo;
constexpr ZezeField kChangeFields[] = {
    ZEZE_FIELD(Change, udwLastChange, "LastChange", UInt32),
    ZEZE_FIELD(Change, udwID, "ID", UInt32),
};
constexpr ZezeTable kChangeTable{kChangeFields, sizeof(Change)};

std::string cardsPath(const char *tail) { return std::string(kCards) + tail; }

// Array `member` of `obj`, elements 0 to n-1 read by `table` into `out`
// (n bounded by the array's length); the number read.
template <class R>
uint32_t readArray(const cJSON *obj, const char *member, uint32_t n, const ZezeTable &table,
                   R *out) {
  return zezeReadArray(zezeMember(obj, member), table, out, n);
}

// The array `member` of the first n records of `items` (none for a null
// `items`).
template <class R>
void addArray(cJSON *obj, const char *member, uint32_t n, const R *items, const ZezeTable &table) {
  zezeAttach(obj, member, zezeWriteArray(table, items, n));
}

void addSignalBackups(cJSON *obj, uint32_t n, const tagTALVEXXWSignalBackupInfo *list) {
  const Count count{n};
  zezeWriteFields(obj, kBackupNumTable, &count);
  if (n != 0) addArray(obj, "SignalBackupList", n, list, kBackupTable);
}

// The two-step backup list of a read: with the caller's array, at most its
// room; without it, the count the caller needs.
void readSignalBackups(const char *name, const cJSON *data, uint32_t &count,
                       tagTALVEXXWSignalBackupInfo *list) {
  Count backups{0};
  zezeRead(data, kBackupNumTable, backups);
  const uint32_t num = backups.num;
  if (num == 0) return;
  if (list == nullptr) {
    count = num;
    SDK_LOG_AS(4, name, "pstSignalBackupList is NULL , need malloc memery!");
    return;
  }
  if (!cJSON_IsArray(zezeMember(data, "SignalBackupList"))) return;
  count = readArray(data, "SignalBackupList", std::min(count, num), kBackupTable, list);
}

std::string wallBody(const tagTALVEXXWLEDWallInfo &wall, const tagTALVEXXWWiredCfgList *wiring) {
  cJSON *body = zezeWrite(kWallTable, wall);
  zezeWriteFields(body, kWiredNumTable, &wall);
  addArray(body, "WiredCfgList", wiring != nullptr ? wall.udwWiredCfgNum : 0, wiring,
           kWiredBodyTable);
  addSignalBackups(body, wall.udwSignalBackupListNum, wall.pstSignalBackupList);
  return zezePrint(body);
}

}  // namespace

// ---- receiving cards ----

int32_t CDisplayZEZE::getXWOutputRecvCardsStatus(tagTALVEXXWRecvCardStatusList *pstList,
                                                 uint32_t *pudwOutputNum) {
  if (pstList == nullptr || pudwOutputNum == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, cardsPath("/Status")}, reply);
  if (rc != kZezeOk) return rc;
  Count outputs{0};
  zezeRead(reply.data, kNumTable, outputs);
  const uint32_t num = outputs.num;
  *pudwOutputNum = num;
  const cJSON *array = zezeMember(reply.data, "ReceiveCardsStatusInfoList");
  if (num == 0 || !cJSON_IsArray(array)) return kZezeOk;
  const uint32_t n = std::min(num, arrayLength(array));
  uint32_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXXWRecvCardStatusInfo out{};
    zezeRead(e, kStatusTable, out);
    readArray(e, "ReceiveCardInfoList",
              std::min<uint32_t>(out.udwReceiveCardNum, TALVEX_XW_RECV_CARD_MAX), kCardTable,
              out.astReceiveCardInfoList);
    pstList->lstRecvCardStatusInfo.push_back(out);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::getRecvCardDevPhyParm(tagTALVEXXWRecvCardDevPhyParm *pstParm) {
  if (pstParm == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kCards}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *module = zezeMember(reply.data, "ModuleInfo");
  if (cJSON_IsObject(module)) zezeRead(module, kModuleTable, pstParm->stModuleInfo);
  const cJSON *box = zezeMember(reply.data, "BoxInfo");
  if (!cJSON_IsObject(box)) return kZezeOk;
  tagTALVEXXWRecvCardBoxInfo &b = pstParm->stBoxInfo;
  const uint32_t room = b.udwDataGroups;
  zezeRead(box, kBoxTable, b);
  if (!cJSON_IsArray(zezeMember(box, "DataGroupsSwapList"))) return kZezeOk;
  if (b.pstDataGroupsSwapList == nullptr) {
    SDK_LOG(4, "XW get RecvCard DevPhyParm fail, need more memory");
    return kZezeNoMemory;
  }
  b.udwDataGroups = readArray(box, "DataGroupsSwapList", std::min(b.udwDataGroups, room),
                              kSwapTable, b.pstDataGroupsSwapList);
  return kZezeOk;
}

int32_t CDisplayZEZE::setXWRecvCardsParamCfg(tagTALVEXXWRecvCardsParamCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWICN2xxxCfg &icn = pstCfg->stICN2xxx;
  cJSON *body = zezeWrite(kParamsTable, *pstCfg);
  cJSON *chip = zezeWrite(kIcnTable, icn);
  zezeWriteFields(chip, kRegNumTable, &icn);
  if (icn.pastRegisterGroupList == nullptr) {
    SDK_LOG(4, "Missing allocation,pastRegisterGroupList:%p,num:%d",
            static_cast<const void *>(icn.pastRegisterGroupList),
            static_cast<int32_t>(icn.udwRegisterGroupNum));
  }
  addArray(chip, "RegisterGroupList", icn.udwRegisterGroupNum, icn.pastRegisterGroupList,
           kRegTable);
  zezeAttach(body, "ICN2xxx", chip);
  return zezeRun(*this, {__func__, ZezeVerb::Put, cardsPath("/ParamConfig"), zezePrint(body)});
}

int32_t CDisplayZEZE::getXWRecvCardsParamCfg(tagTALVEXXWRecvCardsParamCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, cardsPath("/ParamConfig")}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kChipTypeTable, *pstCfg);
  const cJSON *ls = zezeMember(reply.data, "LS9929");
  if (cJSON_IsObject(ls)) zezeRead(ls, kLsTable, pstCfg->stLS9929);
  const cJSON *chip = zezeMember(reply.data, "ICN2xxx");
  if (!cJSON_IsObject(chip)) return kZezeOk;
  tagTALVEXXWICN2xxxCfg &icn = pstCfg->stICN2xxx;
  zezeRead(chip, kIcnTable, icn);
  const uint32_t room = icn.udwRegisterGroupNum;
  zezeRead(chip, kRegNumTable, icn);
  if (cJSON_IsArray(zezeMember(chip, "RegisterGroupList")) &&
      icn.pastRegisterGroupList != nullptr) {
    icn.udwRegisterGroupNum =
        readArray(chip, "RegisterGroupList", std::min(icn.udwRegisterGroupNum, room), kRegTable,
                  icn.pastRegisterGroupList);
  } else {
    SDK_LOG(4, "Missing allocation,pastRegisterGroupList:%p,num:%d",
            static_cast<const void *>(icn.pastRegisterGroupList),
            static_cast<int32_t>(icn.udwRegisterGroupNum));
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::setXWRecvCardsGamma(tagTALVEXXWGammaInfoList *pstGammaInfoList) {
  if (pstGammaInfoList == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, cardsPath("/Gamma"),
                         zezePrint(zezeWrite(kGammaBodyTable, *pstGammaInfoList))});
}

int32_t CDisplayZEZE::getXWRecvCardsGamma(tagTALVEXXWGammaInfoList *pstGammaInfoList) {
  if (pstGammaInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, cardsPath("/Gamma")}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kGammaNumTable, *pstGammaInfoList);
  readArray(reply.data, "GammaInfoList",
            std::min<uint32_t>(pstGammaInfoList->udwNum, TALVEX_XW_GAMMA_MAX), kGammaTable,
            pstGammaInfoList->astGammaInfoList);
  return kZezeOk;
}

int32_t CDisplayZEZE::commitRecvCardsCfg() {
  return zezeRun(*this, {__func__, ZezeVerb::PutBare, cardsPath("/Commit")});
}

int32_t CDisplayZEZE::upgradeRecvCard(const char *szFilePath) {
  if (szFilePath == nullptr || *szFilePath == '\0') {
    SDK_LOG(4, "Invalid param, no local file");
    return kZezeInvalidParam;
  }
  const std::string path = "/ZEZE/V1.0/System/Displayer/ReceiveCard/Upgrade";
  CZezeReply reply;
  // A card upgrade may be answered with an envelope that has nothing to
  // return; that is done. A page that is no envelope, or an error status,
  // is not.
  return zezePostFileByForm(path, szFilePath, reply,
                            ZezeCaller(__func__, ZezeDone::OrEnvelopeWithoutData));
}

int32_t CDisplayZEZE::rebootRecvCard() {
  return zezeRun(*this,
                 {__func__, ZezeVerb::PutBare, "/ZEZE/V1.0/System/Displayer/ReceiveCard/Reboot"});
}

int32_t CDisplayZEZE::clearXWBadPoint(tagTALVEXXWClearBadPoint *pstClearBadPoint) {
  if (pstClearBadPoint == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, cardsPath("/ClearBadPoint"),
                         zezePrint(zezeWrite(kBadPointTable, *pstClearBadPoint)), kZezePathShort});
}

// ---- the LED wall and its mapping ----

int32_t CDisplayZEZE::createXWLEDWallInfo(tagTALVEXXWLEDWallInfo *pstLEDWallInfo,
                                          tagTALVEXXWWiredCfgList *pstWiredCfgList,
                                          tagTALVEXXWLastChangeInfo *pstLastChangeInfo) {
  if (pstLEDWallInfo == nullptr || pstLastChangeInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kLedWall, wallBody(*pstLEDWallInfo, pstWiredCfgList)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kChangeTable, *pstLastChangeInfo);
  return kZezeOk;
}

int32_t CDisplayZEZE::getXWLEDWallInfo(tagTALVEXXWLEDWallInfo *pstLEDWallInfo,
                                       tagTALVEXXWWiredCfgHolder *pstWiredCfgHolder) {
  if (pstLEDWallInfo == nullptr || pstWiredCfgHolder == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kLedWall}, reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXXWLEDWallInfo &wall = *pstLEDWallInfo;
  zezeRead(reply.data, kWallTable, wall);
  readSignalBackups(__func__, reply.data, wall.udwSignalBackupListNum, wall.pstSignalBackupList);
  zezeRead(reply.data, kWiredNumTable, wall);
  const cJSON *list = zezeMember(reply.data, "WiredCfgList");
  if (!cJSON_IsArray(list)) return kZezeOk;
  const uint32_t n = std::min(wall.udwWiredCfgNum, arrayLength(list));
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXXWWiredCfgList w{};
    zezeRead(e, kWiredTable, w);
    readArray(e, "ReceiveCardInfoList", TALVEX_XW_RECV_CARD_MAX, kPosTable,
              w.astReceiveCardInfoList);
    pstWiredCfgHolder->lstWiredCfg.push_back(w);
  }
  return kZezeOk;
}

int32_t CDisplayZEZE::modifyXWLEDWallInfo(tagTALVEXXWLEDWallInfo *pstLEDWallInfo,
                                          tagTALVEXXWWiredCfgList *pstWiredCfgList,
                                          void * /*pReserved*/) {
  if (pstLEDWallInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, kLedWall, wallBody(*pstLEDWallInfo, pstWiredCfgList)});
}

int32_t CDisplayZEZE::deleteXWLEDWallInfo(uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Delete, kLedWall, ""}, reply);
  if (rc != kZezeOk) return rc;
  Count change{*pudwLastChange};
  zezeRead(reply.data, kLastChangeTable, change);
  *pudwLastChange = change.num;
  return kZezeOk;
}

int32_t CDisplayZEZE::setXWLEDWallMapping(tagTALVEXXWLEDWallMapping *pstMapping) {
  if (pstMapping == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kMappingTable, *pstMapping);
  addSignalBackups(body, pstMapping->udwSignalBackupListNum, pstMapping->pstSignalBackupList);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, std::string(kLedWall) + "/Mapping", zezePrint(body)});
}

int32_t CDisplayZEZE::getXWLEDWallMapping(tagTALVEXXWLEDWallMapping *pstMapping) {
  if (pstMapping == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, std::string(kLedWall) + "/Mapping"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kMappingTable, *pstMapping);
  readSignalBackups(__func__, reply.data, pstMapping->udwSignalBackupListNum,
                    pstMapping->pstSignalBackupList);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeRecvCards() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kCardTable", &kCardTable},
      {"kModuleTable", &kModuleTable},
      {"kBoxTable", &kBoxTable},
      {"kSwapTable", &kSwapTable},
      {"kLsTable", &kLsTable},
      {"kIcnTable", &kIcnTable},
      {"kRegTable", &kRegTable},
      {"kGammaTable", &kGammaTable},
      {"kBadPointTable", &kBadPointTable},
      {"kBackupTable", &kBackupTable},
      {"kPosTable", &kPosTable},
      {"kWallTable", &kWallTable},
      {"kMappingTable", &kMappingTable},
      {"kNumTable", &kNumTable},
      {"kBackupNumTable", &kBackupNumTable},
      {"kLastChangeTable", &kLastChangeTable},
      {"kStatusTable", &kStatusTable},
      {"kWiredTable", &kWiredTable},
      {"kWiredBodyTable", &kWiredBodyTable},
      {"kWiredNumTable", &kWiredNumTable},
      {"kParamsTable", &kParamsTable},
      {"kChipTypeTable", &kChipTypeTable},
      {"kRegNumTable", &kRegNumTable},
      {"kGammaNumTable", &kGammaNumTable},
      {"kGammaBodyTable", &kGammaBodyTable},
      {"kChangeTable", &kChangeTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
