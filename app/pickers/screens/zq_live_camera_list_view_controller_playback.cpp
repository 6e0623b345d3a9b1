// The channel picker's playback options: the start-time button, the
// date-time panel with the month's recording days, and the event-type
// list.
#include <QScrollArea>

#include "app/pickers/screens/zq_live_camera_list_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_find_data.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_camera_list_pieces.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/zq_record_start_time.h"
#include "app/playback/zq_recordings_screen_camlist.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

void ZQLiveCameraListViewController::buildPlaybackOptions_() {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  timeButton = new QPushButton(this);
  timeButton->setObjectName("timeButton");
  timeButton->setFont(systemFontOfSize(14));
  timeButton->setStyleSheet(QString("QPushButton { background: white; color: %1; border: 1px solid "
                                    "%1; border-radius: 15px; }"
                                    "QPushButton:pressed { background: %1; color: white; }")
                                .arg(theme.name()));
  timeButton->setIcon(QIcon(zqRecordBarPicture("record_time_normal", {16, 16})));
  timeButton->setProperty("image", "record_time_normal");
  timeButton->setProperty("image.highlighted", "record_time_selected");
  connect(timeButton, &QPushButton::clicked, this, [this] { timeButtonClick(); });

  const ZQCameraListDateTimePanel panel = zqMakeCameraListDateTimePanel(this, this);
  blackView = panel.blackView;
  dateTimeView = panel.dateTimeView;
  calendarView = panel.calendarView;
  datePickerView = panel.datePickerView;
  calendarTitleView = panel.calendarTitleView;
  // Stacked right above the time button.
  blackView->stackUnder(dateTimeView);

  alarmView = new QWidget(containView);
  alarmView->setObjectName("alarmView");
  zq_live_layout::setViewColor(alarmView, Qt::white);
  alarmView->setAutoFillBackground(true);
  allAlarmEventButton = zqMakeCameraListRecordTypeButton(alarmView, localizedText("录像类型"),
                                                         [this] { allAlarmEventClick(); });
  allAlarmEventButton->setObjectName("allAlarmEventButton");
  alarmImageView = new QLabel(alarmView);
  alarmImageView->setObjectName("alarmImageView");
  alarmImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
  zqSetCameraListArrow(alarmImageView, "箭头右");

  auto *list = new QScrollArea(containView);
  list->setObjectName("alarmEventView");
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  content->setObjectName("alarmEventContent");
  zq_live_layout::setViewColor(content, Qt::white);
  content->setAutoFillBackground(true);
  list->setWidget(content);
  alarmEventView = list;
  void (ZQLiveCameraListViewController::*actions[5])() = {
      &ZQLiveCameraListViewController::allTpyeButtonClick,
      &ZQLiveCameraListViewController::alarmMotionTypeButtonClick,
      &ZQLiveCameraListViewController::smartTypeButtonClick,
      &ZQLiveCameraListViewController::alarmTypeButtonClick,
      &ZQLiveCameraListViewController::normalTypeButtonClick};
  const auto buttons =
      zqMakeCameraListTypeButtons(content, [this, actions](int k) { (this->*actions[k])(); });
  allTpyeButton = buttons[0];
  motionTypeButton = buttons[1];
  smartTypeButton = buttons[2];
  alarmTypeButton = buttons[3];
  normalTypeButton = buttons[4];
  alarmEventView->hide();

  time = datePickerView->timeNow();
  timeButton->setText(QString::fromStdString(" " + time));
}

// ------------------------------------------------------ date-time panel

void ZQLiveCameraListViewController::timeButtonClick() {
  if (checkBoxArray.empty()) {
    QMTKToast::showWithText(platform::Localizer::localizedString("请选择通道"));
    return;
  }
  if (isLandScreen) setLandFrame();
  showPanel_(true);
  // The month of now, not of the time chosen before.
  calendarView->updateCalendarToCurrentMonth(
      ZQPublicUtil::getDateWithGregorianDateString(datePickerView->timeNow()));
  calendarView->reloadViewAnimated(false);
  searchMonthRecord();
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  layoutFor_(isLandScreen);
}

void ZQLiveCameraListViewController::showPanel_(bool shown) {
  blackView->setVisible(shown);
  dateTimeView->setVisible(shown);
  containView->setAttribute(Qt::WA_TransparentForMouseEvents, shown);
  if (!shown) return;
  blackView->raise();
  dateTimeView->raise();
  datePickerView->layoutSubviews();
}

