// Face recognition monitors: list, read, add, modify and delete them, and
// read or write a monitor's rule, linkage actions and plan on their own.
#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <list>
#include <new>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/smart_zeze_monitor_shared.h"
#include "sdk/zeze/smart_zeze_release.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

using namespace smart_zeze;

constexpr const char *kMonitorPath = "/ZEZE/V1.0/Smart/Face/Recognition/Monitor";
// The room a listed monitor's channel list starts with.
constexpr uint32_t kFirstChannelRoom = 128;
// Most actions one strategy of a linkage-action read may allocate.
constexpr uint32_t kMaxReadActions = 64;

std::string monitorPath(uint32_t id, const char *tail = "") {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "%s/%u%s", kMonitorPath, id, tail);
  return path;
}

void addIDs(cJSON *obj, const char *name, const uint32_t *ids, uint32_t n) {
  cJSON *a = cJSON_AddArrayToObject(obj, name);
  for (uint32_t i = 0; i < n; ++i) cJSON_AddItemToArray(a, cJSON_CreateNumber(ids[i]));
}

void addPersons(cJSON *obj, const tagTALVEXMonitorRuleInfo &r) {
  cJSON *a = cJSON_AddArrayToObject(obj, "PersonInfoList");
  const uint32_t n = std::min<uint32_t>(r.udwPersonNum, TALVEX_MONITOR_MAX_PERSON_NUM);
  for (uint32_t i = 0; i < n; ++i) {
    cJSON *p = cJSON_CreateObject();
    cJSON_AddNumberToObject(p, "PersonID", r.astPersonInfoList[i].udwPersonID);
    cJSON_AddStringToObject(p, "PersonName",
                            fieldText(r.astPersonInfoList[i].szPersonName).c_str());
    cJSON_AddItemToArray(a, p);
  }
}

void addChannels(cJSON *obj, const tagTALVEXMonitorRuleInfo &r) {
  cJSON_AddNumberToObject(obj, "ChannelNum", r.udwChannelNum);
  if (r.udwChannelNum != 0 && r.pudwChannelIDList != nullptr)
    addIDs(obj, "ChannelIDList", r.pudwChannelIDList, r.udwChannelNum);
}

// "MonitorBaseInfo" of the add and modify bodies. Counts go out as they
// stand; only the entries the arrays hold are written.
cJSON *monitorRuleObject(const tagTALVEXMonitorRuleInfo &r) {
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "Enabled", r.bEnabled ? 1 : 0);
  cJSON_AddStringToObject(o, "Name", fieldText(r.szName).c_str());
  cJSON_AddStringToObject(o, "Reason", fieldText(r.szReason).c_str());
  cJSON_AddNumberToObject(o, "MonitorRuleType", r.udwMonitorRuleType);
  cJSON_AddNumberToObject(o, "MonitorType", r.udwMonitorType);
  cJSON_AddNumberToObject(o, "LibNum", r.udwLibNum);
  addIDs(o, "LibIDList", r.audwLibIDList,
         std::min<uint32_t>(r.udwLibNum, TALVEX_MONITOR_MAX_LIB_NUM));
  cJSON_AddNumberToObject(o, "MultipleValue", r.udwMultipleValue);
  cJSON_AddStringToObject(o, "MatchSucceedMsg", fieldText(r.szMatchSucceedMsg).c_str());
  cJSON_AddStringToObject(o, "MatchFailedMsg", fieldText(r.szMatchFailedMsg).c_str());
  cJSON_AddNumberToObject(o, "PersonNum", r.udwPersonNum);
  addPersons(o, r);
  addChannels(o, r);
  cJSON_AddNumberToObject(o, "DeviceNum", r.udwDeviceNum);
  addIDs(o, "DeviceIDList", r.audwDeviceIDList,
         std::min<uint32_t>(r.udwDeviceNum, TALVEX_MONITOR_MAX_DEVICE_NUM));
  return o;
}

