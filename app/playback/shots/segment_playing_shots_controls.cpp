// The segment playing screen's shots of its controls, on a notched phone
// upright with the pane playing: the speed selector opened by the speed
// button in the time bar's place, the pane's 2X selected
// ("playback.segment-playing.speed-selector"), and the date picker the
// search button puts up over the dimmed screen
// ("playback.segment-playing.date-picker").
#include "app/playback/shots/segment_playing_shots_support.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

constexpr QSize kControlsShotPortrait{390, 844};

// The screen's queued work done, its pane drawn.
void segmentControlsSettle(const SegmentPlayingShot &shot) {
  for (int i = 0; i < 3; ++i) {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
  }
  shot.screen->render().updateRecordPlayer();
  platform::ui::pumpFor(0.3);
}

QWidget *speedSelectorShot() {
  const SegmentPlayingShot shot =
      segmentPlayingShotWindow("segmentPlayingSpeedShot", kControlsShotPortrait, QSize(1170, 2532));
  ZQSectionRecordPlayingViewController &screen = *shot.screen;
  screen.speed().onClickSpeed(10);
  segmentControlsSettle(shot);
  screen.speed().onSpeedSelectButtonClick(screen.views().speedSelectButton);
  segmentControlsSettle(shot);
  return shot.window;
}

QWidget *datePickerShot() {
  const SegmentPlayingShot shot =
      segmentPlayingShotWindow("segmentPlayingDateShot", kControlsShotPortrait, QSize(1170, 2532));
  shot.screen->search().onSearchButtonClick(shot.screen->search().searchButton);
  segmentControlsSettle(shot);
  return shot.window;
}

}  // namespace

void registerSegmentPlayingControlsShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(
      Shot{"playback.segment-playing.speed-selector", speedSelectorShot, kControlsShotPortrait});
  ShotRegistry::add(
      Shot{"playback.segment-playing.date-picker", datePickerShot, kControlsShotPortrait});
}
