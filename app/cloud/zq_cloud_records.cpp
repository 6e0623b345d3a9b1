/*
 * Turns the raw text and JSON of cloud settings and replies into the forms callers use: lists from
 * separated text, a zone offset in hours and minutes, device records, and counts as text. Both
 * setValueForKey methods return false for a name they do not handle and true for the one they do,
 * even when its value is unusable. The last function compares usage figures with limits.
 */
#include "app/cloud/zq_cloud_records.h"

#include <cstdio>

namespace {

// Keeps empty parts: "1;;3" gives "1", "", "3", and an empty text gives one empty string, so the
// result always has an entry.
std::vector<std::string> split(const std::string &text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

bool contains(const std::string &text, const char *word) {
  return text.find(word) != std::string::npos;
}

// The integer value of a JSON number or numeric text, as the settings and
// replies give it; nothing for anything else.
std::optional<int64_t> integerOf(const nlohmann::json &v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return static_cast<int64_t>(v.get<double>());
  if (v.is_string()) {
    try {
      return std::stoll(v.get<std::string>());
    } catch (...) {
      // Text that stoll rejects, by form or range, reads 0; a numeric start is enough, so "12 a"
      // gives 12.
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> ZQAlarmSettingInfoBean::changeToAlarmType() const {
  if (contains(alarmTypeSet, "all")) return {"0", "1", "2", "3", "4"};
  return split(alarmTypeSet, ';');
}

std::vector<std::string> ZQAlarmSettingInfoBean::changeToChannelArray() const {
  return split(alarmChannelSet, ';');
}

std::vector<std::string> ZQAlarmSettingInfoBean::changeToWeekArray() const {
  if (contains(week, "all")) return {"1", "2", "3", "4", "5", "6", "7"};
  return split(week, ';');
}

std::vector<std::string> ZQAlarmSettingInfoBean::changeTimeSlotToArray() const {
  if (timeSlot.empty() || contains(timeSlot, "all")) return {"00:00", "23:59"};
  std::vector<std::string> out;
  // Flattens the ranges into one list of alternating start and end: "08:00,12:00;14:00,18:00"
  // gives four entries.
  for (const std::string &range : split(timeSlot, ';'))
    for (std::string &t : split(range, ',')) out.push_back(std::move(t));
  return out;
}

std::string ZQAlarmSettingInfoBean::changeTimeZone() const {
  // A sign, then one to four digits of minutes (a day has fewer than 10000).
  if (timeZone.size() < 2 || timeZone.size() > 5) return "";
  const char sign = timeZone[0];
  if (sign != '+' && sign != '-') return "";
  int minutes = 0;
  for (size_t i = 1; i < timeZone.size(); ++i) {
    const char c = timeZone[i];
    if (c < '0' || c > '9') return "";
    minutes = minutes * 10 + (c - '0');
  }
  // "+330" is 330 minutes and gives "+05:30"; the largest input, 9999, gives 166:39, which still
  // fits.
  char out[16];
  std::snprintf(out, sizeof out, "%c%02d:%02d", sign, minutes / 60, minutes % 60);
  return out;
}

bool ZQServicePageDevicesResultBean::setValueForKey(const std::string &name,
                                                    const nlohmann::json &v) {
  if (name != "serviceDeviceInfos") return false;
  if (!v.is_array()) return true;  // anything but a list leaves the page as it was
  // Cleared first so that a second list replaces the page instead of extending it.
  serviceDeviceInfos.clear();
  for (const auto &r :
       YYJSONHelper::objectsForModelClass(&yyRecordClass<ZQCloudDeviceInfoBean>(), v))
    if (auto d = std::dynamic_pointer_cast<ZQCloudDeviceInfoBean>(r))
      serviceDeviceInfos.push_back(std::move(d));
  return true;
}

bool ZQCloudDeviceCountsBean::setValueForKey(const std::string &name, const nlohmann::json &v) {
  if (name != "CountResult") return false;
  if (!v.is_object()) return true;
  auto text = [&](const char *key) {
    const auto it = v.find(key);
    const std::optional<int64_t> n = it == v.end() ? std::nullopt : integerOf(*it);
    // A missing or unreadable count becomes "0", so the fields always hold a number.
    return std::to_string(static_cast<int32_t>(n.value_or(0)));
  };
  maxSegQueryCounts = text("PageLimit");
  cloudDeviceCounts = text("TotalCount");
  satisfiedCount = text("SatisfiedCount");
  return true;
}

// True only when all three figures reach their limits, equality included: limits of 10, 4 and 600
// against 10, 5 and 599 give false. Absent limits, or any of the three keys missing or null, also
// give false.
bool zqCollectIsNeedCollect(const ZQCollectUserInfoBean &stats,
                            const std::optional<platform::Value::Dict> &limits) {
  if (!limits) return false;
  for (const char *key : {"tu", "pn", "rt"})
    if (limits->find(key) == limits->end() || limits->at(key).isNull()) return false;
  const ZQCollectUserInfoBean limit =
      ZQCollectUserInfoBean::collectUserInfoBeanWithDictionary(limits);
  auto i32 = [](int64_t v) { return static_cast<int32_t>(v); };
  return i32(stats.deviceCounts) >= i32(limit.deviceCounts) &&
         i32(stats.maxLiveCounts) >= i32(limit.maxLiveCounts) &&
         i32(stats.operationDuration) >= i32(limit.operationDuration);
}
