// What a device's push settings let through: the pure functions, and the
// engine's wrappers that read a LAN device's stored maps or a cloud device's
// cached cloud setting.
#include "app/alarm/zq_alarm_query_conditions.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "app/alarm/zq_alarm_engine_calls.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/alarm/zq_alarm_setting_dao.h"
#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_app_storage.h"

namespace zqalarm {

namespace {

constexpr int kTypeCodes = 5;
// Sub-types per V30 condition: the device takes no longer lists.
constexpr std::size_t kOperateTypesPerCondition = 16;

// A decimal code, or false for anything else (a stored map may hold junk).
bool parseSourceCode(const std::string &text, int64_t &out) {
  if (text.empty() || text.size() > 18) return false;
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  out = n;
  return true;
}

int64_t pushCodeBit(int64_t index) {
  const int64_t i = ((index % 64) + 64) % 64;
  return static_cast<int64_t>(uint64_t{1} << i);
}

}  // namespace

int64_t fiveTypeAccess(const std::optional<PushMap> &types) {
  if (!types) return -1;
  int64_t mask = 0;
  for (int i = 0; i < kTypeCodes; ++i) {
    auto it = types->find(std::to_string(i));
    if (it != types->end() && it->second) mask |= pushCodeBit(i);
  }
  return mask == (1 << kTypeCodes) - 1 ? -1 : mask;
}

int64_t channelAccess(const std::optional<PushMap> &sources) {
  if (!sources) return -1;
  int64_t mask = 0;
  for (const auto &[code, on] : *sources) {
    int64_t n = 0;
    if (on && parseSourceCode(code, n)) mask |= pushCodeBit(n);
  }
  return mask;
}

std::optional<PushMap> pushMapFromCloudList(const std::optional<std::string> &list) {
  if (!list || list->find("all") != std::string::npos) return std::nullopt;
  PushMap map;
  std::size_t start = 0;
  while (start <= list->size()) {
    std::size_t end = list->find(';', start);
    if (end == std::string::npos) end = list->size();
    if (end > start) map[list->substr(start, end - start)] = true;
    start = end + 1;
  }
  return map;
}

const std::map<int64_t, std::vector<int64_t>> &nvrSdk3FiveTypeMapOperateType() {
  static const std::map<int64_t, std::vector<int64_t>> table = {
      {1, {350, 351}}, {2, {375, 376, 360, 361, 362, 363, 364, 366, 367, 368, 369, 370, 373, 374}},
      {3, {356, 357}}, {4, {352, 353, 354, 355}},
      {257, {257}},
  };
  return table;
}

Condition conditionWithBusinessType(const std::string &businessType,
                                    const std::vector<int64_t> &operateTypes) {
  std::string joined;
  for (std::size_t i = 0; i < operateTypes.size(); ++i) {
    if (i) joined += ",";
    joined += std::to_string(operateTypes[i]);
  }
  return {{"businessType", businessType}, {"operateType", joined}};
}

std::vector<Condition> conditionsFullAccess() {
  return {conditionWithBusinessType("Alarm", {257}), conditionWithBusinessType("Alert", {257})};
}

std::vector<Condition> conditionsWithFiveTypeAccess(int64_t mask) {
  const auto &table = nvrSdk3FiveTypeMapOperateType();
  std::vector<int64_t> all;
  for (int i = 0; i < kTypeCodes; ++i) {
    if (!(mask & pushCodeBit(i))) continue;
    auto it = table.find(i);
    if (it != table.end()) all.insert(all.end(), it->second.begin(), it->second.end());
  }
  if (all.size() <= kOperateTypesPerCondition) return {conditionWithBusinessType("Alarm", all)};
  std::vector<Condition> out;
  for (std::size_t at = 0; at < all.size(); at += kOperateTypesPerCondition) {
    const std::size_t end = std::min(all.size(), at + kOperateTypesPerCondition);
    out.push_back(conditionWithBusinessType(
        "Alarm", std::vector<int64_t>(all.begin() + static_cast<std::ptrdiff_t>(at),
                                      all.begin() + static_cast<std::ptrdiff_t>(end))));
  }
  return out;
}

std::vector<Condition> conditionsForDevice(bool isSdk3ZezeRecorder, int64_t fiveTypeMask) {
  if (!isSdk3ZezeRecorder) return {};
  if (fiveTypeMask == -1 || (fiveTypeMask & 1)) return conditionsFullAccess();
  return conditionsWithFiveTypeAccess(fiveTypeMask);
}

std::vector<std::shared_ptr<ZQAlarmEventBean>> filtrateAlarmEvents(
    const std::vector<std::shared_ptr<ZQAlarmEventBean>> &events, int64_t channelMask,
    int64_t fiveTypeMask, const std::function<int64_t(const ZQAlarmEventBean &)> &group) {
  if (channelMask == -1 && fiveTypeMask == -1) return events;
  std::vector<std::shared_ptr<ZQAlarmEventBean>> out;
  for (const auto &e : events) {
    if (!e) continue;
    if (channelMask != -1 && !(channelMask & pushCodeBit(e->channelIndex))) continue;
    if (fiveTypeMask != -1) {
      const int64_t g = group ? group(*e) : 0;
      if (g < 0 || g >= kTypeCodes || !(fiveTypeMask & pushCodeBit(g))) continue;
    }
    out.push_back(e);
  }
  return out;
}

}  // namespace zqalarm

