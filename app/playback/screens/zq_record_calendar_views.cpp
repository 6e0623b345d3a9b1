// The search panels' views; their contents come with the search's work.
#include "app/playback/screens/zq_record_calendar_views.h"

ZQCustomTimePickerView::ZQCustomTimePickerView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomTimePickerView");
}

ZQCustomCalendarTitleView::ZQCustomCalendarTitleView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomCalendarTitleView");
}

ZQCustomCalendarView::ZQCustomCalendarView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomCalendarView");
}

void ZQCustomCalendarView::updateCalenerViewWithCurrentMonth(uint64_t, const std::vector<int> &) {}

ZQCalendarBgView::ZQCalendarBgView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCalendarBgView");
  datePickerView = new ZQCustomTimePickerView(this);
  calendarView = new ZQCustomCalendarView(this);
  calendarTitleView = new ZQCustomCalendarTitleView(this);
  calendarView->calendarTitleView = calendarTitleView;
  hide();
}

void ZQCalendarBgView::updateFrameWith(bool) {}

ZQRecordQueryListByEventView *ZQRecordQueryListByEventView::instanceViewWithId(
    const std::string &identifier, QWidget *parent) {
  auto *view = new ZQRecordQueryListByEventView(parent);
  view->setObjectName(QString::fromStdString(identifier));
  return view;
}

ZQRecordQueryListByEventView::ZQRecordQueryListByEventView(QWidget *parent) : QWidget(parent) {
  alarmEventView = new QWidget(this);
  landEventTpyeView = new QWidget(this);
  landEventTpyeView->hide();
}
