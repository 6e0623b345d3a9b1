/*
 * Works out when each decoded picture is due and sleeps until then. XXwaitRender builds every
 * target on the previous one kept in PacingState, so pictures must be passed in queue order, and
 * their enqueue times must come from the same clock as NowMs. Delays are gathered over windows,
 * and a schedule running late or early is moved one millisecond per picture.
 */
#include "vextal/play/xplayer_pacing.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include <sys/time.h>

namespace vextal_play {
namespace {

class SteadyClock : public PacingClock {
 public:
  i64 NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void SleepMs(i32 lMs) override { std::this_thread::sleep_for(std::chrono::milliseconds(lMs)); }
};

// The microseconds are split in two: 123456 prints as 123:045.
void PrintClamp(i64 llSleep, i32 lInterval) {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm stLocal{};
  const time_t t = tv.tv_sec;
  localtime_r(&t, &stLocal);
  std::printf("%.4d-%.2d-%.2d %.2d:%.2d:%.2d %.3u:%.3u Calc sleep Time %d lFrameIntervalTime %d\n",
              stLocal.tm_year + 1900, stLocal.tm_mon + 1, stLocal.tm_mday, stLocal.tm_hour,
              stLocal.tm_min, stLocal.tm_sec, static_cast<unsigned>(tv.tv_usec / 1000),
              static_cast<unsigned>((tv.tv_usec % 1000) / 10), static_cast<int>(llSleep),
              lInterval);
}

}  // namespace

PacingClock &SystemPacingClock() {
  static SteadyClock clock;
  return clock;
}

// The zero lState makes the next picture start a new schedule; the interval also goes back to 40
// ms.
void XXPlayer_ResetPacing(PacingState *pstPacing) { *pstPacing = PacingState{}; }

i64 XXwaitRender(PacingState *p, i64 llEnqueueMs, u32 ulFrameRate, PacingClock &clock) {
  // Below 10 pictures a second, or while the rate is still 0, the state is left untouched.
  if (ulFrameRate < 10) {
    return llEnqueueMs;
  }
  const i64 E = llEnqueueMs;
  const i64 I = p->lInterval > 0 ? p->lInterval : 40;
  p->lTargetDelay = 100;
  p->lBaseDelay = 100;
  p->lFloor = -1;
  i64 T = 0;
  if (p->lState == 0 || p->bRestart != 0 || E - p->llPrevEnqueue > 20 * I) {
    T = E + 50;
  } else {
    T = p->llPrevTarget + I + p->lAdjust;
  }
  if (T - E < -20 * I || T - E > 20 * I) {
    T = E + 50;
  }
  const i64 llNow = clock.NowMs();
  i64 llSleep = T - llNow;
  if (llSleep > 2 * I) {
    PrintClamp(llSleep, static_cast<i32>(I));
    // The target moves with the shortened sleep, because the next picture is scheduled from it.
    T = llNow + I;
    llSleep = I;
  }
  if (llSleep > 0) {
    clock.SleepMs(static_cast<i32>(llSleep));
  }
  const i32 lDelay = static_cast<i32>(T - E);
  p->lRunMin = lDelay < p->lRunMin ? lDelay : p->lRunMin;
  p->lRunMax = lDelay > p->lRunMax ? lDelay : p->lRunMax;
  if (++p->lWindowCount >= p->lWindowSize) {
    p->lWindowMin = p->lRunMin;
    p->lWindowMax = p->lRunMax;
    p->lRunMin = 1000;
    p->lRunMax = 0;
    p->lWindowCount = 0;
    p->bCorrected = 0;
    p->lTargetDelay = p->lWindowMax > p->lTargetDelay - 10 ? p->lWindowMax + 10 : p->lBaseDelay;
  }
  if (p->lState == 1) {
    if (lDelay < p->lFloor) {
      p->lAdjust = 1;
      // With a delay of -10 and the floor at -1 this gives 9 steps; this same call already uses
      // one below.
      p->lSteps = p->lFloor - lDelay;
      p->lState = 2;
    }
    // A window whose every picture waited longer than aimed at pulls
    // the schedule in, once per window.
    if (p->lTargetDelay < p->lWindowMin && p->bCorrected == 0) {
      p->lAdjust = -1;
      p->lSteps = p->lWindowMin - p->lTargetDelay;
      p->lState = 2;
      p->bCorrected = 1;
    }
  }
  if (p->lState == 2 && p->lSteps > 0) {
    --p->lSteps;
  }
  // This also takes the first picture from state 0 to 1.
  if (p->lSteps == 0) {
    p->lAdjust = 0;
    p->lState = 1;
  }
  p->bRestart = 0;
  p->llPrevEnqueue = E;
  p->llPrevTarget = T;
  return T;
}

}  // namespace vextal_play
