#pragma once
// What the timers' ticks do, each answered by the panel that owns it: the
// time line's period for the selected pane's speed (the time line panel),
// the line following playback, the proofreading and the drag play (the
// drive panel) and the 48 Hz render tick (the render panel); the bars'
// hiding is zq_recordings_landscape_bars.h. The timers ask them; the screen
// wires them once.

class ZQRecordingsTimeLinePeriod {
 public:
  virtual double setInterVal() = 0;

 protected:
  ~ZQRecordingsTimeLinePeriod() = default;
};

class ZQRecordingsDriveTicks {
 public:
  virtual void timeLineTimerHander() = 0;
  virtual void proofreadRecordPlayer() = 0;
  virtual void dragPlay() = 0;

 protected:
  ~ZQRecordingsDriveTicks() = default;
};

class ZQRecordingsRenderTick {
 public:
  virtual void updateRecordPlayer() = 0;

 protected:
  ~ZQRecordingsRenderTick() = default;
};
