// Access-control doors, alarm points and smart door locks.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/zeze_chn_parse.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

std::string idPath(const char *format, uint32_t id) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, id);
  return path;
}

// "Num", "IDs", "Action" out; results matched by position, never beyond the
// entries sent nor the reply's array.
int32_t batchControl(CZezeBase &family, const char *name, const char *path, int32_t action,
                     tagTALVEXIDResultList *list) {
  if (list == nullptr || list->dwNum < 0 || (list->dwNum > 0 && list->pstResultList == nullptr))
    return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", list->dwNum);
  cJSON *ids = cJSON_AddArrayToObject(body, "IDs");
  for (int32_t i = 0; i < list->dwNum; ++i)
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(list->pstResultList[i].dwID));
  cJSON_AddNumberToObject(body, "Action", action);
  CZezeReply reply;
  const int32_t rc =
      zezeRun(family, {name, ZezeVerb::Put, path, zezePrint(body), kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *result = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, name, "batch control failed, Result is null");
    return kZezeJsonError;
  }
  int32_t num = list->dwNum;
  if (GetINT32(reply.data, "Num", num) == 0) list->dwNum = std::clamp(num, 0, list->dwNum);
  const int32_t n = std::min<int32_t>(list->dwNum, static_cast<int32_t>(arrayLength(result)));
  int32_t k = 0;
  for (const cJSON *e = result->child; e != nullptr && k < n; e = e->next, ++k) {
    GetINT32(e, "ID", list->pstResultList[k].dwID);
    GetINT32(e, "ResultCode", list->pstResultList[k].dwResultCode);
  }
  return kZezeOk;
}

void readDoorTop(const cJSON *e, tagTALVEXDoorDetailInfo &d) {
  GetUINT32(e, "ID", d.udwID);
  GetString(e, "Name", d.szName, sizeof d.szName);
  GetUINT32(e, "Status", d.udwStatus);
  GetString(e, "DoorNo", d.szDoorNo, sizeof d.szDoorNo);
  GetUINT32(e, "DoorDirect", d.udwDoorDirect);
  GetUINT32(e, "DoorStatus", d.udwDoorStatus);
  GetBool(e, "IsAttendanceSite", d.bIsAttendanceSite);
}

void readDoorCommon(const cJSON *common, tagTALVEXDoorDetailInfo &d) {
  GetUINT32(common, "OrgID", d.udwOrgID);
  GetUINT32(common, "DevID", d.udwDevID);
  GetString(common, "DevName", d.szDevName, sizeof d.szDevName);
  GetUINT32(common, "ChlIndex", d.udwChlIndex);
  GetUINT32(common, "Permission", d.udwPermission);
}

}  // namespace

int32_t CPACSZEZE::getAlarmPointChlDetailInfo(int32_t dwAlarmPointID,
                                              tagstTALVEXDevChnDaInfo *pstDaInfo) {
  if (pstDaInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/AlarmPoint/%d/DetailInfos", dwAlarmPointID);
  CZezeReply reply;
  int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  rc = parseChnBaseInfo(reply.data, pstDaInfo);
  if (rc != 0) {
    SDK_LOG(4, "Parse alarm point channel info failed, retcode: %d, url: %s", rc, path);
    return rc;
  }
  GetString(reply.data, "PointCode", pstDaInfo->szPointCode, sizeof pstDaInfo->szPointCode);
  GetString(reply.data, "AreaCode", pstDaInfo->szAreaCode, sizeof pstDaInfo->szAreaCode);
  GetUINT32(reply.data, "PointStatus", pstDaInfo->udwPointStatus);
  return kZezeOk;
}

int32_t CPACSZEZE::getDoorChnDetail(int32_t dwDoorID, tagstTALVEXDevChnDaInfo *pstDaInfo) {
  if (pstDaInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/Door/%d/DetailInfos", dwDoorID);
  CZezeReply reply;
  int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  rc = parseChnBaseInfo(reply.data, pstDaInfo);
  if (rc != 0) {
    SDK_LOG(4, "Parse door channel info failed, retcode: %d", rc);
    return rc;
  }
  pstDaInfo->dwChnType = kDevChnDoor;
  GetString(reply.data, "DoorNo", pstDaInfo->szPointCode, sizeof pstDaInfo->szPointCode);
  GetUINT32(reply.data, "DoorStatus", pstDaInfo->udwPointStatus);
  return kZezeOk;
}

int32_t CPACSZEZE::alarmPointCtrl(int32_t dwAlarmPointID, int32_t dwAction) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/AlarmPoint/%d/Control", dwAlarmPointID);
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Action", dwAction);
  return zezeRun(*this, {__func__, ZezeVerb::Put, path, zezePrint(body), kZezePathShort});
}

int32_t CPACSZEZE::doorCtrl(int32_t dwDoorID, int32_t dwAction) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/Door/%d/Control", dwDoorID);
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Action", dwAction);
  return zezeRun(*this, {__func__, ZezeVerb::Put, path, zezePrint(body), kZezePathShort});
}