// The body of setFaceMonitorRule: no rule type and no devices.
cJSON *ruleInfoObject(const tagTALVEXMonitorRuleInfo &r) {
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "Enabled", r.bEnabled ? 1 : 0);
  cJSON_AddStringToObject(o, "Name", fieldText(r.szName).c_str());
  cJSON_AddStringToObject(o, "Reason", fieldText(r.szReason).c_str());
  cJSON_AddNumberToObject(o, "MonitorType", r.udwMonitorType);
  cJSON_AddNumberToObject(o, "LibNum", r.udwLibNum);
  addIDs(o, "LibIDList", r.audwLibIDList,
         std::min<uint32_t>(r.udwLibNum, TALVEX_MONITOR_MAX_LIB_NUM));
  cJSON_AddNumberToObject(o, "MultipleValue", r.udwMultipleValue);
  cJSON_AddStringToObject(o, "MatchSucceedMsg", fieldText(r.szMatchSucceedMsg).c_str());
  cJSON_AddStringToObject(o, "MatchFailedMsg", fieldText(r.szMatchFailedMsg).c_str());
  cJSON_AddNumberToObject(o, "PersonNum", r.udwPersonNum);
  addPersons(o, r);
  addChannels(o, r);
  return o;
}

void readDefence(const cJSON *obj, int64_t &begin, int64_t &end, uint32_t &templ) {
  GetINT64(obj, "ValidBeginTime", begin);
  GetINT64(obj, "ValidEndTime", end);
  GetUINT32(obj, "TimeTemplateID", templ);
}

}  // namespace

// The add and modify body after the optional "ID"; shared with the vehicle
// monitors, which put their own rule object first.
void smartMonitorBodyTail(CSmartZEZE &family, const tagTALVEXMonitorInfo &m, cJSON *body) {
  cJSON *strategies = cJSON_CreateArray();
  uint32_t count = m.udwLinkageStrategyNum;
  if (m.pstLinkageStrategyList != nullptr)
    family.createLinkageStrategy(m.pstLinkageStrategyList, &count, strategies);
  cJSON_AddNumberToObject(body, "LinkageStrategyNum", count);
  cJSON_AddItemToObject(body, "LinkageStrategy", strategies);
  family.createWeekPlan(&m.stWeekPlan, cJSON_AddObjectToObject(body, "WeekPlan"));
  cJSON *defence = cJSON_AddObjectToObject(body, "MonitorDefenceInfo");
  cJSON_AddNumberToObject(defence, "ValidBeginTime", static_cast<double>(m.ddwValidBeginTime));
  cJSON_AddNumberToObject(defence, "ValidEndTime", static_cast<double>(m.ddwValidEndTime));
  cJSON_AddNumberToObject(defence, "TimeTemplateID", m.udwTimeTemplateID);
}

// Reads the strategies, week plan and validity of one listed monitor item
// into `m`, allocating its strategy array. 105 when the item claims more
// strategies than a monitor may hold or nothing could be allocated.
int32_t smartReadListedMonitorTail(CSmartZEZE &family, const char *name, const cJSON *item,
                                   tagTALVEXMonitorInfo &m) {
  uint32_t strategies = 0;
  GetUINT32(item, "LinkageStrategyNum", strategies);
  if (strategies == 0) {
    m.udwLinkageStrategyNum = 0;
  } else {
    if (strategies > kMaxListedStrategies) {
      SDK_LOG_AS(4, name, "LinkageStrategyNum %u over the limit of %u", strategies,
                 kMaxListedStrategies);
      return kZezeNoMemory;
    }
    m.pstLinkageStrategyList = new (std::nothrow) tagTALVEXLinkageStrategy[strategies]();
    if (m.pstLinkageStrategyList == nullptr) return kZezeNoMemory;
    m.udwLinkageStrategyNum = strategies;
    if (family.parseLinkageStrategy(item, &m.udwLinkageStrategyNum, m.pstLinkageStrategyList) != 0)
      SDK_LOG_AS(4, name, "%s, parse linkage strategy fail!!", name);
  }
  if (const cJSON *plan = cJSON_GetObjectItem(item, "WeekPlan"))
    if (family.parseWeekPlan(plan, &m.stWeekPlan) != 0)
      SDK_LOG_AS(4, name, "%s, parse week plan fail!!", name);
  if (const cJSON *defence = cJSON_GetObjectItem(item, "MonitorDefenceInfo"))
    readDefence(defence, m.ddwValidBeginTime, m.ddwValidEndTime, m.udwTimeTemplateID);
  return kZezeOk;
}

