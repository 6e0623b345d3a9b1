// Snapshot bursts and local recordings of the selected pane, the saved-file
// toast and the remember button (clear the panes, or bring the last visit's
// back).
#include <QPointer>
#include <filesystem>
#include <system_error>

#include "app/files/zq_shutter_sound.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/side_menu_container.h"

namespace {

// A recording this long or shorter is no recording.
constexpr double kPicturesShortestRecording = 3.0;

std::string picturesText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

// ---------------------------------------------------------------- snapshot

void ZQRecordingsViewController::onCameraButtonClick() {
  if (!selectRecordCellIsPlaying(true)) return;
  if (gIsLandScreen.load()) {
    timers.closeHideViewTimer();
    timers.startHideViewTimer();
  }
  const Model model = playbackModel;
  if (!model || model->captureNum() >= 1) return;  // a burst runs
  model->setCaptureNum(static_cast<int32_t>(ZQPublicUtil::storage().readCaptureNum()));
  // The side menu's swipe stays off while the burst runs and comes back
  // at its end, even when the screen has gone by then.
  const QPointer<platform::ui::SideMenuContainer> menu = platform::ui::SideMenuContainer::of(this);
  if (menu) menu->setPanGestureEnabled(false);
  const QPointer<ZQLiveCollectionViewCell> cell = selectedCell_();
  model->capturePictureWithrecordCell(
      selectedPane_(), [cell] { return cell ? cell->bowlSnapshotJpeg() : std::vector<uint8_t>(); },
      snapDisplayData, ZQAppStorage::kSnapBufferBytes,
      [this, life = lifeWeak_, menu](int32_t result) {
        if (menu) menu->setPanGestureEnabled(true);
        if (!life.lock()) return;
        if (result == 1) {
          ++shutterSoundsPlayed_;
          ZQShutterSound::playScreenShot();
          showToastViewWithIsPicture(true);
        } else {
          QMTKToast::showWithText(picturesText("截屏失败"));
          blackView()->hide();
        }
      });
  blackView()->show();
  // Just above the toast.
  blackView()->stackUnder(toastView());
  toastView()->stackUnder(blackView());
}

void ZQRecordingsViewController::showToastViewWithIsPicture(bool isPicture) {
  ZQToastView *toast = toastView();
  toast->isPicture = isPicture;
  toast->setAlpha(1);
  // Over the bars' buttons that share its strip in landscape.
  toast->raise();
  toast->reloadView();
  blackView()->hide();
}

// ---------------------------------------------------------------- recording

void ZQRecordingsViewController::onVideoButtonClick() {
  if (!selectRecordCellIsPlaying(false)) return;
  const Pane pane = selectedPane_();
  if (pane->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal) {
    QMTKToast::showWarnWithText(picturesText("倍速播放时不支持录像"));
    return;
  }
  if (pane->isRecording.load()) {
    saveRecordingChannelBean(pane);
    return;
  }
  // A recording that did not start is no recording: nothing is marked.
  const auto player = playbackModel ? playbackModel->player() : nullptr;
  if (!player || !player->startRecordVideo(pane)) {
    QMTKToast::showWarnWithText(picturesText("操作失败，原因未知"));
    return;
  }
  if (ZQLiveCollectionViewCell *cell = selectedCell_()) cell->videoButton->setChecked(true);
  if (gRecordButton) gRecordButton->videoButton()->setChecked(true);
  pane->isRecording = true;
  pane->startRecordingTime = platform::Clock::current()->wallNow();
  QMTKToast::showWithText(picturesText("开始录像"));
  ZQTimeLineView *line = timeLinePanel.line_();
  line->setClipRecordStart(line->xOffset());
  line->setIsClipRecord(true);
}

void ZQRecordingsViewController::saveRecordingChannelBean(const Pane &pane) {
  // Only a running recording ends here: the file name is that of the
  // pane's last recording, which a second call must not delete.
  if (!pane || !pane->isRecording.load()) return;
  if (const auto player = playbackModel ? playbackModel->player() : nullptr)
    player->stopRecordVideo(pane);
  // The marks of this pane: its own view's, and the bar's while it is the
  // selected one.
  if (collectionView_ && playbackModel)
    if (ZQLiveCollectionViewCell *cell =
            collectionView_->cellForItem(playbackModel->getIndex(pane)))
      cell->videoButton->setChecked(false);
  if (gRecordButton && pane == selectedPane_()) gRecordButton->videoButton()->setChecked(false);
  pane->isRecording = false;
  const double now = platform::Clock::current()->wallNow();
  const double seconds = now - pane->startRecordingTime.value_or(now);
  pane->startRecordingTime.reset();
  if (seconds <= kPicturesShortestRecording) {
    QMTKToast::showWithText(picturesText("录像时间小于3s，请重新录像"));
    std::error_code ignored;
    if (pane->channelInfo) std::filesystem::remove(pane->channelInfo->mp4FileName(), ignored);
  } else {
    showToastViewWithIsPicture(false);
  }
  timeLinePanel.line_()->setIsClipRecord(false);
}

// ---------------------------------------------------------------- remember

void ZQRecordingsViewController::onRememberButtonClick() {
  if (speedPanel.graduationView_ && !speedPanel.graduationView_->isHidden()) {
    speedPanel.graduationView_->hide();
    if (gRecordButton) gRecordButton->speedSelectButton()->setChecked(false);
    showView(speedPanel.graduationView_, false);
  }
  const Model model = playbackModel;
  if (!model) return;
  QMTKProgressHUD::showLoading();
  if (model->getStuffCellNum() > 0) {
    // Saved as the remembered set, then emptied.
    model->clearCellList();
    timers.closePlayTimer();
    timers.closeTimeLineTimer();
    timers.closeProofreadTimer();
    bars.headView()->fullScreenButton()->hide();
    bars.headView()->fishEyeModelButton()->hide();
    timeLinePanel.initTimeWithDate(std::nullopt);
    if (gRecordButton) gRecordButton->setEnableForButtonWithEnable(nullptr);
    currentPage = model->getCurrentPageNum();
    showCurrentPage(currentPage);
    collectionView()->reloadData();
  } else {
    model->reloadHistoryCellList();
    model->getFavoritesScreenNumber();
    model->selectRecordCellWithIndex(0);
    recordCurrentPageCell();
  }
  QMTKProgressHUD::dismiss();
  collectionView()->reloadData();
  updateButtons();
  setChoseDateView();
}
