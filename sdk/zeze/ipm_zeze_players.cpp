// Publishing family: players (their list, details, snapshot path, the
// programs each holds, orders), the server's capability, immediate
// publishing and the publishing records searched page by page.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/ipm_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace {

std::string playerPath(const char *format, uint32_t id, size_t room) {
  char path[kZezePathLong];
  std::snprintf(path, std::min(room, sizeof path), format, id);
  return path;
}

template <size_t N>
void readText(const cJSON *obj, const char *name, char (&field)[N]) {
  GetString(obj, name, field, static_cast<int>(N));
}

void readPlayer(const cJSON *e, tagTALVEXIPMPlayerBasicInfo &p) {
  GetUINT32(e, "PlayerID", p.udwPlayerID);
  readText(e, "PlayerName", p.szPlayerName);
  GetUINT32(e, "OrgID", p.udwOrgID);
  readText(e, "OrgName", p.szOrgName);
  readText(e, "PlayerManagementServerName", p.szPlayerManagementServerName);
  readText(e, "PlayerManagementServerIP", p.szPlayerManagementServerIP);
  const cJSON *resolution = cJSON_GetObjectItem(e, "Resolution");
  if (cJSON_IsObject(resolution)) {
    GetUINT32(resolution, "Width", p.udwWidth);
    GetUINT32(resolution, "Height", p.udwHeight);
  }
}

void readHeldProgram(const cJSON *e, tagTALVEXIPMPlayerProgramInfo &p) {
  readText(e, "ProgramName", p.szProgramName);
  GetUINT32(e, "ProgramSize", p.udwProgramSize);
  GetUINT32(e, "Status", p.udwStatus);
  readText(e, "Source", p.szSource);
}

void readPublishInfo(const cJSON *e, tagTALVEXIPMPublishInfo &p) {
  GetUINT32(e, "PublishID", p.udwPublishID);
  readText(e, "PlayerName", p.szPlayerName);
  GetUINT32(e, "ProgramID", p.udwProgramID);
  readText(e, "ProgramName", p.szProgramName);
  readText(e, "PublishUserName", p.szPublishUserName);
  GetUINT32(e, "Status", p.udwStatus);
  GetUINT32(e, "PublishTime", p.udwPublishTime);
  GetUINT32(e, "PlanID", p.udwPlanID);
  const cJSON *plan = cJSON_GetObjectItem(e, "PlanTimeInfo");
  if (cJSON_IsObject(plan)) {
    GetUINT32(plan, "PlanType", p.udwPlanType);
    readText(plan, "PlayDate", p.szPlayDate);
    readText(plan, "PlayTime", p.szPlayTime);
    readText(plan, "PlayWeek", p.szPlayWeek);
  }
  readText(e, "Comment", p.szComment);
}

// "<count member>" and, when the list holds IDs, "<list member>".
void addIDs(cJSON *body, const char *countName, const char *listName, const tagTALVEXIDList &ids) {
  if (ids.udwNum != 0 && ids.pudwIDList != nullptr) {
    cJSON_AddNumberToObject(body, countName, ids.udwNum);
    cJSON_AddItemToObject(body, listName, ipmIDArray(ids));
  } else {
    cJSON_AddNumberToObject(body, countName, 0);
  }
}

}  // namespace

// ---- players and the server ----

int32_t CIPMZEZE::getIPMPlayerBasicInfoList(
    std::list<tagTALVEXIPMPlayerBasicInfo> &lstPlayerBasicInfo) {
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/IPM/PlayerBasicInfo"}, reply);
  if (rc != 0) return rc;
  ipmReadCounted(reply.data, "Num", "PlayerBasicInfoList", lstPlayerBasicInfo, readPlayer);
  return 0;
}

