// The recordings screen's shots of its landscape panels on a notched phone
// turned sideways: the speed selector slid in from the right
// ("recordings.panels.speed") and the time line's zoom slider open above
// its button ("recordings.panels.slider"). Four panes play ffmpeg's test
// pattern as the stream callbacks leave a picture, drawn by the render
// tick; the window is the key window, over scratch settings.
#include <optional>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

constexpr QSize kPanelsShotSize{844, 390};
constexpr QSize kPanelsShotMode{1170, 2532};

// The landscape screen with four channels of "大门" playing 640 x 360
// pictures, its tick running as the render timer would run it.
RecordingsShot panelsShotScreen() {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  zq_live::ZQLivePaneGestures::shared().resetForTests();
  ScreenMetrics::setModePixelSize(kPanelsShotMode);
  ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeRight);
  const auto channels = liveShotChannels(4, 1, "大门", ZQDeviceKind::SDK3, 1);
  const auto model = recordingsShotModel(channels, 1.7e9);
  const auto panes = model->getRecordCellList();
  const RecordingsShot shot = recordingsShotWindow("recordingsPanelsShot", kPanelsShotSize, model);
  new RecordingsShotLayoutState(shot.window);
  ZQRecordingsViewController *const screen = shot.screen;
  shot.window->show();
  const auto pictures = zq_pane_pictures::testPattern(640, 360, 4);
  recordingsShotShowPictures(*screen, panes, pictures, 640, 360);
  recordingsShotDraw(shot);
  screen->views.updateButtons();
  // The bars stay up for the picture.
  screen->timers.closeHideViewTimer();
  return shot;
}

QWidget *panelsSpeedShot() {
  const RecordingsShot shot = panelsShotScreen();
  ZQGraduationView *speeds = shot.screen->speedPanel.graduationView();
  shot.screen->sidePanel.showView(speeds, true);
  speeds->updateButtonInfo();
  if (shot.screen->tools()) shot.screen->tools()->speedSelectButton()->setChecked(true);
  return shot.window;
}

QWidget *panelsSliderShot() {
  const RecordingsShot shot = panelsShotScreen();
  shot.screen->zoomSlider.pinchButtonOnClick();
  return shot.window;
}

}  // namespace

void registerRecordingsPanelsShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.panels.speed", panelsSpeedShot, kPanelsShotSize});
  ShotRegistry::add(Shot{"recordings.panels.slider", panelsSliderShot, kPanelsShotSize});
}
