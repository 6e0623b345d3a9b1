#pragma once
// What the live screen's layout files share: the screen profile of the
// moment, frames in points onto widgets, moving a view between containers
// as the phone does (keeping it hidden when it was hidden), the looks the
// phone's views have and Qt's lack (a fill colour, a corner radius, title
// colours per state), each kept on the widget as a property so that tests
// read it back, and the buttons' pictures by state.

#include <QColor>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <string>

#include "app/panes/zq_live_screen_layout.h"

namespace zq_live_layout {

// The main screen's bounds (the key window), its display mode and the
// phone's model name, now.
zq_live::ZQLiveScreenProfile profile();

// Edges rounded to whole points, so that neighbours still meet.
QRect toRect(const zq_live::ZQLiveRect &r);
// The bottom and right edges as the layouts count them (y + height).
inline int bottomOf(const QWidget *w) { return w->y() + w->height(); }

// `view` into `parent` (at the top), shown unless it had been hidden.
void placeIn(QWidget *view, QWidget *parent);

// The view's fill; property "backgroundColor" (a QColor).
void setViewColor(QWidget *view, const QColor &color);
QColor viewColor(const QWidget *view);
// Rounds the view's corners and clips to them; property "cornerRadius".
void setCornerRadius(QWidget *view, double radius);
// Title colours for the normal, selected and disabled states; properties
// "titleColor.0", "titleColor.4", "titleColor.2" (QColor).
void setTitleColors(QPushButton *button, const QColor &normal, const QColor &selected,
                    const QColor &disabled);

// The look's pictures: normal and disabled from the app, highlighted and
// selected from the theme; "" leaves a state as it was.
void applyLook(QPushButton *button, const zq_live::ZQLiveButtonLook &look);

// A button the screen selects: checkable, but a tap leaves its selected
// state to the code (as the phone's buttons do).
class ZQLiveStateButton : public QPushButton {
 public:
  explicit ZQLiveStateButton(QWidget *parent = nullptr);

 protected:
  void nextCheckState() override {}
};

}  // namespace zq_live_layout
