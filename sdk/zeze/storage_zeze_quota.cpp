// The storage family's quotas and storage strategies: the quota list and
// the quota given to several channels, one channel's quota and storage
// strategy, the device-wide full-disk strategy and a channel's recorded
// stream.
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_storage_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr ZezeField kChlQuotaFields[] = {
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwStoreCapacityUnit, "StoreCapacityUnit", Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwRecordUsedCapability, "RecordUsedCapability",
               Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwPictureUsedCapability, "PictureUsedCapability",
               Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwAIPictureUsedCapacity, "AIPictureUsedCapacity",
               Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwUsedCapacity, "UsedCapacity", Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwTotalCapability, "TotalCapability", Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwRecordQuota, "RecordQuota", Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwPictureQuota, "PictureQuota", Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwAIPictureQuota, "AIPictureQuota", Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwGroupID, "GroupID", Int32),
    ZEZE_FIELD(tagstTALVEXChlStorageQuotaInfo, dwGroupTotalCapability, "GroupTotalCapability",
               Int32),
};
constexpr ZezeTable kChlQuota{kChlQuotaFields, sizeof(tagstTALVEXChlStorageQuotaInfo)};

constexpr ZezeField kRecordStrategyFields[] = {
    ZEZE_FIELD(tagstTALVEXRecordStoreStrategy, bStoreEnabled, "StoreEnabled", Flag),
    ZEZE_FIELD(tagstTALVEXRecordStoreStrategy, dwFullStrategy, "FullStrategy", Int32),
    ZEZE_FIELD(tagstTALVEXRecordStoreStrategy, dwPlanStreamType, "PlanStreamType", Int32),
    ZEZE_FIELD(tagstTALVEXRecordStoreStrategy, dwManualStreamType, "ManualStreamType", Int32),
    ZEZE_FIELD(tagstTALVEXRecordStoreStrategy, dwEventStreamType, "EventStreamType", Int32),
};
constexpr ZezeTable kRecordStrategy{kRecordStrategyFields, sizeof(tagstTALVEXRecordStoreStrategy)};

constexpr ZezeField kPictureStrategyFields[] = {
    ZEZE_FIELD(tagstTALVEXPictureStoreStrategy, dwStoreMode, "StoreMode", Int32),
    ZEZE_FIELD(tagstTALVEXPictureStoreStrategy, dwFullStrategy, "FullStrategy", Int32),
};
constexpr ZezeTable kPictureStrategy{kPictureStrategyFields,
                                     sizeof(tagstTALVEXPictureStoreStrategy)};

constexpr ZezeField kChlStrategyFields[] = {
    ZEZE_FIELD(tagstTALVEXChlStorageStrategy, dwStoreResource, "StoreResource", Int32),
    ZEZE_OBJECT(tagstTALVEXChlStorageStrategy, stRecordStrategy, "RecordStrategy", kRecordStrategy),
    ZEZE_OBJECT(tagstTALVEXChlStorageStrategy, stPictureStrategy, "PictureStrategy",
                kPictureStrategy),
    ZEZE_OBJECT(tagstTALVEXChlStorageStrategy, stAIPictureStrategy, "AIPictureStrategy",
                kPictureStrategy),
};
constexpr ZezeTable kChlStrategy{kChlStrategyFields, sizeof(tagstTALVEXChlStorageStrategy)};

constexpr ZezeField kChlQuotaEntryFields[] = {
    ZEZE_FIELD(tagstTALVEXChlQuotaInfo, udwChannelID, "ChannelID", UInt32),
    ZEZE_FIELD(tagstTALVEXChlQuotaInfo, szChannelName, "ChannelName", Text),
    ZEZE_FIELD(tagstTALVEXChlQuotaInfo, szDeviceName, "DeviceName", Text),
    ZEZE_FIELD(tagstTALVEXChlQuotaInfo, udwRecordQuota, "RecordQuota", UInt32),
    ZEZE_FIELD(tagstTALVEXChlQuotaInfo, udwPictureQuota, "PictureQuota", UInt32),
    ZEZE_FIELD(tagstTALVEXChlQuotaInfo, udwGroupID, "GroupID", UInt32),
    ZEZE_FIELD(tagstTALVEXChlQuotaInfo, udwOrgID, "OrgID", UInt32),
};
constexpr ZezeTable kChlQuotaEntry{kChlQuotaEntryFields, sizeof(tagstTALVEXChlQuotaInfo)};

