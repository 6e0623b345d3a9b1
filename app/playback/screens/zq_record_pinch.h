#pragma once
// The pinch of the playback screens' time bars and strips: a two-finger
// pinch on a touch screen, and on a desktop Ctrl and the wheel, both read
// into one recogniser record that the owner's handler works on.

#include <QEvent>
#include <QWheelEvent>
#include <functional>

// What a pinch recogniser reports: `state` 1 began, 2 changed, 3 ended;
// the handler may set `scale` back to 1.
struct ZQPinchGestureRecognizer {
  double scale = 1.0;
  int state = 0;
};

// A touch pinch of a gesture event carried into `running` (its scale from
// the pinch's start, or from where the handler last set it back), then
// handed to `pinch`; false when the event holds no pinch.
bool zqRecordTouchPinch(QEvent *event, ZQPinchGestureRecognizer &running,
                        const std::function<void(ZQPinchGestureRecognizer &)> &pinch);
// Ctrl and the wheel as a whole pinch (began, changed by `stepPerNotch`
// per notch, ended); false for any other wheel event.
bool zqRecordWheelPinch(QWheelEvent *event, double stepPerNotch,
                        const std::function<void(ZQPinchGestureRecognizer &)> &pinch);
