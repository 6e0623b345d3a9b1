// The capture tools: the burst, the recording and the toast.
#include "app/live/screens/zq_live_capture_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/panes/screens/zq_live_pane_grid.h"

#include <QCoreApplication>
#include <QPointer>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/files/zq_shutter_sound.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_screen_layout.h"
#include "app/live/zq_live_screen_play.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/side_menu_container.h"

using zq_live_layout::toRect;

namespace {

// The wait applies only between shots that gave a result. The burst's worker sleeps 0.5 *
// 1,000,000 = 500,000 microseconds while captureNum is still above 0, so three good shots have two
// gaps and nothing is waited after the last.
constexpr double kCaptureShotGapSeconds = 0.5;
// The limit is inclusive: a recording of exactly 3.0 seconds is still thrown away, one of 3.1 is
// kept.
constexpr double kCaptureShortestRecording = 3.0;
// How long a shot waits for a pane's picture in its planes (a few pictures
// of a slow stream) before it fails.
constexpr std::chrono::milliseconds kCaptureWholePictureWait{2000};

std::string captureText(const char *key) { return platform::Localizer::localizedString(key); }

// The side menu's swipe stays off while a burst runs; it comes back at the
// burst's end even when the screen has gone by then.
QPointer<platform::ui::SideMenuContainer> captureMenuPanOff(QWidget *screen) {
  // A QPointer turns null when the container is destroyed, so the burst can test it at its end
  // even though the screen may have closed in between.
  QPointer<platform::ui::SideMenuContainer> menu = platform::ui::SideMenuContainer::of(screen);
  if (menu) menu->setPanGestureEnabled(false);
  return menu;
}

}  // namespace