int32_t CIPMZEZE::setIPMPlayerOrder(tagTALVEXIPMPlayerOrder *pstPlayerOrder) {
  if (pstPlayerOrder == nullptr) {
    SDK_LOG(4, "Invalid param, pstPlayerOrder : %p", static_cast<void *>(pstPlayerOrder));
    return kZezeInvalidParam;
  }
  cJSON *body = cJSON_CreateObject();
  addIDs(body, "Num", "PlayerIDList", pstPlayerOrder->stPlayerIDList);
  cJSON_AddNumberToObject(body, "OperateType", pstPlayerOrder->udwOperateType);
  cJSON_AddNumberToObject(body, "Value", pstPlayerOrder->udwValue);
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
  tagTALVEXIPMServerCapability &c = *pstServerCap;
  GetUINT32(reply.data, "MaxDepartmentNum", c.udwMaxDepartmentNum);
  GetUINT32(reply.data, "MaxDepartmentUserNum", c.udwMaxDepartmentUserNum);
  GetUINT32(reply.data, "MaxDepartmentLayerNum", c.udwMaxDepartmentLayerNum);
  GetUINT32(reply.data, "MaxGatewayNum", c.udwMaxGatewayNum);
  GetUINT32(reply.data, "MaxPlayerNum", c.udwMaxPlayerNum);
  GetUINT32(reply.data, "MaxProgramPageNum", c.udwMaxProgramPageNum);
  GetUINT32(reply.data, "MaxProgramBlockNum", c.udwMaxProgramBlockNum);
  GetUINT32(reply.data, "MaxFolderLayerNum", c.udwMaxFolderLayerNum);
  GetUINT32(reply.data, "MaxMaterialUploadConcurrentNum", c.udwMaxMaterialUploadConcurrentNum);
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
  tagTALVEXIPMPlayerDetails &d = *static_cast<tagTALVEXIPMPlayerDetails *>(pPlayerDetails);
  GetUINT32(reply.data, "Status", d.udwStatus);
  readText(reply.data, "ModelName", d.szModelName);
  readText(reply.data, "BrocastingProgram", d.szBrocastingProgram);
  readText(reply.data, "RunningTime", d.szRunningTime);
  readText(reply.data, "LastOnlineTime", d.szLastOnlineTime);
  readText(reply.data, "SystemTime", d.szSystemTime);
  readText(reply.data, "TimeZone", d.szTimeZone);
  readText(reply.data, "Language", d.szLanguage);
  GetUINT32(reply.data, "ColorTemperature", d.udwColorTemperature);
  GetUINT32(reply.data, "Brightness", d.udwBrightness);
  GetUINT32(reply.data, "Volume", d.udwVolume);
  readText(reply.data, "Signal", d.szSignal);
  readText(reply.data, "TotalCapacity", d.szTotalCapacity);
  readText(reply.data, "Surplus", d.szSurplus);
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
  GetString(reply.data, "SnapshotPath", szSnapshotPath, dwBufLen);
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
                 readHeldProgram);
  return 0;
}

int32_t CIPMZEZE::setIPMProgramByName(uint32_t udwPlayerID, const char *szProgramName) {
  if (szProgramName == nullptr) {
    SDK_LOG(4, "Invalid param, szProgramName : %p", static_cast<const void *>(szProgramName));
    return kZezeInvalidParam;
  }
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "ProgramName", szProgramName);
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
  cJSON *body = cJSON_CreateObject();
  if (names.udwNum != 0 && names.pstProgramNameList != nullptr) {
    cJSON_AddNumberToObject(body, "Num", names.udwNum);
    cJSON *list = cJSON_AddArrayToObject(body, "ProgramNameList");
    for (uint32_t i = 0; i < names.udwNum; ++i) {
      const char *name = names.pstProgramNameList[i].szProgramName;
      const std::string text(name, strnlen(name, sizeof names.pstProgramNameList[i].szProgramName));
      cJSON_AddItemToArray(list, cJSON_CreateString(text.c_str()));
    }
  } else {
    cJSON_AddNumberToObject(body, "Num", 0);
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "PublishID", udwPublishID);
  cJSON_AddNumberToObject(body, "ProgramID", udwProgramID);
  addIDs(body, "PlayerNum", "PlayerIDList", *pstPlayerIDList);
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
  cJSON *body = cJSON_CreateObject();
  addIDs(body, "PublishIDNum", "PublishIDList", *pstPublishIDList);
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/IPM/Publish/ImmediatePublish", zezePrint(body)},
      reply);
  if (rc != 0) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *results = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(results)) {
    pstResultList->udwNum = 0;
    return 0;
  }
  num = std::min<uint32_t>(num, static_cast<uint32_t>(cJSON_GetArraySize(results)));
  if (pstResultList->pstBatchList != nullptr) {
    // The caller's array holds the entries it said on entry: the results
    // reported stop there.
    num = std::min(num, pstResultList->udwNum);
    uint32_t i = 0;
    for (const cJSON *e = results->child; e != nullptr && i < num; e = e->next, ++i) {
      GetUINT32(e, "ResultCode", pstResultList->pstBatchList[i].udwResultCode);
      GetUINT32(e, "ID", pstResultList->pstBatchList[i].udwID);
    }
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
  ipmReadPage(reply.data, "PublishInfoList", *pstQueryResult, lstPublishInfo, readPublishInfo);
  return 0;
}

}  // namespace ns_RirIRE
