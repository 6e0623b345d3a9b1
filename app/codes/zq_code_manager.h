// ZQCodeManager turns the numeric codes the app meets (device SDK errors,
// cloud results, alarm kinds, stream kinds, upgrade states, import results)
// into the words it shows. Class operations only; every text is localised
// when it is asked for, so a language switch shows at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

class ZQCodeManager {
 public:
  ZQCodeManager() = delete;

  // codeType 0: the VexTal device SDK; 1: the TALVEX_ device SDK and its player.
  static std::string errorStringByCode(std::int32_t code, unsigned long codeType);
  // A refused device login's text: the code's text, then what the device
  // said of the account along with it: the seconds until it unlocks when it
  // is locked, else the tries left before it locks. A negative count is a
  // device that said nothing of them.
  static std::string loginRefusalText(std::int32_t code, unsigned long codeType,
                                      std::int32_t remainTries, std::int32_t remainUnlockSeconds);

  static long getAlarmEventTypeWithDeviceType(std::int32_t dvrType,
                                              const std::optional<std::string> &sdkType,
                                              bool isCloudAlarm);
  static std::string alarmEventTypeStringByCode(std::int32_t code, long alarmEventType);
  static int alarmEventTypeBySubCode(std::int32_t code, long alarmEventType);
  static std::string alarmEventVMSSubTypeStringByCode(std::int32_t code);
  static int alarmEventVMSSubTypeBySubCode(std::int32_t code);

  static std::string streamTypeStringByCode(std::int32_t code);
  static std::string playBackStreamTypeStringByCode(std::int32_t code);
  static std::string sdkTypeStringByCode(const std::string &protocol);
  static std::string sdkTypeStringByProtocolType(const std::string &protocol,
                                                 const std::optional<std::string> &sdkType);
  static std::string httpApiErrorByCode(std::int32_t code);
  // As above; for a code the table does not know, the reason the reply gave
  // (the cloud's own words) with the code, rather than "未知错误".
  static std::string httpApiErrorByCode(std::int32_t code, const std::string &reason);
  // No text for a code the table does not know; callers show their own alert.
  static std::optional<std::string> httpApiQuickAddDeviceErrorByCode(std::int32_t code);
  static std::string upgradeStatusStringByCode(std::int32_t code);
  static std::string zEzeImportFaceOrCarErrorByCode(std::int64_t code);
};

}  // namespace app
