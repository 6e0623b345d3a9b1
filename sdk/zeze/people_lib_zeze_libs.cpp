// People libraries: the list, creation, change and deletion of libraries,
// the capacity of the device's library store, the picture correction; the
// copying of a library to other devices and how far it went; the person
// event subscription.
#include <algorithm>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_people_lib_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/people_lib_zeze.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

cJSON *libIdArray(const uint32_t *ids, uint32_t count) {
  cJSON *array = cJSON_CreateArray();
  for (uint32_t i = 0; ids != nullptr && i < count; ++i)
    cJSON_AddItemToArray(array, cJSON_CreateNumber(ids[i]));
  return array;
}

namespace {

constexpr const char *kLibBasicInfo = "/ZEZE/V1.0/PeopleLibraries/BasicInfo";
constexpr const char *kLibCapacity = "/ZEZE/V1.0/PeopleLibraries/Capacity";
constexpr const char *kSubscription = "/ZEZE/V1.0/System/Event/Subscription";
constexpr uint32_t kSubscriptionSeconds = 600;
constexpr uint32_t kSubscribedLibsMax = 32;

cJSON *libObject(const tagTALVEXLibInfo &lib) {
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "ID", lib.udwID);
  cJSON_AddStringToObject(o, "Name", libText(lib.szName).c_str());
  cJSON_AddNumberToObject(o, "Type", lib.udwType);
  cJSON_AddNumberToObject(o, "PersonNum", lib.udwPersonNum);
  cJSON_AddNumberToObject(o, "FaceNum", lib.udwFaceNum);
  cJSON_AddNumberToObject(o, "MemberNum", lib.udwMemberNum);
  cJSON_AddNumberToObject(o, "LastChange", lib.udwLastChange);
  cJSON_AddStringToObject(o, "BelongIndex", libText(lib.szBelongIndex).c_str());
  return o;
}

void readLib(const cJSON *o, tagTALVEXLibInfo &lib) {
  GetUINT32(o, "ID", lib.udwID);
  GetString(o, "Name", lib.szName, sizeof lib.szName);
  GetUINT32(o, "Type", lib.udwType);
  GetUINT32(o, "PersonNum", lib.udwPersonNum);
  GetUINT32(o, "FaceNum", lib.udwFaceNum);
  GetUINT32(o, "MemberNum", lib.udwMemberNum);
  GetUINT32(o, "LastChange", lib.udwLastChange);
  GetString(o, "BelongIndex", lib.szBelongIndex, sizeof lib.szBelongIndex);
  GetBool(o, "IsMonitored", lib.bIsMonitored);
}

std::string libPath(const char *format, uint32_t id) { return formatText(format, id); }

// The first min(announced, present) elements of `array`, each read into a
// zeroed record appended to `out` (which never grows past the list cap).
template <class Rec, class Read>
uint32_t appendElements(const cJSON *array, uint32_t announced, std::list<Rec> &out, Read read) {
  uint32_t n = 0;
  for (const cJSON *e = cJSON_IsArray(array) ? array->child : nullptr;
       e != nullptr && n < announced && out.size() < kZezeListCap; e = e->next, ++n) {
    Rec rec{};
    read(e, rec);
    out.push_back(rec);
  }
  return n;
}

}  // namespace

// ---- libraries ---------------------------------------------------------------

int32_t CPeopleLibZEZE::getPersonLibList(std::list<tagTALVEXLibInfo> &lstLibInfo) {
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kLibBasicInfo}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "LibList");
  if (list == nullptr) {
    SDK_LOG(4, "Parse responce fail, retcode : %d", 0);
    return kZezeFailed;
  }
  appendElements(list, num, lstLibInfo, readLib);
  return kZezeOk;
}

int32_t CPeopleLibZEZE::createPersonLibInfo(tagTALVEXLibInfo *pstLibInfo, uint32_t *pudwLibID) {
  if (pstLibInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kLibBasicInfo, zezePrint(libObject(*pstLibInfo))}, reply);
  if (rc != kZezeOk) return rc;
  if (pudwLibID != nullptr) GetUINT32(reply.data, "ID", *pudwLibID);
  return kZezeOk;
}

int32_t CPeopleLibZEZE::modifyPersonLibInfo(tagTALVEXLibInfoList *pstLibList) {
  if (pstLibList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstLibList->udwNum);
  cJSON *list = cJSON_AddArrayToObject(body, "LibList");
  for (uint32_t i = 0; pstLibList->pstLibList != nullptr && i < pstLibList->udwNum; ++i)
    cJSON_AddItemToArray(list, libObject(pstLibList->pstLibList[i]));
  return zezeRun(*this, {__func__, ZezeVerb::Put, kLibBasicInfo, zezePrint(body)});
}

