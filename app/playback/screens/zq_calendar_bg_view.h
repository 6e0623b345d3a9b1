#pragma once
// The recordings screen's calendar panel, made hidden: the calendar's
// title with the month arrows, the month calendar and the start-time
// wheels; a sheet across the bottom of the screen upright, a box in the
// middle turned. A month spread over six week rows makes it 50 points
// taller. The owner is the title's and the wheels' delegate, shows and
// hides the panel and lays it out again after each month change.

#include <QAbstractAnimation>
#include <QPointer>
#include <QWidget>

#include "app/playback/widgets/zq_custom_calendar_title_view.h"
#include "app/playback/widgets/zq_custom_time_picker_view.h"
#include "app/playback/widgets/zq_custom_calendar_view.h"

class ZQCalendarBgView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCalendarBgView(QWidget *parent = nullptr);
  // extraHeight from the calendar's shown month.
  void calculateCurrentMonthRows();
  // The panel's frame on the screen and its parts', for landscape or
  // portrait, after calculateCurrentMonthRows; animated.
  void updateFrameWith(bool land);

  ZQCustomCalendarTitleView *calendarTitleView = nullptr;
  ZQCustomCalendarView *calendarView = nullptr;
  ZQCustomTimePickerView *datePickerView = nullptr;
  double extraHeight = 0;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QPointer<QAbstractAnimation> slide_;  // the layout running, if any
};
