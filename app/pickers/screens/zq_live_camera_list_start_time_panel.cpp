/*
 * Keeps the chosen playback start time and runs the panel that changes it. A click on the time
 * button asks the host for checked channels, shows the panel, puts the calendar on the present
 * month and starts a search whose marks come back later. Changing the month repeats the search,
 * the title and the host's layout in that order. Picking a time joins it to the calendar's date,
 * while closing any other way leaves the old time standing. The widgets belong to the screen, so
 * callbacks that may run late check that this object and the calendar still exist.
 */
#include "app/pickers/screens/zq_live_camera_list_start_time_panel.h"

#include <QEvent>
#include <QPointer>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/camera_list/zq_camera_list_pieces.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_recordings_screen_camlist.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

ZQLiveCameraListStartTimePanel::ZQLiveCameraListStartTimePanel(QWidget *screen,
                                                               std::unique_ptr<Host> host)
    : host_(std::move(host)) {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  timeButton = new QPushButton(screen);
  timeButton->setObjectName("timeButton");
  timeButton->setFont(systemFontOfSize(14));
  timeButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $white; color: %1; border: 1px solid "
                        "%1; border-radius: $pillRadius; }"
                        "QPushButton:pressed { background: %1; color: $white; }")
          .arg(theme.name()));
  timeButton->setIcon(QIcon(zqRecordBarPicture("record_time_normal", {16, 16})));
  timeButton->setProperty("image", "record_time_normal");
  timeButton->setProperty("image.highlighted", "record_time_selected");
  // The button is a child of `screen` and can outlive this object. With `this` as the context Qt
  // drops the connection when the panel is destroyed, so a later click reaches nothing.
  connect(timeButton, &QPushButton::clicked, this, [this] { timeButtonClick(); });

  const ZQCameraListDateTimePanel panel = zqMakeCameraListDateTimePanel(screen, this);
  blackView = panel.blackView;
  dateTimeView = panel.dateTimeView;
  calendarView = panel.calendarView;
  datePickerView = panel.datePickerView;
  calendarTitleView = panel.calendarTitleView;
  // Stacked right above the time button.
  blackView->stackUnder(dateTimeView);
  datePickerView->delegate = this;
  calendarTitleView->delegate = this;

  time = datePickerView->timeNow();
  // The leading blank belongs to the button's text only; `time` is kept without it, as the screen
  // hands it on.
  timeButton->setText(QString::fromStdString(" " + time));
}

ZQLiveCameraListStartTimePanel::~ZQLiveCameraListStartTimePanel() {
  // The widgets it is the delegate of outlive it by a moment.
  datePickerView->delegate = nullptr;
  calendarTitleView->delegate = nullptr;
}

bool ZQLiveCameraListStartTimePanel::eventFilter(QObject *watched, QEvent *event) {
  // Acts on the release and then leaves the event to the base class, which does not consume it.
  if (watched == blackView && event->type() == QEvent::MouseButtonRelease) dismissCalendar();
  return QObject::eventFilter(watched, event);
}

void ZQLiveCameraListStartTimePanel::timeButtonClick() {
  // Without a checked channel there is nothing to search, so the user gets a toast and neither the
  // panel nor the tree's touch state changes.
  if (!host_->hasCheckedChannels()) {
    QMTKToast::showWithText(platform::Localizer::localizedString("请选择通道"));
    return;
  }
  if (host_->isLandscape()) host_->applyLandscapeFrames();
  showPanel_(true);
  // The month of now, not of the time chosen before.
  calendarView->updateCalendarToCurrentMonth(
      ZQPublicUtil::getDateWithGregorianDateString(datePickerView->timeNow()));
  // The order from here matters: the search and the title both read the month the calendar now
  // shows, and the host lays out last, when the month's rows are known.
  calendarView->reloadViewAnimated(false);
  searchMonthRecord();
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  host_->layOutAgain();
}

// Showing and hiding go through here so that both views and the tree's touches change together.
// Hiding stops early, since raising and laying out matter only for a shown panel.
void ZQLiveCameraListStartTimePanel::showPanel_(bool shown) {
  blackView->setVisible(shown);
  dateTimeView->setVisible(shown);
  host_->setTreeTakesTouches(!shown);
  if (!shown) return;
  blackView->raise();
  dateTimeView->raise();
  datePickerView->layoutSubviews();
}

