// The live screen with the play-time limit's alerts up: the warning as its
// count down begins ("live.play_time_warning") and the pause
// ("live.play_time_paused"). The screen shows four channels of a LAN
// device over the shots' own scratch app folder.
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
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_paths.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

LiveShotStore &playTimeShotStore() {
  static LiveShotStore *const store = new LiveShotStore;
  return *store;
}

QWidget *playTimeShot(bool paused) {
  LiveShotStore &store = playTimeShotStore();
  ZQPublicUtil::useStorage(&store.storage);
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  auto *host = new QWidget;
  host->resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(host);
  auto *screen = new ZQLiveViewController(host);
  screen->resize(host->size());
  screen->setInitialList(liveShotChannels(4, 41, "大门"));
  screen->loadViewIfNeeded();
  constexpr int kWidth = 640, kHeight = 360;
  const auto pictures = zq_pane_pictures::testPattern(kWidth, kHeight, 4);
  int i = 0;
  for (const auto &cell : screen->liveModel->getCurrentPageCellList())
    if (cell->cellStatus.load() == 1 && i < 4)
      zq_pane_pictures::fill(*cell, pictures[static_cast<size_t>(i++)], kWidth, kHeight);
  host->show();
  platform::ui::pumpFor(0.1);

  // What the count does at 570 s and at 600 s without a touch.
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  tool.resetTime();
  if (paused) {
    tool.limitTime = 0;
    if (tool.closeBlock) tool.closeBlock(tool.resumeAlertController());
  } else {
    if (tool.showAlert) tool.showAlert(tool.closeAlertController());
  }
  platform::ui::pumpFor(0.1);
  zqkit::setKeyWindow(nullptr);
  return host;
}

}  // namespace

void registerLivePlayTimeShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"live.play_time_warning", [] { return playTimeShot(false); }});
  ShotRegistry::add(Shot{"live.play_time_paused", [] { return playTimeShot(true); }});
}
