// The time-range chooser's shots, the range 2024-03-10 10:00–12:00 in its
// pickers: on a notched phone upright ("playback.chooser.portrait") and
// turned (".landscape"), on a plain phone upright (".portrait-plain").
#include <QVBoxLayout>

#include "app/live/shots/live_shots_support.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/segments/zq_section_time_select_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// `size` is the window in points and `mode` the upright screen in pixels: 390 by 844 with 1170 by
// 2532 makes 3 pixels to a point, 375 by 667 with 750 by 1334 makes 2. The turned shot keeps the
// upright mode; its orientation, taken from width against height, is what tells it apart.
QWidget *timeSelectShot(QSize size, QSize mode) {
  using platform::ui::ScreenMetrics;
  // One store serves the three shots: created at the first, never deleted, and put in use again
  // for each.
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  const bool landscape = size.width() > size.height();
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);
  QWidget *window = liveShotWindow("timeSelectShot", size);
  new RecordingsShotLayoutState(window);
  auto *screen = new ZQSectionTimeSelectViewController(window);
  screen->resize(size);
  // The range and the state go in before loadViewIfNeeded(), so that they are there when the view
  // loads.
  screen->startTime = {2024, 3, 10, 10, 0, 0};
  screen->endTime = {2024, 3, 10, 12, 0, 0};
  screen->screenNumbersState = 4;
  window->layout()->addWidget(screen);
  screen->loadViewIfNeeded();
  window->show();
  return window;
}

}  // namespace

void registerTimeSelectShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize tall(390, 844), wide(844, 390), plain(375, 667);
  ShotRegistry::add(Shot{"playback.chooser.portrait",
                         [=] { return timeSelectShot(tall, QSize(1170, 2532)); }, tall});
  ShotRegistry::add(Shot{"playback.chooser.landscape",
                         [=] { return timeSelectShot(wide, QSize(1170, 2532)); }, wide});
  ShotRegistry::add(Shot{"playback.chooser.portrait-plain",
                         [=] { return timeSelectShot(plain, QSize(750, 1334)); }, plain});
}
