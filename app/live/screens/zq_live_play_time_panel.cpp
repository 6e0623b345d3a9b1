// The play-time limit's alerts as the live screen answers them, and the
// launch advertisement's jump to a web page.
#include "app/live/screens/zq_live_play_time_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"

#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_shell.h"
#include "app/panes/screens/zq_play_time_alert_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_spine.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

// The links are kept by reference, so they must outlive the panel; the host is owned.
ZQLivePlayTimePanel::ZQLivePlayTimePanel(std::unique_ptr<Host> host, const ZQLivePanelLinks &links)
    : host_(std::move(host)), links_(links) {}

void ZQLivePlayTimePanel::showPageStopped_() {
  links_.barState->updateBarStatus();
  links_.barState->emptyStateVoiceIntercomImage();
  links_.grid->reloadPanes();
}

// The tool is shared, so these blocks replace those of an earlier screen. Each captures a weak
// copy of life_ and tests it before touching the panel, since the tool may call after the panel is
// destroyed.
void ZQLivePlayTimePanel::initPlayTimeCount() {
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  const std::weak_ptr<int> life = life_;
  tool.showAlert = [this, life](const std::shared_ptr<ZQPlayTimeAlert> &warning) {
    if (life.lock()) presentPlayTimeAlert_(warning);
  };
  tool.closeBlock = [this, life](const std::shared_ptr<ZQPlayTimeAlert> &paused) {
    if (!life.lock()) return;
    presentPlayTimeAlert_(paused);
    // The model is fetched here, on the main thread, because host_ may be gone by the time the
    // queued work runs. The shared pointer keeps the model alive until the page is stopped.
    const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
    platform::DispatchQueue::global()->async([this, life, model] {
      if (model) {
        model->liveCellLongTimeNoTouch(true);
        // The sound flags are cleared before the stop, so no cell of the page stays marked as
        // playing audio.
        for (const std::shared_ptr<ZQLiveCellBean> &cell : model->getCurrentPageCellList())
          cell->isPlayAudio = false;
        model->stopCurrentPageCell();
      }
      // Back to the main queue for the views. The panel lives and dies on that thread, so the life
      // check cannot go stale between the test and the call.
      platform::mainQueue()->async([this, life] {
        if (life.lock()) showPageStopped_();
      });
    });
  };
  tool.resumeBlock = [this, life] {
    if (!life.lock()) return;
    setNoticeAlertHidden(false);
    // The count starts afresh before the page plays again.
    ZQPlayTimeAlertTool::shareInstance().resetTime();
    if (const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel())
      model->liveCellLongTimeNoTouch(false);
    APP_LOG_INFO("Play resumes after the pause for no activity");
    links_.page->playCurrentPage();
  };
  // Confirm and cancel need the same thing of the screen: the notice put aside for the alert comes
  // back.
  const auto noticeBack = [this, life] {
    if (life.lock()) setNoticeAlertHidden(false);
  };
  tool.confirmBlock = noticeBack;
  tool.cancelBlock = noticeBack;
  // Nothing from an earlier screen or visit stays up.
  tool.dismissAlertController();
}

void ZQLivePlayTimePanel::presentPlayTimeAlert_(const std::shared_ptr<ZQPlayTimeAlert> &alert) {
  if (!alert) return;
  platform::ui::ViewController &screen = host_->screen();
  // Whatever is presented makes room first, for instance a warning still up when the pause
  // arrives.
  if (screen.presentedViewController()) screen.dismissViewControllerAnimated(true);
  setNoticeAlertHidden(true);
  screen.presentViewController(new ZQPlayTimeAlertController(alert), true);
}

void ZQLivePlayTimePanel::setNoticeAlertHidden(bool hidden) {
  if (QWidget *notice = links_.launch->pendingNotice()) notice->setVisible(!hidden);
}

void ZQLivePlayTimePanel::advertisementJumpWebView() {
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
    platform::ui::ViewController *page = ZQOpen(ZQWebViewInput{url, title});
    // The page belongs to this block until it is pushed. Without a navigation controller nobody
    // would take it, so it is deleted below.
    if (!page) return;
    if (platform::ui::NavigationController *nav = host_->screen().navigationController()) {
      nav->pushViewController(page, false);
    } else {
      delete page;
    }
  };
}
