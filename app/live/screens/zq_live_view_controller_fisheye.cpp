// Fisheye mode's panel as the screen holds it: what the panel asks of the
// screen.
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/panes/screens/zq_live_pane_grid.h"

namespace {

class FishEyeHost : public ZQLiveFishEyePanel::Host {
 public:
  explicit FishEyeHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveFishEyePanel &ZQLiveViewController::fishEyePanel() {
  if (!panels_.fishEyePanel)
    panels_.fishEyePanel = std::make_unique<ZQLiveFishEyePanel>(
        std::make_unique<FishEyeHost>(*this), screenState_, links_);
  return *panels_.fishEyePanel;
}
