// The segment playing screen's snapshots and local recordings: the burst,
// the recording and the saved-file toast.
#include "app/playback/segments/zq_section_pictures_panel.h"

#include <QPointer>
#include <string>

#include "app/files/zq_shutter_sound.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_section_playing_controls.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/side_menu_container.h"

using SectionPictures = ZQSectionPicturesPanel;

namespace {

std::string picturesText(const char *key) { return platform::Localizer::localizedString(key); }

// A null toast in the decision means there is nothing to say; otherwise it is the localization key
// of the text, and warn picks the warning style.
void picturesToast(const zq_playback::ZQSectionDecision &decision) {
  if (!decision.toast) return;
  if (decision.warn)
    QMTKToast::showWarnWithText(picturesText(decision.toast));
  else
    QMTKToast::showWithText(picturesText(decision.toast));
}

}  // namespace

// `view` becomes the QObject parent, so Qt deletes the panel with it. The click handlers use
// peers_ without null checks, so wire() must run before the first tap.
SectionPictures::ZQSectionPicturesPanel(QWidget *view, ZQSectionPicturesHost &host)
    : QObject(view), view_(view), host_(host) {}

// Once the strong reference is dropped, lifeWeak_ no longer locks, and a burst answer that arrives
// late returns before it touches a member.
SectionPictures::~ZQSectionPicturesPanel() { life_.reset(); }

// ---------------------------------------------------------------- snapshot

void SectionPictures::onCameraButtonClick(QPushButton *) {
  if (peers_.zoom->sliderCloses()) return;
  if (host_.screenState().landscape()) peers_.fullScreen->updateHideViewTimer();
  const ZQSectionPicturesHost::Pane pane = host_.sectionPane();
  const ZQSectionPicturesHost::Model model = host_.sectionModel();
  // A missing model counts here as 0 pictures pending, so the decision alone cannot rule it out;
  // the test for Start therefore checks the model as well.
  const auto decision = zq_playback::zqSectionSnapshotDecision(
      pane && pane->channelInfo, host_.controlsStreamError_(), model ? model->captureNum() : 0);
  picturesToast(decision);
  if (decision.step != zq_playback::ZQSectionStep::Start || !model) return;
  // The count is set before the burst starts because capturePicture(nullptr) takes a count above 0
  // as a burst still running: at 2 it returns without a toast, at 0 it shows one.
  model->setCaptureNum(static_cast<int32_t>(ZQPublicUtil::storage().readCaptureNum()));
  capturePicture();
  QWidget *flash = peers_.views->dimmingView();
  flash->show();
  ZQToastView *toast = peers_.views->toastView();
  // The toast view is shared with the recordings, which set this mark to false before they show
  // it.
  toast->isPicture = true;
  ++shutterSoundsPlayed_;
  ZQShutterSound::playScreenShot();
  // The flash just above the toast; in portrait the search bar just below.
  toast->raise();
  flash->raise();
  const bool land = host_.screenState().landscape() || host_.screenState().fullScreen();
  // Landscape and full screen leave the bar's stacking alone. Qt's stackUnder() works only between
  // siblings, so the bar and the toast need the same parent.
  if (QWidget *bar = host_.viewsOfScreen().searchBar; !land && bar) bar->stackUnder(toast);
}

void SectionPictures::capturePicture() {
  const ZQSectionPicturesHost::Model model = host_.sectionModel();
  // This return comes before the swipe is turned off, since without a burst no answer would turn
  // it on again.
  if (!model) return;
  // The side menu's swipe stays off while the burst runs and comes back at
  // its end, even when the screen has gone by then.
  const QPointer<platform::ui::SideMenuContainer> menu = platform::ui::SideMenuContainer::of(view_);
  if (menu) menu->setPanGestureEnabled(false);
  // The cell may be destroyed while the burst runs; the QPointer then reads null and the picture
  // callback gives back an empty vector. The buffer goes in as a raw pointer, so snapDisplayData
  // must not be resized during a burst.
  const QPointer<ZQLiveCollectionViewCell> cell = peers_.views->paneCell();
  // The model copies each picture under the pane's lock, and only one
  // that fits the buffer.
  model->capturePictureWithrecordCell(
      host_.sectionPane(),
      [cell] { return cell ? cell->bowlSnapshotJpeg() : std::vector<uint8_t>(); },
      snapDisplayData.empty() ? nullptr : snapDisplayData.data(), snapDisplayData.size(),
      [this, life = lifeWeak_, menu](int32_t result) {
        // This has to stay ahead of the life check, which returns early when the panel is gone.
        // The captured QPointer makes it work without the panel.
        if (menu) menu->setPanGestureEnabled(true);
        if (!life.lock()) return;
        // Only 1 counts as success; every other result ends in the failure text.
        if (result == 1) {
          capturePicture(nullptr);
          return;
        }
        // Nothing was saved: no saved-file toast.
        QMTKToast::showWithText(picturesText("截屏失败"));
        // A successful burst has its flash hidden by capturePicture(nullptr); the failure path
        // skips that call and must hide it here.
        peers_.views->dimmingView()->hide();
      });
}

