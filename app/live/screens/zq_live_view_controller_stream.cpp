// The stream panel as the screen holds it: what the stream choice asks of
// the screen.
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_live_pane_grid.h"

namespace {

// Passes the panel's requests on to the screen it refers to. The model is read from the screen at
// each call, so a model replaced later is picked up.
class StreamHost : public ZQLiveStreamPanel::Host {
 public:
  explicit StreamHost(ZQLiveViewController &screen) : screen_(screen) {}
  platform::ui::ViewController &screen() override { return screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  void chooseUserDefinedStream() override { screen_.streamDefinePanel().onstreamButton4Click(); }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveStreamPanel &ZQLiveViewController::streamPanel() {
  // Built at the first call and kept for later ones. The host holds a plain reference to this
  // screen, so the panel must not outlive it.
  if (!panels_.streamPanel)
    panels_.streamPanel = std::make_unique<ZQLiveStreamPanel>(std::make_unique<StreamHost>(*this),
                                                              screenState_, links_);
  return *panels_.streamPanel;
}
