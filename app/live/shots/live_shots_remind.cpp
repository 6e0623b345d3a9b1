// The live screen's shots of the remind bar, held-back alerts and the stream
// choice: the stutter bar over a page of playing panes in portrait
// ("live.remind_portrait") and landscape ("live.remind_landscape"), the
// no-device prompt put up once the cloud notice before it has closed
// ("live.remind_held_alert"), and the landscape stream options slid in
// ("live.stream_landscape", in English "live.stream_landscape_en"). Each
// screen sits in a window of its own (the key window) over a scratch app
// folder and settings.
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <string>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notice_check_util.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/live/zq_live_favorites.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_pane_test_support.h"
#include "platform/foundation/paths.h"
#include "platform/ui/registry.h"

namespace {

void remindShotScratch() {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
}

enum class RemindShot { Portrait, Landscape, HeldAlert, StreamLandscape };

QWidget *remindShot(RemindShot kind, QSize size) {
  remindShotScratch();
  ZQNoticeCheckUtil::reset();
  const auto [window, screen] = liveShotScreenInWindow("remindShot", size);
  screen->liveModel->paneStreamRequestsForTests = [](bool, const zq_live::ZQLiveModel::Cells &) {};
  liveShotFillPage(*screen, 640, 360);
  screen->reloadAllView();
  if (kind == RemindShot::HeldAlert) {
    // The prompt comes while the cloud notice is up, and waits for its close.
    ZQNoticeCheckUtil *notice = ZQNoticeCheckUtil::sharedInstance();
    notice->setNoticeOccurring(true);
    screen->launchPanel().showDeviceAlertView();
    notice->setNoticeOccurring(false);
    if (auto closed = notice->noticeAlertBlock) closed();
    notice->noticeAlertBlock = nullptr;
    ZQPublicUtil::storage().isShowPrivacyPolicyBlock = nullptr;
  }
  QPointer<ZQLiveViewController> guarded(screen);
  QTimer::singleShot(0, screen, [guarded, kind] {
    liveShotDrawLater(guarded, 20);
    if (!guarded) return;
    if (kind == RemindShot::Portrait || kind == RemindShot::Landscape) {
      // Playing the main stream, as the page's start left it on a camera.
      for (const auto &pane : guarded->liveModel->getCachePageCellList()) {
        if (!pane->channelInfo) continue;
        pane->isPlaying = true;
        pane->channelInfo->previewInfoBean()->setLiveStreamTypePlaying(1);
      }
      guarded->remindPanel().showRemindView();
    }
    if (kind == RemindShot::StreamLandscape) guarded->streamPanel().onStreamButtonClick();
  });
  return window;
}

}  // namespace

void registerLiveRemindShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize tall(390, 844), wide(844, 390);
  ShotRegistry::add(Shot{"live.remind_portrait",
                         [tall] { return remindShot(RemindShot::Portrait, tall); }, tall});
  ShotRegistry::add(Shot{"live.remind_landscape",
                         [wide] { return remindShot(RemindShot::Landscape, wide); }, wide});
  ShotRegistry::add(Shot{"live.remind_held_alert",
                         [tall] { return remindShot(RemindShot::HeldAlert, tall); }, tall});
  ShotRegistry::add(Shot{"live.stream_landscape",
                         [wide] { return remindShot(RemindShot::StreamLandscape, wide); }, wide});
  ShotRegistry::add(Shot{"live.stream_landscape_en",
                         [wide] {
                           return liveShotInEnglish(
                               [wide] { return remindShot(RemindShot::StreamLandscape, wide); });
                         },
                         wide});
}
