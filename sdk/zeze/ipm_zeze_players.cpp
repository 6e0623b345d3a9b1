// Publishing family: players (their list, details, snapshot path, the
// programs each holds, orders), the server's capability, immediate
// publishing and the publishing records searched page by page.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/zeze/ipm_zeze_query.h"
#include "sdk/zeze/ipm_zeze_shared.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

std::string playerPath(const char *format, uint32_t id, size_t room) {
  char path[kZezePathLong];
  std::snprintf(path, std::min(room, sizeof path), format, id);
  return path;
}

using Player = tagTALVEXIPMPlayerBasicInfo;
constexpr ZezeField kPlayerResolutionFields[] = {
    ZEZE_FIELD(Player, udwWidth, "Width", UInt32),
    ZEZE_FIELD(Player, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kPlayerResolutionTable{kPlayerResolutionFields, sizeof(Player)};
constexpr ZezeField kPlayerFields[] = {
    ZEZE_FIELD(Player, udwPlayerID, "PlayerID", UInt32),
    ZEZE_FIELD(Player, szPlayerName, "PlayerName", Text),
    ZEZE_FIELD(Player, udwOrgID, "OrgID", UInt32),
    ZEZE_FIELD(Player, szOrgName, "OrgName", Text),
    ZEZE_FIELD(Player, szPlayerManagementServerName, "PlayerManagementServerName", Text),
    ZEZE_FIELD(Player, szPlayerManagementServerIP, "PlayerManagementServerIP", Text),
    ZEZE_INLINE(Player, "Resolution", kPlayerResolutionTable),
};
constexpr ZezeTable kPlayerTable{kPlayerFields, sizeof(Player)};

using HeldProgram = tagTALVEXIPMPlayerProgramInfo;
constexpr ZezeField kHeldProgramFields[] = {
    ZEZE_FIELD(HeldProgram, szProgramName, "ProgramName", Text),
    ZEZE_FIELD(HeldProgram, udwProgramSize, "ProgramSize", UInt32),
    ZEZE_FIELD(HeldProgram, udwStatus, "Status", UInt32),
    ZEZE_FIELD(HeldProgram, szSource, "Source", Text),
};
constexpr ZezeTable kHeldProgramTable{kHeldProgramFields, sizeof(HeldProgram)};

using Publish = tagTALVEXIPMPublishInfo;
constexpr ZezeField kPublishPlanFields[] = {
    ZEZE_FIELD(Publish, udwPlanType, "PlanType", UInt32),
    ZEZE_FIELD(Publish, szPlayDate, "PlayDate", Text),
    ZEZE_FIELD(Publish, szPlayTime, "PlayTime", Text),
    ZEZE_FIELD(Publish, szPlayWeek, "PlayWeek", Text),
};
constexpr ZezeTable kPublishPlanTable{kPublishPlanFields, sizeof(Publish)};
constexpr ZezeField kPublishFields[] = {
    ZEZE_FIELD(Publish, udwPublishID, "PublishID", UInt32),
    ZEZE_FIELD(Publish, szPlayerName, "PlayerName", Text),
    ZEZE_FIELD(Publish, udwProgramID, "ProgramID", UInt32),
    ZEZE_FIELD(Publish, szProgramName, "ProgramName", Text),
    ZEZE_FIELD(Publish, szPublishUserName, "PublishUserName", Text),
    ZEZE_FIELD(Publish, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Publish, udwPublishTime, "PublishTime", UInt32),
    ZEZE_FIELD(Publish, udwPlanID, "PlanID", UInt32),
    ZEZE_INLINE(Publish, "PlanTimeInfo", kPublishPlanTable),
    ZEZE_FIELD(Publish, szComment, "Comment", Text),
};
constexpr ZezeTable kPublishTable{kPublishFields, sizeof(Publish)};

using Order = tagTALVEXIPMPlayerOrder;
constexpr ZezeField kOrderFields[] = {
    ZEZE_FIELD(Order, udwOperateType, "OperateType", UInt32),
    ZEZE_FIELD(Order, udwValue, "Value", UInt32),
};
constexpr ZezeTable kOrderTable{kOrderFields, sizeof(Order)};

using Capability = tagTALVEXIPMServerCapability;
constexpr ZezeField kCapabilityFields[] = {
    ZEZE_FIELD(Capability, udwMaxDepartmentNum, "MaxDepartmentNum", UInt32),
    ZEZE_FIELD(Capability, udwMaxDepartmentUserNum, "MaxDepartmentUserNum", UInt32),
    ZEZE_FIELD(Capability, udwMaxDepartmentLayerNum, "MaxDepartmentLayerNum", UInt32),
    ZEZE_FIELD(Capability, udwMaxGatewayNum, "MaxGatewayNum", UInt32),
    ZEZE_FIELD(Capability, udwMaxPlayerNum, "MaxPlayerNum", UInt32),
    ZEZE_FIELD(Capability, udwMaxProgramPageNum, "MaxProgramPageNum", UInt32),
    ZEZE_FIELD(Capability, udwMaxProgramBlockNum, "MaxProgramBlockNum", UInt32),
    ZEZE_FIELD(Capability, udwMaxFolderLayerNum, "MaxFolderLayerNum", UInt32),
    ZEZE_FIELD(Capability, udwMaxMaterialUploadConcurrentNum, "MaxMaterialUploadConcurrentNum",
               UInt32),
};
constexpr ZezeTable kCapabilityTable{kCapabilityFields, sizeof(Capability)};

using Details = tagTALVEXIPMPlayerDetails;
constexpr ZezeField kDetailsFields[] = {
    ZEZE_FIELD(Details, udwStatus, "Status", UInt32),
    ZEZE_FIELD(Details, szModelName, "ModelName", Text),
    ZEZE_FIELD(Details, szBrocastingProgram, "BrocastingProgram", Text),
    ZEZE_FIELD(Details, szRunningTime, "RunningTime", Text),
    ZEZE_FIELD(Details, szLastOnlineTime, "LastOnlineTime", Text),
    ZEZE_FIELD(Details, szSystemTime, "SystemTime", Text),
    ZEZE_FIELD(Details, szTimeZone, "TimeZone", Text),
    ZEZE_FIELD(Details, szLanguage, "Language", Text),
    ZEZE_FIELD(Details, udwColorTemperature, "ColorTemperature", UInt32),
    ZEZE_FIELD(Details, udwBrightness, "Brightness", UInt32),
    ZEZE_FIELD(Details, udwVolume, "Volume", UInt32),
    ZEZE_FIELD(Details, szSignal, "Signal", Text),
    ZEZE_FIELD(Details, szTotalCapacity, "TotalCapacity", Text),
    ZEZE_FIELD(Details, szSurplus, "Surplus", Text),
};
constexpr ZezeTable kDetailsTable{kDetailsFields, sizeof(Details)};

// The immediate publishing body's head.
struct ImmediateHead {
  uint32_t publishID;
  uint32_t programID;
};
constexpr ZezeField kImmediateHeadFields[] = {
    ZEZE_FIELD(ImmediateHead, publishID, "PublishID", UInt32),
    ZEZE_FIELD(ImmediateHead, programID, "ProgramID", UInt32),
};
constexpr ZezeTable kImmediateHeadTable{kImmediateHeadFields, sizeof(ImmediateHead)};

// A reply's "Num" of results.
struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCountTable{kCountFields, sizeof(Count)};

using Operate = tagTALVEXBatchOperateInfo;
constexpr ZezeField kOperateFields[] = {
    ZEZE_FIELD(Operate, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(Operate, udwID, "ID", UInt32),
};
constexpr ZezeTable kOperateTable{kOperateFields, sizeof(Operate)};

// A text of the caller's, of whatever length, under `member`.
void addText(cJSON *body, const char *member, const char *text) {
  const size_t size = std::strlen(text) + 1;
  const ZezeField field[] = {{member, ZezeKind::Text, 0, size}};
  zezeWriteFields(body, ZezeTable{field, size}, text);
}

}  // namespace

// ---- players and the server ----

int32_t CIPMZEZE::getIPMPlayerBasicInfoList(
    std::list<tagTALVEXIPMPlayerBasicInfo> &lstPlayerBasicInfo) {
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IPM/PlayerBasicInfo"}, reply);
  if (rc != 0) return rc;
  ipmReadCounted(reply.data, "Num", "PlayerBasicInfoList", lstPlayerBasicInfo,
                 zezeTableFill<Player>(kPlayerTable));
  return 0;
}

int32_t CIPMZEZE::setIPMPlayerOrder(tagTALVEXIPMPlayerOrder *pstPlayerOrder) {
  if (pstPlayerOrder == nullptr) {
    SDK_LOG(4, "Invalid param, pstPlayerOrder : %p", static_cast<void *>(pstPlayerOrder));
    return kZezeInvalidParam;
  }
  cJSON *body = zezeNewObject();
  ipmAddIDList(body, "Num", "PlayerIDList", pstPlayerOrder->stPlayerIDList);
  zezeWriteFields(body, kOrderTable, pstPlayerOrder);
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/IPM/Player/Order", zezePrint(body)});
}

int32_t CIPMZEZE::getIPMCapability(tagTALVEXIPMServerCapability *pstServerCap) {
  if (pstServerCap == nullptr) {
    SDK_LOG(4, "Invalid param, pstServerCap : %p", static_cast<void *>(pstServerCap));
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IPM/ServerCapability"}, reply);
  if (rc != 0) return rc;
  zezeRead(reply.data, kCapabilityTable, *pstServerCap);
  return 0;
}

int32_t CIPMZEZE::getIPMPlayerDetails(uint32_t udwPlayerID, void *pPlayerDetails) {
  if (pPlayerDetails == nullptr) {
    SDK_LOG(4, "Invalid param, pPlayerDetails : %p", pPlayerDetails);
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__,
               ZezeVerb::Get,
               playerPath("/ZEZE/V1.0/IPM/Player/Details/%u", udwPlayerID, kZezePathShort),
               {},
               kZezePathShort},
              reply);
  if (rc != 0) return rc;
  zezeRead(reply.data, kDetailsTable, *static_cast<tagTALVEXIPMPlayerDetails *>(pPlayerDetails));
  return 0;
}

int32_t CIPMZEZE::getIPMSnapshotPath(uint32_t udwPlayerID, int32_t dwBufLen, char *szSnapshotPath) {
  // A buffer of no room cannot take the path, not even its closing NUL.
  if (szSnapshotPath == nullptr || dwBufLen <= 0) {
    SDK_LOG(4, "Invalid param, szSnapshotPath : %p, dwBufLen : %d",
            static_cast<void *>(szSnapshotPath), dwBufLen);
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__,
               ZezeVerb::Get,
               playerPath("/ZEZE/V1.0/IPM/Player/Details/Snapshot/%u", udwPlayerID, kZezePathShort),
               {},
               kZezePathShort},
              reply);
  if (rc != 0) return rc;
  // The caller's buffer of dwBufLen bytes.
  const size_t room = static_cast<size_t>(dwBufLen);
  const ZezeField field[] = {{"SnapshotPath", ZezeKind::Text, 0, room}};
  zezeReadFields(reply.data, ZezeTable{field, room}, szSnapshotPath);
  return 0;
}

int32_t CIPMZEZE::getIPMProgramInfoList(uint32_t udwPlayerID,
                                        std::list<tagTALVEXIPMPlayerProgramInfo> &lstProgramInfo) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__,
               ZezeVerb::Get,
               playerPath("/ZEZE/V1.0/IPM/Player/%u/Program", udwPlayerID, kZezePathShort),
               {},
               kZezePathShort},
              reply);
  if (rc != 0) return rc;
  ipmReadCounted(reply.data, "PlayerProgramInfoNum", "PlayerProgramInfoList", lstProgramInfo,
                 zezeTableFill<HeldProgram>(kHeldProgramTable));
  return 0;
}