int32_t CPeopleLibZEZE::deletePersonLibInfo(uint32_t udwLibID,
                                            tagTALVEXLibDeleteOption *pstDeleteOption) {
  if (pstDeleteOption == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddBoolToObject(body, "IsDeleteMember", pstDeleteOption->bIsDeleteMember != 0);
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         formatText("/ZEZE/V1.0/PeopleLibraries/%u?DevID=%u", udwLibID,
                                    pstDeleteOption->udwDevID),
                         zezePrint(body)});
}

int32_t CPeopleLibZEZE::getPersonLibCapacity(uint32_t udwTimeout,
                                             tagTALVEXPersonLibCapacity *pstCapacity) {
  if (pstCapacity == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeGetByHeaderWithTime(kLibCapacity, static_cast<int32_t>(udwTimeout), reply);
  if (rc != kZezeOk) return rc;
  tagTALVEXPersonLibCapacity &c = *pstCapacity;
  GetUINT32(reply.data, "MaxPeopleNum", c.udwMaxPeopleNum);
  GetUINT32(reply.data, "FreePeopleNum", c.udwFreePeopleNum);
  GetUINT32(reply.data, "MaxLibNum", c.udwMaxLibNum);
  GetUINT32(reply.data, "FreeLibNum", c.udwFreeLibNum);
  GetUINT32(reply.data, "Num", c.udwNum);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "CapacityInfoList");
  if (cJSON_IsArray(list)) {
    // The count keeps the device's "Num"; only the entries held are filled.
    const uint32_t n =
        std::min<uint32_t>({c.udwNum, static_cast<uint32_t>(cJSON_GetArraySize(list)),
                            TALVEX_MAX_LIB_CAPACITY_ENTRIES});
    uint32_t i = 0;
    for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
      GetUINT32(e, "LibID", c.stCapacityInfoList[i].udwLibID);
      GetUINT32(e, "Capacity", c.stCapacityInfoList[i].udwCapacity);
    }
  }
  return kZezeOk;
}

int32_t CPeopleLibZEZE::setPersonLibCapacity(tagTALVEXPersonLibCapacity *pstCapacity) {
  if (pstCapacity == nullptr) return kZezeInvalidParam;
  const tagTALVEXPersonLibCapacity &c = *pstCapacity;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "MaxPeopleNum", c.udwMaxPeopleNum);
  cJSON_AddNumberToObject(body, "FreePeopleNum", c.udwFreePeopleNum);
  cJSON_AddNumberToObject(body, "MaxLibNum", c.udwMaxLibNum);
  cJSON_AddNumberToObject(body, "FreeLibNum", c.udwFreeLibNum);
  cJSON_AddNumberToObject(body, "Num", c.udwNum);
  cJSON *list = cJSON_AddArrayToObject(body, "CapacityInfoList");
  const uint32_t n = std::min<uint32_t>(c.udwNum, TALVEX_MAX_LIB_CAPACITY_ENTRIES);
  for (uint32_t i = 0; i < n; ++i) {
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "LibID", c.stCapacityInfoList[i].udwLibID);
    cJSON_AddNumberToObject(e, "Capacity", c.stCapacityInfoList[i].udwCapacity);
    cJSON_AddItemToArray(list, e);
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, kLibCapacity, zezePrint(body, false)});
}

// ---- synchronisation ---------------------------------------------------------------

int32_t CPeopleLibZEZE::syncPersonLibToDevice(uint32_t udwLibID, tagTALVEXDevIDList *pstDevIDList) {
  if (pstDevIDList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  if (pstDevIDList->udwNum != 0 && pstDevIDList->pudwDevIDList != nullptr) {
    cJSON_AddNumberToObject(body, "Num", pstDevIDList->udwNum);
    cJSON_AddItemToObject(body, "DeviceIDList",
                          libIdArray(pstDevIDList->pudwDevIDList, pstDevIDList->udwNum));
  } else {
    cJSON_AddNumberToObject(body, "Num", 0);
  }
  return zezeRun(
      *this, {__func__, ZezeVerb::Put,
              libPath("/ZEZE/V1.0/PeopleLibraries/%u/Synchronization", udwLibID), zezePrint(body)});
}

int32_t CPeopleLibZEZE::getPersonLibSyncInfoList(
    uint32_t udwLibID, std::list<tagTALVEXPersonLibSyncInfo> &lstSyncInfo) {
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, libPath("/ZEZE/V1.0/PeopleLibraries/%u/Synchronization", udwLibID)},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "Sync Info num is 0");
    return kZezeNoResult;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "SyncInfoList");
  if (list == nullptr) return kZezeNoResult;
  const uint32_t n =
      appendElements(list, num, lstSyncInfo, [](const cJSON *e, tagTALVEXPersonLibSyncInfo &r) {
        GetUINT32(e, "DevID", r.udwDevID);
        GetUINT32(e, "SucceedNum", r.udwSucceedNum);
        GetUINT32(e, "FailedNum", r.udwFailedNum);
      });
  return n == 0 ? kZezeNoResult : kZezeOk;
}

