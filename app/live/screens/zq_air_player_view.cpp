#include "app/live/screens/zq_air_player_view.h"

#include <QApplication>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QWheelEvent>
#include <cmath>

#include "platform/foundation/timer.h"
#include "platform/ui/video_surface.h"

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

ZQAirPlayerView *ZQAirPlayerView::create(QWidget *parent) {
  if (!platform::ui::VideoSurface::openGLAvailable()) return nullptr;
  return new ZQAirPlayerView(parent);
}

ZQAirPlayerView::ZQAirPlayerView(QWidget *parent)
    : OpenGLView20(parent),
      zoom_(bowl(), [this](float ratio, float x, float y) { scaleWithScaleRatio(ratio, x, y); }) {
  addGestureRecognizer();
}

ZQAirPlayerView::~ZQAirPlayerView() {
  stopWheelTimer();
  stopStepping();
}

void ZQAirPlayerView::addGestureRecognizer() {
  removeGestureRecognizer();
  grabGesture(Qt::PinchGesture);
  gesturesAttached_ = true;
}

void ZQAirPlayerView::removeGestureRecognizer() {
  if (!gesturesAttached_) return;
  if (mousePan_ == MousePan::Active) pan(ZQGestureState::Cancelled, pressAt_);
  if (wheelPinching_) endWheelPinch();
  mousePan_ = MousePan::None;
  ungrabGesture(Qt::PinchGesture);
  gesturesAttached_ = false;
}

void ZQAirPlayerView::airResumeZoom() {
  syncFrame({});
  zoom_.airResumeZoom();
}

void ZQAirPlayerView::renderTick() { bowl().autoRotateBowl(); }

QPointF ZQAirPlayerView::syncFrame(QPointF at) {
  // The flat zoom works on the picture as drawn: in a pane that keeps the
  // picture's shape, the letterboxed rectangle, not the bars.
  const ZQPaneRect r = pictureRect();
  zoom_.setFrameSize(r.width, r.height);
  return at - QPointF(r.x, r.y);
}

void ZQAirPlayerView::pan(ZQGestureState state, QPointF at) {
  // A drag moves by differences, and the fisheye drags hand the view's own
  // points on: only the frame size matters here.
  syncFrame(at);
  zoom_.handlePanGesture(state, airViewPoint(at), 1);
  followBowlAnimation();
}

void ZQAirPlayerView::pinch(ZQGestureState state, QPointF at, double scale) {
  const QPointF p = syncFrame(at);
  zoom_.handlePinchPress(state, airViewPoint(p), scale, 2);
  followBowlAnimation();
}

void ZQAirPlayerView::followBowlAnimation() {
  if (stepTimer_ || !bowl().isAnimating()) return;
  stepTimer_ = platform::Timer::scheduled(kBowlStepSeconds, true, [this](platform::Timer &) {
    if (!bowl().step()) stopStepping();
  });
}

void ZQAirPlayerView::stopStepping() {
  if (!stepTimer_) return;
  stepTimer_->invalidate();
  stepTimer_.reset();
}

void ZQAirPlayerView::stopWheelTimer() {
  if (!wheelTimer_) return;
  wheelTimer_->invalidate();
  wheelTimer_.reset();
}

void ZQAirPlayerView::mousePressEvent(QMouseEvent *event) {
  if (!gesturesAttached_ || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  mousePan_ = MousePan::Pending;
  pressAt_ = event->position();
}

void ZQAirPlayerView::mouseMoveEvent(QMouseEvent *event) {
  const QPointF at = event->position();
  if (mousePan_ == MousePan::Pending) {
    const QPointF moved = at - pressAt_;
    if (moved.manhattanLength() < QApplication::startDragDistance()) return;
    // The local video screen's pan leaves the gesture to the screen once
    // the picture's edge is reached in its direction.
    if (zoom_.shouldGiveUpPanAtEdge(airViewPoint(moved))) {
      mousePan_ = MousePan::GivenUp;
      event->ignore();
      return;
    }
    mousePan_ = MousePan::Active;
    pan(ZQGestureState::Began, at);
    return;
  }
  if (mousePan_ == MousePan::Active) {
    pan(ZQGestureState::Changed, at);
    return;
  }
  event->ignore();
}

void ZQAirPlayerView::mouseReleaseEvent(QMouseEvent *event) {
  const MousePan was = mousePan_;
  mousePan_ = MousePan::None;
  if (was == MousePan::Active && event->button() == Qt::LeftButton)
    pan(ZQGestureState::Ended, event->position());
  else
    // A press that never became a pan was a tap: the pane hosting the view
    // takes it (selection, the segment screen's pick).
    event->ignore();
}

void ZQAirPlayerView::mouseDoubleClickEvent(QMouseEvent *event) {
  // Not a second press of a pan: the pane's double tap (one pane and back).
  event->ignore();
}

void ZQAirPlayerView::wheelEvent(QWheelEvent *event) {
  if (!gesturesAttached_ || !(event->modifiers() & Qt::ControlModifier)) {
    if (wheelPinching_) endWheelPinch();
    event->ignore();
    return;
  }
  wheelAt_ = event->position();
  if (!wheelPinching_) {
    wheelPinching_ = true;
    wheelScale_ = 1;
    pinch(ZQGestureState::Began, wheelAt_, wheelScale_);
  }
  const int delta = event->angleDelta().y();
  if (delta != 0) wheelScale_ *= std::pow(kAirViewNotchScale, delta / 120.0);
  pinch(ZQGestureState::Changed, wheelAt_, wheelScale_);
  stopWheelTimer();
  wheelTimer_ = platform::Timer::scheduled(kWheelPinchIdleSeconds, false,
                                           [this](platform::Timer &) { endWheelPinch(); });
}

void ZQAirPlayerView::endWheelPinch() {
  stopWheelTimer();
  if (!wheelPinching_) return;
  wheelPinching_ = false;
  pinch(ZQGestureState::Ended, wheelAt_, wheelScale_);
}

bool ZQAirPlayerView::event(QEvent *event) {
  if (event->type() != QEvent::Gesture) return OpenGLView20::event(event);
  auto *gestures = static_cast<QGestureEvent *>(event);
  auto *touchPinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture));
  if (!touchPinch || !gesturesAttached_) return OpenGLView20::event(event);
  const QPointF at = mapFromGlobal(touchPinch->centerPoint());
  pinch(airViewGestureState(touchPinch->state()), at, touchPinch->totalScaleFactor());
  gestures->accept(touchPinch);
  return true;
}
