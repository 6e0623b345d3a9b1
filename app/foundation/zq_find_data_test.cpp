/*
 * Checks how a recording segment gets its one record type from an event-bit list or a code list,
 * and whether a channel's filter then keeps it. The classification and admission tests are tables:
 * each row sets the filter on a new channel, runs one call on a new segment and compares the
 * outcome, so no row depends on another. The rest covers how list texts are read as numbers, how
 * dates and length follow from the times set, and how filter codes map to ticked kinds and back.
 */
#include "app/foundation/zq_find_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_public_util.h"

namespace {

// Hands back the channel it was given, so a row can set the filter inside the call under test; the
// caller's object must outlive that use.
ZQChannelInfoBean &channelWithFilter(ZQChannelInfoBean &c, int32_t filter) {
  c.setCurrentRecordListTpye(filter);
  return c;
}

// An event-type list with the given bits present, 24 elements long.
std::vector<std::string> bits(std::initializer_list<int> set) {
  std::vector<std::string> out(24, "0");
  // The index is unchecked, so a row may only name bits 0 to 23.
  for (int b : set) out[static_cast<size_t>(b)] = "1";
  return out;
}

// Lies outside the record types 2 to 5 and differs from the default 0, so a result of 77 proves
// that the rule wrote nothing.
constexpr int32_t kUnset = 77;  // what a segment carries before the rule runs

}  // namespace

// Two rules show in the rows. Kinds are tested smart, motion, alarm, normal, and the first one
// present wins: under filter 6, bits 9 and 2 are smart and motion, giving 3. Only filter 1 falls
// back to normal; under any other filter a segment with none of the admitted kinds keeps the type
// it had.
TEST(ZQFindData, BitListClassification) {
  struct Case {
    int32_t filter;
    std::initializer_list<int> bits;
    int32_t fileType;
  };
  const Case cases[] = {
      {1, {}, 5},         // nothing present: normal
      {1, {3}, 4},        // alarm bit
      {1, {2, 3}, 2},     // motion before alarm
      {1, {5, 2}, 3},     // smart first
      {1, {7}, 5},        // normal
      {13, {3}, kUnset},  // alarm is not among smart, motion, normal
      {6, {9, 2}, 3},     // smart wins
      {6, {2}, 2},        // motion
      {10, {7}, 5},       // normal, no motion
      {11, {7}, 5},       // only normal
      {11, {14, 7}, 4},   // alarm bit 14 first
      {2, {5}, kUnset},   // motion filter, smart segment
      {3, {21}, 3},       // the highest smart bit
      {4, {0}, 4},        // the lowest alarm bit
      {5, {2}, kUnset},   // normal filter, motion segment
      {15, {18, 7}, 5},   // smart is not admitted
      {0, {2}, kUnset},   // no such filter
      {16, {2}, kUnset},  // no such filter
  };
  for (const auto &k : cases) {
    ZQChannelInfoBean c;
    ZQFindData d;
    d.fileType = kUnset;
    d.setFindFileTypeWithChannel(channelWithFilter(c, k.filter), bits(k.bits));
    EXPECT_EQ(d.fileType, k.fileType) << "filter " << k.filter;
  }
}

// The order of codes in the list has no say: {2, 3} under filter 6 gives 3, because smart is
// looked for before motion. Likewise {5, 4} under filter 14 gives 4, alarm coming before normal.
TEST(ZQFindData, CodeListClassificationFollowsTheSameRule) {
  struct Case {
    int32_t filter;
    std::vector<int32_t> codes;
    int32_t fileType;
  };
  const Case cases[] = {
      {1, {}, 5},     {1, {4, 2}, 2},   {10, {5}, 5},    {11, {5}, 5},    {13, {4}, kUnset},
      {6, {2, 3}, 3}, {9, {5}, kUnset}, {14, {5, 4}, 4}, {12, {4, 2}, 2}, {0, {3}, kUnset},
  };
  for (const auto &k : cases) {
    ZQChannelInfoBean c;
    ZQFindData d;
    d.fileType = kUnset;
    d.setSDK3FindFileTypeWithChannel(channelWithFilter(c, k.filter), k.codes);
    EXPECT_EQ(d.fileType, k.fileType) << "filter " << k.filter;
  }
}

