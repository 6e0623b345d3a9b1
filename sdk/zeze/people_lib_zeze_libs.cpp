// People libraries: the list, creation, change and deletion of libraries,
// the capacity of the device's library store, the picture correction; the
// copying of a library to other devices and how far it went; the person
// event subscription.
#include <algorithm>
#include <list>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_people_lib_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/people_lib_zeze.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

cJSON *libIdArray(const uint32_t *ids, uint32_t count) { return zezeWriteNumbers(ids, count); }

namespace {

constexpr const char *kLibBasicInfo = "/ZEZE/V1.0/PeopleLibraries/BasicInfo";
constexpr const char *kLibCapacity = "/ZEZE/V1.0/PeopleLibraries/Capacity";
constexpr const char *kSubscription = "/ZEZE/V1.0/System/Event/Subscription";
constexpr uint32_t kSubscriptionSeconds = 600;
constexpr uint32_t kSubscribedLibsMax = 32;

using Lib = tagTALVEXLibInfo;
constexpr ZezeField kLibFields[] = {
    ZEZE_FIELD(Lib, udwID, "ID", UInt32),
    ZEZE_FIELD(Lib, szName, "Name", Text),
    ZEZE_FIELD(Lib, udwType, "Type", UInt32),
    ZEZE_FIELD(Lib, udwPersonNum, "PersonNum", UInt32),
    ZEZE_FIELD(Lib, udwFaceNum, "FaceNum", UInt32),
    ZEZE_FIELD(Lib, udwMemberNum, "MemberNum", UInt32),
    ZEZE_FIELD(Lib, udwLastChange, "LastChange", UInt32),
    ZEZE_FIELD(Lib, szBelongIndex, "BelongIndex", Text),
};
constexpr ZezeTable kLib{kLibFields, sizeof(Lib)};
// A listed library: what is sent, and whether it is monitored.
constexpr ZezeField kLibListedFields[] = {
    ZEZE_FIELD(Lib, udwID, "ID", UInt32),
    ZEZE_FIELD(Lib, szName, "Name", Text),
    ZEZE_FIELD(Lib, udwType, "Type", UInt32),
    ZEZE_FIELD(Lib, udwPersonNum, "PersonNum", UInt32),
    ZEZE_FIELD(Lib, udwFaceNum, "FaceNum", UInt32),
    ZEZE_FIELD(Lib, udwMemberNum, "MemberNum", UInt32),
    ZEZE_FIELD(Lib, udwLastChange, "LastChange", UInt32),
    ZEZE_FIELD(Lib, szBelongIndex, "BelongIndex", Text),
    ZEZE_FIELD(Lib, bIsMonitored, "IsMonitored", Flag),
};
constexpr ZezeTable kLibListed{kLibListedFields, sizeof(Lib)};
constexpr ZezeField kLibIDFields[] = {
    ZEZE_FIELD(Lib, udwID, "ID", UInt32),
};
constexpr ZezeTable kLibID{kLibIDFields, sizeof(Lib)};
constexpr ZezeField kDeleteOptionFields[] = {
    ZEZE_FIELD(tagTALVEXLibDeleteOption, bIsDeleteMember, "IsDeleteMember", Bool),
};
constexpr ZezeTable kDeleteOption{kDeleteOptionFields, sizeof(tagTALVEXLibDeleteOption)};
constexpr ZezeField kLibCountFields[] = {
    ZEZE_FIELD(tagTALVEXLibInfoList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kLibCount{kLibCountFields, sizeof(tagTALVEXLibInfoList)};

// A count or a single number of a reply.
struct Number {
  uint32_t value;
};
constexpr ZezeField kNumFields[] = {
    ZEZE_FIELD(Number, value, "Num", UInt32),
};
constexpr ZezeTable kNum{kNumFields, sizeof(Number)};
constexpr ZezeField kPercentFields[] = {
    ZEZE_FIELD(Number, value, "Percent", UInt32),
};
constexpr ZezeTable kPercent{kPercentFields, sizeof(Number)};
constexpr ZezeField kDurationFields[] = {
    ZEZE_FIELD(Number, value, "Duration", UInt32),
};
constexpr ZezeTable kDuration{kDurationFields, sizeof(Number)};

using Capacity = tagTALVEXPersonLibCapacity;
constexpr ZezeField kCapacityEntryFields[] = {
    ZEZE_FIELD(tagTALVEXLibCapacityInfo, udwLibID, "LibID", UInt32),
    ZEZE_FIELD(tagTALVEXLibCapacityInfo, udwCapacity, "Capacity", UInt32),
};
constexpr ZezeTable kCapacityEntry{kCapacityEntryFields, sizeof(tagTALVEXLibCapacityInfo)};
constexpr ZezeField kCapacityHeadFields[] = {
    ZEZE_FIELD(Capacity, udwMaxPeopleNum, "MaxPeopleNum", UInt32),
    ZEZE_FIELD(Capacity, udwFreePeopleNum, "FreePeopleNum", UInt32),
    ZEZE_FIELD(Capacity, udwMaxLibNum, "MaxLibNum", UInt32),
    ZEZE_FIELD(Capacity, udwFreeLibNum, "FreeLibNum", UInt32),
    ZEZE_FIELD(Capacity, udwNum, "Num", UInt32),
};
constexpr ZezeTable kCapacityHead{kCapacityHeadFields, sizeof(Capacity)};
// Sent: "Num" as the record holds it, at most the entries it holds.
constexpr ZezeField kCapacityFields[] = {
    ZEZE_FIELD(Capacity, udwMaxPeopleNum, "MaxPeopleNum", UInt32),
    ZEZE_FIELD(Capacity, udwFreePeopleNum, "FreePeopleNum", UInt32),
    ZEZE_FIELD(Capacity, udwMaxLibNum, "MaxLibNum", UInt32),
    ZEZE_FIELD(Capacity, udwFreeLibNum, "FreeLibNum", UInt32),
    ZEZE_FIELD(Capacity, udwNum, "Num", UInt32),
    ZEZE_LIST(Capacity, stCapacityInfoList, udwNum, "CapacityInfoList", nullptr, kCapacityEntry),
};
constexpr ZezeTable kCapacity{kCapacityFields, sizeof(Capacity)};

constexpr ZezeField kSyncInfoFields[] = {
    ZEZE_FIELD(tagTALVEXPersonLibSyncInfo, udwDevID, "DevID", UInt32),
    ZEZE_FIELD(tagTALVEXPersonLibSyncInfo, udwSucceedNum, "SucceedNum", UInt32),
    ZEZE_FIELD(tagTALVEXPersonLibSyncInfo, udwFailedNum, "FailedNum", UInt32),
};
constexpr ZezeTable kSyncInfo{kSyncInfoFields, sizeof(tagTALVEXPersonLibSyncInfo)};
constexpr ZezeField kMemberFields[] = {
    ZEZE_FIELD(tagTALVEXMemberInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXMemberInfo, udwStatus, "Status", UInt32),
    ZEZE_FIELD(tagTALVEXMemberInfo, szName, "Name", Text),
};
constexpr ZezeTable kMember{kMemberFields, sizeof(tagTALVEXMemberInfo)};
constexpr ZezeField kSyncPageFields[] = {
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwOffset, "Offset", UInt32),
};
constexpr ZezeTable kSyncPage{kSyncPageFields, sizeof(tagTALVEXQueryResultInfo)};

using Subscribed = tagstTALVEXEventSubscribeResult;
constexpr ZezeField kSubscribedFields[] = {
    ZEZE_FIELD(Subscribed, udwSubscribeID, "ID", UInt32),
    ZEZE_FIELD(Subscribed, szReference, "Reference", Text),
    ZEZE_FIELD(Subscribed, udwCurrentTime, "CurrentTime", UInt32),
    ZEZE_FIELD(Subscribed, udwTerminationTime, "TerminationTime", UInt32),
    ZEZE_FIELD(Subscribed, udwSupportType, "SupportType", UInt32),
};
constexpr ZezeTable kSubscribed{kSubscribedFields, sizeof(Subscribed)};

// The subscription's body around the listener's address: the members
// after it, and the libraries asked for ("LibIDNum" as given, at most 32
// of them listed).
struct SubscribedLib {
  uint32_t id;
};
constexpr ZezeField kSubscribedLibFields[] = {
    ZEZE_FIELD(SubscribedLib, id, "LibID", UInt32),
};
constexpr ZezeTable kSubscribedLib{kSubscribedLibFields, sizeof(SubscribedLib)};
struct Subscription {
  uint32_t addressType;
  const char *address;  // the local address, a text of any length
  uint32_t port, duration, type;
  uint32_t libNum, listed;
  SubscribedLib libs[kSubscribedLibsMax];
};
constexpr ZezeField kSubscriptionLibsFields[] = {
    ZEZE_FIELD(Subscription, libNum, "LibIDNum", UInt32),
    ZEZE_LIST(Subscription, libs, listed, "LibIDList", nullptr, kSubscribedLib),
};
constexpr ZezeTable kSubscriptionLibs{kSubscriptionLibsFields, sizeof(Subscription)};
constexpr ZezeField kSubscriptionBodyFields[] = {
    ZEZE_FIELD(Subscription, addressType, "AddressType", UInt32),
    ZEZE_FIELD(Subscription, address, "IPAddress", TextRef),
    ZEZE_FIELD(Subscription, port, "Port", UInt32),
    ZEZE_FIELD(Subscription, duration, "Duration", UInt32),
    ZEZE_FIELD(Subscription, type, "Type", UInt32),
    ZEZE_INLINE(Subscription, "SubscribePersonCondition", kSubscriptionLibs),
};
constexpr ZezeTable kSubscriptionBody{kSubscriptionBodyFields, sizeof(Subscription)};

void readLib(const cJSON *o, Lib &lib) { zezeRead(o, kLibListed, lib); }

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
  Number num{};
  zezeRead(reply.data, kNum, num);
  const cJSON *list = zezeMember(reply.data, "LibList");
  if (list == nullptr) {
    SDK_LOG(4, "Parse responce fail, retcode : %d", 0);
    return kZezeFailed;
  }
  appendElements(list, num.value, lstLibInfo, readLib);
  return kZezeOk;
}

int32_t CPeopleLibZEZE::createPersonLibInfo(tagTALVEXLibInfo *pstLibInfo, uint32_t *pudwLibID) {
  if (pstLibInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kLibBasicInfo, zezePrint(zezeWrite(kLib, *pstLibInfo))},
      reply);
  if (rc != kZezeOk) return rc;
  if (pudwLibID != nullptr) {
    Lib created{};
    created.udwID = *pudwLibID;
    zezeRead(reply.data, kLibID, created);
    *pudwLibID = created.udwID;
  }
  return kZezeOk;
}

