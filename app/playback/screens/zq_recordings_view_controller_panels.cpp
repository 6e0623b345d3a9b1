// Paging and starting the current page, the navigation and full-screen
// buttons, the landscape side panel, the tool-view toggle, the zoom slider
// and leaving the screen.
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/ui/zq_base_navigation_controller.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_screen_grid.h"
#include "app/live/zq_live_screen_play.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

void ZQRecordingsViewController::showCurrentPage(int32_t page) {
  currentPage = page;
  if (!collectionView_) return;
  const auto pixels = platform::ui::ScreenMetrics::modePixelSize();
  const bool notched = pixels && zqIsNotchedScreenPixelSize(pixels->width(), pixels->height());
  const int64_t width =
      zq_live::zqLivePageWidth(zqkit::screenSize().width(), gIsLandScreen.load(), notched);
  const QPointF pinned(static_cast<double>(page * width), 0);
  if (collectionView_->contentOffset() != pinned) collectionView_->setContentOffset(pinned);
}

void ZQRecordingsViewController::recordCurrentPageCell() {
  const Model model = playbackModel;
  if (!model) return;
  const Panes page = model->getCurrentPageCellList();
  bool anyChannel = false;
  for (const Pane &pane : page) {
    if (!pane) continue;
    pane->delegate = paneDelegate_;
    pane->hasVideoData = false;
    anyChannel = anyChannel || pane->channelInfo != nullptr;
  }
  if (anyChannel) startPlayTimer();
  // The model reports from its queues.
  model->setPlayBackCompletionBlock([this, life = lifeWeak_](const Pane &pane) {
    platform::mainQueue()->async([this, life, pane] {
      if (life.lock()) startStreamFinish(pane);
    });
  });
  model->startQueryRecordWithArray(page);
  const Pane selected = selectedPane_();
  updateMiddleTimeOfTimeView(selected ? selected->selectDate : std::nullopt);
}

void ZQRecordingsViewController::startStreamFinish(const Pane &pane) {
  if (isViewDisappear || !pane) return;
  pane->isPause = false;
  updateButtons();
  startProofreadTimer();
  startTimeLineTimer();
  if (pane == selectedPane_()) {
    updateTimeLineViewWithIsNeedClearOldList(true);
    setChoseDateView();
  }
  mobileDataToast_();
}

void ZQRecordingsViewController::onLeftNavButtonOnClick() {
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->showMenu();
  else if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->presentLeftMenuViewController();
}

void ZQRecordingsViewController::onLeftNavReturnButtonOnClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQRecordingsViewController::onRightNavButtonOnClick() {}

void ZQRecordingsViewController::onFullScreenButtonClick() {}

void ZQRecordingsViewController::cancelFullScreenButtonClicked() {}

void ZQRecordingsViewController::showView(QWidget *, bool) {}

void ZQRecordingsViewController::showLandView() {}

void ZQRecordingsViewController::showOrHiddenToolView() {}

void ZQRecordingsViewController::pinchButtonOnClick() {}

void ZQRecordingsViewController::recordViewLeave() {
  const Model model = playbackModel;
  if (model) {
    Panes panes = model->getRecordCellList();
    for (const Pane &pane : panes)
      if (pane && pane->isRecording.load()) saveRecordingChannelBean(pane);
    if (isEnterSectionVC) {
      const Pane selected = selectedPane_();
      std::erase(panes, selected);
      if (selected && selected->channelInfo) selected->channelInfo->setRecordStreamState(0);
    }
    model->favoritesCurrentCellList();
    model->stopRecordWithArray(panes);
  }
  timeToSpaceWithNewList(nullptr);
  closeTimeLineTimer();
  closePlayTimer();
  closeProofreadTimer();
  closeHideViewTimer();
  closeDragPlayTimer();
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  tool.clearAllBlock();
  tool.stopCountPlayTime();
  // A remembered group comes back by itself only when nothing else plays.
  ZQPublicUtil::storage().isResumeRemember =
      model && model->tempFavoritesChannelNum() > 0 && model->getStuffCellNum() == 0;
  closeSoundApplication();
  if (collectionView_) collectionView_->reloadData();
}
