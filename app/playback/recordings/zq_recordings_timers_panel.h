#pragma once
// The recordings screen's five timers on the main loop: the render tick
// (48 Hz), the play-time proofreading (5 s), the time line following
// playback (its period by speed), the landscape bars' hiding (5 s) and the
// one-shot drag play (0.5 s). A running timer keeps its period; none starts
// while the screen is left. What each timer does is the screen's.
#include <memory>

#include "platform/foundation/timer.h"

#include "app/playback/recordings/zq_recordings_timer_switches.h"

// What the timers ask and call on their screen.
class ZQRecordingsTimersHost {
 public:
  virtual ~ZQRecordingsTimersHost() = default;
  // The screen has left the window: no timer starts.
  virtual bool timersHeld() const = 0;
  // The time line's period for the selected pane's speed.
  virtual double timeLinePeriod() = 0;
  // The actions.
  virtual void followPlayback() = 0;
  virtual void proofread() = 0;
  virtual void renderTick() = 0;
  virtual void hideBars() = 0;
  virtual void dragPlay() = 0;
};

class ZQRecordingsTimersPanel : public ZQRecordingsTimerSwitches {
 public:
  explicit ZQRecordingsTimersPanel(std::unique_ptr<ZQRecordingsTimersHost> host);
  ~ZQRecordingsTimersPanel();
  ZQRecordingsTimersPanel(const ZQRecordingsTimersPanel &) = delete;
  ZQRecordingsTimersPanel &operator=(const ZQRecordingsTimersPanel &) = delete;

  void startTimeLineTimer() override;
  void closeTimeLineTimer() override;
  void startProofreadTimer() override;
  void closeProofreadTimer() override;
  void startPlayTimer() override;
  void closePlayTimer() override;
  void startHideViewTimer() override;
  void closeHideViewTimer() override;
  void startDragPlayTimer() override;
  void closeDragPlayTimer() override;
  // All five stopped.
  void closeAll();

  // Each nil while stopped.
  std::shared_ptr<platform::Timer> timeLineTimer, playerTimer, proofreadTimer, hideViewTimer,
      dragTimer;

 private:
  // A repeating or one-shot timer calling the host's `action` while this
  // panel lives.
  std::shared_ptr<platform::Timer> timer_(double period, bool repeats,
                                          void (ZQRecordingsTimersHost::*action)());
  void start_(std::shared_ptr<platform::Timer> &timer, double period, bool repeats,
              void (ZQRecordingsTimersHost::*action)());

  std::unique_ptr<ZQRecordingsTimersHost> host_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