int32_t CIPMZEZE::setIPMProgramByName(uint32_t udwPlayerID, const char *szProgramName) {
  if (szProgramName == nullptr) {
    SDK_LOG(4, "Invalid param, szProgramName : %p", static_cast<const void *>(szProgramName));
    return kZezeInvalidParam;
  }
  cJSON *body = zezeNewObject();
  addText(body, "ProgramName", szProgramName);
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         playerPath("/ZEZE/V1.0/IPM/Player/%u/Program", udwPlayerID, kZezePathLong),
                         zezePrint(body, false)});
}

int32_t CIPMZEZE::deleteProgramByName(uint32_t udwPlayerID, void *pProgramNameList) {
  if (pProgramNameList == nullptr) {
    SDK_LOG(4, "Invalid param, pProgramNameList : %p", pProgramNameList);
    return kZezeInvalidParam;
  }
  const auto &names = *static_cast<const tagTALVEXIPMProgramNameList *>(pProgramNameList);
  const bool listed = names.udwNum != 0 && names.pstProgramNameList != nullptr;
  cJSON *body = zezeWrite(kCountTable, Count{listed ? names.udwNum : 0});
  if (listed) {
    // The caller's names, each in its record of one text field: the whole
    // array read as the rows of one text array.
    using Name = tagTALVEXIPMProgramName;
    static_assert(sizeof(Name) == sizeof(Name::szProgramName));
    const size_t n = names.udwNum;
    ZezeField field[] = {{"ProgramNameList", ZezeKind::Texts, 0, n * sizeof(Name)}};
    field[0].capacity = n;
    field[0].stride = sizeof(Name);
    field[0].countOffset = kZezeNoCount;
    zezeWriteFields(body, ZezeTable{field, n * sizeof(Name)}, names.pstProgramNameList);
  }
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         playerPath("/ZEZE/V1.0/IPM/Player/%u/Program", udwPlayerID, kZezePathLong),
                         zezePrint(body)});
}

