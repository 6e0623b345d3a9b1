// The pickers' shots: each panel on a dimmed phone-sized screen, with a
// known date or time selected.
#include <QApplication>
#include <QLabel>

#include "app/kit/shots/kit_shots.h"
#include "app/kit/screens/zq_calendar_week_view.h"
#include "app/kit/screens/zq_custom_picker_view.h"
#include "app/kit/screens/zq_date_picker.h"
#include "app/kit/screens/zq_double_time_picker_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_picker_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_simple_time_picker_view.h"
#include "app/kit/screens/zq_time_picker_view.h"
#include "app/kit/screens/zq_ui_custom_date_picker_view.h"
#include "platform/ui/registry.h"

using platform::ui::Shot;
using platform::ui::ShotRegistry;

namespace {

// A phone-sized screen, dimmed as behind a presented panel.
QWidget *screen() {
  // The size is set at once because centre() and the pickers' positions are worked out from it
  // before the screen is shown.
  auto *w = new QWidget;
  w->resize(platform::ui::kDefaultWindowSize);
  zq_picker::setBackgroundColor(w, QColor("#7f8790"));
  return w;
}

// Both widgets need their final size before this call, as nothing moves the panel later. A 290 by
// 320 panel on a 390 by 844 screen goes to (50, 262).
void centre(QWidget *panel, QWidget *on) {
  panel->move((on->width() - panel->width()) / 2, (on->height() - panel->height()) / 2);
}

// One function for two shots: `section` turns the seconds off and the section view on, otherwise
// the picker is set up through timeArray().
QWidget *datePicker(bool section) {
  QWidget *w = screen();
  auto *picker = ZQCustomPickerView::instanceView(w);
  if (section) {
    picker->setHasSecond(false);
    picker->setIsSectionView(true);
  } else {
    picker->timeArray(true);
  }
  picker->resize(290, 320);
  centre(picker, w);
  // The date goes in last, after the mode is chosen. It is 7 March 2026, 14:05:09, the same moment
  // as in dateEntry().
  picker->resetTime({2026, 3, 7, 14, 5, 9});
  return w;
}

QWidget *doubleTimePicker(bool columns) {
  QWidget *w = screen();
  auto *picker = new ZQDoubleTimePickerView(w);
  picker->resize(370, 260);
  if (columns) {
    // Four columns a wheel need the width of a landscape screen.
    w->resize(platform::ui::kDefaultWindowSize.transposed());
    picker->resize(800, 260);
    // Daylight saving start and end: month, week of month, weekday, hour.
    const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::vector<std::string> weeks = {"1st", "2nd", "3rd", "4th", "Last"};
    const std::vector<std::string> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const auto hours = ZQPickerColumns::numberTexts(0, 23);
    picker->setPickerViewMode(0);
    picker->setFirstData({months, weeks, days, hours});
    picker->setSecondData({months, weeks, days, hours});
    // These are positions in the columns, counted from 0, so the columns must be set first. {2, 4,
    // 0, 2} picks Mar, Last, Sun and hour 2; {9, 4, 0, 3} picks Oct, Last, Sun and hour 3.
    picker->setFirstPicker({2, 4, 0, 2}, {9, 4, 0, 3});
  } else {
    picker->setPickerViewMode(1);
    // In this mode the start and end are given as texts, not as column positions.
    picker->setSelectStartTime("08:30", "17:45");
  }
  // Centred across, with 20 pixels left below: a 370 by 260 picker on a 390 by 844 screen goes to
  // (10, 564).
  picker->move((w->width() - picker->width()) / 2, w->height() - picker->height() - 20);
  return w;
}

// The alarm times of a configuration page: hour, minute and second columns.
QWidget *hmsColumns() {
  QWidget *w = screen();
  auto *picker = new ZQDoubleTimePickerView(w);
  picker->resize(370, 260);
  const auto hours = ZQPickerColumns::numberTexts(0, 23);
  const auto sixty = ZQPickerColumns::numberTexts(0, 59);
  picker->setPickerViewMode(0);
  picker->setFirstData({hours, sixty, sixty});
  picker->setSecondData({hours, sixty, sixty});
  // The columns start at 0, so a position equals its value: 08:30:00 for the first wheel and
  // 17:45:30 for the second. Minutes and seconds share one list of 60 texts.
  picker->setFirstPicker({8, 30, 0}, {17, 45, 30});
  picker->move((w->width() - picker->width()) / 2, w->height() - picker->height() - 20);
  return w;
}

QWidget *timePicker() {
  QWidget *w = screen();
  auto *picker = new ZQTimePickerView(w);
  picker->resize(300, 260);
  picker->title->setText(zq_picker::localized("时间"));
  // The mode is chosen before the time is set, as in doubleTimePicker().
  picker->setPickerViewMode(1);
  picker->setSelectTime("07:05");
  centre(picker, w);
  return w;
}

QWidget *hmsPicker() {
  QWidget *w = new QWidget;
  w->resize(platform::ui::kDefaultWindowSize);
  zq_picker::setBackgroundColor(w, ZQKitStyle::colour(ZQKitPalette::kGroundLight));
  auto *hint = new QLabel(zq_picker::localized("时间"), w);
  hint->setGeometry(20, 80, 350, 40);
  // The picker below is handed no parent, so the screen is made the key window before the picker
  // is created. It is cleared after show(), because these shots don't go through a wrapper that
  // would do it.
  zqkit::setKeyWindow(w);
  auto *picker = ZQSimpleTimePickerView::pickerViewWithCurrentTime("08:05:09", nullptr, nullptr);
  picker->show();
  zqkit::setKeyWindow(nullptr);
  return w;
}

QWidget *dateEntry() {
  QWidget *w = screen();
  auto *entry = ZQUICustomDatePickerView::instanceDatePickerView(w);
  entry->timeYearTextField->setText("2026");
  entry->timeMonthTextField->setText("03");
  entry->timeDayTextField->setText("07");
  entry->timeHourTextField->setText("14");
  entry->timeMinuteTextField->setText("05");
  entry->timeSecondTextField->setText("09");
  // Called once all six fields are filled, so that it works on a complete date and time.
  entry->refreshYearMonthDayAndHourMinuteSecond();
  centre(entry, w);
  return w;
}

QWidget *dateSheet() {
  QWidget *w = new QWidget;
  w->resize(platform::ui::kDefaultWindowSize);
  zq_picker::setBackgroundColor(w, Qt::white);
  auto *sheet = ZQdatePicker::instanceView(w);
  // The sheet covers the whole screen, so it is not centred like the other panels.
  sheet->resize(w->size());
  sheet->datePicker->setDate(QDate(2026, 3, 5));
  sheet->show();
  return w;
}

QWidget *weekRow() {
  auto *w = new QWidget;
  w->resize(platform::ui::kDefaultWindowSize);
  zq_picker::setBackgroundColor(w, Qt::white);
  // Both rows start with Sunday and hold seven names, so the weekend columns line up between the
  // English and the Chinese row.
  auto *en = ZQCalendarWeekView::initWithWeekNameArr(
      {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"}, w);
  en->setGeometry(20, 100, 350, 30);
  auto *zh = ZQCalendarWeekView::initWithWeekNameArr({"日", "一", "二", "三", "四", "五", "六"}, w);
  zh->setGeometry(20, 150, 350, 30);
  // The two rows get the same colours, so they differ only in their names.
  for (auto *row : {en, zh}) {
    row->setWeekdayHeaderTextColor(ZQKitStyle::colour(ZQKitPalette::kText));
    row->setWeekdayHeaderWeekendTextColor(ZQKitStyle::colour(ZQKitPalette::kThemeBlue));
  }
  return w;
}

}  // namespace

void registerPickerShots() {
  ShotRegistry::add({"kit.date-picker", [] { return datePicker(false); }});
  ShotRegistry::add({"kit.date-picker-section", [] { return datePicker(true); }});
  ShotRegistry::add({"kit.double-time-picker", [] { return doubleTimePicker(false); }});
  ShotRegistry::add({"kit.double-time-picker-columns", [] { return doubleTimePicker(true); },
                     platform::ui::kDefaultWindowSize.transposed()});
  ShotRegistry::add({"kit.time-picker", timePicker});
  // The shot names and function names don't run in parallel: "kit.hms-picker" comes from
  // hmsColumns(), while hmsPicker() makes "kit.simple-time-picker".
  ShotRegistry::add({"kit.hms-picker", hmsColumns});
  ShotRegistry::add({"kit.simple-time-picker", hmsPicker});
  ShotRegistry::add({"kit.date-entry", dateEntry});
  ShotRegistry::add({"kit.date-sheet", dateSheet});
  ShotRegistry::add({"kit.week-row", weekRow});
}
