// The drawing panel's host and the program's pane reports; the page's
// streams and the drawing's timers are the page panel's
// (zq_live_page_panel.h).
#include <QPointer>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk_live.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/files/zq_hard_decode_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_controller_play_support.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_play.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"

namespace {

using zq_live_play::onMain;

// Lets the render panel reach the model and the few controls it needs, which belong to three other
// panels, without knowing those panels.
class PaneRenderHost : public ZQLivePaneRenderPanel::Host {
 public:
  explicit PaneRenderHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  // Collects the controls afresh at each call. The result is a snapshot: a button or alert that
  // its panel makes or replaces later appears only in the next call's result.
  ZQLivePaneRenderPanel::Views views() override {
    ZQLivePaneRenderPanel::Views v;
    v.fullScreenButton = screen_.layoutPanel().fullScreenButton;
    v.fishEyeModelButton = screen_.layoutPanel().fishEyeModelButton;
    v.ptzButton = screen_.barsPanel().ptzButton;
    v.imageSettingButton = screen_.layoutPanel().imageSettingButton;
    // Goes through pagePanel(), so asking for the views builds the page panel if nothing has used
    // it yet.
    v.imageSettingAlert = screen_.pagePanel().imageSettingViewAlert;
    return v;
  }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

// Made on first use. It takes the screen directly, with no host between them, and is not handed
// screenState_.
ZQLivePagePanel &ZQLiveViewController::pagePanel() {
  if (!panels_.pagePanel) panels_.pagePanel = std::make_unique<ZQLivePagePanel>(*this, links_);
  return *panels_.pagePanel;
}

ZQLivePaneRenderPanel &ZQLiveViewController::renderPanel() {
  // Building the host only stores the screen; the other panels are touched when views() is called,
  // which keeps this step from forcing them into being by itself.
  if (!panels_.renderPanel)
    panels_.renderPanel = std::make_unique<ZQLivePaneRenderPanel>(
        std::make_unique<PaneRenderHost>(*this), screenState_, links_);
  return *panels_.renderPanel;
}

// The render panel keeps the reports, so asking for them before anything was drawn creates that
// panel first.
std::vector<ZQLiveViewController::PaneReport> ZQLiveViewController::paneReports() {
  return renderPanel().paneReports();
}
