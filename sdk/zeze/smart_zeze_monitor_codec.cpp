// The monitor codec: face and vehicle monitor rules, linkage strategies and
// actions, and week plans to and from their JSON. Face monitors (and vehicle
// monitors for everything but their rule) share it.
//
// Readers never store past an array's room; writers never read past one:
// a count larger than its array is sent as it stands where the device
// expects it, but only the entries the array holds are written.
#include <algorithm>
#include <cstdint>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/zeze_parse_util.h"

namespace ns_RirIRE {
namespace {

using smart_zeze::fieldText;

// Device types whose output switches all belong to channel 1.
bool singleChannelDevice(uint32_t deviceType) { return deviceType >= 1 && deviceType <= 3; }

const cJSON *arrayMember(const cJSON *obj, const char *name) {
  const cJSON *a = cJSON_GetObjectItem(obj, name);
  return cJSON_IsArray(a) ? a : nullptr;
}

const cJSON *objectMember(const cJSON *obj, const char *name) {
  const cJSON *o = cJSON_GetObjectItem(obj, name);
  return cJSON_IsObject(o) ? o : nullptr;
}

// Items 0..n-1 of `array` through fill(item, index).
template <class Fill>
void forItems(const cJSON *array, uint32_t n, Fill fill) {
  uint32_t i = 0;
  for (const cJSON *e = array != nullptr ? array->child : nullptr; e != nullptr && i < n;
       e = e->next, ++i)
    fill(e, i);
}

void addIDs(cJSON *obj, const char *name, const uint32_t *ids, uint32_t n) {
  cJSON *a = cJSON_AddArrayToObject(obj, name);
  for (uint32_t i = 0; i < n; ++i) cJSON_AddItemToArray(a, cJSON_CreateNumber(ids[i]));
}

}  // namespace

int32_t CSmartZEZE::parsePersonMonitorRuleInfo(const cJSON *pJsRule,
                                               tagTALVEXMonitorRuleInfo *pstRule) {
  if (pJsRule == nullptr) {
    SDK_LOG(4, "parseMonitorRuleInfo. Invalid param, pJsWeekPlan : %p",
            static_cast<const void *>(pJsRule));
    return kZezeInvalidParam;
  }
  if (pstRule == nullptr) {
    SDK_LOG(4, "parseMonitorRuleInfo. Invalid param, pstWeekPlay : %p",
            static_cast<void *>(pstRule));
    return kZezeInvalidParam;
  }
  tagTALVEXMonitorRuleInfo &r = *pstRule;
  GetBool(pJsRule, "Enabled", r.bEnabled);
  GetString(pJsRule, "Name", r.szName, sizeof r.szName);
  GetString(pJsRule, "Reason", r.szReason, sizeof r.szReason);
  GetUINT32(pJsRule, "MonitorRuleType", r.udwMonitorRuleType);
  GetUINT32(pJsRule, "MonitorType", r.udwMonitorType);
  GetUINT32(pJsRule, "LibNum", r.udwLibNum);
  const cJSON *libs = arrayMember(pJsRule, "LibIDList");
  if (r.udwLibNum != 0 && libs != nullptr) {
    const uint32_t n = std::min<uint32_t>(arrayLength(libs), TALVEX_MONITOR_MAX_LIB_NUM);
    forItems(libs, n, [&](const cJSON *e, uint32_t i) { r.audwLibIDList[i] = GetUINT32Value(e); });
    r.udwLibNum = n;
  }
  GetUINT32(pJsRule, "MultipleValue", r.udwMultipleValue);
  GetString(pJsRule, "MatchSucceedMsg", r.szMatchSucceedMsg, sizeof r.szMatchSucceedMsg);
  GetString(pJsRule, "MatchFailedMsg", r.szMatchFailedMsg, sizeof r.szMatchFailedMsg);
  GetUINT32(pJsRule, "PersonNum", r.udwPersonNum);
  const cJSON *persons = arrayMember(pJsRule, "PersonInfoList");
  if (r.udwPersonNum >= 1 && r.udwPersonNum <= 32 && persons != nullptr) {
    const uint32_t n = std::min(r.udwPersonNum, arrayLength(persons));
    forItems(persons, n, [&](const cJSON *e, uint32_t i) {
      GetUINT32(e, "PersonID", r.astPersonInfoList[i].udwPersonID);
      GetString(e, "PersonName", r.astPersonInfoList[i].szPersonName,
                sizeof r.astPersonInfoList[i].szPersonName);
    });
    r.udwPersonNum = n;
  }
  uint32_t channels = 0;
  GetUINT32(pJsRule, "ChannelNum", channels);
  if (channels == 0) {
    r.udwChannelNum = 0;
  } else if (channels > r.udwChannelNum || r.pudwChannelIDList == nullptr) {
    SDK_LOG(
        4,
        "parseMonitorRuleInfo failed, udwChannelNum too small, udwChannelNum[%u], ChannelNum[%u]",
        r.udwChannelNum, channels);
    r.udwChannelNum = channels;
    return smart_zeze::kTooSmall;
  } else if (const cJSON *list = arrayMember(pJsRule, "ChannelIDList")) {
    const uint32_t n = std::min(arrayLength(list), r.udwChannelNum);
    forItems(list, n,
             [&](const cJSON *e, uint32_t i) { r.pudwChannelIDList[i] = GetUINT32Value(e); });
    r.udwChannelNum = n;
  }
  GetUINT32(pJsRule, "DeviceNum", r.udwDeviceNum);
  const cJSON *devices = arrayMember(pJsRule, "DeviceIDList");
  if (r.udwDeviceNum >= 1 && r.udwDeviceNum <= TALVEX_MONITOR_MAX_DEVICE_NUM &&
      devices != nullptr) {
    const uint32_t n = std::min(r.udwDeviceNum, arrayLength(devices));
    forItems(devices, n,
             [&](const cJSON *e, uint32_t i) { r.audwDeviceIDList[i] = GetUINT32Value(e); });
  }
  return kZezeOk;
}

int32_t CSmartZEZE::parseLinkageStrategy(const cJSON *pJsMonitorInfo, uint32_t *pudwStrategyNum,
                                         tagTALVEXLinkageStrategy *pstLinkageStrategyList) {
  if (pJsMonitorInfo == nullptr) {
    SDK_LOG(4, "parseLinkageStrategy. Invalid param, pJsMonitorInfo : %p",
            static_cast<const void *>(pJsMonitorInfo));
    return kZezeInvalidParam;
  }
  if (pstLinkageStrategyList == nullptr || pudwStrategyNum == nullptr) {
    SDK_LOG(4, "parseLinkageStrategy. Invalid param, pstLinkageStrategyList : %p",
            static_cast<void *>(pstLinkageStrategyList));
    return kZezeInvalidParam;
  }
  const cJSON *list = arrayMember(pJsMonitorInfo, "LinkageStrategy");
  const uint32_t n = std::min(*pudwStrategyNum, arrayLength(list));
  *pudwStrategyNum = n;
  forItems(list, n, [&](const cJSON *e, uint32_t i) {
    tagTALVEXLinkageStrategy &s = pstLinkageStrategyList[i];
    GetUINT32(e, "Type", s.udwType);
    const cJSON *acts = objectMember(e, "LinkageActions");
    if (acts == nullptr) return;
    GetUINT32(acts, "Num", s.udwActionNum);
    s.udwActionNum = std::min<uint32_t>(s.udwActionNum, TALVEX_LINKAGE_MAX_ACTION_NUM);
    const cJSON *items = arrayMember(acts, "Actions");
    if (items == nullptr) return;
    s.udwActionNum = std::min(s.udwActionNum, arrayLength(items));
    forItems(items, s.udwActionNum,
             [&](const cJSON *a, uint32_t j) { parseLinkageActionList(a, &s.astActions[j]); });
  });
  return kZezeOk;
}

int32_t CSmartZEZE::parseLinkageActionList(const cJSON *pJsActions,
                                           tagTALVEXLinkageAction *pstActionInfo) {
  if (pJsActions == nullptr) {
    SDK_LOG(4, "parseLinkageActionList. Invalid param, pJsActions : %p",
            static_cast<const void *>(pJsActions));
    return kZezeInvalidParam;
  }
  if (pstActionInfo == nullptr) {
    SDK_LOG(4, "parseLinkageActionList. Invalid param, pstActionInfo : %p",
            static_cast<void *>(pstActionInfo));
    return kZezeInvalidParam;
  }
  tagTALVEXLinkageAction &a = *pstActionInfo;
  GetUINT32(pJsActions, "ActID", a.udwActID);
  const cJSON *param = objectMember(pJsActions, "ActParam");
  if (param == nullptr) return kZezeOk;
  // The count as the device sent it; only what the array holds is stored.
  auto sentCount = [&]() {
    int32_t num = 0;
    GetINT32(param, "Num", num);
    return static_cast<uint32_t>(num);
  };
  switch (a.udwActID) {
    case 0:
    case 3:
    case 6: {
      const uint32_t num = sentCount();
      const cJSON *ids = arrayMember(param, "IDs");
      const uint32_t n = boundedCount(num, arrayLength(ids), TALVEX_LINKAGE_MAX_ID_NUM);
      forItems(ids, n, [&](const cJSON *e, uint32_t k) { a.audwIDs[k] = GetUINT32Value(e); });
      a.udwIDNum = num;
      break;
    }
    case 4: {
      const uint32_t num = sentCount();
      const cJSON *presets = arrayMember(param, "ChannelPresetList");
      const uint32_t n = boundedCount(num, arrayLength(presets), TALVEX_LINKAGE_MAX_PRESET_NUM);
      forItems(presets, n, [&](const cJSON *e, uint32_t k) {
        GetINT32(e, "ChannelID", a.astChannelPreset[k].dwChannelID);
        GetINT32(e, "PresetID", a.astChannelPreset[k].dwPresetID);
      });
      a.udwPresetNum = num;
      break;
    }
    case 5: {
      const uint32_t num = sentCount();
      const cJSON *ids = arrayMember(param, "IDs");
      const uint32_t n = boundedCount(num, arrayLength(ids), TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM);
      const bool single = singleChannelDevice(getLoginInfo().m_dwDeviceType);
      forItems(ids, n, [&](const cJSON *e, uint32_t k) {
        const uint32_t v = GetUINT32Value(e);
        a.astOutputSwitch[k].dwOutputIndex = static_cast<int32_t>(v % 100);
        a.astOutputSwitch[k].dwChannel = single ? 1 : static_cast<int32_t>(v / 100);
      });
      a.udwOutputSwitchNum = num;
      break;
    }
    case 1:
    case 2:
    case 7: GetBool(param, "Enabled", a.bEnabled); break;
    default: break;
  }
  return kZezeOk;
}

int32_t CSmartZEZE::parseWeekPlan(const cJSON *pJsWeekPlan, tagTALVEXWeekPlan *pstWeekPlan) {
  if (pJsWeekPlan == nullptr) {
    SDK_LOG(4, "parseWeekPlan. Invalid param, pJsWeekPlan : %p",
            static_cast<const void *>(pJsWeekPlan));
    return kZezeInvalidParam;
  }
  if (pstWeekPlan == nullptr) {
    SDK_LOG(4, "parseWeekPlan. Invalid param, pstWeekPlay : %p", static_cast<void *>(pstWeekPlan));
    return kZezeInvalidParam;
  }
  GetBool(pJsWeekPlan, "Enabled", pstWeekPlan->bEnabled);
  GetUINT32(pJsWeekPlan, "Num", pstWeekPlan->udwDayNum);
  const cJSON *days = arrayMember(pJsWeekPlan, "Days");
  forItems(days, std::min<uint32_t>(arrayLength(days), TALVEX_WEEK_PLAN_MAX_DAY_NUM),
           [&](const cJSON *e, uint32_t i) {
             tagTALVEXWeekPlanDay &d = pstWeekPlan->astDays[i];
             GetUINT32(e, "ID", d.udwID);
             GetUINT32(e, "Num", d.udwSectionNum);
             const cJSON *secs = arrayMember(e, "TimeSectionInfos");
             forItems(secs, std::min<uint32_t>(arrayLength(secs), TALVEX_WEEK_PLAN_MAX_SECTION_NUM),
                      [&](const cJSON *s, uint32_t j) {
                        GetString(s, "Begin", d.astSections[j].szBegin,
                                  sizeof d.astSections[j].szBegin);
                        GetString(s, "End", d.astSections[j].szEnd, sizeof d.astSections[j].szEnd);
                        GetUINT32(s, "ArmingType", d.astSections[j].udwArmingType);
                      });
           });
  return kZezeOk;
}

int32_t CSmartZEZE::createLinkageStrategy(const tagTALVEXLinkageStrategy *pstLinkageStrategyList,
                                          uint32_t *pudwStrategyNum, cJSON *pJsMonitorInfo) {
  if (pJsMonitorInfo == nullptr) {
    SDK_LOG(4, "createLinkageStrategy. Invalid param, pJsMonitorInfo : %p",
            static_cast<void *>(pJsMonitorInfo));
    return kZezeInvalidParam;
  }
  if (pstLinkageStrategyList == nullptr || pudwStrategyNum == nullptr) {
    SDK_LOG(4, "createLinkageStrategy. Invalid param, pstLinkageStrategyList : %p",
            static_cast<const void *>(pstLinkageStrategyList));
    return kZezeInvalidParam;
  }
  uint32_t written = 0;
  for (uint32_t i = 0; i < *pudwStrategyNum; ++i, ++written) {
    const tagTALVEXLinkageStrategy &s = pstLinkageStrategyList[i];
    cJSON *item = cJSON_CreateObject();
    cJSON_AddNumberToObject(item, "Type", s.udwType);
    cJSON *acts = cJSON_AddObjectToObject(item, "LinkageActions");
    createLinkageActionList(std::min<uint32_t>(s.udwActionNum, TALVEX_LINKAGE_MAX_ACTION_NUM),
                            s.astActions, acts);
    cJSON_AddItemToArray(pJsMonitorInfo, item);
  }
  *pudwStrategyNum = written;
  return kZezeOk;
}

int32_t CSmartZEZE::createLinkageActionList(uint32_t udwActionNum,
                                            const tagTALVEXLinkageAction *pstActions,
                                            cJSON *pJsLinkageActionList) {
  if (pstActions == nullptr) {
    SDK_LOG(4, "createLinkageActionList. Invalid param, pstLinkageActionList : %p",
            static_cast<const void *>(pstActions));
    return kZezeInvalidParam;
  }
  if (pJsLinkageActionList == nullptr) {
    SDK_LOG(4, "createLinkageActionList. Invalid param, pJsLinkageActionList : %p",
            static_cast<void *>(pJsLinkageActionList));
    return kZezeInvalidParam;
  }
  const uint32_t count = std::min<uint32_t>(udwActionNum, TALVEX_LINKAGE_MAX_ACTION_NUM);
  cJSON_AddNumberToObject(pJsLinkageActionList, "Num", count);
  if (count == 0) return kZezeOk;
  cJSON *items = cJSON_AddArrayToObject(pJsLinkageActionList, "Actions");
  for (uint32_t i = 0; i < count; ++i) {
    const tagTALVEXLinkageAction &a = pstActions[i];
    cJSON *entry = nullptr;
    switch (a.udwActID) {
      case 0:
      case 3:
      case 6: {
        entry = cJSON_CreateObject();
        cJSON_AddNumberToObject(entry, "ActID", a.udwActID);
        cJSON *param = cJSON_AddObjectToObject(entry, "ActParam");
        cJSON_AddNumberToObject(param, "Num", a.udwIDNum);
        addIDs(param, "IDs", a.audwIDs, std::min<uint32_t>(a.udwIDNum, TALVEX_LINKAGE_MAX_ID_NUM));
        break;
      }
      case 1:
      case 2:
      case 7: {
        entry = cJSON_CreateObject();
        cJSON_AddNumberToObject(entry, "ActID", a.udwActID);
        cJSON *param = cJSON_AddObjectToObject(entry, "ActParam");
        cJSON_AddNumberToObject(param, "Enabled", a.bEnabled ? 1 : 0);
        break;
      }
      case 4: {
        if (a.udwPresetNum < 1 || a.udwPresetNum > TALVEX_LINKAGE_MAX_PRESET_NUM) {
          SDK_LOG(4, "Set PresetAct, udwNum : %u, MaxNum:%u", a.udwPresetNum,
                  static_cast<unsigned>(TALVEX_LINKAGE_MAX_PRESET_NUM));
          break;
        }
        entry = cJSON_CreateObject();
        cJSON_AddNumberToObject(entry, "ActID", a.udwActID);
        cJSON *param = cJSON_AddObjectToObject(entry, "ActParam");
        cJSON_AddNumberToObject(param, "Num", a.udwPresetNum);
        cJSON *list = cJSON_AddArrayToObject(param, "ChannelPresetList");
        for (uint32_t k = 0; k < a.udwPresetNum; ++k) {
          cJSON *p = cJSON_CreateObject();
          cJSON_AddNumberToObject(p, "ChannelID", a.astChannelPreset[k].dwChannelID);
          cJSON_AddNumberToObject(p, "PresetID", a.astChannelPreset[k].dwPresetID);
          cJSON_AddItemToArray(list, p);
        }
        break;
      }
      case 5: {
        if (a.udwOutputSwitchNum < 1 ||
            a.udwOutputSwitchNum > TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM) {
          SDK_LOG(4, "Set OutputSwitchAct, udwNum : %u, MaxNum:%u", a.udwOutputSwitchNum,
                  static_cast<unsigned>(TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM));
          break;
        }
        entry = cJSON_CreateObject();
        cJSON_AddNumberToObject(entry, "ActID", 5);
        cJSON *param = cJSON_AddObjectToObject(entry, "ActParam");
        cJSON_AddNumberToObject(param, "Num", a.udwOutputSwitchNum);
        cJSON *ids = cJSON_AddArrayToObject(param, "IDs");
        for (uint32_t k = 0; k < a.udwOutputSwitchNum; ++k)
          cJSON_AddItemToArray(ids, cJSON_CreateNumber(a.astOutputSwitch[k].dwChannel * 100.0 +
                                                       a.astOutputSwitch[k].dwOutputIndex));
        break;
      }
      case 8:
      case 9:
      case 10:
      case 11:
      case 12:
      case 13:
      case 14:
      case 16:
      case 17:
        entry = cJSON_CreateObject();
        cJSON_AddNumberToObject(entry, "ActID", a.udwActID);
        break;
      default: break;
    }
    if (entry != nullptr) cJSON_AddItemToArray(items, entry);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::createWeekPlan(const tagTALVEXWeekPlan *pstWeekPlan, cJSON *pJsWeekPlan) {
  if (pJsWeekPlan == nullptr) {
    SDK_LOG(4, "createWeekPlan. Invalid param, pJsWeekPlan : %p", static_cast<void *>(pJsWeekPlan));
    return kZezeInvalidParam;
  }
  if (pstWeekPlan == nullptr) {
    SDK_LOG(4, "createWeekPlan. Invalid param, pstWeekPlan : %p",
            static_cast<const void *>(pstWeekPlan));
    return kZezeInvalidParam;
  }
  cJSON_AddNumberToObject(pJsWeekPlan, "Enabled", pstWeekPlan->bEnabled ? 1 : 0);
  const uint32_t days = std::min<uint32_t>(pstWeekPlan->udwDayNum, TALVEX_WEEK_PLAN_MAX_DAY_NUM);
  cJSON_AddNumberToObject(pJsWeekPlan, "Num", days);
  cJSON *dayList = cJSON_AddArrayToObject(pJsWeekPlan, "Days");
  for (uint32_t i = 0; i < days; ++i) {
    const tagTALVEXWeekPlanDay &d = pstWeekPlan->astDays[i];
    cJSON *day = cJSON_CreateObject();
    cJSON_AddNumberToObject(day, "ID", d.udwID);
    const uint32_t secs = std::min<uint32_t>(d.udwSectionNum, TALVEX_WEEK_PLAN_MAX_SECTION_NUM);
    cJSON_AddNumberToObject(day, "Num", secs);
    cJSON *secList = cJSON_AddArrayToObject(day, "TimeSectionInfos");
    for (uint32_t j = 0; j < secs; ++j) {
      const tagTALVEXWeekPlanSection &s = d.astSections[j];
      cJSON *sec = cJSON_CreateObject();
      cJSON_AddStringToObject(sec, "Begin", fieldText(s.szBegin).c_str());
      cJSON_AddStringToObject(sec, "End", fieldText(s.szEnd).c_str());
      cJSON_AddNumberToObject(sec, "ArmingType", s.udwArmingType);
      cJSON_AddItemToArray(secList, sec);
    }
    cJSON_AddItemToArray(dayList, day);
  }
  return kZezeOk;
}

int32_t CSmartZEZE::parseVehicleMonitorRuleInfo(
    const cJSON *pJsRuleInfo, tagTALVEXVehicleMonitorRuleInfo *pstMonitorRuleInfo) {
  if (pstMonitorRuleInfo == nullptr || pJsRuleInfo == nullptr) {
    if (pstMonitorRuleInfo == nullptr)
      SDK_LOG(4, "Invalid param, pstMonitorRuleInfo : %p", static_cast<void *>(pstMonitorRuleInfo));
    else
      SDK_LOG(4, "Invalid param, pJsRuleInfo : %p", static_cast<const void *>(pJsRuleInfo));
    if (CSingleObject *sdk = GetSingleObject()) sdk->setLastError(kZezeInvalidParam);
    // The code it stores is the code it returns: a caller never takes an
    // unread rule for a read one.
    return kZezeInvalidParam;
  }
  tagTALVEXVehicleMonitorRuleInfo &r = *pstMonitorRuleInfo;
  GetBool(pJsRuleInfo, "Enabled", r.bEnabled);
  GetString(pJsRuleInfo, "Name", r.szName, sizeof r.szName);
  GetString(pJsRuleInfo, "Reason", r.szReason, sizeof r.szReason);
  GetUINT32(pJsRuleInfo, "MonitorRuleType", r.udwMonitorRuleType);
  readVehicleMonitorRuleBody(pJsRuleInfo, r);
  return kZezeOk;
}

void CSmartZEZE::readVehicleMonitorRuleBody(const cJSON *pJsRuleInfo,
                                            tagTALVEXVehicleMonitorRuleInfo &r) {
  GetUINT32(pJsRuleInfo, "LibNum", r.udwLibNum);
  GetUINT32(pJsRuleInfo, "MonitorAlarmType", r.udwMonitorAlarmType);
  GetUINT32(pJsRuleInfo, "MonitorReason", r.udwMonitorReason);
  const cJSON *libs = arrayMember(pJsRuleInfo, "LibIDList");
  if (r.udwLibNum != 0 && libs != nullptr)
    forItems(libs, std::min<uint32_t>(arrayLength(libs), TALVEX_MONITOR_MAX_LIB_NUM),
             [&](const cJSON *e, uint32_t i) { r.audwLibIDList[i] = GetUINT32Value(e); });
  GetUINT32(pJsRuleInfo, "VehicleNum", r.udwVehicleNum);
  const cJSON *vehicles = arrayMember(pJsRuleInfo, "VehicleInfoList");
  if (r.udwVehicleNum >= 1 && r.udwVehicleNum <= 32 && vehicles != nullptr)
    forItems(vehicles, std::min(r.udwVehicleNum, arrayLength(vehicles)),
             [&](const cJSON *e, uint32_t i) {
               GetUINT32(e, "VehicleID", r.astVehicleInfoList[i].udwVehicleID);
               GetString(e, "VehicleName", r.astVehicleInfoList[i].szVehicleName,
                         sizeof r.astVehicleInfoList[i].szVehicleName);
             });
  GetUINT32(pJsRuleInfo, "ChannelNum", r.udwChannelNum);
  const cJSON *chls = arrayMember(pJsRuleInfo, "MonitorChlDList");
  if (r.udwChannelNum >= 1 && r.udwChannelNum <= TALVEX_VEHICLE_MONITOR_MAX_CHANNEL_NUM &&
      chls != nullptr)
    forItems(chls, std::min(r.udwChannelNum, arrayLength(chls)),
             [&](const cJSON *e, uint32_t i) { r.audwChannelIDList[i] = GetUINT32Value(e); });
}

}  // namespace ns_RirIRE
