/*
 * Drives XXwaitRender with a clock that moves only when told to, so the exact times can be checked
 * without waiting. Show plays the picture thread: it brings the clock to each enqueue time, lets
 * the pacing sleep, and notes the time reached. State and clock carry over between Show calls, so
 * one test can continue a schedule.
 */
#include "vextal/play/xplayer_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vextal_play::PacingState;
using vextal_play::XXwaitRender;

class FakeClock : public vextal_play::PacingClock {
 public:
  i64 NowMs() override { return now; }
  void SleepMs(i32 lMs) override {
    now += lMs;
    sleeps.push_back(lMs);
  }
  i64 now = 0;
  std::vector<i32> sleeps;
};

// Shows pictures queued at the given times; returns when each was shown.
std::vector<i64> Show(PacingState *p, FakeClock *clock, const std::vector<i64> &enqueued,
                      u32 ulFps = 25) {
  std::vector<i64> shown;
  for (i64 e : enqueued) {
    // A picture queued while an earlier one was still waiting is handled only after it, so time
    // never runs back.
    clock->now = clock->now > e ? clock->now : e;
    XXwaitRender(p, e, ulFps, *clock);
    shown.push_back(clock->now);
  }
  return shown;
}

std::vector<i64> Steady(i64 start, i64 step, int n) {
  std::vector<i64> v;
  for (int i = 0; i < n; ++i) {
    v.push_back(start + step * i);
  }
  return v;
}

TEST(PacingTest, SlowStreamsAreNotPaced) {
  PacingState p;
  FakeClock clock;
  EXPECT_EQ(Steady(0, 111, 5), Show(&p, &clock, Steady(0, 111, 5), 9));
  EXPECT_TRUE(clock.sleeps.empty());
}

TEST(PacingTest, SteadyPicturesAreShown50msLaterAnd40msApart) {
  PacingState p;
  FakeClock clock;
  EXPECT_EQ(Steady(50, 40, 20), Show(&p, &clock, Steady(0, 40, 20)));
  EXPECT_EQ(1, p.lState);
}

TEST(PacingTest, AGapOrARestartStartsTheScheduleAgain) {
  PacingState p;
  FakeClock clock;
  Show(&p, &clock, Steady(0, 40, 5));
  // More than 20 intervals after the previous picture.
  EXPECT_EQ(std::vector<i64>({1000 + 50, 1090}), Show(&p, &clock, {1000, 1040}));
  p.bRestart = 1;
  // Without the restart the target would be 1090 + 40 = 1130.
  EXPECT_EQ(std::vector<i64>({1100 + 50}), Show(&p, &clock, {1100}));
  EXPECT_EQ(0u, p.bRestart);
}

TEST(PacingTest, APictureDueMoreThanTwoIntervalsAheadIsShownOneIntervalFromNow) {
  PacingState p;
  p.lInterval = 20;
  FakeClock clock;
  clock.now = 1000;
  // The first target is 1050, 50 ms ahead and over the limit of 2 x 20, so the sleep is cut to 20.
  EXPECT_EQ(1020, XXwaitRender(&p, 1000, 50, clock));
  EXPECT_EQ(std::vector<i32>({20}), clock.sleeps);
}

TEST(PacingTest, ALatePictureDriftsTheScheduleByOneMillisecondAPicture) {
  PacingState p;
  FakeClock clock;
  Show(&p, &clock, Steady(0, 40, 3));  // last shown at 130
  // Queued 10 ms after its slot (170): delay -10, below the floor of -1.
  const std::vector<i64> shown = Show(&p, &clock, {180});
  EXPECT_EQ(180, shown[0]);
  EXPECT_EQ(2, p.lState);
  EXPECT_EQ(1, p.lAdjust);
  const std::vector<i64> next = Show(&p, &clock, Steady(181, 40, 10));
  std::vector<i64> gaps;
  i64 last = 170;  // the late picture's slot
  for (i64 t : next) {
    gaps.push_back(t - last);
    last = t;
  }
  // Nine steps were set and the late picture used one, which leaves eight gaps of 41.
  EXPECT_EQ(std::vector<i64>({41, 41, 41, 41, 41, 41, 41, 41, 40, 40}), gaps);
}

}  // namespace
