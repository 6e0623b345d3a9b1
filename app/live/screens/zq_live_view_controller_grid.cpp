// The screen's side of the pane grid: the grid panel's host, and the pane
// views' requests, each handed to the panel it is for.
#include "app/live/screens/zq_live_view_controller.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/live/zq_live_model.h"
#include "app/panes/screens/zq_live_pane_grid.h"

namespace {

// Who the pane views report to: the taps, counts and drags are the grid's,
// the focus is the tools' state's, the drawing request the render panel's,
// the full-screen button the bars', the fisheye button and the pans
// fisheye mode's.
class PaneRequests : public ZQLiveCollectionViewCellDelegate {
 public:
  // The panels are asked for through the screen at each request and not kept here. The screen is
  // held by reference, so it must outlive this object.
  explicit PaneRequests(ZQLiveViewController &screen) : screen_(screen) {}
  void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) override {
    screen_.gridPanel().didSelectedCellWithIndexPath(indexPath);
  }
  // The path is dropped: listeners hear that the focus moved, not to which pane.
  void didBecomeFocusedWithIndexPath(ZQPaneIndexPath) override {
    screen_.screenState().tellPanesChanged(zq_live::ZQLiveStateChange::PaneFocus);
  }
  void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) override {
    screen_.gridPanel().screenNumberTo1FromNumber(number, indexPath);
  }
  void updateLiveScreenYUVData() override { screen_.renderPanel().updateLiveScreenYUVData(); }
  void willDragCellWithGestureRecognizer(QPointF position) override {
    screen_.gridPanel().willDragCellWithGestureRecognizer(position);
  }
  void startDragCellWithGestureRecognizer(QPointF position) override {
    screen_.gridPanel().startDragCellWithGestureRecognizer(position);
  }
  void didDragCellWithGestureRecognizer(QPointF position) override {
    screen_.gridPanel().didDragCellWithGestureRecognizer(position);
  }
  void cancelledDragCellWithGestureRecognizer(QPointF position) override {
    screen_.gridPanel().cancelledDragCellWithGestureRecognizer(position);
  }
  void refreshCellWithIndexPath(ZQPaneIndexPath indexPath) override {
    screen_.gridPanel().refreshCellWithIndexPath(indexPath);
  }
  void addButtonClickedWithIndexPath(ZQPaneIndexPath indexPath) override {
    screen_.gridPanel().addButtonClickedWithIndexPath(indexPath);
  }
  void fullScreenModel() override { screen_.barsPanel().fullScreenModel(); }
  // The button is dropped, as the fisheye panel's method takes no argument.
  void onEnterFishEyeModelButtonClick(QPushButton *) override {
    screen_.fishEyePanel().onEnterFishEyeModelButtonClick();
  }
  void startPanGestureMove(QPointF point) override {
    screen_.fishEyePanel().startPanGestureMove(point);
  }
  void didPanGestureMoveOffset(QPointF point) override {
    screen_.fishEyePanel().didPanGestureMoveOffset(point);
  }
  void endPanGestureMove(QPointF point) override {
    screen_.fishEyePanel().endPanGestureMove(point);
  }

 private:
  ZQLiveViewController &screen_;
};

// What the grid panel knows of the screen goes through this host, which gridPanel() builds around
// the controller and hands to the panel.
class PaneGridHost : public ZQLivePaneGridPanel::Host {
 public:
  explicit PaneGridHost(ZQLiveViewController &screen) : screen_(screen) {}
  platform::ui::ViewController &screen() override { return screen_; }
  // Points into this host, so the delegate is good for as long as the host lives and no longer.
  ZQLiveCollectionViewCellDelegate *paneDelegate() override { return &requests_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  // Collected afresh at each call, so the caller gets the views as they stand now. fishEyeView
  // keeps its initial value unless a fisheye view already exists.
  ZQLivePaneGridPanel::Views views() override {
    ZQLivePaneGridPanel::Views v;
    v.grid = screen_.layoutPanel().collectionView;
    v.screenButton = screen_.layoutPanel().screenButton;
    v.pageNumLabel = screen_.layoutPanel().pageNumLabel;
    v.headView = screen_.layoutPanel().headView;
    v.fullScreenButton = screen_.layoutPanel().fullScreenButton;
    v.fishEyeModelButton = screen_.layoutPanel().fishEyeModelButton;
    v.collectionButton = screen_.barsPanel().collectionButton;
    v.imageSettingButton = screen_.layoutPanel().imageSettingButton;
    v.streamView = screen_.streamPanel().streamView;
    // Asked for, the fisheye panel would be made: only one already there counts.
    const std::unique_ptr<ZQLiveFishEyePanel> &fishEye = screen_.panels_.fishEyePanel;
    // The null test has to come first: until the fisheye panel is made there is nothing to ask.
    if (fishEye && fishEye->hasFishEyeView()) v.fishEyeView = fishEye->fishEyeView();
    return v;
  }
  // Hands out the screen's own mutex, not a second one, so the grid and the screen lock against
  // each other. Being recursive, it can be locked again by the thread that holds it.
  std::recursive_mutex &paneCountLock() override { return screen_.screenSwitchLock; }
  bool turnedBefore() override { return screen_.isNeedLoadInterfaceOrientation; }
  void reloadAllView() override { screen_.reloadAllView(); }

 private:
  ZQLiveViewController &screen_;
  // Built from screen_, so it must stay declared below it: members are initialised in the order of
  // their declaration.
  PaneRequests requests_{screen_};
};

}  // namespace

// Makes the panel at the first call and returns that same one afterwards. panels_.gridPanel stays
// null until the panel's constructor returns, so nothing that constructor calls may come back
// through gridPanel(), or it would start a second panel.
ZQLivePaneGridPanel &ZQLiveViewController::gridPanel() {
  if (!panels_.gridPanel)
    panels_.gridPanel = std::make_unique<ZQLivePaneGridPanel>(std::make_unique<PaneGridHost>(*this),
                                                              screenState_, links_);
  return *panels_.gridPanel;
}

void ZQLiveViewController::onScreenCountButtonClick(uint64_t count) {
  gridPanel().onScreenCountButtonClick(count);
}
