// The recordings screen's tool bars with a pane playing at 2X: portrait,
// landscape and full screen on a notched phone ("recordings.toolbar.*"),
// and the speed selector open upright and turned. Each screen sits in a
// window of its own (the key window, so that its layout reads that size)
// over scratch settings; its first pane holds ffmpeg's test pattern as the
// stream callbacks leave a picture, and the render tick draws it.
#include <optional>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/zq_recordings_screen_layout.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

enum class ToolbarShotLayout { Portrait, Landscape, FullScreen };

constexpr QSize kToolbarShotTall{390, 844}, kToolbarShotWide{844, 390};
constexpr QSize kToolbarShotMode{1170, 2532};

QWidget *toolbarShot(ToolbarShotLayout layout, bool selector) {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  zq_live::ZQLivePaneGestures::shared().resetForTests();
  const bool wide = layout == ToolbarShotLayout::Landscape;
  const QSize size = wide ? kToolbarShotWide : kToolbarShotTall;
  ScreenMetrics::setModePixelSize(kToolbarShotMode);
  ScreenMetrics::setStatusBarOrientation(wide ? platform::ui::Orientation::LandscapeRight
                                              : platform::ui::Orientation::Portrait);
  // A recorder's channel, so that the selector offers every speed.
  const auto channels = liveShotChannels(1, 1, "大门", ZQDeviceKind::SDK2, 1);
  auto model = std::make_shared<recordings_view_test::RecordingModel>();
  const ZQRecordingsViewController::Pane pane = model->bind(0, channels[0]);
  channels[0]->setIsSetProgressSucceed(true);
  pane->isEnable = true;

  const RecordingsShot shot = recordingsShotWindow("recordingsToolbarShot", size, model);
  QWidget *const window = shot.window;
  ZQRecordingsViewController *const screen = shot.screen;
  // A loaded screen starts its panes at 1X.
  pane->currentSpeed = 10;
  new RecordingsShotLayoutState(window);
  window->show();
  if (layout == ToolbarShotLayout::FullScreen) {
    zqSetVideoFullScreen(true);
    screen->views.setFullScreenFrame();
  }
  const auto pictures = zq_pane_pictures::testPattern(640, 360, 1);
  recordingsShotShowPictures(*screen, {pane}, pictures, 640, 360);
  recordingsShotDraw(shot);
  screen->views.updateButtons();
  screen->tools()->setEnableForButtonWithEnable(pane);

  if (selector) {
    // Open as the speed button opens it; turned, it has slid in at the
    // right over the hidden bars, the time bar still showing.
    ZQGraduationView *speed = screen->speedPanel.graduationView();
    if (wide) {
      screen->bars.hideLandView();
      screen->views.timeBgView()->show();
      screen->zoomSlider.sliderButton()->show();
      const double inset = zq_playback::zqRecordingsInsets(zq_live_layout::profile()).e;
      speed->move(static_cast<int>(size.width() - 120 - inset), 0);
    }
    speed->show();
    speed->raise();
    speed->updateButtonInfo();
    speed->updateBtnStatusWithRecordingBean(pane);
    screen->tools()->speedSelectButton()->setChecked(true);
  }
  return window;
}

}  // namespace

void registerRecordingsToolbarShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const struct {
    const char *name;
    ToolbarShotLayout layout;
    bool selector;
  } shots[] = {
      {"recordings.toolbar.portrait", ToolbarShotLayout::Portrait, false},
      {"recordings.toolbar.landscape", ToolbarShotLayout::Landscape, false},
      {"recordings.toolbar.full_screen", ToolbarShotLayout::FullScreen, false},
      {"recordings.toolbar.selector_portrait", ToolbarShotLayout::Portrait, true},
      {"recordings.toolbar.selector_landscape", ToolbarShotLayout::Landscape, true},
  };
  for (const auto &s : shots) {
    const QSize size =
        s.layout == ToolbarShotLayout::Landscape ? kToolbarShotWide : kToolbarShotTall;
    ShotRegistry::add(
        Shot{s.name,
             [layout = s.layout, selector = s.selector] { return toolbarShot(layout, selector); },
             size});
  }
}
