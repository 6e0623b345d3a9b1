// The retransmit interval and the congestion window, driven event by event.
#include "cloud/t2u/t2u_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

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

TEST(T2uRto, ACopyAskedForIsGivenALittleOverARoundTrip) {
  T2uRto rto;
  EXPECT_EQ(rto.repairMs(2500), 2500u) << "unmeasured: the configured interval";
  rto.sample(50000);  // srtt 50, rttvar 25: 102 ms, under the 200 ms floor
  EXPECT_EQ(rto.repairMs(2500), 102u);
  EXPECT_EQ(rto.repairMs(80), 80u) << "never longer than the retransmit interval";
  for (int i = 0; i < 40; ++i) rto.sample(50000);
  EXPECT_EQ(rto.repairMs(2500), 65u) << "a round trip and a quarter, rounded up";
  T2uRto slow;
  slow.sample(400000);  // srtt 400, rttvar 200: 802 ms, under the 1200 ms interval
  EXPECT_EQ(slow.repairMs(2500), 802u);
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

TEST(T2uRepairWait, AsksAgainALittleOverARoundTripAfterTheAsk) {
  T2uRepairWait wait;
  EXPECT_EQ(wait.us(), int64_t{T2uRto::kFloorMs} * 1000) << "unmeasured: the timer's floor";
  // Asks answered in 50 ms each: srtt 50, rttvar 25 -> 102 ms, then the
  // variation fades and a round trip and a quarter is left.
  struct {
    int samples;
    int64_t us;
  } steps[] = {{1, 102000}, {1, 89500}, {40, 64500}};
  for (auto step : steps) {
    for (int i = 0; i < step.samples; ++i) wait.sample(50000);
    EXPECT_EQ(wait.us(), step.us);
  }
  wait.sample(-1);  // no answer time at all: ignored
  EXPECT_EQ(wait.us(), 64500);
}

namespace {

// A sender that keeps `cwnd` messages unconfirmed over a link passing one
// message every `serviceUs` with `delayUs` on top (a queue in front of it
// when messages come faster), on the test's own clock.
struct PathRun {
  T2uPath path;
  int64_t nowUs = 0;
  uint32_t sendSeq = 0;
  int64_t linkFreeUs = 0;
  struct InFlight {
    uint32_t seq;
    int64_t sentUs;
    int64_t confirmUs;
    T2uPath::Stamp stamp;
  };
  std::deque<InFlight> flight;

  void send(int64_t serviceUs, int64_t delayUs) {
    T2uPath::Stamp stamp = path.sent(nowUs, flight.empty());
    int64_t leaves = std::max(nowUs, linkFreeUs) + serviceUs;
    linkFreeUs = leaves;
    flight.push_back({++sendSeq, nowUs, leaves + delayUs, stamp});
  }
  void run(uint32_t cwnd, int64_t serviceUs, int64_t delayUs, int confirmations) {
    while (flight.size() < cwnd) send(serviceUs, delayUs);
    for (int i = 0; i < confirmations; ++i) {
      InFlight m = flight.front();
      flight.pop_front();
      nowUs = m.confirmUs;
      path.roundTrip(nowUs - m.sentUs, nowUs);
      path.confirmed(1, m.seq, sendSeq, &m.stamp, nowUs);
      while (flight.size() < cwnd) send(serviceUs, delayUs);
    }
  }
};

}  // namespace

TEST(T2uPath, WindowIsRateTimesShortestRoundTripWhateverTheSenderKeepsOut) {
  // The link passes 20 messages per 50 ms round trip (2.5 ms each).
  struct {
    uint32_t cwnd;
    double window;  // what the path is measured to hold
  } cases[] = {{5, 5}, {10, 10}, {20, 20}, {40, 20}, {80, 20}};
  for (auto c : cases) {
    PathRun run;
    EXPECT_EQ(run.path.window(), 0) << "unmeasured";
    run.run(c.cwnd, 2500, 47500, 400);
    EXPECT_NEAR(run.path.window(), c.window, 1.0) << "window " << c.cwnd;
    EXPECT_EQ(run.path.minRttUs(), 50000) << "window " << c.cwnd;
  }
}

TEST(T2uPath, RateFollowsASlowerLinkAfterTenRounds) {
  PathRun run;
  run.run(20, 2500, 47500, 200);  // 400 messages/s
  EXPECT_NEAR(run.path.rate(), 400, 10);
  run.run(20, 5000, 47500, 20);  // the link halves: under ten rounds
  EXPECT_NEAR(run.path.rate(), 400, 10) << "the best of the last ten rounds";
  run.run(20, 5000, 47500, 300);
  EXPECT_NEAR(run.path.rate(), 200, 10);
  EXPECT_NEAR(run.path.window(), 10, 1) << "the shortest round trip is still the first";
}

TEST(T2uPath, ShortestRoundTripIsForgottenAfterTenSeconds) {
  T2uPath path;
  struct {
    int64_t atMs, rttMs, minMs;
  } steps[] = {{0, 50, 50},     {1000, 80, 50},  {9000, 40, 40}, {18000, 90, 40},
               {19100, 90, 90}, {19200, 70, 70}, {19300, 75, 70}};
  for (auto s : steps) {
    path.roundTrip(s.rttMs * 1000, s.atMs * 1000);
    EXPECT_EQ(path.minRttUs(), s.minMs * 1000) << "at " << s.atMs << " ms";
  }
}

TEST(T2uCongestion, ALossCutsToWhatThePathHoldsByAtMostThirtyPercent) {
  struct {
    double pathWindow;
    bool expiry;
    uint32_t window;  // just after the loss
  } cases[] = {
      {60, false, 40},                   // the path holds more than the window: no queue, no cut
      {40, false, 40}, {35, false, 35},  // a queue of 5: drained
      {10, false, 28},                   // never below 0.7 of the window
      {0, false, 28},                    // unmeasured: as Cubic
      {35, true, 1},                     // an expiry starts from one, slow start up to 35
  };
  for (auto c : cases) {
    T2uCongestion cc;
    uint32_t seq = 0;
    for (int i = 0; i < 30; ++i) cc.confirmed(1, ++seq, 64);
    ASSERT_EQ(cc.window(), 40u);
    EXPECT_TRUE(cc.lost(seq + 1, seq + 40, c.expiry, c.pathWindow));
    EXPECT_EQ(cc.window(), c.window) << "path " << c.pathWindow;
    if (c.expiry) {
      seq += 40;
      cc.confirmed(1, seq, 64);  // the episode ends; slow start
      for (int i = 0; i < 33; ++i) cc.confirmed(1, ++seq, 64);
      EXPECT_EQ(cc.window(), 35u) << "slow start up to what the path held";
      for (int i = 0; i < 40; ++i) cc.confirmed(1, ++seq, 64);
      EXPECT_EQ(cc.window(), 36u) << "then one more per window's worth";
    }
  }
}

TEST(T2uCongestion, GrowsCutsOncePerEpisodeAndRestartsAfterExpiry) {
  T2uCongestion c;
  EXPECT_EQ(c.window(), T2uCongestion::kInitial);
  uint32_t seq = 0;
  for (int i = 0; i < 30; ++i) c.confirmed(1, ++seq, 256);
  EXPECT_EQ(c.window(), 40u) << "slow start: one more per confirmed message";
  c.confirmed(100, seq += 100, 60);
  EXPECT_EQ(c.window(), 60u) << "never past the configured window";
  // A loss report for message 200, 230 the newest, nothing measured.
  EXPECT_TRUE(c.lost(200, 230, false, 0));
  EXPECT_EQ(c.window(), 42u);
  EXPECT_FALSE(c.lost(210, 240, false, 0)) << "same episode: no second cut";
  EXPECT_FALSE(c.lost(225, 240, true, 0)) << "nor for an expiry in it";
  c.confirmed(20, 229, 256);
  EXPECT_EQ(c.window(), 42u) << "no growth before the episode's messages are confirmed";
  EXPECT_TRUE(c.recovering());
  c.confirmed(1, 230, 256);
  EXPECT_FALSE(c.recovering());
  for (int i = 0; i < 42; ++i) c.confirmed(1, 231 + i, 256);
  EXPECT_EQ(c.window(), 43u) << "then one more per window's worth";
  EXPECT_TRUE(c.lost(300, 320, true, 0));
  EXPECT_EQ(c.window(), 1u) << "an expiry outside an episode starts from one";
  c.confirmed(3, 320, 256);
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

TEST(T2uWindowCap, TwiceWhatThePathHoldsBetweenTheConfiguredWindowAndTheMost) {
  struct Case {
    uint32_t configured;
    double path;
    uint32_t cap;
  } cases[] = {
      {64, 0, 64},      // nothing measured: the configured window
      {64, 20.5, 64},   // a short path: never below it
      {64, 44.6, 89},   // 20 Mbit/s over 25 ms: twice the path
      {64, 89.3, 178},  // over 50 ms
      {16, 300, 512},   // a long fat path: the most
      {256, 200, 400},
  };
  for (const Case &k : cases) {
    EXPECT_EQ(t2uWindowCap(k.configured, k.path, 512), k.cap) << k.configured << " " << k.path;
  }
}
