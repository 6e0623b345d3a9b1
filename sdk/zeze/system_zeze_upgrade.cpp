// The system family's firmware upgrade: availability, start (device or
// channels), upload of a local firmware file under the task the start
// returned, and progress.
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/zeze_upload.h"

namespace ns_RirIRE {

namespace {

constexpr int kNoList = -1;
constexpr int kEmptyList = 11;

}  // namespace

int32_t CSystemZEZE::getUpgradeInfo(tagTALVEXUpgradeAvailability *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeGetByHeader("/ZEZE/V1.0/System/UpgradeInfo", reply);
  if (rc != kZezeOk) return rc;
  GetBool(reply.data, "HasNewVersion", pstInfo->bHasNewVersion);
  std::string version;
  GetStdString(reply.data, "NewFirmwareVersion", version);
  std::memset(pstInfo->szNewFirmwareVersion, 0, sizeof pstInfo->szNewFirmwareVersion);
  version.copy(pstInfo->szNewFirmwareVersion, sizeof pstInfo->szNewFirmwareVersion - 1);
  return kZezeOk;
}

int32_t CSystemZEZE::upgradeDevice(tagTALVEXUpgradeRequest *pstRequest, std::string &strTaskID) {
  if (pstRequest == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "UpgradeType", pstRequest->dwUpgradeType);
  CZezeReply reply;
  const int rc = zezePutAll("/ZEZE/V1.0/System/Upgrade", zeze_av::printBody(body, false), reply);
  if (rc != kZezeOk) return rc;
  GetStdString(reply.data, "UpgradeTaskID", strTaskID);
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
  cJSON *body = cJSON_CreateObject();
  cJSON_AddItemToObject(
      body, "Channels",
      cJSON_CreateIntArray(pstRequest->adwChannelIDList, pstRequest->dwChannelNum));
  cJSON_AddNumberToObject(body, "UpgradeType", pstRequest->dwUpgradeType);
  CZezeReply reply;
  const int rc =
      zezePutAll("/ZEZE/V1.0/Channels/System/Upgrade", zeze_av::printBody(body, false), reply);
  if (rc != kZezeOk) return rc;
  GetStdString(reply.data, "UpgradeTaskID", strTaskID);
  return kZezeOk;
}

int32_t CSystemZEZE::uploadDevFirmware(const std::string &strFilePath,
                                       const std::string &strTaskID) {
  std::string path = "/ZEZE/V1.0/System/UploadFirmware";
  if (!strTaskID.empty()) path += "?UpgradeTaskID=" + zezeQueryValue(strTaskID);
  CZezeReply reply;
  return zezeFirmwareUploadResult(zezePostFileByForm(path, strFilePath, reply), reply);
}

int32_t CSystemZEZE::uploadFirmwareChl(std::string strFilePath, std::string strTaskID) {
  const std::string path =
      "/ZEZE/V1.0/Channels/System/UploadFirmware?UpgradeTaskID=" + zezeQueryValue(strTaskID);
  CZezeReply reply;
  return zezeFirmwareUploadResult(zezePostFileByForm(path, strFilePath, reply), reply);
}

int32_t CSystemZEZE::getUpgradeStatus(tagTALVEXUpgradeStatus *pstStatus) {
  if (pstStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeGetByHeader("/ZEZE/V1.0/System/UpgradeStatus", reply);
  if (rc != kZezeOk) return rc;
  GetINT32(reply.data, "Status", pstStatus->dwStatus);
  GetINT32(reply.data, "Percent", pstStatus->dwPercent);
  return kZezeOk;
}

int32_t CSystemZEZE::getUpgradeStatusList(CUpgradeStatusQryList *pQuery) {
  if (pQuery == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeGetByHeader("/ZEZE/V1.0/Channels/System/UpgradeStatuses", reply);
  if (rc != kZezeOk) return rc;
  const cJSON *list = zeze_av::arrayOf(reply.data, "UpgradeStatuses");
  if (list == nullptr) {
    SDK_LOG(4, "Upgrade Status Data is NULL");
    return kNoList;
  }
  if (cJSON_GetArraySize(list) == 0) {
    SDK_LOG(4, "Get empty list, url");
    return kEmptyList;
  }
  for (const cJSON *item = list->child; item != nullptr; item = item->next) {
    tagTALVEXUpgradeStatus status = {};
    GetINT32(item, "ID", status.dwChannelID);
    GetINT32(item, "Status", status.dwStatus);
    GetINT32(item, "Percent", status.dwPercent);
    pQuery->m_lstStatus.push_back(status);
  }
  return kZezeOk;
}

}  // namespace ns_RirIRE
