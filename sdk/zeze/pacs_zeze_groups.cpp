// Access-control permission groups, a person's groups, the permission status
// of a group and the blacklist.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

std::string idPath(const char *format, uint32_t id) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, id);
  return path;
}

void addTime(cJSON *parent, const tagTALVEXTimeSection &t) {
  cJSON *o = cJSON_AddObjectToObject(parent, "TimeSection");
  cJSON_AddNumberToObject(o, "StartTime", static_cast<double>(t.tStartTime));
  cJSON_AddNumberToObject(o, "EndTime", static_cast<double>(t.tEndTime));
}

void readTime(const cJSON *e, tagTALVEXTimeSection &t) {
  const cJSON *o = cJSON_GetObjectItem(e, "TimeSection");
  if (!cJSON_IsObject(o)) return;
  GetINT64(o, "StartTime", t.tStartTime);
  GetINT64(o, "EndTime", t.tEndTime);
}

// The created ID of a reply, into `out` when both are there.
void readCreated(const CZezeReply &reply, uint32_t *out) {
  const cJSON *created = reply.created;
  if (created == nullptr) created = cJSON_GetObjectItem(reply.data, "CreatedID");
  if (created != nullptr && out != nullptr) *out = GetUINT32Value(created);
}

// A count of the caller's that says how many entries of `list` to send:
// never negative, and 102 when entries are due but the array is missing.
bool sendable(int32_t count, const void *list) { return count <= 0 || list != nullptr; }

cJSON *idArray(const tagTALVEXIDResultInfo *list, int32_t count) {
  cJSON *a = cJSON_CreateArray();
  for (int32_t i = 0; i < count; ++i) cJSON_AddItemToArray(a, cJSON_CreateNumber(list[i].dwID));
  return a;
}

int32_t groupBody(const tagTALVEXACSPermissionInfo &g, std::string &body) {
  if (!sendable(g.dwPersonNum, g.pstPersonList) || !sendable(g.dwDoorNum, g.pstDoorList))
    return kZezeInvalidParam;
  const int32_t persons = std::max(g.dwPersonNum, 0);
  const int32_t doors = std::max(g.dwDoorNum, 0);
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "PermissionID", g.udwPermissionID);
  cJSON_AddStringToObject(o, "PermissionName", pacsText(g.szPermissionName).c_str());
  cJSON_AddNumberToObject(o, "PermissionType", g.udwPermissionType);
  cJSON_AddNumberToObject(o, "PersonNum", persons);
  cJSON_AddItemToObject(o, "PersonList", idArray(g.pstPersonList, persons));
  cJSON_AddNumberToObject(o, "TemplateID", g.udwTemplateID);
  addTime(o, g.stTimeSection);
  cJSON_AddNumberToObject(o, "DoorNum", doors);
  cJSON_AddItemToObject(o, "DoorList", idArray(g.pstDoorList, doors));
  body = zezePrint(o);
  return 0;
}

// The IDs of `array` into the caller's entries; how many were filled.
int32_t readIds(const cJSON *array, tagTALVEXIDResultInfo *list, int32_t count) {
  int32_t i = 0;
  for (const cJSON *e = array != nullptr ? array->child : nullptr; e != nullptr && i < count;
       e = e->next, ++i)
    list[i].dwID = static_cast<int32_t>(GetUINT32Value(e));
  return i;
}

// A single group's person or door list into the caller's array of `room`.
void readRoomList(const cJSON *data, const char *countName, const char *listName, int32_t &count,
                  tagTALVEXIDResultInfo *list, const char *missingLine, const char *roomLine) {
  const int32_t room = count;
  int32_t num = 0;
  GetINT32(data, countName, num);
  if (list != nullptr && num <= room) {
    const cJSON *array = cJSON_GetObjectItem(data, listName);
    if (!cJSON_IsArray(array)) {
      SDK_LOG_AS(4, "getSinglePermGroupInfo", "%s", missingLine);
      count = 0;
      return;
    }
    count = num > 0 ? readIds(array, list, num) : 0;
    return;
  }
  SDK_LOG_AS(4, "getSinglePermGroupInfo", roomLine, room, num);
  count = 0;
}

