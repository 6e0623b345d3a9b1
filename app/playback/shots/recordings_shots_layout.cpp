// The recordings screen's shots of portrait, landscape and full screen: a
// notched phone upright and turned, and a tall 1080 x 1920 screen in full
// screen. Each screen fills a window of its own (the key window, so that
// its layout reads that size) over scratch settings; its buttons take the
// looks an appearance gives them.
#include <QVBoxLayout>
#include <optional>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

enum class RecordingsLayoutShot { Portrait, Landscape, FullScreen };

QWidget *recordingsLayoutShot(RecordingsLayoutShot kind, QSize size, std::optional<QSize> mode) {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(kind == RecordingsLayoutShot::Landscape
                                             ? platform::ui::Orientation::LandscapeRight
                                             : platform::ui::Orientation::Portrait);
  auto *window = new QWidget;
  window->setObjectName("recordingsLayoutShot");
  window->resize(size);
  new RecordingsShotLayoutState(window);
  zqkit::setKeyWindow(window);
  auto *layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *screen = new ZQRecordingsViewController(window);
  screen->resize(size);
  layout->addWidget(screen);
  screen->loadViewIfNeeded();
  // Shown first: appearing lays the screen out for the status bar's
  // orientation and leaves full screen.
  screen->beginAppearance(true, false);
  screen->endAppearance(true, false);
  if (kind == RecordingsLayoutShot::FullScreen) {
    zqSetVideoFullScreen(true);
    screen->views.setFullScreenFrame();
  }
  screen->views.updateButtons();
  screen->views.setChoseDateView();
  return window;
}

}  // namespace

void registerRecordingsLayoutShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize tall(390, 844), wide(844, 390), fullScreen(1080, 1920);
  const QSize notched(1170, 2532);
  ShotRegistry::add(Shot{
      "recordings.layout_portrait",
      [=] { return recordingsLayoutShot(RecordingsLayoutShot::Portrait, tall, notched); }, tall});
  ShotRegistry::add(Shot{
      "recordings.layout_landscape",
      [=] { return recordingsLayoutShot(RecordingsLayoutShot::Landscape, wide, notched); }, wide});
  ShotRegistry::add(Shot{"recordings.layout_full_screen",
                         [=] {
                           return recordingsLayoutShot(RecordingsLayoutShot::FullScreen, fullScreen,
                                                       std::nullopt);
                         },
                         fullScreen});
}
