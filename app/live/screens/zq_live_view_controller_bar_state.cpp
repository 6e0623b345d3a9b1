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
    b.camera = s.cameraButton;
    b.video = s.videoButton;
    b.ptz = s.ptzButton;
    b.collection = s.collectionButton;
    b.alarmOut = s.alarmOutButton;
    b.sound = s.soundButton;
    b.voiceIntercom = s.voiceIntercomButton;
    b.remember = s.remenberButton;
    b.imageSetting = s.imageSettingButton;
    b.remoteConfig = s.remoteConfigButton;
    b.stream = s.streamPanel().streamButton;
    QPushButton *options[] = {s.streamPanel().streamButton1, s.streamPanel().streamButton2,
                              s.streamPanel().streamButton3, s.streamPanel().streamButton4};
    std::copy(std::begin(options), std::end(options), std::begin(b.streamOptions));
    b.grid = s.collectionView;
    return b;
  }
  bool checkHasLiveCell() override { return screen_.checkHasLiveCell(); }
  int32_t playStyle() override { return screen_.playStyle; }
  std::shared_ptr<ZQChannelInfoBean> keptVoiceChannel() override { return screen_.voiceChannel; }
  void updateVoiceIntercomIconWithCellBean(const ZQLiveBarStatePanel::Cell &cell) override {
    screen_.updateVoiceIntercomIconWithCellBean(cell);
  }
  void startHideBottomTabBarTimer() override { screen_.barsPanel().startHideBottomTabBarTimer(); }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveBarStatePanel &ZQLiveViewController::barStatePanel() {
  if (!barStatePanel_)
    barStatePanel_ = std::make_unique<ZQLiveBarStatePanel>(std::make_unique<BarStateHost>(*this));
  return *barStatePanel_;
}
