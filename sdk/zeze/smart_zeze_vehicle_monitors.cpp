// Vehicle monitors: plate watch lists with their own rule ("MointorBaseInfo"
// as the device spells it) and the linkage strategies, week plan and
// validity that face monitors have too.
#include <cJSON.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <list>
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

constexpr const char *kVehicleMonitorPath = "/ZEZE/V1.0/Smart/VehiclePlate/Recognition/Monitor";

std::string rulePath(uint32_t id) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "%s/%u/Rule", kVehicleMonitorPath, id);
  return path;
}

// The rule object with each count cut to its room: the count sent is the
// count of the entries written, so the device never reads a list shorter
// than its count says.
cJSON *vehicleRuleObject(const tagTALVEXVehicleMonitorRuleInfo &r) {
  const uint32_t libs = std::min<uint32_t>(r.udwLibNum, TALVEX_MONITOR_MAX_LIB_NUM);
  const uint32_t vehicles =
      std::min<uint32_t>(r.udwVehicleNum, TALVEX_VEHICLE_MONITOR_MAX_VEHICLE_NUM);
  const uint32_t channels =
      std::min<uint32_t>(r.udwChannelNum, TALVEX_VEHICLE_MONITOR_MAX_CHANNEL_NUM);
  cJSON *o = cJSON_CreateObject();
  cJSON_AddNumberToObject(o, "Enabled", r.bEnabled ? 1 : 0);
  cJSON_AddStringToObject(o, "Name", fieldText(r.szName).c_str());
  cJSON_AddStringToObject(o, "Reason", fieldText(r.szReason).c_str());
  cJSON_AddNumberToObject(o, "MonitorAlarmType", r.udwMonitorAlarmType);
  cJSON_AddNumberToObject(o, "MonitorReason", r.udwMonitorReason);
  cJSON_AddNumberToObject(o, "LibNum", libs);
  // IDs go out as the unsigned numbers they are: an ID at or above 2^31
  // is no negative number.
  cJSON *libList = cJSON_AddArrayToObject(o, "LibIDList");
  for (uint32_t i = 0; i < libs; ++i)
    cJSON_AddItemToArray(libList, cJSON_CreateNumber(r.audwLibIDList[i]));
  cJSON_AddNumberToObject(o, "VehicleNum", vehicles);
  cJSON *vehList = cJSON_AddArrayToObject(o, "VehicleInfoList");
  for (uint32_t i = 0; i < vehicles; ++i) {
    cJSON *v = cJSON_CreateObject();
    cJSON_AddNumberToObject(v, "VehicleID", r.astVehicleInfoList[i].udwVehicleID);
    cJSON_AddStringToObject(v, "VehicleName",
                            fieldText(r.astVehicleInfoList[i].szVehicleName).c_str());
    cJSON_AddItemToArray(vehList, v);
  }
  cJSON_AddNumberToObject(o, "ChannelNum", channels);
  cJSON *chlList = cJSON_AddArrayToObject(o, "MonitorChlDList");
  for (uint32_t i = 0; i < channels; ++i)
    cJSON_AddItemToArray(chlList, cJSON_CreateNumber(r.audwChannelIDList[i]));
  return o;
}

}  // namespace

int32_t CSmartZEZE::getVehicleMonitorList(std::list<tagTALVEXMonitorInfo> &lstMonitorInfo) {
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, kVehicleMonitorPath, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "getVehicleMonitorList faild, no result, ");
    return kZezeNoResult;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "VehiclePlateMonitorList");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "getVehicleMonitorList  is NULL, ");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(num, arrayLength(list), kMaxListed);
  uint32_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    lstMonitorInfo.emplace_back();
    tagTALVEXMonitorInfo &m = lstMonitorInfo.back();
    GetUINT32(item, "ID", m.udwMonitorID);
    if (const cJSON *rule = cJSON_GetObjectItem(item, "MointorBaseInfo"))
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddItemToObject(body, "MointorBaseInfo",
                        vehicleRuleObject(pstMonitorInfo->stVehicleMonitorRuleInfo));
  smartMonitorBodyTail(*this, *pstMonitorInfo, body);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Post, kVehicleMonitorPath, zezePrint(body), kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "ID", pstMonitorInfo->udwMonitorID);
  return kZezeOk;
}

int32_t CSmartZEZE::deleteVehicleMonitorInfo(tagTALVEXBatchOperateList *pstBatchList) {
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
  GetBool(reply.data, "Enabled", pstRuleInfo->bEnabled);
  GetString(reply.data, "Name", pstRuleInfo->szName, sizeof pstRuleInfo->szName);
  GetString(reply.data, "Reason", pstRuleInfo->szReason, sizeof pstRuleInfo->szReason);
  readVehicleMonitorRuleBody(reply.data, *pstRuleInfo);
  return kZezeOk;
}

int32_t CSmartZEZE::setVehicleMonitorRuleInfo(uint32_t udwMonitorID,
                                              tagTALVEXVehicleMonitorRuleInfo *pstRuleInfo) {
  if (pstRuleInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, rulePath(udwMonitorID),
                         zezePrint(vehicleRuleObject(*pstRuleInfo)), kZezePathShort});
}

}  // namespace ns_RirIRE
