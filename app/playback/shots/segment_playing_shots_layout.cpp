// The segment playing screen's shots of its three layouts with the pane
// playing: a notched phone upright ("playback.segment-playing.portrait")
// and turned (".landscape"), and full screen as its button leaves it
// (".full-screen").
#include "app/playback/shots/segment_playing_shots_support.h"
#include "platform/ui/registry.h"

namespace {

QWidget *segmentLayoutShot(QSize size, bool fullScreen) {
  const SegmentPlayingShot shot =
      segmentPlayingShotWindow("segmentPlayingLayoutShot", size, QSize(1170, 2532));
  if (fullScreen) shot.screen->fullScreen().fullScreenModel();
  shot.screen->render().updateRecordPlayer();
  return shot.window;
}

}  // namespace

void registerSegmentPlayingLayoutShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize tall(390, 844), wide(844, 390);
  ShotRegistry::add(Shot{"playback.segment-playing.portrait",
                         [=] { return segmentLayoutShot(tall, false); }, tall});
  ShotRegistry::add(Shot{"playback.segment-playing.landscape",
                         [=] { return segmentLayoutShot(wide, false); }, wide});
  ShotRegistry::add(Shot{"playback.segment-playing.full-screen",
                         [=] { return segmentLayoutShot(tall, true); }, tall});
}
