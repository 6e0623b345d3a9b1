// Frame pacing of the picture thread: holds each decoded picture back until
// its place in a schedule one frame interval apart, with a fixed start-up
// delay and a slow drift correction. Time comes from a clock that tests
// replace.
#pragma once

#include <cstdint>

#include "player/base/player_types.h"

namespace vextal_play {

class PacingClock {
 public:
  virtual ~PacingClock() = default;
  virtual i64 NowMs() = 0;
  virtual void SleepMs(i32 lMs) = 0;
};

// The system's clock.
PacingClock &SystemPacingClock();

struct PacingState {
  i32 lState = 0;  // 0 idle, 1 measuring, 2 correcting
  u32 bRestart = 0;
  i32 lInterval = 40;
  i32 lAdjust = 0;
  i32 lSteps = 0;
  i32 lTargetDelay = 0;
  i32 lBaseDelay = 0;
  i32 lFloor = 0;
  i64 llPrevEnqueue = 0;
  i64 llPrevTarget = 0;
  i32 lWindowMin = 0;
  i32 lWindowMax = 0;
  i32 lRunMin = 1000;
  i32 lRunMax = 0;
  i32 lWindowSize = 500;
  i32 lWindowCount = 0;
  u32 bCorrected = 0;
};

void XXPlayer_ResetPacing(PacingState *pstPacing);

// Sleeps until the picture queued at llEnqueueMs is due; frame rate in
// pictures per second. Returns the target time chosen (the enqueue time when
// the picture is not paced).
i64 XXwaitRender(PacingState *pstPacing, i64 llEnqueueMs, u32 ulFrameRate, PacingClock &clock);

}  // namespace vextal_play
