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
#include "sdk/base/log.h"
#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using namespace smart_zeze;

// Most per-device results one member of an issue-result read may allocate.
constexpr uint32_t kMaxMemberResults = 65536;

struct Value {
  uint32_t value;
};
constexpr ZezeField kPercentFields[] = {ZEZE_FIELD(Value, value, "Percent", UInt32)};
constexpr ZezeTable kPercent{kPercentFields, sizeof(Value)};
constexpr ZezeField kDevNumFields[] = {ZEZE_FIELD(Value, value, "DevNum", UInt32)};
constexpr ZezeTable kDevNum{kDevNumFields, sizeof(Value)};

constexpr ZezeField kPageFields[] = {
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwTotal, "Total", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwOffset, "Offset", UInt32),
    ZEZE_FIELD(tagTALVEXQueryResultInfo, udwNum, "MemberNum", UInt32),
};
constexpr ZezeTable kPage{kPageFields, sizeof(tagTALVEXQueryResultInfo)};

// The capacity query: these, then the device IDs.
constexpr ZezeField kCapacityQueryFields[] = {
    ZEZE_FIELD(tagTALVEXMonitorCapacityQuery, udwMonitorType, "MonitorType", UInt32),
    ZEZE_FIELD(tagTALVEXMonitorCapacityQuery, udwDevNum, "DevNum", UInt32),
};
constexpr ZezeTable kCapacityQuery{kCapacityQueryFields, sizeof(tagTALVEXMonitorCapacityQuery)};
constexpr ZezeField kDevCapacityFields[] = {
    ZEZE_FIELD(tagTALVEXDevMonitorCapacity, udwDevID, "DevID", UInt32),
    ZEZE_FIELD(tagTALVEXDevMonitorCapacity, udwCapacity, "Capacity", UInt32),
    ZEZE_FIELD(tagTALVEXDevMonitorCapacity, udwMonitoredNum, "MonitoredNum", UInt32),
};
constexpr ZezeTable kDevCapacity{kDevCapacityFields, sizeof(tagTALVEXDevMonitorCapacity)};

using ResultList = tagTALVEXMonitorMemberResultList;
constexpr ZezeField kResultListFields[] = {
    ZEZE_FIELD(ResultList, udwMemberID, "MemberID", UInt32),
    ZEZE_FIELD(ResultList, szName, "Name", Text),
    ZEZE_FIELD(ResultList, udwResultNum, "Num", UInt32),
};
constexpr ZezeTable kResultList{kResultListFields, sizeof(ResultList)};
constexpr ZezeField kMemberResultFields[] = {
    ZEZE_FIELD(tagTALVEXMonitorMemberResult, udwDevID, "DevID", UInt32),
    ZEZE_FIELD(tagTALVEXMonitorMemberResult, udwChlID, "ChlID", UInt32),
    ZEZE_FIELD(tagTALVEXMonitorMemberResult, udwResultCode, "ResultCode", UInt32),
};
constexpr ZezeTable kMemberResult{kMemberResultFields, sizeof(tagTALVEXMonitorMemberResult)};

using MemberInfo = tagTALVEXMonitorMemberInfo;
constexpr ZezeField kMemberInfoFields[] = {
    ZEZE_FIELD(MemberInfo, udwMemberID, "MemberID", UInt32),
    ZEZE_FIELD(MemberInfo, szName, "Name", Text),
    ZEZE_FIELD(MemberInfo, udwMonitorNum, "MonitorNum", UInt32),
    ZEZE_FIELD(MemberInfo, udwMonitorResult, "MonitorResult", UInt32),
};
constexpr ZezeTable kMemberInfo{kMemberInfoFields, sizeof(MemberInfo)};
constexpr ZezeField kMemberStatusFields[] = {
    ZEZE_FIELD(tagTALVEXMonitorMemberStatus, udwDevID, "DevID", UInt32),
    ZEZE_FIELD(tagTALVEXMonitorMemberStatus, udwChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(tagTALVEXMonitorMemberStatus, udwMonitorStatus, "MonitorStatus", UInt32),
};
constexpr ZezeTable kMemberStatus{kMemberStatusFields, sizeof(tagTALVEXMonitorMemberStatus)};

int32_t progress(CZezeBase &family, const char *name, const char *format, uint32_t id,
                 uint32_t *percent) {
  if (percent == nullptr) return kZezeInvalidParam;
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, format, id);
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  Value got{*percent};
  zezeRead(reply.data, kPercent, got);
  *percent = got.value;
  return kZezeOk;
}

