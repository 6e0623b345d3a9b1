// The system family's firmware upgrade: availability, start (device or
// channels), upload of a local firmware file under the task the start
// returned, and progress.
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"
#include "sdk/zeze/zeze_upload.h"

namespace ns_RirIRE {

namespace {

constexpr ZezeField kAvailabilityFields[] = {
    ZEZE_FIELD(tagTALVEXUpgradeAvailability, bHasNewVersion, "HasNewVersion", Flag),
};
constexpr ZezeTable kAvailability{kAvailabilityFields, sizeof(tagTALVEXUpgradeAvailability)};

// The version is always written (empty when the device names none): the
// field is cleared before the read.
constexpr ZezeField kVersionFields[] = {
    ZEZE_FIELD(tagTALVEXUpgradeAvailability, szNewFirmwareVersion, "NewFirmwareVersion", Text),
};
constexpr ZezeTable kVersion{kVersionFields, sizeof(tagTALVEXUpgradeAvailability)};

constexpr ZezeField kDeviceUpgradeFields[] = {
    ZEZE_FIELD(tagTALVEXUpgradeRequest, dwUpgradeType, "UpgradeType", Int32),
};
constexpr ZezeTable kDeviceUpgrade{kDeviceUpgradeFields, sizeof(tagTALVEXUpgradeRequest)};

// The count is checked against the record's capacity before the write.
constexpr ZezeField kChannelUpgradeFields[] = {
    ZEZE_NUMBERS(tagTALVEXUpgradeRequest, adwChannelIDList, dwChannelNum, "Channels", nullptr),
    ZEZE_FIELD(tagTALVEXUpgradeRequest, dwUpgradeType, "UpgradeType", Int32),
};
constexpr ZezeTable kChannelUpgrade{kChannelUpgradeFields, sizeof(tagTALVEXUpgradeRequest)};

constexpr ZezeField kStatusFields[] = {
    ZEZE_FIELD(tagTALVEXUpgradeStatus, dwStatus, "Status", Int32),
    ZEZE_FIELD(tagTALVEXUpgradeStatus, dwPercent, "Percent", Int32),
};
constexpr ZezeTable kStatus{kStatusFields, sizeof(tagTALVEXUpgradeStatus)};

constexpr ZezeField kChannelStatusFields[] = {
    ZEZE_FIELD(tagTALVEXUpgradeStatus, dwChannelID, "ID", Int32),
    ZEZE_FIELD(tagTALVEXUpgradeStatus, dwStatus, "Status", Int32),
    ZEZE_FIELD(tagTALVEXUpgradeStatus, dwPercent, "Percent", Int32),
};
constexpr ZezeTable kChannelStatus{kChannelStatusFields, sizeof(tagTALVEXUpgradeStatus)};

constexpr ZezeListSpec kStatusList{"UpgradeStatuses", -1, "Upgrade Status Data is NULL", 11,
                                   "Get empty list, url"};

}  // namespace

int32_t CSystemZEZE::getUpgradeInfo(tagTALVEXUpgradeAvailability *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/UpgradeInfo"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kAvailability, *pstInfo);
  std::memset(pstInfo->szNewFirmwareVersion, 0, sizeof pstInfo->szNewFirmwareVersion);
  zezeRead(reply.data, kVersion, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::upgradeDevice(tagTALVEXUpgradeRequest *pstRequest, std::string &strTaskID) {
  if (pstRequest == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put, "/ZEZE/V1.0/System/Upgrade",
                          zezePrint(zezeWrite(kDeviceUpgrade, *pstRequest), false)},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeReadText(reply.data, "UpgradeTaskID", strTaskID);
  return kZezeOk;
}

// The request record holds TALVEX_MAX_UPGRADE_CHANNELS IDs: a count outside
// 0..that is refused before anything is sent.
int32_t CSystemZEZE::upgradeDevChl(tagTALVEXUpgradeRequest *pstRequest, std::string &strTaskID) {
  if (pstRequest == nullptr) return kZezeInvalidParam;
  if (pstRequest->dwChannelNum < 0 || pstRequest->dwChannelNum > TALVEX_MAX_UPGRADE_CHANNELS) {
    SDK_LOG(4, "Invalid param, dwChannelNum : %d", pstRequest->dwChannelNum);
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Channels/System/Upgrade",
                          zezePrint(zezeWrite(kChannelUpgrade, *pstRequest), false)},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeReadText(reply.data, "UpgradeTaskID", strTaskID);
  return kZezeOk;
}

int32_t CSystemZEZE::uploadDevFirmware(const std::string &strFilePath,
                                       const std::string &strTaskID) {
  std::string path = "/ZEZE/V1.0/System/UploadFirmware";
  if (!strTaskID.empty()) path += "?UpgradeTaskID=" + zezeQueryText(strTaskID);
  return zezeUpload(*this, __func__, path, strFilePath);
}

int32_t CSystemZEZE::uploadFirmwareChl(std::string strFilePath, std::string strTaskID) {
  const std::string path =
      "/ZEZE/V1.0/Channels/System/UploadFirmware?UpgradeTaskID=" + zezeQueryText(strTaskID);
  return zezeUpload(*this, __func__, path, strFilePath);
}

int32_t CSystemZEZE::getUpgradeStatus(tagTALVEXUpgradeStatus *pstStatus) {
  if (pstStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/UpgradeStatus"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kStatus, *pstStatus);
  return kZezeOk;
}

int32_t CSystemZEZE::getUpgradeStatusList(CUpgradeStatusQryList *pQuery) {
  if (pQuery == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Channels/System/UpgradeStatuses"}, reply);
  if (rc != kZezeOk) return rc;
  return zezeReadList(__func__, reply.data, kStatusList, pQuery->m_lstStatus,
                      zezeTableFill<tagTALVEXUpgradeStatus>(kChannelStatus));
}

std::span<const ZezeNamedTable> zezeTablesOfSystemZezeUpgrade() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kAvailability", &kAvailability},
      {"kVersion", &kVersion},
      {"kDeviceUpgrade", &kDeviceUpgrade},
      {"kChannelUpgrade", &kChannelUpgrade},
      {"kStatus", &kStatus},
      {"kChannelStatus", &kChannelStatus},
  };
  return kAll;
}

}  // namespace ns_RirIRE
