/*
 * Takes snapshots and local recordings of the selected pane in answer to the camera and video
 * buttons, each of which passes the playing gate first. A snapshot goes to the model, whose result
 * callback ends the cover and shows either the toast or a failure text. A recording goes to the
 * model's player, and the pane's own isRecording flag decides whether the next video tap starts or
 * ends one. Ending is shared: the video button uses it, and so can other panels through the save
 * interface. Both kinds of picture finish in the same toast, told apart by one flag.
 */
#include "app/playback/recordings/zq_recordings_pictures_panel.h"

#include <QPointer>
#include <filesystem>
#include <system_error>

#include "app/files/zq_shutter_sound.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_time_bg_view.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/side_menu_container.h"

using Pane = ZQRecordingsPicturesHost::Pane;

namespace {

// A recording this long or shorter is no recording.
constexpr double kPicturesShortestRecording = 3.0;

std::string picturesText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

ZQRecordingsPicturesPanel::ZQRecordingsPicturesPanel(std::unique_ptr<ZQRecordingsPicturesHost> host,
                                                     zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

void ZQRecordingsPicturesPanel::wire(ZQRecordingsTimerSwitches &timers) { timers_ = &timers; }

void ZQRecordingsPicturesPanel::wire(ZQRecordingsScreenViews &views,
                                     ZQRecordingsPlayingGate &playing) {
  // Both are used without a null test by the button handlers, unlike the timers, so this wiring
  // has to come before the first tap.
  views_ = &views;
  playing_ = &playing;
}

ZQRecordingsPicturesPanel::~ZQRecordingsPicturesPanel() = default;

// ---------------------------------------------------------------- snapshot

void ZQRecordingsPicturesPanel::onCameraButtonClick() {
  // A paused pane still shows a picture, so it passes here; the video button passes false and
  // turns a paused pane down.
  if (!playing_->selectRecordCellIsPlaying(true)) return;
  if (state_.landscape()) {
    // Closed and started again, so the wait before the bars hide counts from this tap.
    if (timers_) timers_->closeHideViewTimer();
    if (timers_) timers_->startHideViewTimer();
  }
  const auto model = host_->model();
  if (!model || model->captureNum() >= 1) return;  // a burst runs
  // A count of 1 or more is what the test above reads as a running burst, so it is set before the
  // capture begins.
  model->setCaptureNum(static_cast<int32_t>(ZQPublicUtil::storage().readCaptureNum()));
  // The side menu's swipe stays off while the burst runs and comes back
  // at its end, even when the screen has gone by then.
  const QPointer<platform::ui::SideMenuContainer> menu =
      platform::ui::SideMenuContainer::of(host_->screenView());
  if (menu) menu->setPanGestureEnabled(false);
  const QPointer<ZQLiveCollectionViewCell> cell = host_->selectedCell();
  model->capturePictureWithrecordCell(
      host_->selectedPane(),
      [cell] { return cell ? cell->bowlSnapshotJpeg() : std::vector<uint8_t>(); }, snapDisplayData,
      ZQAppStorage::kSnapBufferBytes,
      [this, life = std::weak_ptr<int>(life_), menu](int32_t result) {
        // The menu is a guarded pointer of its own and is handled before the life test; below that
        // test `this` is used, which is valid only while the panel lives.
        if (menu) menu->setPanGestureEnabled(true);
        if (!life.lock()) return;
        if (result == 1) {
          ++shutterSoundsPlayed_;
          ZQShutterSound::playScreenShot();
          showToastViewWithIsPicture(true);
        } else {
          // The success path hides the cover inside the toast call, so only the failure path has
          // to hide it here.
          QMTKToast::showWithText(picturesText("截屏失败"));
          views_->blackView()->hide();
        }
      });
  views_->blackView()->show();
  // Just above the toast.
  views_->blackView()->stackUnder(views_->toastView());
  // The first call puts the cover directly beneath the toast, the second puts the toast directly
  // beneath the cover. Together they leave the two adjacent, with the cover on top.
  views_->toastView()->stackUnder(views_->blackView());
}

void ZQRecordingsPicturesPanel::showToastViewWithIsPicture(bool isPicture) {
  ZQToastView *toast = views_->toastView();
  // The kind is set before the reload, so that the reload already finds the new value.
  toast->isPicture = isPicture;
  toast->setAlpha(1);
  // Over the bars' buttons that share its strip in landscape.
  toast->raise();
  toast->reloadView();
  views_->blackView()->hide();
}

// ---------------------------------------------------------------- recording

void ZQRecordingsPicturesPanel::onVideoButtonClick() {
  if (!playing_->selectRecordCellIsPlaying(false)) return;
  const Pane pane = host_->selectedPane();
  if (pane->currentSpeed.load() != zq_playback::kZQPlaybackSpeedNormal) {
    QMTKToast::showWarnWithText(picturesText("倍速播放时不支持录像"));
    return;
  }
  // The same button ends a running recording; the rest of the method is reached only when none
  // runs.
  if (pane->isRecording.load()) {
    saveRecordingChannelBean(pane);
    return;
  }
  // A recording that did not start is no recording: nothing is marked.
  const auto model = host_->model();
  const auto player = model ? model->player() : nullptr;
  if (!player || !player->startRecordVideo(pane)) {
    QMTKToast::showWarnWithText(picturesText("操作失败，原因未知"));
    return;
  }
  if (ZQLiveCollectionViewCell *cell = host_->selectedCell()) cell->videoButton->setChecked(true);
  if (host_->tools()) host_->tools()->videoButton()->setChecked(true);
  // Flag and start time are set together after the player has accepted. The ending call returns
  // early without the flag and measures the length from the time.
  pane->isRecording = true;
  pane->startRecordingTime = platform::Clock::current()->wallNow();
  QMTKToast::showWithText(picturesText("开始录像"));
  ZQTimeLineView *line = views_->timeBgView()->timeLineView;
  // The start is placed at the line's present offset before the clip mark is switched on, so the
  // mark has its start from the outset.
  line->setClipRecordStart(line->xOffset());
  line->setIsClipRecord(true);
}

void ZQRecordingsPicturesPanel::saveRecordingChannelBean(const Pane &pane) {
  // Only a running recording ends here: the file name is that of the
  // pane's last recording, which a second call must not delete.
  if (!pane || !pane->isRecording.load()) return;
  const auto model = host_->model();
  // The player is told to stop before the length is judged, as a short recording's file is deleted
  // further down.
  if (const auto player = model ? model->player() : nullptr) player->stopRecordVideo(pane);
  // The marks of this pane: its own view's, and the bar's while it is the
  // selected one.
  ZQLivePaneGrid *grid = views_->madeGrid();
  if (ZQLiveCollectionViewCell *cell =
          grid && model ? grid->cellForItem(model->getIndex(pane)) : nullptr)
    cell->videoButton->setChecked(false);
  if (host_->tools() && pane == host_->selectedPane())
    host_->tools()->videoButton()->setChecked(false);
  pane->isRecording = false;
  const double now = platform::Clock::current()->wallNow();
  // Without a start time the length comes out as 0, which counts as too short.
  const double seconds = now - pane->startRecordingTime.value_or(now);
  pane->startRecordingTime.reset();
  // The limit itself is too short: started at 100.0 and ended at 103.0 gives 3.0 and the file
  // goes, while an end at 103.5 gives 3.5 and the saved toast shows.
  if (seconds <= kPicturesShortestRecording) {
    QMTKToast::showWithText(picturesText("录像时间小于3s，请重新录像"));
    std::error_code ignored;
    // The error_code form reports a failed removal instead of throwing, and the result is dropped
    // on purpose: a file that can't be removed doesn't stop the rest of the ending.
    if (pane->channelInfo) std::filesystem::remove(pane->channelInfo->mp4FileName(), ignored);
  } else {
    showToastViewWithIsPicture(false);
  }
  views_->timeBgView()->timeLineView->setIsClipRecord(false);
}