void readPage(const cJSON *data, tagTALVEXQueryResultInfo &result) {
  zezeRead(data, kPage, result);
}

}  // namespace

int32_t CSmartZEZE::getMonitorCapacity(tagTALVEXMonitorCapacityQuery *pstCapacityQuery,
                                       tagTALVEXMonitorCapacityResult *pstCapacityResult) {
  if (pstCapacityQuery == nullptr || pstCapacityResult == nullptr ||
      (pstCapacityQuery->udwDevNum > 0 && (pstCapacityQuery->pudwDevIDList == nullptr ||
                                           pstCapacityResult->pstCapacityList == nullptr)))
    return kZezeInvalidParam;
  const uint32_t asked = pstCapacityQuery->udwDevNum;
  cJSON *body = zezeWrite(kCapacityQuery, *pstCapacityQuery);
  zezeAttach(body, "DevIDList", zezeWriteNumbers(pstCapacityQuery->pudwDevIDList, asked));
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Smart/Devices/Monitor/Capacity",
                          zezePrint(body), kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  Value devNum{};
  zezeRead(reply.data, kDevNum, devNum);
  const uint32_t num = devNum.value;
  pstCapacityResult->udwDevNum = num;
  if (num == 0) return kZezeOk;
  const cJSON *list = zezeMember(reply.data, "DevMonitorCapacityList");
  if (!cJSON_IsArray(list)) {
    SDK_LOG(4, "Get DevMonitorCapacityList faild, no result");
    return kZezeNoResult;
  }
  zezeReadArray(list, kDevCapacity, pstCapacityResult->pstCapacityList, std::min(num, asked));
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
  const cJSON *list = zezeMember(reply.data, "MonitorResultList");
  if (!cJSON_IsArray(list)) return kZezeOk;
  const uint32_t n = boundedCount(pstResultInfo->udwNum, arrayLength(list), kMaxListed);
  uint32_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    tagTALVEXMonitorMemberResultList m{};
    zezeRead(item, kResultList, m);
    if (m.udwResultNum != 0) {
      const cJSON *results = zezeMember(item, "ResultList");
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
        zezeReadArray(results, kMemberResult, m.pstResultList, m.udwResultNum);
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
  const cJSON *list = zezeMember(reply.data, "MonitorMemberInfoList");
  if (!cJSON_IsArray(list)) return kZezeOk;
  const uint32_t n = boundedCount(pstResultInfo->udwNum, arrayLength(list), kMaxListed);
  uint32_t i = 0;
  for (const cJSON *item = list->child; item != nullptr && i < n; item = item->next, ++i) {
    lstMemberInfo.emplace_back();
    tagTALVEXMonitorMemberInfo &m = lstMemberInfo.back();
    zezeRead(item, kMemberInfo, m);
    const cJSON *status = zezeMember(item, "MonitorStatusList");
    if (m.udwMonitorNum == 0 || !cJSON_IsArray(status)) continue;
    zezeReadArray(status, kMemberStatus, m.astStatus,
                  std::min(m.udwMonitorNum, static_cast<uint32_t>(std::size(m.astStatus))));
  }
  return kZezeOk;
}

int32_t CSmartZEZE::resetMonitorBatchIssue(uint32_t udwMonitorID) {
  char path[kZezePathShort];
  std::snprintf(path, sizeof path, "/ZEZE/V1.0/Smart/Face/Recognition/Monitor/%u/Member",
                udwMonitorID);
  return zezeRun(*this, {__func__, ZezeVerb::PutBare, path, "", kZezePathShort});
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeMonitorStatus() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPercent", &kPercent},
      {"kDevNum", &kDevNum},
      {"kPage", &kPage},
      {"kCapacityQuery", &kCapacityQuery},
      {"kDevCapacity", &kDevCapacity},
      {"kResultList", &kResultList},
      {"kMemberResult", &kMemberResult},
      {"kMemberInfo", &kMemberInfo},
      {"kMemberStatus", &kMemberStatus},
  };
  return kAll;
}

}  // namespace ns_RirIRE