namespace {

// A stored map of code -> boolean (anything else: none).
std::optional<zqalarm::PushMap> pushMapOfValue(const platform::Value &v) {
  const auto *d = v.dict();
  if (!d) return std::nullopt;
  zqalarm::PushMap map;
  for (const auto &[code, on] : *d) map[code] = on.asBool();
  return map;
}

std::optional<zqalarm::PushMap> pushMapOfDict(const std::optional<platform::Value::Dict> &d) {
  if (!d) return std::nullopt;
  return pushMapOfValue(platform::Value(*d));
}

}  // namespace

int64_t ZQAlarmEventsManager::makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(
    const ZQDeviceInfoBean &device) const {
  if (device.isLocalDevice())
    return zqalarm::fiveTypeAccess(
        pushMapOfValue(calls_.storage().readPushTypeByDeviceId(device.deviceId())));
  if (device.isCloudDevice()) {
    auto cloud = device.cloudDeviceInfo();
    auto setting = zqAlarmSettingDaoOf(calls_).getCloudDeviceAlarmSettingInfoBeanWithSerialNumber(
        cloud ? cloud->serialNumber : std::string());
    if (!setting) return -1;
    return zqalarm::fiveTypeAccess(zqalarm::pushMapFromCloudList(setting->alarmTypeSet));
  }
  log("[QueryAlarm][makeAdvancedFiveType][Failed][unknow dev type]");
  return -1;
}

int64_t ZQAlarmEventsManager::makeAlarmSubTypeAdvancedChlAccessWithDevInfo(
    const ZQDeviceInfoBean &device) const {
  if (device.isLocalDevice())
    return zqalarm::channelAccess(pushMapOfDict(
        calls_.storage().readChannelAndDevicePushDictionaryByDeviceId(device.deviceId())));
  if (device.isCloudDevice()) {
    auto cloud = device.cloudDeviceInfo();
    auto setting = zqAlarmSettingDaoOf(calls_).getCloudDeviceAlarmSettingInfoBeanWithSerialNumber(
        cloud ? cloud->serialNumber : std::string());
    if (!setting) return -1;
    return zqalarm::channelAccess(zqalarm::pushMapFromCloudList(setting->alarmChannelSet));
  }
  log("[QueryAlarm][makeAdvancedChl][Failed][unknow dev type]");
  return -1;
}

std::vector<std::map<std::string, std::string>>
ZQAlarmEventsManager::makeQueryAlarmEventTypeConditionsWithDevInfo(
    const ZQDeviceInfoBean &device) const {
  const bool sdk3ZezeRecorder =
      device.sdkKind() == ZQDeviceKind::SDK3 && device.DVRType() == 1 && device.isSupportZEZE();
  if (!sdk3ZezeRecorder) return {};
  return zqalarm::conditionsForDevice(true,
                                      makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(device));
}

ZQAlarmEventsManager::Events ZQAlarmEventsManager::filtrateAlarmEvents(
    const Events &events, const ZQDeviceInfoBean &device, bool needFiveType) const {
  const int64_t channelMask = makeAlarmSubTypeAdvancedChlAccessWithDevInfo(device);
  const int64_t fiveTypeMask =
      needFiveType ? makeAlarmSubTypeAdvancedFiveTypeAccessWithDevInfo(device) : -1;
  const int32_t dvrType = device.DVRType();
  return zqalarm::filtrateAlarmEvents(
      events, channelMask, fiveTypeMask, [dvrType](const ZQAlarmEventBean &e) -> int64_t {
        const long table =
            app::ZQCodeManager::getAlarmEventTypeWithDeviceType(dvrType, e.sdkType, e.isCloudAlarm);
        return app::ZQCodeManager::alarmEventTypeBySubCode(e.subType, table);
      });
}
