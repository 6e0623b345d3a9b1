#pragma once
// What the recordings screen's other panels ask of its fisheye mode: the
// head bar's and a pane view's buttons enter it, the head bar's leaves it,
// and a pane view's pan steers the bowl. The fisheye panel answers; the
// screen wires it to the asking panels once.
#include <QPointF>

class ZQRecordingsFishEyeRequests {
 public:
  // Into the mode with the selected pane, if it plays and its camera has a
  // fisheye lens; out of it, the panes shown as before.
  virtual void enter() = 0;
  virtual void exit() = 0;
  virtual void startPanGestureMove(QPointF point) = 0;
  virtual void didPanGestureMoveOffset(QPointF point) = 0;
  virtual void endPanGestureMove(QPointF point) = 0;

 protected:
  ~ZQRecordingsFishEyeRequests() = default;
};
