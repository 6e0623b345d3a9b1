/*
 * Opens and closes a calendar with time wheels, has the calendar's recorded days looked up and
 * hands a chosen time to the host. The widgets report back through delegate pointers and the event
 * filter, and effects on the rest of the screen go out through host_. A month query reads its
 * inputs on the main thread, searches on the global queue and returns to the main queue, where
 * life_ tells whether the panel still exists. The calendar holds the shown month, so it has to
 * move before the query or the title reads it.
 */
#include "app/playback/camera_list/zq_recording_camera_list_date_time_panel.h"

#include <QEvent>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/camera_list/zq_camera_list_pieces.h"
#include "app/playback/zq_record_month_search.h"
#include "app/playback/zq_record_start_time.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

ZQRecordingCameraListDateTimePanel::ZQRecordingCameraListDateTimePanel(QWidget *screen,
                                                                       std::unique_ptr<Host> host)
    : host_(std::move(host)) {
  const ZQCameraListDateTimePanel panel = zqMakeCameraListDateTimePanel(screen, this);
  blackView = panel.blackView;
  dateTimeView = panel.dateTimeView;
  calendarView = panel.calendarView;
  datePickerView = panel.datePickerView;
  calendarTitleView = panel.calendarTitleView;
  datePickerView->delegate = this;
  calendarTitleView->delegate = this;
}

ZQRecordingCameraListDateTimePanel::~ZQRecordingCameraListDateTimePanel() {
  // The widgets it is the delegate of may outlive it by a moment.
  datePickerView->delegate = nullptr;
  calendarTitleView->delegate = nullptr;
}

// Only the release on the dimming view closes the panel. The event is still passed to the base
// class, so closing does not swallow it.
bool ZQRecordingCameraListDateTimePanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == blackView && event->type() == QEvent::MouseButtonRelease) dismissCalendar();
  return QObject::eventFilter(watched, event);
}

std::string ZQRecordingCameraListDateTimePanel::getCurrentTime() const {
  // 14400 seconds are four hours, which can cross a day or month: at 2024-03-01 03:00:00 the
  // result is 2024-02-29 23:00:00, and the panel opens on February.
  return ZQPublicUtil::getDateStringWithDate(platform::dateNow() - 14400);
}

void ZQRecordingCameraListDateTimePanel::timeButtonClick() {
  // The calendar moves first, since the title below is read from it. Opening does not start a
  // month query; that takes a call to searchMonthRecord.
  calendarView->updateCalendarToCurrentMonth(
      ZQPublicUtil::getDateWithGregorianDateString(getCurrentTime()));
  calendarView->reloadViewAnimated(false);
  showPanel(true);
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  // The month shown may take another number of week rows.
  host_->layOutAgain();
}

void ZQRecordingCameraListDateTimePanel::searchMonthRecord() {
  const std::shared_ptr<ZQChannelInfoBean> channel = host_->pickedChannel();
  if (!channel) return;
  // Year and month are copied here, on the main thread, because the user may turn the calendar
  // while the search runs.
  const uint64_t year = calendarView->currentYear(), month = calendarView->currentMonth();
  const std::weak_ptr<int> life = life_;
  // The worker only passes the panel's pointer on and never reads through it, so the panel may be
  // destroyed during the search. The channel is held by a shared pointer until then.
  platform::DispatchQueue::global()->async([this, life, channel, year, month] {
    const auto device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
    // Stays empty when the device is no longer known, and the empty list is still handed on.
    std::vector<int32_t> days;
    if (device)
      days = zq_playback::zqSearchMonthRecord(*device, *channel, static_cast<int32_t>(year),
                                              static_cast<int32_t>(month));
    // Handed over without waiting for the main thread, which may be waiting
    // for this queue. The calendar takes only the month it still shows.
    platform::mainQueue()->async([this, life, year, month, days] {
      // The life check must come first: it stops the condition before calendarView is read through
      // a destroyed panel. Panel and calendar are used on this thread only, so the panel cannot go
      // between the check and the update.
      if (!life.lock() || calendarView->currentYear() != year) return;
      calendarView->updateCalenerViewWithCurrentMonth(month, days);
    });
  });
}

// Nothing here calls this when the month changes, so extraHeight keeps its old value until the
// caller asks. June 2024 starts on a Saturday, 6 blank cells plus 30 days need six rows and give
// 50; May needs five and gives 0.
void ZQRecordingCameraListDateTimePanel::calculateCurrentMonthRows() {
  // The calendar's own count: its grid starts on Sunday whatever the
  // phone's first weekday.
  extraHeight = zq_playback::zqCameraListExtraHeight(calendarView->rows());
}

void ZQRecordingCameraListDateTimePanel::monthChanged_() {
  searchMonthRecord();
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  host_->layOutAgain();
}

void ZQRecordingCameraListDateTimePanel::jumpToPreviousMonth() {
  calendarView->jumpToPreviousMonth();
  monthChanged_();
}

void ZQRecordingCameraListDateTimePanel::jumpToNextMonth() {
  calendarView->jumpToNextMonth();
  monthChanged_();
}

void ZQRecordingCameraListDateTimePanel::hiddenCalecdarView() { dismissCalendar(); }

// Gives the touches back as well as hiding the panel; a caller using showPanel(false) alone has to
// do that itself.
void ZQRecordingCameraListDateTimePanel::dismissCalendar() {
  showPanel(false);
  host_->setContainerTakesTouches(true);
}

void ZQRecordingCameraListDateTimePanel::showPanel(bool shown) {
  blackView->setVisible(shown);
  dateTimeView->setVisible(shown);
  if (shown) {
    // The order of the two raises matters: the panel must end above the dimming view, or its taps
    // would land there and close it.
    blackView->raise();
    dateTimeView->raise();
    datePickerView->layoutSubviews();
  }
}

// Day "2024-7-1" and time "10:00:00" go out as "2024-7-1 10:00:00". The panel stays open here;
// closing it is left to the host.
void ZQRecordingCameraListDateTimePanel::tureDatePickerWithTime(const std::string &time) {
  host_->startTimeChosen(zq_playback::zqPlaybackPickedText(calendarView->dateString(), time));
}

void ZQRecordingCameraListDateTimePanel::layout(const zq_playback::ZQCameraListFrames &frames,
                                                const QRect &bounds, bool landscape) {
  blackView->setGeometry(bounds);
  dateTimeView->setGeometry(zq_live_layout::toRect(frames.panel));
  datePickerView->islandScreen = landscape;
  datePickerView->setGeometry(zq_live_layout::toRect(frames.wheels));
  calendarView->setGeometry(zq_live_layout::toRect(frames.calendar));
  calendarTitleView->setGeometry(zq_live_layout::toRect(frames.title));
  datePickerView->line->setGeometry(zq_live_layout::toRect(frames.line));
  datePickerView->line->raise();
  // Framed while hidden, the wheels hear of their size only when shown.
  datePickerView->layoutSubviews();
}