int32_t CPeopleLibZEZE::modifyPersonLibInfo(tagTALVEXLibInfoList *pstLibList) {
  if (pstLibList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kLibCount, *pstLibList);
  zezeAttach(body, "LibList", zezeWriteArray(kLib, pstLibList->pstLibList, pstLibList->udwNum));
  return zezeRun(*this, {__func__, ZezeVerb::Put, kLibBasicInfo, zezePrint(body)});
}

int32_t CPeopleLibZEZE::deletePersonLibInfo(uint32_t udwLibID,
                                            tagTALVEXLibDeleteOption *pstDeleteOption) {
  if (pstDeleteOption == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         formatText("/ZEZE/V1.0/PeopleLibraries/%u?DevID=%u", udwLibID,
                                    pstDeleteOption->udwDevID),
                         zezePrint(zezeWrite(kDeleteOption, *pstDeleteOption))});
}

int32_t CPeopleLibZEZE::getPersonLibCapacity(uint32_t udwTimeout,
                                             tagTALVEXPersonLibCapacity *pstCapacity) {
  if (pstCapacity == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeGetByHeaderWithTime(kLibCapacity, static_cast<int32_t>(udwTimeout), reply);
  if (rc != kZezeOk) return rc;
  Capacity &c = *pstCapacity;
  zezeRead(reply.data, kCapacityHead, c);
  const cJSON *list = zezeMember(reply.data, "CapacityInfoList");
  // The count keeps the device's "Num"; only the entries held are filled.
  const uint32_t n = boundedCount(c.udwNum, arrayLength(list), TALVEX_MAX_LIB_CAPACITY_ENTRIES);
  zezeReadArray(list, kCapacityEntry, c.stCapacityInfoList, n);
  return kZezeOk;
}

int32_t CPeopleLibZEZE::setPersonLibCapacity(tagTALVEXPersonLibCapacity *pstCapacity) {
  if (pstCapacity == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kCapacity, *pstCapacity);
  return zezeRun(*this, {__func__, ZezeVerb::Put, kLibCapacity, zezePrint(body, false)});
}

// ---- synchronisation ---------------------------------------------------------------

int32_t CPeopleLibZEZE::syncPersonLibToDevice(uint32_t udwLibID, tagTALVEXDevIDList *pstDevIDList) {
  if (pstDevIDList == nullptr) return kZezeInvalidParam;
  const bool listed = pstDevIDList->udwNum != 0 && pstDevIDList->pudwDevIDList != nullptr;
  const Number num{listed ? pstDevIDList->udwNum : 0};
  cJSON *body = zezeWrite(kNum, num);
  if (listed)
    zezeAttach(body, "DeviceIDList", libIdArray(pstDevIDList->pudwDevIDList, pstDevIDList->udwNum));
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
  Number num{};
  zezeRead(reply.data, kNum, num);
  if (num.value == 0) {
    SDK_LOG(4, "Sync Info num is 0");
    return kZezeNoResult;
  }
  const cJSON *list = zezeMember(reply.data, "SyncInfoList");
  if (list == nullptr) return kZezeNoResult;
  const uint32_t n = appendElements(
      list, num.value, lstSyncInfo,
      [](const cJSON *e, tagTALVEXPersonLibSyncInfo &r) { zezeRead(e, kSyncInfo, r); });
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
  zezeRead(reply.data, kSyncPage, *pstResultInfo);
  Number num{};
  zezeRead(reply.data, kNum, num);
  const cJSON *list = zezeMember(reply.data, "MemberInfoList");
  if (list == nullptr) return kZezeNoResult;
  const uint32_t n =
      appendElements(list, num.value, lstMemberInfo,
                     [](const cJSON *e, tagTALVEXMemberInfo &r) { zezeRead(e, kMember, r); });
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
  Number percent{*pudwProgress};
  zezeRead(reply.data, kPercent, percent);
  *pudwProgress = percent.value;
  return kZezeOk;
}

// ---- person event subscription ----------------------------------------------------

int32_t CPeopleLibZEZE::subscibeZezeAlarm(tagstTALVEXZezeSubscribeCond *pstCond,
                                          tagstTALVEXEventSubscribeResult *pstSubscribeResult) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  const CLoginInfo info = getLoginInfo();
  Subscription sub{};
  sub.address = info.m_strLocalIP.c_str();
  sub.port = CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort();
  sub.duration = kSubscriptionSeconds;
  sub.type = pstCond->udwType;
  sub.libNum = pstCond->udwLibIDNum;
  sub.listed = std::min(pstCond->udwLibIDNum, kSubscribedLibsMax);
  for (uint32_t i = 0; i < sub.listed; ++i) sub.libs[i].id = pstCond->audwLibIDList[i];
  cJSON *body = zezeWrite(kSubscriptionBody, sub);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kSubscription, zezePrint(body), kZezePathShort}, reply);
  if (rc != kZezeOk || pstSubscribeResult == nullptr) return rc;
  zezeRead(reply.data, kSubscribed, *pstSubscribeResult);
  return kZezeOk;
}

