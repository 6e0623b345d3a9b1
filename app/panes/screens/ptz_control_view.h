#pragma once
// The touch surface laid over a live pane in PTZ mode: a touch steers the
// camera while the finger is down, a long press keeps it moving past the
// touch's cancelling, and eight arrows show the directions. Touches go to
// the pane's `ZQPanePtzControl`; the view is the control's host for the
// arrows, the pinch and the long press.
//
// The mouse stands in for the finger: a press is a touch beginning, a
// release its end, a press held for `kLongPressMs` on the main loop's clock
// the long press; the window losing the focus or the view hidden ends the
// touch as a release would. Tests call the touch handlers directly.

#include <QLabel>
#include <QPointF>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/panes/zq_pane_ptz_control.h"

namespace platform {
class Timer;
}

class PTZControlView : public QWidget, public zq_live::ZQPanePtzHost {
  Q_OBJECT
 public:
  static constexpr int kLongPressMs = 500;

  explicit PTZControlView(QWidget *parent = nullptr);
  ~PTZControlView() override;

  // Not owned; the pane view's control.
  void setDelegate(zq_live::ZQPanePtzControl *delegate) { delegate_ = delegate; }
  zq_live::ZQPanePtzControl *delegate() const { return delegate_; }

  // Touches, in the view's (the pane's) coordinates.
  void touchBegan(QPointF position);
  void touchEnded(QPointF position);
  // The hold's end without a release: the window losing the focus or the
  // view going away while the hand is down. No release may ever come then,
  // and the camera would turn on.
  void holdLost();
  // The long press recognised at the touch's position: the touch is
  // cancelled, the press begins.
  void longPressBegan();
  bool longPressRunning() const { return longPressRunning_; }

  // ZQPanePtzHost
  void setArrowButtonsHidden(bool hidden) override;
  void attachPinchToTouchView(bool toTouchView) override { pinchOnTouchView_ = toTouchView; }
  void attachPtzLongPress(bool attached) override;
  void stopBowlAutoRotation() override {
    if (onStopBowlAutoRotation) onStopBowlAutoRotation();
  }

  bool pinchOnTouchView() const { return pinchOnTouchView_; }
  bool longPressAttached() const { return longPressAttached_; }
  // The arrows, up-left first, clockwise.
  const std::array<QLabel *, 8> &arrows() const { return arrows_; }
  std::function<void()> onStopBowlAutoRotation;

 protected:
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void placeArrows();
  void stopLongPressTimer();

  zq_live::ZQPanePtzControl *delegate_ = nullptr;
  std::array<QLabel *, 8> arrows_{};
  std::shared_ptr<platform::Timer> longPressTimer_;
  QPointF touchAt_;
  bool touching_ = false;
  bool longPressRunning_ = false;
  bool pinchOnTouchView_ = false;
  bool longPressAttached_ = true;
};
