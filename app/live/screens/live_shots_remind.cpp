// The live screen's shots of the remind bar, held-back alerts and the stream
// choice: the stutter bar over a page of playing panes in portrait
// ("live.remind_portrait") and landscape ("live.remind_landscape"), the
// no-device prompt put up once the cloud notice before it has closed
// ("live.remind_held_alert"), and the landscape stream options slid in
// ("live.stream_landscape"). Each screen sits in a window of its own (the
// key window) over a scratch app folder and settings.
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
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/live_screens.h"
#include "app/live/screens/live_shots_support.h"
#include "app/live/screens/zq_live_collection_view_cell.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_pane_pictures.h"
#include "app/live/zq_live_favorites.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_pane_test_support.h"
#include "platform/foundation/paths.h"
#include "platform/ui/registry.h"

namespace {

struct RemindShotStore {
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
};

void remindShotScratch() {
  static RemindShotStore *const store = new RemindShotStore;
  ZQPublicUtil::useStorage(&store->storage);
  platform::Paths::setAppHome(store->scratch.folder.path());
  std::filesystem::create_directories(platform::Paths::documentsPath() + "/Save");
  ZQLiveFavorites::clearAutoFavorites();
  ZQLiveFavorites::clearTempFavorites();
}

enum class RemindShot { Portrait, Landscape, HeldAlert, StreamLandscape };

// The page's panes, each with a channel and a picture.
void remindShotFill(ZQLiveViewController &screen) {
  const auto page = screen.liveModel->getCurrentPageCellList();
  const auto pictures = zq_pane_pictures::testPattern(640, 360, static_cast<int>(page.size()));
  for (size_t i = 0; i < page.size(); ++i) {
    const auto named = zq_live_pane_test::paneWithChannel("大门", "通道" + std::to_string(i + 1));
    page[i]->channelInfo = named->channelInfo;
    liveShotChannelOnline(named->channelInfo);
    page[i]->setDeviceInfo(named->deviceInfo());
    page[i]->cellStatus = 1;
    zq_pane_pictures::fill(*page[i], pictures[i], 640, 360);
  }
  screen.liveModel->clearCachePageCellList();
}

void remindShotDraw(QPointer<ZQLiveViewController> screen, int tries) {
  if (!screen || !screen->collectionView) return;
  bool drawn = true;
  for (ZQLiveCollectionViewCell *cell : screen->collectionView->visibleCells()) {
    cell->coverView->hide();
    screen->updatePlayerViewWithLiveCell(cell->liveCellBean(), cell);
    drawn = cell->drawCurrentPicture() && drawn;
  }
  if (!drawn && tries > 0)
    QTimer::singleShot(10, screen, [screen, tries] { remindShotDraw(screen, tries - 1); });
}

QWidget *remindShot(RemindShot kind, QSize size) {
  remindShotScratch();
  zq_live_orientation::forgetDeviceOrientation();
  gIsLandScreen = false;
  gIsFullScreen = false;
  gIsFishEyeModel = false;
  ZQNoticeCheckUtil::reset();
  auto *window = new QWidget;
  window->setObjectName("remindShot");
  window->resize(size);
  zqkit::setKeyWindow(window);
  auto *layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *screen = new ZQLiveViewController(window);
  screen->resize(size);
  layout->addWidget(screen);
  screen->loadViewIfNeeded();
  screen->liveModel->paneStreamRequestsForTests = [](bool, const zq_live::ZQLiveModel::Cells &) {};
  remindShotFill(*screen);
  screen->reloadAllView();
  if (kind == RemindShot::HeldAlert) {
    // The prompt comes while the cloud notice is up, and waits for its close.
    ZQNoticeCheckUtil *notice = ZQNoticeCheckUtil::sharedInstance();
    notice->setNoticeOccurring(true);
    screen->showDeviceAlertView();
    notice->setNoticeOccurring(false);
    if (auto closed = notice->noticeAlertBlock) closed();
    notice->noticeAlertBlock = nullptr;
    ZQPublicUtil::storage().isShowPrivacyPolicyBlock = nullptr;
  }
  QPointer<ZQLiveViewController> guarded(screen);
  QTimer::singleShot(0, screen, [guarded, kind] {
    remindShotDraw(guarded, 20);
    if (!guarded) return;
    if (kind == RemindShot::Portrait || kind == RemindShot::Landscape) {
      // Playing the main stream, as the page's start left it on a camera.
      for (const auto &pane : guarded->liveModel->getCachePageCellList()) {
        if (!pane->channelInfo) continue;
        pane->isPlaying = true;
        pane->channelInfo->previewInfoBean()->setLiveStreamTypePlaying(1);
      }
      guarded->showRemindView();
    }
    if (kind == RemindShot::StreamLandscape) guarded->onStreamButtonClick();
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
}
