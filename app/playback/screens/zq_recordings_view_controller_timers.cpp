// The recordings screen's five timers (render, proofread, time line, bar
// hiding, drag play) and their actions.
#include "app/playback/screens/zq_recordings_view_controller.h"

void ZQRecordingsViewController::timeLineTimerHander() {}
void ZQRecordingsViewController::proofreadRecordPlayer() {}
void ZQRecordingsViewController::dragPlay() {}
bool ZQRecordingsViewController::getRecordIsPlaying(const ZQRecordingViewDataBean *) {
  return false;
}
void ZQRecordingsViewController::startTimeLineTimer() {}
void ZQRecordingsViewController::closeTimeLineTimer() {}
void ZQRecordingsViewController::startProofreadTimer() {}
void ZQRecordingsViewController::closeProofreadTimer() {}
void ZQRecordingsViewController::startPlayTimer() {}
void ZQRecordingsViewController::closePlayTimer() {}
void ZQRecordingsViewController::startHideViewTimer() {}
void ZQRecordingsViewController::closeHideViewTimer() {}
void ZQRecordingsViewController::startDragPlayTimer() {}
void ZQRecordingsViewController::closeDragPlayTimer() {}
