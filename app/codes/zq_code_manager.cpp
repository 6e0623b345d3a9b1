/*
 * Looks numeric codes up in constant tables and returns localised text, keeping no state between
 * calls. A lookup picks a table from the code and a kind or set number, finds the row, and passes
 * its text to the Localizer as the key. Error and alarm texts carry the code in brackets, while
 * stream and protocol names and known upgrade states do not. An alarm's name and its category are
 * settled by the same table choice, so the two agree.
 */
#include "app/codes/zq_code_manager.h"

#include "app/codes/zq_app_error_codes.h"
#include "app/codes/zq_code_tables.h"
#include "app/codes/zq_device_kind.h"
#include "platform/foundation/localizer.h"

namespace app {

using namespace app::codes;
using platform::Localizer;
using platform::stringWithFormat;

namespace {

std::string withCode(const std::string &text, std::int64_t code) {
  return stringWithFormat("%@(%i)", text, code);
}

std::string unknownError(std::int64_t code) {
  return withCode(Localizer::localizedString("未知错误"), code);
}

std::string unknownAlarm(std::int64_t code) {
  return withCode(Localizer::localizedString("未知告警"), code);
}

// The code without its last two digits picks the table: 10405 gives 104 and 101200 gives 1012,
// while 1700 gives 17, which has no table. Division rounds towards zero, so -50 would land in
// group 0; the caller turns negative codes away first.
const CodeTable *setOneTable(std::int32_t code) {
  switch (code / 100) {
    case 0: return &kSet1Group0Table;
    case 1: return &kSet1Group1Table;
    case 2: return &kSet1Group2Table;
    case 3: return &kSet1Group3Table;
    case 4: return &kSet1Group4Table;
    case 10:
    case 12:
    case 15:
    case 19: return &kSet1MediaTable;
    case 20:
    case 21:
    case 22: return &kSet1LiveTalkSnapTable;
    case 104:
    case 112:
    case 116:
    case 118:
    case 128: return &kSet1PtzUserDeviceFileTable;
    case 200: return &kSet1StreamTable;
    case 1012: return &kSet1OfflineUserTable;
    default: return nullptr;
  }
}

// The alarm-name rule: a row whose text localises to nothing counts as missing.
std::string alarmName(const CodeTable &table, std::int32_t code) {
  auto text = findText(table, code);
  if (!text) return unknownAlarm(code);
  std::string localized = Localizer::localizedString(*text);
  if (localized.empty()) return unknownAlarm(code);
  return withCode(localized, code);
}

// These are the indexes used with `kAlarmTypes`, so this test has to come before the array is
// touched. The 6 that `getAlarmEventTypeWithDeviceType` may return fails it and ends as an unknown
// alarm.
bool validAlarmType(long type) { return type >= 0 && type <= 5; }

}  // namespace

std::string ZQCodeManager::errorStringByCode(std::int32_t code, unsigned long codeType) {
  // Must come before the check for negative codes, which would turn -2001 into an unknown error.
  if (code == kErrorChannelListTooLong)
    return stringWithFormat(Localizer::localizedString("该设备的通道超过%i个，无法添加"),
                            kMaxDeviceChannels);
  if (code < 0) return unknownError(code);
  const CodeTable *table = nullptr;
  if (codeType == 0) {
    // Set 0 is split by size: 99 is still looked up in the small table and 100 in the large one.
    table = code <= 99 ? &kSet0SmallTable : &kSet0LargeTable;
  } else if (codeType == 1) {
    table = setOneTable(code);
  }
  // Reached with no table for a set other than 0 and 1, or for a set 1 group without one.
  if (!table) return unknownError(code);
  auto text = findText(*table, code);
  if (!text) return unknownError(code);
  return withCode(Localizer::localizedString(*text), code);
}

std::string ZQCodeManager::loginRefusalText(std::int32_t code, unsigned long codeType,
                                            std::int32_t remainTries,
                                            std::int32_t remainUnlockSeconds) {
  // A positive wait wins over the tries: 0 tries with 600 seconds shows only the wait. With no
  // wait, 0 tries is still worth showing, and a negative count leaves the plain text.
  const std::string text = errorStringByCode(code, codeType);
  // The keys hold the code's text too, so that a language puts the note
  // where it reads.
  if (remainUnlockSeconds > 0)
    return stringWithFormat(Localizer::localizedString("%@，请%i秒后再试"), text,
                            remainUnlockSeconds);
  if (remainTries >= 0)
    return stringWithFormat(Localizer::localizedString("%@，您还能输入%i次"), text, remainTries);
  return text;
}

long ZQCodeManager::getAlarmEventTypeWithDeviceType(std::int32_t dvrType,
                                                    const std::optional<std::string> &sdkType,
                                                    bool isCloudAlarm) {
  // A missing SDK type counts as not "SDK2", so a device of type 0 without one gets 1.
  const ZQDeviceKind kind = sdkType ? zqDeviceKindOf(*sdkType) : ZQDeviceKind::None;
  const bool sdk2 = kind == ZQDeviceKind::SDK2;
  // Tested first, so a "VMSSDK" device gets 4 or 5 whatever its `dvrType`. The results below come
  // in pairs, with the even number for "SDK2" and the next odd one for the rest; `alarmTypeFor`
  // relies on that when it subtracts 1.
  if (dvrType == 2 || kind == ZQDeviceKind::VMSSDK) return isCloudAlarm ? 5 : 4;
  if (dvrType == 0) return sdk2 ? 0 : 1;
  if (dvrType == 1) return sdk2 ? 2 : 3;
  return 6;
}

namespace {

// The newer paths' tables (cameras 1, recorders 3) were written for fewer
// kinds than the devices report: a face match (378) or a plate match (386)
// of a recorder on "SDK3" would read as unknown. A code such a table lacks
// takes the row of the same device kind's "SDK2" table, whose numbering the
// newer firmware keeps for these kinds.
long alarmTypeFor(std::int32_t code, long alarmEventType) {
  if (alarmEventType != 1 && alarmEventType != 3) return alarmEventType;
  const CodeTable &own = kAlarmTypes[alarmEventType].names;
  // The device's own row wins, so the older table cannot change a text the newer one has.
  if (findText(own, code)) return alarmEventType;
  const long older = alarmEventType - 1;
  // For 378 with type 3, table 3 has no row and table 2 has, so 2 is returned. If both lack the
  // code the type stays as it was, and the name lookup then reports an unknown alarm.
  return findText(kAlarmTypes[older].names, code) ? older : alarmEventType;
}

}  // namespace

std::string ZQCodeManager::alarmEventTypeStringByCode(std::int32_t code, long alarmEventType) {
  if (!validAlarmType(alarmEventType)) return unknownAlarm(code);
  return alarmName(kAlarmTypes[alarmTypeFor(code, alarmEventType)].names, code);
}

int ZQCodeManager::alarmEventTypeBySubCode(std::int32_t code, long alarmEventType) {
  if (!validAlarmType(alarmEventType)) return 0;
  const AlarmTables &t = kAlarmTypes[alarmTypeFor(code, alarmEventType)];
  // Both ends of a range belong to it and the first match wins. A code outside the ranges gets 0,
  // which is also what an invalid type gets.
  for (std::size_t i = 0; i < t.categoryCount; ++i) {
    const CategoryRange &r = t.categories[i];
    if (code >= r.first && code <= r.last) return r.category;
  }
  return 0;
}

std::string ZQCodeManager::alarmEventVMSSubTypeStringByCode(std::int32_t code) {
  return alarmName(kPlatformSubTypesTable, code);
}

int ZQCodeManager::alarmEventVMSSubTypeBySubCode(std::int32_t code) { return code == 378 ? 2 : 0; }

std::string ZQCodeManager::streamTypeStringByCode(std::int32_t code) {
  auto text = findText(kLiveStreamsTable, code);
  return text ? Localizer::localizedString(*text) : std::string();
}

std::string ZQCodeManager::playBackStreamTypeStringByCode(std::int32_t code) {
  auto text = findText(kPlaybackStreamsTable, code);
  return text ? Localizer::localizedString(*text) : std::string();
}

std::string ZQCodeManager::sdkTypeStringByCode(const std::string &protocol) {
  const ZQDeviceKind kind = zqDeviceKindOf(protocol);
  if (kind == ZQDeviceKind::SDK2) return Localizer::localizedString("协议2");
  if (kind == ZQDeviceKind::SDK3) return Localizer::localizedString("协议3");
  return Localizer::localizedString("默认");
}

std::string ZQCodeManager::sdkTypeStringByProtocolType(const std::string &protocol,
                                                       const std::optional<std::string> &sdkType) {
  const ZQDeviceKind kind = zqDeviceKindOf(protocol);
  // A protocol that names a kind itself wins, and `sdkType` is then ignored.
  if (kind == ZQDeviceKind::SDK2 || kind == ZQDeviceKind::SDK3)
    return sdkTypeStringByCode(protocol);
  if (sdkType) {
    // The inner call passes no SDK type, so the nesting stops at one level: "Default" with "SDK3"
    // gives the default text with protocol 3 in brackets. An empty but present SDK type still adds
    // brackets.
    return stringWithFormat("%@(%@)", Localizer::localizedString("默认"),
                            sdkTypeStringByProtocolType(*sdkType, std::nullopt));
  }
  return Localizer::localizedString("默认");
}

std::string ZQCodeManager::httpApiErrorByCode(std::int32_t code) {
  auto text = findText(kCloudResultsTable, code);
  if (!text) return unknownError(code);
  return withCode(Localizer::localizedString(*text), code);
}

std::string ZQCodeManager::httpApiErrorByCode(std::int32_t code, const std::string &reason) {
  // The reply's reason is used only when the table has no row for the code, and it is shown as
  // received, without localisation.
  if (reason.empty() || findText(kCloudResultsTable, code)) return httpApiErrorByCode(code);
  return withCode(reason, code);
}

std::optional<std::string> ZQCodeManager::httpApiQuickAddDeviceErrorByCode(std::int32_t code) {
  auto text = findText(kQuickAddResultsTable, code);
  if (!text) return std::nullopt;
  return withCode(Localizer::localizedString(*text), code);
}

std::string ZQCodeManager::upgradeStatusStringByCode(std::int32_t code) {
  auto text = findText(kUpgradeStatesTable, code);
  // The word "unknown" is not passed to the Localizer, so it reads the same in every language.
  if (!text) return withCode("unknown", code);
  return Localizer::localizedString(*text);
}

std::string ZQCodeManager::zEzeImportFaceOrCarErrorByCode(std::int64_t code) {
  auto text = findText(kImportResultsTable, code);
  // Printed with %li so that a code beyond 32 bits, such as 5000000000, appears whole.
  if (!text) return stringWithFormat("%@(%li)", Localizer::localizedString("未知错误"), code);
  return Localizer::localizedString(*text);
}

}  // namespace app
