// The record-type filter and the calendar title's shots. The filter opens
// from the tool bar over the recordings screen, four panes of a recorder's
// channels playing ffmpeg's test pattern: "playback.filter.portrait" (a
// notched phone, the sheet over the home indicator's room, smart and motion
// ticked), "playback.filter.plain" (a phone without a home indicator: the
// confirm bar on the bottom edge, every kind ticked) and
// "playback.filter.landscape" (the card in the middle of a notched phone
// turned sideways, motion, smart and alarm ticked). "playback.calendar-title"
// is the title bar over its month, the owner having gone back from
// February 2025 with the previous arrow and the 20th tapped: "2025-1"
// between the arrows, the chosen day on its circle.
#include <QPointer>
#include <QWidget>
#include <optional>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/widgets/zq_custom_calendar_title_view.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

constexpr QSize kFilterShotPortrait{390, 844};
constexpr QSize kFilterShotPlain{375, 667};
constexpr QSize kFilterShotLandscape{844, 390};
constexpr QSize kCalendarTitleShotSize{390, 380};

// The recordings screen of `size` on a screen of `mode`, its selected pane
// searching `code`, the filter opened from the tool bar.
QWidget *filterShot(QSize size, QSize mode, int32_t code) {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  zq_live::ZQLivePaneGestures::shared().resetForTests();
  const bool land = size.width() > size.height();
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(land ? platform::ui::Orientation::LandscapeRight
                                              : platform::ui::Orientation::Portrait);
  const auto channels = liveShotChannels(4, 1, "大门", ZQDeviceKind::SDK3, 1);
  for (const auto &channel : channels) channel->setCurrentRecordListTpye(code);
  const auto model = recordingsShotModel(channels, 1.7e9);
  const auto panes = model->getRecordCellList();
  const RecordingsShot shot = recordingsShotWindow("recordingsFilterShot", size, model);
  new RecordingsShotLayoutState(shot.window);
  ZQRecordingsViewController *const screen = shot.screen;
  shot.window->show();
  recordingsShotShowPictures(*screen, panes, zq_pane_pictures::testPattern(640, 360, 4), 640, 360);
  recordingsShotDraw(shot);
  screen->views.updateButtons();
  screen->timers.closeHideViewTimer();
  screen->toolButtons.onAlarmEventButtonClick();
  platform::ui::pumpFor(0.1);
  return shot.window;
}

QWidget *calendarTitleShot() {
  auto *host = new QWidget;
  host->setObjectName("calendarTitleShot");
  host->resize(kCalendarTitleShotSize);
  host->setAutoFillBackground(true);
  QPalette dim = host->palette();
  dim.setColor(QPalette::Window, QColor(0x5c, 0x5c, 0x5c));
  host->setPalette(dim);
  auto *title = new ZQCustomCalendarTitleView(host);
  title->setGeometry(0, 40, kCalendarTitleShotSize.width(), 44);
  auto *calendar = new ZQCustomCalendarView(host);
  calendar->setGeometry(0, 84, kCalendarTitleShotSize.width(), 272);
  calendar->calendarTitleView = title;
  auto *owner = new RecordingsShotCalendarOwner(host, title, calendar);
  calendar->updateCalendarToCurrentMonth(
      ZQPublicUtil::getDateWithGregorianDateString("2025-2-15 12:00:00"));
  calendar->reloadViewAnimated(false);
  owner->write();
  host->show();
  title->prevButton->click();
  for (ZQCalendarComponentView *cell : calendar->cells())
    if (cell->representedDate.inMonth && cell->representedDate.day == 20)
      calendar->componentDidTap(cell);
  platform::ui::pumpFor(0.1);
  return host;
}

}  // namespace

void registerRecordingsFilterShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"playback.filter.portrait",
                         [] {
                           return filterShot(kFilterShotPortrait, {1170, 2532}, 6);
                         },
                         kFilterShotPortrait});
  ShotRegistry::add(Shot{"playback.filter.plain",
                         [] {
                           return filterShot(kFilterShotPlain, {750, 1334}, 1);
                         },
                         kFilterShotPlain});
  ShotRegistry::add(Shot{"playback.filter.landscape",
                         [] {
                           return filterShot(kFilterShotLandscape, {1170, 2532}, 12);
                         },
                         kFilterShotLandscape});
  ShotRegistry::add(Shot{"playback.calendar-title", calendarTitleShot, kCalendarTitleShotSize});
}
