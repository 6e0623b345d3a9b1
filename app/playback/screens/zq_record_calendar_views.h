#pragma once
// The recordings screen's month calendar, which its calendar panel
// (zq_calendar_bg_view.h) holds with its title
// (zq_custom_calendar_title_view.h) and a start-time picker. Its owner is
// the title's delegate and does the searching; the views keep what they
// show and report what the user chose. The record-type filter is
// zq_record_query_list_by_event_view.h; the panels' pictures are
// zq_record_calendar_pictures.h.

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
#include "app/playback/screens/zq_custom_time_picker_view.h"
#include "app/playback/screens/zq_record_calendar_pictures.h"
#include "app/playback/zq_recordings_screen_time_line.h"

class ZQCalendarWeekView;

// ----------------------------------------------------------- month calendar

// One day of the grid, a button: its number centred, the date it stands
// for, and a 6 x 6 dot below the number marking a day with recordings
// (hidden until the month's answer shows it). The calendar sets its look at
// every redraw; the cell keeps no state of its own.
class ZQCalendarComponentView : public QPushButton {
  Q_OBJECT
 public:
  explicit ZQCalendarComponentView(QWidget *parent = nullptr);
  // Its look on the chosen day's circle (white text and dot) or off it
  // (black text, the dot in the theme's colour). The dot keeps its
  // visibility and the button its own checked state.
  void setSelected(bool selected);
  zq_playback::ZQCalendarDay representedDate;
  QLabel *textLabel = nullptr;
  // Its colour is the property "backgroundColor" (a QColor).
  QWidget *dotView = nullptr;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void commonInit_();
};

class ZQCustomCalendarView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCustomCalendarView(QWidget *parent = nullptr);
  uint64_t currentYear = 0, currentMonth = 0, currentDay = 0;
  std::string dateString;          // the chosen day, "y-m-d" without leading zeros
  std::string navigationBarTitle;  // "y-m"
  ZQCustomCalendarTitleView *calendarTitleView = nullptr;

  // The month, year and chosen day of the date (none: today).
  void updateCalendarToCurrentMonth(std::optional<double> date);
  // Draws the shown month's 42 days again; the chosen day on its circle.
  void reloadViewAnimated(bool animated);
  void jumpToPreviousMonth();
  void jumpToNextMonth();
  // Marks the days of `month` whose entry (day − 1) is not 0; another month
  // or an empty list marks nothing, and a short list marks only its days.
  void updateCalenerViewWithCurrentMonth(uint64_t month, const std::vector<int> &videoArrary);
  // A day was tapped: a day of the month becomes the chosen one, a day of a
  // neighbouring month turns the calendar there.
  void componentDidTap(ZQCalendarComponentView *cell);

  const std::vector<ZQCalendarComponentView *> &cells() const { return cells_; }
  ZQCalendarIndicatorView *todayIndicatorView = nullptr;
  ZQCalendarIndicatorView *selectedIndicatorView = nullptr;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void jumpToMonth_(int32_t year, int32_t month);
  ZQCalendarWeekView *weekView_ = nullptr;
  std::vector<ZQCalendarComponentView *> cells_;
};
