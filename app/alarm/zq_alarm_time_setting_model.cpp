/*
 * Keeps the editable state of one device's alarm settings in memory: which sources raise alarms,
 * which alarm types, the zone, one or two daily windows and the weekdays. The load methods fill
 * that state from the inputs, taking defaults for a first setting, local storage for a local
 * device, or the cloud record otherwise. Edits then change only the state, and a save turns it
 * into stored dictionaries or one cloud request. Row numbers, string codes and minutes since
 * midnight are converted by small helpers that loading, editing and saving share. All outside
 * effects go through the injected services and the caller's routes, so a load must come before
 * edits or saves.
 */
#include "app/alarm/zq_alarm_time_setting_model.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/system/qmtk_network_util.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"

namespace {

// These must stay readable by changeTime(), which gives 0 and 1439 for them. "24:00" would be
// refused, so the day ends at 23:59.
const char *const kFullDayStart = "00:00";
const char *const kFullDayEnd = "23:59";

// A whole decimal number, or nullopt.
std::optional<int64_t> zqTimeSettingNumber(const std::string &text) {
  // The nine-digit limit keeps the sum below far from overflow, and empty text is refused instead
  // of read as 0. Signs and spaces fail the digit test.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The offset is in seconds east of UTC and includes daylight saving in force at this moment, so
// the same phone can give two values over a year.
int64_t zqPhoneOffsetNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

}  // namespace

ZQAlarmTimeSettingServices ZQAlarmTimeSettingServices::app() {
  ZQAlarmTimeSettingServices s;
  s.channelInfoListByDeviceId = [](const std::string &id) {
    return ZQChannelInfoManger::sharedInstance().channelInfoListByDeviceId(id);
  };
  s.storage = []() -> ZQAppStorage & { return ZQPublicUtil::storage(); };
  s.phoneOffsetSeconds = zqPhoneOffsetNow;
  s.networkStatus = [] { return static_cast<int64_t>(QMTKNetworkUtil::currentNetworkStatus()); };
  // Both reply handlers shrink to one bool, and the response itself is dropped. This is why the
  // callers can only report a failure of unknown cause.
  s.post = [](const ZQAlarmCloudSettingFields &f, std::function<void(bool)> done) {
    zqcloud::ZQHttpApi::postAlarmSettingWithSerialNumber(
        f.sn, f.at, f.ac, f.tz, f.tb, f.wk, [done](const QMTKHttpResponse &) { done(false); },
        [done](const QMTKHttpResponse &) { done(true); });
  };
  s.runInBackground = [](Task t) { platform::DispatchQueue::global()->async(std::move(t)); };
  return s;
}

ZQAlarmTimeSettingModel::ZQAlarmTimeSettingModel(ZQAlarmTimeSettingServices services,
                                                 ZQAlarmTimeSettingInputs inputs)
    : services_(std::move(services)), inputs_(std::move(inputs)) {}

// ------------------------------------------------------------ texts

int ZQAlarmTimeSettingModel::changeTime(const std::string &text) {
  // Only the exact five-character form passes: "08:30" gives 510, while "8:30" and "24:00" give
  // -1. Callers use a negative result as their test for unreadable text.
  if (text.size() != 5 || text[2] != ':') return -1;
  const auto hours = zqTimeSettingNumber(text.substr(0, 2));
  const auto minutes = zqTimeSettingNumber(text.substr(3, 2));
  if (!hours || !minutes || *hours > 23 || *minutes > 59) return -1;
  return static_cast<int>(*hours * 60 + *minutes);
}

std::string ZQAlarmTimeSettingModel::changeToHourFromSecondTime(int64_t seconds) {
  // The sign is taken before dividing, since an offset under an hour would lose it: -1800 has zero
  // whole hours yet must read "-00:30". Likewise 19800 gives "+05:30". Leftover seconds are
  // dropped.
  const char sign = seconds < 0 ? '-' : '+';
  const int64_t a = seconds < 0 ? -seconds : seconds;
  char out[24];
  std::snprintf(out, sizeof out, "%c%02lld:%02lld", sign, static_cast<long long>(a / 3600),
                static_cast<long long>(a % 3600 / 60));
  return out;
}

// Turns the shown form into a sign and total minutes: "+08:00" becomes "+480" and "-03:30" becomes
// "-210". The sign is copied as text, so "+00:00" gives "+0". Unreadable text gives an empty
// string.
std::string ZQAlarmTimeSettingModel::zoneForCloud(const std::string &zoneText) {
  if (zoneText.size() != 6 || (zoneText[0] != '+' && zoneText[0] != '-')) return "";
  const int minutes = changeTime(zoneText.substr(1));
  if (minutes < 0) return "";
  return zoneText.substr(0, 1) + std::to_string(minutes);
}

// Windows that only touch do not overlap, because both comparisons are strict: 08:00–12:00 and
// 12:00–18:00 compare 720 < 720 and give false. Both windows must hold readable times, as -1 would
// be compared like a real minute.
bool ZQAlarmTimeSettingModel::isDoubleTime(const ZQAlarmTimeWindow &a, const ZQAlarmTimeWindow &b) {
  return changeTime(b.start) < changeTime(a.end) && changeTime(a.start) < changeTime(b.end);
}

// An empty list gives an empty string, which cloudFields() relies on to detect that nothing was
// chosen.
std::string ZQAlarmTimeSettingModel::join(const std::vector<std::string> &items, char separator) {
  std::string out;
  for (const std::string &item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// ------------------------------------------------------------ loading

std::string ZQAlarmTimeSettingModel::codeOfRow(size_t row) const {
  // The device itself has code "0" and a channel has its own index as text. The select-all row, a
  // channel without details and a row out of range give an empty code.
  if (row >= channelList.size()) return "";
  const Source &s = channelList[row];
  if (s.kind == Source::DeviceRow) return "0";
  if (s.kind == Source::ChannelRow && s.channel && s.channel->channelDetailInfo())
    return std::to_string(s.channel->channelDetailInfo()->channelIndex());
  return "";
}

// Rows 0 to 3 map to codes "1" to "4", and the last row maps to "0". Loading and switching both go
// through here, so the mapping must change in this one place.
std::string ZQAlarmTimeSettingModel::typeCodeOfRow(int row) {
  return row == 4 ? "0" : std::to_string(row + 1);
}

const std::vector<std::string> &ZQAlarmTimeSettingModel::typeNameKeys() {
  // The position in this list is the row that typeCodeOfRow() takes, so reordering the names would
  // put them beside the wrong switches. The loops over five rows and the range check in
  // changeSwitchStatus() depend on the count.
  static const std::vector<std::string> names = {"运动检测告警", "智能告警", "开关量告警",
                                                 "视频丢失告警（包含遮挡）", "其他告警"};
  return names;
}

void ZQAlarmTimeSettingModel::checkCodeRows(const std::string &code, bool on) {
  if (code == "0") {
    if (channelSelectStateList.size() > 1) channelSelectStateList[1] = on;
    return;
  }
  // Parsing and printing again drops leading zeros, so a stored "03" still finds the channel with
  // code "3". A code that is not a number, or has no row, changes nothing.
  const auto index = zqTimeSettingNumber(code);
  if (!index) return;
  for (size_t row = 2; row < channelList.size(); ++row)
    if (codeOfRow(row) == std::to_string(*index)) channelSelectStateList[row] = on;
}

// Row 0 is derived: it is on only when every row after it is on. Call this after changing other
// rows, or the select-all mark goes stale. A list with no row after the first counts as off.
void ZQAlarmTimeSettingModel::syncSelectAll() {
  bool all = channelSelectStateList.size() > 1;
  for (size_t row = 1; row < channelSelectStateList.size(); ++row)
    all = all && channelSelectStateList[row];
  if (!channelSelectStateList.empty()) channelSelectStateList[0] = all;
}

void ZQAlarmTimeSettingModel::loadChannelData() {
  const Device &device = inputs_.deviceBean;
  // Row 0 is select-all, row 1 the device, and channels start at row 2. Loops elsewhere start at 1
  // or 2 because of this layout. Channels are listed only for DVRType 1, and null ones are
  // skipped.
  channelList = {Source{Source::Text, "全选", nullptr}, Source{Source::DeviceRow, "", nullptr}};
  if (device && device->DVRType() == 1 && services_.channelInfoListByDeviceId)
    for (const Channel &c : services_.channelInfoListByDeviceId(device->deviceId()))
      if (c) channelList.push_back(Source{Source::ChannelRow, "", c});
  // The state list must have the same length as the row list, since both are indexed by the same
  // row without further checks.
  channelSelectStateList.assign(channelList.size(), false);
  channelData.clear();

  if (inputs_.isFirstSetting) {
    channelData.push_back("0");
    // With DVRType 1 and channels 1 and 2, every row is marked and the codes become "0", "1", "2".
    // With DVRType 0 or no device, only the device row is marked.
    if (device && device->DVRType() != 0) {
      for (size_t row = 1; row < channelList.size(); ++row) {
        channelSelectStateList[row] = true;
        if (row >= 2) channelData.push_back(codeOfRow(row));
      }
    } else {
      channelSelectStateList[1] = true;
    }
  } else if (inputs_.isLocalDevice) {
    const auto stored =
        device ? storage().readChannelAndDevicePushDictionaryByDeviceId(device->deviceId())
               : std::nullopt;
    // With nothing stored, every row stays off. Codes stored as off reach their rows but stay out
    // of channelData, which lists chosen codes only.
    if (stored)
      for (const auto &[code, value] : *stored) {
        const bool on = value.asBool();
        checkCodeRows(code, on);
        if (on) channelData.push_back(code);
      }
  } else if (const auto &record = inputs_.deviceSettingInfo) {
    // "all" is expanded into the device and the channels listed now, so a later save sends their
    // codes one by one and not the word "all".
    if (record->alarmChannelSet.find("all") != std::string::npos) {
      channelData.push_back("0");
      for (size_t row = 2; row < channelList.size(); ++row) channelData.push_back(codeOfRow(row));
    } else {
      channelData = record->changeToChannelArray();
    }
    for (const std::string &code : channelData) checkCodeRows(code, true);
  }
  // The branches above set rows directly and leave row 0 alone, so it is worked out once here at
  // the end.
  syncSelectAll();
}

void ZQAlarmTimeSettingModel::fullDayWindow() {
  windows = {ZQAlarmTimeWindow{"1", kFullDayStart, kFullDayEnd}};
}

void ZQAlarmTimeSettingModel::loadTimeSettingData() {
  zone.clear();
  windows.clear();
  weekdays.clear();
  // A local device has no zone, windows or weekdays: saveLocal() stores none of them, and the zone
  // warning is skipped for it.
  if (inputs_.isLocalDevice) return;
  const auto &record = inputs_.deviceSettingInfo;
  if (inputs_.isFirstSetting || !record) {
    zone = currentZone();
    fullDayWindow();
    weekdays = {"1", "2", "3", "4", "5", "6", "7"};
    return;
  }
  // A record without a usable zone shows (and would save) the phone's.
  zone = record->changeTimeZone();
  if (zone.empty()) zone = currentZone();
  std::vector<std::string> times = record->changeTimeSlotToArray();
  // Times must come in pairs and each must be readable. Three times such as 08:00, 12:00, 14:00
  // fail the even count, and the whole set is replaced by the full day.
  const bool usable = times.size() >= 2 && times.size() % 2 == 0 &&
                      std::all_of(times.begin(), times.end(),
                                  [](const std::string &t) { return changeTime(t) >= 0; });
  if (!usable) {
    // Unpaired or unreadable times: nothing sound to show but the full day.
    fullDayWindow();
  } else {
    // Neighbours swap only when the later is strictly smaller: equal times
    // keep their order.
    std::stable_sort(times.begin(), times.end(), [](const std::string &a, const std::string &b) {
      // All times are sorted as one list and then paired by neighbours, so 14:00, 18:00, 08:00,
      // 12:00 becomes the windows 08:00–12:00 and 14:00–18:00.
      return changeTime(a) < changeTime(b);
    });
    windows = {ZQAlarmTimeWindow{"1", times[0], times[1]}};
    // Two windows are the limit the editing methods work with, so times after the fourth are not
    // taken over.
    if (times.size() > 2) windows.push_back(ZQAlarmTimeWindow{"2", times[2], times[3]});
  }
  weekdays = record->changeToWeekArray();
}

void ZQAlarmTimeSettingModel::loadTypeData() {
  typeData.clear();
  const auto &record = inputs_.deviceSettingInfo;
  const std::string id = inputs_.deviceBean ? inputs_.deviceBean->deviceId() : "";
  auto allOn = [this] {
    for (int row = 0; row < 5; ++row) typeData[typeCodeOfRow(row)] = true;
  };
  if (inputs_.isLocalDevice && inputs_.isFirstSetting) {
    // A first setting for a local device is stored while loading, before any save, so its types
    // exist in storage even if the user leaves without saving.
    allOn();
    platform::Value::Dict stored;
    for (const auto &[code, on] : typeData) stored[code] = platform::Value(on);
    storage().writePushType(platform::Value(stored), id);
  } else if (inputs_.isLocalDevice) {
    const platform::Value stored = storage().readPushTypeByDeviceId(id);
    if (const auto *d = stored.dict())
      for (const auto &[code, on] : *d) typeData[code] = on.asBool();
  } else if (inputs_.isFirstSetting || !record) {
    allOn();
  } else {
    // All five codes are entered as off first, so the record's codes only need to turn entries on
    // and an unlisted type still has an entry.
    for (int row = 0; row < 5; ++row) typeData[typeCodeOfRow(row)] = false;
    for (const std::string &code : record->changeToAlarmType()) typeData[code] = true;
  }
}

// ------------------------------------------------------------ edits

bool ZQAlarmTimeSettingModel::selectChannel(size_t row) {
  // Row 0 is refused because selectAllChannel() handles it. The result is not success: it tells
  // whether the select-all mark changed, so false also comes back for an ordinary toggle that
  // leaves row 0 as it was.
  if (row == 0 || row >= channelList.size()) return false;
  const bool on = !channelSelectStateList[row];
  channelSelectStateList[row] = on;
  const std::string code = codeOfRow(row);
  auto it = std::find(channelData.begin(), channelData.end(), code);
  // The code is looked up first so that it is not added twice, for instance when loading already
  // put it there.
  if (on && it == channelData.end()) channelData.push_back(code);
  if (!on && it != channelData.end()) channelData.erase(it);
  const bool before = channelSelectStateList[0];
  syncSelectAll();
  return before != channelSelectStateList[0];
}

void ZQAlarmTimeSettingModel::selectAllChannel() {
  if (channelSelectStateList.empty()) return;
  // The new state is the opposite of row 0, which is off as soon as one row is off. From a partial
  // choice the first press therefore selects everything, and the next clears it.
  const bool on = !channelSelectStateList[0];
  std::fill(channelSelectStateList.begin(), channelSelectStateList.end(), on);
  channelData.clear();
  if (!on) return;
  channelData.push_back("0");
  for (size_t row = 2; row < channelList.size(); ++row) channelData.push_back(codeOfRow(row));
}

bool ZQAlarmTimeSettingModel::isWeekdayChosen(int row) const {
  return std::find(weekdays.begin(), weekdays.end(), std::to_string(row + 1)) != weekdays.end();
}

// A chosen day goes to the end, so the order is that of the taps: from "1", "2", switching the
// first day off and on gives "2", "1", and cloudFields() sends it as "2;1".
void ZQAlarmTimeSettingModel::settingWeek(int row) {
  if (row < 0 || row > 6) return;
  const std::string code = std::to_string(row + 1);
  auto it = std::find(weekdays.begin(), weekdays.end(), code);
  if (it == weekdays.end())
    weekdays.push_back(code);
  else
    weekdays.erase(it);
}

void ZQAlarmTimeSettingModel::changeSwitchStatus(int row) {
  if (row < 0 || row > 4) return;
  // A missing entry is created as off by the map access, so the first flip of a type that was
  // never stored turns it on.
  bool &on = typeData[typeCodeOfRow(row)];
  on = !on;
}

bool ZQAlarmTimeSettingModel::setWindowTime(size_t index, bool start, const std::string &time) {
  if (index >= windows.size() || changeTime(time) < 0) return false;
  // The change is tried on a copy, so a refused time leaves the window as it was.
  ZQAlarmTimeWindow copy = windows[index];
  (start ? copy.start : copy.end) = time;
  if (changeTime(copy.start) >= changeTime(copy.end)) return false;
  // With exactly two windows, 1 - index is the other one. Moving the end of 08:00–12:00 to 14:00
  // beside 13:00–18:00 is refused, as 780 < 840 and 480 < 1080.
  if (windows.size() == 2 && isDoubleTime(copy, windows[1 - index])) return false;
  windows[index] = copy;
  return true;
}

// Proposes the free part of the day: after 08:00–18:00 it gives 18:00–23:59, and for 10:00–23:59
// it gives 00:00–10:00. A full day leaves no room, so both times are 00:00, which addWindow()
// refuses until they are changed.
std::pair<std::string, std::string> ZQAlarmTimeSettingModel::addWindowPreset() const {
  if (windows.empty()) return {kFullDayStart, kFullDayStart};
  const ZQAlarmTimeWindow &w = windows[0];
  if (w.start == kFullDayStart && w.end == kFullDayEnd) return {kFullDayStart, kFullDayStart};
  if (changeTime(w.end) < changeTime(kFullDayEnd)) return {w.end, kFullDayEnd};
  return {kFullDayStart, w.start};
}

bool ZQAlarmTimeSettingModel::addWindow(const std::string &start, const std::string &end) {
  if (windows.size() != 1) return false;
  const int s = changeTime(start), e = changeTime(end);
  if (s < 0 || e < 0 || s >= e) return false;
  ZQAlarmTimeWindow added{"", start, end};
  if (isDoubleTime(windows[0], added)) return false;
  // The windows do not overlap here, so starting before the old end means lying wholly before it.
  // Adding 08:00–10:00 to 10:00–12:00 compares 480 < 720 and goes first, which keeps the list in
  // time order. The old window is renumbered before the insert moves it to index 1.
  if (s < changeTime(windows[0].end)) {
    windows[0].number = "2";
    added.number = "1";
    windows.insert(windows.begin(), added);
  } else {
    added.number = "2";
    windows.push_back(added);
  }
  return true;
}

void ZQAlarmTimeSettingModel::deleteWindow(size_t index) {
  // The last window stays: a device always has one.
  if (windows.size() < 2 || index >= windows.size()) return;
  windows.erase(windows.begin() + static_cast<long>(index));
}

// ------------------------------------------------------------ the zone

std::string ZQAlarmTimeSettingModel::currentZone() const {
  // The offset is asked for on each call, so a zone change on the phone is noticed while the
  // settings are open. Without that service the result is "+00:00".
  return changeToHourFromSecondTime(services_.phoneOffsetSeconds ? services_.phoneOffsetSeconds()
                                                                 : 0);
}

bool ZQAlarmTimeSettingModel::isNeedWarnningSectionChange() const {
  if (inputs_.isLocalDevice) return false;
  const std::string c = currentZone();
  // The warning is silenced only for the zone it was dismissed in. If "+08:00" was stored and the
  // phone now reads "+09:00", the stored zone no longer matches and the comparison below decides
  // again.
  platform::Defaults &defaults = storage().defaults();
  if (defaults.stringFor(kLastZoneKey).value_or("") == c && defaults.boolFor(kNoWarnningFlagKey))
    return false;
  return zone != c;
}

void ZQAlarmTimeSettingModel::warningCancelled(bool tick) {
  noWarnningAgain = tick;
  platform::Defaults &defaults = storage().defaults();
  // Without the tick the stored zone may stay, because the check needs both the zone and the flag,
  // and the flag is written as off.
  if (tick) defaults.set(kLastZoneKey, platform::Value(currentZone()));
  defaults.set(kNoWarnningFlagKey, platform::Value(tick));
}

void ZQAlarmTimeSettingModel::switchZone(bool tick, const Routes &routes) {
  noWarnningAgain = tick;
  const std::string c = currentZone();
  ZQAlarmCloudSettingFields fields;
  if (const auto cloud = inputs_.deviceBean ? inputs_.deviceBean->cloudDeviceInfo() : nullptr)
    fields.sn = cloud->serialNumber;
  fields.tz = zoneForCloud(c);
  // Only the zone goes: the cloud reads "all" for the rest until a save.
  if (services_.post) {
    // The reply may come after this model is gone, so the callback holds copies and does not
    // capture the model. The storage behind storageOf must still exist then.
    auto storageOf = services_.storage;
    auto warn = routes.warn;
    services_.post(fields, [storageOf, warn, tick, c](bool ok) {
      if (!ok) {
        if (warn) warn("操作失败，原因未知");
        return;
      }
      // The reload mark and the warning choice are stored only after the cloud accepted the zone.
      platform::Defaults &defaults = storageOf().defaults();
      defaults.set(kNeedLoadKey, platform::Value(true));
      if (tick) defaults.set(kLastZoneKey, platform::Value(c));
      defaults.set(kNoWarnningFlagKey, platform::Value(tick));
    });
  }
  // These run without waiting for the reply. With the zone equal to the phone's, the section
  // warning is no longer needed. Weekdays, sources and types keep their values.
  zone = c;
  fullDayWindow();
}

// ------------------------------------------------------------ saving

void ZQAlarmTimeSettingModel::saveLocal(const Routes &routes) {
  // Off rows are stored too, as false, so the dictionary holds a state for the device and each
  // coded channel. Row 0 is skipped because it is derived on loading.
  platform::Value::Dict sources;
  for (size_t row = 1; row < channelList.size(); ++row)
    sources[codeOfRow(row)] = platform::Value(bool(channelSelectStateList[row]));
  if (channelData.empty()) {
    if (routes.warn) routes.warn("请至少选择一个告警通道");
    return;
  }
  const std::string id = inputs_.deviceBean ? inputs_.deviceBean->deviceId() : "";
  // One dictionary holds the sources of all devices, so it is read whole, this device's entry is
  // replaced, and it is written back. Writing only this entry would drop the others.
  platform::Value::Dict all =
      storage().readChannelAndDevicePushDictionary().value_or(platform::Value::Dict{});
  all[id] = platform::Value(sources);
  storage().writeChannelAndDevicePushDictionary(all);
  const bool anyType =
      std::any_of(typeData.begin(), typeData.end(), [](const auto &entry) { return entry.second; });
  if (!anyType) {
    // The sources just stored stay stored.
    if (routes.warn) routes.warn("请至少选择一种告警类型");
    return;
  }
  platform::Value::Dict types;
  for (const auto &[code, on] : typeData) types[code] = platform::Value(on);
  storage().writePushType(platform::Value(types), id);
  if (routes.pop) routes.pop();
}

std::optional<ZQAlarmCloudSettingFields> ZQAlarmTimeSettingModel::cloudFields(
    std::string *refusal) const {
  // The first failed check decides the message, in the order channels, days, types. The caller may
  // pass null when it needs no text.
  auto refuse = [refusal](const char *text) {
    if (refusal) *refusal = text;
    return std::nullopt;
  };
  ZQAlarmCloudSettingFields f;
  f.ac = join(channelData, ';');
  if (f.ac.empty()) return refuse("请至少选择一个告警通道");
  f.wk = join(weekdays, ';');
  if (f.wk.empty()) return refuse("请至少选择一天");
  std::vector<std::string> on;
  for (const auto &[code, isOn] : typeData)
    if (isOn) on.push_back(code);
  f.at = join(on, ';');
  if (f.at.empty()) return refuse("请至少选择一种告警类型");
  f.tz = zoneForCloud(zone);
  std::vector<std::string> slots;
  for (const ZQAlarmTimeWindow &w : windows) slots.push_back(w.start + "," + w.end);
  // A comma splits start from end and a semicolon splits windows, as in "08:00,12:00;14:00,18:00".
  f.tb = join(slots, ';');
  if (const auto cloud = inputs_.deviceBean ? inputs_.deviceBean->cloudDeviceInfo() : nullptr)
    f.sn = cloud->serialNumber;
  return f;
}

void ZQAlarmTimeSettingModel::saveCloud(const Routes &routes) {
  std::string refusal;
  const auto fields = cloudFields(&refusal);
  if (!fields) {
    if (routes.warn) routes.warn(refusal);
    return;
  }
  // Status 0 is treated as no network. This check and the refusals come before the loading sign,
  // so those early returns have nothing to dismiss.
  if (services_.networkStatus && services_.networkStatus() == 0) {
    if (routes.toast) routes.toast("网络不可用，请检查网络设置");
    return;
  }
  if (routes.showLoading) routes.showLoading();
  auto storageOf = services_.storage;
  auto post = services_.post;
  // The tick and the zone are copied now, so the reply stores what held when the user saved, even
  // if the phone's zone changes meanwhile or the model is gone.
  const bool remember = noWarnningAgain;
  const std::string current = currentZone();
  auto done = [storageOf, routes, remember, current](bool ok) {
    // The loading sign goes first for both outcomes, so it is gone before a message is shown or
    // the page closes.
    if (routes.dismissLoading) routes.dismissLoading();
    if (!ok) {
      if (routes.warn) routes.warn("操作失败，原因未知");
      return;
    }
    platform::Defaults &defaults = storageOf().defaults();
    defaults.set(kNeedLoadKey, platform::Value(true));
    if (remember) defaults.set(kLastZoneKey, platform::Value(current));
    if (routes.warn) routes.warn("执行成功");
    if (routes.pop) routes.pop();
  };
  auto send = [post, fields = *fields, done] {
    if (post) post(fields, done);
  };
  // Without a background runner the request is sent on the caller's thread before this method
  // returns.
  if (services_.runInBackground)
    services_.runInBackground(send);
  else
    send();
}
