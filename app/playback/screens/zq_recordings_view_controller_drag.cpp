// Lifting a pane view, exchanging it with another pane and dropping it on
// the delete area.
#include "app/playback/screens/zq_recordings_view_controller.h"

void ZQRecordingsViewController::willDragCellWithGestureRecognizer(QPointF) {}
void ZQRecordingsViewController::startDragCellWithGestureRecognizer(QPointF) {}
void ZQRecordingsViewController::didDragCellWithGestureRecognizer(QPointF) {}
void ZQRecordingsViewController::cancelledDragCellWithGestureRecognizer(QPointF) {}
int64_t ZQRecordingsViewController::indexOfPoint(QPointF, ZQLiveCollectionViewCell *) const {
  return -1;
}
