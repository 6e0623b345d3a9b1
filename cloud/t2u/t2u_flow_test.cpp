// The retransmit interval and the congestion window, driven event by event.
#include "cloud/t2u/t2u_flow.h"

#include <gtest/gtest.h>

TEST(T2uRto, FollowsMeasuredRoundTripsWithinFloorAndCeiling) {
  T2uRto rto;
  EXPECT_EQ(rto.ms(2500), 2500u) << "unmeasured: the configured interval";
  rto.sample(300000);  // 300 ms: srtt 300, rttvar 150 -> 900 ms
  EXPECT_EQ(rto.ms(2500), 900u);
  rto.sample(300000);  // rttvar 112.5 -> 750 ms
  EXPECT_EQ(rto.ms(2500), 750u);
  EXPECT_EQ(rto.ms(600), 600u) << "the configured interval is the ceiling";
  T2uRto fast;
  fast.sample(50000);  // 50 ms: 150 ms, below the floor
  EXPECT_EQ(fast.ms(2500), T2uRto::kFloorMs);
  EXPECT_EQ(fast.ms(30), 30u) << "a configured interval below the floor lowers it";
  for (int i = 0; i < 20; ++i) fast.sample(50000);
  EXPECT_EQ(fast.srttUs(), 50000);
}

TEST(T2uRto, DoublesPerExpiryUntilTheNextSample) {
  T2uRto rto;
  rto.sample(100000);  // 300 ms
  struct {
    int expiries;
    uint32_t ms;
  } steps[] = {{1, 600}, {1, 1200}, {1, 2400}, {1, 2500}, {20, 2500}};
  for (auto step : steps) {
    for (int i = 0; i < step.expiries; ++i) rto.expired();
    EXPECT_EQ(rto.ms(2500), step.ms);
  }
  rto.sample(100000);
  EXPECT_EQ(rto.ms(2500), 250u) << "a fresh round trip ends the back-off";
}

TEST(T2uCongestion, GrowsCutsOncePerEpisodeAndRestartsAfterExpiry) {
  T2uCongestion c;
  EXPECT_EQ(c.window(), T2uCongestion::kInitial);
  uint32_t seq = 0;
  for (int i = 0; i < 30; ++i) c.confirmed(1, ++seq, 256);
  EXPECT_EQ(c.window(), 40u) << "slow start: one more per confirmed message";
  c.confirmed(100, seq += 100, 64);
  EXPECT_EQ(c.window(), 64u) << "never past the configured window";
  // A loss report for message 200 with 60 unconfirmed, 230 the newest.
  EXPECT_TRUE(c.lost(200, 60, 230, false));
  EXPECT_EQ(c.window(), 42u);
  EXPECT_FALSE(c.lost(210, 60, 240, false)) << "same episode: no second cut";
  EXPECT_FALSE(c.lost(225, 60, 240, true)) << "nor for an expiry in it";
  c.confirmed(20, 229, 256);
  EXPECT_EQ(c.window(), 42u) << "no growth before the episode's messages are confirmed";
  EXPECT_TRUE(c.recovering());
  c.confirmed(1, 230, 256);
  EXPECT_FALSE(c.recovering());
  for (int i = 0; i < 42; ++i) c.confirmed(1, 231 + i, 256);
  EXPECT_EQ(c.window(), 43u) << "then one more per window's worth";
  EXPECT_TRUE(c.lost(300, 40, 320, true));
  EXPECT_EQ(c.window(), 1u) << "an expiry outside an episode starts from one";
  c.confirmed(3, 303, 256);
  EXPECT_EQ(c.window(), 4u) << "and grows again at once";
}

TEST(T2uCongestion, ThirdDuplicateTriggersAndAConfirmationResetsTheCount) {
  T2uCongestion c;
  EXPECT_FALSE(c.duplicate());
  EXPECT_FALSE(c.duplicate());
  c.confirmed(1, 1, 64);
  EXPECT_FALSE(c.duplicate());
  EXPECT_FALSE(c.duplicate());
  EXPECT_TRUE(c.duplicate());
  EXPECT_FALSE(c.duplicate()) << "once per run of duplicates";
}
