// Access-control permission groups, a person's groups, the permission status
// of a group and the blacklist.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using Group = tagTALVEXACSPermissionInfo;
constexpr ZezeField kGroupTopFields[] = {
    ZEZE_FIELD(Group, udwPermissionID, "PermissionID", UInt32),
    ZEZE_FIELD(Group, szPermissionName, "PermissionName", Text),
    ZEZE_FIELD(Group, udwPermissionType, "PermissionType", UInt32),
};
constexpr ZezeTable kGroupTop{kGroupTopFields, sizeof(Group)};
constexpr ZezeField kGroupTemplateFields[] = {
    ZEZE_FIELD(Group, udwTemplateID, "TemplateID", UInt32),
};
constexpr ZezeTable kGroupTemplate{kGroupTemplateFields, sizeof(Group)};
constexpr ZezeField kGroupTimeFields[] = {
    ZEZE_OBJECT(Group, stTimeSection, "TimeSection", kPacsTime),
};
constexpr ZezeTable kGroupTime{kGroupTimeFields, sizeof(Group)};
// The body: members around the person and the door lists.
constexpr ZezeField kGroupPersonsFields[] = {
    ZEZE_FIELD(Group, udwPermissionID, "PermissionID", UInt32),
    ZEZE_FIELD(Group, szPermissionName, "PermissionName", Text),
    ZEZE_FIELD(Group, udwPermissionType, "PermissionType", UInt32),
    ZEZE_FIELD(Group, dwPersonNum, "PersonNum", Int32),
};
constexpr ZezeTable kGroupPersons{kGroupPersonsFields, sizeof(Group)};
constexpr ZezeField kGroupDoorsFields[] = {
    ZEZE_FIELD(Group, udwTemplateID, "TemplateID", UInt32),
    ZEZE_OBJECT(Group, stTimeSection, "TimeSection", kPacsTime),
    ZEZE_FIELD(Group, dwDoorNum, "DoorNum", Int32),
};
constexpr ZezeTable kGroupDoors{kGroupDoorsFields, sizeof(Group)};

// The counts beside a group's lists.
struct ListCount {
  int32_t num;
};
constexpr ZezeField kPersonCountFields[] = {
    ZEZE_FIELD(ListCount, num, "PersonNum", Int32),
};
constexpr ZezeTable kPersonCount{kPersonCountFields, sizeof(ListCount)};
constexpr ZezeField kDoorCountFields[] = {
    ZEZE_FIELD(ListCount, num, "DoorNum", Int32),
};
constexpr ZezeTable kDoorCount{kDoorCountFields, sizeof(ListCount)};
constexpr ZezeField kNumsCountFields[] = {
    ZEZE_FIELD(ListCount, num, "Nums", Int32),
};
constexpr ZezeTable kNumsCount{kNumsCountFields, sizeof(ListCount)};
constexpr ZezeField kNumCountFields[] = {
    ZEZE_FIELD(ListCount, num, "Num", Int32),
};
constexpr ZezeTable kNumCount{kNumCountFields, sizeof(ListCount)};

using Permission = tagTALVEXACSPersonPermission;
constexpr ZezeField kPermissionTimeFields[] = {
    ZEZE_OBJECT(Permission, stTimeSection, "TimeSection", kPacsTime),
};
constexpr ZezeTable kPermissionTime{kPermissionTimeFields, sizeof(Permission)};
constexpr ZezeField kPermissionHeadFields[] = {
    ZEZE_OBJECT(Permission, stTimeSection, "TimeSection", kPacsTime),
    ZEZE_FIELD(Permission, udwNums, "Nums", UInt32),
};
constexpr ZezeTable kPermissionHead{kPermissionHeadFields, sizeof(Permission)};
using GroupEntry = tagTALVEXACSPermGroupEntry;
constexpr ZezeField kGroupEntryFields[] = {
    ZEZE_FIELD(GroupEntry, udwGroupID, "PermissionGroupID", UInt32),
    ZEZE_FIELD(GroupEntry, szGroupName, "PermissionGroupName", Text),
};
constexpr ZezeTable kGroupEntry{kGroupEntryFields, sizeof(GroupEntry)};

