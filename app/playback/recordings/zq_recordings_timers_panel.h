#pragma once
// The recordings screen's five timers on the main loop: the render tick
// (48 Hz), the play-time proofreading (5 s), the time line following
// playback (its period by speed), the landscape bars' hiding (5 s) and the
// one-shot drag play (0.5 s). A running timer keeps its period; none starts
// while the screen is left. What each timer does is its panel's, asked
// through the tick interfaces.
#include <functional>
#include <memory>

#include "platform/foundation/timer.h"

#include "app/playback/recordings/zq_recordings_landscape_bars.h"
#include "app/playback/recordings/zq_recordings_timer_ticks.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"

// What the timers ask and call on their screen.
class ZQRecordingsTimersHost {
 public:
  virtual ~ZQRecordingsTimersHost() = default;
  // The screen has left the window: no timer starts.
  virtual bool timersHeld() const = 0;
};

class ZQRecordingsTimersPanel : public ZQRecordingsTimerSwitches {
 public:
  explicit ZQRecordingsTimersPanel(std::unique_ptr<ZQRecordingsTimersHost> host);
  ~ZQRecordingsTimersPanel();
  // What the ticks ask of the other panels, each through the answering
  // panel's interface (none wired: the tick does nothing, and with no
  // period the time line timer does not start); they outlive the panel.
  // The screen wires them once.
  void wire(ZQRecordingsTimeLinePeriod &period, ZQRecordingsDriveTicks &drive,
            ZQRecordingsRenderTick &render, ZQRecordingsLandscapeBars &bars);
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
  // A repeating or one-shot timer calling `action` while this panel lives.
  std::shared_ptr<platform::Timer> timer_(double period, bool repeats,
                                          std::function<void()> action);
  void start_(std::shared_ptr<platform::Timer> &timer, double period, bool repeats,
              std::function<void()> action);

  std::unique_ptr<ZQRecordingsTimersHost> host_;
  ZQRecordingsTimeLinePeriod *period_ = nullptr;
  ZQRecordingsDriveTicks *drive_ = nullptr;
  ZQRecordingsRenderTick *render_ = nullptr;
  ZQRecordingsLandscapeBars *bars_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
