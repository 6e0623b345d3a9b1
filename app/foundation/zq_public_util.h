#pragma once
// Class operations shared across the app: the user's language, the cloud
// service host, the pane order of the video grids, resource paths, the phone
// model and small text helpers.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/foundation/vextal_time.h"
#include "app/foundation/yy_json_helper.h"
#include "platform/foundation/dates.h"

class ZQAppStorage;
namespace platform {
class Defaults;
}
struct ZQDSTTimeConfigBean;
struct ZQDeviceZoneAndDstTimeBean;

class ZQPublicUtil {
 public:
  // The store the operations read; the shared store unless a test hands
  // another (nullptr goes back to the shared one).
  static void useStorage(ZQAppStorage *storage);
  // The store in use: the one a test handed, else the shared one.
  static ZQAppStorage &storage();

  static bool showEnglish();
  static bool isJantiLanguage();
  static bool isFantiLanguage();
  static bool isEnglishLanguage();
  static bool isLocalEnvironment() { return false; }

  static std::optional<std::string> logDic(const nlohmann::json &dict);

  // The default hosts of the two service areas: settings of the app, under
  // these keys, with the built-in values below.
  static constexpr const char *kChinaHostKey = "ZQ_DEFAULT_HOST_CHINA";
  static constexpr const char *kForeignHostKey = "ZQ_DEFAULT_HOST_FOREIGN";
  static constexpr const char *kChinaHostDefault = "cloud-cn.talvex.example";
  static constexpr const char *kForeignHostDefault = "cloud.talvex.example";
  static std::string hostName();
  // The two quick-add regions are the service areas: a region's host is its
  // area's host above (a stored empty text keeps the built-in one). The
  // cloud client and the device manager both name regions by these.
  static std::string quickAddChinaHost(const platform::Defaults &defaults);
  static std::string quickAddForeignHost(const platform::Defaults &defaults);

  static int32_t sortLiveIndexWithScreenModel(int64_t index, int32_t model);
  static int32_t sortLiveIndexWithLandScreenModel(int64_t index, int32_t model);
  static int32_t sortLiveIndexWithScreenNewModel(int64_t index, int32_t model);

  // Resource paths: `resourceRoot` is the app's resource folder and
  // `screenHeight` the main screen's height in points.
  static std::optional<std::string> fullScreenImagePathWithDirectory(
      const std::string &resourceRoot, double screenHeight, const std::string &directory,
      const std::string &name, const std::string &type);
  static std::optional<std::string> introImagePathWithName(const std::string &resourceRoot,
                                                           double screenHeight,
                                                           const std::string &name,
                                                           const std::string &type);
  static std::optional<std::string> guideImagePathWithName(const std::string &resourceRoot,
                                                           double screenHeight,
                                                           const std::string &name,
                                                           const std::string &type);

  static bool isLegalDomainName(const std::string &text);
  static std::string deviceStr();
  static std::string deviceName() { return deviceNameForIdentifier(deviceStr()); }
  static std::string deviceNameForIdentifier(const std::string &identifier);
  static std::string modifyDeviceName(const std::string &text);

  using ModelResult = std::variant<nlohmann::json, YYRecordPtr, YYRecordList>;
  static std::optional<ModelResult> toModelWithData(const nlohmann::json &data,
                                                    const YYRecordClass *cls);

  // `bottomInset` of the app window's safe area, on system `osMajor`.
  static bool isHasSafeArea(double bottomInset, int osMajor);
  static std::string getBinaryByDecimal(int64_t number);
  // ---- Dates, device time records, zones and daylight saving ----
  // A date is seconds since 1970 UTC (platform dates); timestamps are whole
  // seconds, 64-bit everywhere so that nothing wraps in 2038. Texts are read
  // and written in the phone's zone.
  using Date = double;

  static std::string getDateStringwithComponents(const platform::DateComponents &components);
  static std::string getDateStringWithDate(Date date);
  // The calendar identifier is accepted and not used: texts are Gregorian.
  static std::optional<Date> getDateWithDateString(const std::string &text,
                                                   const std::string &calendarId);
  static std::optional<Date> getDateWithGregorianDateString(const std::string &text);
  static std::optional<Date> getDateWithCurCalendarDateString(const std::string &text);
  static std::optional<Date> getShortDateWithDateString(const std::string &text,
                                                        const std::string &calendarId);
  static std::optional<Date> getShortDateWithCurCalendarDateString(const std::string &text);
  static std::string getCurrentTime();
  static std::string getNowTimeTimestamp();
  static std::string getDateStringWithTimestamp(int64_t timestamp, const std::string &calendarId);
  static std::string getGregorianDateStringWithTimeStamp(int64_t timestamp);
  static std::string getCurCalendarDateStringWithTimeStamp(int64_t timestamp);

