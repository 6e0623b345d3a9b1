// The daylight-saving tables: row texts, the default rule, the mapping of
// picker rows to a boundary, refused choices and stored rules the tables
// cannot show.
#include "app/config/zq_dst_tables.h"

#include <gtest/gtest.h>

TEST(DSTTables, ColumnsAndOffsetChoices) {
  const auto &c = zqDSTPickerColumns();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].size(), 12u);
  EXPECT_EQ(c[0].front(), "Jan");
  EXPECT_EQ(c[0].back(), "Dec");
  EXPECT_EQ(c[1], (std::vector<std::string>{"1st", "2nd", "3rd", "4th", "last"}));
  EXPECT_EQ(c[2], (std::vector<std::string>{"Sun", "Mon", "Tues", "Wed", "Thur", "Fri", "Sat"}));
  ASSERT_EQ(c[3].size(), 24u);
  EXPECT_EQ(c[3][0], "00:00");
  EXPECT_EQ(c[3][9], "09:00");
  EXPECT_EQ(c[3][10], "10:00");
  EXPECT_EQ(c[3][23], "23:00");
  EXPECT_EQ(zqDSTOffsetChoices(), (std::vector<int64_t>{30, 60, 90, 120}));
}

TEST(DSTTables, DefaultRuleReadsMarchToOctoberSixtyMinutes) {
  auto rule = zqDSTDefaultRule(17);
  EXPECT_EQ(rule->zone, 17);
  EXPECT_TRUE(rule->isTimeConfigEnable);
  EXPECT_EQ(zqDSTBoundaryText(*rule->startTime()), "Mar last Sun 01:00");
  EXPECT_EQ(zqDSTBoundaryText(*rule->endTime()), "Oct last Sun 02:00");
  EXPECT_EQ(rule->timeOffset, 60);
}

TEST(DSTTables, FirstRowsStoreSundayAndHourZeroButMonthAndWeekOne) {
  ZQSystemTimeBean rule = *zqDSTDefaultRule(0);
  ASSERT_EQ(zqDSTApplyBoundaries(rule, {0, 0, 0, 0}, {11, 4, 6, 23}), ZQDSTChoice::Accepted);
  EXPECT_EQ(*rule.startTime(), *ZQDSTTimeConfigBean::with(1, 1, 0, 0));
  EXPECT_EQ(*rule.endTime(), *ZQDSTTimeConfigBean::with(12, 5, 6, 23));
  EXPECT_EQ(zqDSTBoundaryText(*rule.startTime()), "Jan 1st Sun 00:00");
  EXPECT_EQ(zqDSTRowsOfBoundary(*rule.endTime()), (ZQDSTRows{11, 4, 6, 23}));
}

TEST(DSTTables, EqualMonthsAreRefusedAndAnEarlierEndMonthIsNot) {
  ZQSystemTimeBean rule = *zqDSTDefaultRule(0);
  EXPECT_EQ(zqDSTApplyBoundaries(rule, {4, 0, 1, 2}, {4, 2, 3, 4}), ZQDSTChoice::SameMonth);
  EXPECT_EQ(zqDSTBoundaryText(*rule.startTime()), "Mar last Sun 01:00");
  EXPECT_EQ(zqDSTBoundaryText(*rule.endTime()), "Oct last Sun 02:00");
  EXPECT_EQ(zqDSTApplyBoundaries(rule, {0, 0, 0, 0}, {3, 5, 0, 0}), ZQDSTChoice::OutOfTables);
  EXPECT_EQ(zqDSTApplyBoundaries(rule, {9, 4, 0, 2}, {2, 4, 0, 1}), ZQDSTChoice::Accepted);
  EXPECT_EQ(rule.startTime()->month, 10);
  EXPECT_EQ(rule.endTime()->month, 3);
}

TEST(DSTTables, OffsetRowsPickTheirMinutes) {
  ZQSystemTimeBean rule = *zqDSTDefaultRule(0);
  const int64_t expected[] = {30, 60, 90, 120};
  for (int64_t row = 0; row < 4; ++row) {
    EXPECT_TRUE(zqDSTApplyOffsetRow(rule, row));
    EXPECT_EQ(rule.timeOffset, expected[row]);
  }
  EXPECT_FALSE(zqDSTApplyOffsetRow(rule, 4));
  EXPECT_EQ(rule.timeOffset, 120);
}

TEST(DSTTables, StoredRuleOutsideTheTablesShowsTheDefaultRule) {
  struct Case {
    int64_t month, week, day, hour;
    bool kept;
  } cases[] = {{4, 2, 6, 23, true},  {0, 1, 0, 0, false},  {13, 1, 0, 0, false},
               {4, 0, 0, 0, false},  {4, 6, 0, 0, false},  {4, 1, 7, 0, false},
               {4, 1, -1, 0, false}, {4, 1, 0, 24, false}, {4, 1, 0, -1, false}};
  for (const Case &c : cases) {
    auto stored = std::make_shared<ZQSystemTimeBean>();
    stored->isTimeConfigEnable = false;
    stored->startTimeValue = ZQDSTTimeConfigBean::with(c.month, c.week, c.day, c.hour);
    stored->endTimeValue = ZQDSTTimeConfigBean::with(11, 1, 0, 3);
    stored->timeOffset = 90;
    auto shown = zqDSTShownRule(stored, 5);
    EXPECT_EQ(shown == stored, c.kept) << c.month << " " << c.week << " " << c.day << " " << c.hour;
    if (!c.kept) {
      EXPECT_TRUE(shown->isTimeConfigEnable);
      EXPECT_EQ(zqDSTBoundaryText(*shown->startTime()), "Mar last Sun 01:00");
      EXPECT_EQ(shown->timeOffset, 60);
    }
  }
  EXPECT_EQ(zqDSTBoundaryText(*ZQDSTTimeConfigBean::with(0, 1, 0, 0)), "");
  EXPECT_EQ(zqDSTShownRule(nullptr, 5)->zone, 5);
}
