// The live screen's shots of its favourites and image tools: the naming
// panel over the dimmed screen with a name typed ("live.favorites_name"),
// the image settings panel open over one pane ("live.image_settings") and
// the brightness panel ("live.brightness"). Four channels of a LAN device
// over the shots' own scratch app folder; no stream reaches a device.
#include <QLineEdit>
#include <QPushButton>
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
#include "app/live/screens/zq_image_setting_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/live/zq_image_setting_model.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_paths.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

LiveShotStore &favShotStore() {
  static LiveShotStore *const store = new LiveShotStore;
  return *store;
}

// The screen playing four channels, `then` run on it once it has drawn.
QWidget *favShot(const std::function<void(ZQLiveViewController &)> &then) {
  LiveShotStore &store = favShotStore();
  ZQPublicUtil::useStorage(&store.storage);
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  auto *host = new QWidget;
  host->resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(host);
  auto *screen = new ZQLiveViewController(host);
  screen->resize(host->size());
  screen->setInitialList(liveShotChannels(4, 43, "车库"));
  screen->loadViewIfNeeded();
  constexpr int kWidth = 640, kHeight = 360;
  const auto pictures = zq_pane_pictures::testPattern(kWidth, kHeight, 4);
  int i = 0;
  for (const auto &cell : screen->liveModel->getCurrentPageCellList())
    if (cell->cellStatus.load() == 1 && i < 4)
      zq_pane_pictures::fill(*cell, pictures[static_cast<size_t>(i++)], kWidth, kHeight);
  host->show();
  platform::ui::pumpFor(0.1);
  then(*screen);
  platform::ui::pumpFor(0.1);
  zqkit::setKeyWindow(nullptr);
  return host;
}

// The values a camera answers with, as the panel's model holds them.
std::shared_ptr<ZQImageSettingModel> favShotImageModel(const ZQLiveViewController::Channel &c) {
  auto model = ZQImageSettingModel::imageSettingModel(c);
  model->isSupportSharpness = model->isSupport2DNoiseReduce = true;
  model->isSupportImageRotation = model->isSupportNormal = model->isSupportHorizontal = true;
  model->brightness = 150;
  model->contrast = 120;
  model->saturation = 128;
  model->sharpness = 96;
  return model;
}

}  // namespace

void registerLiveFavoritesShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"live.favorites_name", [] {
                           return favShot([](ZQLiveViewController &s) {
                             s.favoritesPanel().onCollectButtonClick();
                             s.favoritesPanel().favortiesTextField->setText("前门与车库");
                             s.favoritesPanel().textFieldShouldBeginEditing(
                                 s.favoritesPanel().favortiesTextField);
                           });
                         }});
  ShotRegistry::add(Shot{"live.image_settings", [] {
                           return favShot([](ZQLiveViewController &s) {
                             s.liveModel->selectLiveCellWithIndex(0);
                             const auto pane = s.liveModel->getSelectLiveCell();
                             s.imageSettingPanel().imageSettingView()->imageSettingModel =
                                 favShotImageModel(pane->channelInfo);
                             s.imageSettingPanel().getImageInfoSuccessfull();
                           });
                         }});
  ShotRegistry::add(Shot{"live.brightness", [] {
                           return favShot([](ZQLiveViewController &s) {
                             s.brightnessPanel().onDimmingButtonClickWithSelected(true);
                           });
                         }});
}