using QuotaCfg = tagstTALVEXDiskQuotaCfg;
constexpr ZezeField kCopyToFields[] = {
    ZEZE_NUMBERS(QuotaCfg, audwChannels, udwChlNum, "Channels", "Nums"),
};
constexpr ZezeTable kCopyTo{kCopyToFields, sizeof(QuotaCfg)};
constexpr ZezeField kQuotaCfgFields[] = {
    ZEZE_FIELD(QuotaCfg, udwRecordQuota, "RecordQuota", UInt32),
    ZEZE_FIELD(QuotaCfg, udwPictureQuota, "PictureQuota", UInt32),
    ZEZE_FIELD(QuotaCfg, udwGroupID, "GroupID", UInt32),
    ZEZE_INLINE(QuotaCfg, "CopyTo", kCopyTo),
};
constexpr ZezeTable kQuotaCfg{kQuotaCfgFields, sizeof(QuotaCfg)};

// One number of a reply or a body.
struct Value {
  uint32_t value;
};
constexpr ZezeField kNumsFields[] = {ZEZE_FIELD(Value, value, "Nums", UInt32)};
constexpr ZezeTable kNums{kNumsFields, sizeof(Value)};
constexpr ZezeField kStoreStrategyFields[] = {ZEZE_FIELD(Value, value, "StoreStrategy", UInt32)};
constexpr ZezeTable kStoreStrategy{kStoreStrategyFields, sizeof(Value)};
constexpr ZezeField kStreamTypeFields[] = {ZEZE_FIELD(Value, value, "StreamType", UInt32)};
constexpr ZezeTable kStreamType{kStreamTypeFields, sizeof(Value)};

constexpr const char *kQuotaPath = "/ZEZE/V1.0/Channels/Storage/Quota";
constexpr const char *kFullStrategyPath = "/ZEZE/V1.0/Storage/StoreStrategy";

std::string chlQuotaPath(int32_t dwChannel) {
  return formatText("/ZEZE/V1.0/Channels/%d/Storage/Quota", dwChannel);
}
std::string chlStrategyPath(int32_t dwChannel) {
  return formatText("/ZEZE/V1.0/Channels/%d/Storage/StoreStrategy", dwChannel);
}
std::string streamPath(int32_t dwChannel) {
  return formatText("/ZEZE/V1.0/Channels/%u/Storage/Record/StreamInfo",
                    static_cast<uint32_t>(dwChannel));
}

}  // namespace

// ---- quotas of several channels ---------------------------------------------------------

// A channel count beyond the record's array would send IDs it does not hold:
// it is refused before anything is sent.
int32_t CStorageZEZE::setDiskCapacity(tagstTALVEXDiskQuotaCfg *pstQuotaCfg) {
  if (pstQuotaCfg == nullptr) return kZezeInvalidParam;
  if (pstQuotaCfg->udwChlNum > TALVEX_MAX_QUOTA_CHL_NUM) {
    SDK_LOG(4, "Invalid param, channel num : %u", pstQuotaCfg->udwChlNum);
    return kZezeInvalidParam;
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, kQuotaPath,
                         zezePrint(zezeWrite(kQuotaCfg, *pstQuotaCfg), false)});
}

