#pragma once
// The recordings screen's search panels: the calendar panel (a month
// calendar with its title and a start-time picker) and the record-type
// filter. Their owner is their delegate and does the searching.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class ZQCustomCalendarTitleView;

// The start-time picker's answers (the same two the kit's date picker has).
class ZQCustomTimePickerViewDelegate {
 public:
  virtual ~ZQCustomTimePickerViewDelegate() = default;
  virtual void cancelDatePicker() = 0;
  virtual void tureDatePickerWithTime(const std::string &time) = 0;  // "yyyy-M-d HH:mm:ss"
};

class ZQCustomTimePickerView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCustomTimePickerView(QWidget *parent = nullptr);
  ZQCustomTimePickerViewDelegate *delegate = nullptr;
};

class ZQCustomCalendarTitleViewDelegate {
 public:
  virtual ~ZQCustomCalendarTitleViewDelegate() = default;
  virtual void jumpToPreviousMonth() = 0;
  virtual void jumpToNextMonth() = 0;
};

class ZQCustomCalendarTitleView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCustomCalendarTitleView(QWidget *parent = nullptr);
  ZQCustomCalendarTitleViewDelegate *delegate = nullptr;
};

class ZQCustomCalendarView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCustomCalendarView(QWidget *parent = nullptr);
  uint64_t currentYear = 0, currentMonth = 0, currentDay = 0;
  std::string dateString;          // the chosen day, "y-m-d" without leading zeros
  std::string navigationBarTitle;  // "y-m"
  ZQCustomCalendarTitleView *calendarTitleView = nullptr;
  // Marks the days of `month` whose entry (day − 1) is not 0.
  void updateCalenerViewWithCurrentMonth(uint64_t month, const std::vector<int> &videoArrary);
};

// A hidden panel holding the picker, the calendar and its title.
class ZQCalendarBgView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQCalendarBgView(QWidget *parent = nullptr);
  void updateFrameWith(bool land);
  ZQCustomTimePickerView *datePickerView = nullptr;
  ZQCustomCalendarView *calendarView = nullptr;
  ZQCustomCalendarTitleView *calendarTitleView = nullptr;
};

// ------------------------------------------------------- record-type filter

class ZQRecordQueryDataByEventSetDelegate {
 public:
  virtual ~ZQRecordQueryDataByEventSetDelegate() = default;
  // The chosen record-type code, 1 (all) to 15.
  virtual void recordQueryListTrueButtonClickWithTtype(int32_t type) = 0;
  virtual void dismissAlarmEventAlertView() {}
};

class ZQRecordQueryListByEventView : public QWidget {
  Q_OBJECT
 public:
  static ZQRecordQueryListByEventView *instanceViewWithId(const std::string &identifier,
                                                          QWidget *parent = nullptr);
  explicit ZQRecordQueryListByEventView(QWidget *parent = nullptr);
  ZQRecordQueryDataByEventSetDelegate *delegate = nullptr;
  QWidget *alarmEventView = nullptr;     // the portrait panel
  QWidget *landEventTpyeView = nullptr;  // the landscape panel
};
