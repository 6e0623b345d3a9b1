// Monitor capacity per device, a monitor's progress, the issue result and
// status of its members per device and channel, and the restart of a face
// monitor's batch issue.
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
#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

using namespace smart_zeze;

// Most per-device results one member of an issue-result read may allocate.
constexpr uint32_t kMaxMemberResults = 65536;

int32_t progress(CZezeBase &family, const char *name, const char *format, uint32_t id,
                 uint32_t *percent) {
  if (percent == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, id);
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Percent", *percent);
  return kZezeOk;
}

void readPage(const cJSON *data, tagTALVEXQueryResultInfo &result) {
  GetUINT32(data, "Total", result.udwTotal);
  GetUINT32(data, "Offset", result.udwOffset);
  GetUINT32(data, "MemberNum", result.udwNum);
}

}  // namespace

int32_t CSmartZEZE::getMonitorCapacity(tagTALVEXMonitorCapacityQuery *pstCapacityQuery,
                                       tagTALVEXMonitorCapacityResult *pstCapacityResult) {
  if (pstCapacityQuery == nullptr || pstCapacityResult == nullptr ||
      (pstCapacityQuery->udwDevNum > 0 && (pstCapacityQuery->pudwDevIDList == nullptr ||
                                           pstCapacityResult->pstCapacityList == nullptr)))
    return kZezeInvalidParam;
  const uint32_t asked = pstCapacityQuery->udwDevNum;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "MonitorType", pstCapacityQuery->udwMonitorType);
  cJSON_AddNumberToObject(body, "DevNum", asked);
  cJSON *ids = cJSON_AddArrayToObject(body, "DevIDList");
  for (uint32_t i = 0; i < asked; ++i)
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(pstCapacityQuery->pudwDevIDList[i]));
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Smart/Devices/Monitor/Capacity",
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "DevNum", num);
  pstCapacityResult->udwDevNum = num;
  if (num == 0) return kZezeOk;
  const cJSON *list = cJSON_GetObjectItem(reply.data, "DevMonitorCapacityList");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "Get DevMonitorCapacityList faild, no result");
    return kZezeNoResult;
  }
  const uint32_t n = boundedCount(num, arrayLength(list), asked);
  uint32_t i = 0;
  for (const cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
    tagTALVEXDevMonitorCapacity &c = pstCapacityResult->pstCapacityList[i];
    GetUINT32(e, "DevID", c.udwDevID);
    GetUINT32(e, "Capacity", c.udwCapacity);
    GetUINT32(e, "MonitoredNum", c.udwMonitoredNum);
  }
  // The count names the entries filled, never more than the caller's array.
  pstCapacityResult->udwDevNum = std::min(num, asked);
  return kZezeOk;
}

int32_t CSmartZEZE::getFaceMonitorProgress(uint32_t udwMonitorID, uint32_t *pudwPercent) {
  return progress(*this, __func__, "/ZEZE/V1.0/Smart/Face/Recognition/Monitor/%u/Progress",
                  udwMonitorID, pudwPercent);
}

int32_t CSmartZEZE::getVehicleMonitorProgress(uint32_t udwMonitorID, uint32_t *pudwPercent) {
  return progress(*this, __func__, "/ZEZE/V1.0/Smart/VehiclePlate/Recognition/Monitor/%u/Progress",
                  udwMonitorID, pudwPercent);
}

