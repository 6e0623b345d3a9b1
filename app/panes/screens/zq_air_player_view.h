#pragma once
// The video view placed in a pane with GL: the renderer with its pan and
// pinch turned into the digital zoom of the flat picture, the fisheye
// bowl's gestures, or camera zoom commands for its host (app/panes'
// ZQAirPlayerZoom holds the logic; ZQAirGestureInput maps the input onto
// it, the same input the CPU drawing of a pane takes). The owner screen's
// 48 Hz render timer calls renderTick() for the automatic turn. Main thread
// only.

#include <QPoint>
#include <memory>

#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_air_gesture_input.h"
#include "app/panes/zq_air_player_zoom.h"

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
  void addGestureRecognizer() { input_.attach(); }
  void removeGestureRecognizer() { input_.detach(); }
  bool hasGestureRecognizers() const { return input_.attached(); }
  void airResumeZoom() { input_.airResumeZoom(); }

  // One tick of the owner screen's 48 Hz render timer.
  void renderTick();
  // True while the main-loop timer steps a bowl animation.
  bool isSteppingBowl() const { return input_.isSteppingBowl(); }
  // Ends a Ctrl + wheel pinch at once (what its idle timer does).
  void endWheelPinch() { input_.endWheelPinch(); }

  static constexpr double kWheelPinchIdleSeconds = ZQAirGestureInput::kWheelPinchIdleSeconds;
  static constexpr double kBowlStepSeconds = ZQAirGestureInput::kBowlStepSeconds;

 protected:
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  ZQAirPlayerZoom zoom_;
  ZQAirGestureInput input_;
};