// ---- immediate publishing and publishing records ----

int32_t CIPMZEZE::addImmediatePublishTask(uint32_t udwPublishID, uint32_t udwProgramID,
                                          tagTALVEXIDList *pstPlayerIDList) {
  if (pstPlayerIDList == nullptr) {
    SDK_LOG(4, "Invalid param, pstPlayerIDList : %p", static_cast<void *>(pstPlayerIDList));
    return kZezeInvalidParam;
  }
  cJSON *body = zezeWrite(kImmediateHeadTable, ImmediateHead{udwPublishID, udwProgramID});
  ipmAddIDList(body, "PlayerNum", "PlayerIDList", *pstPlayerIDList);
  return zezeRun(*this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/IPM/Publish/ImmediatePublish",
                         zezePrint(body)});
}

int32_t CIPMZEZE::deleteImmediatePublishTask(tagTALVEXIDList *pstPublishIDList,
                                             tagTALVEXBatchOperateList *pstResultList) {
  if (pstPublishIDList == nullptr || pstResultList == nullptr) {
    SDK_LOG(4, "Invalid param, pstPublishIDList : %p, pstResultList : %p",
            static_cast<void *>(pstPublishIDList), static_cast<void *>(pstResultList));
    return kZezeInvalidParam;
  }
  cJSON *body = zezeNewObject();
  ipmAddIDList(body, "PublishIDNum", "PublishIDList", *pstPublishIDList);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/IPM/Publish/ImmediatePublish", zezePrint(body)},
      reply);
  if (rc != 0) return rc;
  Count count{};
  zezeRead(reply.data, kCountTable, count);
  uint32_t num = count.num;
  const cJSON *results = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(results)) {
    pstResultList->udwNum = 0;
    return 0;
  }
  num = std::min<uint32_t>(num, arrayLength(results));
  if (pstResultList->pstBatchList != nullptr) {
    // The caller's array holds the entries it said on entry: the results
    // reported stop there.
    num = std::min(num, pstResultList->udwNum);
    zezeReadArray(results, kOperateTable, pstResultList->pstBatchList, num);
  }
  pstResultList->udwNum = num;
  return 0;
}

