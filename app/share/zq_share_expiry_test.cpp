#include "app/share/zq_share_expiry.h"

#include <gtest/gtest.h>

#include "app/share/zq_share_device_layout.h"
#include "platform/foundation/dates.h"

namespace {

class ShareExpiryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai")); }
  void TearDown() override { platform::TimeZone::setSystem(""); }
  // 2026-03-01 10:00:05 in Shanghai (UTC+8).
  static constexpr double kMarch1 = 1772330405;
};

TEST_F(ShareExpiryTest, ProposesThirtyDaysOrTheRecordsEnd) {
  EXPECT_EQ(zqshare::proposeExpiry(kMarch1 + 0.7, std::nullopt, std::nullopt),
            "2026-03-31 10:00:05");
  const double noon = kMarch1 + 2 * 3600 - 5;  // 12:00:00
  EXPECT_EQ(zqshare::proposeExpiry(noon + 100, std::string("3600.75"), noon),
            "2026-03-01 13:00:00");
  EXPECT_EQ(zqshare::proposeExpiry(noon, std::string("abc"), noon), "2026-03-01 12:00:00");
}

TEST_F(ShareExpiryTest, EarlierThanNowAndValidity) {
  struct Case {
    const char *text;
    bool earlier;
    std::optional<int64_t> seconds;
  };
  const Case cases[] = {
      {"2026-03-01 10:00:05", false, 0},  // equal to the second
      {"2026-03-01 10:00:04", true, -1},
      {"2026-03-01 09:59:05", true, -60},
      {"2026-03-31 10:00:05", false, 2592000},
      {"2026-04-31 10:00:00", true, std::nullopt},  // no such day
      {"2026-02-29 10:00:00", true, std::nullopt},
      {"2026-03-01 24:00:00", true, std::nullopt},
      {"not a date", true, std::nullopt},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(zqshare::earlierThanCurrentDate(c.text, kMarch1 + 0.5), c.earlier) << c.text;
    EXPECT_EQ(zqshare::validitySeconds(c.text, kMarch1), c.seconds) << c.text;
  }
  EXPECT_EQ(zqshare::validityText32("2100-01-01 00:00:00", kMarch1), "2147483647");
  EXPECT_EQ(zqshare::validityText32("2026-03-01 11:00:05", kMarch1 - 0.5), "3600");
}

TEST(ShareDeviceLayout, PhonesAndTabletsInBothOrientations) {
  using zqshare::ScreenShape;
  struct Case {
    int pw, ph;
    bool land;
    double nav, inset, bars;
  };
  const Case cases[] = {
      {750, 1334, false, 64, 0, 44},  {750, 1334, true, 64, 0, 44},
      {1170, 2532, false, 88, 0, 78}, {2532, 1170, true, 64, 44, 65},
      {2048, 2732, false, 64, 0, 64}, {2732, 2048, true, 64, 0, 64},
      {0, 0, false, 64, 0, 44},
  };
  for (const auto &c : cases) {
    const auto shape = zqshare::screenShapeForPixels(c.pw, c.ph);
    const auto l = zqshare::shareDeviceLayout(shape, c.land, 390, 844, 320, false);
    EXPECT_EQ(l.navigationHeight, c.nav) << c.pw << "x" << c.ph;
    EXPECT_EQ(l.sideInset, c.inset) << c.pw << "x" << c.ph;
    EXPECT_EQ(l.barButtonLeft, c.inset);
    EXPECT_EQ(l.permissionLeft, c.inset);
    EXPECT_EQ(l.accountTitleLeft, c.inset + 15);
    EXPECT_EQ(l.accountAddButtonRight, c.inset + 5);
    EXPECT_EQ(l.bottomBarHeight, c.bars) << c.pw << "x" << c.ph;
  }
  const auto phone = zqshare::shareDeviceLayout(ScreenShape::Plain, false, 375, 667, 320, true);
  EXPECT_EQ(phone.shareButtonWidth, 160);
  EXPECT_EQ(phone.pickerFrame, (ZQShareRect{42.5, 173.5, 290, 320}));
  EXPECT_EQ(phone.insideViewTop, 173.5);
  EXPECT_EQ(phone.insideViewLeft, 42.5);
  EXPECT_EQ(
      zqshare::shareDeviceLayout(ScreenShape::Plain, false, 375, 667, 320, false).shareButtonWidth,
      320);
}

}  // namespace

namespace {

// Where clocks jump forward, the skipped hour names no moment of the zone.
TEST(ShareExpiryZones, SkippedHourIsNoDate) {
  ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
  const double march1 = 1772355605;  // 2026-03-01 10:00:05 in Berlin (UTC+1)
  EXPECT_TRUE(zqshare::earlierThanCurrentDate("2026-03-29 02:30:00", march1));
  EXPECT_EQ(zqshare::validitySeconds("2026-03-29 03:30:00", march1), 2392195);
  EXPECT_EQ(zqshare::proposeExpiry(march1, std::nullopt, std::nullopt), "2026-03-31 11:00:05");
  platform::TimeZone::setSystem("");
}

}  // namespace
