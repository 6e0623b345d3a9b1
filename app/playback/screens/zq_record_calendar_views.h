#pragma once
// The recordings screen's search panels: the calendar panel (a month
// calendar with its title and a start-time picker) and the record-type
// filter. Their owner is their delegate and does the searching; the views
// keep what they show and report what the user chose.
//
// The pictures they wear are drawn here (zqRecordCalendarPicture): the app
// ships no picture files. Buttons keep the name of the picture of each
// state as the property "image" (normal) and "image.selected".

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

#include "app/playback/screens/zq_custom_time_picker_view.h"
#include "app/playback/zq_recordings_screen_time_line.h"

class ZQCustomCalendarTitleView;
class ZQCalendarWeekView;

// The panels' pictures by name: the theme's or the bundle's when it has
// one, else drawn ("playback_calendar_left", "playback_calendar_right",
// "close_calendar", "checked_normal", "checked_selected"; the search
// button's "time_select_..." are the tool bar's, zqRecordBarPicture); null
// for another name.
QPixmap zqRecordCalendarPicture(const std::string &name, QSize size = {});

// ----------------------------------------------------------- calendar title

class ZQCustomCalendarTitleViewDelegate {
 public:
  virtual ~ZQCustomCalendarTitleViewDelegate() = default;
  virtual void jumpToPreviousMonth() = 0;
  virtual void jumpToNextMonth() = 0;
  virtual void hiddenCalecdarView() {}
};

// The month shown, its two arrows and a close button; it only reports taps.
class ZQCustomCalendarTitleView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCustomCalendarTitleView(QWidget *parent = nullptr);
  ZQCustomCalendarTitleViewDelegate *delegate = nullptr;
  QLabel *textLabel = nullptr;
  QPushButton *prevButton = nullptr;
  QPushButton *nextButton = nullptr;
  QPushButton *closeButton = nullptr;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QWidget *line_ = nullptr;
};

// ----------------------------------------------------------- month calendar

// The filled circle behind a chosen day.
class ZQCalendarIndicatorView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCalendarIndicatorView(QWidget *parent = nullptr);
  void setColor(const QColor &color);
  QColor color() const { return color_; }
  // Centres itself on the day (0.8 of its width across); null hides it.
  void attachTo(QWidget *day);
  QPointer<QWidget> attachingView;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QColor color_;
};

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

// A hidden panel holding the picker, the calendar and its title: at the
// bottom of the screen in portrait (title, month, then the wheels over the
// home bar's inset), in the middle in landscape (the month beside the
// wheels, under the title).
class ZQCalendarBgView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCalendarBgView(QWidget *parent = nullptr);
  // The panel's frame on the screen and its parts' frames, for landscape
  // or portrait.
  void updateFrameWith(bool land);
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

// ------------------------------------------------------- record-type filter

class ZQRecordQueryDataByEventSetDelegate {
 public:
  virtual ~ZQRecordQueryDataByEventSetDelegate() = default;
  // The chosen record-type code, 1 (all) to 15.
  virtual void recordQueryListTrueButtonClickWithTtype(int32_t type) = 0;
  virtual void dismissAlarmEventAlertView() {}
};

// Tick boxes of the four kinds of recordings and of all of them, in a
// portrait and a landscape panel that always tick alike, over a dimmed
// cover; confirming hands the code of the ticks to the delegate.
class ZQRecordQueryListByEventView : public QWidget {
  Q_OBJECT
 public:
  static ZQRecordQueryListByEventView *instanceViewWithId(const std::string &identifier,
                                                          QWidget *parent = nullptr);
  explicit ZQRecordQueryListByEventView(QWidget *parent = nullptr);
  ZQRecordQueryDataByEventSetDelegate *delegate = nullptr;
  QWidget *alarmEventView = nullptr;     // the portrait panel
  QWidget *landEventTpyeView = nullptr;  // the landscape panel

  // The panel of the layout, its boxes ticked for the code; a code outside
  // 1 … 15 leaves the boxes.
  void showWithRecordType(int32_t code, bool islandScreen);
  // The code of the ticked kinds.
  int32_t recordType() const;
  void trueButtonClick();
  // The boxes' actions: all kinds, then motion, smart, alarm, normal.
  void channelRecordQueryDataByAllEventButtonClick();
  void toggleKind(int kind);

  // [panel][0 all, 1 motion, 2 smart, 3 alarm, 4 normal]: portrait, landscape.
  QPushButton *boxes[2][5] = {};
  QPushButton *trueButtons[2] = {};

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  void buildPanel_(int panel);
  void setKinds_(const zq_playback::ZQRecordKinds &kinds);
  zq_playback::ZQRecordKinds kinds_() const;
  void updateAllTypeButtonStatus_();
  bool land_ = false;
};
