// The pane area's shots: the pane-count chooser open as a pop-over in
// portrait ("live.chooser_portrait") and slid in from the side in landscape
// ("live.chooser_landscape"), and a pane held over the open dustbin
// ("live.drag_dustbin"). The panes show ffmpeg's test pattern, drawn as the
// screen's tick would.
#include <QWidget>
#include <string>
#include <vector>

#include "app/panes/zq_video_screen_modes.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_pane_test_support.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

constexpr int kGridShotPictureWidth = 640;
constexpr int kGridShotPictureHeight = 360;
const QSize kGridShotPortrait(390, 844);
const QSize kGridShotLandscape(844, 390);

// The window the screen's rules read its size from; the app-wide landscape
// flag is put back when the shot is done.
class ZQGridShotHost : public QWidget {
 public:
  ZQGridShotHost(QSize size, bool landscape) : wasLandscape_(zqVideoLandScreen()) {
    resize(size);
    zqSetVideoLandScreen(landscape);
    zqkit::setKeyWindow(this);
  }
  ~ZQGridShotHost() override {
    delete screen;
    zqkit::setKeyWindow(nullptr);
    zqSetVideoLandScreen(wasLandscape_);
  }
  ZQLiveViewController *screen = nullptr;

 private:
  bool wasLandscape_;
};

// A shown live screen whose first `channels` panes hold the test pattern.
ZQGridShotHost *gridShotScreen(QSize size, bool landscape, int channels) {
  auto *host = new ZQGridShotHost(size, landscape);
  host->screen = new ZQLiveViewController(host);
  ZQLiveViewController &screen = *host->screen;
  screen.resize(size);
  screen.loadViewIfNeeded();
  auto cells = screen.liveModel->getLiveCellList();
  const auto pictures =
      zq_pane_pictures::testPattern(kGridShotPictureWidth, kGridShotPictureHeight, channels);
  for (int i = 0; i < channels && i < static_cast<int>(cells.size()); ++i) {
    auto record = zq_live_pane_test::paneWithChannel("前门", "通道" + std::to_string(i + 1));
    record->channelInfo->channelDetailInfo()->setIsDemo(true);  // never shown offline
    zq_pane_pictures::fill(*record, pictures[i], kGridShotPictureWidth, kGridShotPictureHeight);
    cells[i] = record;
  }
  screen.liveModel->liveCellListArray().resetObjectsFromArray(cells);
  screen.liveModel->selectLiveCellWithIndex(0);
  host->show();
  if (landscape) screen.layoutPanel().setCollectionViewFrameWithIsPortrait(false);
  screen.reloadAllView();
  return host;
}

QWidget *chooserShot(bool landscape) {
  ZQGridShotHost *host =
      gridShotScreen(landscape ? kGridShotLandscape : kGridShotPortrait, landscape, 5);
  ZQLiveViewController &screen = *host->screen;
  liveShotDrawNow(screen);
  ZQLivePaneGridPanel &grid = screen.gridPanel();
  grid.setScreenToolViewFrameWithIsPortrait(!landscape);
  grid.updateScreenButtonSelectedWithScreenNumberState(screen.screenState().paneCount());
  grid.onScreenButtonClick();
  return host;
}

QWidget *dustbinShot() {
  ZQGridShotHost *host = gridShotScreen(kGridShotPortrait, false, 6);
  ZQLiveViewController &screen = *host->screen;
  liveShotDrawNow(screen);
  ZQLiveCollectionViewCell *cell = screen.layoutPanel().collectionView->cellForItem(0);
  cell->handleLongPress(zq_live::ZQPaneDragState::Began,
                        QPointF(cell->width() / 2.0, cell->height() / 2.0));
  // The finger held near the grid's top, the pane following it.
  for (int i = 0; i < 8; ++i)
    cell->handleLongPress(zq_live::ZQPaneDragState::Changed,
                          QPointF(140, 40) - QPointF(cell->geometry().topLeft()));
  return host;
}

}  // namespace

void registerLiveGridShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(
      Shot{"live.chooser_portrait", [] { return chooserShot(false); }, kGridShotPortrait});
  ShotRegistry::add(
      Shot{"live.chooser_landscape", [] { return chooserShot(true); }, kGridShotLandscape});
  ShotRegistry::add(Shot{"live.drag_dustbin", dustbinShot, kGridShotPortrait});
}