  static std::string getDateStringWithTimeStruct(const tagVEXTALTime &time);
  // Nothing when the record does not read as a date.
  static std::optional<Date> getDateWithTime(const tagVEXTALTime &time);
  static tagVEXTALTime getTimeStructWithDate(Date date, const std::string &calendarId);
  static tagVEXTALTime getGregorianTimeStructWithDate(Date date);
  static tagVEXTALTime getCurCalendarTimeStructWithDate(Date date);
  static Date getDateWithTimestamp(int64_t timestamp);
  static tagVEXTALTime getTimeStructWithTimestamp(int64_t timestamp);
  static std::optional<int64_t> getTimestampWithTimeStruct(const tagVEXTALTime &time);
  static bool isEmptyTimeStruct(const tagVEXTALTime &time);
  // True when `a` lies strictly later than `b`.
  static bool isEarlierTime(const tagVEXTALTime &a, const tagVEXTALTime &b);

  // D: the device zone's offset less the phone's standard offset; M = -D.
  static int64_t deviceTimeZoneDifMobileZoneWithDeviceTimeZone(const std::string &zone,
                                                               Date nowDate);
  static int64_t mobileZoneDifWithDeviceTimeZone(const std::string &zone, Date nowDate);
  static tagVEXTALTime deviceGetTimeStructWithTimeZone(const std::string &zone, int64_t timestamp);
  static tagVEXTALTime getTimeStructWithTimeZone(const std::string &zone, int64_t timestamp);
  static tagVEXTALTime nowTimeDeviceGetTimeStructWithTimeZone(const std::string &zone,
                                                              int64_t timestamp);
  static Date deviceDateFromTimeWithTimeZone(const std::string &zone, int64_t timestamp);
  static Date dateFromTimeWithTimeZone(const std::string &zone, int64_t timestamp);
  static int64_t deviceTimestampFromTimeWithTimeZone(const std::string &zone, int64_t timestamp);
  static std::optional<Date> deviceGetDateWithTimeZone(const std::string &zone,
                                                       const tagVEXTALTime &time);
  static std::optional<Date> getDateWithTimeZone(const std::string &zone,
                                                 const tagVEXTALTime &time);
  static std::optional<int64_t> deviceGetTimestampWithTimeZone(const std::string &zone,
                                                               const tagVEXTALTime &time);
  static std::optional<int64_t> getTimestampWithTimeZone(const std::string &zone,
                                                         const tagVEXTALTime &time);
  // The device time-zone index (0-39) of the phone's standard offset; 255 when none.
  static uint8_t getZone();

  static platform::Calendar localCalendar();
  static std::optional<Date> dateFromDateComponents(const platform::DateComponents &components);
  static std::optional<Date> dateWithMonth(uint64_t month, uint64_t day, uint64_t year);
  static std::optional<Date> dateWithMonth(uint64_t month, uint64_t year);
  static std::optional<Date> UTCdateWithMonth(uint64_t month, uint64_t day, uint64_t year);
  static int64_t getSumOfDaysInMonth(int64_t year, int64_t month);
  // The rule's boundary in `year`: its hour on its day, in the phone's standard time.
  static std::optional<Date> getDstDateWithDstTimeConfigBean(const ZQDSTTimeConfigBean &rule,
                                                             int64_t year);
  static bool isStraddleYearWithStartDstTimeConfigBean(const ZQDSTTimeConfigBean &start,
                                                       const ZQDSTTimeConfigBean &end,
                                                       int64_t startYear);
  static bool isInDstTimeWithZoneTime(const ZQDeviceZoneAndDstTimeBean &zone, int64_t year,
                                      int64_t nowTime);
  // ---- Month grid (the phone's Gregorian calendar) ----
  static uint64_t daysInMonth(uint64_t month, uint64_t year);
  static uint64_t firstWeekdayInMonth(uint64_t month, uint64_t year);
  static platform::DateComponents dateComponentsFromDate(Date date);
  static bool isDateTodayWithDateComponents(const platform::DateComponents &components);
  static bool isDateMonthWithDateComponents(const platform::DateComponents &components);
  // Rows of a seven-column grid of the date's month.
  static int64_t getRows(Date date);
  // "" outside 1-7 / 1-12.
  static std::string stringOfWeekdayInEnglish(uint64_t weekday);
  static std::string stringOfMonthInEnglish(uint64_t month);
};
