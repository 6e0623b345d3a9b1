// The segment playing screen's loading (the search is
// zq_section_records_panel.h's), and what it does when it appears, leaves,
// goes to the background, comes back and rotates.
//
// Device calls run on the global queue (they block while the device
// answers); what follows them on views and timers goes to the main queue
// while the screen lives.
#include <QLabel>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_post_helpers.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/kit/screens/zq_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"

namespace {

using Screen = ZQSectionRecordPlayingViewController;

// The Chinese sentence is itself the key searchText looks up, so changing a character here changes
// which translation is found.
constexpr const char *kSearchMobileDataToast = "您正在使用数据流量，可能产生额外费用。";

// On the main thread at once, else queued there while the screen lives.
void searchOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  // On the main thread the work runs before this returns and the life token is not looked at, so
  // there the caller must know that the screen exists.
  if (platform::mainQueue()->isMainThread()) {
    work();
    return;
  }
  // The token is held weakly, so a queued block does not keep the screen alive. It is checked when
  // the block runs, not when it is queued.
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// `work` on the default global queue, then `then` on the main queue while
// the screen lives.
void searchOnGlobal(const std::weak_ptr<int> &life, std::function<void()> work,
                    std::function<void()> then = {}) {
  // The work runs even if the screen has gone by then, so it must hold its own shared pointers and
  // not touch the screen. Just the second step is tied to the screen's life and may use it.
  platform::DispatchQueue::global()->async([life, work = std::move(work), then = std::move(then)] {
    work();
    if (then)
      platform::mainQueue()->async([life, then] {
        if (life.lock()) then();
      });
  });
}

// These drive views, so call this on the main thread, as both callers do.
void searchStopTimers(Screen &s) {
  s.drive().stopTimers();
  s.render().stopPlay();
  s.fullScreen().stopHideViewTimer();
}

std::string searchText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

// ----------------------------------------------------------------- loading

void ZQSectionRecordPlayingViewController::loadData() {
  ZQBaseHomeViewController::loadData();
  records_->load();
}

// -------------------------------------------------------------- life cycle

void ZQSectionRecordPlayingViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  // Full screen is dropped before a layout is chosen, because the frame methods read that flag.
  zqSetLiveFullScreen(false);
  platform::Application::shared().setIdleTimerDisabled(true);
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(window());
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    // The flag is set ahead of the layout, since the toast's place and the stream button's
    // pictures read it and not the argument they are given. An orientation that is neither
    // landscape nor portrait keeps the present frames.
    gIsLandScreen = true;
    fullScreen_->statusBarHidden = true;
    layout_->setLandFrame();
    views_->collectionView->reloadData();
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    gIsLandScreen = false;
    layout_->setFrame();
    views_->collectionView->reloadData();
  }
  layout_->laidOutOrientation_ = orientation;
  const Pane pane = recordCellBean;
  if (!QMTKNetworkUtil::isConnected()) {
    showNoNetworkAlertView();
    if (pane) {
      pane->isSectionEnable = false;
      pane->isSectionPlaying = false;
    }
  }
  ZQAppStorage &store = ZQPublicUtil::storage();
  // The flag is stored before the toast is shown, so the notice does not come back at each
  // appearance while the stored value stays set.
  if (QMTKNetworkUtil::isShowAlertIfNotWifi() && recordModel &&
      recordModel->getStuffCellNum() > 0 && !store.isAgreePlayIn3G) {
    store.isAgreePlayIn3G = true;
    QMTKToast::showWithText(searchText(kSearchMobileDataToast));
  }

  const Model model = recordModel;
  // The values are copied here on the main thread because the work below runs on another one. The
  // shared pointers keep the model, pane and channel alive even if the screen closes meanwhile.
  // Without playDataBean the start time is all zeros.
  if (pane && pane->channelInfo && model) {
    const Channel channel = pane->channelInfo;
    const bool resume = controls_->isPausePlaying;
    const tagVEXTALTime start = playDataBean ? playDataBean->sectionStartTime : tagVEXTALTime{};
    searchOnGlobal(
        lifeWeak_,
        [model, pane, channel, resume, start] {
          if (resume) {
            // Back from the local files: the stream paused when the screen left.
            model->playbackControl_Resume(channel);
            model->playbackControl_SetSpeed(channel, pane->currentSpeed.load());
            pane->isSectionPlaying = true;
            return;
          }
          // The pane is marked as playing just when the seek succeeds. The speed is sent in either
          // case, after a delay.
          if (model->playbackControl_SetProgress(channel, start)) {
            pane->isSectionPlaying = true;
            pane->isSectionEnable = true;
          }
          zqpost::postDelayBackgroundThread(
              [model, pane, channel] {
                // The speed is read when the delayed block runs, so a change made during the wait
                // is the one that is sent.
                model->playbackControl_SetSpeed(channel, pane->currentSpeed.load());
              },
              1.0f);
        },
        [this] {
          // This runs after the device calls have returned, so the timers and the bar status see
          // the flags set above. It does not depend on the seek having succeeded.
          render_->startPlay();
          drive_->startTimeLineTimer();
          drive_->startProofread();
          drive_->updateTimeLineView();
          controls_->updateBarStatus();
        });
  }

  // Emptying the list first means two appearances in a row leave one set of observers in it, not
  // two.
  shownObservers_.clear();
  auto observe = [this](const char *name, std::function<void(const platform::Notification &)> h) {
    shownObservers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [life = lifeWeak_, h](const platform::Notification &n) {
          // A notification may be posted from any thread. The handlers touch views through a plain
          // this pointer, so they are brought to the main thread here.
          searchOnMain(life, [h, n] { h(n); });
        }));
  };
  observe(platform::Application::kDidEnterBackgroundNotification,
          [this](const platform::Notification &n) { enterBackgroundForRecord(n); });
  observe(platform::Application::kWillEnterForegroundNotification,
          [this](const platform::Notification &n) { enterForegroundForRecord(n); });
  observe(zqnotice::kCapturePictureSuccess,
          [this](const platform::Notification &n) { pictures_->capturePicture(&n); });
  observe(zqnotice::kJumpToFileManager,
          [this](const platform::Notification &) { controls_->jumpToFileManager(); });
}

void ZQSectionRecordPlayingViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  zqSetLiveFullScreen(false);
  platform::Application::shared().setIdleTimerDisabled(false);
  fullScreen_->statusBarHidden = false;
  const Pane pane = recordCellBean;
  // A running recording is saved before the pause or stop is queued, while the stream is still
  // there.
  if (pane && pane->isRecording.load()) pictures_->saveRecordingChannelBean(pane);
  const Model model = recordModel;
  if (pane && model) {
    // Both flags are read now, as they could change before the queued work runs. If both are set,
    // the pause goes out before the stop; if neither is, the work does nothing and the timers
    // still stop afterwards.
    const bool pause = controls_->isPausePlaying, stop = controls_->isStopStream;
    searchOnGlobal(
        lifeWeak_,
        [model, pane, pause, stop] {
          if (pause && pane->channelInfo) model->playbackControl_Pause(pane->channelInfo);
          if (stop) model->stopPlayWithRecordCellBean(pane);
        },
        [this] {
          searchStopTimers(*this);
          controls_->updateBarStatus();
        });
  }
  shownObservers_.clear();
}

void ZQSectionRecordPlayingViewController::enterBackgroundForRecord(
    const platform::Notification &) {
  const Pane pane = recordCellBean;
  if (pane && pane->isRecording.load()) pictures_->saveRecordingChannelBean(pane);
  // Here the timers stop at once, before the device call, unlike on leaving the screen, where they
  // stop after it. The stream is stopped whatever the pause and stop flags say.
  searchStopTimers(*this);
  if (pane && recordModel) {
    const Model model = recordModel;
    searchOnGlobal(
        lifeWeak_, [model, pane] { model->stopPlayWithRecordCellBean(pane); },
        [this] { controls_->updateBarStatus(); });
  }
  sound_->closeSound();
  views_->collectionView->reloadData();
}

void ZQSectionRecordPlayingViewController::enterForegroundForRecord(
    const platform::Notification &) {
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model) return;
  // Set before the start: the model calls it as the pane starts playing.
  model->setPlayBackCompletionBlock([life = lifeWeak_, this](const Pane &) {
    // The model may call this from a worker thread, so everything inside is moved to the main
    // queue, where the life check comes before any member is touched.
    platform::mainQueue()->async([life, this] {
      if (!life.lock()) return;
      // The render and time-line timers start just while the device is logged in. The bar status
      // is refreshed either way, so the buttons show a failed start too.
      if (deviceInfoBean && deviceInfoBean->isDeviceSDKLoggedIn()) {
        render_->startPlay();
        drive_->startTimeLineTimer();
        drive_->startProofread();
        drive_->updateTimeLineView();
      }
      controls_->updateBarStatus();
    });
  });
  // The moment under the red line is read on the main thread before the work is queued, and
  // playing picks up from there. The pane gets it in both forms, as a time struct and as a date,
  // before the start is called.
  const Date at = drive_->redLineDate;
  platform::DispatchQueue::global()->async([model, pane, at] {
    pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(at);
    pane->selectDate = at;
    model->startPlayWithRecordCellBean(pane);
  });
}

// ---------------------------------------------------------------- rotation

unsigned ZQSectionRecordPlayingViewController::supportedInterfaceOrientations() const {
  return platform::ui::kMaskAllButUpsideDown;
}

bool ZQSectionRecordPlayingViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *) {
  // The back swipe is refused in every state of the screen, so it cannot interrupt a sideways
  // drag.
  return false;
}

void ZQSectionRecordPlayingViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  // A layout pass can come before the view is loaded, when there is nothing to turn yet. The
  // orientation passed on is the one viewWillAppear recorded after its own layout.
  if (isViewLoaded())
    zq_live_orientation::turnByWindowShape(*layout_, layout_->laidOutOrientation_);
}
