/*
 * Calls the two helpers of the month query directly, with no device: one gives the storage
 * positions to ask in order, the other the day values read from an answer.
 */
#include "app/playback/zq_record_month_search.h"

#include <gtest/gtest.h>

namespace {

using zq_playback::zqMonthSearchPositions;
using zq_playback::zqMonthStatuses;

TEST(RecordMonthSearch, APlatformChannelIsAskedWhereItsKindKeepsIt) {
  struct Case {
    std::optional<uint64_t> deviceType;
    bool underCamera;
    std::vector<uint32_t> positions;
  };
  // The camera flag outranks the kind: kind 0 alone gives {2, 1}, but under a camera {1, 2}, as
  // does a channel with no kind.
  const Case cases[] = {
      {1, false, {1, 2}},
      {0, false, {2, 1}},
      {2, false, {}},
      {7, true, {1, 2}},
      {0, true, {1, 2}},
      {std::nullopt, false, {}},
      {std::nullopt, true, {1, 2}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqMonthSearchPositions(c.deviceType, c.underCamera), c.positions)
        << c.deviceType.value_or(99) << " " << c.underCamera;
}

// The answer's count is the device's: it is read no further than the record
// holds and the month has days.
TEST(RecordMonthSearch, AnAnswerIsReadForItsCountButNeverPastTheRecordOrTheMonth) {
  tagTALVEXMonthStatus answer{};
  // Each day holds its own number, so reading from a shifted index fails the loop below.
  for (uint32_t d = 0; d < kTalvexMonthDays; ++d) answer.audwDayStatus[d] = d + 1;
  struct Case {
    uint32_t count;
    int32_t year, month;
    size_t read;
  };
  // 1900 divides by 100 but not by 400, so its February has 28 days; months 0 and 13 yield
  // nothing.
  const Case cases[] = {
      {40, 2024, 1, 31}, {40, 2024, 2, 29}, {40, 2023, 2, 28}, {40, 1900, 2, 28}, {40, 2024, 4, 30},
      {10, 2024, 1, 10}, {0, 2024, 1, 0},   {31, 2024, 13, 0}, {31, 2024, 0, 0},
  };
  for (const Case &c : cases) {
    answer.udwNum = c.count;
    const std::vector<int32_t> days = zqMonthStatuses(answer, c.year, c.month);
    ASSERT_EQ(days.size(), c.read) << c.count << " " << c.year << "-" << c.month;
    for (size_t d = 0; d < days.size(); ++d) EXPECT_EQ(days[d], static_cast<int32_t>(d + 1));
  }
}

}  // namespace
