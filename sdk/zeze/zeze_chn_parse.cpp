#include "sdk/zeze/zeze_chn_parse.h"

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

int parseChnBaseInfo(const cJSON *pJsChannel, tagstTALVEXDevChnBaseInfo *pstHead) {
  if (pJsChannel == nullptr || pstHead == nullptr) {
    SDK_LOG(4, "parseChnBaseInfo failed, device channel info is null");
    return kZezeJsonError;
  }
  GetINT32(pJsChannel, "ID", pstHead->dwChannelID);
  GetString(pJsChannel, "Name", pstHead->szName, sizeof pstHead->szName);
  GetINT32(pJsChannel, "Status", pstHead->dwStatus);
  GetUINT32(pJsChannel, "OfflineReason", pstHead->udwOfflineReason);
  const cJSON *pJsVMSCommon = cJSON_GetObjectItem(pJsChannel, "VMSCommon");
  if (pJsVMSCommon == nullptr) {
    SDK_LOG(4, "pJsVMSCommon is null");
    return 0;
  }
  GetINT32(pJsVMSCommon, "DevID", pstHead->dwDevID);
  GetINT32(pJsVMSCommon, "OrgID", pstHead->dwOrgID);
  GetINT32(pJsVMSCommon, "ChlIndex", pstHead->dwChlIndex);
  GetUINT32(pJsVMSCommon, "Permission", pstHead->udwPermission);
  return 0;
}

}  // namespace ns_RirIRE
