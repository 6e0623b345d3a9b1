#pragma once
// The recordings screen's calendar panel: the month calendar
// (zq_custom_calendar_view.h) with its title (zq_custom_calendar_title_view.h)
// and a start-time picker. Its owner is the title's delegate and does the
// searching; the views keep what they show and report what the user chose.
// The record-type filter is zq_record_query_list_by_event_view.h; the
// panels' pictures are zq_record_calendar_pictures.h.

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/playback/screens/zq_custom_calendar_title_view.h"
#include "app/playback/screens/zq_custom_calendar_view.h"
#include "app/playback/screens/zq_custom_time_picker_view.h"
#include "app/playback/screens/zq_record_calendar_pictures.h"

// A hidden panel holding the picker, the calendar and its title: at the
// bottom of the screen in portrait (title, month, then the wheels over the
// home bar's inset), in the middle in landscape (the month beside the
// wheels, under the title).
class ZQCalendarBgView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCalendarBgView(QWidget *parent = nullptr);
  // The panel's frame on the screen and its parts' frames, for landscape
  // or portrait; the calendar 50 points taller for a month of six weeks.
  void updateFrameWith(bool land);
  // `extraHeight` from the calendar's month: 50 for six week rows, else 0.
  void calculateCurrentMonthRows();
  double extraHeight = 0;
  ZQCustomTimePickerView *datePickerView = nullptr;
  ZQCustomCalendarView *calendarView = nullptr;
  ZQCustomCalendarTitleView *calendarTitleView = nullptr;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void placeParts_();
  bool land_ = false;
  double bottomInset_ = 0;
};