// The delete-by-batch result shared by face and vehicle monitors: entries
// beyond those the caller sent are never written.
int32_t smartReadBatchDelete(const char *name, const cJSON *data, uint32_t held,
                             tagTALVEXBatchOperateList &list) {
  uint32_t num = list.udwNum;
  GetUINT32(data, "Num", num);
  list.udwNum = std::min(num, held);
  const cJSON *result = cJSON_GetObjectItem(data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, name, "%s  is NULL", name);
    return kZezeNothingFound;
  }
  const uint32_t n = std::min(list.udwNum, arrayLength(result));
  uint32_t i = 0;
  for (const cJSON *e = result->child; e != nullptr && i < n; e = e->next, ++i) {
    GetUINT32(e, "ResultCode", list.pstBatchList[i].udwResultCode);
    GetUINT32(e, "ID", list.pstBatchList[i].udwID);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::getPersonMonitorList(uint32_t udwMonitorID, tagTALVEXMonitorListQuery *pstQuery,
                                         std::list<tagTALVEXMonitorInfo> &lstMonitorInfo) {
  if (pstQuery == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  if (pstQuery->bListAll)
    std::snprintf(path, sizeof path, "%s?Limit=%u&Offset=%u", kMonitorPath, pstQuery->udwLimit,
                  pstQuery->udwOffset);
  else
    std::snprintf(path, sizeof path, "%s?ID=%u&Limit=%u&Offset=%u", kMonitorPath, udwMonitorID,
                  pstQuery->udwLimit, pstQuery->udwOffset);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "getPersonMonitorList faild, no result,");
    return kZezeNoResult;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "MonitorList");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "getPersonMonitorList is NULL");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(num, arrayLength(list), kMaxListed);
  uint32_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    lstMonitorInfo.emplace_back();
    tagTALVEXMonitorInfo &m = lstMonitorInfo.back();
    GetUINT32(item, "ID", m.udwMonitorID);
    if (const cJSON *rule = cJSON_GetObjectItem(item, "MonitorBaseInfo")) {
      tagTALVEXMonitorRuleInfo &r = m.stMonitorRuleInfo;
      r.pudwChannelIDList = new (std::nothrow) uint32_t[kFirstChannelRoom]();
      r.udwChannelNum = r.pudwChannelIDList != nullptr ? kFirstChannelRoom : 0;
      int32_t prc = parsePersonMonitorRuleInfo(rule, &r);
      if (prc == kTooSmall && r.udwChannelNum > kFirstChannelRoom) {
        const uint32_t need = r.udwChannelNum;
        delete[] r.pudwChannelIDList;
        r.pudwChannelIDList = nullptr;
        r.udwChannelNum = 0;
        if (need > kMaxListedChannels) {
          SDK_LOG(4, "getPersonMonitorList, ChannelNum %u over the limit of %u", need,
                  kMaxListedChannels);
          releaseZezeRecord(&m);
          lstMonitorInfo.pop_back();
          return kZezeNoMemory;
        }
        r.pudwChannelIDList = new (std::nothrow) uint32_t[need]();
        r.udwChannelNum = r.pudwChannelIDList != nullptr ? need : 0;
        prc = parsePersonMonitorRuleInfo(rule, &r);
      }
      if (prc != 0) SDK_LOG(4, "getPersonMonitorList, parse monitor rule info fail!!");
      if (prc == 0 && r.udwChannelNum == 0) {
        delete[] r.pudwChannelIDList;
        r.pudwChannelIDList = nullptr;
      }
    }
    const int32_t trc = smartReadListedMonitorTail(*this, __func__, item, m);
    if (trc != kZezeOk) {
      releaseZezeRecord(&m);
      lstMonitorInfo.pop_back();
      return trc;
    }
  }
  return kZezeOk;
}

