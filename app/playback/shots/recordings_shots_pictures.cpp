// The recordings screen with the saved-file toast over the bottom of its
// pane area: after a snapshot ("recordings.pictures.toast_picture"), after
// a local recording ("recordings.pictures.toast_recording"), and after a
// snapshot on a notched phone turned on its side
// ("recordings.pictures.toast_landscape"). Four channels play ffmpeg's test
// pattern over the shots' own scratch app folder; the saved files are
// written there, the picture by the engine's snapshot writer.
#include <QObject>
#include <filesystem>
#include <optional>
#include <string>

#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/zq_record_player.h"
#include "app/system/qmtk_file_util.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::ScreenMetrics;

constexpr int kPicturesShotWidth = 640, kPicturesShotHeight = 360;

QWidget *picturesToastShot(bool picture, bool landscape) {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  const std::string save = QMTKFileUtil::documentsPath() + "/Save";
  fs::remove_all(save);
  fs::create_directories(save);
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  const QSize size = landscape ? QSize(844, 390) : QSize(390, 844);
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);

  const auto channels = liveShotChannels(4, 1, "大门");
  const auto model = recordingsShotModel(channels);
  const auto panes = model->getRecordCellList();
  const RecordingsShot shot = recordingsShotWindow("recordingsPicturesShot", size, model);
  new RecordingsShotLayoutState(shot.window);
  ZQRecordingsViewController *const screen = shot.screen;
  shot.window->show();
  // Shown, the screen lays itself out for the status bar's orientation and
  // starts its page afresh: the pictures come after.
  screen->beginAppearance(true, false);
  screen->endAppearance(true, false);
  const auto pictures = zq_pane_pictures::testPattern(kPicturesShotWidth, kPicturesShotHeight, 4);
  recordingsShotShowPictures(*screen, panes, pictures, kPicturesShotWidth, kPicturesShotHeight);
  liveShotAwaitRenderers(*screen->views.collectionView());
  screen->render.updateRecordPlayer();

  if (picture) {
    model->player()->snapPictureWithWidth(kPicturesShotWidth, kPicturesShotHeight,
                                          pictures[0].data(), false, nullptr);
  } else {
    liveShotSavedRecording(pictures[1], kPicturesShotWidth, kPicturesShotHeight);
  }
  screen->pictures.showToastViewWithIsPicture(picture);
  screen->render.updateRecordPlayer();
  platform::ui::pumpFor(0.1);
  return shot.window;
}

}  // namespace

void registerRecordingsPicturesShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.pictures.toast_picture",
                         [] { return picturesToastShot(true, false); }, QSize(390, 844)});
  ShotRegistry::add(Shot{"recordings.pictures.toast_recording",
                         [] { return picturesToastShot(false, false); }, QSize(390, 844)});
  ShotRegistry::add(Shot{"recordings.pictures.toast_landscape",
                         [] { return picturesToastShot(true, true); }, QSize(844, 390)});
}
