#pragma once
// Per-state looks of a QPushButton: a background picture (a colour) and a
// picture for each control state, and a background colour that changes while
// the button is held. The state shown is disabled, else highlighted (held
// down), else selected (checked), else normal; a state without a look of its
// own shows the normal one. The looks live on the button (a child object
// and the properties "oldbackgroundColor" / "changedbackgroundColor").

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <functional>
#include <optional>

class QPushButton;

// Control states, numbered as the screens store them.
enum class ZQControlState { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

class ZQButtonCategory {
 public:
  // With a name, the picture for the state becomes the picture of that name;
  // with a colour, the background picture for the state becomes that colour
  // at the button's size, and holding the button no longer dims its picture.
  // Neither: nothing.
  static void setImageWithName(QPushButton *button, const std::optional<QString> &name,
                               const std::optional<QColor> &color, ZQControlState state);
  // Highlighted or selected: the colour shows while the button is held and the
  // colour it had at this call returns when it is let go (inside or
  // outside). Any other state: the background colour becomes `color` now.
  static void setBackgroundColor(QPushButton *button, const QColor &color, ZQControlState state);
  // The wiring of the above: `press` on touch down, `release` when the finger
  // lifts, inside or outside.
  static void performNewSelector(QPushButton *button, std::function<void()> press,
                                 std::function<void()> release, ZQControlState state);
  static void changeNewBackgroundColor(QPushButton *button);
  static void returnOldBackgroundColor(QPushButton *button);
  // The background picture for the state becomes a 1 x 1 picture of the colour.
  static void setBackgroundColour(QPushButton *button, const QColor &color, ZQControlState state);
  static QImage imageWithColor(const QColor &color);

  // The button's own background colour (under its background pictures).
  static QColor backgroundColor(const QPushButton *button);
  static void setViewBackgroundColor(QPushButton *button, const QColor &color);
  static void setImage(QPushButton *button, const QPixmap &picture, ZQControlState state);
  static void setBackgroundImage(QPushButton *button, const QImage &picture, ZQControlState state);
  // What the button shows now: its state, its background picture (null when
  // none) and picture.
  static ZQControlState currentState(const QPushButton *button);
  static QImage currentBackgroundImage(const QPushButton *button);
  static QPixmap currentImage(const QPushButton *button);
  static bool adjustsImageWhenHighlighted(const QPushButton *button);
};
