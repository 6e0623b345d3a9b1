// The monitor codec: face and vehicle monitor rules, linkage strategies and
// actions, and week plans to and from their JSON. Face monitors (and vehicle
// monitors for everything but their rule) share it.
//
// Readers never store past an array's room, and a count they leave is no
// larger than its array either (callers loop over the count): no more than
// the entries read where the reply had the list, no more than the room
// where it had none or the list went unread. Writers never read past an
// array: a count larger than its array is sent as it stands where the
// device expects it, but only the entries the array holds are written.
#include <algorithm>
#include <cstdint>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// Device types whose output switches all belong to channel 1.
bool singleChannelDevice(uint32_t deviceType) { return deviceType >= 1 && deviceType <= 3; }

const cJSON *arrayMember(const cJSON *obj, const char *name) {
  const cJSON *a = zezeMember(obj, name);
  return cJSON_IsArray(a) ? a : nullptr;
}

const cJSON *objectMember(const cJSON *obj, const char *name) {
  const cJSON *o = zezeMember(obj, name);
  return cJSON_IsObject(o) ? o : nullptr;
}

// The count a read leaves for a list of `room` entries: the count it had,
// and where the reply held the list, no more than the `read` entries taken
// from it.
uint32_t heldCount(uint32_t count, const cJSON *list, uint32_t read, uint32_t room) {
  return std::min(count, list != nullptr ? std::min(read, room) : room);
}

// Items 0..n-1 of `array` through fill(item, index).
template <class Fill>
void forItems(const cJSON *array, uint32_t n, Fill fill) {
  uint32_t i = 0;
  for (const cJSON *e = array != nullptr ? array->child : nullptr; e != nullptr && i < n;
       e = e->next, ++i)
    fill(e, i);
}

// ---- rules --------------------------------------------------------------------

