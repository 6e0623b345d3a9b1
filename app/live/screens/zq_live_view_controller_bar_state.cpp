// The tools' state as the screen holds it: what it asks of the screen.
#include "app/live/screens/zq_live_view_controller.h"

namespace {

class BarStateHost : public ZQLiveBarStatePanel::Host {
 public:
  explicit BarStateHost(ZQLiveViewController &screen) : screen_(screen) {}
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  ZQLiveBarStatePanel::Buttons buttons() override {
    ZQLiveViewController &s = screen_;
    ZQLiveBarStatePanel::Buttons b;
    b.camera = s.layoutPanel().cameraButton;
    b.video = s.layoutPanel().videoButton;
    b.ptz = s.barsPanel().ptzButton;
    b.collection = s.barsPanel().collectionButton;
    b.alarmOut = s.barsPanel().alarmOutButton;
    b.sound = s.layoutPanel().soundButton;
    b.voiceIntercom = s.barsPanel().voiceIntercomButton;
    b.remember = s.barsPanel().remenberButton;
    b.imageSetting = s.layoutPanel().imageSettingButton;
    b.remoteConfig = s.layoutPanel().remoteConfigButton;
    b.stream = s.streamPanel().streamButton;
    QPushButton *options[] = {s.streamPanel().streamButton1, s.streamPanel().streamButton2,
                              s.streamPanel().streamButton3, s.streamPanel().streamButton4};
    std::copy(std::begin(options), std::end(options), std::begin(b.streamOptions));
    b.grid = s.layoutPanel().collectionView;
    return b;
  }
  bool checkHasLiveCell() override { return screen_.pagePanel().checkHasLiveCell(); }
  std::shared_ptr<ZQChannelInfoBean> keptVoiceChannel() override {
    return screen_.entriesPanel().voiceChannel;
  }
  void updateVoiceIntercomIconWithCellBean(const ZQLiveBarStatePanel::Cell &cell) override {
    screen_.gridPanel().updateVoiceIntercomIconWithCellBean(cell);
  }
  void startHideBottomTabBarTimer() override { screen_.barsPanel().startHideBottomTabBarTimer(); }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveBarStatePanel &ZQLiveViewController::barStatePanel() {
  if (!panels_.barStatePanel)
    panels_.barStatePanel =
        std::make_unique<ZQLiveBarStatePanel>(std::make_unique<BarStateHost>(*this), screenState_);
  return *panels_.barStatePanel;
}