TEST(ZQFindData, PresenceIsTheIntegerValueOne) {
  // " 1" and "+1" read as 1; "2", "1x"-like texts read by their leading digits.
  EXPECT_TRUE(ZQFindData::hasMotionRecordFileWithTypeList({"0", "0", " 1"}));
  EXPECT_TRUE(ZQFindData::hasMotionRecordFileWithTypeList({"0", "0", "+1"}));
  EXPECT_TRUE(ZQFindData::hasMotionRecordFileWithTypeList({"0", "0", "1,"}));
  EXPECT_FALSE(ZQFindData::hasMotionRecordFileWithTypeList({"0", "0", "2"}));
  // Reading stops at the first character that is no digit, so "x1" yields 0 while "1," above still
  // yields 1.
  EXPECT_FALSE(ZQFindData::hasMotionRecordFileWithTypeList({"0", "0", "x1"}));
  // This is 2^32 + 1, which would become 1 if cut to 32 bits. The reader works in 64 bits and
  // stops once past INT32_MAX, so the value stays different from 1.
  EXPECT_FALSE(ZQFindData::hasMotionRecordFileWithTypeList({"0", "0", "4294967297"}));
  // A list shorter than a type's bits.
  EXPECT_FALSE(ZQFindData::hasNormalRecordFileWithTypeList({"1", "1", "1"}));
  // Bit 0 counts as alarm, so a single element is enough here, whereas normal needs bit 7 and thus
  // at least eight elements.
  EXPECT_TRUE(ZQFindData::hasAlarmRecordFileWithTypeList({"1"}));
}

TEST(ZQFindData, EmptyListsHaveNothing) {
  const std::vector<std::string> none;
  const std::vector<int32_t> noCodes;
  EXPECT_FALSE(ZQFindData::hasSmartRecordFileWithTypeList(none));
  EXPECT_FALSE(ZQFindData::hasMotionRecordFileWithTypeList(none));
  EXPECT_FALSE(ZQFindData::hasAlarmRecordFileWithTypeList(none));
  EXPECT_FALSE(ZQFindData::hasNormalRecordFileWithTypeList(none));
  EXPECT_FALSE(ZQFindData::hasSmartRecordFileWithSDK3TypeList(noCodes));
  EXPECT_FALSE(ZQFindData::hasMotionRecordFileWithSDK3TypeList(noCodes));
  EXPECT_FALSE(ZQFindData::hasAlarmRecordFileWithSDK3TypeList(noCodes));
  EXPECT_FALSE(ZQFindData::hasNormalRecordFileWithSDK3TypeList(noCodes));
}

// Admission looks only at the type already stored, so classification has to run first. Filter 1
// keeps even an unclassified 0. Codes 6 to 15 keep the types they combine. Any other code is
// compared with the type directly, which is why 0 with 0, 16 with 16 and -1 with -1 are kept.
TEST(ZQFindData, FilterAdmission) {
  struct Case {
    int32_t filter, fileType;
    bool admitted;
  };
  const Case cases[] = {
      {1, 0, true},   {0, 0, true},   {2, 0, false},  {6, 0, false}, {15, 0, false},
      {2, 2, true},   {3, 2, false},  {5, 5, true},   {6, 3, true},  {6, 2, true},
      {6, 4, false},  {10, 5, true},  {11, 2, false}, {12, 4, true}, {12, 5, false},
      {13, 5, true},  {14, 2, false}, {15, 3, false}, {15, 4, true}, {16, 16, true},
      {16, 5, false}, {-1, -1, true},
  };
  for (const auto &k : cases) {
    ZQChannelInfoBean c;
    // Held by a shared pointer because the list stores the segment itself and shares its
    // ownership.
    auto d = std::make_shared<ZQFindData>();
    d->fileType = k.fileType;
    ZQFindData::List list;
    ZQFindData::addNeedFindFileWithArrary(list, d, channelWithFilter(c, k.filter));
    EXPECT_EQ(list.size(), k.admitted ? 1u : 0u) << k.filter << " " << k.fileType;
  }
}

