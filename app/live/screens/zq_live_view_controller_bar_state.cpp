// The tools' state as the screen holds it: what it asks of the screen.
#include "app/live/screens/zq_live_view_controller.h"

namespace {

class BarStateHost : public ZQLiveBarStatePanel::Host {
 public:
  explicit BarStateHost(ZQLiveViewController &screen) : screen_(screen) {}
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveBarStatePanel &ZQLiveViewController::barStatePanel() {
  if (!panels_.barStatePanel)
    panels_.barStatePanel = std::make_unique<ZQLiveBarStatePanel>(
        std::make_unique<BarStateHost>(*this), screenState_, links_);
  return *panels_.barStatePanel;
}
