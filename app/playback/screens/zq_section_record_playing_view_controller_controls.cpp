// The segment playing screen's controls: return, speed, pause and resume,
// snapshots, local recording, the date search button, sound and phone
// calls, the pane's speaker mark, live, and the bars' states.
#include "app/playback/screens/zq_section_record_playing_view_controller.h"

void ZQSectionRecordPlayingViewController::onLeftNavReturnButtonOnClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::onSpeedSelectButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::onPauseButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::onNextButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::onCameraButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::onVideoButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::onSearchButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::onSoundButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::onLiveButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::onClickSpeed(int32_t) {}
void ZQSectionRecordPlayingViewController::onClick(QObject *) {}
void ZQSectionRecordPlayingViewController::onClickGradution(int32_t) {}
void ZQSectionRecordPlayingViewController::capturePicture(const platform::Notification *) {}
void ZQSectionRecordPlayingViewController::capturePicture() {}
void ZQSectionRecordPlayingViewController::jumpToFileManager() {}
void ZQSectionRecordPlayingViewController::closeSoundApplicationCallPhone() {}
void ZQSectionRecordPlayingViewController::openSoundApplicationCallPhone() {}
void ZQSectionRecordPlayingViewController::updateHideViewTimer() {}
void ZQSectionRecordPlayingViewController::stopAudio() {}
void ZQSectionRecordPlayingViewController::openSound() {}
void ZQSectionRecordPlayingViewController::closeSound() {}
void ZQSectionRecordPlayingViewController::playAllAudioBean(const Pane &) {}
void ZQSectionRecordPlayingViewController::closeVoiceIntercomState() {}
void ZQSectionRecordPlayingViewController::setSpeedWithChannelInfo(const Channel &) {}
void ZQSectionRecordPlayingViewController::updateVoiceIntercomIconWithCellBean() {}
void ZQSectionRecordPlayingViewController::setButtonStates() {}
void ZQSectionRecordPlayingViewController::updateBarStatus() {}
void ZQSectionRecordPlayingViewController::updateScreenButtonSelectedWithScreenNumberState(
    uint64_t) {}