constexpr ZezeField kBatchResultFields[] = {
    ZEZE_FIELD(tagTALVEXBatchOperateInfo, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(tagTALVEXBatchOperateInfo, udwID, "ID", UInt32),
};
constexpr ZezeTable kBatchResult{kBatchResultFields, sizeof(tagTALVEXBatchOperateInfo)};

using PermStatus = tagTALVEXACSPermStatus;
constexpr ZezeField kPermStatusFields[] = {
    ZEZE_FIELD(PermStatus, udwPersonID, "PersonID", UInt32),
    ZEZE_FIELD(PermStatus, szPersonName, "PersonName", Text),
    ZEZE_FIELD(PermStatus, udwDepartmentID, "DepartmentID", UInt32),
    ZEZE_FIELD(PermStatus, szDepartmentName, "DepartmentName", Text),
    ZEZE_FIELD(PermStatus, udwDoorID, "DoorID", UInt32),
    ZEZE_FIELD(PermStatus, szDoorName, "DoorName", Text),
    ZEZE_FIELD(PermStatus, udwDeviceID, "DeviceID", UInt32),
    ZEZE_FIELD(PermStatus, szDeviceName, "DeviceName", Text),
    ZEZE_FIELD(PermStatus, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kPermStatus{kPermStatusFields, sizeof(PermStatus)};

constexpr ZezeField kPersonTimesFields[] = {
    ZEZE_FIELD(tagTALVEXACSPersonTimeList, udwNum, "PersonNum", UInt32),
};
constexpr ZezeTable kPersonTimes{kPersonTimesFields, sizeof(tagTALVEXACSPersonTimeList)};
constexpr ZezeField kPersonTimeFields[] = {
    ZEZE_FIELD(tagTALVEXACSPersonTimeInfo, udwID, "ID", UInt32),
    ZEZE_OBJECT(tagTALVEXACSPersonTimeInfo, stTimeSection, "TimeSection", kPacsTime),
};
constexpr ZezeTable kPersonTime{kPersonTimeFields, sizeof(tagTALVEXACSPersonTimeInfo)};
constexpr ZezeField kPersonIDsFields[] = {
    ZEZE_FIELD(tagTALVEXACSIDList, udwNum, "PersonNum", UInt32),
};
constexpr ZezeTable kPersonIDs{kPersonIDsFields, sizeof(tagTALVEXACSIDList)};

using Blacklist = tagTALVEXACSPersonBlacklistInfo;
constexpr ZezeField kIdentificationFields[] = {
    ZEZE_FIELD(Blacklist, udwType, "Type", UInt32),
    ZEZE_FIELD(Blacklist, szNumber, "Number", Text),
};
constexpr ZezeTable kIdentification{kIdentificationFields, sizeof(Blacklist)};
constexpr ZezeField kBlacklistFields[] = {
    ZEZE_FIELD(Blacklist, udwID, "ID", UInt32),
    ZEZE_INLINE(Blacklist, "IdentificationInfo", kIdentification),
};
constexpr ZezeTable kBlacklist{kBlacklistFields, sizeof(Blacklist)};

// A count of the caller's that says how many entries of `list` to send:
// never negative, and 102 when entries are due but the array is missing.
bool sendable(int32_t count, const void *list) { return count <= 0 || list != nullptr; }

// The IDs of `count` entries as a JSON array of numbers.
cJSON *idArray(const tagTALVEXIDResultInfo *list, int32_t count) {
  std::vector<int32_t> ids(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = list[i].dwID;
  return zezeWriteNumbers(ids.data(), static_cast<uint32_t>(ids.size()));
}

// "Num" and the IDs of `count` entries as "IDList".
std::string idListBody(const tagTALVEXIDResultInfo *list, int32_t count) {
  const ListCount c{count};
  cJSON *o = zezeWrite(kNumCount, c);
  zezeAttach(o, "IDList", idArray(list, count));
  return zezePrint(o);
}

int32_t groupBody(const Group &g, std::string &body) {
  if (!sendable(g.dwPersonNum, g.pstPersonList) || !sendable(g.dwDoorNum, g.pstDoorList))
    return kZezeInvalidParam;
  Group sent = g;
  sent.dwPersonNum = std::max(g.dwPersonNum, 0);
  sent.dwDoorNum = std::max(g.dwDoorNum, 0);
  cJSON *o = zezeWrite(kGroupPersons, sent);
  zezeAttach(o, "PersonList", idArray(sent.pstPersonList, sent.dwPersonNum));
  zezeWriteFields(o, kGroupDoors, &sent);
  zezeAttach(o, "DoorList", idArray(sent.pstDoorList, sent.dwDoorNum));
  body = zezePrint(o);
  return 0;
}

// The IDs of `array` into the caller's entries (each read as an unsigned
// number); how many were filled.
int32_t readIds(const cJSON *array, tagTALVEXIDResultInfo *list, int32_t count) {
  std::vector<uint32_t> ids(
      boundedCount(static_cast<uint32_t>(std::max(count, 0)), arrayLength(array), UINT32_MAX));
  const uint32_t n = zezeReadNumbers(array, ids.data(), static_cast<uint32_t>(ids.size()));
  for (uint32_t i = 0; i < n; ++i) list[i].dwID = static_cast<int32_t>(ids[i]);
  return static_cast<int32_t>(n);
}

// A single group's person or door list into the caller's array of `room`.
void readRoomList(const cJSON *data, const ZezeTable &countTable, const char *listName,
                  int32_t &count, tagTALVEXIDResultInfo *list, const char *missingLine,
                  const char *roomLine) {
  const int32_t room = count;
  ListCount num{0};
  zezeRead(data, countTable, num);
  if (list != nullptr && num.num <= room) {
    const cJSON *array = zezeMember(data, listName);
    if (!cJSON_IsArray(array)) {
      SDK_LOG_AS(4, "getSinglePermGroupInfo", "%s", missingLine);
      count = 0;
      return;
    }
    count = num.num > 0 ? readIds(array, list, num.num) : 0;
    return;
  }
  SDK_LOG_AS(4, "getSinglePermGroupInfo", roomLine, room, num.num);
  count = 0;
}

// A listed group's person or door list into a new array the record owns.
void readOwnedList(const cJSON *e, const ZezeTable &countTable, const char *listName,
                   int32_t &count, tagTALVEXIDResultInfo *&list) {
  const cJSON *array = zezeMember(e, listName);
  if (!cJSON_IsArray(array)) return;
  ListCount num{0};
  zezeRead(e, countTable, num);
  const int32_t n = std::clamp<int32_t>(num.num, 0, static_cast<int32_t>(arrayLength(array)));
  count = 0;
  if (n == 0) return;
  list = new (std::nothrow) tagTALVEXIDResultInfo[n]();
  if (list == nullptr) return;
  count = readIds(array, list, n);
}

std::string blacklistBody(const Blacklist &b) { return zezePrint(zezeWrite(kBlacklist, b)); }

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
              {__func__, ZezeVerb::Get,
               pacsIdPath("/ZEZE/V1.0/PACS/Person/%u/Permission", udwPersonID), "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXACSPersonPermission &p = *pstPersonPermission;
  zezeRead(reply.data, kPermissionTime, p);
  ListCount nums{0};
  zezeRead(reply.data, kNumsCount, nums);
  const uint32_t room = p.pstGroupList != nullptr ? p.udwNums : 0;
  const cJSON *array = zezeMember(reply.data, "PermissionGroupList");
  p.udwNums = boundedCount(static_cast<uint32_t>(std::max(nums.num, 0)), arrayLength(array), room);
  uint32_t i = 0;
  for (const cJSON *e = p.udwNums > 0 ? array->child : nullptr; e != nullptr && i < p.udwNums;
       e = e->next, ++i) {
    zezeRead(e, kGroupEntry, p.pstGroupList[i]);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::setACSPersonPermission(uint32_t udwPersonID,
                                          tagTALVEXACSPersonPermission *pstPersonPermission) {
  if (pstPersonPermission == nullptr ||
      (pstPersonPermission->udwNums > 0 && pstPersonPermission->pstGroupList == nullptr))
    return kZezeInvalidParam;
  const tagTALVEXACSPersonPermission &p = *pstPersonPermission;
  cJSON *o = zezeWrite(kPermissionHead, p);
  zezeAttach(o, "PermissionGroupList", zezeWriteArray(kGroupEntry, p.pstGroupList, p.udwNums));
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         pacsIdPath("/ZEZE/V1.0/PACS/Person/%u/Permission", udwPersonID),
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
  pacsReadCreated(reply, pudwGroupID);
  return kZezeOk;
}

int32_t CPACSZEZE::modifyACSPersonPermissionGroup(tagTALVEXACSPermissionInfo *pstPermissionInfo) {
  if (pstPermissionInfo == nullptr) return kZezeInvalidParam;
  std::string body;
  const int32_t rc = groupBody(*pstPermissionInfo, body);
  if (rc != 0) return rc;
  return zezeRun(
      *this, {__func__, ZezeVerb::Put,
              pacsIdPath("/ZEZE/V1.0/PACS/PermissionGroup/%u", pstPermissionInfo->udwPermissionID),
              body, kZezePathShort});
}

int32_t CPACSZEZE::deleteACSPersonPermissionGroup(tagTALVEXIDResultList *pstIDList,
                                                  tagTALVEXBatchOperateList *pstResultList) {
  if (pstIDList == nullptr || !sendable(pstIDList->dwNum, pstIDList->pstResultList) ||
      pstResultList == nullptr)
    return kZezeInvalidParam;
  const int32_t sent = std::max(pstIDList->dwNum, 0);
  CZezeReply reply;
  const int32_t rc = zezeRun(*this,
                             {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/PACS/PermissionGroup",
                              idListBody(pstIDList->pstResultList, sent), kZezePathShort},
                             reply);
  if (rc != kZezeOk) return rc;
  PacsCount count{};
  zezeRead(reply.data, kPacsCountNum, count);
  const uint32_t num = count.value;
  // Results stop at the groups sent and at the caller's room.
  const uint32_t room = std::min(pstResultList->udwNum, static_cast<uint32_t>(sent));
  const cJSON *result = zezeMember(reply.data, "Result");
  if (!cJSON_IsArray(result)) {
    pstResultList->udwNum = std::min(num, room);
    return kZezeOk;
  }
  pstResultList->udwNum = boundedCount(num, arrayLength(result), room);
  if (pstResultList->pstBatchList == nullptr) return kZezeOk;
  uint32_t i = 0;
  for (const cJSON *e = result->child; e != nullptr && i < pstResultList->udwNum;
       e = e->next, ++i) {
    zezeRead(e, kBatchResult, pstResultList->pstBatchList[i]);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::getSinglePermGroupInfo(uint32_t udwGroupID,
                                          tagTALVEXACSPermissionInfo *pstPermissionInfo) {
  if (pstPermissionInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               pacsIdPath("/ZEZE/V1.0/PACS/PermissionGroup/%u", udwGroupID), "", kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXACSPermissionInfo &g = *pstPermissionInfo;
  zezeRead(reply.data, kGroupTop, g);
  readRoomList(reply.data, kPersonCount, "PersonList", g.dwPersonNum, g.pstPersonList,
               "Parse personlist fail",
               "Parse personlist memory distribution fail, Assigned size:%d, Get size:%d");
  zezeRead(reply.data, kGroupTemplate, g);
  zezeRead(reply.data, kGroupTime, g);
  readRoomList(reply.data, kDoorCount, "DoorList", g.dwDoorNum, g.pstDoorList,
               "Parse DoorList fail",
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
  zezeRead(reply.data, kPacsResultPage, *pstQueryResult);
  if (pstQueryResult->udwTotal == 0 || pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "getACSPermissionGroupList faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "ACSPermissionList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getACSPermissionGroupList List is NULL");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(pstQueryResult->udwNum, arrayLength(array), kZezeListCap);
  uint32_t k = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && k < n; e = e->next, ++k) {
    Group g{};
    zezeRead(e, kGroupTop, g);
    zezeRead(e, kGroupTemplate, g);
    readOwnedList(e, kPersonCount, "PersonList", g.dwPersonNum, g.pstPersonList);
    zezeRead(e, kGroupTime, g);
    readOwnedList(e, kDoorCount, "DoorList", g.dwDoorNum, g.pstDoorList);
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
      {__func__, ZezeVerb::Post,
       pacsIdPath("/ZEZE/V1.0/PACS/PermissionGroup/%u/Status", udwGroupID), body, kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPacsResultPage, *pstQueryResult);
  const cJSON *array = zezeMember(reply.data, "ACSPermissionStatusList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "Get ACSPermissionStatusList fail");
    return kZezeJsonError;
  }
  const uint32_t n = boundedCount(pstQueryResult->udwNum, arrayLength(array), kZezeListCap);
  uint32_t j = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && j < n; e = e->next, ++j) {
    PermStatus s{};
    zezeRead(e, kPermStatus, s);
    lstPermStatus.push_back(s);
  }
  return kZezeOk;
}

int32_t CPACSZEZE::addPersonPermission(uint32_t udwGroupID,
                                       tagTALVEXACSPersonTimeList *pstPersonTimeList) {
  if (pstPersonTimeList == nullptr ||
      (pstPersonTimeList->udwNum > 0 && pstPersonTimeList->pstPersonList == nullptr))
    return kZezeInvalidParam;
  cJSON *o = zezeWrite(kPersonTimes, *pstPersonTimeList);
  zezeAttach(
      o, "PersonList",
      zezeWriteArray(kPersonTime, pstPersonTimeList->pstPersonList, pstPersonTimeList->udwNum));
  return zezeRun(*this, {__func__, ZezeVerb::Post,
                         pacsIdPath("/ZEZE/V1.0/PACS/PermissionGroup/%u/Person", udwGroupID),
                         zezePrint(o), kZezePathShort});
}

int32_t CPACSZEZE::deletePersonPermission(uint32_t udwGroupID,
                                          tagTALVEXACSIDList *pstPersonIDList) {
  if (pstPersonIDList == nullptr ||
      (pstPersonIDList->udwNum > 0 && pstPersonIDList->pudwIDList == nullptr))
    return kZezeInvalidParam;
  cJSON *o = zezeWrite(kPersonIDs, *pstPersonIDList);
  zezeAttach(o, "PersonList",
             zezeWriteNumbers(pstPersonIDList->pudwIDList, pstPersonIDList->udwNum));
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         pacsIdPath("/ZEZE/V1.0/PACS/PermissionGroup/%u/Person", udwGroupID),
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
  pacsReadCreated(reply, pudwEntryID);
  return kZezeOk;
}

int32_t CPACSZEZE::modifyACSPersonBlackList(tagTALVEXACSPersonBlacklistInfo *pstBlacklistInfo) {
  if (pstBlacklistInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         pacsIdPath("/ZEZE/V1.0/PACS/Person/BlackList/%u", pstBlacklistInfo->udwID),
                         blacklistBody(*pstBlacklistInfo), kZezePathShort});
}

int32_t CPACSZEZE::deleteACSPersonBlackList(tagTALVEXIDResultList *pstIDList) {
  if (pstIDList == nullptr || !sendable(pstIDList->dwNum, pstIDList->pstResultList))
    return kZezeInvalidParam;
  const int32_t sent = std::max(pstIDList->dwNum, 0);
  return zezeRun(*this, {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/PACS/Person/BlackList",
                         idListBody(pstIDList->pstResultList, sent), kZezePathShort});
}

int32_t CPACSZEZE::getACSPersonBlackList(tagTALVEXACSPersonBlacklistInfo *pstBlacklistInfo) {
  if (pstBlacklistInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int32_t rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               pacsIdPath("/ZEZE/V1.0/PACS/Person/BlackList/%u", pstBlacklistInfo->udwID), "",
               kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kBlacklist, *pstBlacklistInfo);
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
  zezeRead(reply.data, kPacsResultPage, *pstQueryResult);
  if (pstQueryResult->udwTotal == 0 || pstQueryResult->udwNum == 0) {
    SDK_LOG(4, "getACSPersonBlackLists faild, no result");
    return kZezeNoResult;
  }
  const cJSON *array = zezeMember(reply.data, "BlackListList");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "getACSPersonBlackLists List is NULL");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(pstQueryResult->udwNum, arrayLength(array), kZezeListCap);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    Blacklist b{};
    zezeRead(e, kBlacklist, b);
    lstBlacklistInfo.push_back(b);
  }
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfPacsZezeGroups() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kGroupTop", &kGroupTop},
      {"kGroupTemplate", &kGroupTemplate},
      {"kGroupTime", &kGroupTime},
      {"kGroupPersons", &kGroupPersons},
      {"kGroupDoors", &kGroupDoors},
      {"kPersonCount", &kPersonCount},
      {"kDoorCount", &kDoorCount},
      {"kNumsCount", &kNumsCount},
      {"kNumCount", &kNumCount},
      {"kPermissionTime", &kPermissionTime},
      {"kPermissionHead", &kPermissionHead},
      {"kGroupEntry", &kGroupEntry},
      {"kBatchResult", &kBatchResult},
      {"kPermStatus", &kPermStatus},
      {"kPersonTimes", &kPersonTimes},
      {"kPersonTime", &kPersonTime},
      {"kPersonIDs", &kPersonIDs},
      {"kIdentification", &kIdentification},
      {"kBlacklist", &kBlacklist},
  };
  return kAll;
}

}  // namespace ns_RirIRE