// A listed group's person or door list into a new array the record owns.
void readOwnedList(const cJSON *e, const char *countName, const char *listName, int32_t &count,
                   tagTALVEXIDResultInfo *&list) {
  const cJSON *array = cJSON_GetObjectItem(e, listName);
  if (!cJSON_IsArray(array)) return;
  int32_t num = 0;
  GetINT32(e, countName, num);
  const int32_t n = std::clamp<int32_t>(num, 0, static_cast<int32_t>(arrayLength(array)));
  count = 0;
  if (n == 0) return;
  list = new (std::nothrow) tagTALVEXIDResultInfo[n]();
  if (list == nullptr) return;
  count = readIds(array, list, n);
}

void readBlacklist(const cJSON *e, tagTALVEXACSPersonBlacklistInfo &b) {
  GetUINT32(e, "ID", b.udwID);
  const cJSON *ident = cJSON_GetObjectItem(e, "IdentificationInfo");
  if (!cJSON_IsObject(ident)) return;
  GetUINT32(ident, "Type", b.udwType);
  GetString(ident, "Number", b.szNumber, sizeof b.szNumber);
}

std::string blacklistBody(const tagTALVEXACSPersonBlacklistInfo &b) {
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "ID", b.udwID);
  cJSON *ident = cJSON_AddObjectToObject(o, "IdentificationInfo");
  cJSON_AddNumberToObject(ident, "Type", b.udwType);
  cJSON_AddStringToObject(ident, "Number", pacsText(b.szNumber).c_str());
  return zezePrint(o);
}

}  // namespace

void releasePacsRecord(tagTALVEXACSPermissionInfo *group) {
  if (group == nullptr) return;
  delete[] group->pstPersonList;
  delete[] group->pstDoorList;
  group->pstPersonList = group->pstDoorList = nullptr;
  group->dwPersonNum = group->dwDoorNum = 0;
}