// The panel owns its host but only refers to the state and the links, so both must outlive it. The
// views are looked up through the links at each use, which means a view set after construction is
// still found.
ZQLiveCapturePanel::ZQLiveCapturePanel(std::unique_ptr<Host> host,
                                       zq_live::ZQLiveScreenState &state,
                                       const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

// Dropping life_ is what tells a running burst that the panel is gone. The burst tests it on the
// main thread, where the panel is also destroyed, so the panel cannot disappear between the test
// and the use that follows.
ZQLiveCapturePanel::~ZQLiveCapturePanel() { life_.reset(); }

// ---------------------------------------------------------------- snapshot

void ZQLiveCapturePanel::onCameraButtonClick() {
  // The toast has to exist before anything else here, because toast_() is dereferenced below
  // without a null check.
  creatToastView();
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  // A count above 0 means a burst is still running. A second click is ignored then, since both
  // bursts would write into the same snapshot buffer.
  if (!liveModel || liveModel->captureNum.load() > 0) return;
  if (!links_.selection->checkLiveSelectCell()) return;
  // The cover stays up until the burst reports back: showToastViewWithIsPicture hides it after a
  // success, the failure branch in capturePicture hides it otherwise.
  links_.views->blackView->show();
  links_.views->blackView->raise();
  toast_()->isPicture = true;
  // captureNum holds the shots still to take and is set before the worker starts, so the guard
  // above holds from this click on. With a stored number of 0 the worker takes no shot, its result
  // stays empty and the failure toast appears.
  liveModel->captureNum = static_cast<int32_t>(ZQPublicUtil::storage().readCaptureNum());
  capturePicture();
  links_.bars->startHideBottomTabBarTimer();
}

void ZQLiveCapturePanel::capturePicture() {
  const QPointer<platform::ui::SideMenuContainer> menu = captureMenuPanOff(host_->panelParent());
  // The burst holds the model and the app's buffer, not the screen: the
  // screen may go while it runs.
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  const std::weak_ptr<int> life = life_;
  uint8_t *const buffer = links_.pictureBuffers->snapshotBuffer();
  // The worker carries the panel's pointer but follows it only on the main thread, after testing
  // life. The shared pointer keeps the model alive for the whole burst, even if the screen lets go
  // of it.
  platform::DispatchQueue::global()->async([this, model, life, buffer, menu] {
    std::optional<int32_t> result;
    for (int64_t i = 0; i < ZQPublicUtil::storage().readCaptureNum(); ++i) {
      const std::optional<int32_t> shot = takeOneShot_(this, *model, buffer, life);
      // A shot without a picture is skipped without a pause and leaves the earlier result
      // standing. The burst reports its last written shot: results of 1, none, 1 end as 1, and
      // none at all leaves the result empty.
      if (!shot) continue;
      result = shot;
      if (model->captureNum.load() > 0)
        std::this_thread::sleep_for(
            std::chrono::microseconds(static_cast<int64_t>(kCaptureShotGapSeconds * 1'000'000)));
    }
    // Zero lets the camera button start a new burst, whatever count the shots left behind.
    model->captureNum = 0;
    // The folder is checked only when a shot reached the writing step and its result was not 1. A
    // burst that found no picture gets the plain failure text.
    const bool diskFull = result && *result != 1 && zq_live::ZQLiveModel::saveFolderIsFull();
    platform::mainQueue()->syncAndWait([this, life, result, menu, diskFull] {
      // The swipe is given back before the life test, because the menu can outlast the panel and
      // would otherwise stay without its swipe.
      if (menu) menu->setPanGestureEnabled(true);
      if (life.expired()) return;
      // An empty result compares unequal to 1, so a burst without any picture takes the failure
      // branch too.
      if (result == 1) {
        ++shutterSoundsPlayed_;
        ZQShutterSound::playScreenShot();
        showToastViewWithIsPicture(true);
      } else {
        QMTKToast::showWithText(captureText(diskFull ? "磁盘空间不足，截屏失败" : "截屏失败"));
        links_.views->blackView->hide();
      }
    });
  });
}

// One shot of the pane selected now: its picture copied into the snapshot
// buffer under its lock, then written. None when the pane had no picture
// the buffer can hold.
std::optional<int32_t> ZQLiveCapturePanel::takeOneShot_(ZQLiveCapturePanel *panel,
                                                        zq_live::ZQLiveModel &model,
                                                        uint8_t *buffer,
                                                        const std::weak_ptr<int> &life) {
  // The selection is read anew for each shot, so picking another pane during a burst moves the
  // remaining shots to that pane.
  const auto pane = model.getSelectLiveCell();
  std::optional<zq_live::ZQLivePictureLayout> layout;
  int64_t width = 0, height = 0;
  if (pane && buffer) {
    // One hold of the lock covers the size, the layout and the three copies, so that they belong
    // to the same picture. It is released before the main thread is asked for anything below.
    std::unique_lock<std::mutex> hold(pane->lock);
    // A pane selected since its latest picture came may have kept that
    // one only scaled for its view, its planes holding an older one: it
    // keeps its next pictures whole, and the shot takes the next.
    if (!pane->planesHoldPicture()) {
      pane->askScaledSize(0, 0);
      const auto until = std::chrono::steady_clock::now() + kCaptureWholePictureWait;
      // The lock is let go during each 10 ms sleep, or no new picture could be put into the planes
      // while the shot waits for one. The condition is read again only once the lock is back.
      while (!pane->planesHoldPicture() && std::chrono::steady_clock::now() < until) {
        hold.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hold.lock();
      }
      if (!pane->planesHoldPicture()) {
        APP_LOG_INFO("Snapshot=> pane %s: no whole picture came within %lld ms",
                     pane->description().c_str(),
                     static_cast<long long>(kCaptureWholePictureWait.count()));
        // Both ways out of this function lower the count exactly once, here or after the copy. The
        // burst relies on that to know whether another shot follows.
        --model.captureNum;
        return std::nullopt;
      }
    }
    width = pane->picWith;
    height = pane->picHeight;
    // The size is checked against the snapshot buffer and against the pane's planes before any
    // byte is copied, since memcpy itself checks neither end.
    layout = zq_live::zqLivePictureFits(width, height, ZQAppStorage::kSnapBufferBytes,
                                        ZQPanePicture::kPlaneYBytes, ZQPanePicture::kPlaneUVBytes);
    if (layout && pane->pucDataY() && pane->pucDataU() && pane->pucDataV()) {
      // The planes are packed without gaps in the order Y, U, V. With a ySize of 400 and a uSize
      // of 100, U starts at byte 400 and V at byte 500.
      std::memcpy(buffer, pane->pucDataY(), static_cast<size_t>(layout->ySize));
      std::memcpy(buffer + layout->ySize, pane->pucDataU(), static_cast<size_t>(layout->uSize));
      std::memcpy(buffer + layout->ySize + layout->uSize, pane->pucDataV(),
                  static_cast<size_t>(layout->vSize));
    } else {
      layout.reset();
    }
  }
  --model.captureNum;
  if (!layout) {
    // A pane that reports 0 x 0 is passed over silently; only a picture with a size that could not
    // be taken is logged.
    if (pane && (width != 0 || height != 0))
      APP_LOG_INFO("Snapshot=> picture %lldx%lld of pane %s refused", static_cast<long long>(width),
                   static_cast<long long>(height), pane->description().c_str());
    return std::nullopt;
  }
  std::vector<uint8_t> bowlJpeg;
  // The cell view is a widget and may be asked only on the main thread. The worker waits for the
  // answer, which is why the block can fill the local vector by reference.
  platform::mainQueue()->syncAndWait([panel, life, &bowlJpeg] {
    if (life.expired()) return;
    if (ZQLiveCollectionViewCell *view = panel->links_.selection->selectCell())
      bowlJpeg = view->bowlSnapshotJpeg();
  });
  // The pane needs no null test here: a layout exists only if there was a pane.
  const auto device = pane->deviceInfo();
  return model.snapPictureWithWidth(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                    buffer, device && device->isHNVRDevice(),
                                    bowlJpeg.empty() ? nullptr : &bowlJpeg);
}

// ---------------------------------------------------------------- recording

void ZQLiveCapturePanel::onVideoButtonClickWithButton(QPushButton *) {
  creatToastView();
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!liveModel) return;
  QPushButton *videoButton = links_.views->videoButton;
  if (!videoButton->isChecked() && !links_.selection->checkLiveSelectCell()) return;
  const auto cells = liveModel->getLiveCellList();
  const int64_t index = liveModel->getSelectIndex();
  if (index < 0 || index >= static_cast<int64_t>(cells.size())) return;
  const auto pane = cells[static_cast<size_t>(index)];
  // The pane may have no view at this moment, so its button is updated only when there is one; the
  // recording itself does not depend on it.
  ZQLiveCollectionViewCell *view = links_.selection->paneViewAt(index);
  // The time is read once, before the start or the stop does its work. A recording therefore
  // counts from the click: a start at 100.0 that is answered at 101.0 and stopped at 105.0 lasts
  // 5.0 seconds.
  const double now = platform::Clock::current()->wallNow();
  if (pane->isRecording.load()) {
    // The recording is stopped before its file is measured or removed further down.
    liveModel->stopRecording();
    if (view) view->videoButton->setChecked(false);
    pane->isRecording = false;
    // Without a start time the length comes out as 0, which lands in the too-short branch.
    const double seconds = now - pane->startRecordingTime.value_or(now);
    pane->startRecordingTime.reset();
    const std::string file = pane->channelInfo ? pane->channelInfo->mp4FileName() : "";
    std::error_code error;
    if (seconds <= kCaptureShortestRecording) {
      QMTKToast::showWithText(captureText("录像时间小于3s，请重新录像"));
      // For a missing file file_size sets the error and returns the largest value, not 0, so the
      // error has to be tested as well, and after the call.
      std::filesystem::remove(file, error);
    } else if (file.empty() || std::filesystem::file_size(file, error) == 0 || error) {
      // Nothing reached the file: it is no recording to offer.
      APP_LOG_INFO("Stop Record=> nothing written to pane %s's file", pane->description().c_str());
      if (!file.empty()) std::filesystem::remove(file, error);
      QMTKToast::showWithText(captureText("录像失败"));
    } else {
      showToastViewWithIsPicture(false);
    }
  } else if (startRecordingWithHud_()) {
    if (view) view->videoButton->setChecked(true);
    pane->isRecording = true;
    pane->startRecordingTime = now;
    QMTKToast::showWithText(captureText("开始录像"));
  } else {
    QMTKToast::showWithText(captureText(
        zq_live::ZQLiveModel::saveFolderIsFull() ? "磁盘空间不足，录像失败" : "录像失败"));
  }
  videoButton->setChecked(!videoButton->isChecked());
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
}

