#include "sdk/base/call_deadline.h"

#include <gtest/gtest.h>

#include <thread>

namespace ns_RirIRE {
namespace {

TEST(CallDeadline, NoneOutsideAScope) {
  EXPECT_EQ(CCallDeadline::remainingMs(), -1);
  EXPECT_EQ(CCallDeadline::clampMs(10000), 10000);
}

TEST(CallDeadline, InnerOperationKeepsTheEarlierDeadline) {
  {
    const CCallDeadline outer(60000);
    const int64_t left = CCallDeadline::remainingMs();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 60000);
    EXPECT_EQ(CCallDeadline::clampMs(5), 5);
    EXPECT_LE(CCallDeadline::clampMs(10000000), 60000);
    {
      // A longer inner deadline does not extend the caller's.
      const CCallDeadline inner(600000);
      EXPECT_LE(CCallDeadline::remainingMs(), 60000);
    }
    {
      // A shorter one holds while it lives.
      const CCallDeadline inner(0);
      EXPECT_EQ(CCallDeadline::remainingMs(), 0);
      EXPECT_EQ(CCallDeadline::clampMs(10000), 0);
    }
    EXPECT_GT(CCallDeadline::remainingMs(), 0);
  }
  EXPECT_EQ(CCallDeadline::remainingMs(), -1);
}

TEST(CallDeadline, BelongsToItsThread) {
  const CCallDeadline mine(0);
  int64_t other = 0;
  std::thread([&] { other = CCallDeadline::remainingMs(); }).join();
  EXPECT_EQ(other, -1);
  EXPECT_EQ(CCallDeadline::remainingMs(), 0);
}

}  // namespace
}  // namespace ns_RirIRE
