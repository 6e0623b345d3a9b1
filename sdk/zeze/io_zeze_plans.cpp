// The IO family's emergency bells of external alarm equipment and the week
// plans that arm an alarm input or output.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/zeze/io_zeze_switch_ids.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/week_plan.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr uint32_t kInputPlanGet = 294;
constexpr uint32_t kInputPlanSet = 295;

void readBell(const cJSON *item, tagstTALVEXEmergencyBellInfo &bell) {
  GetUINT32(item, "ID", bell.udwID);
  GetBool(item, "Enabled", bell.bEnabled);
  GetString(item, "Name", bell.szName, sizeof(bell.szName));
  GetUINT32(item, "RegionCode", bell.udwRegionCode);
  GetUINT32(item, "DistrictCode", bell.udwDistrictCode);
  GetUINT32(item, "AddressCode", bell.udwAddressCode);
}

std::string switchPlanPath(CZezeBase &family, int32_t dwChannel, int32_t dwIndex, bool input) {
  const int32_t id = composeSwitchId(SwitchIdUse::SwitchWeekPlan,
                                     family.getLoginInfo().m_dwDeviceType, dwChannel, dwIndex);
  return formatText(input ? "/ZEZE/V1.0/IO/InputSwitches/%d/WeekPlan"
                          : "/ZEZE/V1.0/IO/OutputSwitches/%d/WeekPlan",
                    id);
}

}  // namespace

int32_t CIOZEZE::getEmergencyBellList(uint32_t udwBellType, tagstTALVEXEmergencyBellList *pstList) {
  if (pstList == nullptr || (pstList->udwNum > 0 && pstList->pstBells == nullptr)) {
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__,
               ZezeVerb::Get,
               formatText("/ZEZE/V1.0/IO/ThirdAlarm/EmergencyBells/BasicInfos?EmBellType=%d",
                          static_cast<int>(udwBellType)),
               {},
               kZezePathShort},
              reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4,
            "URL number\xef\xbc\x9a"
            "0, retcode : %d",
            205);
    return kZezeNoResult;
  }
  const cJSON *list = cJSON_GetObjectItem(reply.data, "BellBasicInfoList");
  if (list == nullptr) {
    SDK_LOG(4, "URL Infos is NULL");
    return kZezeJsonError;
  }
  const uint32_t n = std::min(num, pstList->udwNum);
  for (uint32_t i = 0; i < n; ++i) {
    const cJSON *item = cJSON_GetArrayItem(list, static_cast<int>(i));
    if (item != nullptr) readBell(item, pstList->pstBells[i]);
  }
  pstList->udwNum = num;  // the device's total, kept even beyond the entries filled
  return kZezeOk;
}

int32_t CIOZEZE::getEmergencyBellInfo(uint32_t udwBellID, tagstTALVEXEmergencyBellInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/IO/ThirdAlarm/EmergencyBells/%d/BasicInfos?",
                                     static_cast<int>(udwBellID)),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  readBell(reply.data, *pstInfo);
  return kZezeOk;
}

int32_t CIOZEZE::setEmergencyBellInfo(uint32_t udwBellID, uint32_t udwBellType,
                                      tagstTALVEXEmergencyBellInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const tagstTALVEXEmergencyBellInfo &in = *pstInfo;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", in.udwID);
  cJSON_AddBoolToObject(body, "Enabled", in.bEnabled);
  cJSON_AddStringToObject(body, "Name",
                          std::string(in.szName, strnlen(in.szName, sizeof(in.szName))).c_str());
  cJSON_AddNumberToObject(body, "RegionCode", in.udwRegionCode);
  cJSON_AddNumberToObject(body, "DistrictCode", in.udwDistrictCode);
  cJSON_AddNumberToObject(body, "AddressCode", in.udwAddressCode);
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  formatText("/ZEZE/V1.0/IO/ThirdAlarm/EmergencyBells/%d/BasicInfos?EmBellType=%d",
                             static_cast<int>(udwBellID), static_cast<int>(udwBellType)),
                  zezePrint(body, true), kZezePathShort});
}

int32_t CIOZEZE::getSwitchWeekPlan(int32_t dwChannel, int32_t dwIndex, uint32_t udwCommand,
                                   tagstTALVEXWeekPlanInfo *pstWeekPlan) {
  if (pstWeekPlan == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__,
                          ZezeVerb::Get,
                          switchPlanPath(*this, dwChannel, dwIndex, udwCommand == kInputPlanGet),
                          {},
                          kZezePathShort},
                         reply);
  if (rc != kZezeOk) return rc;
  return readWeekPlan(reply.data, kSwitchWeekPlan, *pstWeekPlan);
}

int32_t CIOZEZE::setSwitchWeekPlan(int32_t dwChannel, int32_t dwIndex, uint32_t udwCommand,
                                   tagstTALVEXWeekPlanInfo *pstWeekPlan) {
  if (pstWeekPlan == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  switchPlanPath(*this, dwChannel, dwIndex, udwCommand == kInputPlanSet),
                  zezePrint(writeWeekPlan(kSwitchWeekPlan, *pstWeekPlan), false), kZezePathShort});
}

}  // namespace ns_RirIRE
