/*
 * Turns a touch pinch or a Ctrl wheel turn into the same began, changed, ended states for one
 * handler; a touch spreads them over several events, a wheel turn runs through them in one call.
 */
#include "app/playback/screens/zq_record_pinch.h"

#include <QGestureEvent>
#include <QPinchGesture>
#include <cmath>

bool zqRecordTouchPinch(QEvent *event, ZQPinchGestureRecognizer &running,
                        const std::function<void(ZQPinchGestureRecognizer &)> &pinch) {
  if (event->type() != QEvent::Gesture) return false;
  auto *gestures = static_cast<QGestureEvent *>(event);
  auto *touch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture));
  if (!touch) return false;
  switch (touch->state()) {
    case Qt::GestureStarted: running = {touch->scaleFactor(), 1}; break;
    case Qt::GestureUpdated:
      // Qt's scaleFactor is relative to the previous update, so steps multiply: 1.1 then 1.2 gives
      // 1.32.
      running.scale *= touch->scaleFactor();
      running.state = 2;
      break;
    case Qt::GestureFinished: running.state = 3; break;
    default: running.state = 4; break;
  }
  pinch(running);
  gestures->accept(touch);
  return true;
}

bool zqRecordWheelPinch(QWheelEvent *event, double stepPerNotch,
                        const std::function<void(ZQPinchGestureRecognizer &)> &pinch) {
  const int delta = event->angleDelta().y();
  if (!(event->modifiers() & Qt::ControlModifier) || delta == 0) return false;
  ZQPinchGestureRecognizer step{1.0, 1};
  pinch(step);
  // A notch is 120 units: with 1.25 per notch, -120 gives 0.8.
  step.scale *= std::pow(stepPerNotch, delta / 120.0);
  step.state = 2;
  pinch(step);
  step.state = 3;
  pinch(step);
  return true;
}
