#pragma once
// Device time: the time setting the app writes to a device, its clock value,
// a daylight-saving boundary rule and the zone and daylight saving a device
// reported. Each is kept in the settings store as a keyed archive.

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/yy_json_helper.h"

struct ZQTimeForSystemBean : YYJSONHelperProtocol {
  YY_RECORD(ZQTimeForSystemBean)
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  static void yyDeclareFields(YYFields<ZQTimeForSystemBean> &f) {
    using B = ZQTimeForSystemBean;
    f.field("year", &B::year)
        .field("month", &B::month)
        .field("day", &B::day)
        .field("hour", &B::hour)
        .field("minute", &B::minute)
        .field("second", &B::second);
  }
};

struct ZQDSTTimeConfigBean : YYJSONHelperProtocol {
  YY_RECORD(ZQDSTTimeConfigBean)
  int64_t month = 0, weekInMonth = 0, dayInWeek = 0, hour = 0;
  // A boundary from its four values: month 1-12, week of the month 1-5
  // (5 the last), weekday 0-6 (0 Sunday), hour 0-23.
  static std::shared_ptr<ZQDSTTimeConfigBean> with(int64_t month, int64_t weekInMonth,
                                                   int64_t dayInWeek, int64_t hour) {
    auto b = std::make_shared<ZQDSTTimeConfigBean>();
    b->month = month;
    b->weekInMonth = weekInMonth;
    b->dayInWeek = dayInWeek;
    b->hour = hour;
    return b;
  }
  bool operator==(const ZQDSTTimeConfigBean &o) const {
    return month == o.month && weekInMonth == o.weekInMonth && dayInWeek == o.dayInWeek &&
           hour == o.hour;
  }
  static void yyDeclareFields(YYFields<ZQDSTTimeConfigBean> &f) {
    using B = ZQDSTTimeConfigBean;
    f.field("month", &B::month, {"Month"})
        .field("weekInMonth", &B::weekInMonth, {"WeekNum"})
        .field("dayInWeek", &B::dayInWeek, {"WeekDay"})
        .field("hour", &B::hour, {"Hour"});
  }
};

struct ZQSystemTimeBean : YYJSONHelperProtocol {
  YY_RECORD(ZQSystemTimeBean)
  int64_t zone = 0;
  std::shared_ptr<ZQTimeForSystemBean> systemTimeValue;
  bool isTimeConfigEnable = false;
  std::shared_ptr<ZQDSTTimeConfigBean> startTimeValue, endTimeValue;
  int64_t timeOffset = 0;

  // The clock value, refreshed to the phone's present local standard time.
  std::shared_ptr<ZQTimeForSystemBean> systemTime() {
    if (!systemTimeValue) systemTimeValue = std::make_shared<ZQTimeForSystemBean>();
    setCurrentSystemTime();
    return systemTimeValue;
  }
  // Fills the clock value, when there is one, with the present instant of
  // the platform clock in the phone's zone as local standard time.
  void setCurrentSystemTime();
  std::shared_ptr<ZQDSTTimeConfigBean> startTime() { return rule(startTimeValue); }
  std::shared_ptr<ZQDSTTimeConfigBean> endTime() { return rule(endTimeValue); }

  // Each field of the record in declaration order from the list, or 1 for
  // every field when there is no list.
  static void setTimeForObj(YYJSONHelperProtocol &record, const std::vector<int64_t> *list) {
    const auto &fields = record.yyClass().fields;
    for (size_t i = 0; i < fields.size(); ++i)
      fields[i].set(record, !list || list->empty() ? int64_t(1)
                                                   : (i < list->size() ? (*list)[i] : int64_t(1)));
  }

  static void yyDeclareFields(YYFields<ZQSystemTimeBean> &f) {
    using B = ZQSystemTimeBean;
    f.field("zone", &B::zone)
        .record("systemTime", &B::systemTimeValue)
        .field("isTimeConfigEnable", &B::isTimeConfigEnable)
        .record("startTime", &B::startTimeValue)
        .record("endTime", &B::endTimeValue)
        .field("timeOffset", &B::timeOffset);
  }

 private:
  static std::shared_ptr<ZQDSTTimeConfigBean> rule(std::shared_ptr<ZQDSTTimeConfigBean> &r) {
    if (!r) {
      r = std::make_shared<ZQDSTTimeConfigBean>();
      setTimeForObj(*r, nullptr);
    }
    return r;
  }
};

struct ZQDeviceZoneAndDstTimeBean : YYJSONHelperProtocol {
  YY_RECORD(ZQDeviceZoneAndDstTimeBean)
  std::string deviceTimeZone;
  int32_t deviceTimeDST = 0;
  std::shared_ptr<ZQDSTTimeConfigBean> beginTime, endTime;
  YYDate dstStartDate, dstEndDate;
  // A deep copy: the rules are copied, not shared.
  std::shared_ptr<ZQDeviceZoneAndDstTimeBean> copyCurrentObj() const {
    auto k = std::make_shared<ZQDeviceZoneAndDstTimeBean>(*this);
    if (beginTime) k->beginTime = std::make_shared<ZQDSTTimeConfigBean>(*beginTime);
    if (endTime) k->endTime = std::make_shared<ZQDSTTimeConfigBean>(*endTime);
    return k;
  }
  static void yyDeclareFields(YYFields<ZQDeviceZoneAndDstTimeBean> &f) {
    using B = ZQDeviceZoneAndDstTimeBean;
    f.field("deviceTimeZone", &B::deviceTimeZone)
        .field("deviceTimeDST", &B::deviceTimeDST)
        .record("beginTime", &B::beginTime)
        .record("endTime", &B::endTime)
        .field("dstStartDate", &B::dstStartDate)
        .field("dstEndDate", &B::dstEndDate);
  }
};
