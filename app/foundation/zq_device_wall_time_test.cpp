#include "app/foundation/zq_device_wall_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/dates.h"

namespace {

int64_t utcSeconds(int y, int mo, int d, int h, int mi) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  return static_cast<int64_t>(timegm(&t));
}

// The UTC split of a wall time, as a row would print it.
std::string wallText(int64_t wall) {
  const time_t s = static_cast<time_t>(wall);
  std::tm t{};
  gmtime_r(&s, &t);
  char out[64];
  std::snprintf(out, sizeof out, "%04d/%02d/%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min);
  return out;
}

std::shared_ptr<ZQDSTTimeConfigBean> dstRule(int64_t month, int64_t week, int64_t day,
                                             int64_t hour) {
  auto r = std::make_shared<ZQDSTTimeConfigBean>();
  r->month = month;
  r->weekInMonth = week;
  r->dayInWeek = day;
  r->hour = hour;
  return r;
}

class DeviceWallTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ZQPublicUtil::useStorage(&storage_); }
  void TearDown() override {
    ZQPublicUtil::useStorage(nullptr);
    platform::TimeZone::setSystem("");
  }
  std::shared_ptr<ZQDeviceInfoBean> deviceIn(const std::string &zone, int32_t dst = 0) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto z = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
    z->deviceTimeZone = zone;
    z->deviceTimeDST = dst;
    if (dst != 0) {
      z->beginTime = dstRule(3, 5, 7, 2);
      z->endTime = dstRule(10, 5, 7, 3);
    }
    d->setLocalZoneAndDstTimeBean(z);
    return d;
  }
  ScratchStorage scratch_;
  ZQAppStorage storage_{*scratch_.defaults};
};

TEST_F(DeviceWallTimeTest, LateEveningOnTheDeviceKeepsTheDevicesDayInEveryPhoneZone) {
  // 23:30 on 10 July in a GMT+08:00 device is 15:30 UTC.
  const int64_t t = utcSeconds(2025, 7, 10, 15, 30);
  auto device = deviceIn("GMT+08:00");
  for (const char *phone : {"Europe/Berlin", "Asia/Shanghai", "America/New_York", "UTC"}) {
    ASSERT_TRUE(platform::TimeZone::setSystem(phone));
    EXPECT_EQ(wallText(zqDeviceWallTime(t, *device)), "2025/07/10 23:30") << phone;
  }
}

TEST_F(DeviceWallTimeTest, TheDevicesDaylightSavingShiftCountsInsideItsPeriodOnly) {
  ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
  auto device = deviceIn("GMT+01:00", 3600);
  // Summer: 21:30 UTC is 22:30 standard, 23:30 with the shift.
  EXPECT_EQ(wallText(zqDeviceWallTime(utcSeconds(2025, 7, 10, 21, 30), *device)),
            "2025/07/10 23:30");
  // Winter: no shift.
  EXPECT_EQ(wallText(zqDeviceWallTime(utcSeconds(2025, 1, 10, 21, 30), *device)),
            "2025/01/10 22:30");
  // A named zone with saving of its own is counted once, by the device's rules.
  auto berlin = deviceIn("Europe/Berlin", 3600);
  EXPECT_EQ(wallText(zqDeviceWallTime(utcSeconds(2025, 7, 10, 21, 30), *berlin)),
            "2025/07/10 23:30");
}

TEST_F(DeviceWallTimeTest, WithoutAUsableDeviceZoneThePhonesWallClockShows) {
  ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
  const int64_t t = utcSeconds(2025, 7, 10, 15, 30);  // 17:30 in Berlin's summer
  struct Case {
    const char *name;
    std::string zone;
    bool sync;
  } cases[] = {
      {"sync off", "GMT+08:00", false},
      {"no zone", "", true},
      {"unknown zone", "Nowhere/Atlantis", true},
  };
  for (const Case &c : cases) {
    storage_.writeRecodTimeSynFlag(c.sync);
    EXPECT_EQ(wallText(zqDeviceWallTime(t, *deviceIn(c.zone))), "2025/07/10 17:30") << c.name;
  }
  EXPECT_EQ(wallText(zqDeviceWallTime(t, static_cast<const ZQDeviceInfoBean *>(nullptr))),
            "2025/07/10 17:30");
}

}  // namespace
