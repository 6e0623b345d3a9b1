// The play-time limit's alerts as the live screen answers them, and the
// launch advertisement's jump to a web page.
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_play_time_alert_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_spine.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

void ZQLiveViewController::initPlayTimeCount() {
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  // The tool outlives the screen: its blocks reach the screen only while
  // it is there.
  const std::weak_ptr<int> life = life_;
  tool.showAlert = [this, life](const std::shared_ptr<ZQPlayTimeAlert> &warning) {
    if (life.lock()) presentPlayTimeAlert_(warning);
  };
  tool.closeBlock = [this, life](const std::shared_ptr<ZQPlayTimeAlert> &paused) {
    if (!life.lock()) return;
    presentPlayTimeAlert_(paused);
    const std::shared_ptr<zq_live::ZQLiveModel> model = liveModel;
    platform::DispatchQueue::global()->async([this, life, model] {
      if (model) {
        model->liveCellLongTimeNoTouch(true);
        for (const Cell &cell : model->getCurrentPageCellList()) cell->isPlayAudio = false;
        model->stopCurrentPageCell();
      }
      platform::mainQueue()->async([this, life] {
        if (!life.lock()) return;
        updateBarStatus();
        barStatePanel().emptyStateVoiceIntercomImage();
        if (collectionView) collectionView->reloadData();
      });
    });
  };
  tool.resumeBlock = [this, life] {
    if (!life.lock()) return;
    setNoticeAlertHidden_(false);
    ZQPlayTimeAlertTool::shareInstance().resetTime();
    if (liveModel) liveModel->liveCellLongTimeNoTouch(false);
    APP_LOG_INFO("Play resumes after the pause for no activity");
    playCurrentPage();
  };
  const auto noticeBack = [this, life] {
    if (life.lock()) setNoticeAlertHidden_(false);
  };
  tool.confirmBlock = noticeBack;
  tool.cancelBlock = noticeBack;
  // Nothing from an earlier screen or visit stays up.
  tool.dismissAlertController();
}

void ZQLiveViewController::presentPlayTimeAlert_(const std::shared_ptr<ZQPlayTimeAlert> &alert) {
  if (!alert) return;
  if (presentedViewController()) dismissViewControllerAnimated(true);
  setNoticeAlertHidden_(true);
  presentViewController(new ZQPlayTimeAlertController(alert), true);
}

void ZQLiveViewController::setNoticeAlertHidden_(bool hidden) {
  if (isNoticeCheck && alert) alert->setVisible(!hidden);
}

void ZQLiveViewController::advertisementJumpWebView() {
  ZQADView *advertisement = ZQADView::launchADView();
  if (!advertisement) return;
  const std::weak_ptr<int> life = life_;
  advertisement->clickImg = [this, life](const std::string &url, const std::string &title) {
    if (!life.lock()) return;
    // The address comes from the advertisement service: only a page over
    // https is opened.
    if (!zq_live::zqLiveOpensAdvertisementAddress(url)) {
      APP_LOG_INFO("Advertisement page not opened: its address is not https");
      return;
    }
    platform::ui::ViewController *page =
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQWebViewController");
    if (!page) return;
    page->setProperty("urlStr", QString::fromStdString(url));
    page->setProperty("titleStr", QString::fromStdString(title));
    if (platform::ui::NavigationController *nav = navigationController()) {
      nav->pushViewController(page, false);
    } else {
      delete page;
    }
  };
}
