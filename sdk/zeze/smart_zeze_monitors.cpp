// Face recognition monitors: list, read, add, modify and delete them, and
// read or write a monitor's rule, linkage actions and plan on their own.
#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <list>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/smart_zeze_monitor_shared.h"
#include "sdk/zeze/smart_zeze_release.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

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

using Rule = tagTALVEXMonitorRuleInfo;
using Monitor = tagTALVEXMonitorInfo;
using Person = tagTALVEXMonitorPersonInfo;
using Plan = tagTALVEXMonitorPlan;
using Strategy = tagLinkageStrategyEx;

constexpr ZezeField kPersonFields[] = {
    ZEZE_FIELD(Person, udwPersonID, "PersonID", UInt32),
    ZEZE_FIELD(Person, szPersonName, "PersonName", Text),
};
constexpr ZezeTable kPerson{kPersonFields, sizeof(Person)};

// "MonitorBaseInfo" of the add and modify bodies. Counts go out as they
// stand; only the entries the arrays hold are written, and the channel list
// only when the caller gave one.
constexpr ZezeField kMonitorRuleFields[] = {
    ZEZE_FIELD(Rule, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Rule, szName, "Name", Text),
    ZEZE_FIELD(Rule, szReason, "Reason", Text),
    ZEZE_FIELD(Rule, udwMonitorRuleType, "MonitorRuleType", UInt32),
    ZEZE_FIELD(Rule, udwMonitorType, "MonitorType", UInt32),
    ZEZE_FIELD(Rule, udwLibNum, "LibNum", UInt32),
    ZEZE_NUMBERS(Rule, audwLibIDList, udwLibNum, "LibIDList", nullptr),
    ZEZE_FIELD(Rule, udwMultipleValue, "MultipleValue", UInt32),
    ZEZE_FIELD(Rule, szMatchSucceedMsg, "MatchSucceedMsg", Text),
    ZEZE_FIELD(Rule, szMatchFailedMsg, "MatchFailedMsg", Text),
    ZEZE_FIELD(Rule, udwPersonNum, "PersonNum", UInt32),
    ZEZE_LIST(Rule, astPersonInfoList, udwPersonNum, "PersonInfoList", nullptr, kPerson),
    ZEZE_FIELD(Rule, udwChannelNum, "ChannelNum", UInt32),
    ZEZE_NUMBER_SPAN(Rule, pudwChannelIDList, udwChannelNum, "ChannelIDList", nullptr),
    ZEZE_FIELD(Rule, udwDeviceNum, "DeviceNum", UInt32),
    ZEZE_NUMBERS(Rule, audwDeviceIDList, udwDeviceNum, "DeviceIDList", nullptr),
};
constexpr ZezeTable kMonitorRule{kMonitorRuleFields, sizeof(Rule)};

// The body of setFaceMonitorRule: no rule type and no devices.
constexpr ZezeField kRuleInfoFields[] = {
    ZEZE_FIELD(Rule, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Rule, szName, "Name", Text),
    ZEZE_FIELD(Rule, szReason, "Reason", Text),
    ZEZE_FIELD(Rule, udwMonitorType, "MonitorType", UInt32),
    ZEZE_FIELD(Rule, udwLibNum, "LibNum", UInt32),
    ZEZE_NUMBERS(Rule, audwLibIDList, udwLibNum, "LibIDList", nullptr),
    ZEZE_FIELD(Rule, udwMultipleValue, "MultipleValue", UInt32),
    ZEZE_FIELD(Rule, szMatchSucceedMsg, "MatchSucceedMsg", Text),
    ZEZE_FIELD(Rule, szMatchFailedMsg, "MatchFailedMsg", Text),
    ZEZE_FIELD(Rule, udwPersonNum, "PersonNum", UInt32),
    ZEZE_LIST(Rule, astPersonInfoList, udwPersonNum, "PersonInfoList", nullptr, kPerson),
    ZEZE_FIELD(Rule, udwChannelNum, "ChannelNum", UInt32),
    ZEZE_NUMBER_SPAN(Rule, pudwChannelIDList, udwChannelNum, "ChannelIDList", nullptr),
};
constexpr ZezeTable kRuleInfo{kRuleInfoFields, sizeof(Rule)};

