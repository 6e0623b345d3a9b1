#pragma once
// The recordings screen's timers started and stopped: the line following
// playback, the proofread, the render tick, the bars' hiding and the drag's
// play (a start replaces a running one). Most panels switch them; the
// timers panel answers, wired by the screen once.
class ZQRecordingsTimerSwitches {
 public:
  virtual void startTimeLineTimer() = 0;
  virtual void closeTimeLineTimer() = 0;
  virtual void startProofreadTimer() = 0;
  virtual void closeProofreadTimer() = 0;
  virtual void startPlayTimer() = 0;
  virtual void closePlayTimer() = 0;
  virtual void startHideViewTimer() = 0;
  virtual void closeHideViewTimer() = 0;
  virtual void startDragPlayTimer() = 0;
  virtual void closeDragPlayTimer() = 0;

 protected:
  ~ZQRecordingsTimerSwitches() = default;
};
