// The recordings screen's timers without a screen: a held host starts none,
// the time line's period is asked once per start, and the panel stops what
// runs when it goes.
#include "app/playback/recordings/zq_recordings_timers_panel.h"

#include <gtest/gtest.h>

namespace recordings_timers_panel_test {

struct Host : ZQRecordingsTimersHost {
  bool held = false;
  bool timersHeld() const override { return held; }
};

// The panels the ticks ask, doing nothing but counting the period asked.
struct Ticks : ZQRecordingsTimeLinePeriod,
               ZQRecordingsDriveTicks,
               ZQRecordingsRenderTick,
               ZQRecordingsLandscapeBars {
  int periodsAsked = 0;
  double setInterVal() override {
    ++periodsAsked;
    return 0.25;
  }
  void timeLineTimerHander() override {}
  void proofreadRecordPlayer() override {}
  void dragPlay() override {}
  void updateRecordPlayer() override {}
  void hideLandView() override {}
  void showLandView() override {}
  void showOrHiddenToolView() override {}
};

TEST(RecordingsTimersPanel, TheLinePeriodIsAskedOnlyForATimerThatStarts) {
  auto owned = std::make_unique<Host>();
  Host &host = *owned;
  Ticks ticks;
  ZQRecordingsTimersPanel timers(std::move(owned));
  timers.wire(ticks, ticks, ticks, ticks);
  host.held = true;
  timers.startTimeLineTimer();
  EXPECT_FALSE(timers.timeLineTimer);
  EXPECT_EQ(ticks.periodsAsked, 0);
  host.held = false;
  timers.startTimeLineTimer();
  timers.startTimeLineTimer();
  ASSERT_TRUE(timers.timeLineTimer);
  EXPECT_DOUBLE_EQ(timers.timeLineTimer->interval(), 0.25);
  EXPECT_EQ(ticks.periodsAsked, 1);
}

TEST(RecordingsTimersPanel, ThePanelStopsItsTimersWhenItGoes) {
  std::vector<std::shared_ptr<platform::Timer>> running;
  Ticks ticks;
  {
    ZQRecordingsTimersPanel timers(std::make_unique<Host>());
    timers.wire(ticks, ticks, ticks, ticks);
    timers.startTimeLineTimer();
    timers.startProofreadTimer();
    timers.startPlayTimer();
    timers.startHideViewTimer();
    timers.startDragPlayTimer();
    running = {timers.timeLineTimer, timers.proofreadTimer, timers.playerTimer,
               timers.hideViewTimer, timers.dragTimer};
    for (const auto &t : running) ASSERT_TRUE(t && t->isValid());
  }
  for (const auto &t : running) EXPECT_FALSE(t->isValid());
}

}  // namespace recordings_timers_panel_test