// The list's count never exceeds its array: a device that names more
// channels has the first ones filled.
int32_t CStorageZEZE::getDiskCapacity(tagstTALVEXDiskQuotaList *pstQuotaList) {
  if (pstQuotaList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kQuotaPath}, reply);
  if (rc != kZezeOk) return rc;
  Value nums{pstQuotaList->udwNum};
  zezeRead(reply.data, kNums, nums);
  const uint32_t num = nums.value;
  if (num == 0) {
    pstQuotaList->udwNum = 0;
    return kZezeOk;
  }
  const cJSON *quotas = zezeMember(reply.data, "Quotas");
  if (!cJSON_IsArray(quotas)) {
    SDK_LOG(4, "Quotas Info is NULL");
    return kZezeFailed;
  }
  const uint32_t size = arrayLength(quotas);
  if (size != num) {
    SDK_LOG(4, "Quotas Info arry nums is erro");
    return kZezeFailed;
  }
  const uint32_t n = num < TALVEX_MAX_QUOTA_CHL_NUM ? num : TALVEX_MAX_QUOTA_CHL_NUM;
  pstQuotaList->udwNum = zezeReadArray(quotas, kChlQuotaEntry, pstQuotaList->astQuotas, n);
  return kZezeOk;
}

// ---- device-wide full-disk strategy ------------------------------------------------------

int32_t CStorageZEZE::setDiskFullStrategy(uint32_t udwStrategy) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, kFullStrategyPath,
                         zezePrint(zezeWrite(kStoreStrategy, Value{udwStrategy}), false)});
}

int32_t CStorageZEZE::getDiskFullStrategy(uint32_t *pudwStrategy) {
  if (pudwStrategy == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kFullStrategyPath}, reply);
  if (rc != kZezeOk) return rc;
  Value strategy{*pudwStrategy};
  zezeRead(reply.data, kStoreStrategy, strategy);
  *pudwStrategy = strategy.value;
  return kZezeOk;
}

// ---- one channel -----------------------------------------------------------------------------

int32_t CStorageZEZE::getChlStorageQuota(int32_t dwChannel,
                                         tagstTALVEXChlStorageQuotaInfo *pstQuotaInfo) {
  if (pstQuotaInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, chlQuotaPath(dwChannel)}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kChlQuota, *pstQuotaInfo);
  return kZezeOk;
}

int32_t CStorageZEZE::setChlStorageQuota(int32_t dwChannel,
                                         tagstTALVEXChlStorageQuotaInfo *pstQuotaInfo) {
  if (pstQuotaInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, chlQuotaPath(dwChannel),
                         zezePrint(zezeWrite(kChlQuota, *pstQuotaInfo), false)});
}

// A sub-object the reply lacks leaves its strategy as it was.
int32_t CStorageZEZE::getChlStorageStrategy(int32_t dwChannel,
                                            tagstTALVEXChlStorageStrategy *pstStrategy) {
  if (pstStrategy == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, chlStrategyPath(dwChannel)}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kChlStrategy, *pstStrategy);
  return kZezeOk;
}

int32_t CStorageZEZE::setChlStorageStrategy(int32_t dwChannel,
                                            tagstTALVEXChlStorageStrategy *pstStrategy) {
  if (pstStrategy == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, chlStrategyPath(dwChannel),
                         zezePrint(zezeWrite(kChlStrategy, *pstStrategy), false)});
}

int32_t CStorageZEZE::getRecordStreamType(int32_t dwChannel, uint32_t *pudwStreamType) {
  if (pudwStreamType == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, streamPath(dwChannel)}, reply);
  if (rc != kZezeOk) return rc;
  Value stream{*pudwStreamType};
  zezeRead(reply.data, kStreamType, stream);
  *pudwStreamType = stream.value;
  return kZezeOk;
}

int32_t CStorageZEZE::setRecordStreamType(int32_t dwChannel, uint32_t udwStreamType) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, streamPath(dwChannel),
                         zezePrint(zezeWrite(kStreamType, Value{udwStreamType}))});
}

std::span<const ZezeNamedTable> zezeTablesOfStorageZezeQuota() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kChlQuota", &kChlQuota},
      {"kRecordStrategy", &kRecordStrategy},
      {"kPictureStrategy", &kPictureStrategy},
      {"kChlStrategy", &kChlStrategy},
      {"kChlQuotaEntry", &kChlQuotaEntry},
      {"kCopyTo", &kCopyTo},
      {"kQuotaCfg", &kQuotaCfg},
      {"kNums", &kNums},
      {"kStoreStrategy", &kStoreStrategy},
      {"kStreamType", &kStreamType},
  };
  return kAll;
}

}  // namespace ns_RirIRE
