// The recording calendar's shots. "playback.calendar.dots": March 2024
// (six weeks) under its title, the owner's day the 12th on its circle, the
// days with recordings dotted, the neighbours' days grey.
// "playback.calendar.selection": July 2024 with the weekday names in
// Chinese, the 16th tapped: the selection's circle on it, the owner's 10th
// back in black. "playback.calendar.panel-portrait": the recordings
// screen's panel at the bottom of a notched phone, June 2024 taking the
// sixth week's room, the wheels over the home indicator.
// "playback.calendar.panel-landscape": the panel as a box in the middle of
// the phone turned, July 2024 beside the wheels.
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots_support.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/widgets/zq_custom_calendar_title_view.h"
#include "app/playback/widgets/zq_custom_calendar_view.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

constexpr QSize kCalendarShotsAlone{390, 420};
constexpr QSize kCalendarShotsPortrait{390, 844};
constexpr QSize kCalendarShotsLandscape{844, 390};

LiveShotScratch &calendarShotsStore() {
  static LiveShotScratch *const store = new LiveShotScratch;
  return *store;
}

// The shots' settings, their language `language`.
void calendarShotsUse(const char *language) {
  LiveShotScratch &store = calendarShotsStore();
  store.use();
  store.scratch.defaults->set("AppleLanguages", platform::Value::Array{language});
}

QWidget *calendarShotsHost(const char *name, QSize size) {
  auto *host = new QWidget;
  host->setObjectName(name);
  host->resize(size);
  host->setAutoFillBackground(true);
  QPalette dim = host->palette();
  dim.setColor(QPalette::Window, QColor(0x5c, 0x5c, 0x5c));
  host->setPalette(dim);
  return host;
}

// The month of `date` drawn and the days of `dotted` marked.
void calendarShotsShow(ZQCustomCalendarView *calendar, const char *date,
                       const std::vector<int> &dotted) {
  calendar->updateCalendarToCurrentMonth(ZQPublicUtil::getDateWithGregorianDateString(date));
  calendar->reloadViewAnimated(false);
  std::vector<int32_t> days(31, 0);
  for (int day : dotted) days[static_cast<size_t>(day - 1)] = 1;
  calendar->updateCalenerViewWithCurrentMonth(calendar->currentMonth(), days);
}

ZQCalendarComponentView *calendarShotsDay(ZQCustomCalendarView *calendar, int day) {
  return calendar->cells().at(calendar->num() + static_cast<size_t>(day - 1));
}

// The calendar alone under its title.
QWidget *calendarShotAlone(bool selection) {
  calendarShotsUse(selection ? "zh-Hans-CN" : "en-US");
  QWidget *host = calendarShotsHost("calendarShot", kCalendarShotsAlone);
  auto *title = new ZQCustomCalendarTitleView(host);
  title->setGeometry(0, 30, kCalendarShotsAlone.width(), 44);
  auto *calendar = new ZQCustomCalendarView(host);
  calendar->setGeometry(0, 74, kCalendarShotsAlone.width(), selection ? 274 : 324);
  calendar->calendarTitleView = title;
  auto *owner = new RecordingsShotCalendarOwner(host, title, calendar);
  if (selection)
    calendarShotsShow(calendar, "2024-7-10 12:00:00", {3, 10, 16, 22, 23});
  else
    calendarShotsShow(calendar, "2024-3-12 12:00:00", {1, 4, 5, 12, 18, 19, 26, 30, 31});
  owner->write();
  host->show();
  if (selection) calendar->componentDidTap(calendarShotsDay(calendar, 16));
  platform::ui::pumpFor(0.1);
  return host;
}

// The recordings screen's panel on a phone of `size` and `mode`, opened on
// `date`.
QWidget *calendarShotPanel(QSize size, QSize mode, const char *date,
                           const std::vector<int> &dotted) {
  calendarShotsUse("zh-Hans-CN");
  const bool land = size.width() > size.height();
  zqSetVideoLandScreen(land);
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(land ? platform::ui::Orientation::LandscapeRight
                                              : platform::ui::Orientation::Portrait);
  QWidget *host = calendarShotsHost("calendarPanelShot", size);
  zqkit::setKeyWindow(host);
  auto *panel = new ZQCalendarBgView(host);
  new RecordingsShotCalendarOwner(host, panel->calendarTitleView, panel->calendarView);
  calendarShotsShow(panel->calendarView, date, dotted);
  panel->calendarTitleView->textLabel->setText(
      QString::fromStdString(panel->calendarView->navigationBarTitle()));
  panel->datePickerView->updateTimeWith(ZQPublicUtil::getDateWithGregorianDateString(date));
  panel->updateFrameWith(land);
  panel->show();
  host->show();
  platform::ui::pumpFor(0.1);
  zqSetVideoLandScreen(false);
  ScreenMetrics::setStatusBarOrientation(std::nullopt);
  ScreenMetrics::clearModePixelSize();
  zqkit::setKeyWindow(nullptr);
  return host;
}

}  // namespace

void registerCalendarShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(
      Shot{"playback.calendar.dots", [] { return calendarShotAlone(false); }, kCalendarShotsAlone});
  ShotRegistry::add(Shot{"playback.calendar.selection", [] { return calendarShotAlone(true); },
                         kCalendarShotsAlone});
  ShotRegistry::add(Shot{"playback.calendar.panel-portrait",
                         [] {
                           return calendarShotPanel(kCalendarShotsPortrait, {1170, 2532},
                                                    "2024-6-18 09:30:00", {3, 4, 11, 18, 25, 29});
                         },
                         kCalendarShotsPortrait});
  ShotRegistry::add(Shot{"playback.calendar.panel-landscape",
                         [] {
                           return calendarShotPanel(kCalendarShotsLandscape, {1170, 2532},
                                                    "2024-7-10 21:15:00", {1, 2, 9, 10, 15});
                         },
                         kCalendarShotsLandscape});
}
