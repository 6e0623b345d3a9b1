#pragma once
// The search panels' pictures by name (the calendar title's arrows and
// close button, the record-type filter's tick boxes), the theme's or the
// bundle's when it has one, else drawn: the app ships no picture files.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <string>

// "playback_calendar_left", "playback_calendar_right" (the theme's),
// "close_calendar", "checked_normal", "checked_selected" (the theme's);
// the search button's "time_select_..." are the tool bar's
// (zqRecordBarPicture); null for another name.
QPixmap zqRecordCalendarPicture(const std::string &name, QSize size = {});

// The theme's bar colour the panels mark with (a blue when the theme has
// none).
QColor zqRecordCalendarThemeColour();
