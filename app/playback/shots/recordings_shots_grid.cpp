// The recordings screen's shots of its pane grid: four panes with their
// pictures ("recordings.grid_four"), one pane alone after a double tap
// ("recordings.grid_one"), and a pane lifted and dragged up onto the
// delete area ("recordings.drag"). Each screen sits in a window of its own
// (the key window, so that its layout reads that size) over scratch
// settings; its panes hold ffmpeg's test pattern as the stream callbacks
// leave a picture, and the render tick draws them.
#include <QVBoxLayout>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

constexpr QSize kGridShotSize{390, 844};

// The screen shown with four channels of "大门" playing 640 x 360 pictures,
// its tick running as the render timer would run it.
RecordingsShot gridShotScreen() {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  zq_live::ZQLivePaneGestures::shared().resetForTests();
  const auto channels = liveShotChannels(4, 1, "大门");
  const auto model = recordingsShotModel(channels);
  const auto panes = model->getRecordCellList();

  const RecordingsShot shot = recordingsShotWindow("recordingsGridShot", kGridShotSize, model);
  shot.window->show();
  // Shown, the screen starts its page afresh: the pictures come after.
  const auto pictures = zq_pane_pictures::testPattern(640, 360, 4);
  recordingsShotShowPictures(*shot.screen, panes, pictures, 640, 360);
  // The renderers draw once they are set up on screen.
  recordingsShotDraw(shot);
  return shot;
}

QWidget *gridFourShot() { return gridShotScreen().window; }

QWidget *gridOneShot() {
  const RecordingsShot shot = gridShotScreen();
  shot.screen->gridPanel.screenNumberTo1FromNumber(4, {0, 2});
  shot.screen->render.updateRecordPlayer();
  return shot.window;
}

QWidget *dragShot() {
  const RecordingsShot shot = gridShotScreen();
  ZQLiveCollectionViewCell *cell = shot.screen->views.collectionView()->cellForItem(1);
  // The pane reads the shot's settings, where no play style forbids a drag.
  cell->readPlayStyle = [] { return ZQPublicUtil::storage().readPlayStyle(); };
  cell->handleLongPress(zq_live::ZQPaneDragState::Began,
                        QPointF(cell->width() / 2.0, cell->height() / 2.0));
  // The finger near the grid's top, the lifted pane a quarter out of it.
  for (int i = 0; i < 8; ++i)
    cell->handleLongPress(zq_live::ZQPaneDragState::Changed,
                          QPointF(150, 30) - QPointF(cell->geometry().topLeft()));
  return shot.window;
}

}  // namespace

void registerRecordingsGridShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.grid_four", gridFourShot, kGridShotSize});
  ShotRegistry::add(Shot{"recordings.grid_one", gridOneShot, kGridShotSize});
  ShotRegistry::add(Shot{"recordings.drag", dragShot, kGridShotSize});
}
