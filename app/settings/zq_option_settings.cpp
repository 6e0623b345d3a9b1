/*
 * Keeps the three choice lists in one lookup, optionChoices, and answers the list questions from
 * it: choices, storedValue, selectedIndex and writeChoice all walk the same table, so a text, its
 * value and its row stay in step. shownText builds its text from the number instead, so its
 * suffixes have to match the table's. read and writeChoice work on the ZQAppStorage passed in; the
 * remaining functions depend on their arguments alone.
 */
#include "app/settings/zq_option_settings.h"

#include "app/foundation/zq_app_storage.h"
#include "app/shell/zq_root_rules.h"

namespace {

struct OptionChoice {
  const char *text;
  int64_t value;
};

// The lists are function-local statics, so the returned reference outlives the call and callers
// can hold it. An unknown type gets the empty list rather than an error, which makes a caller's
// loop run zero times: storedValue then ends at nullopt and selectedIndex at 0.
const std::vector<OptionChoice> &optionChoices(uint64_t type) {
  static const std::vector<OptionChoice> capture{{"1x", 1}, {"3x", 3}, {"5x", 5}};
  static const std::vector<OptionChoice> instant{{"15s", 15}};
  static const std::vector<OptionChoice> ptz{{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5},
                                             {"6", 6}, {"7", 7}, {"8", 8}, {"9", 9}};
  static const std::vector<OptionChoice> none;
  switch (type) {
    case ZQOptionSettings::kCaptureMode: return capture;
    case ZQOptionSettings::kInstantPlaybackTime: return instant;
    case ZQOptionSettings::kPTZRevolution: return ptz;
    default: return none;
  }
}

}  // namespace

std::vector<std::string> ZQOptionSettings::choices(uint64_t type) {
  std::vector<std::string> out;
  for (const OptionChoice &c : optionChoices(type)) out.emplace_back(c.text);
  return out;
}

std::optional<int64_t> ZQOptionSettings::storedValue(uint64_t type, const std::string &text) {
  for (const OptionChoice &c : optionChoices(type))
    if (text == c.text) return c.value;
  return std::nullopt;
}

// No lookup takes place, so a value outside the list still gets a text: 4 for kCaptureMode gives
// "4x".
std::string ZQOptionSettings::shownText(uint64_t type, int64_t value) {
  const std::string number = std::to_string(value);
  switch (type) {
    case kCaptureMode: return number + "x";
    case kInstantPlaybackTime: return number + "s";
    default: return number;
  }
}

int32_t ZQOptionSettings::selectedIndex(uint64_t type, int64_t stored) {
  const auto &list = optionChoices(type);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value == stored) return static_cast<int32_t>(i);
  // Also the answer for an empty list, where row 0 does not exist; a caller cannot tell "first
  // entry" from "no match".
  return 0;
}

int64_t ZQOptionSettings::read(ZQAppStorage &storage, uint64_t type) {
  switch (type) {
    case kCaptureMode: return storage.readCaptureNum();
    case kInstantPlaybackTime: return storage.readInstantPlaybackTime();
    case kPTZRevolution: return storage.readPTZRevolutions();
    default: return 0;
  }
}

bool ZQOptionSettings::writeChoice(ZQAppStorage &storage, uint64_t type, long row) {
  const auto &list = optionChoices(type);
  // Unknown types stop here too: their list is empty, so even row 0 is out of range. The default
  // below matters only if a type gains a list but no writer.
  if (row < 0 || static_cast<size_t>(row) >= list.size()) return false;
  const int64_t value = list[static_cast<size_t>(row)].value;
  switch (type) {
    case kCaptureMode: storage.writeCaptureNum(value); break;
    case kInstantPlaybackTime: storage.writeInstantPlaybackTime(value); break;
    case kPTZRevolution: storage.writePTZRevolutions(value); break;
    default: return false;
  }
  return true;
}

const char *ZQOptionSettings::lockStatusKey(int64_t kind) {
  if (kind == zqroot::kPasswordText) return "状态：数字密码保护中";
  if (kind == zqroot::kPasswordGesture) return "状态：手势密码保护中";
  return "状态：无密码保护";
}

ZQOptionSettings::UnitText ZQOptionSettings::temperatureText(int64_t unit) {
  // Only 1 selects Fahrenheit; any other stored number falls through to Celsius.
  if (unit == 1) return {"%@（℉）", "华氏度"};
  return {"%@（℃）", "摄氏度"};
}

std::optional<std::string> ZQOptionSettings::lockCheckScreen(int64_t kind) {
  if (kind == zqroot::kPasswordGesture) return std::string(zqroot::kGestureLock);
  if (kind == zqroot::kPasswordText) return std::string(zqroot::kTextLock);
  return std::nullopt;
}

ZQScanQRCodeRecord ZQOptionSettings::loginRecord(bool oldPassword, const std::string &currentString,
                                                 const std::string &dataString) {
  ZQScanQRCodeRecord record;
  if (oldPassword) {
    record.currentString = currentString;
    record.dataString = dataString;
    record.isNeedJumpToBackPWD = true;
  } else {
    // Both strings are ignored on this path and the record's own stay empty.
    record.isNeedJumpToReSetDevicePwd = true;
  }
  return record;
}

// A notch widens the side insets in landscape (11 to 55) but raises the height in portrait (64 to
// 88), so each orientation changes only one of the two.
ZQOptionSettings::BarLayout ZQOptionSettings::barLayout(bool landscape, bool notched) {
  if (landscape) {
    const int inset = notched ? 55 : 11;
    return {64, inset, inset};
  }
  return {notched ? 88 : 64, 11, 11};
}
