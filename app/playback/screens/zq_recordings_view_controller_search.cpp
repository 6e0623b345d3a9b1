// Record search and its segment tests, the calendar and the start-time
// picker, the record-type filter, alarm-event and instant playback, the
// device-change and alarm notices, and the play-time limit.
#include "app/playback/screens/zq_recordings_view_controller.h"

bool ZQRecordingsViewController::inRecordList(const Pane &, Date) { return false; }
void ZQRecordingsViewController::queryRecordFile(const Pane &, bool) {}
void ZQRecordingsViewController::checkFindlistWith(const Pane &) {}
void ZQRecordingsViewController::restartSelectRecordCell(const Pane &) {}
ZQRecordingsViewController::Pane ZQRecordingsViewController::updateStartAndEndTimeWithCell(
    const Pane &pane) {
  return pane;
}
void ZQRecordingsViewController::onSearchButtonClick() {}
void ZQRecordingsViewController::searchMonthRecord() {}
void ZQRecordingsViewController::cancelDatePicker() {}
void ZQRecordingsViewController::tureDatePickerWithTime(const std::string &) {}
void ZQRecordingsViewController::hiddenCalecdarView() {}
void ZQRecordingsViewController::jumpToPreviousMonth() {}
void ZQRecordingsViewController::jumpToNextMonth() {}
void ZQRecordingsViewController::onAlarmEventButtonClick() {}
void ZQRecordingsViewController::showRecordByEventQuareView() {}
void ZQRecordingsViewController::recordQueryListTrueButtonClickWithTtype(int32_t) {}
void ZQRecordingsViewController::dismissAlarmEventAlertView() {}
bool ZQRecordingsViewController::isSupportSearchSmartRecordWithDeviceInfoBean(const Device &) {
  return false;
}
void ZQRecordingsViewController::seePlaybackOrAlarmEventPlaybackWithTime(const std::string &) {}
void ZQRecordingsViewController::onDeviceStartPlaybackNotification(const platform::Notification &) {
}
void ZQRecordingsViewController::recordAlarmMessageNotification(const platform::Notification &) {}
void ZQRecordingsViewController::initPlayTimeCount() {}
