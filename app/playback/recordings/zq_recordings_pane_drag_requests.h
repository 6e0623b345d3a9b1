#pragma once
// What the pane views ask of the recordings screen's pane dragging, handed
// on by the grid panel (their delegate): the touch a drag begins on, the
// lift, the move, the drop and the cancel. The drag panel answers; the
// screen wires it to the grid once.
#include <QPointF>

class ZQLiveCollectionViewCell;

class ZQRecordingsPaneDragRequests {
 public:
  // The pane view touched last (a drag begins on it).
  virtual void paneTouched(ZQLiveCollectionViewCell *cell) = 0;
  virtual void willDragCellWithGestureRecognizer(QPointF position) = 0;
  virtual void startDragCellWithGestureRecognizer(QPointF position) = 0;
  virtual void didDragCellWithGestureRecognizer(QPointF position) = 0;
  virtual void cancelledDragCellWithGestureRecognizer(QPointF position) = 0;

 protected:
  ~ZQRecordingsPaneDragRequests() = default;
};
