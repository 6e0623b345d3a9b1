// The live screen's shots of the PTZ panel and presets: the panel in
// portrait ("live.ptz_panel") and landscape ("live.ptz_panel_landscape")
// with the zoom box up, the preset sheet with rows ("live.ptz_presets"),
// the number picker ("live.ptz_preset_picker") and the empty-list message
// ("live.ptz_no_presets"). One channel of a LAN camera in one pane; no
// stream reaches a device and no command leaves.
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/qmtk_widget_presenter.h"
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
#include "platform/foundation/localizer.h"
#include "platform/foundation/paths.h"
#include "platform/ui/registry.h"

namespace {

enum class PtzShot { Panel, Presets, Picker, NoPresets };

void ptzShotScratch() {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
}

void ptzShotStage(ZQLiveViewController &s, PtzShot kind) {
  // Commands are dropped: a shot steers nothing.
  s.ptzPanel().ptzSender_ = [](const zq_live::ZQPtzSend &) {};
  s.ptzModePanel().onPTZButtonClick();
  switch (kind) {
    case PtzShot::Panel: s.ptzPanel().onPTZZoomClick(); break;
    case PtzShot::Presets:
      s.ptzPanel().ptzPersetDevList = {
          {1, "大门"}, {2, "停车场入口"}, {5, "仓库"}, {12, "Preset 012"}};
      s.ptzPanel().ptzPersetDevList[1].isSelectPTZcell = true;
      s.ptzPanel().isPTZEdit = true;
      s.ptzPanel().showPtzPresetView();
      s.ptzPanel().ptzPresetsButtonWithBean(s.ptzPanel().ptzPersetDevList[1]);
      break;
    case PtzShot::Picker:
      s.ptzPanel().creatPresetView();
      s.ptzPanel().presetCoverView->show();
      s.ptzPanel().presetCoverView->raise();
      s.ptzPanel().PTZButtonPreset->setChecked(true);
      break;
    case PtzShot::NoPresets: {
      // The toast as the app's presenter draws it, over this shot's window.
      QMTKWidgetPresenter presenter;
      presenter.showToast(platform::Localizer::localizedString("当前无预置位"),
                          QMTKToastKind::Plain, QMTKToastPlace::Centre, QMTKToast::kSeconds);
      break;
    }
  }
}

QWidget *ptzShot(PtzShot kind, QSize size) {
  ptzShotScratch();
  const auto [window, screen] = liveShotScreenInWindow("ptzShot", size);
  screen->screenState().setPaneCount(1);
  screen->screenState().setPreviousPaneCount(screen->screenState().paneCount());
  screen->liveModel = zq_live::ZQLiveModel::initWithScreenModel(1);
  screen->liveModel->paneStreamRequestsForTests = [](bool, const zq_live::ZQLiveModel::Cells &) {};
  liveShotFillPage(*screen, 1280, 720);
  screen->liveModel->selectLiveCellWithIndex(0);
  screen->reloadAllView();
  QPointer<ZQLiveViewController> guarded(screen);
  QTimer::singleShot(0, screen, [guarded, kind] {
    liveShotDrawLater(guarded, 20, true);
    if (guarded) ptzShotStage(*guarded, kind);
  });
  return window;
}

}  // namespace

void registerLivePtzPanelShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize tall(390, 844), wide(844, 390);
  ShotRegistry::add(Shot{"live.ptz_panel", [tall] { return ptzShot(PtzShot::Panel, tall); }, tall});
  ShotRegistry::add(
      Shot{"live.ptz_panel_landscape", [wide] { return ptzShot(PtzShot::Panel, wide); }, wide});
  ShotRegistry::add(
      Shot{"live.ptz_presets", [tall] { return ptzShot(PtzShot::Presets, tall); }, tall});
  ShotRegistry::add(
      Shot{"live.ptz_preset_picker", [tall] { return ptzShot(PtzShot::Picker, tall); }, tall});
  ShotRegistry::add(
      Shot{"live.ptz_no_presets", [tall] { return ptzShot(PtzShot::NoPresets, tall); }, tall});
}