int32_t CPeopleLibZEZE::getPersonLibSyncDetaiInfoList(
    tagTALVEXSyncDetailQuery *pstDetailQuery, tagTALVEXQueryResultInfo *pstResultInfo,
    std::list<tagTALVEXMemberInfo> &lstMemberInfo) {
  if (pstDetailQuery == nullptr || pstResultInfo == nullptr) return kZezeInvalidParam;
  const tagTALVEXSyncDetailQuery &q = *pstDetailQuery;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText(
           "/ZEZE/V1.0/PeopleLibraries/%u/Synchronization/Detail?DevID=%u&Limit=%u&Offset=%u",
           q.udwLibID, q.udwDevID, q.udwLimit, q.udwOffset)},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Total", pstResultInfo->udwTotal);
  GetUINT32(reply.data, "Offset", pstResultInfo->udwOffset);
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "MemberInfoList");
  if (list == nullptr) return kZezeNoResult;
  const uint32_t n =
      appendElements(list, num, lstMemberInfo, [](const cJSON *e, tagTALVEXMemberInfo &r) {
        GetUINT32(e, "ID", r.udwID);
        GetUINT32(e, "Status", r.udwStatus);
        GetString(e, "Name", r.szName, sizeof r.szName);
      });
  pstResultInfo->udwNum = n;
  return n == 0 ? kZezeNoResult : kZezeOk;
}

int32_t CPeopleLibZEZE::getSyncProgress(uint32_t udwLibID, uint32_t *pudwProgress) {
  if (pudwProgress == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               libPath("/ZEZE/V1.0/PeopleLibraries/%u/Synchronization/Progress", udwLibID)},
              reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Percent", *pudwProgress);
  return kZezeOk;
}

// ---- person event subscription ----------------------------------------------------

int32_t CPeopleLibZEZE::subscibeZezeAlarm(tagstTALVEXZezeSubscribeCond *pstCond,
                                          tagstTALVEXEventSubscribeResult *pstSubscribeResult) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "AddressType", 0);
  cJSON_AddStringToObject(body, "IPAddress", getLoginInfo().m_strLocalIP.c_str());
  cJSON_AddNumberToObject(body, "Port", CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  cJSON_AddNumberToObject(body, "Duration", kSubscriptionSeconds);
  cJSON_AddNumberToObject(body, "Type", pstCond->udwType);
  cJSON *cond = cJSON_AddObjectToObject(body, "SubscribePersonCondition");
  cJSON_AddNumberToObject(cond, "LibIDNum", pstCond->udwLibIDNum);
  cJSON *libs = cJSON_AddArrayToObject(cond, "LibIDList");
  const uint32_t n = std::min(pstCond->udwLibIDNum, kSubscribedLibsMax);
  for (uint32_t i = 0; i < n; ++i) {
    cJSON *e = cJSON_CreateObject();
    cJSON_AddNumberToObject(e, "LibID", pstCond->audwLibIDList[i]);
    cJSON_AddItemToArray(libs, e);
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kSubscription, zezePrint(body), kZezePathShort}, reply);
  if (rc != kZezeOk || pstSubscribeResult == nullptr) return rc;
  tagstTALVEXEventSubscribeResult &r = *pstSubscribeResult;
  GetUINT32(reply.data, "ID", r.udwSubscribeID);
  GetString(reply.data, "Reference", r.szReference, sizeof r.szReference);
  GetUINT32(reply.data, "CurrentTime", r.udwCurrentTime);
  GetUINT32(reply.data, "TerminationTime", r.udwTerminationTime);
  GetUINT32(reply.data, "SupportType", r.udwSupportType);
  return kZezeOk;
}

int32_t CPeopleLibZEZE::reNewZezeAlarm(uint32_t udwSubscribeID) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Duration", kSubscriptionSeconds);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("%s/%u", kSubscription, udwSubscribeID),
                  zezePrint(body), kZezePathShort});
}

int32_t CPeopleLibZEZE::unSubscribeZezeAlarm(uint32_t udwSubscribeID) {
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         formatText("%s/%u", kSubscription, udwSubscribeID), "", kZezePathShort});
}

}  // namespace ns_RirIRE
