/*
 * Checks the entry's texts through tables of cases: each row gives a starting state, one step or
 * one end of editing, and the six texts expected afterwards. The helpers build a state from
 * literals and join it back into one line, so a row also catches changes to fields it was not
 * meant to touch. Separate tests cover the typing filter, the final text and the filling from a
 * date.
 */
#include "app/kit/zq_date_entry_steps.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/foundation/dates.h"

using F = ZQDateEntryFields;

namespace {

// The time defaults to midnight, so rows about dates need only three texts, and their expected "
// 00:00:00" shows that the time was left alone.
F at(const char *y, const char *mo, const char *d, const char *h = "00", const char *mi = "00",
     const char *s = "00") {
  F f;
  f.year = y;
  f.month = mo;
  f.day = d;
  f.hour = h;
  f.minute = mi;
  f.second = s;
  return f;
}

// Joins the texts as they are, without reading them as numbers, so "5" and "05" count as different
// and the padding is tested too.
std::string all(const F &f) { return f.dateSummary() + " " + f.timeSummary(); }

class DateEntry : public ::testing::Test {
 protected:
  // Set before every test, so date code that depends on the system zone does not vary with the
  // machine running it.
  void SetUp() override { platform::TimeZone::setSystem("Europe/Berlin"); }
  void TearDown() override { platform::TimeZone::setSystem(""); }
};

}  // namespace

TEST_F(DateEntry, StepsCarryAndBorrow) {
  // The month rows sit on both sides of the limit of 28: 15 December goes to 15 January, but 28
  // December goes to 31 January. The row starting with "3", "7", "1", "2", "3" ends with only the
  // second padded, since a step without a carry rewrites just its own field. Year 0 stays 0 when
  // stepped back.
  const struct {
    F start;
    void (F::*step)();
    const char *expected;
  } cases[] = {
      {at("2025", "12", "31", "23", "59", "59"), &F::addSecond, "2026/01/01 00:00:00"},
      {at("2026", "01", "01", "00", "00", "00"), &F::cutbackSecond, "2025/12/31 23:59:59"},
      {at("2024", "03", "01"), &F::cutbackDay, "2024/02/29 00:00:00"},
      {at("2023", "03", "01"), &F::cutbackDay, "2023/02/28 00:00:00"},
      {at("2024", "02", "28"), &F::addDay, "2024/02/29 00:00:00"},
      {at("2024", "02", "29"), &F::addDay, "2024/03/01 00:00:00"},
      {at("2026", "01", "15"), &F::cutbackMonth, "2025/12/31 00:00:00"},
      {at("2025", "12", "15"), &F::addMonth, "2026/01/15 00:00:00"},
      {at("2025", "12", "28"), &F::addMonth, "2026/01/31 00:00:00"},
      {at("2026", "01", "30"), &F::addMonth, "2026/02/28 00:00:00"},
      {at("2024", "02", "28"), &F::addMonth, "2024/03/31 00:00:00"},
      {at("2026", "03", "29"), &F::addMonth, "2026/04/30 00:00:00"},
      {at("2026", "03", "20"), &F::addMonth, "2026/04/20 00:00:00"},
      {at("2026", "03", "5"), &F::cutbackMonth, "2026/02/05 00:00:00"},
      {at("2024", "02", "29"), &F::addYear, "2025/02/28 00:00:00"},
      {at("2024", "02", "29"), &F::cutbackYear, "2023/02/28 00:00:00"},
      {at("2025", "03", "28"), &F::addYear, "2026/03/28 00:00:00"},
      {at("2025", "03", "30"), &F::cutbackYear, "2024/03/30 00:00:00"},
      {at("2025", "01", "31"), &F::addYear, "2026/01/31 00:00:00"},
      {at("2026", "03", "07", "00"), &F::cutbackHour, "2026/03/06 23:00:00"},
      {at("2026", "03", "07", "23"), &F::addHour, "2026/03/08 00:00:00"},
      {at("2026", "03", "07", "10", "00"), &F::cutbackMinute, "2026/03/07 09:59:00"},
      {at("2026", "03", "07", "10", "59"), &F::addMinute, "2026/03/07 11:00:00"},
      {at("2026", "3", "7", "1", "2", "3"), &F::addSecond, "2026/3/7 1:2:04"},
      {at("0", "05", "05"), &F::cutbackYear, "0/05/05 00:00:00"},
  };
  for (const auto &c : cases) {
    // The step changes its object, so it runs on a copy; the untouched start is then printed if
    // the row fails.
    F f = c.start;
    (f.*c.step)();
    EXPECT_EQ(all(f), c.expected) << all(c.start);
  }
}

