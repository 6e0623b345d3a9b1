// The IO family's emergency bells of external alarm equipment and the week
// plans that arm an alarm input or output.
#include <algorithm>
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/zeze/io_zeze_switch_ids.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/week_plan.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr uint32_t kInputPlanGet = 294;
constexpr uint32_t kInputPlanSet = 295;

using Bell = tagstTALVEXEmergencyBellInfo;
constexpr ZezeField kBellFields[] = {
    ZEZE_FIELD(Bell, udwID, "ID", UInt32),
    ZEZE_FIELD(Bell, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Bell, szName, "Name", Text),
    ZEZE_FIELD(Bell, udwRegionCode, "RegionCode", UInt32),
    ZEZE_FIELD(Bell, udwDistrictCode, "DistrictCode", UInt32),
    ZEZE_FIELD(Bell, udwAddressCode, "AddressCode", UInt32),
};
constexpr ZezeTable kBell{kBellFields, sizeof(Bell)};
// The body: the switch goes out as JSON true or false.
constexpr ZezeField kBellBodyFields[] = {
    ZEZE_FIELD(Bell, udwID, "ID", UInt32),
    ZEZE_FIELD(Bell, bEnabled, "Enabled", Bool),
    ZEZE_FIELD(Bell, szName, "Name", Text),
    ZEZE_FIELD(Bell, udwRegionCode, "RegionCode", UInt32),
    ZEZE_FIELD(Bell, udwDistrictCode, "DistrictCode", UInt32),
    ZEZE_FIELD(Bell, udwAddressCode, "AddressCode", UInt32),
};
constexpr ZezeTable kBellBody{kBellBodyFields, sizeof(Bell)};

struct BellCount {
  uint32_t num;
};
constexpr ZezeField kBellCountFields[] = {ZEZE_FIELD(BellCount, num, "Num", UInt32)};
constexpr ZezeTable kBellCount{kBellCountFields, sizeof(BellCount)};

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
  BellCount count{};
  zezeRead(reply.data, kBellCount, count);
  const uint32_t num = count.num;
  if (num == 0) {
    SDK_LOG(4,
            "URL number\xef\xbc\x9a"
            "0, retcode : %d",
            205);
    return kZezeNoResult;
  }
  const cJSON *list = zezeMember(reply.data, "BellBasicInfoList");
  if (list == nullptr) {
    SDK_LOG(4, "URL Infos is NULL");
    return kZezeJsonError;
  }
  zezeReadArray(list, kBell, pstList->pstBells, std::min(num, pstList->udwNum));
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
  zezeRead(reply.data, kBell, *pstInfo);
  return kZezeOk;
}

int32_t CIOZEZE::setEmergencyBellInfo(uint32_t udwBellID, uint32_t udwBellType,
                                      tagstTALVEXEmergencyBellInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  formatText("/ZEZE/V1.0/IO/ThirdAlarm/EmergencyBells/%d/BasicInfos?EmBellType=%d",
                             static_cast<int>(udwBellID), static_cast<int>(udwBellType)),
                  zezePrint(zezeWrite(kBellBody, *pstInfo), true), kZezePathShort});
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

std::span<const ZezeNamedTable> zezeTablesOfIoZezePlans() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kBell", &kBell},
      {"kBellBody", &kBellBody},
      {"kBellCount", &kBellCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