// The add body starts with the rule; the modify body with the monitor's ID.
constexpr ZezeField kMonitorBodyFields[] = {
    ZEZE_OBJECT(Monitor, stMonitorRuleInfo, "MonitorBaseInfo", kMonitorRule),
};
constexpr ZezeTable kMonitorBody{kMonitorBodyFields, sizeof(Monitor)};
constexpr ZezeField kModifyBodyFields[] = {
    ZEZE_FIELD(Monitor, udwMonitorID, "ID", UInt32),
    ZEZE_OBJECT(Monitor, stMonitorRuleInfo, "MonitorBaseInfo", kMonitorRule),
};
constexpr ZezeTable kModifyBody{kModifyBodyFields, sizeof(Monitor)};
constexpr ZezeField kMonitorIDFields[] = {
    ZEZE_FIELD(Monitor, udwMonitorID, "ID", UInt32),
};
constexpr ZezeTable kMonitorID{kMonitorIDFields, sizeof(Monitor)};

// A monitor's validity, read and written the same way, and a plan's.
constexpr ZezeField kDefenceFields[] = {
    ZEZE_FIELD(Monitor, ddwValidBeginTime, "ValidBeginTime", Int64),
    ZEZE_FIELD(Monitor, ddwValidEndTime, "ValidEndTime", Int64),
    ZEZE_FIELD(Monitor, udwTimeTemplateID, "TimeTemplateID", UInt32),
};
constexpr ZezeTable kDefence{kDefenceFields, sizeof(Monitor)};
constexpr ZezeField kMonitorDefenceFields[] = {
    ZEZE_INLINE(Monitor, "MonitorDefenceInfo", kDefence),
};
constexpr ZezeTable kMonitorDefence{kMonitorDefenceFields, sizeof(Monitor)};
constexpr ZezeField kPlanDefenceFields[] = {
    ZEZE_FIELD(Plan, ddwValidBeginTime, "ValidBeginTime", Int64),
    ZEZE_FIELD(Plan, ddwValidEndTime, "ValidEndTime", Int64),
    ZEZE_FIELD(Plan, udwTimeTemplateID, "TimeTemplateID", UInt32),
};
constexpr ZezeTable kPlanDefence{kPlanDefenceFields, sizeof(Plan)};
constexpr ZezeField kPlanFields[] = {
    ZEZE_INLINE(Plan, "MonitorDefenceInfo", kPlanDefence),
};
constexpr ZezeTable kPlan{kPlanFields, sizeof(Plan)};

// One strategy of the linkage-action operations: its type, and the action
// count of its "LinkageActions".
constexpr ZezeField kStrategyTypeFields[] = {
    ZEZE_FIELD(Strategy, udwType, "Type", UInt32),
};
constexpr ZezeTable kStrategyType{kStrategyTypeFields, sizeof(Strategy)};
constexpr ZezeField kActionCountFields[] = {
    ZEZE_FIELD(Strategy, udwActionNum, "Num", UInt32),
};
constexpr ZezeTable kActionCount{kActionCountFields, sizeof(Strategy)};

struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};
constexpr ZezeField kStrategyCountFields[] = {
    ZEZE_FIELD(Count, num, "LinkageStrategyNum", UInt32),
};
constexpr ZezeTable kStrategyCount{kStrategyCountFields, sizeof(Count)};