// The start asks the device for a key frame and waits for its answer: the
// HUD is drawn before.
bool ZQLiveCapturePanel::startRecordingWithHud_() {
  QMTKProgressHUD::showLoading();
  // This one round of events paints the HUD before the blocking start. User input is left out, so
  // a second click cannot get in here and start or stop a recording midway.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const bool started = liveModel->startRecording();
  QMTKProgressHUD::dismiss();
  return started;
}

// ---------------------------------------------------------------- the toast

ZQToastView *ZQLiveCapturePanel::toast_() const { return static_cast<ZQToastView *>(toastView); }

void ZQLiveCapturePanel::showToastViewWithIsPicture(bool picture) {
  creatToastView();
  ZQToastView *toast = toast_();
  toast->isPicture = picture;
  toast->setAlpha(1);
  toast->raise();
  toast->reloadView();
  links_.views->blackView->hide();
}

// Unlike placeToastView, this leaves a toast that does not exist yet uncreated.
void ZQLiveCapturePanel::moveToastView(const QRect &frame) {
  if (toastView) toastView->setGeometry(frame);
}

void ZQLiveCapturePanel::placeToastView(const QRect &frame) {
  creatToastView();
  toastView->setGeometry(frame);
}

// Repeated calls do nothing once the toast exists. It is shown at once but with alpha 0, so
// presenting it later takes only an alpha of 1, a raise and a reload.
void ZQLiveCapturePanel::creatToastView() {
  if (toastView) return;
  ZQToastView *toast = ZQToastView::instanceView(host_->panelParent());
  toastView = toast;
  toast->setAlpha(0);
  const bool portrait = !state_.landscape();
  toast->setGeometry(
      toRect(zq_live::zqLiveToastFrame(zq_live_layout::profile(), portrait, paneAreaBottom_())));
  toast->show();
}

double ZQLiveCapturePanel::paneAreaBottom_() const {
  ZQLivePaneGrid *grid = links_.views->collectionView;
  return grid ? zq_live_layout::bottomOf(grid) : 0;
}