TEST_F(DateEntry, TypingFilter) {
  // Positions 3 and 4 in the year and 1 and 2 in the month lie on either side of their limits.
  // "1a" shows that one wrong character refuses the whole replacement.
  const struct {
    F::Field field;
    int64_t location;
    const char *replacement;
    bool ok;
  } cases[] = {
      {F::kYear, 0, "2", true},    {F::kYear, 3, "6", true},   {F::kYear, 4, "1", false},
      {F::kYear, 1, "a", false},   {F::kMonth, 1, "5", true},  {F::kMonth, 2, "1", false},
      {F::kDay, 0, "", true},      {F::kHour, 0, "1a", false}, {F::kSecond, 0, "09", true},
      {F::kMinute, 0, " ", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(F::shouldChangeCharacters(c.field, c.location, 0, c.replacement), c.ok)
        << c.field << " at " << c.location << " '" << c.replacement << "'";
  }
}

TEST_F(DateEntry, EndOfEditingPutsTheFieldRight) {
  // A fixed moment instead of the clock makes the fallbacks predictable, and the values differ
  // from field to field, so an expected 14 can only have come from the hour.
  platform::DateComponents present;
  present.year = 2026;
  present.month = 3;
  present.day = 7;
  present.hour = 14;
  present.minute = 5;
  present.second = 9;
  // "0" is replaced in the year and the day but kept as "00" in the hour. In the last two rows the
  // field that is not being edited is put right as well: an empty second becomes 09 while the
  // minute is edited, and an empty minute becomes 05 while the second is.
  const struct {
    F start;
    F::Field field;
    const char *expected;
  } cases[] = {
      {at("", "05", "05"), F::kYear, "2026/05/05 00:00:00"},
      {at("0", "05", "05"), F::kYear, "2026/05/05 00:00:00"},
      {at("15", "05", "05"), F::kYear, "15/05/05 00:00:00"},
      {at("2025", "15", "05"), F::kMonth, "2025/12/05 00:00:00"},
      {at("2025", "", "05"), F::kMonth, "2025/03/05 00:00:00"},
      {at("2025", "4", "05"), F::kMonth, "2025/04/05 00:00:00"},
      {at("2025", "02", "31"), F::kDay, "2025/02/28 00:00:00"},
      {at("2025", "02", "0"), F::kDay, "2025/02/07 00:00:00"},
      {at("2025", "02", "05", "30"), F::kHour, "2025/02/05 23:00:00"},
      {at("2025", "02", "05", ""), F::kHour, "2025/02/05 14:00:00"},
      {at("2025", "02", "05", "0"), F::kHour, "2025/02/05 00:00:00"},
      {at("2025", "02", "05", "00", "75", "09"), F::kMinute, "2025/02/05 00:59:09"},
      {at("2025", "02", "05", "00", "7", ""), F::kMinute, "2025/02/05 00:07:09"},
      {at("2025", "02", "05", "00", "", "99"), F::kSecond, "2025/02/05 00:05:59"},
  };
  for (const auto &c : cases) {
    F f = c.start;
    f.didEndEditing(c.field, present);
    EXPECT_EQ(all(f), c.expected) << all(c.start);
  }
}

TEST_F(DateEntry, ResultRollsOverThroughTheCalendar) {
  EXPECT_EQ(at("2026", "03", "07", "14", "05", "09").resultText(), "2026-03-07 14:05:09");
  EXPECT_EQ(at("2026", "03", "35", "10", "00", "00").resultText(), "2026-04-04 10:00:00");
  // One second past 59 carries through every field: minute, hour, day, month and year all change.
  EXPECT_EQ(at("2026", "12", "31", "23", "59", "60").resultText(), "2027-01-01 00:00:00");
}

TEST_F(DateEntry, FillWritesTheYearPlainAndTheRestWithTwoDigits) {
  // Every value but the year has one digit, so each of them must gain a leading zero to match.
  platform::DateComponents c;
  c.year = 2026;
  c.month = 3;
  c.day = 7;
  c.hour = 4;
  c.minute = 5;
  c.second = 9;
  F f;
  f.fill(c);
  EXPECT_EQ(all(f), "2026/03/07 04:05:09");
}
