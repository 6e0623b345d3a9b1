// Vehicle monitors: plate watch lists with their own rule ("MointorBaseInfo"
// as the device spells it) and the linkage strategies, week plan and
// validity that face monitors have too.
#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <list>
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

constexpr const char *kVehicleMonitorPath = "/ZEZE/V1.0/Smart/VehiclePlate/Recognition/Monitor";

std::string rulePath(uint32_t id) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "%s/%u/Rule", kVehicleMonitorPath, id);
  return path;
}

using Rule = tagTALVEXVehicleMonitorRuleInfo;
using Monitor = tagTALVEXMonitorInfo;

constexpr ZezeField kRuleVehicleFields[] = {
    ZEZE_FIELD(tagTALVEXMonitorVehicleInfo, udwVehicleID, "VehicleID", UInt32),
    ZEZE_FIELD(tagTALVEXMonitorVehicleInfo, szVehicleName, "VehicleName", Text),
};
constexpr ZezeTable kRuleVehicle{kRuleVehicleFields, sizeof(tagTALVEXMonitorVehicleInfo)};

// The rule object with each count cut to its room: the count sent is the
// count of the entries written, so the device never reads a list shorter
// than its count says. IDs go out as the unsigned numbers they are: an ID
// at or above 2^31 is no negative number.
constexpr ZezeField kRuleFields[] = {
    ZEZE_FIELD(Rule, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Rule, szName, "Name", Text),
    ZEZE_FIELD(Rule, szReason, "Reason", Text),
    ZEZE_FIELD(Rule, udwMonitorAlarmType, "MonitorAlarmType", UInt32),
    ZEZE_FIELD(Rule, udwMonitorReason, "MonitorReason", UInt32),
    ZEZE_NUMBERS(Rule, audwLibIDList, udwLibNum, "LibIDList", "LibNum"),
    ZEZE_LIST(Rule, astVehicleInfoList, udwVehicleNum, "VehicleInfoList", "VehicleNum",
              kRuleVehicle),
    ZEZE_NUMBERS(Rule, audwChannelIDList, udwChannelNum, "MonitorChlDList", "ChannelNum"),
};
constexpr ZezeTable kRule{kRuleFields, sizeof(Rule)};
// The rule's own reply: these, then the members every vehicle rule reads.
constexpr ZezeField kRuleHeadFields[] = {
    ZEZE_FIELD(Rule, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Rule, szName, "Name", Text),
    ZEZE_FIELD(Rule, szReason, "Reason", Text),
};
constexpr ZezeTable kRuleHead{kRuleHeadFields, sizeof(Rule)};

// The body of a new monitor: its rule, then the tail every monitor sends.
constexpr ZezeField kMonitorBodyFields[] = {
    ZEZE_OBJECT(Monitor, stVehicleMonitorRuleInfo, "MointorBaseInfo", kRule),
};
constexpr ZezeTable kMonitorBody{kMonitorBodyFields, sizeof(Monitor)};
constexpr ZezeField kMonitorIDFields[] = {
    ZEZE_FIELD(Monitor, udwMonitorID, "ID", UInt32),
};
constexpr ZezeTable kMonitorID{kMonitorIDFields, sizeof(Monitor)};

struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};

}  // namespace

int32_t CSmartZEZE::getVehicleMonitorList(std::list<tagTALVEXMonitorInfo> &lstMonitorInfo) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, kVehicleMonitorPath, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  Count count{};
  zezeRead(reply.data, kCount, count);
  const uint32_t num = count.num;
  if (num == 0) {
    SDK_LOG(4, "getVehicleMonitorList faild, no result, ");
    return kZezeNoResult;
  }
  const cJSON *list = zezeMember(reply.data, "VehiclePlateMonitorList");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "getVehicleMonitorList  is NULL, ");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(num, arrayLength(list), kMaxListed);
  uint32_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    lstMonitorInfo.emplace_back();
    tagTALVEXMonitorInfo &m = lstMonitorInfo.back();
    zezeRead(item, kMonitorID, m);
    if (const cJSON *rule = zezeMember(item, "MointorBaseInfo"))
      parseVehicleMonitorRuleInfo(rule, &m.stVehicleMonitorRuleInfo);
    const int32_t trc = smartReadListedMonitorTail(*this, __func__, item, m);
    if (trc != kZezeOk) {
      releaseZezeRecord(&m);
      lstMonitorInfo.pop_back();
      return trc;
    }
  }
  return kZezeOk;
}

int32_t CSmartZEZE::addVehicleMonitorInfo(tagTALVEXMonitorInfo *pstMonitorInfo) {
  if (pstMonitorInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kMonitorBody, *pstMonitorInfo);
  smartMonitorBodyTail(*this, *pstMonitorInfo, body);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kVehicleMonitorPath, zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kMonitorID, *pstMonitorInfo);
  return kZezeOk;
}

int32_t CSmartZEZE::deleteVehicleMonitorInfo(tagTALVEXBatchOperateList *pstBatchList) {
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
      *this, {__func__, ZezeVerb::Delete, kVehicleMonitorPath, zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  return smartReadBatchDelete(__func__, reply.data, held, *pstBatchList);
}

int32_t CSmartZEZE::getVehicleMonitorRuleInfo(uint32_t udwMonitorID,
                                              tagTALVEXVehicleMonitorRuleInfo *pstRuleInfo) {
  if (pstRuleInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, rulePath(udwMonitorID), "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kRuleHead, *pstRuleInfo);
  readVehicleMonitorRuleBody(reply.data, *pstRuleInfo);
  return kZezeOk;
}

int32_t CSmartZEZE::setVehicleMonitorRuleInfo(uint32_t udwMonitorID,
                                              tagTALVEXVehicleMonitorRuleInfo *pstRuleInfo) {
  if (pstRuleInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, rulePath(udwMonitorID),
                         zezePrint(zezeWrite(kRule, *pstRuleInfo)), kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeVehicleMonitors() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kRuleVehicle", &kRuleVehicle}, {"kRule", &kRule},           {"kRuleHead", &kRuleHead},
      {"kMonitorBody", &kMonitorBody}, {"kMonitorID", &kMonitorID}, {"kCount", &kCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
