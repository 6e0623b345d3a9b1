// The live screen with the saved-file toast over the bottom of its pane
// area: after a snapshot ("live.toast_picture") and after a recording
// ("live.toast_recording"). Four channels of a LAN device play over the
// shots' own scratch app folder; the saved files are written there.
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_paths.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCaptureShotWidth = 640, kCaptureShotHeight = 360;

LiveShotStore &captureShotStore() {
  // Built on first use and never deleted, so the storage address given to ZQPublicUtil stays valid
  // until the process ends. Both toast shots share it.
  static LiveShotStore *const store = new LiveShotStore;
  return *store;
}

QWidget *captureToastShot(bool picture) {
  LiveShotStore &store = captureShotStore();
  // Storage and network status are set before the screen is created, so its loading already runs
  // against them.
  ZQPublicUtil::useStorage(&store.storage);
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  const std::string save = QMTKFileUtil::documentsPath() + "/Save";
  // Both shots write to this folder. Emptying it first keeps one shot's file out of the other; a
  // folder that is not there yet is no error for remove_all.
  fs::remove_all(save);
  fs::create_directories(save);
  auto *host = new QWidget;
  host->resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(host);
  auto *screen = new ZQLiveViewController(host);
  screen->resize(host->size());
  screen->setInitialList(liveShotChannels(4, 43, "车库"));
  screen->loadViewIfNeeded();
  const auto pictures = zq_pane_pictures::testPattern(kCaptureShotWidth, kCaptureShotHeight, 4);
  // Counts the panes filled, not the panes visited: one whose status is not 1 is passed over
  // without using up a picture. The limit of 4 keeps the index inside the four test pictures.
  int i = 0;
  for (const auto &cell : screen->liveModel->getCurrentPageCellList())
    if (cell->cellStatus.load() == 1 && i < 4)
      zq_pane_pictures::fill(*cell, pictures[static_cast<size_t>(i++)], kCaptureShotWidth,
                             kCaptureShotHeight);
  // The host is shown and the screen drawn before anything is saved, so the toast comes up over
  // panes already filled.
  host->show();
  liveShotDrawNow(*screen);

  // The snapshot is made from the first test picture and the recording from the second. The file
  // is saved before the toast is asked for, and the same flag picks the toast's kind.
  if (picture) {
    screen->liveModel->snapPictureWithWidth(kCaptureShotWidth, kCaptureShotHeight,
                                            pictures[0].data(), false, nullptr);
  } else {
    liveShotSavedRecording(pictures[1], kCaptureShotWidth, kCaptureShotHeight);
  }
  screen->capturePanel().showToastViewWithIsPicture(picture);
  // Runs the event loop briefly so that queued work is done before the host is handed back.
  platform::ui::pumpFor(0.1);
  // The host now belongs to the caller, so it must not stay registered as the key window.
  zqkit::setKeyWindow(nullptr);
  return host;
}

}  // namespace

void registerLiveCaptureShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // Only a function is registered; the screen is built when that function runs.
  ShotRegistry::add(Shot{"live.toast_picture", [] { return captureToastShot(true); }});
  ShotRegistry::add(Shot{"live.toast_recording", [] { return captureToastShot(false); }});
}