void ZQLiveCameraListViewController::dismissCalendar() { showPanel_(false); }

void ZQLiveCameraListViewController::hiddenCalecdarView() { dismissCalendar(); }

void ZQLiveCameraListViewController::jumpToPreviousMonth() {
  calendarView->jumpToPreviousMonth();
  searchMonthRecord();
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  layoutFor_(isLandScreen);
}

void ZQLiveCameraListViewController::jumpToNextMonth() {
  calendarView->jumpToNextMonth();
  searchMonthRecord();
  calendarTitleView->textLabel->setText(QString::fromStdString(calendarView->navigationBarTitle()));
  layoutFor_(isLandScreen);
}

void ZQLiveCameraListViewController::tureDatePickerWithTime(const std::string &picked) {
  showPanel_(false);
  time = calendarView->dateString() + " " + picked;
  APP_LOG_INFO("playback start %@", time);
  timeButton->setText(QString::fromStdString(" " + time));
}

void ZQLiveCameraListViewController::searchMonthRecord() {
  const auto year = static_cast<int32_t>(calendarView->currentYear());
  const auto month = static_cast<int32_t>(calendarView->currentMonth());
  const std::weak_ptr<int> life = pickerLife_;
  QPointer<ZQCustomCalendarView> calendar(calendarView);
  zqdevices::zqStartChannelMonthSearch(
      channelInfoList, year, month, allTpyeButton->isChecked(),
      [life, calendar]() -> std::pair<int32_t, int32_t> {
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

void ZQLiveCameraListViewController::calculateCurrentMonthRows() {
  // The calendar's own count: its grid starts on Sunday whatever the
  // phone's first weekday.
  extraHeight = calendarView ? zq_playback::zqCameraListExtraHeight(calendarView->rows()) : 0;
}

// ----------------------------------------------------- event-type list

const std::vector<QPushButton *> &ZQLiveCameraListViewController::typeButtonArrary() {
  if (typeButtons_.empty())
    typeButtons_ = {motionTypeButton, smartTypeButton, alarmTypeButton, normalTypeButton};
  return typeButtons_;
}

int32_t ZQLiveCameraListViewController::recordType() const {
  if (!motionTypeButton) return 1;
  return zqRecordTypeCode({motionTypeButton->isChecked(), smartTypeButton->isChecked(),
                           alarmTypeButton->isChecked(), normalTypeButton->isChecked()});
}

void ZQLiveCameraListViewController::allAlarmEventClick() {
  allAlarmEventButton->setChecked(!allAlarmEventButton->isChecked());
  const bool open = allAlarmEventButton->isChecked();
  if (open) {
    bool any = allTpyeButton->isChecked();
    for (QPushButton *b : typeButtonArrary()) any = any || b->isChecked();
    if (!any) {
      allTpyeButton->setChecked(true);
      for (QPushButton *b : typeButtonArrary()) b->setChecked(true);
    }
  }
  alarmEventView->setVisible(open);
  if (open) alarmEventView->raise();
  zqSetCameraListArrow(alarmImageView, open ? "箭头下" : "箭头右");
  layoutFor_(isLandScreen);
}

void ZQLiveCameraListViewController::allTpyeButtonClick() {
  allTpyeButton->setChecked(!allTpyeButton->isChecked());
  for (QPushButton *b : typeButtonArrary()) b->setChecked(allTpyeButton->isChecked());
}

void ZQLiveCameraListViewController::toggleTypeButton_(QPushButton *button) {
  button->setChecked(!button->isChecked());
  updateAllTypeButtonStatus();
}

void ZQLiveCameraListViewController::alarmMotionTypeButtonClick() {
  toggleTypeButton_(motionTypeButton);
}
void ZQLiveCameraListViewController::smartTypeButtonClick() { toggleTypeButton_(smartTypeButton); }
void ZQLiveCameraListViewController::alarmTypeButtonClick() { toggleTypeButton_(alarmTypeButton); }
void ZQLiveCameraListViewController::normalTypeButtonClick() {
  toggleTypeButton_(normalTypeButton);
}

void ZQLiveCameraListViewController::updateAllTypeButtonStatus() {
  bool all = true;
  for (QPushButton *b : typeButtonArrary()) all = all && b->isChecked();
  allTpyeButton->setChecked(all);
}