int32_t CSmartZEZE::getMonitorResultList(
    uint32_t udwMonitorID, tagTALVEXMonitorPaging *pstPaging,
    tagTALVEXQueryResultInfo *pstResultInfo,
    std::list<tagTALVEXMonitorMemberResultList> &lstMemberResult) {
  if (pstPaging == nullptr || pstResultInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path,
                "/ZEZE/V1.0/Smart/Face/Recognition/Monitor/%u/Result?Limit=%d&Offset=%d",
                udwMonitorID, static_cast<int32_t>(pstPaging->udwLimit),
                static_cast<int32_t>(pstPaging->udwOffset));
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  readPage(reply.data, *pstResultInfo);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "Parse faild, no result");
    return kZezeNoResult;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "MonitorResultList");
  if (!cJSON_IsArray(list)) return kZezeOk;
  const uint32_t n = boundedCount(pstResultInfo->udwNum, arrayLength(list), kMaxListed);
  uint32_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    tagTALVEXMonitorMemberResultList m{};
    GetUINT32(item, "MemberID", m.udwMemberID);
    GetString(item, "Name", m.szName, sizeof m.szName);
    GetUINT32(item, "Num", m.udwResultNum);
    if (m.udwResultNum != 0) {
      const cJSON *results = cJSON_GetObjectItem(item, "ResultList");
      if (!cJSON_IsArray(results)) {
        m.udwResultNum = 0;
      } else {
        m.udwResultNum = std::min(m.udwResultNum, arrayLength(results));
        if (m.udwResultNum > kMaxMemberResults) {
          SDK_LOG(4, "getMonitorResultList, result Num %u over the limit of %u", m.udwResultNum,
                  kMaxMemberResults);
          return kZezeNoMemory;
        }
        m.pstResultList = new (std::nothrow) tagTALVEXMonitorMemberResult[m.udwResultNum]();
        if (m.pstResultList == nullptr) return kZezeNoMemory;
        uint32_t j = 0;
        for (const cJSON *e = results->child; e != nullptr && j < m.udwResultNum;
             e = e->next, ++j) {
          GetUINT32(e, "DevID", m.pstResultList[j].udwDevID);
          GetUINT32(e, "ChlID", m.pstResultList[j].udwChlID);
          GetUINT32(e, "ResultCode", m.pstResultList[j].udwResultCode);
        }
      }
    }
    lstMemberResult.push_back(m);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::getMonitorStatusList(uint32_t udwMonitorID, tagTALVEXMonitorPaging *pstPaging,
                                         std::list<tagTALVEXMonitorMemberInfo> &lstMemberInfo,
                                         tagTALVEXQueryResultInfo *pstResultInfo) {
  if (pstPaging == nullptr || pstResultInfo == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path,
                "/ZEZE/V1.0/Smart/Face/Recognition/Monitor/%u/Member?Limit=%u&Offset=%u",
                udwMonitorID, pstPaging->udwLimit, pstPaging->udwOffset);
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  readPage(reply.data, *pstResultInfo);
  if (pstResultInfo->udwNum == 0) {
    SDK_LOG(4, "MonitorFaceVehicle faild, no result,");
    return kZezeNoResult;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "MonitorMemberInfoList");
  if (!cJSON_IsArray(list)) return kZezeOk;
  const uint32_t n = boundedCount(pstResultInfo->udwNum, arrayLength(list), kMaxListed);
  uint32_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    lstMemberInfo.emplace_back();
    tagTALVEXMonitorMemberInfo &m = lstMemberInfo.back();
    GetUINT32(item, "MemberID", m.udwMemberID);
    GetString(item, "Name", m.szName, sizeof m.szName);
    GetUINT32(item, "MonitorNum", m.udwMonitorNum);
    GetUINT32(item, "MonitorResult", m.udwMonitorResult);
    const cJSON *status = cJSON_GetObjectItem(item, "MonitorStatusList");
    if (m.udwMonitorNum == 0 || !cJSON_IsArray(status)) continue;
    const uint32_t k = boundedCount(m.udwMonitorNum, arrayLength(status),
                                    static_cast<uint32_t>(std::size(m.astStatus)));
    uint32_t j = 0;
    for (const cJSON *e = status->child; e != nullptr && j < k; e = e->next, ++j) {
      GetUINT32(e, "DevID", m.astStatus[j].udwDevID);
      GetUINT32(e, "ChannelID", m.astStatus[j].udwChannelID);
      GetUINT32(e, "MonitorStatus", m.astStatus[j].udwMonitorStatus);
    }
  }
  return kZezeOk;
}

int32_t CSmartZEZE::resetMonitorBatchIssue(uint32_t udwMonitorID) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/Smart/Face/Recognition/Monitor/%u/Member",
                udwMonitorID);
  return zezeRun(*this, {__func__, ZezeVerb::PutBare, path, "", kZezePathShort});
}

}  // namespace ns_RirIRE