int32_t CPACSZEZE::alarmPointBatchCtrl(int32_t dwAction, tagTALVEXIDResultList *pstIDList) {
  return batchControl(*this, __func__, "/ZEZE/V1.0/PACS/AlarmPoint/BatchControl", dwAction,
                      pstIDList);
}

int32_t CPACSZEZE::doorBatchCtrl(int32_t dwAction, tagTALVEXIDResultList *pstIDList) {
  return batchControl(*this, __func__, "/ZEZE/V1.0/PACS/Door/BatchControl", dwAction, pstIDList);
}

int32_t CPACSZEZE::remoteOpened() {
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/PACS/Controller/RemoteOpened", ""});
}

int32_t CPACSZEZE::modifyDoorDetailInfo(uint32_t udwDoorID,
                                        tagTALVEXDoorDetailInfo *pstDoorDetail) {
  if (pstDoorDetail == nullptr) return kZezeInvalidParam;
  const tagTALVEXDoorDetailInfo &d = *pstDoorDetail;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", d.udwID);
  cJSON_AddStringToObject(body, "Name", pacsText(d.szName).c_str());
  cJSON_AddNumberToObject(body, "Status", d.udwStatus);
  cJSON_AddStringToObject(body, "DoorNo", pacsText(d.szDoorNo).c_str());
  cJSON_AddNumberToObject(body, "DoorDirect", d.udwDoorDirect);
  cJSON_AddNumberToObject(body, "DoorStatus", d.udwDoorStatus);
  cJSON_AddNumberToObject(body, "IsAttendanceSite", d.bIsAttendanceSite ? 1 : 0);
  cJSON *common = cJSON_AddObjectToObject(body, "VMSCommon");
  cJSON_AddNumberToObject(common, "OrgID", d.udwOrgID);
  cJSON_AddNumberToObject(common, "DevID", d.udwDevID);
  cJSON_AddStringToObject(common, "DevName", pacsText(d.szDevName).c_str());
  cJSON_AddNumberToObject(common, "ChlIndex", d.udwChlIndex);
  cJSON_AddNumberToObject(common, "Permission", d.udwPermission);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, idPath("/ZEZE/V1.0/PACS/Door/%u/DetailInfos", udwDoorID),
                  zezePrint(body)});
}

int32_t CPACSZEZE::getDoorDetailInfo(uint32_t udwDoorID, tagTALVEXDoorDetailInfo *pstDoorDetail) {
  if (pstDoorDetail == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get, idPath("/ZEZE/V1.0/PACS/Door/%u/DetailInfos", udwDoorID),
               "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  readDoorTop(reply.data, *pstDoorDetail);
  const cJSON *common = cJSON_GetObjectItem(reply.data, "VMSCommon");
  if (!cJSON_IsObject(common)) {
    SDK_LOG(4, "pJsVMSCommon is NULL");
    return kZezeNoResult;
  }
  readDoorCommon(common, *pstDoorDetail);
  return kZezeOk;
}

int32_t CPACSZEZE::getDoorDetailInfoList(uint32_t udwDevID, uint32_t udwOrgID,
                                         std::list<tagTALVEXDoorDetailInfo> &lstDoorDetail) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/Door/DetailInfos?DevID=%u&OrgID=%u", udwDevID,
                udwOrgID);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "findDoorDetailInfoList, Get real row fail");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "DetailInfos");
  const uint32_t n = boundedCount(num, arrayLength(array), kZezeListCap);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXDoorDetailInfo d{};
    readDoorTop(e, d);
    const cJSON *common = cJSON_GetObjectItem(e, "VMSCommon");
    if (cJSON_IsObject(common)) readDoorCommon(common, d);
    lstDoorDetail.push_back(d);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::addDoorLocks(uint32_t udwRoomOrgID, tagTALVEXDoorLockInfo *pstDoorLock,
                                uint32_t *pudwDevID) {
  if (pstDoorLock == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Type", pstDoorLock->udwType);
  cJSON_AddStringToObject(body, "SN", pacsText(pstDoorLock->szSN).c_str());
  cJSON_AddStringToObject(body, "IMEI", pacsText(pstDoorLock->szIMEI).c_str());
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, idPath("/ZEZE/V1.0/PACS/Org/%u/Room/SmartLock", udwRoomOrgID),
       zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (pudwDevID != nullptr) GetUINT32(reply.data, "DevID", *pudwDevID);
  return kZezeOk;
}

int32_t CPACSZEZE::unboundDoorLocks(uint32_t udwRoomOrgID) {
  return zezeRun(
      *this, {__func__, ZezeVerb::Delete,
              idPath("/ZEZE/V1.0/PACS/Org/%u/Room/SmartLock", udwRoomOrgID), "", kZezePathShort});
}

}  // namespace ns_RirIRE
