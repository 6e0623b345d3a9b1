/*
 * Starts and stops the screen's timers: a start is refused while the host holds timers or while
 * that timer's pointer is set, and a stop invalidates the timer and empties the pointer, which
 * opens the way for the next start. Ticks reach the other panels through the pointers that wire()
 * stores, null until then. A weak hold on life_ ties the callbacks to the panel, so a tick that
 * comes after its destruction does nothing.
 */
#include "app/playback/recordings/zq_recordings_timers_panel.h"

namespace {

void timersPanelClose(std::shared_ptr<platform::Timer> &timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

}  // namespace

ZQRecordingsTimersPanel::ZQRecordingsTimersPanel(std::unique_ptr<ZQRecordingsTimersHost> host)
    : host_(std::move(host)) {}

void ZQRecordingsTimersPanel::wire(ZQRecordingsTimeLinePeriod &period,
                                   ZQRecordingsDriveTicks &drive, ZQRecordingsRenderTick &render,
                                   ZQRecordingsLandscapeBars &bars) {
  period_ = &period;
  drive_ = &drive;
  render_ = &render;
  bars_ = &bars;
}

ZQRecordingsTimersPanel::~ZQRecordingsTimersPanel() {
  // Dropped before the timers are closed, so an action still to fire fails its life check and does
  // not touch the panel.
  life_.reset();
  closeAll();
}

std::shared_ptr<platform::Timer> ZQRecordingsTimersPanel::timer_(double period, bool repeats,
                                                                 std::function<void()> action) {
  // Held weakly: a shared copy inside the timer would keep life_ alive, and the check would pass
  // after the panel is gone.
  const std::weak_ptr<int> life = life_;
  return platform::Timer::scheduled(period, repeats,
                                    [life, action = std::move(action)](platform::Timer &) {
                                      if (life.lock()) action();
                                    });
}

void ZQRecordingsTimersPanel::start_(std::shared_ptr<platform::Timer> &timer, double period,
                                     bool repeats, std::function<void()> action) {
  if (host_->timersHeld() || timer) return;
  timer = timer_(period, repeats, std::move(action));
}

void ZQRecordingsTimersPanel::startTimeLineTimer() {
  // The period is asked only for a timer that starts.
  if (host_->timersHeld() || timeLineTimer || !period_) return;
  timeLineTimer = timer_(period_->setInterVal(), true, [this] {
    if (drive_) drive_->timeLineTimerHander();
  });
}
void ZQRecordingsTimersPanel::closeTimeLineTimer() { timersPanelClose(timeLineTimer); }

void ZQRecordingsTimersPanel::startProofreadTimer() {
  start_(proofreadTimer, 5, true, [this] {
    if (drive_) drive_->proofreadRecordPlayer();
  });
}
void ZQRecordingsTimersPanel::closeProofreadTimer() { timersPanelClose(proofreadTimer); }

void ZQRecordingsTimersPanel::startPlayTimer() {
  // 1.0 / 48 is about 0.0208 s between ticks.
  start_(playerTimer, 1.0 / 48, true, [this] {
    if (render_) render_->updateRecordPlayer();
  });
}
void ZQRecordingsTimersPanel::closePlayTimer() { timersPanelClose(playerTimer); }

void ZQRecordingsTimersPanel::startHideViewTimer() {
  // Repeats, so a tick skipped while landViewHeld() is true gets another try 5 s later.
  start_(hideViewTimer, 5, true, [this] {
    if (bars_ && !bars_->landViewHeld()) bars_->hideLandView();
  });
}
void ZQRecordingsTimersPanel::closeHideViewTimer() { timersPanelClose(hideViewTimer); }

void ZQRecordingsTimersPanel::startDragPlayTimer() {
  // Firing leaves dragTimer set here, so closeDragPlayTimer must run before another drag timer can
  // start.
  start_(dragTimer, 0.5, false, [this] {
    if (drive_) drive_->dragPlay();
  });
}
void ZQRecordingsTimersPanel::closeDragPlayTimer() { timersPanelClose(dragTimer); }

void ZQRecordingsTimersPanel::closeAll() {
  for (auto *timer : {&timeLineTimer, &playerTimer, &proofreadTimer, &hideViewTimer, &dragTimer})
    timersPanelClose(*timer);
}
