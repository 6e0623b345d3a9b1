#pragma once
// One day of the recording calendar's grid (zq_custom_calendar_view.h), a
// button: its number centred, the date it stands for, and a 6 x 6 dot
// below the number marking a day with recordings (hidden until the month's
// answer shows it). The calendar sets its look at every redraw.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "app/playback/zq_calendar_month.h"

class ZQCalendarComponentView : public QPushButton {
  Q_OBJECT
 public:
  explicit ZQCalendarComponentView(QWidget *parent = nullptr);
  // Its look on a circle (white text and dot) or off it (black text, the
  // dot in the theme's colour). The dot keeps its visibility and the
  // button its own checked state.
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
