// The recordings screen's time line: its origin and scale, the time under
// the middle line, the selected pane's spans, the graduation and the zoom
// slider, and the line's moves.
#include "app/playback/screens/zq_recordings_view_controller.h"

void ZQRecordingsViewController::initTimeWithDate(std::optional<Date>) {}
double ZQRecordingsViewController::xOffsetFromAbsDate(Date) { return 0; }
void ZQRecordingsViewController::setStepLength() {}
double ZQRecordingsViewController::setInterVal() { return 1; }
void ZQRecordingsViewController::updateMiddleTimeOfTimeView(std::optional<Date>) {}
void ZQRecordingsViewController::timeToSpaceWithNewList(const Pane &) {}
void ZQRecordingsViewController::updateTimeLineViewWithIsNeedClearOldList(bool) {}
void ZQRecordingsViewController::updateGradution(int32_t, Date) {}
void ZQRecordingsViewController::timeLine(ZQTimeLineView *, double) {}
void ZQRecordingsViewController::timeLine(ZQTimeLineView *, QPointF, int) {}
void ZQRecordingsViewController::timeLineSliderValueChanged(QSlider *) {}
void ZQRecordingsViewController::updateTimelineSliderWithGradutionStaten(
    int32_t, ZQPinchGestureRecognizer *) {}
