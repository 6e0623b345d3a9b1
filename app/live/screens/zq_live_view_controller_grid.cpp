// The screen's side of the pane grid: the grid panel's host, the pane
// views' requests handed on to it, the pane area's frame, the selection
// checks the tools call first, and the panes' talk marks.
#include <cmath>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_live_screen_grid.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/screen_metrics.h"

namespace {

std::string screenGridText(const char *key) { return platform::Localizer::localizedString(key); }

class PaneGridHost : public ZQLivePaneGridPanel::Host {
 public:
  explicit PaneGridHost(ZQLiveViewController &screen) : screen_(screen) {}
  platform::ui::ViewController &screen() override { return screen_; }
  ZQLiveCollectionViewCellDelegate *paneDelegate() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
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
    const std::unique_ptr<ZQLiveFishEyePanel> &fishEye = screen_.fishEyePanel_;
    if (fishEye && fishEye->hasFishEyeView()) v.fishEyeView = fishEye->fishEyeView();
    return v;
  }
  uint64_t &paneCount() override { return screen_.screenNumbersState; }
  uint64_t &previousPaneCount() override { return screen_.oldNumberState; }
  int32_t &playStyle() override { return screen_.playStyle; }
  std::recursive_mutex &paneCountLock() override { return screen_.screenSwitchLock; }
  bool turnedBefore() override { return screen_.isNeedLoadInterfaceOrientation; }
  ZQLiveRemindPanel &remindPanel() override { return screen_.remindPanel(); }
  bool imageSettingShown() override {
    return screen_.imageSettingPanel_ && screen_.imageSettingPanel_->imageSettingShown();
  }
  bool ptzDirectionShown() override { return screen_.ptzPanel().isShowPTZDirectionView(); }
  void closeSound() override { screen_.soundPanel().closeSoundApplicationWillEnterForeground(); }
  void updateBarStatus() override { screen_.barStatePanel().updateBarStatus(); }
  void updateStreamAndBottomBarStatus() override {
    screen_.barStatePanel().updateStreamAndBottomBarStatus();
  }
  void updateRemberButtonStatus() override { screen_.barStatePanel().updateRemberButtonStatus(); }
  void updatePlayerViewWithLiveCell(const ZQLivePaneGridPanel::Cell &cell,
                                    ZQLiveCollectionViewCell *view) override {
    screen_.renderPanel().updatePlayerViewWithLiveCell(cell, view);
  }
  void updateVoiceIntercomIconWithCellBean(const ZQLivePaneGridPanel::Cell &cell) override {
    screen_.updateVoiceIntercomIconWithCellBean(cell);
  }
  void stopVideoAndAudio() override { screen_.stopVideoAndAudio(); }
  void reloadAllView() override { screen_.reloadAllView(); }
  void refreshPlayerViewWithCurrentPage(int64_t page) override {
    screen_.refreshPlayerViewWithCurrentPage(page);
  }
  void layOutPaneArea(bool portrait) override {
    screen_.layoutPanel().setCollectionViewFrameWithIsPortrait(portrait);
  }
  void cancelFullScreen() override { screen_.barsPanel().cancelFullScreenButtonClicked(); }
  void showBars() override { screen_.barsPanel().showAction(); }
  void hideBars() override { screen_.barsPanel().hideAction(); }
  void startHideBottomTabBarTimer() override { screen_.barsPanel().startHideBottomTabBarTimer(); }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLivePaneGridPanel &ZQLiveViewController::gridPanel() {
  if (!gridPanel_)
    gridPanel_ = std::make_unique<ZQLivePaneGridPanel>(std::make_unique<PaneGridHost>(*this));
  return *gridPanel_;
}

// --- the pane views' requests -------------------------------------------------

void ZQLiveViewController::didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) {
  gridPanel().didSelectedCellWithIndexPath(indexPath);
}

void ZQLiveViewController::didBecomeFocusedWithIndexPath(ZQPaneIndexPath) {
  barStatePanel().updateStreamAndBottomBarStatus();
}

void ZQLiveViewController::screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) {
  gridPanel().screenNumberTo1FromNumber(number, indexPath);
}

void ZQLiveViewController::addButtonClickedWithIndexPath(ZQPaneIndexPath indexPath) {
  gridPanel().addButtonClickedWithIndexPath(indexPath);
}

void ZQLiveViewController::refreshCellWithIndexPath(ZQPaneIndexPath indexPath) {
  gridPanel().refreshCellWithIndexPath(indexPath);
}

void ZQLiveViewController::onScreenCountButtonClick(uint64_t count) {
  gridPanel().onScreenCountButtonClick(count);
}

void ZQLiveViewController::willDragCellWithGestureRecognizer(QPointF position) {
  gridPanel().willDragCellWithGestureRecognizer(position);
}

void ZQLiveViewController::startDragCellWithGestureRecognizer(QPointF position) {
  gridPanel().startDragCellWithGestureRecognizer(position);
}

void ZQLiveViewController::didDragCellWithGestureRecognizer(QPointF position) {
  gridPanel().didDragCellWithGestureRecognizer(position);
}

void ZQLiveViewController::cancelledDragCellWithGestureRecognizer(QPointF position) {
  gridPanel().cancelledDragCellWithGestureRecognizer(position);
}

void ZQLiveViewController::showView(QWidget *view, bool show, bool isAuto) {
  gridPanel().showView(view, show, isAuto);
}

// --- the selection checks ---------------------------------------------------------

ZQLiveCollectionViewCell *ZQLiveViewController::selectCell() const {
  // Asked for, the layout panel would be made: only one already there counts.
  ZQLivePaneGrid *grid = layoutPanel_ ? layoutPanel_->collectionView : nullptr;
  if (!liveModel || !grid) return nullptr;
  return grid->cellForItem(liveModel->getSelectIndex());
}

bool ZQLiveViewController::checkSelectCellEmpty() {
  const Cell selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  if (selected && selected->cellStatus.load() == 1) return false;
  QMTKToast::showWarnWithText(screenGridText("请选中通道"));
  return true;
}

bool ZQLiveViewController::checkLiveSelectCell() {
  if (checkSelectCellEmpty()) return false;
  const ZQLiveCollectionViewCell *cell = selectCell();
  if (cell && cell->coverView->isHidden() && cell->coverView3->isHidden()) return true;
  QMTKToast::showWarnWithText(screenGridText("正在加载中，请稍后"));
  return false;
}

// ------------------------------------------------------------ talk marks

void ZQLiveViewController::updateVoiceIntercomIconWithCellBean(const Cell &cell) {
  if (!cell) return;
  onMainQueue_([this, cell] {
    if (ZQLiveCollectionViewCell *view = getCellForInfoBean(cell)) view->updateRightMarkStatus();
  });
}

// The pane showing that very record, among those on screen.
ZQLiveCollectionViewCell *ZQLiveViewController::getCellForInfoBean(const Cell &cell) {
  if (!layoutPanel().collectionView) return nullptr;
  for (ZQLiveCollectionViewCell *view : layoutPanel().collectionView->visibleCells())
    if (view->liveCellBean() == cell) return view;
  return nullptr;
}