using ChlResult = tagTALVEXMonitorChlResult;
constexpr ZezeField kChlResultFields[] = {
    ZEZE_FIELD(ChlResult, udwChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(ChlResult, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(ChlResult, udwMonitorID, "MonitorID", UInt32),
};
constexpr ZezeTable kChlResult{kChlResultFields, sizeof(ChlResult)};

}  // namespace

// The add and modify body after the optional "ID"; shared with the vehicle
// monitors, which put their own rule object first. The count sent is the
// count of the strategies written.
void smartMonitorBodyTail(CSmartZEZE &family, const tagTALVEXMonitorInfo &m, cJSON *body) {
  // The strategies are made first, in an object of their own, so that the
  // count of what was written can go before them.
  cJSON *scratch = zezeNewObject();
  cJSON *strategies = zezeAddArray(scratch, "LinkageStrategy");
  Count count{m.udwLinkageStrategyNum};
  if (m.pstLinkageStrategyList != nullptr)
    family.createLinkageStrategy(m.pstLinkageStrategyList, &count.num, strategies);
  zezeWriteFields(body, kStrategyCount, &count);
  zezeAttach(body, "LinkageStrategy", cJSON_DetachItemViaPointer(scratch, strategies));
  cJSON_Delete(scratch);
  family.createWeekPlan(&m.stWeekPlan, zezeAddObject(body, "WeekPlan"));
  zezeWriteFields(body, kMonitorDefence, &m);
}

// Reads the strategies, week plan and validity of one listed monitor item
// into `m`, allocating its strategy array. 105 when the item claims more
// strategies than a monitor may hold or nothing could be allocated.
int32_t smartReadListedMonitorTail(CSmartZEZE &family, const char *name, const cJSON *item,
                                   tagTALVEXMonitorInfo &m) {
  Count count{};
  zezeRead(item, kStrategyCount, count);
  const uint32_t strategies = count.num;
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
  if (const cJSON *plan = zezeMember(item, "WeekPlan"))
    if (family.parseWeekPlan(plan, &m.stWeekPlan) != 0)
      SDK_LOG_AS(4, name, "%s, parse week plan fail!!", name);
  zezeRead(item, kMonitorDefence, m);
  return kZezeOk;
}

// The delete-by-batch result shared by face and vehicle monitors: entries
// beyond those the caller sent are never written.
int32_t smartReadBatchDelete(const char *name, const cJSON *data, uint32_t held,
                             tagTALVEXBatchOperateList &list) {
  Count num{list.udwNum};
  zezeRead(data, kCount, num);
  list.udwNum = std::min(num.num, held);
  const cJSON *result = zezeMember(data, "Result");
  if (!cJSON_IsArray(result)) {
    SDK_LOG_AS(4, name, "%s  is NULL", name);
    return kZezeNothingFound;
  }
  smartFillBatch(result, list.udwNum, held, list, SmartBatchMembers::CodeID);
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
  Count count{};
  zezeRead(reply.data, kCount, count);
  const uint32_t num = count.num;
  if (num == 0) {
    SDK_LOG(4, "getPersonMonitorList faild, no result,");
    return kZezeNoResult;
  }
  const cJSON *list = zezeMember(reply.data, "MonitorList");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "getPersonMonitorList is NULL");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(num, arrayLength(list), kMaxListed);
  uint32_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    lstMonitorInfo.emplace_back();
    tagTALVEXMonitorInfo &m = lstMonitorInfo.back();
    zezeRead(item, kMonitorID, m);
    if (const cJSON *rule = zezeMember(item, "MonitorBaseInfo")) {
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
  zezeRead(data, kMonitorID, m);
  if (const cJSON *rule = zezeMember(data, "MonitorBaseInfo")) {
    const int32_t prc = parsePersonMonitorRuleInfo(rule, &m.stMonitorRuleInfo);
    if (prc != 0) {
      SDK_LOG(4, "getPersonMonitorList, parse monitor rule info fail!!");
      return prc;
    }
  }
  Count strategies{};
  zezeRead(data, kStrategyCount, strategies);
  if (strategies.num == 0) {
    m.udwLinkageStrategyNum = 0;
  } else {
    m.udwLinkageStrategyNum = std::min(m.udwLinkageStrategyNum, strategies.num);
    if (parseLinkageStrategy(data, &m.udwLinkageStrategyNum, m.pstLinkageStrategyList) != 0)
      SDK_LOG(4, "getPersonMonitorList, parse linkage strategy fail!!");
  }
  if (const cJSON *plan = zezeMember(data, "WeekPlan"))
    if (parseWeekPlan(plan, &m.stWeekPlan) != 0)
      SDK_LOG(4, "getPersonMonitorList, parse week plan fail!!");
  zezeRead(data, kMonitorDefence, m);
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
  cJSON *body = zezeWrite(kMonitorBody, *pstMonitorInfo);
  smartMonitorBodyTail(*this, *pstMonitorInfo, body);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kMonitorPath, zezePrint(body), kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  Count count{};
  zezeRead(reply.data, kCount, count);
  const uint32_t num = count.num;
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
  res.udwChannelNum = zezeReadArray(zezeMember(reply.data, "MonitorResultList"), kChlResult,
                                    res.pstMonitorChlInfos, num);
  return kZezeOk;
}

int32_t CSmartZEZE::setPersonMonitorRuleInfo(tagTALVEXMonitorInfo *pstMonitorInfo) {
  if (pstMonitorInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kModifyBody, *pstMonitorInfo);
  smartMonitorBodyTail(*this, *pstMonitorInfo, body);
  return zezeRun(*this, {__func__, ZezeVerb::Put, monitorPath(pstMonitorInfo->udwMonitorID),
                         zezePrint(body), kZezePathShort});
}

int32_t CSmartZEZE::deletePersonMonitorInfo(tagTALVEXBatchOperateList *pstBatchList) {
  if (pstBatchList == nullptr ||
      (pstBatchList->udwNum > 0 && pstBatchList->pstBatchList == nullptr))
    return kZezeInvalidParam;
  const uint32_t held = pstBatchList->udwNum;
  std::vector<uint32_t> ids(held);
  for (uint32_t i = 0; i < held; ++i) ids[i] = pstBatchList->pstBatchList[i].udwID;
  cJSON *body = zezeWrite(kCount, Count{held});
  zezeAttach(body, "MonitorIDList", zezeWriteNumbers(ids.data(), held));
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
                         zezePrint(zezeWrite(kRuleInfo, *pstMonitorRuleInfo)), kZezePathShort});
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
  Count count{};
  zezeRead(reply.data, kStrategyCount, count);
  if (count.num == 0) {
    *pudwStrategyNum = 0;
    return kZezeOk;
  }
  const cJSON *list = zezeMember(reply.data, "LinkageStrategy");
  const uint32_t n = boundedCount(count.num, arrayLength(list), kMaxListed);
  *pudwStrategyNum = n;
  uint32_t i = 0;
  for (const cJSON *item = n > 0 ? list->child : nullptr; item != nullptr && i < n;
       item = item->next, ++i) {
    tagLinkageStrategyEx s{};
    zezeRead(item, kStrategyType, s);
    const cJSON *acts = zezeMember(item, "LinkageActions");
    if (!cJSON_IsObject(acts)) continue;
    zezeRead(acts, kActionCount, s);
    const cJSON *items = zezeMember(acts, "Actions");
    if (!cJSON_IsArray(items)) {
      // Nothing is allocated without an action array, so no action is
      // counted either: callers loop over the count.
      s.udwActionNum = 0;
    } else {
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
  cJSON *body = zezeWrite(kStrategyCount, Count{udwStrategyNum});
  cJSON *list = zezeAddArray(body, "LinkageStrategy");
  for (uint32_t j = 0; j < udwStrategyNum; ++j) {
    const tagLinkageStrategyEx &s = pstStrategy[j];
    cJSON *item = zezeWrite(kStrategyType, s);
    cJSON *acts = zezeAddObject(item, "LinkageActions");
    zezeWriteFields(acts, kActionCount, &s);
    cJSON *entries = zezeAddArray(acts, "Actions");
    // Actions the strategy does not point to are not sent.
    const uint32_t count = s.pstActions != nullptr ? s.udwActionNum : 0;
    for (uint32_t k = 0; k < count; ++k) {
      // Action IDs above 7 have no entry here.
      if (s.pstActions[k].udwActID > 7) continue;
      // The codec writes an action list; its one entry is moved over.
      cJSON *one = zezeNewObject();
      createLinkageActionList(1, &s.pstActions[k], one);
      cJSON *made = cJSON_DetachItemFromObject(one, "Actions");
      if (made != nullptr && made->child != nullptr)
        zezeAppend(entries, cJSON_DetachItemViaPointer(made, made->child));
      cJSON_Delete(made);
      cJSON_Delete(one);
    }
    zezeAppend(list, item);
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
  zezeRead(reply.data, kPlan, *pstMonitorPlan);
  if (const cJSON *plan = zezeMember(reply.data, "WeekPlan"))
    if (parseWeekPlan(plan, &pstMonitorPlan->stWeekPlan) != 0)
      SDK_LOG(4, "parseWeekPlan, parse week plan fail!!");
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeMonitors() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPerson", &kPerson},
      {"kMonitorRule", &kMonitorRule},
      {"kRuleInfo", &kRuleInfo},
      {"kMonitorBody", &kMonitorBody},
      {"kModifyBody", &kModifyBody},
      {"kMonitorID", &kMonitorID},
      {"kDefence", &kDefence},
      {"kMonitorDefence", &kMonitorDefence},
      {"kPlanDefence", &kPlanDefence},
      {"kPlan", &kPlan},
      {"kStrategyType", &kStrategyType},
      {"kActionCount", &kActionCount},
      {"kCount", &kCount},
      {"kStrategyCount", &kStrategyCount},
      {"kChlResult", &kChlResult},
  };
  return kAll;
}

}  // namespace ns_RirIRE
