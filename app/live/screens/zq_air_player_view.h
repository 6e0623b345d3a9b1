#pragma once
// The video view placed in a pane: the renderer with its pan and pinch
// turned into the digital zoom of the flat picture, the fisheye bowl's
// gestures, or camera zoom commands for its host (app/live's
// ZQAirPlayerZoom holds the logic; this maps the input onto it).
//
// Input: a left-button drag pans (one touch); a press released without
// a drag, and a double click, go on to the parent as the pane's taps;
// Ctrl + wheel pinches (two
// touches; the pinch ends at the first wheel event without Ctrl or a
// moment after the last one), and a touch screen's pinch gesture pinches.
// While the bowl animates after a gesture, a main-loop timer steps it; the
// owner screen's 48 Hz render timer calls renderTick() for the automatic
// turn. Main thread only.

#include <QPoint>
#include <memory>

#include "app/live/screens/open_gl_view20.h"
#include "app/live/zq_air_player_zoom.h"

namespace platform {
class Timer;
}

class ZQAirPlayerView : public OpenGLView20 {
 public:
  // Null where GL cannot paint.
  static ZQAirPlayerView *create(QWidget *parent = nullptr);
  explicit ZQAirPlayerView(QWidget *parent = nullptr);
  ~ZQAirPlayerView() override;

  ZQAirPlayerZoom &zoom() { return zoom_; }
  void setDelegate(ZQAirPlayerViewDelegate *delegate) { zoom_.setDelegate(delegate); }
  void setLiveCellBean(std::shared_ptr<ZQAirPlayerPaneRecord> record) {
    zoom_.setLiveCellBean(std::move(record));
  }

  // Attaches the pan and the pinch (done by the constructor; a second call
  // replaces them); removeGestureRecognizer() detaches both, and the input
  // then goes to the parent.
  void addGestureRecognizer();
  void removeGestureRecognizer();
  bool hasGestureRecognizers() const { return gesturesAttached_; }
  void airResumeZoom();

  // One tick of the owner screen's 48 Hz render timer.
  void renderTick();
  // True while the main-loop timer steps a bowl animation.
  bool isSteppingBowl() const { return stepTimer_ != nullptr; }
  // Ends a Ctrl + wheel pinch at once (what its idle timer does).
  void endWheelPinch();

  static constexpr double kWheelPinchIdleSeconds = 0.3;
  static constexpr double kBowlStepSeconds = 1.0 / 60;

 protected:
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  enum class MousePan { None, Pending, Active, GivenUp };

  // Hands the zoom the drawn picture's size; `at` in the picture's points.
  QPointF syncFrame(QPointF at);
  void pan(ZQGestureState state, QPointF at);
  void pinch(ZQGestureState state, QPointF at, double scale);
  void followBowlAnimation();
  void stopStepping();
  void stopWheelTimer();

  ZQAirPlayerZoom zoom_;
  bool gesturesAttached_ = false;
  MousePan mousePan_ = MousePan::None;
  QPointF pressAt_;
  bool wheelPinching_ = false;
  double wheelScale_ = 1;
  QPointF wheelAt_;
  std::shared_ptr<platform::Timer> wheelTimer_;
  std::shared_ptr<platform::Timer> stepTimer_;
};
