// The play-time panel as the screen holds it: what the play-time limit and
// the advertisement's jump ask of the screen.
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_live_pane_grid.h"

namespace {

class PlayTimeHost : public ZQLivePlayTimePanel::Host {
 public:
  explicit PlayTimeHost(ZQLiveViewController &screen) : screen_(screen) {}
  platform::ui::ViewController &screen() override { return screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLivePlayTimePanel &ZQLiveViewController::playTimePanel() {
  if (!panels_.playTimePanel)
    panels_.playTimePanel =
        std::make_unique<ZQLivePlayTimePanel>(std::make_unique<PlayTimeHost>(*this), links_);
  return *panels_.playTimePanel;
}