int32_t CPeopleLibZEZE::reNewZezeAlarm(uint32_t udwSubscribeID) {
  const Number duration{kSubscriptionSeconds};
  cJSON *body = zezeWrite(kDuration, duration);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, formatText("%s/%u", kSubscription, udwSubscribeID),
                  zezePrint(body), kZezePathShort});
}

int32_t CPeopleLibZEZE::unSubscribeZezeAlarm(uint32_t udwSubscribeID) {
  return zezeRun(*this, {__func__, ZezeVerb::Delete,
                         formatText("%s/%u", kSubscription, udwSubscribeID), "", kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfPeopleLibZezeLibs() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kLib", &kLib},
      {"kLibListed", &kLibListed},
      {"kLibID", &kLibID},
      {"kDeleteOption", &kDeleteOption},
      {"kLibCount", &kLibCount},
      {"kNum", &kNum},
      {"kPercent", &kPercent},
      {"kDuration", &kDuration},
      {"kCapacityEntry", &kCapacityEntry},
      {"kCapacityHead", &kCapacityHead},
      {"kCapacity", &kCapacity},
      {"kSyncInfo", &kSyncInfo},
      {"kMember", &kMember},
      {"kSyncPage", &kSyncPage},
      {"kSubscribed", &kSubscribed},
      {"kSubscribedLib", &kSubscribedLib},
      {"kSubscriptionLibs", &kSubscriptionLibs},
      {"kSubscriptionBody", &kSubscriptionBody},
  };
  return kAll;
}

}  // namespace ns_RirIRE
