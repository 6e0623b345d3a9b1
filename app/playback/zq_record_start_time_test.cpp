#include "app/playback/zq_record_start_time.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_device_time_beans.h"
#include "app/playback/zq_record_start_time_test_support.h"
#include "platform/foundation/dates.h"

namespace {

using namespace zq_playback;

using record_start_time_test::europeanDevice;

class PlaybackStartTime : public ::testing::Test {
 protected:
  void TearDown() override { platform::TimeZone::setSystem(""); }
};

TEST_F(PlaybackStartTime, ThePhonesOffsetIsAddedAndTheDevicesTakenOffInsideItsPeriod) {
  struct Case {
    double phone;
    int32_t device;
    bool inPeriod;
    double moved;
  };
  const Case cases[] = {
      {3600, 3600, true, 0},  {3600, 3600, false, 3600}, {3600, 0, true, 3600},
      {0, 3600, true, -3600}, {0, 0, false, 0},          {3600, 1800, true, 1800},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqPlaybackStartDate(1000, c.phone, c.device, c.inPeriod) - 1000, c.moved)
        << c.phone << " " << c.device << " " << c.inPeriod;
}

// The picked 2024-07-01 10:00:00 in the three meetings of the phone's and
// the device's summer times.
TEST_F(PlaybackStartTime, APickOnTheFirstOfJulyStartsWhereBothSummerTimesSay) {
  const ZQDeviceZoneAndDstTimeBean summer = europeanDevice();
  const ZQDeviceZoneAndDstTimeBean none = europeanDevice(0);
  struct Case {
    const char *phoneZone;
    const ZQDeviceZoneAndDstTimeBean *device;
    const char *start;
  };
  const Case cases[] = {
      {"Europe/Berlin", &summer, "2024-07-01 10:00:00"},  // L 3600, D 3600 in its period
      {"Europe/Berlin", &none, "2024-07-01 11:00:00"},    // L 3600, D 0
      {"Europe/Berlin", nullptr, "2024-07-01 11:00:00"},  // no zone record
      {"UTC", &summer, "2024-07-01 09:00:00"},            // L 0, D 3600 in its period
  };
  const std::string picked = zqPlaybackPickedText("2024-7-1", "10:00:00");
  EXPECT_EQ(picked, "2024-7-1 10:00:00");
  for (const Case &c : cases) {
    ASSERT_TRUE(platform::TimeZone::setSystem(c.phoneZone));
    EXPECT_EQ(zqPlaybackStartText(picked, c.device), c.start) << c.phoneZone;
  }
  // Winter: neither clock is moved.
  ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
  EXPECT_EQ(zqPlaybackStartText("2024-1-10 10:00:00", &summer), "2024-01-10 10:00:00");
  EXPECT_EQ(zqPlaybackStartText("not a day 10:00:00", &summer), std::nullopt);
}

}  // namespace
