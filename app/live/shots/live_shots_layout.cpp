// The live screen's layouts as named shots: portrait and landscape over a
// page of playing panes, full screen over one pane with an upright picture,
// and the portrait stream options' pop-over, in Chinese and in English
// ("live.stream_options_en"). Each screen sits in a window of its own (the
// key window, so that its layout reads that size) over a scratch app folder
// and settings, its panes filled as the stream callbacks would and drawn
// once the window shows.
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <string>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots.h"
#include "app/live/zq_live_favorites.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_pane_test_support.h"
#include "platform/foundation/paths.h"
#include "platform/ui/registry.h"

namespace {

void liveLayoutShotScratch() {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
}

enum class LiveLayoutShot { Portrait, Landscape, FullScreen, StreamOptions };

QWidget *liveLayoutShot(LiveLayoutShot kind, QSize size) {
  liveLayoutShotScratch();
  const auto [window, screen] = liveShotScreenInWindow("liveLayoutShot", size);
  const bool one = kind == LiveLayoutShot::FullScreen;
  if (one) {
    screen->screenState().setPaneCount(1);
    screen->screenState().setPreviousPaneCount(screen->screenState().paneCount());
    screen->liveModel = zq_live::ZQLiveModel::initWithScreenModel(1);
  }
  screen->liveModel->paneStreamRequestsForTests = [](bool, const zq_live::ZQLiveModel::Cells &) {};
  if (one)
    liveShotFillPage(*screen, 720, 1280);
  else
    liveShotFillPage(*screen, 640, 360);
  screen->reloadAllView();
  if (kind == LiveLayoutShot::FullScreen) screen->barsPanel().fullScreenModel();
  QPointer<ZQLiveViewController> guarded(screen);
  QTimer::singleShot(0, screen, [guarded, kind] {
    liveShotDrawLater(guarded, 20);
    if (guarded && kind == LiveLayoutShot::StreamOptions)
      guarded->streamPanel().onStreamButtonClick();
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
  ShotRegistry::add(Shot{"live.stream_options_en",
                         [tall] {
                           return liveShotInEnglish([tall] {
                             return liveLayoutShot(LiveLayoutShot::StreamOptions, tall);
                           });
                         },
                         tall});
}
