// The live screen's layouts as named shots: portrait and landscape over a
// page of playing panes, full screen over one pane with an upright picture,
// and the portrait stream options' pop-over. Each screen sits in a window
// of its own (the key window, so that its layout reads that size) over a
// scratch app folder and settings, its panes filled as the stream
// callbacks would and drawn once the window shows.
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <string>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/live_screens.h"
#include "app/live/zq_live_favorites.h"
#include "app/live/screens/live_shots_support.h"
#include "app/live/screens/zq_live_collection_view_cell.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_pane_pictures.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_pane_test_support.h"
#include "platform/foundation/paths.h"
#include "platform/ui/registry.h"

namespace {

// Settings and an app folder of the shots' own, so that drawing them
// stores nothing in the user's.
struct LiveLayoutShotStore {
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
};

void liveLayoutShotScratch() {
  static LiveLayoutShotStore *const store = new LiveLayoutShotStore;
  ZQPublicUtil::useStorage(&store->storage);
  platform::Paths::setAppHome(store->scratch.folder.path());
  std::filesystem::create_directories(platform::Paths::documentsPath() + "/Save");
  // Each shot opens as a first visit: no panes kept from the shot before.
  ZQLiveFavorites::clearAutoFavorites();
  ZQLiveFavorites::clearTempFavorites();
}

enum class LiveLayoutShot { Portrait, Landscape, FullScreen, StreamOptions };

// The panes of the current page get a channel and a picture each.
void liveLayoutShotFill(ZQLiveViewController &screen, int width, int height) {
  const auto page = screen.liveModel->getCurrentPageCellList();
  const auto pictures = zq_pane_pictures::testPattern(width, height, static_cast<int>(page.size()));
  for (size_t i = 0; i < page.size(); ++i) {
    const auto named = zq_live_pane_test::paneWithChannel("大门", "通道" + std::to_string(i + 1));
    page[i]->channelInfo = named->channelInfo;
    liveShotChannelOnline(named->channelInfo);
    page[i]->setDeviceInfo(named->deviceInfo());
    page[i]->cellStatus = 1;
    zq_pane_pictures::fill(*page[i], pictures[i], width, height);
  }
  screen.liveModel->clearCachePageCellList();
}

// Draws the panes in view once the window is up (their renderers are made
// as they show), until each has drawn or the tries run out.
void liveLayoutShotDraw(QPointer<ZQLiveViewController> screen, int tries) {
  if (!screen || !screen->collectionView) return;
  bool drawn = true;
  for (ZQLiveCollectionViewCell *cell : screen->collectionView->visibleCells()) {
    cell->coverView->hide();
    // The picture fitted to its pane as the screen's tick fits it.
    screen->updatePlayerViewWithLiveCell(cell->liveCellBean(), cell);
    drawn = cell->drawCurrentPicture() && drawn;
  }
  if (!drawn && tries > 0)
    QTimer::singleShot(10, screen, [screen, tries] { liveLayoutShotDraw(screen, tries - 1); });
}

QWidget *liveLayoutShot(LiveLayoutShot kind, QSize size) {
  liveLayoutShotScratch();
  zq_live_orientation::forgetDeviceOrientation();
  gIsLandScreen = false;
  gIsFullScreen = false;
  gIsFishEyeModel = false;
  auto *window = new QWidget;
  window->setObjectName("liveLayoutShot");
  window->resize(size);
  zqkit::setKeyWindow(window);
  auto *layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *screen = new ZQLiveViewController(window);
  screen->resize(size);
  layout->addWidget(screen);
  screen->loadViewIfNeeded();
  const bool one = kind == LiveLayoutShot::FullScreen;
  if (one) {
    screen->screenNumbersState = screen->oldNumberState = 1;
    screen->liveModel = zq_live::ZQLiveModel::initWithScreenModel(1);
  }
  screen->liveModel->paneStreamRequestsForTests = [](bool, const zq_live::ZQLiveModel::Cells &) {};
  if (one)
    liveLayoutShotFill(*screen, 720, 1280);
  else
    liveLayoutShotFill(*screen, 640, 360);
  screen->reloadAllView();
  if (kind == LiveLayoutShot::FullScreen) screen->fullScreenModel();
  QPointer<ZQLiveViewController> guarded(screen);
  QTimer::singleShot(0, screen, [guarded, kind] {
    liveLayoutShotDraw(guarded, 20);
    if (guarded && kind == LiveLayoutShot::StreamOptions) guarded->onStreamButtonClick();
  });
  return window;
}

}  // namespace

void registerLiveLayoutShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize tall(390, 844), wide(844, 390);
  ShotRegistry::add(Shot{"live.portrait",
                         [tall] { return liveLayoutShot(LiveLayoutShot::Portrait, tall); }, tall});
  ShotRegistry::add(Shot{"live.landscape",
                         [wide] { return liveLayoutShot(LiveLayoutShot::Landscape, wide); }, wide});
  ShotRegistry::add(Shot{"live.full_screen",
                         [tall] { return liveLayoutShot(LiveLayoutShot::FullScreen, tall); },
                         tall});
  ShotRegistry::add(Shot{"live.stream_options",
                         [tall] { return liveLayoutShot(LiveLayoutShot::StreamOptions, tall); },
                         tall});
}