// Closes without touching `time` or the button, so the earlier choice stays.
void ZQLiveCameraListStartTimePanel::dismissCalendar() { showPanel_(false); }

void ZQLiveCameraListStartTimePanel::hiddenCalecdarView() { dismissCalendar(); }

void ZQLiveCameraListStartTimePanel::jumpToPreviousMonth() {
  calendarView->jumpToPreviousMonth();
  monthChanged_();
}

void ZQLiveCameraListStartTimePanel::jumpToNextMonth() {
  calendarView->jumpToNextMonth();
  monthChanged_();
}

void ZQLiveCameraListStartTimePanel::monthChanged_() {
  searchMonthRecord();
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  host_->layOutAgain();
}

void ZQLiveCameraListStartTimePanel::tureDatePickerWithTime(const std::string &picked) {
  showPanel_(false);
  // The day comes from the calendar and only the clock part from the wheels: "08:30:00" picked on
  // a selected day gives that day, a blank and "08:30:00".
  time = calendarView->dateString() + " " + picked;
  APP_LOG_INFO("playback start %@", time);
  timeButton->setText(QString::fromStdString(" " + time));
}

void ZQLiveCameraListStartTimePanel::searchMonthRecord() {
  const auto year = static_cast<int32_t>(calendarView->currentYear());
  const auto month = static_cast<int32_t>(calendarView->currentMonth());
  // Two guards are needed because the calendar is the screen's child: the weak token tells that
  // this panel went, the QPointer that the calendar went. Neither keeps its object alive.
  const std::weak_ptr<int> life = life_;
  QPointer<ZQCustomCalendarView> calendar(calendarView);
  zqdevices::zqStartChannelMonthSearch(
      host_->monthChannels(), year, month, host_->allTypesSelected(),
      [life, calendar]() -> std::pair<int32_t, int32_t> {
        // Zeros stand for no month at all, so a calendar that is gone cannot pass for one still
        // showing the searched month.
        if (!life.lock() || !calendar) return {0, 0};
        return {static_cast<int32_t>(calendar->currentYear()),
                static_cast<int32_t>(calendar->currentMonth())};
      },
      [life, calendar](const zqdevices::ZQChannelMonthResult &result) {
        if (!life.lock() || !calendar) return;
        calendar->updateCalenerViewWithCurrentMonth(static_cast<uint64_t>(result.month),
                                                    result.marks);
      },
      monthQuery);
}

void ZQLiveCameraListStartTimePanel::calculateCurrentMonthRows() {
  // The calendar's own count: its grid starts on Sunday whatever the
  // phone's first weekday.
  extraHeight = zq_playback::zqCameraListExtraHeight(calendarView->rows());
}

void ZQLiveCameraListStartTimePanel::keepOnTop() {
  // isHidden() is the widget's own flag, true only if it was hidden itself, so an open panel is
  // raised even while its screen is not visible. The dimming view goes first to end up below the
  // panel.
  if (!blackView->isHidden()) blackView->raise();
  if (!dateTimeView->isHidden()) dateTimeView->raise();
}

void ZQLiveCameraListStartTimePanel::layout(const zqdevices::ZQLivePickerFrames &f,
                                            const QRect &bounds, bool landscape) {
  timeButton->setGeometry(zq_live_layout::toRect(f.timeButton));
  blackView->setGeometry(bounds);
  dateTimeView->setGeometry(zq_live_layout::toRect(f.panel));
  calendarTitleView->setGeometry(zq_live_layout::toRect(f.title));
  calendarView->setGeometry(zq_live_layout::toRect(f.calendar));
  // Set before the geometry and the layoutSubviews() call below, so that the wheels are laid out
  // with the new orientation.
  datePickerView->islandScreen = landscape;
  datePickerView->setGeometry(zq_live_layout::toRect(f.picker));
  datePickerView->line->setGeometry(zq_live_layout::toRect(f.pickerLine));
  datePickerView->line->raise();
  // Framed while hidden, the wheels hear of their size only when shown.
  datePickerView->layoutSubviews();
}
