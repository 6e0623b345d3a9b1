#pragma once
// What a device's push settings let through, as pure functions: the
// five-type and channel access masks, the conditions of the "SDK3"
// recorders' V30 log query, and the filter over the events a device
// returned. The engine reads the stored maps and cloud settings and hands
// them in.
//
// Type codes "0" other, "1" motion, "2" smart, "3" alarm input, "4" video
// loss; source code "0" the device itself, else the channel index.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"

namespace zqalarm {

// code -> on/off, as the settings screens store them (missing: off).
using PushMap = std::map<std::string, bool>;
using Condition = std::map<std::string, std::string>;  // "businessType", "operateType"

// -1 every type; else bit i for type code i (all five on answers -1).
int64_t fiveTypeAccess(const std::optional<PushMap> &types);
// -1 every source; else bit (code mod 64) per source on.
int64_t channelAccess(const std::optional<PushMap> &sources);
// A cloud setting's list ("all" or codes joined by ";") as a map; none for
// "all" or a missing setting.
std::optional<PushMap> pushMapFromCloudList(const std::optional<std::string> &list);

// Group -> "SDK3" recorder log sub-types (groups 1 to 4 and 257).
const std::map<int64_t, std::vector<int64_t>> &nvrSdk3FiveTypeMapOperateType();
std::vector<Condition> conditionsFullAccess();
std::vector<Condition> conditionsWithFiveTypeAccess(int64_t mask);
Condition conditionWithBusinessType(const std::string &businessType,
                                    const std::vector<int64_t> &operateTypes);
// For an "SDK3" recorder speaking ZEZE: full access when the mask is -1 or
// has "other alarms", else by group. Others get none.
std::vector<Condition> conditionsForDevice(bool isSdk3ZezeRecorder, int64_t fiveTypeMask);

// The events kept, in order. `group` gives an event's type group (0 to 4).
std::vector<std::shared_ptr<ZQAlarmEventBean>> filtrateAlarmEvents(
    const std::vector<std::shared_ptr<ZQAlarmEventBean>> &events, int64_t channelMask,
    int64_t fiveTypeMask, const std::function<int64_t(const ZQAlarmEventBean &)> &group);

}  // namespace zqalarm
