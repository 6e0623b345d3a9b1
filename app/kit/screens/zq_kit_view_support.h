#pragma once
// What the kit's prompts ask of the window system: the key window they go
// over, the screen size they take, view tags (object names holding the
// number, so that screens built elsewhere find them) and the kit's pictures
// by name.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

class QWidget;

namespace zqkit {

// The window the prompts go over: the one set, else Qt's active window, else
// the first visible top-level widget; null when there is none.
QWidget *keyWindow();
// Tests and shots fix it; null goes back to Qt's choice.
void setKeyWindow(QWidget *window);
// The key window's size, or the phone-shaped default when there is none.
QSize screenSize();

void setTag(QWidget *view, int tag);
int tag(const QWidget *view);  // 0 when none
// `root` itself or its first descendant with the tag; null when none.
QWidget *viewWithTag(QWidget *root, int tag);

// The bundle picture `name` (imageNamed of zq_kit_colors.h) at `size`, else
// a stand-in drawn at `size` for the kit's own pictures, else a null pixmap.
QPixmap imageNamed(const std::string &name, QSize size = {});

// An alert's panel: a question the user must answer, which nothing of the
// kit may hide. Each time a marked panel shows, moves, resizes or hides, the
// HUDs and toasts of its window are placed again so that no box of theirs
// lies over a shown panel, and the toasts are raised above the alert's
// cover (they let presses through, so they never stand in its way).
void markAlertPanel(QWidget *panel);
// The shown marked panels of `widget`'s window, in `widget`'s coordinates.
QList<QRect> alertPanelRects(const QWidget *widget);
// The parts in view of the controls a person presses or types in (buttons,
// fields, sliders, choices, a table's rows) that `widget`'s window shows, other than
// `widget`'s own, in `widget`'s coordinates.
QList<QRect> controlRects(const QWidget *widget);

}  // namespace zqkit
