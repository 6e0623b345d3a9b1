// Fisheye mode's panel as the screen holds it: what the panel asks of the
// screen, and the pane views' calls the screen passes on to it.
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
    t.headView = s.headView;
    t.titleLabel = s.titleLabel;
    t.exitButton = s.exitFishEyeModelButton;
    t.leftBarButton = s.leftBarButton;
    t.rightBarButton = s.rightBarButton;
    QWidget *normal[] = {s.screenButton,   s.ptzButton,          s.collectionButton,
                         s.remenberButton, s.imageSettingButton, s.remoteConfigButton,
                         s.imageSetLabel,  s.remoteCfgLabel};
    std::copy(std::begin(normal), std::end(normal), std::begin(t.normalTools));
    t.middleView = s.middleView;
    t.bottomTabBar = s.bottomTabBar;
    t.bottomView = s.bottomView;
    t.pageNumLabel = s.pageNumLabel;
    t.grid = s.collectionView;
    t.soundButton = s.soundButton;
    t.alarmOutButton = s.alarmOutButton;
    t.voiceIntercomButton = s.voiceIntercomButton;
    t.playBackButton = s.playBackButton;
    t.cameraButton = s.cameraButton;
    t.videoButton = s.videoButton;
    t.streamButton = s.streamPanel().streamButton;
    return t;
  }
  QWidget *leftToolView() override { return screen_.leftToolView(); }
  QWidget *rightToolView() override { return screen_.rightToolView(); }
  bool checkLiveSelectCell() override { return screen_.checkLiveSelectCell(); }
  ZQLiveCollectionViewCell *selectCell() override { return screen_.selectCell(); }
  uint64_t paneCount() override { return screen_.screenNumbersState; }
  uint64_t paneCountToGoBackTo() override { return screen_.oldNumberState; }
  void switchPaneCount(uint64_t count) override {
    screen_.screenNumberTo1FromNumber(
        count, ZQPaneIndexPath{0, screen_.liveModel ? screen_.liveModel->getSelectIndex() : 0});
  }
  void reloadPanes() override {
    if (screen_.collectionView) screen_.collectionView->reloadData();
  }
  void updateBarStatus() override { screen_.barStatePanel().updateBarStatus(); }
  void layOutHeadBar(bool portrait) override { screen_.setHeadViewFrameWithIsPortrait(portrait); }
  void layOutBottomBar(bool portrait) override {
    screen_.barsPanel().setBottomTabBarViewFrameWithIsPortrait(portrait);
  }
  void styleToolButton(bool portrait, QPushButton *button) override {
    screen_.barsPanel().setButtonFrameWithIsPortrait(portrait, button);
  }
  void layOutPaneArea(bool portrait) override {
    screen_.setCollectionViewFrameWithIsPortrait(portrait);
  }
  void showCurrentPage() override {
    screen_.refreshPlayerViewWithCurrentPage(
        screen_.liveModel ? screen_.liveModel->getCurrentPageNum() : 0);
  }
  void slideSidePanel(QWidget *panel, bool show) override { screen_.showView(panel, show, false); }
  void showLoadingWhenChangeStream() override {
    screen_.streamPanel().showLoadingWhenChangeStream();
  }
  void switchSDKToStopPlayDevice(const ZQLiveFishEyePanel::Device &device,
                                 std::function<void()> complete) override {
    screen_.switchSDKToStopPlayDevice(device, std::move(complete));
  }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveFishEyePanel &ZQLiveViewController::fishEyePanel() {
  if (!fishEyePanel_)
    fishEyePanel_ = std::make_unique<ZQLiveFishEyePanel>(std::make_unique<FishEyeHost>(*this));
  return *fishEyePanel_;
}

void ZQLiveViewController::onEnterFishEyeModelButtonClick(QPushButton *) {
  fishEyePanel().onEnterFishEyeModelButtonClick();
}

void ZQLiveViewController::startPanGestureMove(QPointF point) {
  fishEyePanel().startPanGestureMove(point);
}

void ZQLiveViewController::didPanGestureMoveOffset(QPointF point) {
  fishEyePanel().didPanGestureMoveOffset(point);
}

void ZQLiveViewController::endPanGestureMove(QPointF point) {
  fishEyePanel().endPanGestureMove(point);
}
