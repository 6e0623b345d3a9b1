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
  ZQLiveFishEyePanel::Tools tools() override {
    ZQLiveViewController &s = screen_;
    ZQLiveFishEyePanel::Tools t;
    t.headView = s.layoutPanel().headView;
    t.titleLabel = s.layoutPanel().titleLabel;
    t.exitButton = s.layoutPanel().exitFishEyeModelButton;
    t.leftBarButton = s.layoutPanel().leftBarButton;
    t.rightBarButton = s.layoutPanel().rightBarButton;
    QWidget *normal[] = {s.layoutPanel().screenButton,       s.barsPanel().ptzButton,
                         s.barsPanel().collectionButton,     s.barsPanel().remenberButton,
                         s.layoutPanel().imageSettingButton, s.layoutPanel().remoteConfigButton,
                         s.layoutPanel().imageSetLabel,      s.layoutPanel().remoteCfgLabel};
    std::copy(std::begin(normal), std::end(normal), std::begin(t.normalTools));
    t.middleView = s.layoutPanel().middleView;
    t.bottomTabBar = s.barsPanel().bottomTabBar;
    t.bottomView = s.layoutPanel().bottomView;
    t.pageNumLabel = s.layoutPanel().pageNumLabel;
    t.grid = s.layoutPanel().collectionView;
    t.soundButton = s.layoutPanel().soundButton;
    t.alarmOutButton = s.barsPanel().alarmOutButton;
    t.voiceIntercomButton = s.barsPanel().voiceIntercomButton;
    t.playBackButton = s.barsPanel().playBackButton;
    t.cameraButton = s.layoutPanel().cameraButton;
    t.videoButton = s.layoutPanel().videoButton;
    t.streamButton = s.streamPanel().streamButton;
    return t;
  }
  QWidget *leftToolView() override { return screen_.layoutPanel().leftToolView(); }
  QWidget *rightToolView() override { return screen_.layoutPanel().rightToolView(); }
  bool checkLiveSelectCell() override { return screen_.gridPanel().checkLiveSelectCell(); }
  ZQLiveCollectionViewCell *selectCell() override { return screen_.gridPanel().selectCell(); }
  void switchPaneCount(uint64_t count) override {
    screen_.gridPanel().screenNumberTo1FromNumber(
        count, ZQPaneIndexPath{0, screen_.liveModel ? screen_.liveModel->getSelectIndex() : 0});
  }
  void reloadPanes() override {
    if (screen_.layoutPanel().collectionView) screen_.layoutPanel().collectionView->reloadData();
  }
  void layOutHeadBar(bool portrait) override {
    screen_.layoutPanel().setHeadViewFrameWithIsPortrait(portrait);
  }
  void layOutBottomBar(bool portrait) override {
    screen_.barsPanel().setBottomTabBarViewFrameWithIsPortrait(portrait);
  }
  void styleToolButton(bool portrait, QPushButton *button) override {
    screen_.barsPanel().setButtonFrameWithIsPortrait(portrait, button);
  }
  void layOutPaneArea(bool portrait) override {
    screen_.layoutPanel().setCollectionViewFrameWithIsPortrait(portrait);
  }
  void showCurrentPage() override {
    screen_.pagePanel().refreshPlayerViewWithCurrentPage(
        screen_.liveModel ? screen_.liveModel->getCurrentPageNum() : 0);
  }
  void slideSidePanel(QWidget *panel, bool show) override {
    screen_.gridPanel().showView(panel, show, false);
  }
  void showLoadingWhenChangeStream() override {
    screen_.streamPanel().showLoadingWhenChangeStream();
  }
  void switchSDKToStopPlayDevice(const ZQLiveFishEyePanel::Device &device,
                                 std::function<void()> complete) override {
    screen_.pagePanel().switchSDKToStopPlayDevice(device, std::move(complete));
  }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveFishEyePanel &ZQLiveViewController::fishEyePanel() {
  if (!panels_.fishEyePanel)
    panels_.fishEyePanel =
        std::make_unique<ZQLiveFishEyePanel>(std::make_unique<FishEyeHost>(*this), screenState_);
  return *panels_.fishEyePanel;
}
