// The recordings screen's playback controls, pictures and local recordings,
// fisheye mode and two-way audio: declared for the screen's other parts to
// call. Only what playing the current page and leaving the screen need does
// anything yet: the page shown, its panes started, each finished start
// starting the timers, the leave that stops and closes it all, and the
// head bar's menu and back buttons.
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/zq_base_navigation_controller.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_screen_grid.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

// --- controls

bool ZQRecordingsViewController::selectRecordCellIsPlaying(bool) { return false; }
void ZQRecordingsViewController::onSpeedSelectButtonClick() {}
void ZQRecordingsViewController::onClickSpeed(int32_t) {}
void ZQRecordingsViewController::setSpeedWithRecordCell(const Pane &) {}
void ZQRecordingsViewController::onPauseButtonClick() {}
void ZQRecordingsViewController::pausePlayingRecordCell(const Pane &) {}
void ZQRecordingsViewController::onSoundButtonClick() {}
void ZQRecordingsViewController::openOrCloseSound() {}
// At most one pane is heard: every pane's sound goes off.
void ZQRecordingsViewController::playAllAudioBean() {
  if (!playbackModel) return;
  const auto player = playbackModel->player();
  for (const Pane &pane : playbackModel->getRecordCellList()) {
    if (!pane || !pane->isPlayAudio.load()) continue;
    pane->isPlayAudio = false;
    if (player) player->stopAudio();
    updateVoiceIntercomIconWithCellBean(pane);
  }
}
void ZQRecordingsViewController::closeVoiceIntercomState() {}
void ZQRecordingsViewController::closeSoundApplication() { playAllAudioBean(); }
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

// The grid shows the page and no other: its offset is that page's start, a
// page being the screen's width (less the notch's two side insets in
// landscape). The model's page follows its selected pane.
void ZQRecordingsViewController::showCurrentPage(int32_t page) {
  currentPage = page;
  if (!collectionView_) return;
  const auto pixels = platform::ui::ScreenMetrics::modePixelSize();
  const bool notched = pixels && zqIsNotchedScreenPixelSize(pixels->width(), pixels->height());
  const int64_t width =
      zq_live::zqLivePageWidth(zqkit::screenSize().width(), gIsLandScreen.load(), notched);
  const QPointF pinned(static_cast<double>(page * width), 0);
  if (collectionView_->contentOffset() != pinned) collectionView_->setContentOffset(pinned);
}

// The current page's panes are searched and started through the model;
// each start it reports starts the timers that follow playback.
void ZQRecordingsViewController::recordCurrentPageCell() {
  const Model model = playbackModel;
  if (!model) return;
  const Panes page = model->getCurrentPageCellList();
  bool anyChannel = false;
  for (const Pane &pane : page) {
    if (!pane) continue;
    pane->delegate = paneDelegate_;
    pane->hasVideoData = false;
    anyChannel = anyChannel || pane->channelInfo != nullptr;
  }
  if (anyChannel) startPlayTimer();
  // The model reports from its queues.
  model->setPlayBackCompletionBlock([this, life = lifeWeak_](const Pane &pane) {
    platform::mainQueue()->async([this, life, pane] {
      if (life.lock()) startStreamFinish(pane);
    });
  });
  model->startQueryRecordWithArray(page);
  const Pane selected = selectedPane_();
  updateMiddleTimeOfTimeView(selected ? selected->selectDate : std::nullopt);
}

void ZQRecordingsViewController::startStreamFinish(const Pane &pane) {
  if (isViewDisappear || !pane) return;
  pane->isPause = false;
  updateButtons();
  startProofreadTimer();
  startTimeLineTimer();
  if (pane == selectedPane_()) {
    updateTimeLineViewWithIsNeedClearOldList(true);
    setChoseDateView();
  }
  mobileDataToast_();
}
void ZQRecordingsViewController::onLiveButtonClick() {}
void ZQRecordingsViewController::onSectionRecordButtonClick() {}
void ZQRecordingsViewController::backRecordFromSectionRecord() {}
// The head bar's menu and back buttons, so that the screen can be left.
void ZQRecordingsViewController::onLeftNavButtonOnClick() {
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->showMenu();
  else if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->presentLeftMenuViewController();
}
void ZQRecordingsViewController::onLeftNavReturnButtonOnClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}
void ZQRecordingsViewController::onRightNavButtonOnClick() {}
void ZQRecordingsViewController::onFullScreenButtonClick() {}
void ZQRecordingsViewController::cancelFullScreenButtonClicked() {}
void ZQRecordingsViewController::showView(QWidget *, bool) {}
void ZQRecordingsViewController::showLandView() {}
void ZQRecordingsViewController::showOrHiddenToolView() {}
void ZQRecordingsViewController::pinchButtonOnClick() {}

// Leaving (or going to the background): the panes are remembered and their
// streams stopped, but the selected pane's when the segment screen takes it
// over; nothing of the screen's keeps running.
void ZQRecordingsViewController::recordViewLeave() {
  const Model model = playbackModel;
  if (model) {
    Panes panes = model->getRecordCellList();
    for (const Pane &pane : panes)
      if (pane && pane->isRecording.load()) saveRecordingChannelBean(pane);
    if (isEnterSectionVC) {
      const Pane selected = selectedPane_();
      std::erase(panes, selected);
      if (selected && selected->channelInfo) selected->channelInfo->setRecordStreamState(0);
    }
    model->favoritesCurrentCellList();
    model->stopRecordWithArray(panes);
  }
  timeToSpaceWithNewList(nullptr);
  closeTimeLineTimer();
  closePlayTimer();
  closeProofreadTimer();
  closeHideViewTimer();
  closeDragPlayTimer();
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  tool.clearAllBlock();
  tool.stopCountPlayTime();
  // A remembered group comes back by itself only when nothing else plays.
  ZQPublicUtil::storage().isResumeRemember =
      model && model->tempFavoritesChannelNum() > 0 && model->getStuffCellNum() == 0;
  closeSoundApplication();
  if (collectionView_) collectionView_->reloadData();
}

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