TEST(ZQFindData, TimesSetTheirDatesAndTheLength) {
  ZQFindData d;
  const tagVEXTALTime start{2025, 3, 4, 10, 0, 0}, stop{2025, 3, 4, 10, 1, 30};
  d.setStartTime(start);
  ASSERT_TRUE(d.startDate);
  EXPECT_EQ(*d.startDate, *ZQPublicUtil::getDateWithTime(start));
  // A start 0.6 s before its whole second: the length is cut toward zero.
  d.startDate = *d.startDate - 0.6;
  // The length comes from the public startDate as it stands now, not from the start time set
  // earlier: 90 s plus the 0.6 s shift is 90.6, cut to 90. Rounding would give 91.
  d.setStopTime(stop);
  ASSERT_TRUE(d.stopDate);
  EXPECT_EQ(d.timeIntervel, 90);
  EXPECT_EQ(d.stopTime().dwSecond, 30u);

  const tagVEXTALTime select{2025, 3, 4, 10, 0, 45};
  d.setSelectTime(select);
  ASSERT_TRUE(d.selectDate);
  EXPECT_EQ(*d.selectDate - *ZQPublicUtil::getDateWithTime(start), 45);

  // A record that is no date leaves no date, and the length as it was.
  ZQFindData e;
  // All fields zero, so month and day are 0 and no date results. Without a start date the stop
  // time sets its own date but leaves the length at 0.
  e.setStartTime(tagVEXTALTime{});
  e.setStopTime(stop);
  EXPECT_FALSE(e.startDate);
  EXPECT_EQ(e.timeIntervel, 0);
}

// ------------------------------------------------- record-type filter ticks

TEST(ZQRecordKinds, EveryCodeRoundTripsThroughItsTicks) {
  // Code 1 returns by a different way than the others: it expands to all four kinds, no code from
  // 2 to 15 matches those, and the search ends in its default of 1.
  for (int32_t code = 1; code <= 15; ++code) {
    const auto kinds = zqRecordKindsOfCode(code);
    ASSERT_TRUE(kinds) << code;
    EXPECT_EQ(zqRecordTypeCode(*kinds), code);
  }
  EXPECT_EQ(zqRecordKindsOfCode(1), (ZQRecordKinds{true, true, true, true}));
  for (int32_t code : {0, 16, -1}) EXPECT_EQ(zqRecordKindsOfCode(code), std::nullopt) << code;
}

// The ticks are listed motion first, unlike the smart-first order used to classify. All sixteen
// combinations appear, and only none and all four share a code.
TEST(ZQRecordKinds, TicksGiveTheCodeOfTheirKinds) {
  struct Case {
    ZQRecordKinds ticks;  // motion, smart, alarm, normal
    int32_t code;
  };
  const Case cases[] = {
      {{false, false, false, false}, 1}, {{true, true, true, true}, 1},
      {{true, false, false, false}, 2},  {{false, true, false, false}, 3},
      {{false, false, true, false}, 4},  {{false, false, false, true}, 5},
      {{true, true, false, false}, 6},   {{false, true, true, false}, 7},
      {{false, true, false, true}, 8},   {{true, false, true, false}, 9},
      {{true, false, false, true}, 10},  {{false, false, true, true}, 11},
      {{true, true, true, false}, 12},   {{true, true, false, true}, 13},
      {{false, true, true, true}, 14},   {{true, false, true, true}, 15},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqRecordTypeCode(c.ticks), c.code)
        << c.ticks.motion << c.ticks.smart << c.ticks.alarm << c.ticks.normal;
}