int32_t CSmartZEZE::getPersonMonitorRuleInfo(tagTALVEXMonitorInfo *pstMonitorInfo) {
  if (pstMonitorInfo == nullptr) return kZezeInvalidParam;
  tagTALVEXMonitorInfo &m = *pstMonitorInfo;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, monitorPath(m.udwMonitorID), "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  GetUINT32(data, "ID", m.udwMonitorID);
  if (const cJSON *rule = cJSON_GetObjectItem(data, "MonitorBaseInfo")) {
    const int32_t prc = parsePersonMonitorRuleInfo(rule, &m.stMonitorRuleInfo);
    if (prc != 0) {
      SDK_LOG(4, "getPersonMonitorList, parse monitor rule info fail!!");
      return prc;
    }
  }
  uint32_t strategies = 0;
  GetUINT32(data, "LinkageStrategyNum", strategies);
  if (strategies == 0) {
    m.udwLinkageStrategyNum = 0;
  } else {
    m.udwLinkageStrategyNum = std::min(m.udwLinkageStrategyNum, strategies);
    if (parseLinkageStrategy(data, &m.udwLinkageStrategyNum, m.pstLinkageStrategyList) != 0)
      SDK_LOG(4, "getPersonMonitorList, parse linkage strategy fail!!");
  }
  if (const cJSON *plan = cJSON_GetObjectItem(data, "WeekPlan"))
    if (parseWeekPlan(plan, &m.stWeekPlan) != 0)
      SDK_LOG(4, "getPersonMonitorList, parse week plan fail!!");
  if (const cJSON *defence = cJSON_GetObjectItem(data, "MonitorDefenceInfo"))
    readDefence(defence, m.ddwValidBeginTime, m.ddwValidEndTime, m.udwTimeTemplateID);
  return kZezeOk;
}

int32_t CSmartZEZE::addPersonMonitorInfo(tagTALVEXMonitorInfo *pstMonitorInfo,
                                         tagTALVEXMonitorResultInfo *pstMonitorResultInfo) {
  if (pstMonitorInfo == nullptr || pstMonitorResultInfo == nullptr) return kZezeInvalidParam;
  tagTALVEXMonitorResultInfo &res = *pstMonitorResultInfo;
  const uint32_t ruleChannels = pstMonitorInfo->stMonitorRuleInfo.udwChannelNum;
  if (ruleChannels != 0 && res.udwChannelNum < ruleChannels) {
    SDK_LOG(4,
            "addMonitorInfo fail, pstMonitorResultInfo->udwChannelNum[%d], less than "
            "pstMonitorInfo->stMonitorRuleInfo.udwChannelNum[%d]",
            static_cast<int>(res.udwChannelNum), static_cast<int>(ruleChannels));
    return kTooSmall;
  }
  if (res.pstMonitorChlInfos == nullptr) {
    SDK_LOG(4, "addMonitorInfo fail, pstMonitorResultInfo->pstMonitorChlInfos is NULL");
    return kNoArray;
  }
  cJSON *body = cJSON_CreateObject();
  cJSON_AddItemToObject(body, "MonitorBaseInfo",
                        monitorRuleObject(pstMonitorInfo->stMonitorRuleInfo));
  smartMonitorBodyTail(*this, *pstMonitorInfo, body);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kMonitorPath, zezePrint(body), kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    res.udwChannelNum = 0;
    return kZezeOk;
  }
  if (num > res.udwChannelNum) {
    SDK_LOG(4,
            "Parse response fail, pstMonitorResultInfo->udwChannelNum[%d], less than "
            "SuccessChlNum[%d]",
            static_cast<int>(res.udwChannelNum), static_cast<int>(num));
    return kTooSmall;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "MonitorResultList");
  if (!cJSON_IsArray(list)) {
    res.udwChannelNum = 0;
    return kZezeOk;
  }
  const uint32_t n = boundedCount(num, arrayLength(list), res.udwChannelNum);
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
    GetUINT32(e, "ChannelID", res.pstMonitorChlInfos[i].udwChannelID);
    GetUINT32(e, "ResultCode", res.pstMonitorChlInfos[i].udwResultCode);
    GetUINT32(e, "MonitorID", res.pstMonitorChlInfos[i].udwMonitorID);
  }
  res.udwChannelNum = i;
  return kZezeOk;
}

