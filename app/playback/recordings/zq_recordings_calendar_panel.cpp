/*
 * Opens and closes a month calendar over the recordings screen and turns a picked day and time
 * into a new playback start for the selected pane. A tap on a search button moves the calendar to
 * the time in the tool bar and starts a month search, which the month steps repeat. That search
 * runs on the global queue and its days are drawn on the main queue while life_ still exists. A
 * picked time goes into the pane's selectDate first, then to the time line and the pane search.
 */
#include "app/playback/recordings/zq_recordings_calendar_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/widgets/zq_custom_calendar_view.h"
#include "app/playback/widgets/zq_record_calendar_pictures.h"
#include "app/playback/zq_record_start_time.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

using Date = ZQRecordingsCalendarHost::Date;
using Pane = ZQRecordingsCalendarHost::Pane;

namespace {

std::string calendarLocalized(const char *key) { return platform::Localizer::localizedString(key); }

// The search button's picture: the theme's while the calendar is open.
void calendarShowImage(QLabel *view, bool open) {
  if (!view) return;
  const std::string name = open ? "time_select_selected" : "time_select_normal1";
  view->setPixmap(
      zqRecordCalendarPicture(name, view->size().isEmpty() ? QSize(24, 24) : view->size()));
  // The picture's name is kept as a property, since a pixmap cannot tell which image it came from.
  view->setProperty("image", QString::fromStdString(name));
}

}  // namespace

ZQRecordingsCalendarPanel::ZQRecordingsCalendarPanel(std::unique_ptr<ZQRecordingsCalendarHost> host,
                                                     zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

void ZQRecordingsCalendarPanel::wire(ZQRecordingsPaneSearch &search,
                                     ZQRecordingsSideSlide &sideSlide,
                                     ZQRecordingsCoverTap &coverTap) {
  search_ = &search;
  sideSlide_ = &sideSlide;
  coverTap_ = &coverTap;
}

void ZQRecordingsCalendarPanel::wire(ZQRecordingsTimerSwitches &timers,
                                     ZQRecordingsLineRedraw &line) {
  timers_ = &timers;
  line_ = &line;
}

ZQRecordingsCalendarPanel::~ZQRecordingsCalendarPanel() = default;

ZQCalendarBgView *ZQRecordingsCalendarPanel::dateTimeView() {
  if (!dateTimeView_) {
    dateTimeView_ = new ZQCalendarBgView(host_->screenView());
    dateTimeView_->setObjectName("dateTimeView");
    dateTimeView_->calendarTitleView->delegate = this;
    dateTimeView_->datePickerView->delegate = this;
  }
  return dateTimeView_;
}

// The one place that changes visibility, so that the panel, the cover, both search buttons and the
// picture cannot disagree. A missing tool set gives a null entry in the loop, which is skipped.
void ZQRecordingsCalendarPanel::setShown_(bool shown) {
  dateTimeView()->setVisible(shown);
  host_->blackView()->setVisible(shown);
  for (QPushButton *button : {host_->choseTimeView()->searchButton,
                              host_->tools() ? host_->tools()->searchButton() : nullptr})
    if (button) {
      // Qt ignores setChecked on a button that is not checkable, so this has to come first.
      button->setCheckable(true);
      button->setChecked(shown);
    }
  calendarShowImage(host_->choseTimeView()->searchImageView, shown);
  if (shown) {
    // The cover is raised before the panel; the other way round it would lie over the calendar and
    // take its taps.
    host_->blackView()->raise();
    dateTimeView()->raise();
  }
}

void ZQRecordingsCalendarPanel::onSearchButtonClick() {
  const Pane pane = host_->selectedPane();
  // A pane whose cellStatus is 0 counts as having no device: the user gets the toast and the panel
  // stays as it was.
  if (!pane || pane->cellStatus.load() == 0) {
    QMTKToast::showWarnWithText(calendarLocalized("请添加设备！"));
    return;
  }
  // The panel's state is the button's: a tap opens a closed panel and
  // closes an open one.
  setShown_(dateTimeView()->isHidden());
  // The tool bar's reading: the time the user sees, the phone's daylight
  // saving taken off.
  const std::string shown =
      host_->tools()
          ? (host_->tools()->dateLabel()->text() + " " + host_->tools()->timeLabel()->text())
                .toStdString()
          : std::string();
  const std::optional<Date> d = ZQPublicUtil::getDateWithGregorianDateString(shown);
  ZQCalendarBgView *panel = dateTimeView();
  panel->calendarView->updateCalendarToCurrentMonth(d);
  panel->calendarView->reloadViewAnimated(false);
  // The month opened on may take another number of week rows.
  panel->updateFrameWith(state_.landscape());
  panel->datePickerView->updateTimeWith(d);
  // Has to follow updateCalendarToCurrentMonth, because the search takes its year and month from
  // the calendar.
  searchMonthRecord();
  panel->calendarTitleView->textLabel->setText(
      QString::fromStdString(panel->calendarView->navigationBarTitle()));
  if (!host_->graduationView()->isHidden()) {
    // In landscape the open speed selector slides out at the side; in portrait it is just hidden,
    // so its button has to be unchecked here as well.
    if (state_.landscape()) {
      if (sideSlide_) sideSlide_->showView(host_->graduationView(), false);
    } else {
      host_->graduationView()->hide();
      if (host_->tools()) host_->tools()->speedSelectButton()->setChecked(false);
    }
  }
  if (coverTap_) coverTap_->tapGestureRecognizer(host_->blackView());
}

// Year and month are read here on the calling thread, so the worker never touches the widget.
// Without a pane or a model nothing is searched.
void ZQRecordingsCalendarPanel::searchMonthRecord() {
  const Pane pane = host_->selectedPane();
  const auto model = host_->model();
  if (!pane || !model) return;
  ZQCustomCalendarView *calendar = dateTimeView()->calendarView;
  const uint64_t year = calendar->currentYear(), month = calendar->currentMonth();
  // The weak pointer expires with the panel. It is tested on the main queue before the panel is
  // used, so days that arrive after the panel is gone are dropped.
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, life, model, pane, year, month] {
    const std::vector<int32_t> days =
        model->searchMonthRecord(pane, static_cast<int32_t>(year), static_cast<int32_t>(month));
    // Handed over without waiting for the main thread: a test or a screen
    // that waits for the search on the main thread must not be waited for.
    platform::mainQueue()->async([this, life, month, days] {
      if (life.lock()) dateTimeView()->calendarView->updateCalenerViewWithCurrentMonth(month, days);
    });
  });
}

