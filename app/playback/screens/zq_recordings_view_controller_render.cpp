// The recordings screen's 48 Hz render tick, the pinch on the time bar, the
// tap that closes the pop-ups, touches and rotation.
#include <QMouseEvent>

#include "app/playback/screens/zq_recordings_view_controller.h"

void ZQRecordingsViewController::updateRecordPlayer() {}
// The render tick redraws every pane anyway.
void ZQRecordingsViewController::updateLiveScreenYUVData() {}
void ZQRecordingsViewController::handlePinchAction(ZQPinchGestureRecognizer &) {}
void ZQRecordingsViewController::tapAction() {}
void ZQRecordingsViewController::willAnimateRotationToInterfaceOrientation(
    platform::ui::Orientation, double) {}
bool ZQRecordingsViewController::canPerformAction() { return true; }

void ZQRecordingsViewController::mousePressEvent(QMouseEvent *event) {
  ZQBaseHomeViewController::mousePressEvent(event);
}

void ZQRecordingsViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
}
