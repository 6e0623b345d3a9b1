#include "app/panes/screens/zq_air_gesture_input.h"

#include <QApplication>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

#include "platform/foundation/timer.h"

namespace {

// One wheel notch (120 eighths of a degree) spreads the fingers by this.
constexpr double kAirViewNotchScale = 1.1;

ZQBowlPoint airViewPoint(QPointF p) { return {p.x(), p.y()}; }

ZQGestureState airViewGestureState(Qt::GestureState state) {
  switch (state) {
    case Qt::GestureStarted: return ZQGestureState::Began;
    case Qt::GestureUpdated: return ZQGestureState::Changed;
    case Qt::GestureFinished: return ZQGestureState::Ended;
    default: return ZQGestureState::Cancelled;
  }
}

}  // namespace

ZQAirGestureInput::ZQAirGestureInput(QWidget &view, ZQAirPlayerZoom &zoom, ZQFishEyeBowlModel &bowl,
                                     std::function<ZQPaneRect()> pictureRect)
    : view_(view), zoom_(zoom), bowl_(bowl), pictureRect_(std::move(pictureRect)) {}

ZQAirGestureInput::~ZQAirGestureInput() {
  stopWheelTimer();
  stopStepping();
}

void ZQAirGestureInput::attach() {
  detach();
  view_.grabGesture(Qt::PinchGesture);
  attached_ = true;
}

void ZQAirGestureInput::detach() {
  if (!attached_) return;
  if (mousePan_ == MousePan::Active) pan(ZQGestureState::Cancelled, pressAt_);
  if (wheelPinching_) endWheelPinch();
  mousePan_ = MousePan::None;
  view_.ungrabGesture(Qt::PinchGesture);
  attached_ = false;
}

void ZQAirGestureInput::airResumeZoom() {
  syncFrame({});
  zoom_.airResumeZoom();
}

QPointF ZQAirGestureInput::syncFrame(QPointF at) {
  // The flat zoom works on the picture as drawn: in a pane that keeps the
  // picture's shape, the letterboxed rectangle, not the bars.
  const ZQPaneRect r = pictureRect_();
  zoom_.setFrameSize(r.width, r.height);
  return at - QPointF(r.x, r.y);
}

void ZQAirGestureInput::pan(ZQGestureState state, QPointF at) {
  // A drag moves by differences, and the fisheye drags hand the view's own
  // points on: only the frame size matters here.
  syncFrame(at);
  zoom_.handlePanGesture(state, airViewPoint(at), 1);
  followBowlAnimation();
}

void ZQAirGestureInput::pinch(ZQGestureState state, QPointF at, double scale) {
  const QPointF p = syncFrame(at);
  zoom_.handlePinchPress(state, airViewPoint(p), scale, 2);
  followBowlAnimation();
}

void ZQAirGestureInput::followBowlAnimation() {
  if (stepTimer_ || !bowl_.isAnimating()) return;
  stepTimer_ = platform::Timer::scheduled(kBowlStepSeconds, true, [this](platform::Timer &) {
    if (!bowl_.step()) stopStepping();
  });
}

void ZQAirGestureInput::stopStepping() {
  if (!stepTimer_) return;
  stepTimer_->invalidate();
  stepTimer_.reset();
}

void ZQAirGestureInput::stopWheelTimer() {
  if (!wheelTimer_) return;
  wheelTimer_->invalidate();
  wheelTimer_.reset();
}

bool ZQAirGestureInput::mousePress(QMouseEvent &event) {
  if (!attached_ || event.button() != Qt::LeftButton) return false;
  mousePan_ = MousePan::Pending;
  pressAt_ = event.position();
  return true;
}

bool ZQAirGestureInput::mouseMove(QMouseEvent &event) {
  const QPointF at = event.position();
  if (mousePan_ == MousePan::Pending) {
    const QPointF moved = at - pressAt_;
    if (moved.manhattanLength() < QApplication::startDragDistance()) return true;
    // The local video screen's pan leaves the gesture to the screen once
    // the picture's edge is reached in its direction.
    if (zoom_.shouldGiveUpPanAtEdge(airViewPoint(moved))) {
      mousePan_ = MousePan::GivenUp;
      return false;
    }
    mousePan_ = MousePan::Active;
    pan(ZQGestureState::Began, at);
    return true;
  }
  if (mousePan_ == MousePan::Active) {
    pan(ZQGestureState::Changed, at);
    return true;
  }
  return false;
}

bool ZQAirGestureInput::mouseRelease(QMouseEvent &event) {
  const MousePan was = mousePan_;
  mousePan_ = MousePan::None;
  if (was == MousePan::Active && event.button() == Qt::LeftButton) {
    pan(ZQGestureState::Ended, event.position());
    return true;
  }
  // A press that never became a pan was a tap: the pane hosting the view
  // takes it (selection, the segment screen's pick).
  return false;
}

bool ZQAirGestureInput::wheel(QWheelEvent &event) {
  if (!attached_ || !(event.modifiers() & Qt::ControlModifier)) {
    if (wheelPinching_) endWheelPinch();
    return false;
  }
  wheelAt_ = event.position();
  if (!wheelPinching_) {
    wheelPinching_ = true;
    wheelScale_ = 1;
    pinch(ZQGestureState::Began, wheelAt_, wheelScale_);
  }
  const int delta = event.angleDelta().y();
  if (delta != 0) wheelScale_ *= std::pow(kAirViewNotchScale, delta / 120.0);
  pinch(ZQGestureState::Changed, wheelAt_, wheelScale_);
  stopWheelTimer();
  wheelTimer_ = platform::Timer::scheduled(kWheelPinchIdleSeconds, false,
                                           [this](platform::Timer &) { endWheelPinch(); });
  return true;
}

void ZQAirGestureInput::endWheelPinch() {
  stopWheelTimer();
  if (!wheelPinching_) return;
  wheelPinching_ = false;
  pinch(ZQGestureState::Ended, wheelAt_, wheelScale_);
}

bool ZQAirGestureInput::gesture(QGestureEvent &event) {
  auto *touchPinch = static_cast<QPinchGesture *>(event.gesture(Qt::PinchGesture));
  if (!touchPinch || !attached_) return false;
  const QPointF at = view_.mapFromGlobal(touchPinch->centerPoint());
  pinch(airViewGestureState(touchPinch->state()), at, touchPinch->totalScaleFactor());
  event.accept(touchPinch);
  return true;
}

bool ZQAirGestureInput::handle(QEvent &event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress: return mousePress(static_cast<QMouseEvent &>(event));
    case QEvent::MouseMove: return mouseMove(static_cast<QMouseEvent &>(event));
    case QEvent::MouseButtonRelease: return mouseRelease(static_cast<QMouseEvent &>(event));
    case QEvent::Wheel: return wheel(static_cast<QWheelEvent &>(event));
    case QEvent::Gesture: return gesture(static_cast<QGestureEvent &>(event));
    // Not a second press of a pan: the pane's double tap (one pane and
    // back).
    default: return false;
  }
}