int32_t CSmartZEZE::setPersonMonitorRuleInfo(tagTALVEXMonitorInfo *pstMonitorInfo) {
  if (pstMonitorInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", pstMonitorInfo->udwMonitorID);
  cJSON_AddItemToObject(body, "MonitorBaseInfo",
                        monitorRuleObject(pstMonitorInfo->stMonitorRuleInfo));
  smartMonitorBodyTail(*this, *pstMonitorInfo, body);
  return zezeRun(*this, {__func__, ZezeVerb::Put, monitorPath(pstMonitorInfo->udwMonitorID),
                         zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::deletePersonMonitorInfo(tagTALVEXBatchOperateList *pstBatchList) {
  if (pstBatchList == nullptr ||
      (pstBatchList->udwNum > 0 && pstBatchList->pstBatchList == nullptr))
    return kZezeInvalidParam;
  const uint32_t held = pstBatchList->udwNum;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", held);
  cJSON *ids = cJSON_AddArrayToObject(body, "MonitorIDList");
  for (uint32_t i = 0; i < held; ++i)
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(pstBatchList->pstBatchList[i].udwID));
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, kMonitorPath, zezePrint(body), kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  return smartReadBatchDelete(__func__, reply.data, held, *pstBatchList);
}

int32_t CSmartZEZE::deletePersonMonitorInfo(uint32_t udwMonitorID) {
  return zezeRun(*this,
                 {__func__, ZezeVerb::Delete, monitorPath(udwMonitorID), "", kZezePathShort});
}

int32_t CSmartZEZE::getFaceMonitorRule(uint32_t udwMonitorID,
                                       tagTALVEXMonitorRuleInfo *pstMonitorRuleInfo) {
  if (pstMonitorRuleInfo == nullptr) return kZezeInvalidParam;
  const std::string path = monitorPath(udwMonitorID, "/RuleInfo");
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  const int32_t prc = parsePersonMonitorRuleInfo(reply.data, pstMonitorRuleInfo);
  if (prc != 0) {
    SDK_LOG(4, "parsePersonMonitorRuleInfo, Parse response fail, retcode : %d, url : %s", prc,
            path.c_str());
    return prc;
  }
  return kZezeOk;
}

int32_t CSmartZEZE::setFaceMonitorRule(uint32_t udwMonitorID,
                                       tagTALVEXMonitorRuleInfo *pstMonitorRuleInfo) {
  if (pstMonitorRuleInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, monitorPath(udwMonitorID, "/RuleInfo"),
                         zezePrint(ruleInfoObject(*pstMonitorRuleInfo)), kZezePathShort});
}

int32_t CSmartZEZE::getLinkActList(uint32_t udwMonitorID, uint32_t *pudwStrategyNum,
                                   std::list<tagLinkageStrategyEx> &lstStrategy) {
  if (pudwStrategyNum == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, monitorPath(udwMonitorID, "/LinkageActions"), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "LinkageStrategyNum", num);
  if (num == 0) {
    *pudwStrategyNum = 0;
    return kZezeOk;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "LinkageStrategy");
  const uint32_t n = boundedCount(num, arrayLength(list), kMaxListed);
  *pudwStrategyNum = n;
  uint32_t i = 0;
  for (const cJSON *item = n > 0 ? list->child : nullptr; item != nullptr && i < n;
       item = item->next, ++i) {
    tagLinkageStrategyEx s{};
    GetUINT32(item, "Type", s.udwType);
    const cJSON *acts = cJSON_GetObjectItem(item, "LinkageActions");
    if (!cJSON_IsObject(acts)) continue;
    GetUINT32(acts, "Num", s.udwActionNum);
    const cJSON *items = cJSON_GetObjectItem(acts, "Actions");
    if (cJSON_IsArray(items)) {
      s.udwActionNum = std::min(s.udwActionNum, arrayLength(items));
      if (s.udwActionNum > kMaxReadActions) {
        SDK_LOG(4, "getLinkActList, action Num %u over the limit of %u", s.udwActionNum,
                kMaxReadActions);
        return kZezeNoMemory;
      }
      if (s.udwActionNum > 0) {
        s.pstActions = new (std::nothrow) tagTALVEXLinkageAction[s.udwActionNum]();
        if (s.pstActions == nullptr) return kZezeNoMemory;
        uint32_t j = 0;
        for (const cJSON *a = items->child; a != nullptr && j < s.udwActionNum; a = a->next, ++j)
          parseLinkageActionList(a, &s.pstActions[j]);
      }
    }
    lstStrategy.push_back(s);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::setFaceMonitorLinkAct(uint32_t udwMonitorID, uint32_t udwStrategyNum,
                                          tagLinkageStrategyEx *pstStrategy) {
  if (udwStrategyNum > 0 && pstStrategy == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "LinkageStrategyNum", udwStrategyNum);
  cJSON *list = cJSON_AddArrayToObject(body, "LinkageStrategy");
  for (uint32_t j = 0; j < udwStrategyNum; ++j) {
    const tagLinkageStrategyEx &s = pstStrategy[j];
    cJSON *item = cJSON_CreateObject();
    cJSON_AddNumberToObject(item, "Type", s.udwType);
    cJSON *acts = cJSON_AddObjectToObject(item, "LinkageActions");
    cJSON_AddNumberToObject(acts, "Num", s.udwActionNum);
    cJSON *entries = cJSON_AddArrayToObject(acts, "Actions");
    // Actions the strategy does not point to are not sent.
    const uint32_t count = s.pstActions != nullptr ? s.udwActionNum : 0;
    for (uint32_t k = 0; k < count; ++k) {
      // Action IDs above 7 have no entry here.
      if (s.pstActions[k].udwActID > 7) continue;
      cJSON *one = cJSON_CreateObject();
      createLinkageActionList(1, &s.pstActions[k], one);
      cJSON *made = cJSON_GetObjectItem(one, "Actions");
      if (made != nullptr && made->child != nullptr)
        cJSON_AddItemToArray(entries, cJSON_DetachItemViaPointer(made, made->child));
      cJSON_Delete(one);
    }
    cJSON_AddItemToArray(list, item);
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, monitorPath(udwMonitorID, "/LinkageActions"),
                         zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::getFaceMonitorPlan(uint32_t udwMonitorID,
                                       tagTALVEXMonitorPlan *pstMonitorPlan) {
  if (pstMonitorPlan == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, monitorPath(udwMonitorID, "/Plan"), "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  if (const cJSON *defence = cJSON_GetObjectItem(reply.data, "MonitorDefenceInfo"))
    readDefence(defence, pstMonitorPlan->ddwValidBeginTime, pstMonitorPlan->ddwValidEndTime,
                pstMonitorPlan->udwTimeTemplateID);
  if (const cJSON *plan = cJSON_GetObjectItem(reply.data, "WeekPlan"))
    if (parseWeekPlan(plan, &pstMonitorPlan->stWeekPlan) != 0)
      SDK_LOG(4, "parseWeekPlan, parse week plan fail!!");
  return kZezeOk;
}

}  // namespace ns_RirIRE
