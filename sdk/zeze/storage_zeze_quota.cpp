// The storage family's quotas and storage strategies: the quota list and
// the quota given to several channels, one channel's quota and storage
// strategy, the device-wide full-disk strategy and a channel's recorded
// stream.
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "RecordQuota", pstQuotaCfg->udwRecordQuota);
  cJSON_AddNumberToObject(body, "PictureQuota", pstQuotaCfg->udwPictureQuota);
  cJSON_AddNumberToObject(body, "GroupID", pstQuotaCfg->udwGroupID);
  cJSON *copyTo = cJSON_AddObjectToObject(body, "CopyTo");
  cJSON_AddNumberToObject(copyTo, "Nums", pstQuotaCfg->udwChlNum);
  cJSON *channels = cJSON_AddArrayToObject(copyTo, "Channels");
  for (uint32_t i = 0; i < pstQuotaCfg->udwChlNum; ++i) {
    cJSON_AddItemToArray(channels, cJSON_CreateNumber(pstQuotaCfg->audwChannels[i]));
  }
  return zezeRun(*this, {__func__, ZezeVerb::Put, kQuotaPath, zezePrint(body, false)});
}

// The list's count never exceeds its array: a device that names more
// channels has the first ones filled.
int32_t CStorageZEZE::getDiskCapacity(tagstTALVEXDiskQuotaList *pstQuotaList) {
  if (pstQuotaList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kQuotaPath}, reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = pstQuotaList->udwNum;
  GetUINT32(reply.data, "Nums", num);
  if (num == 0) {
    pstQuotaList->udwNum = 0;
    return kZezeOk;
  }
  const cJSON *quotas = cJSON_GetObjectItem(reply.data, "Quotas");
  if (!cJSON_IsArray(quotas)) {
    SDK_LOG(4, "Quotas Info is NULL");
    return kZezeFailed;
  }
  const uint32_t size = static_cast<uint32_t>(cJSON_GetArraySize(quotas));
  if (size != num) {
    SDK_LOG(4, "Quotas Info arry nums is erro");
    return kZezeFailed;
  }
  const uint32_t n = num < TALVEX_MAX_QUOTA_CHL_NUM ? num : TALVEX_MAX_QUOTA_CHL_NUM;
  pstQuotaList->udwNum = n;
  for (uint32_t i = 0; i < n; ++i) {
    zezeRead(cJSON_GetArrayItem(quotas, static_cast<int>(i)), kChlQuotaEntry,
             pstQuotaList->astQuotas[i]);
  }
  return kZezeOk;
}

// ---- device-wide full-disk strategy ------------------------------------------------------

int32_t CStorageZEZE::setDiskFullStrategy(uint32_t udwStrategy) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "StoreStrategy", udwStrategy);
  return zezeRun(*this, {__func__, ZezeVerb::Put, kFullStrategyPath, zezePrint(body, false)});
}

int32_t CStorageZEZE::getDiskFullStrategy(uint32_t *pudwStrategy) {
  if (pudwStrategy == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kFullStrategyPath}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "StoreStrategy", *pudwStrategy);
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
  GetUINT32(reply.data, "StreamType", *pudwStreamType);
  return kZezeOk;
}

int32_t CStorageZEZE::setRecordStreamType(int32_t dwChannel, uint32_t udwStreamType) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "StreamType", udwStreamType);
  return zezeRun(*this, {__func__, ZezeVerb::Put, streamPath(dwChannel), zezePrint(body)});
}

std::span<const ZezeNamedTable> zezeTablesOfStorageZezeQuota() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kChlQuota", &kChlQuota},
      {"kRecordStrategy", &kRecordStrategy},
      {"kPictureStrategy", &kPictureStrategy},
      {"kChlStrategy", &kChlStrategy},
      {"kChlQuotaEntry", &kChlQuotaEntry},
  };
  return kAll;
}

}  // namespace ns_RirIRE
