#pragma once
// What the channel pickers on the device tree build alike: the search
// field in the head bar with its icon and background, the head bar's add
// button, the five event-type check buttons (all, motion, smart, alarm,
// normal) and the arrow beside them, and the date-time panel (the dimming
// view, the panel with the calendar, its title and the start-time wheels).
// The picker places them and acts on them. Main thread.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

#include "app/playback/widgets/zq_custom_calendar_title_view.h"
#include "app/playback/widgets/zq_custom_calendar_view.h"
#include "app/playback/widgets/zq_custom_time_picker_view.h"

struct ZQCameraListSearchBar {
  QWidget *bgView = nullptr;
  QLabel *searchImage = nullptr;
  QLineEdit *searchTextField = nullptr;
};
// In `bar`; `watcher` filters the background's and the field's events
// (a tap on the background, the field's focus).
ZQCameraListSearchBar zqMakeCameraListSearchBar(QWidget *bar, QObject *watcher);
// The head bar's "+" button, 44 × 44.
QPushButton *zqMakeCameraListAddButton(QWidget *bar);

// The record-type row's button in `parent`, titled `title`: checkable, its
// click toggling it and then calling `toggled`.
QPushButton *zqMakeCameraListRecordTypeButton(QWidget *parent, const QString &title,
                                              std::function<void()> toggled);
// The five check buttons in `list`, all selected, each showing
// "checked_selected" when selected; a click leaves the toggling to
// `action` (called with the button's place: 0 all, 1 motion … 4 normal).
std::array<QPushButton *, 5> zqMakeCameraListTypeButtons(QWidget *list,
                                                         std::function<void(int)> action);
// The arrow picture "箭头右" or "箭头下" on `view` (its name kept as
// the property "image").
void zqSetCameraListArrow(QLabel *view, const char *name);

struct ZQCameraListDateTimePanel {
  QWidget *blackView = nullptr;     // dims the screen, hidden
  QWidget *dateTimeView = nullptr;  // the panel, hidden
  ZQCustomCalendarView *calendarView = nullptr;
  ZQCustomTimePickerView *datePickerView = nullptr;
  ZQCustomCalendarTitleView *calendarTitleView = nullptr;  // the calendar's title view
};
// In `screen`; `watcher` filters the dimming view's events (a tap closes).
ZQCameraListDateTimePanel zqMakeCameraListDateTimePanel(QWidget *screen, QObject *watcher);
