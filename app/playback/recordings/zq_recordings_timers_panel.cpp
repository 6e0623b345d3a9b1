#include "app/playback/recordings/zq_recordings_timers_panel.h"

namespace {

void timersPanelClose(std::shared_ptr<platform::Timer> &timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

}  // namespace

ZQRecordingsTimersPanel::ZQRecordingsTimersPanel(std::unique_ptr<ZQRecordingsTimersHost> host)
    : host_(std::move(host)) {}

ZQRecordingsTimersPanel::~ZQRecordingsTimersPanel() {
  life_.reset();
  closeAll();
}

std::shared_ptr<platform::Timer> ZQRecordingsTimersPanel::timer_(
    double period, bool repeats, void (ZQRecordingsTimersHost::*action)()) {
  const std::weak_ptr<int> life = life_;
  return platform::Timer::scheduled(period, repeats, [this, life, action](platform::Timer &) {
    if (life.lock()) (host_.get()->*action)();
  });
}

void ZQRecordingsTimersPanel::start_(std::shared_ptr<platform::Timer> &timer, double period,
                                     bool repeats, void (ZQRecordingsTimersHost::*action)()) {
  if (host_->timersHeld() || timer) return;
  timer = timer_(period, repeats, action);
}

void ZQRecordingsTimersPanel::startTimeLineTimer() {
  // The period is asked only for a timer that starts.
  if (host_->timersHeld() || timeLineTimer) return;
  timeLineTimer = timer_(host_->timeLinePeriod(), true, &ZQRecordingsTimersHost::followPlayback);
}
void ZQRecordingsTimersPanel::closeTimeLineTimer() { timersPanelClose(timeLineTimer); }

void ZQRecordingsTimersPanel::startProofreadTimer() {
  start_(proofreadTimer, 5, true, &ZQRecordingsTimersHost::proofread);
}
void ZQRecordingsTimersPanel::closeProofreadTimer() { timersPanelClose(proofreadTimer); }

void ZQRecordingsTimersPanel::startPlayTimer() {
  start_(playerTimer, 1.0 / 48, true, &ZQRecordingsTimersHost::renderTick);
}
void ZQRecordingsTimersPanel::closePlayTimer() { timersPanelClose(playerTimer); }

void ZQRecordingsTimersPanel::startHideViewTimer() {
  start_(hideViewTimer, 5, true, &ZQRecordingsTimersHost::hideBars);
}
void ZQRecordingsTimersPanel::closeHideViewTimer() { timersPanelClose(hideViewTimer); }

void ZQRecordingsTimersPanel::startDragPlayTimer() {
  start_(dragTimer, 0.5, false, &ZQRecordingsTimersHost::dragPlay);
}
void ZQRecordingsTimersPanel::closeDragPlayTimer() { timersPanelClose(dragTimer); }

void ZQRecordingsTimersPanel::closeAll() {
  for (auto *timer : {&timeLineTimer, &playerTimer, &proofreadTimer, &hideViewTimer, &dragTimer})
    timersPanelClose(*timer);
}
