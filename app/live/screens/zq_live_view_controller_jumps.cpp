// The jumps panel as the screen holds it: what the remember button, the
// remote configuration, playback and the head bar ask of the screen, and
// the factories the app installs.
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"

namespace {

class JumpsHost : public ZQLiveJumpsPanel::Host {
 public:
  JumpsHost(ZQLiveViewController &screen, std::function<void()> stopObserving)
      : screen_(screen), stopObserving_(std::move(stopObserving)) {}
  platform::ui::ViewController &screen() override { return screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  void stopObserving() override { stopObserving_(); }
  void reloadAllView() override { screen_.reloadAllView(); }

 private:
  ZQLiveViewController &screen_;
  std::function<void()> stopObserving_;
};

}  // namespace

ZQLiveJumpsPanel &ZQLiveViewController::jumpsPanel() {
  if (!panels_.jumpsPanel)
    panels_.jumpsPanel = std::make_unique<ZQLiveJumpsPanel>(
        std::make_unique<JumpsHost>(*this, [this] { noticesPanel().stopObserving(); }),
        screenState_, links_);
  return *panels_.jumpsPanel;
}

void ZQLiveViewController::setRemoteConfigPageFactory(RemoteConfigPageFactory factory) {
  ZQLiveJumpsPanel::setRemoteConfigPageFactory(std::move(factory));
}

void ZQLiveViewController::setNativeRemoteConfigOpener(NativeRemoteConfigOpener opener) {
  ZQLiveJumpsPanel::setNativeRemoteConfigOpener(std::move(opener));
}
