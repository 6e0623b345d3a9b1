#pragma once
// The pan and pinch input of a pane's video view, whichever way the view
// draws (the GL renderer or the CPU view): a left-button drag pans (one
// touch); a press released without a drag, and a double click, are left to
// the view's parent as the pane's taps; Ctrl + wheel pinches (two touches;
// the pinch ends at the first wheel event without Ctrl or a moment after
// the last one), and a touch screen's pinch gesture pinches. While the bowl
// animates after a gesture, a main-loop timer steps it. ZQAirPlayerZoom
// holds what the steps mean; this maps the input onto it.
//
// Main thread only.

#include <QPointF>
#include <functional>
#include <memory>

#include "app/panes/zq_air_player_zoom.h"
#include "app/panes/zq_fish_eye_bowl_model.h"
#include "app/panes/zq_pane_letterbox.h"

class QEvent;
class QGestureEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace platform {
class Timer;
}

class ZQAirGestureInput {
 public:
  static constexpr double kWheelPinchIdleSeconds = 0.3;
  static constexpr double kBowlStepSeconds = 1.0 / 60;

  // `view` receives the input; `pictureRect` says where it draws the flat
  // picture, in its points. All outlive this.
  ZQAirGestureInput(QWidget &view, ZQAirPlayerZoom &zoom, ZQFishEyeBowlModel &bowl,
                    std::function<ZQPaneRect()> pictureRect);
  ~ZQAirGestureInput();
  ZQAirGestureInput(const ZQAirGestureInput &) = delete;
  ZQAirGestureInput &operator=(const ZQAirGestureInput &) = delete;

  // Takes the pan and the pinch (a second call replaces them); detach()
  // ends what is under way and leaves all input to the parent.
  void attach();
  void detach();
  bool attached() const { return attached_; }

  void airResumeZoom();
  bool isSteppingBowl() const { return stepTimer_ != nullptr; }
  void endWheelPinch();

  // Each answers whether the input was taken; what was not the view
  // ignores, so that it goes on to the parent.
  bool mousePress(QMouseEvent &event);
  bool mouseMove(QMouseEvent &event);
  bool mouseRelease(QMouseEvent &event);
  bool wheel(QWheelEvent &event);
  bool gesture(QGestureEvent &event);
  // Any event of the view, for a view that hands them over from an event
  // filter: true when taken (the filter then eats it).
  bool handle(QEvent &event);

 private:
  enum class MousePan { None, Pending, Active, GivenUp };

  // Hands the zoom the drawn picture's size; `at` in the picture's points.
  QPointF syncFrame(QPointF at);
  void pan(ZQGestureState state, QPointF at);
  void pinch(ZQGestureState state, QPointF at, double scale);
  void followBowlAnimation();
  void stopStepping();
  void stopWheelTimer();

  QWidget &view_;
  ZQAirPlayerZoom &zoom_;
  ZQFishEyeBowlModel &bowl_;
  std::function<ZQPaneRect()> pictureRect_;
  bool attached_ = false;
  MousePan mousePan_ = MousePan::None;
  QPointF pressAt_;
  bool wheelPinching_ = false;
  double wheelScale_ = 1;
  QPointF wheelAt_;
  std::shared_ptr<platform::Timer> wheelTimer_;
  std::shared_ptr<platform::Timer> stepTimer_;
};