int32_t CIPMZEZE::getPublishInfoList(uint32_t udwQueryType, void *pPublishQuery,
                                     std::list<tagTALVEXIPMPublishInfo> &lstPublishInfo,
                                     tagTALVEXQueryResultInfo *pstQueryResult) {
  if (pPublishQuery == nullptr || pstQueryResult == nullptr) {
    SDK_LOG(4, "Invalid param, pPublishQuery : %p, pstQueryResult : %p", pPublishQuery,
            static_cast<void *>(pstQueryResult));
    return kZezeInvalidParam;
  }
  const auto &query = *static_cast<const tagTALVEXIPMPublishQuery *>(pPublishQuery);
  char path[kZezePathLong];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/IPM/Publish/QueryByCondition/%u?Limit=%u&Offset=%d",
                udwQueryType, query.udwLimit, query.dwOffset);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, path, ipmQueryBody(query.dwNum, query.pstQueryInfoList)},
      reply);
  if (rc != 0) return rc;
  ipmReadPage(reply.data, "PublishInfoList", *pstQueryResult, lstPublishInfo,
              zezeTableFill<Publish>(kPublishTable));
  return 0;
}

std::span<const ZezeNamedTable> zezeTablesOfIpmZezePlayers() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPlayerResolutionTable", &kPlayerResolutionTable},
      {"kPlayerTable", &kPlayerTable},
      {"kHeldProgramTable", &kHeldProgramTable},
      {"kPublishPlanTable", &kPublishPlanTable},
      {"kPublishTable", &kPublishTable},
      {"kOrderTable", &kOrderTable},
      {"kCapabilityTable", &kCapabilityTable},
      {"kDetailsTable", &kDetailsTable},
      {"kImmediateHeadTable", &kImmediateHeadTable},
      {"kCountTable", &kCountTable},
      {"kOperateTable", &kOperateTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
