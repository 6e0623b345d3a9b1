#pragma once
// The recording calendar: one month as six weeks of seven day cells under
// the weekday names, the neighbours' days grey, a dot under each day with
// recordings, a circle on the owner's day and one on the day tapped. A
// swipe over the grid, the title's arrows or a grey day turn the month:
// the old grid slides out as a picture while the new one slides in. It
// only draws and reports; its owner searches the month, passes the days
// in, writes the title from navigationBarTitle() and is the title view's
// delegate, whom the calendar asks for the month changes. What it shows is
// zq_calendar_month.h's.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/playback/widgets/zq_calendar_component_view.h"
#include "app/playback/widgets/zq_custom_calendar_title_view.h"
#include "app/playback/zq_calendar_month.h"

class QAbstractAnimation;
class QLabel;
class ZQCalendarWeekView;

class ZQCustomCalendarView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCustomCalendarView(QWidget *parent = nullptr);
  ~ZQCustomCalendarView() override;

  uint64_t currentYear() const { return month_.currentYear(); }
  uint64_t currentMonth() const { return month_.currentMonth(); }
  uint64_t currentDay() const { return month_.currentDay(); }
  // The chosen day, "y-m-d" without leading zeros.
  const std::string &dateString() const { return month_.dateString(); }
  // "y-m" of the month shown, for the title.
  std::string navigationBarTitle() const { return month_.navigationBarTitle(); }
  // Week rows of the month shown, 4 to 6: the owners size the calendar by it.
  int32_t rows() const { return month_.grid().rows; }
  // The cell of day 1.
  size_t num() const { return month_.grid().num; }
  const zq_playback::ZQCalendarMonth &month() const { return month_; }

  // The month, year and day of the date (none: now); draws nothing.
  void updateCalendarToCurrentMonth(std::optional<double> date);
  // Draws the month shown afresh, the owner's day on its circle; animated,
  // the old look dissolves into the new.
  void reloadViewAnimated(bool animated);
  // Shows another month, the grid sliding in from the side it lies on.
  void jumpToMonth(uint64_t month, uint64_t year);
  void jumpToPreviousMonth();
  void jumpToNextMonth();
  // Dots under the days of `month` whose entry (day − 1) is not 0; another
  // month or an empty list marks nothing, a short list only its days.
  void updateCalenerViewWithCurrentMonth(uint64_t month, const std::vector<int32_t> &videoArrary);
  // A day was tapped: a day of the month becomes the chosen one, a grey day
  // asks the title's delegate for its month.
  void componentDidTap(ZQCalendarComponentView *cell);
  enum class SwipeDirection { Left, Right };
  // A swipe over the grid: left asks for the next month, right for the
  // previous one.
  void handleSwipes(SwipeDirection direction);

  // Whose delegate hears the month changes; the owner sets it.
  QPointer<ZQCustomCalendarTitleView> calendarTitleView;
  void setCalendarTitleView(ZQCustomCalendarTitleView *view) { calendarTitleView = view; }
  // Fill of both circles: the theme's bar colour at first.
  QColor todayIndicatorColor;
  QColor componentTextColor = Qt::black;
  QColor highlightedComponentTextColor = Qt::white;
  // Kept for the owners; the calendar reads neither.
  std::vector<int32_t> videoArrary;
  bool isDisplayBar = false;

  // The 42 day cells, row by row, Sunday first.
  const std::vector<ZQCalendarComponentView *> &cells() const { return componentViews_; }
  ZQCalendarWeekView *weekView = nullptr;
  QWidget *contentWrapperView = nullptr;
  QWidget *contentView = nullptr;  // the grid; it takes the swipes
  ZQCalendarIndicatorView *todayIndicatorView = nullptr;
  ZQCalendarIndicatorView *selectedIndicatorView = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void makeUIElements_();
  void applyMonth_();
  void configureIndicatorViews_();
  // Grows the circle from nothing: eased in and out, or with a spring of
  // `damping` (above 0).
  void growIndicator_(ZQCalendarIndicatorView *indicator, int ms, double damping);
  void layoutGrid_();
  void finishSlide_();
  void followSwipes_(QWidget *view);

  zq_playback::ZQCalendarMonth month_;
  std::vector<QWidget *> rows_;  // tagged 1 to 6
  std::vector<ZQCalendarComponentView *> componentViews_;
  QPointer<QAbstractAnimation> slide_;
  QPointer<QLabel> snapshot_;
  // A press over the grid, while it may still become a swipe.
  std::optional<QPointF> pressedAt_;
};