void ZQRecordingsCalendarPanel::cancelDatePicker() { hiddenCalecdarView(); }

void ZQRecordingsCalendarPanel::hiddenCalecdarView() { setShown_(false); }

void ZQRecordingsCalendarPanel::jumpToPreviousMonth() {
  ZQCalendarBgView *panel = dateTimeView();
  panel->calendarView->jumpToPreviousMonth();
  // Searches for the month just stepped to; called before the jump, it would ask for the old one.
  searchMonthRecord();
  panel->calendarTitleView->textLabel->setText(
      QString::fromStdString(panel->calendarView->navigationBarTitle()));
  // The new month may need a different number of week rows, so the panel is sized again after the
  // step.
  panel->updateFrameWith(state_.landscape());
}

void ZQRecordingsCalendarPanel::jumpToNextMonth() {
  ZQCalendarBgView *panel = dateTimeView();
  panel->calendarView->jumpToNextMonth();
  searchMonthRecord();
  panel->calendarTitleView->textLabel->setText(
      QString::fromStdString(panel->calendarView->navigationBarTitle()));
  panel->updateFrameWith(state_.landscape());
}

void ZQRecordingsCalendarPanel::tureDatePickerWithTime(const std::string &time) {
  const std::string text = dateTimeView()->calendarView->dateString() + " " + time;
  // The panel closes whatever follows, even when no pane is selected or the text does not parse.
  setShown_(false);
  const Pane pane = host_->selectedPane();
  if (!pane) return;
  // The time line timer moves the line on each tick, so it is stopped before the picked time is
  // put there.
  if (timers_) timers_->closeTimeLineTimer();
  const std::optional<Date> picked = ZQPublicUtil::getDateWithGregorianDateString(text);
  if (!picked) return;
  APP_LOG_INFO("Dst::Playback time selector, pre-conversion time = %@",
               ZQPublicUtil::getDateStringWithDate(*picked));
  // The shared pointer is held in a local because the conversion below takes the raw pointer.
  // Without channel info that pointer is null.
  const auto bean = pane->channelInfo ? pane->channelInfo->previewDstTimeBean() : nullptr;
  pane->selectDate = zq_playback::zqPlaybackStartDate(*picked, bean.get());
  APP_LOG_INFO("Dst::Playback time selector, post-conversion time = %@",
               ZQPublicUtil::getDateStringWithDate(*pane->selectDate));
  if (line_) line_->updateMiddleTimeOfTimeView(pane->selectDate);
  // Comes last, after selectDate holds the converted time that the pane is to be searched again
  // from.
  if (search_) search_->restartSelectRecordCell(pane);
}
