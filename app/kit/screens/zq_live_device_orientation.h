#pragma once
// The device's orientation as the live screen reads and writes it. A phone
// reports how it is held and lets a screen write another value, which turns
// the interface there when the window's root allows. On a desktop the
// window's turns stand for the device's: the value is the one last written,
// else the orientation the window shows; a write asks the window's root to
// turn (OrientationRules::requestOrientation). Main thread only.

#include <QSize>

#include "platform/ui/screen_metrics.h"

class QWidget;

namespace zq_live_orientation {

using platform::ui::Orientation;

// The orientation `window` shows: its status bar's, unless the window's
// shape says otherwise (a desktop window reshaped by hand), then portrait or
// landscape right by the shape.
Orientation interfaceOrientation(const QWidget *window);
// The last value written, else the orientation `from`'s window shows.
Orientation deviceOrientation(const QWidget *from);
// Keeps `orientation` as the device's and asks `from`'s window to turn
// there, as the outermost screen holding `from` allows. Answers whether
// the window turned (or already showed it).
bool writeDeviceOrientation(QWidget *from, Orientation orientation);
// The window turned on its own (or a test starts afresh): the device is
// held as the window shows.
void forgetDeviceOrientation();

// A desktop window reshaped since `screen` last laid itself out for
// `laidOut` stands for the phone's turn: the screen's three rotation
// callbacks, in the phone's order. Nothing before the first layout.
template <class Screen>
void turnByWindowShape(Screen &screen, Orientation laidOut) {
  if (laidOut == Orientation::Unknown) return;
  const Orientation now = interfaceOrientation(screen.window());
  if (now == laidOut || now == Orientation::Unknown) return;
  screen.willRotateToInterfaceOrientation(now, 0);
  screen.willAnimateRotationToInterfaceOrientation(now, 0);
  screen.didRotateFromInterfaceOrientation(laidOut);
}

// A new size without a turn (a landscape window widened) since `laidOut`,
// the size `screen` last laid itself out for, which becomes `now`: the
// layout on show must run again for it. `was` is the orientation laid out
// before turnByWindowShape ran.
template <class Screen>
bool resizedWithoutTurn(const Screen &screen, Orientation was, QSize &laidOut, QSize now) {
  const bool resized = laidOut.isValid() && now != laidOut;
  laidOut = now;
  return resized && screen.laidOutOrientation_ == was && was != Orientation::Unknown;
}

}  // namespace zq_live_orientation
