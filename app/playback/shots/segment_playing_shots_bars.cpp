// The segment playing screen's shots of its controls over the picture, on
// a notched phone with the pane playing: turned, the bars shown again by a
// tap after they hid (".landscape-bars-shown") and hidden five seconds on
// (".landscape-bars-hidden"), the speed panel slid in from the right
// (".speed-panel"); the zoom slider open upright (".zoom-slider") and
// turned (".zoom-slider-landscape"); and full screen with a tall picture
// (".full-screen-tall"), all named "playback.segment-playing.*".
#include <QPushButton>

#include "app/playback/shots/segment_playing_shots_support.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

constexpr QSize kBarsShotTall{390, 844};
constexpr QSize kBarsShotWide{844, 390};
constexpr QSize kBarsShotMode{1170, 2532};

void segmentBarsSettle(const SegmentPlayingShot &shot) {
  for (int i = 0; i < 3; ++i) {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
  }
  shot.screen->render().updateRecordPlayer();
  platform::ui::pumpFor(0.3);
}

QWidget *landscapeBarsShot(bool shown) {
  const SegmentPlayingShot shot =
      segmentPlayingShotWindow("segmentPlayingBarsShot", kBarsShotWide, kBarsShotMode);
  shot.screen->fullScreen().hideLandView();
  if (shown) shot.screen->fullScreen().LandGestureRecognizer();
  segmentBarsSettle(shot);
  return shot.window;
}

QWidget *speedPanelShot() {
  const SegmentPlayingShot shot =
      segmentPlayingShotWindow("segmentPlayingSpeedPanelShot", kBarsShotWide, kBarsShotMode);
  shot.screen->speed().onSpeedSelectButtonClick(shot.screen->views().speedSelectButton);
  segmentBarsSettle(shot);
  return shot.window;
}

QWidget *zoomSliderShot(QSize size) {
  const SegmentPlayingShot shot =
      segmentPlayingShotWindow("segmentPlayingZoomShot", size, kBarsShotMode);
  shot.screen->zoom().sliderButton()->click();
  segmentBarsSettle(shot);
  return shot.window;
}

QWidget *fullScreenTallShot() {
  const SegmentPlayingShot shot = segmentPlayingShotWindow(
      "segmentPlayingFullTallShot", kBarsShotTall, kBarsShotMode, QSize(360, 640));
  shot.screen->fullScreen().fullScreenModel();
  segmentBarsSettle(shot);
  return shot.window;
}

}  // namespace

void registerSegmentPlayingBarsShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"playback.segment-playing.landscape-bars-shown",
                         [] { return landscapeBarsShot(true); }, kBarsShotWide});
  ShotRegistry::add(Shot{"playback.segment-playing.landscape-bars-hidden",
                         [] { return landscapeBarsShot(false); }, kBarsShotWide});
  ShotRegistry::add(Shot{"playback.segment-playing.speed-panel", speedPanelShot, kBarsShotWide});
  ShotRegistry::add(Shot{"playback.segment-playing.zoom-slider",
                         [] { return zoomSliderShot(kBarsShotTall); }, kBarsShotTall});
  ShotRegistry::add(Shot{"playback.segment-playing.zoom-slider-landscape",
                         [] { return zoomSliderShot(kBarsShotWide); }, kBarsShotWide});
  ShotRegistry::add(
      Shot{"playback.segment-playing.full-screen-tall", fullScreenTallShot, kBarsShotTall});
}
