// The recordings screen's playback controls, pictures and local recordings,
// fisheye mode and two-way audio: declared for the screen's other parts to
// call, with no behaviour of their own yet.
#include "app/playback/screens/zq_recordings_view_controller.h"

// --- controls

bool ZQRecordingsViewController::selectRecordCellIsPlaying(bool) { return false; }
void ZQRecordingsViewController::onSpeedSelectButtonClick() {}
void ZQRecordingsViewController::onClickSpeed(int32_t) {}
void ZQRecordingsViewController::setSpeedWithRecordCell(const Pane &) {}
void ZQRecordingsViewController::onPauseButtonClick() {}
void ZQRecordingsViewController::pausePlayingRecordCell(const Pane &) {}
void ZQRecordingsViewController::onSoundButtonClick() {}
void ZQRecordingsViewController::openOrCloseSound() {}
void ZQRecordingsViewController::playAllAudioBean() {}
void ZQRecordingsViewController::closeVoiceIntercomState() {}
void ZQRecordingsViewController::closeSoundApplication() {}
void ZQRecordingsViewController::closeSoundApplicationCallPhone() {}
void ZQRecordingsViewController::openSoundApplicationCallPhone() {}
void ZQRecordingsViewController::updateVoiceIntercomIconWithCellBean(const Pane &) {}
void ZQRecordingsViewController::updateVoiceIntercomIcon(const Pane &) {}
bool ZQRecordingsViewController::isNeedShowIntercomButtonWithRecordCell(const Pane &) {
  return false;
}
void ZQRecordingsViewController::errorlabel(ZQLiveCollectionViewCell *, const Pane &) {}
bool ZQRecordingsViewController::isNedShowSwitchProtocalButton(const Device &, int32_t) {
  return false;
}
void ZQRecordingsViewController::updateEnableForBurttons(const Pane &) {}
void ZQRecordingsViewController::onStreamButtonClick() {}
void ZQRecordingsViewController::actionStreamButtonWithStreamType(int32_t) {}
void ZQRecordingsViewController::onScreenButtonClick() {}
void ZQRecordingsViewController::showCurrentPage(int32_t) {}
void ZQRecordingsViewController::recordCurrentPageCell() {}
void ZQRecordingsViewController::startStreamFinish(const Pane &) {}
void ZQRecordingsViewController::onLiveButtonClick() {}
void ZQRecordingsViewController::onSectionRecordButtonClick() {}
void ZQRecordingsViewController::backRecordFromSectionRecord() {}
void ZQRecordingsViewController::onLeftNavButtonOnClick() {}
void ZQRecordingsViewController::onLeftNavReturnButtonOnClick() {}
void ZQRecordingsViewController::onRightNavButtonOnClick() {}
void ZQRecordingsViewController::onFullScreenButtonClick() {}
void ZQRecordingsViewController::cancelFullScreenButtonClicked() {}
void ZQRecordingsViewController::showView(QWidget *, bool) {}
void ZQRecordingsViewController::showLandView() {}
void ZQRecordingsViewController::showOrHiddenToolView() {}
void ZQRecordingsViewController::pinchButtonOnClick() {}
void ZQRecordingsViewController::recordViewLeave() {}

// --- pictures

void ZQRecordingsViewController::onCameraButtonClick() {}
void ZQRecordingsViewController::onVideoButtonClick() {}
// For now the recording is closed and kept as it is.
void ZQRecordingsViewController::saveRecordingChannelBean(const Pane &pane) {
  if (pane && pane->isRecording) pane->stopRecording();
}
void ZQRecordingsViewController::showToastViewWithIsPicture(bool) {}
void ZQRecordingsViewController::onRememberButtonClick() {}

// --- fisheye

void ZQRecordingsViewController::updateFishEyeButtonStatusWithRecordCell(
    const Pane &, ZQLiveCollectionViewCell *) {}
void ZQRecordingsViewController::onEnterFishEyeModelButtonClick(QPushButton *) {}
void ZQRecordingsViewController::onExitFishEyeModeButtonClick(QPushButton *) {}
void ZQRecordingsViewController::setFishEyeModelWithIsFishEyeModel(bool) {}
void ZQRecordingsViewController::setFishEyeMiddleBottomFrameWithIsPortrait(bool) {}
zq_live::ZQFishEyeView *ZQRecordingsViewController::fishEyeView() { return fishEyeView_; }
QWidget *ZQRecordingsViewController::fisheyeMarkView() { return fisheyeMarkView_; }
QPushButton *ZQRecordingsViewController::fishEyeButton() { return fishEyeButton_; }
void ZQRecordingsViewController::showFishEyeView() {}
void ZQRecordingsViewController::hideFishEyeView() {}
void ZQRecordingsViewController::hidePortraitFishEyeView() {}
void ZQRecordingsViewController::hideFishEyeViewWithTouch(QPointF) {}
bool ZQRecordingsViewController::selectBtnOnClicked(QPushButton *) { return false; }
void ZQRecordingsViewController::startPanGestureMove(QPointF) {}
void ZQRecordingsViewController::didPanGestureMoveOffset(QPointF) {}
void ZQRecordingsViewController::endPanGestureMove(QPointF) {}

// --- talk

void ZQRecordingsViewController::switchProtocolForIPCSDK2PlaybackWithIndexPath(ZQPaneIndexPath) {}
void ZQRecordingsViewController::showVoiceIntercomConflictAlertViewWithDeviceInfo(const Device &,
                                                                                  ZQPaneIndexPath) {
}
void ZQRecordingsViewController::closeVoiceIntercomAndSaveCurrentProtocolWithDeviceInfo(
    const Device &) {}
void ZQRecordingsViewController::saveProtocolWithControlDevice(const Device &) {}
void ZQRecordingsViewController::switchSDKToStopPlayDevice(const Device &,
                                                           std::function<void()> complete) {
  if (complete) complete();
}