int32_t CPACSZEZE::getACSPersonPermission(uint32_t udwPersonID,
                                          tagTALVEXACSPersonPermission *pstPersonPermission) {
  if (pstPersonPermission == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get, idPath("/ZEZE/V1.0/PACS/Person/%u/Permission", udwPersonID),
               "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXACSPersonPermission &p = *pstPersonPermission;
  readTime(reply.data, p.stTimeSection);
  int32_t nums = 0;
  GetINT32(reply.data, "Nums", nums);
  const uint32_t room = p.pstGroupList != nullptr ? p.udwNums : 0;
  const cJSON *array = cJSON_GetObjectItem(reply.data, "PermissionGroupList");
  p.udwNums = boundedCount(static_cast<uint32_t>(std::max(nums, 0)), arrayLength(array), room);
  uint32_t i = 0;
  for (const cJSON *e = p.udwNums > 0 ? array->child : nullptr; e != nullptr && i < p.udwNums;
       e = e->next, ++i) {
    GetUINT32(e, "PermissionGroupID", p.pstGroupList[i].udwGroupID);
    GetString(e, "PermissionGroupName", p.pstGroupList[i].szGroupName,
              sizeof p.pstGroupList[i].szGroupName);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::setACSPersonPermission(uint32_t udwPersonID,
                                          tagTALVEXACSPersonPermission *pstPersonPermission) {
  if (pstPersonPermission == nullptr ||
      (pstPersonPermission->udwNums > 0 && pstPersonPermission->pstGroupList == nullptr))
    return kZezeInvalidParam;
  const tagTALVEXACSPersonPermission &p = *pstPersonPermission;
  cJSON *o = cJSON_CreateObject();
  addTime(o, p.stTimeSection);
  cJSON_AddNumberToObject(o, "Nums", p.udwNums);
  cJSON *list = cJSON_AddArrayToObject(o, "PermissionGroupList");
  for (uint32_t i = 0; i < p.udwNums; ++i) {
    cJSON *g = cJSON_CreateObject();
    cJSON_AddNumberToObject(g, "PermissionGroupID", p.pstGroupList[i].udwGroupID);
    cJSON_AddStringToObject(g, "PermissionGroupName",
                            pacsText(p.pstGroupList[i].szGroupName).c_str());
    cJSON_AddItemToArray(list, g);
  }
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, idPath("/ZEZE/V1.0/PACS/Person/%u/Permission", udwPersonID),
              zezePrint(o), kZezePathShort});
}

int32_t CPACSZEZE::addACSPersonPermissionGroup(tagTALVEXACSPermissionInfo *pstPermissionInfo,
                                               uint32_t *pudwGroupID) {
  if (pstPermissionInfo == nullptr) return kZezeInvalidParam;
  std::string body;
  int32_t rc = groupBody(*pstPermissionInfo, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(*this,
               {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/PermissionGroup", body, kZezePathShort},
               reply);
  if (rc != kZezeOk) return rc;
  readCreated(reply, pudwGroupID);
  return kZezeOk;
}

int32_t CPACSZEZE::modifyACSPersonPermissionGroup(tagTALVEXACSPermissionInfo *pstPermissionInfo) {
  if (pstPermissionInfo == nullptr) return kZezeInvalidParam;
  std::string body;
  const int32_t rc = groupBody(*pstPermissionInfo, body);
  if (rc != 0) return rc;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  idPath("/ZEZE/V1.0/PACS/PermissionGroup/%u", pstPermissionInfo->udwPermissionID),
                  body, kZezePathShort});
}

int32_t CPACSZEZE::deleteACSPersonPermissionGroup(tagTALVEXIDResultList *pstIDList,
                                                  tagTALVEXBatchOperateList *pstResultList) {
  if (pstIDList == nullptr || !sendable(pstIDList->dwNum, pstIDList->pstResultList) ||
      pstResultList == nullptr)
    return kZezeInvalidParam;
  const int32_t sent = std::max(pstIDList->dwNum, 0);
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "Num", sent);
  cJSON_AddItemToObject(o, "IDList", idArray(pstIDList->pstResultList, sent));
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/PACS/PermissionGroup", zezePrint(o), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  // Results stop at the groups sent and at the caller's room.
  const uint32_t room = std::min(pstResultList->udwNum, static_cast<uint32_t>(sent));
  const cJSON *result = cJSON_GetObjectItem(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    pstResultList->udwNum = std::min(num, room);
    return kZezeOk;
  }
  pstResultList->udwNum = boundedCount(num, arrayLength(result), room);
  if (pstResultList->pstBatchList == nullptr) return kZezeOk;
  uint32_t i = 0;
  for (const cJSON *e = result->child; e != nullptr && i < pstResultList->udwNum;
       e = e->next, ++i) {
    GetUINT32(e, "ResultCode", pstResultList->pstBatchList[i].udwResultCode);
    GetUINT32(e, "ID", pstResultList->pstBatchList[i].udwID);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::getSinglePermGroupInfo(uint32_t udwGroupID,
                                          tagTALVEXACSPermissionInfo *pstPermissionInfo) {
  if (pstPermissionInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get, idPath("/ZEZE/V1.0/PACS/PermissionGroup/%u", udwGroupID),
               "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXACSPermissionInfo &g = *pstPermissionInfo;
  GetUINT32(reply.data, "PermissionID", g.udwPermissionID);
  GetString(reply.data, "PermissionName", g.szPermissionName, sizeof g.szPermissionName);
  GetUINT32(reply.data, "PermissionType", g.udwPermissionType);
  readRoomList(reply.data, "PersonNum", "PersonList", g.dwPersonNum, g.pstPersonList,
               "Parse personlist fail",
               "Parse personlist memory distribution fail, Assigned size:%d, Get size:%d");
  GetUINT32(reply.data, "TemplateID", g.udwTemplateID);
  readTime(reply.data, g.stTimeSection);
  readRoomList(reply.data, "DoorNum", "DoorList", g.dwDoorNum, g.pstDoorList, "Parse DoorList fail",
               "Parse DoorList memory distribution fail,  Assigned size:%d, Get size:%d");
  return kZezeOk;
}

int32_t CPACSZEZE::getACSPermissionGroupList(
    std::list<tagTALVEXACSPermissionInfo> &lstPermissionInfo, tagTALVEXPagedQuery *pstPagedQuery,
    tagTALVEXQueryResultInfo *pstQueryResult) {
  if (pstPagedQuery == nullptr || pstQueryResult == nullptr) return kZezeInvalidParam;
  std::string body;
  int32_t rc = pacsQueryBody(__func__, pacsQuery(*pstPagedQuery), PacsQueryLayout::NumListPage,
                             "QueryInfoList", nullptr, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(*this,
               {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/PermissionGroup/PermissionInfo", body,
                kZezePathShort},
               reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Total", pstQueryResult->udwTotal);
  GetUINT32(reply.data, "Offset", pstQueryResult->udwOffset);
  GetUINT32(reply.data, "Num", pstQueryResult->udwNum);
  if (pstQueryResult->udwTotal == 0 || pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "getACSPermissionGroupList faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "ACSPermissionList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getACSPermissionGroupList List is NULL");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(pstQueryResult->udwNum, arrayLength(array), kZezeListCap);
  uint32_t k = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && k < n; e = e->next, ++k) {
    tagTALVEXACSPermissionInfo g{};
    GetUINT32(e, "PermissionID", g.udwPermissionID);
    GetString(e, "PermissionName", g.szPermissionName, sizeof g.szPermissionName);
    GetUINT32(e, "PermissionType", g.udwPermissionType);
    GetUINT32(e, "TemplateID", g.udwTemplateID);
    readOwnedList(e, "PersonNum", "PersonList", g.dwPersonNum, g.pstPersonList);
    readTime(e, g.stTimeSection);
    readOwnedList(e, "DoorNum", "DoorList", g.dwDoorNum, g.pstDoorList);
    lstPermissionInfo.push_back(g);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::getPermStatusList(uint32_t udwGroupID, tagTALVEXQueryConditionList *pstQueryCond,
                                     tagTALVEXQueryResultInfo *pstQueryResult,
                                     std::list<tagTALVEXACSPermStatus> &lstPermStatus) {
  if (pstQueryCond == nullptr || pstQueryResult == nullptr) return kZezeInvalidParam;
  std::string body;
  int32_t rc = pacsQueryBody(__func__, pacsQuery(*pstQueryCond), PacsQueryLayout::NumPageList,
                             "QueryInfoList", nullptr, body);
  if (rc != 0) return rc;
  CZezeReply reply;
  rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, idPath("/ZEZE/V1.0/PACS/PermissionGroup/%u/Status", udwGroupID),
       body, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Num", pstQueryResult->udwNum);
  GetUINT32(reply.data, "Total", pstQueryResult->udwTotal);
  GetUINT32(reply.data, "Offset", pstQueryResult->udwOffset);
  const cJSON *array = cJSON_GetObjectItem(reply.data, "ACSPermissionStatusList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "Get ACSPermissionStatusList fail");
    return kZezeJsonError;
  }
  const uint32_t n = boundedCount(pstQueryResult->udwNum, arrayLength(array), kZezeListCap);
  uint32_t j = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && j < n; e = e->next, ++j) {
    tagTALVEXACSPermStatus s{};
    GetUINT32(e, "PersonID", s.udwPersonID);
    GetString(e, "PersonName", s.szPersonName, sizeof s.szPersonName);
    GetUINT32(e, "DepartmentID", s.udwDepartmentID);
    GetString(e, "DepartmentName", s.szDepartmentName, sizeof s.szDepartmentName);
    GetUINT32(e, "DoorID", s.udwDoorID);
    GetString(e, "DoorName", s.szDoorName, sizeof s.szDoorName);
    GetUINT32(e, "DeviceID", s.udwDeviceID);
    GetString(e, "DeviceName", s.szDeviceName, sizeof s.szDeviceName);
    GetUINT32(e, "Status", s.udwStatus);
    lstPermStatus.push_back(s);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::addPersonPermission(uint32_t udwGroupID,
                                       tagTALVEXACSPersonTimeList *pstPersonTimeList) {
  if (pstPersonTimeList == nullptr ||
      (pstPersonTimeList->udwNum > 0 && pstPersonTimeList->pstPersonList == nullptr))
    return kZezeInvalidParam;
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "PersonNum", pstPersonTimeList->udwNum);
  cJSON *list = cJSON_AddArrayToObject(o, "PersonList");
  for (uint32_t i = 0; i < pstPersonTimeList->udwNum; ++i) {
    cJSON *p = cJSON_CreateObject();
    cJSON_AddNumberToObject(p, "ID", pstPersonTimeList->pstPersonList[i].udwID);
    addTime(p, pstPersonTimeList->pstPersonList[i].stTimeSection);
    cJSON_AddItemToArray(list, p);
  }
  return zezeRun(*this, {__func__, ZezeVerb::Post,
                         idPath("/ZEZE/V1.0/PACS/PermissionGroup/%u/Person", udwGroupID),
                         zezePrint(o), kZezePathShort});
}

int32_t CPACSZEZE::deletePersonPermission(uint32_t udwGroupID,
                                          tagTALVEXACSIDList *pstPersonIDList) {
  if (pstPersonIDList == nullptr ||
      (pstPersonIDList->udwNum > 0 && pstPersonIDList->pudwIDList == nullptr))
    return kZezeInvalidParam;
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "PersonNum", pstPersonIDList->udwNum);
  cJSON *list = cJSON_AddArrayToObject(o, "PersonList");
  for (uint32_t i = 0; i < pstPersonIDList->udwNum; ++i)
    cJSON_AddItemToArray(list, cJSON_CreateNumber(pstPersonIDList->pudwIDList[i]));
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         idPath("/ZEZE/V1.0/PACS/PermissionGroup/%u/Person", udwGroupID),
                         zezePrint(o), kZezePathShort});
}

int32_t CPACSZEZE::addACSPersonBlackList(tagTALVEXACSPersonBlacklistInfo *pstBlacklistInfo,
                                         uint32_t *pudwEntryID) {
  if (pstBlacklistInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc = zezeRun(*this,
                             {__func__, ZezeVerb::Post, "/ZEZE/V1.0/PACS/Person/BlackList",
                              blacklistBody(*pstBlacklistInfo), kZezePathShort},
                             reply);
  if (rc != kZezeOk) return rc;
  readCreated(reply, pudwEntryID);
  return kZezeOk;
}

int32_t CPACSZEZE::modifyACSPersonBlackList(tagTALVEXACSPersonBlacklistInfo *pstBlacklistInfo) {
  if (pstBlacklistInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         idPath("/ZEZE/V1.0/PACS/Person/BlackList/%u", pstBlacklistInfo->udwID),
                         blacklistBody(*pstBlacklistInfo), kZezePathShort});
}

int32_t CPACSZEZE::deleteACSPersonBlackList(tagTALVEXIDResultList *pstIDList) {
  if (pstIDList == nullptr || !sendable(pstIDList->dwNum, pstIDList->pstResultList))
    return kZezeInvalidParam;
  const int32_t sent = std::max(pstIDList->dwNum, 0);
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "Num", sent);
  cJSON_AddItemToObject(o, "IDList", idArray(pstIDList->pstResultList, sent));
  return zezeRun(*this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/PACS/Person/BlackList",
                         zezePrint(o), kZezePathShort});
}

int32_t CPACSZEZE::getACSPersonBlackList(tagTALVEXACSPersonBlacklistInfo *pstBlacklistInfo) {
  if (pstBlacklistInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       idPath("/ZEZE/V1.0/PACS/Person/BlackList/%u", pstBlacklistInfo->udwID), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  readBlacklist(reply.data, *pstBlacklistInfo);
  return kZezeOk;
}

int32_t CPACSZEZE::getACSPersonBlackLists(
    std::list<tagTALVEXACSPersonBlacklistInfo> &lstBlacklistInfo, tagTALVEXPageQuery *pstPageQuery,
    tagTALVEXQueryResultInfo *pstQueryResult) {
  if (pstPageQuery == nullptr || pstQueryResult == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/PACS/Person/BlackList?Limit=%u&Offset=%u",
                pstPageQuery->udwLimit, pstPageQuery->udwOffset);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Total", pstQueryResult->udwTotal);
  GetUINT32(reply.data, "Offset", pstQueryResult->udwOffset);
  GetUINT32(reply.data, "Num", pstQueryResult->udwNum);
  if (pstQueryResult->udwTotal == 0 || pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "getACSPersonBlackLists faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "BlackListList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getACSPersonBlackLists List is NULL");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(pstQueryResult->udwNum, arrayLength(array), kZezeListCap);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXACSPersonBlacklistInfo b{};
    readBlacklist(e, b);
    lstBlacklistInfo.push_back(b);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
