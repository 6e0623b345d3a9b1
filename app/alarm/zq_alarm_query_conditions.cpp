// Placeholder bodies until the query conditions land.
#include "app/alarm/zq_alarm_query_conditions.h"

#include "app/alarm/zq_alarm_events_manager.h"

namespace zqalarm {
int64_t fiveTypeAccess(const std::optional<PushMap> &) { return -1; }
int64_t channelAccess(const std::optional<PushMap> &) { return -1; }
std::optional<PushMap> pushMapFromCloudList(const std::optional<std::string> &) {
  return std::nullopt;
}
const std::map<int64_t, std::vector<int64_t>> &nvrSdk3FiveTypeMapOperateType() {
  static const std::map<int64_t, std::vector<int64_t>> table;
  return table;
}
std::vector<Condition> conditionsFullAccess() { return {}; }
std::vector<Condition> conditionsWithFiveTypeAccess(int64_t) { return {}; }
Condition conditionWithBusinessType(const std::string &, const std::vector<int64_t> &) {
  return {};
}
std::vector<Condition> conditionsForDevice(bool, int64_t) { return {}; }
std::vector<std::shared_ptr<ZQAlarmEventBean>> filtrateAlarmEvents(
    const std::vector<std::shared_ptr<ZQAlarmEventBean>> &events, int64_t, int64_t,
    const std::function<int64_t(const ZQAlarmEventBean &)> &) {
  return events;
}
}  // namespace zqalarm

int64_t ZQAlarmEventsManager::makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(
    const ZQDeviceInfoBean &) const {
  return -1;
}
int64_t ZQAlarmEventsManager::makeAlarmSubTypeAdvancedChlAccessWithDevInfo(
    const ZQDeviceInfoBean &) const {
  return -1;
}
std::vector<std::map<std::string, std::string>>
ZQAlarmEventsManager::makeQueryAlarmEventTypeConditionsWithDevInfo(const ZQDeviceInfoBean &) const {
  return {};
}
ZQAlarmEventsManager::Events ZQAlarmEventsManager::filtrateAlarmEvents(const Events &events,
                                                                       const ZQDeviceInfoBean &,
                                                                       bool) const {
  return events;
}
