// Lifting a pane by a long press, dragging it over another pane of the page
// to exchange the two or onto the dustbin bar to remove it, and dropping it.
#include "app/live/screens/zq_live_view_controller.h"

void ZQLiveViewController::willDragCellWithGestureRecognizer(QPointF) {}
void ZQLiveViewController::startDragCellWithGestureRecognizer(QPointF) {}
void ZQLiveViewController::didDragCellWithGestureRecognizer(QPointF) {}
void ZQLiveViewController::cancelledDragCellWithGestureRecognizer(QPointF) {}
void ZQLiveViewController::creatDeleteView() {}
void ZQLiveViewController::dushbinOpenView() {}
void ZQLiveViewController::dushbinCloseView() {}
int64_t ZQLiveViewController::indexOfPoint(QPointF, ZQLiveCollectionViewCell *) const { return -1; }