// Burst, saved recording and ended recording all finish here. While pictures are still pending it
// returns early, leaving both flash and toast as they are; without a model it goes on.
void SectionPictures::capturePicture(const platform::Notification *) {
  const ZQSectionPicturesHost::Model model = host_.sectionModel();
  if (model && model->captureNum() > 0) return;  // the burst runs
  ZQToastView *toast = peers_.views->toastView();
  toast->setAlpha(1);
  toast->reloadView();
  peers_.views->dimmingView()->hide();
}

// ---------------------------------------------------------------- recording

void SectionPictures::onVideoButtonClick(QPushButton *) {
  if (peers_.zoom->sliderCloses()) return;
  if (host_.screenState().landscape()) peers_.fullScreen->updateHideViewTimer();
  const ZQSectionPicturesHost::Pane pane = host_.sectionPane();
  if (!pane) return;
  const auto decision = zq_playback::zqSectionRecordingDecision(
      host_.controlsStreamError_(), pane->currentSpeed.load(), pane->isRecording.load());
  // Each outcome speaks at its own moment: a refusal here, a start only after the player has
  // really started, and a stop through the saved-file toast in endRecording().
  if (decision.step == zq_playback::ZQSectionStep::Refuse) picturesToast(decision);
  if (decision.step == zq_playback::ZQSectionStep::Stop) endRecording();
  if (decision.step == zq_playback::ZQSectionStep::Start) {
    // A recording that did not start is no recording: nothing is marked.
    const auto player = host_.controlsPlayer_();
    if (!player || !player->startRecordVideo(pane)) {
      QMTKToast::showWarnWithText(picturesText("操作失败，原因未知"));
      return;
    }
    if (ZQLiveCollectionViewCell *cell = peers_.views->paneCell())
      cell->videoButton->setChecked(true);
    // endRecording() returns at once while this flag is false, so the next tap can stop the
    // recording only because it is set here.
    pane->isRecording = true;
    picturesToast(decision);
    ZQTimeLineView *line = peers_.views->timeLine();
    // The start goes in before the mark is switched on, so the mark never appears with the
    // previous recording's start. With the line at offset 120, the clip starts at 120.
    line->setClipRecordStart(line->xOffset());
    line->setIsClipRecord(true);
  }
  // Refusals and stops reach this too. endRecording() does not refresh the bar itself, so the stop
  // relies on this call.
  peers_.controls->updateBarStatus();
}

// The pane's recording saved as the screen leaves, goes to the background
// or the speed changes: the bar buttons follow at once.
void SectionPictures::saveRecordingChannelBean(const ZQSectionPicturesHost::Pane &pane) {
  // Unlike endRecording(), this does not test isRecording and works on the pane it is given, so
  // callers check first whether a recording runs.
  if (!pane) return;
  if (ZQLiveCollectionViewCell *cell = peers_.views->paneCell())
    cell->videoButton->setChecked(false);
  if (const auto player = host_.controlsPlayer_()) player->stopRecordVideo(pane);
  pane->isRecording = false;
  // Set before the call below, which reloads the toast.
  peers_.views->toastView()->isPicture = false;
  capturePicture(nullptr);
  peers_.views->timeLine()->setIsClipRecord(false);
  peers_.controls->updateBarStatus();
}

void SectionPictures::endRecording() {
  const ZQSectionPicturesHost::Pane pane = host_.sectionPane();
  // This makes a repeated call harmless: the first one clears the flag and the second returns
  // here, with no second toast.
  if (!pane || !pane->isRecording.load()) return;
  if (const auto player = host_.controlsPlayer_()) player->stopRecordVideo(pane);
  if (ZQLiveCollectionViewCell *cell = peers_.views->paneCell())
    cell->videoButton->setChecked(false);
  pane->isRecording = false;
  ZQToastView *toast = peers_.views->toastView();
  toast->isPicture = false;
  capturePicture(nullptr);
  peers_.views->timeLine()->setIsClipRecord(false);
  toast->raise();
}