// The lists of a rule follow counts of their own (some read by the array,
// some by the count, each count then bounded by its array), so only the
// scalars are read by table; each list is read after them.
using FaceRule = tagTALVEXMonitorRuleInfo;
constexpr ZezeField kFaceRuleFields[] = {
    ZEZE_FIELD(FaceRule, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(FaceRule, szName, "Name", Text),
    ZEZE_FIELD(FaceRule, szReason, "Reason", Text),
    ZEZE_FIELD(FaceRule, udwMonitorRuleType, "MonitorRuleType", UInt32),
    ZEZE_FIELD(FaceRule, udwMonitorType, "MonitorType", UInt32),
    ZEZE_FIELD(FaceRule, udwLibNum, "LibNum", UInt32),
    ZEZE_FIELD(FaceRule, udwMultipleValue, "MultipleValue", UInt32),
    ZEZE_FIELD(FaceRule, szMatchSucceedMsg, "MatchSucceedMsg", Text),
    ZEZE_FIELD(FaceRule, szMatchFailedMsg, "MatchFailedMsg", Text),
    ZEZE_FIELD(FaceRule, udwPersonNum, "PersonNum", UInt32),
};
constexpr ZezeTable kFaceRule{kFaceRuleFields, sizeof(FaceRule)};
// Read only once the channels fit the caller's room.
constexpr ZezeField kFaceRuleDevicesFields[] = {
    ZEZE_FIELD(FaceRule, udwDeviceNum, "DeviceNum", UInt32),
};
constexpr ZezeTable kFaceRuleDevices{kFaceRuleDevicesFields, sizeof(FaceRule)};
constexpr ZezeField kPersonFields[] = {
    ZEZE_FIELD(tagTALVEXMonitorPersonInfo, udwPersonID, "PersonID", UInt32),
    ZEZE_FIELD(tagTALVEXMonitorPersonInfo, szPersonName, "PersonName", Text),
};
constexpr ZezeTable kPerson{kPersonFields, sizeof(tagTALVEXMonitorPersonInfo)};
struct ChannelCount {
  uint32_t num;
};
constexpr ZezeField kChannelCountFields[] = {
    ZEZE_FIELD(ChannelCount, num, "ChannelNum", UInt32),
};
constexpr ZezeTable kChannelCount{kChannelCountFields, sizeof(ChannelCount)};

using VehicleRule = tagTALVEXVehicleMonitorRuleInfo;
constexpr ZezeField kVehicleRuleHeadFields[] = {
    ZEZE_FIELD(VehicleRule, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(VehicleRule, szName, "Name", Text),
    ZEZE_FIELD(VehicleRule, szReason, "Reason", Text),
    ZEZE_FIELD(VehicleRule, udwMonitorRuleType, "MonitorRuleType", UInt32),
};
constexpr ZezeTable kVehicleRuleHead{kVehicleRuleHeadFields, sizeof(VehicleRule)};
constexpr ZezeField kVehicleRuleBodyFields[] = {
    ZEZE_FIELD(VehicleRule, udwLibNum, "LibNum", UInt32),
    ZEZE_FIELD(VehicleRule, udwMonitorAlarmType, "MonitorAlarmType", UInt32),
    ZEZE_FIELD(VehicleRule, udwMonitorReason, "MonitorReason", UInt32),
    ZEZE_FIELD(VehicleRule, udwVehicleNum, "VehicleNum", UInt32),
    ZEZE_FIELD(VehicleRule, udwChannelNum, "ChannelNum", UInt32),
};
constexpr ZezeTable kVehicleRuleBody{kVehicleRuleBodyFields, sizeof(VehicleRule)};
constexpr ZezeField kVehicleFields[] = {
    ZEZE_FIELD(tagTALVEXMonitorVehicleInfo, udwVehicleID, "VehicleID", UInt32),
    ZEZE_FIELD(tagTALVEXMonitorVehicleInfo, szVehicleName, "VehicleName", Text),
};
constexpr ZezeTable kVehicle{kVehicleFields, sizeof(tagTALVEXMonitorVehicleInfo)};

// ---- linkage strategies and actions ---------------------------------------------

using Strategy = tagTALVEXLinkageStrategy;
constexpr ZezeField kStrategyTypeFields[] = {
    ZEZE_FIELD(Strategy, udwType, "Type", UInt32),
};
constexpr ZezeTable kStrategyType{kStrategyTypeFields, sizeof(Strategy)};
constexpr ZezeField kStrategyActionNumFields[] = {
    ZEZE_FIELD(Strategy, udwActionNum, "Num", UInt32),
};
constexpr ZezeTable kStrategyActionNum{kStrategyActionNumFields, sizeof(Strategy)};

using Action = tagTALVEXLinkageAction;
// The entry of an action without parameters, and the ID every entry leads with.
constexpr ZezeField kActionFields[] = {
    ZEZE_FIELD(Action, udwActID, "ActID", UInt32),
};
constexpr ZezeTable kAction{kActionFields, sizeof(Action)};
// The count an action's parameters carry, as the device sent it.
struct SentCount {
  int32_t num;
};
constexpr ZezeField kSentCountFields[] = {
    ZEZE_FIELD(SentCount, num, "Num", Int32),
};
constexpr ZezeTable kSentCount{kSentCountFields, sizeof(SentCount)};
constexpr ZezeField kEnabledParamFields[] = {
    ZEZE_FIELD(Action, bEnabled, "Enabled", Flag),
};
constexpr ZezeTable kEnabledParam{kEnabledParamFields, sizeof(Action)};
constexpr ZezeField kPresetFields[] = {
    ZEZE_FIELD(tagTALVEXChannelPresetInfo, dwChannelID, "ChannelID", Int32),
    ZEZE_FIELD(tagTALVEXChannelPresetInfo, dwPresetID, "PresetID", Int32),
};
constexpr ZezeTable kPreset{kPresetFields, sizeof(tagTALVEXChannelPresetInfo)};

// The entries written: an ID count goes out as it stands (the IDs the array
// holds follow it); a preset or switch count has been checked against its
// array before.
constexpr ZezeField kIDsParamFields[] = {
    ZEZE_FIELD(Action, udwIDNum, "Num", UInt32),
    ZEZE_NUMBERS(Action, audwIDs, udwIDNum, "IDs", nullptr),
};
constexpr ZezeTable kIDsParam{kIDsParamFields, sizeof(Action)};
constexpr ZezeField kIDsActionFields[] = {
    ZEZE_FIELD(Action, udwActID, "ActID", UInt32),
    ZEZE_INLINE(Action, "ActParam", kIDsParam),
};
constexpr ZezeTable kIDsAction{kIDsActionFields, sizeof(Action)};
constexpr ZezeField kEnabledActionFields[] = {
    ZEZE_FIELD(Action, udwActID, "ActID", UInt32),
    ZEZE_INLINE(Action, "ActParam", kEnabledParam),
};
constexpr ZezeTable kEnabledAction{kEnabledActionFields, sizeof(Action)};
constexpr ZezeField kPresetParamFields[] = {
    ZEZE_LIST(Action, astChannelPreset, udwPresetNum, "ChannelPresetList", "Num", kPreset),
};
constexpr ZezeTable kPresetParam{kPresetParamFields, sizeof(Action)};
constexpr ZezeField kPresetActionFields[] = {
    ZEZE_FIELD(Action, udwActID, "ActID", UInt32),
    ZEZE_INLINE(Action, "ActParam", kPresetParam),
};
constexpr ZezeTable kPresetAction{kPresetActionFields, sizeof(Action)};
// The switches' IDs are made from two fields each; they follow the count.
constexpr ZezeField kSwitchParamFields[] = {
    ZEZE_FIELD(Action, udwOutputSwitchNum, "Num", UInt32),
};
constexpr ZezeTable kSwitchParam{kSwitchParamFields, sizeof(Action)};

// ---- week plans -------------------------------------------------------------------

// The arrays of a plan and a day are read up to their room, whatever the
// counts; each count is then bounded by what its array holds.
using WeekPlan = tagTALVEXWeekPlan;
using Day = tagTALVEXWeekPlanDay;
using Section = tagTALVEXWeekPlanSection;
constexpr ZezeField kSectionFields[] = {
    ZEZE_FIELD(Section, szBegin, "Begin", Text),
    ZEZE_FIELD(Section, szEnd, "End", Text),
    ZEZE_FIELD(Section, udwArmingType, "ArmingType", UInt32),
};
constexpr ZezeTable kSection{kSectionFields, sizeof(Section)};
constexpr ZezeField kDayHeadFields[] = {
    ZEZE_FIELD(Day, udwID, "ID", UInt32),
    ZEZE_FIELD(Day, udwSectionNum, "Num", UInt32),
};
constexpr ZezeTable kDayHead{kDayHeadFields, sizeof(Day)};
constexpr ZezeField kWeekPlanHeadFields[] = {
    ZEZE_FIELD(WeekPlan, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(WeekPlan, udwDayNum, "Num", UInt32),
};
constexpr ZezeTable kWeekPlanHead{kWeekPlanHeadFields, sizeof(WeekPlan)};
// A written plan's counts are those of the entries written.
constexpr ZezeField kDayFields[] = {
    ZEZE_FIELD(Day, udwID, "ID", UInt32),
    ZEZE_LIST(Day, astSections, udwSectionNum, "TimeSectionInfos", "Num", kSection),
};
constexpr ZezeTable kDay{kDayFields, sizeof(Day)};
constexpr ZezeField kWeekPlanFields[] = {
    ZEZE_FIELD(WeekPlan, bEnabled, "Enabled", Flag),
    ZEZE_LIST(WeekPlan, astDays, udwDayNum, "Days", "Num", kDay),
};
constexpr ZezeTable kWeekPlan{kWeekPlanFields, sizeof(WeekPlan)};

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
  zezeRead(pJsRule, kFaceRule, r);
  // Every library ID the array holds, up to its room, whatever the count.
  const cJSON *libs = arrayMember(pJsRule, "LibIDList");
  if (r.udwLibNum != 0 && libs != nullptr)
    r.udwLibNum = zezeReadNumbers(libs, r.audwLibIDList, TALVEX_MONITOR_MAX_LIB_NUM);
  r.udwLibNum = std::min<uint32_t>(r.udwLibNum, TALVEX_MONITOR_MAX_LIB_NUM);
  // Persons only when their count is 1 to 32; a count the list is not read
  // for is still no larger than the array.
  const cJSON *persons = arrayMember(pJsRule, "PersonInfoList");
  if (r.udwPersonNum >= 1 && r.udwPersonNum <= 32 && persons != nullptr)
    r.udwPersonNum = zezeReadArray(persons, kPerson, r.astPersonInfoList, r.udwPersonNum);
  r.udwPersonNum = std::min<uint32_t>(r.udwPersonNum, TALVEX_MONITOR_MAX_PERSON_NUM);
  ChannelCount channels{};
  zezeRead(pJsRule, kChannelCount, channels);
  if (channels.num == 0) {
    r.udwChannelNum = 0;
  } else if (channels.num > r.udwChannelNum || r.pudwChannelIDList == nullptr) {
    SDK_LOG(
        4,
        "parseMonitorRuleInfo failed, udwChannelNum too small, udwChannelNum[%u], ChannelNum[%u]",
        r.udwChannelNum, channels.num);
    r.udwChannelNum = channels.num;
    return smart_zeze::kTooSmall;
  } else if (const cJSON *list = arrayMember(pJsRule, "ChannelIDList")) {
    r.udwChannelNum = zezeReadNumbers(list, r.pudwChannelIDList, r.udwChannelNum);
  }
  zezeRead(pJsRule, kFaceRuleDevices, r);
  // Devices only when their count fits the array.
  const cJSON *devices = arrayMember(pJsRule, "DeviceIDList");
  if (r.udwDeviceNum >= 1 && r.udwDeviceNum <= TALVEX_MONITOR_MAX_DEVICE_NUM && devices != nullptr)
    r.udwDeviceNum = zezeReadNumbers(devices, r.audwDeviceIDList, r.udwDeviceNum);
  r.udwDeviceNum = std::min<uint32_t>(r.udwDeviceNum, TALVEX_MONITOR_MAX_DEVICE_NUM);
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
    zezeRead(e, kStrategyType, s);
    const cJSON *acts = objectMember(e, "LinkageActions");
    if (acts == nullptr) return;
    zezeRead(acts, kStrategyActionNum, s);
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
  zezeRead(pJsActions, kAction, a);
  const cJSON *param = objectMember(pJsActions, "ActParam");
  if (param == nullptr) return kZezeOk;
  // The count as the device sent it (0 when it sent none); only what the
  // array holds is stored, and the count kept is no larger than that.
  auto sentCount = [&]() {
    SentCount sent{};
    zezeRead(param, kSentCount, sent);
    return static_cast<uint32_t>(sent.num);
  };
  switch (a.udwActID) {
    case 0:
    case 3:
    case 6: {
      const uint32_t num = sentCount();
      const cJSON *ids = arrayMember(param, "IDs");
      const uint32_t n =
          zezeReadNumbers(ids, a.audwIDs, std::min<uint32_t>(num, TALVEX_LINKAGE_MAX_ID_NUM));
      a.udwIDNum = heldCount(num, ids, n, TALVEX_LINKAGE_MAX_ID_NUM);
      break;
    }
    case 4: {
      const uint32_t num = sentCount();
      const cJSON *presets = arrayMember(param, "ChannelPresetList");
      const uint32_t n = zezeReadArray(presets, kPreset, a.astChannelPreset,
                                       std::min<uint32_t>(num, TALVEX_LINKAGE_MAX_PRESET_NUM));
      a.udwPresetNum = heldCount(num, presets, n, TALVEX_LINKAGE_MAX_PRESET_NUM);
      break;
    }
    case 5: {
      const uint32_t num = sentCount();
      uint32_t ids[TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM] = {};
      const cJSON *list = arrayMember(param, "IDs");
      const uint32_t n =
          zezeReadNumbers(list, ids, std::min<uint32_t>(num, TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM));
      const bool single = singleChannelDevice(getLoginInfo().m_dwDeviceType);
      for (uint32_t k = 0; k < n; ++k) {
        a.astOutputSwitch[k].dwOutputIndex = static_cast<int32_t>(ids[k] % 100);
        a.astOutputSwitch[k].dwChannel = single ? 1 : static_cast<int32_t>(ids[k] / 100);
      }
      a.udwOutputSwitchNum = heldCount(num, list, n, TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM);
      break;
    }
    case 1:
    case 2:
    case 7: zezeRead(param, kEnabledParam, a); break;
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
  tagTALVEXWeekPlan &plan = *pstWeekPlan;
  zezeRead(pJsWeekPlan, kWeekPlanHead, plan);
  const cJSON *days = arrayMember(pJsWeekPlan, "Days");
  const uint32_t dayCount = std::min<uint32_t>(arrayLength(days), TALVEX_WEEK_PLAN_MAX_DAY_NUM);
  forItems(days, dayCount, [&](const cJSON *e, uint32_t i) {
    tagTALVEXWeekPlanDay &d = plan.astDays[i];
    zezeRead(e, kDayHead, d);
    const cJSON *sections = arrayMember(e, "TimeSectionInfos");
    const uint32_t n =
        zezeReadArray(sections, kSection, d.astSections, TALVEX_WEEK_PLAN_MAX_SECTION_NUM);
    d.udwSectionNum = heldCount(d.udwSectionNum, sections, n, TALVEX_WEEK_PLAN_MAX_SECTION_NUM);
  });
  plan.udwDayNum = heldCount(plan.udwDayNum, days, dayCount, TALVEX_WEEK_PLAN_MAX_DAY_NUM);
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
    cJSON *item = zezeWrite(kStrategyType, s);
    createLinkageActionList(std::min<uint32_t>(s.udwActionNum, TALVEX_LINKAGE_MAX_ACTION_NUM),
                            s.astActions, zezeAddObject(item, "LinkageActions"));
    zezeAppend(pJsMonitorInfo, item);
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
  zezeAddNumber(pJsLinkageActionList, "Num", count);
  if (count == 0) return kZezeOk;
  cJSON *items = zezeAddArray(pJsLinkageActionList, "Actions");
  for (uint32_t i = 0; i < count; ++i) {
    const tagTALVEXLinkageAction &a = pstActions[i];
    cJSON *entry = nullptr;
    switch (a.udwActID) {
      case 0:
      case 3:
      case 6: entry = zezeWrite(kIDsAction, a); break;
      case 1:
      case 2:
      case 7: entry = zezeWrite(kEnabledAction, a); break;
      case 4: {
        if (a.udwPresetNum < 1 || a.udwPresetNum > TALVEX_LINKAGE_MAX_PRESET_NUM) {
          SDK_LOG(4, "Set PresetAct, udwNum : %u, MaxNum:%u", a.udwPresetNum,
                  static_cast<unsigned>(TALVEX_LINKAGE_MAX_PRESET_NUM));
          break;
        }
        entry = zezeWrite(kPresetAction, a);
        break;
      }
      case 5: {
        if (a.udwOutputSwitchNum < 1 ||
            a.udwOutputSwitchNum > TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM) {
          SDK_LOG(4, "Set OutputSwitchAct, udwNum : %u, MaxNum:%u", a.udwOutputSwitchNum,
                  static_cast<unsigned>(TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM));
          break;
        }
        // Each switch goes out as channel * 100 + output index, which may
        // pass the 32-bit range.
        int64_t ids[TALVEX_LINKAGE_MAX_OUTPUT_SWITCH_NUM] = {};
        for (uint32_t k = 0; k < a.udwOutputSwitchNum; ++k)
          ids[k] =
              int64_t{a.astOutputSwitch[k].dwChannel} * 100 + a.astOutputSwitch[k].dwOutputIndex;
        entry = zezeWrite(kAction, a);
        cJSON *param = zezeWrite(kSwitchParam, a);
        zezeAttach(param, "IDs", zezeWriteNumbers(ids, a.udwOutputSwitchNum));
        zezeAttach(entry, "ActParam", param);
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
      case 17: entry = zezeWrite(kAction, a); break;
      default: break;
    }
    zezeAppend(items, entry);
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
  zezeWriteFields(pJsWeekPlan, kWeekPlan, pstWeekPlan);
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
  zezeRead(pJsRuleInfo, kVehicleRuleHead, r);
  readVehicleMonitorRuleBody(pJsRuleInfo, r);
  return kZezeOk;
}

void CSmartZEZE::readVehicleMonitorRuleBody(const cJSON *pJsRuleInfo,
                                            tagTALVEXVehicleMonitorRuleInfo &r) {
  // Each list is read where its count allows; the count is then bounded by
  // the entries read, or by its array where the list went unread.
  zezeRead(pJsRuleInfo, kVehicleRuleBody, r);
  const cJSON *libs = arrayMember(pJsRuleInfo, "LibIDList");
  if (r.udwLibNum != 0 && libs != nullptr) {
    const uint32_t n = zezeReadNumbers(libs, r.audwLibIDList, TALVEX_MONITOR_MAX_LIB_NUM);
    r.udwLibNum = std::min(r.udwLibNum, n);
  }
  r.udwLibNum = std::min<uint32_t>(r.udwLibNum, TALVEX_MONITOR_MAX_LIB_NUM);
  const cJSON *vehicles = arrayMember(pJsRuleInfo, "VehicleInfoList");
  if (r.udwVehicleNum >= 1 && r.udwVehicleNum <= 32 && vehicles != nullptr)
    r.udwVehicleNum = zezeReadArray(vehicles, kVehicle, r.astVehicleInfoList, r.udwVehicleNum);
  r.udwVehicleNum = std::min<uint32_t>(r.udwVehicleNum, TALVEX_VEHICLE_MONITOR_MAX_VEHICLE_NUM);
  const cJSON *chls = arrayMember(pJsRuleInfo, "MonitorChlDList");
  if (r.udwChannelNum >= 1 && r.udwChannelNum <= TALVEX_VEHICLE_MONITOR_MAX_CHANNEL_NUM &&
      chls != nullptr)
    r.udwChannelNum = zezeReadNumbers(chls, r.audwChannelIDList, r.udwChannelNum);
  r.udwChannelNum = std::min<uint32_t>(r.udwChannelNum, TALVEX_VEHICLE_MONITOR_MAX_CHANNEL_NUM);
}

std::span<const ZezeNamedTable> zezeTablesOfSmartZezeMonitorCodec() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kFaceRule", &kFaceRule},
      {"kFaceRuleDevices", &kFaceRuleDevices},
      {"kPerson", &kPerson},
      {"kChannelCount", &kChannelCount},
      {"kVehicleRuleHead", &kVehicleRuleHead},
      {"kVehicleRuleBody", &kVehicleRuleBody},
      {"kVehicle", &kVehicle},
      {"kStrategyType", &kStrategyType},
      {"kStrategyActionNum", &kStrategyActionNum},
      {"kAction", &kAction},
      {"kSentCount", &kSentCount},
      {"kEnabledParam", &kEnabledParam},
      {"kPreset", &kPreset},
      {"kIDsParam", &kIDsParam},
      {"kIDsAction", &kIDsAction},
      {"kEnabledAction", &kEnabledAction},
      {"kPresetParam", &kPresetParam},
      {"kPresetAction", &kPresetAction},
      {"kSwitchParam", &kSwitchParam},
      {"kSection", &kSection},
      {"kDayHead", &kDayHead},
      {"kWeekPlanHead", &kWeekPlanHead},
      {"kDay", &kDay},
      {"kWeekPlan", &kWeekPlan},
  };
  return kAll;
}

}  // namespace ns_RirIRE
