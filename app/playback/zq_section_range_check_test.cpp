// The range check of the segment screens and the device's present time it
// is held against: the four rules in their order at their edges, and the
// phone's clock carried into the device's zone only with the sync setting
// on and a zone known.
#include "app/playback/zq_section_range_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/live/zq_live_model_test_support.h"
#include "app/playback/zq_device_present_time.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"

namespace {

using zq_playback::ZQSectionRangeFault;
using Date = ZQPublicUtil::Date;

// Dereferences the parse result unchecked, so the text must be a well-formed date such as
// "2024-01-15 12:00:30".
Date at(const std::string &text) { return *ZQPublicUtil::getDateWithGregorianDateString(text); }
std::string textOf(Date date) { return ZQPublicUtil::getDateStringWithDate(date); }

// Fixes the phone's zone and its clock, so the expected present times below can be written as
// plain text.
class SectionRange : public live_model_test::LiveModelTest {
 protected:
  void SetUp() override {
    live_model_test::LiveModelTest::SetUp();
    // Comes before the first call of `at`, since dates are read in the phone's zone.
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    platform::Clock::install(clock_);
    clock_->setWall(at("2024-01-15 12:00:30"));
  }
  void TearDown() override {
    // The clock and the zone were set through static calls, not on the fixture, so they would
    // otherwise outlast this test.
    platform::Clock::install(nullptr);
    platform::TimeZone::setSystem("");
    live_model_test::LiveModelTest::TearDown();
  }
  // No test here moves it after SetUp, so the phone's time stays 12:00:30 throughout.
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
};

TEST_F(SectionRange, TheFirstBrokenRuleIsTheOneTold) {
  // The 30 seconds matter: an end of 12:00:00 lies in the present minute yet is already past,
  // while 12:01:00 is still to come.
  const Date now = at("2024-01-15 12:00:30");
  struct Case {
    // The last row breaks two rules at once: 180 s is under the 240 s that 4 segments need, and
    // 12:03:00 is after now. The segment rule is tried earlier, so its fault is the one expected.
    // The day rule is held at its edge by 86400 s, which passes, and 86460 s, which does not.
    const char *what, *start, *end;
    uint64_t segments;
    ZQSectionRangeFault fault;
  } cases[] = {
      {"3 min in 4", "2024-01-15 10:00:00", "2024-01-15 10:03:00", 4,
       ZQSectionRangeFault::SegmentUnderAMinute},
      {"4 min in 4", "2024-01-15 10:00:00", "2024-01-15 10:04:00", 4, ZQSectionRangeFault::None},
      {"8 min in 9", "2024-01-15 10:00:00", "2024-01-15 10:08:00", 9,
       ZQSectionRangeFault::SegmentUnderAMinute},
      {"9 min in 9", "2024-01-15 10:00:00", "2024-01-15 10:09:00", 9, ZQSectionRangeFault::None},
      {"24 h in 9", "2024-01-14 12:00:00", "2024-01-15 12:00:00", 9, ZQSectionRangeFault::None},
      {"24 h in 7, no rounding", "2024-01-14 12:00:00", "2024-01-15 12:00:00", 7,
       ZQSectionRangeFault::None},
      {"24 h 1 min", "2024-01-14 11:59:00", "2024-01-15 12:00:00", 9,
       ZQSectionRangeFault::LongerThanADay},
      {"start is end", "2024-01-15 10:00:00", "2024-01-15 10:00:00", 4,
       ZQSectionRangeFault::StartNotBeforeEnd},
      {"start after end", "2024-01-15 10:05:00", "2024-01-15 10:00:00", 4,
       ZQSectionRangeFault::StartNotBeforeEnd},
      {"end in the present minute", "2024-01-15 11:00:00", "2024-01-15 12:00:00", 4,
       ZQSectionRangeFault::None},
      {"end in the next minute", "2024-01-15 11:00:00", "2024-01-15 12:01:00", 4,
       ZQSectionRangeFault::EndNotBeforeNow},
      {"end is now", "2024-01-15 11:00:30", "2024-01-15 12:00:30", 4,
       ZQSectionRangeFault::EndNotBeforeNow},
      {"too short before too late", "2024-01-15 12:00:00", "2024-01-15 12:03:00", 4,
       ZQSectionRangeFault::SegmentUnderAMinute},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zq_playback::zqCheckSectionRange(at(c.start), at(c.end), c.segments, now), c.fault)
        << c.what;
}

// The keys are compared as literal text, so changing one in the switch fails here.
TEST_F(SectionRange, EachFaultHasItsMessageKey) {
  EXPECT_STREQ(zq_playback::zqSectionRangeFaultKey(ZQSectionRangeFault::None), "");
  EXPECT_STREQ(zq_playback::zqSectionRangeFaultKey(ZQSectionRangeFault::StartNotBeforeEnd),
               "开始时间不能大于结束时间");
  EXPECT_STREQ(zq_playback::zqSectionRangeFaultKey(ZQSectionRangeFault::SegmentUnderAMinute),
               "分段的最小时间间隔为1分钟");
  EXPECT_STREQ(zq_playback::zqSectionRangeFaultKey(ZQSectionRangeFault::LongerThanADay),
               "分段最长时间段为24小时");
  EXPECT_STREQ(zq_playback::zqSectionRangeFaultKey(ZQSectionRangeFault::EndNotBeforeNow),
               "结束时间不能大于当前时间");
}

TEST_F(SectionRange, SegmentLengthAndSameTime) {
  const tagVEXTALTime a{2024, 6, 15, 10, 0, 0}, b{2024, 6, 15, 11, 0, 0};
  // One hour is 3600 s, and 3600 / 4 = 900.
  EXPECT_DOUBLE_EQ(zq_playback::zqSectionSegmentSeconds(a, b, 4), 900);
  EXPECT_DOUBLE_EQ(zq_playback::zqSectionSegmentSeconds(a, b, 0), 0);
  EXPECT_TRUE(zq_playback::zqSectionSameTime(a, tagVEXTALTime{2024, 6, 15, 10, 0, 0}));
  EXPECT_FALSE(zq_playback::zqSectionSameTime(a, b));
}

TEST_F(SectionRange, ThePresentTimeIsTheDevicesOnlyWithSyncAndAZone) {
  // The phone in Berlin (winter, UTC+1) at 12:00:30; Tokyo is UTC+9.
  struct Case {
    const char *what;
    bool sync;
    const char *zone;  // nullptr: the device keeps no zone record
    bool withDevice;
    // 12:00:30 in Berlin is 11:00:30 UTC, which is 20:00:30 in Tokyo. In the other rows one
    // condition is missing, and the phone's own time is expected.
    const char *now;
  } cases[] = {
      {"sync, zone", true, "Asia/Tokyo", true, "2024-01-15 20:00:30"},
      {"no sync", false, "Asia/Tokyo", true, "2024-01-15 12:00:30"},
      {"empty zone", true, "", true, "2024-01-15 12:00:30"},
      {"no zone record", true, nullptr, true, "2024-01-15 12:00:30"},
      {"no device", true, "Asia/Tokyo", false, "2024-01-15 12:00:30"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Written for each row, because the setting would otherwise carry over from the row before.
    store_.writeRecodTimeSynFlag(c.sync);
    const auto device = std::make_shared<ZQDeviceInfoBean>();
    std::shared_ptr<ZQDeviceZoneAndDstTimeBean> zone;
    // Keeps two cases apart: a null `zone` leaves the device without a record, while "" gives it a
    // record whose zone is empty.
    if (c.zone) {
      zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
      zone->deviceTimeZone = c.zone;
    }
    device->setLocalZoneAndDstTimeBean(zone);
    EXPECT_EQ(textOf(zq_playback::zqDevicePresentDate(c.withDevice ? device : nullptr)), c.now);
  }
}

// Here the device is not passed in but must be found through the pane's channel, by its device id.
TEST_F(SectionRange, APanesPresentTimeIsThatOfItsChannelsDevice) {
  store_.writeRecodTimeSynFlag(true);
  const auto device = addLanDevice(5);
  auto zone = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  zone->deviceTimeZone = "Asia/Tokyo";
  device->setLocalZoneAndDstTimeBean(zone);
  ZQRecordingViewDataBean pane;
  // A pane without a channel leads to no device, so the phone's time stands.
  EXPECT_EQ(textOf(zq_playback::zqDevicePresentDate(pane)), "2024-01-15 12:00:30") << "empty pane";
  pane.channelInfo = channel(device->deviceId(), 1);
  EXPECT_EQ(textOf(zq_playback::zqDevicePresentDate(pane)), "2024-01-15 20:00:30");
  // An id that belongs to no known device falls back to the phone's time in the same way, even
  // after the lookup before it succeeded.
  pane.channelInfo = channel("unknown", 1);
  EXPECT_EQ(textOf(zq_playback::zqDevicePresentDate(pane)), "2024-01-15 12:00:30");
}

}  // namespace
