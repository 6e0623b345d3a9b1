// The segment playing screen's time on screen: what it does as it
// appears and leaves, goes to the background and comes back, and the
// notices it observes while shown.
//
// Device calls run on the global queue (they block while the device
// answers); what follows them on views and timers goes to the main queue
// while the panel lives.
#include "app/playback/segments/zq_section_life_cycle_panel.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_post_helpers.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/segments/zq_section_playing_orientation.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Life = ZQSectionLifeCyclePanel;
using Pane = ZQSectionLifeCycleHost::Pane;
using Model = ZQSectionLifeCycleHost::Model;

constexpr const char *kLifeMobileDataToast = "您正在使用数据流量，可能产生额外费用。";

// On the main thread at once, else queued there while the panel lives.
void lifeOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  if (platform::mainQueue()->isMainThread()) {
    work();
    return;
  }
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// `work` on the default global queue, then `then` on the main queue while
// the panel lives.
void lifeOnGlobal(const std::weak_ptr<int> &life, std::function<void()> work,
                  std::function<void()> then = {}) {
  platform::DispatchQueue::global()->async([life, work = std::move(work), then = std::move(then)] {
    work();
    if (then)
      platform::mainQueue()->async([life, then] {
        if (life.lock()) then();
      });
  });
}

std::string lifeText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

Life::ZQSectionLifeCyclePanel(QObject *parent, ZQSectionLifeCycleHost &host)
    : QObject(parent), host_(host) {}

Life::~ZQSectionLifeCyclePanel() { leave(); }

void Life::leave() {
  life_.reset();
  shownObservers_.clear();
}

void Life::stopTimers_() {
  peers_.drive->stopTimers();
  peers_.render->stopPlay();
  peers_.fullScreen->stopHideViewTimer();
}

// ------------------------------------------------------------- on screen

void Life::appear() {
  host_.screenState().setFullScreen(false);
  platform::Application::shared().setIdleTimerDisabled(true);
  const auto orientation =
      platform::ui::ScreenMetrics::statusBarOrientation(host_.viewsScreen_().window());
  // The layout follows the orientation's notice.
  if (platform::ui::ScreenMetrics::isLandscape(orientation)) {
    peers_.fullScreen->setStatusBarHidden(true);
    zqSectionSetOrientation(host_.screenState(), true);
    peers_.views->paneGrid()->reloadData();
  } else if (platform::ui::ScreenMetrics::isPortrait(orientation)) {
    zqSectionSetOrientation(host_.screenState(), false);
    peers_.views->paneGrid()->reloadData();
  }
  peers_.layout->setLaidOutOrientation(orientation);
  const Pane pane = host_.sectionPane();
  if (!ZQDeviceInfoManager::sharedInstance().canReach(
          pane && pane->channelInfo ? pane->channelInfo->deviceId() : std::string())) {
    host_.recordsNoNetwork_();
    if (pane) {
      pane->isSectionEnable = false;
      pane->isSectionPlaying = false;
    }
  }
  ZQAppStorage &store = ZQPublicUtil::storage();
  const Model shared = host_.sectionModel();
  if (QMTKNetworkUtil::isShowAlertIfNotWifi() && shared && shared->getStuffCellNum() > 0 &&
      !store.isAgreePlayIn3G) {
    store.isAgreePlayIn3G = true;
    QMTKToast::showWithText(lifeText(kLifeMobileDataToast));
  }

  const Model model = host_.sectionModel();
  if (pane && pane->channelInfo && model) {
    const auto channel = pane->channelInfo;
    const bool resume = peers_.controls->pausedByButton();
    const ZQSectionLifeCycleHost::Segment segment = host_.sectionSegment();
    const tagVEXTALTime start = segment ? segment->sectionStartTime : tagVEXTALTime{};
    lifeOnGlobal(
        lifeWeak_,
        [model, pane, channel, resume, start] {
          if (resume) {
            // Back from the local files: the stream paused when the screen left.
            model->playbackControl_Resume(channel);
            model->playbackControl_SetSpeed(channel, pane->currentSpeed.load());
            pane->isSectionPlaying = true;
            return;
          }
          if (model->playbackControl_SetProgress(channel, start)) {
            pane->isSectionPlaying = true;
            pane->isSectionEnable = true;
          }
          zqpost::postDelayBackgroundThread(
              [model, pane, channel] {
                model->playbackControl_SetSpeed(channel, pane->currentSpeed.load());
              },
              1.0f);
        },
        [this] {
          peers_.render->startPlay();
          peers_.drive->startTimeLineTimer();
          peers_.drive->startProofread();
          peers_.drive->updateTimeLineView();
          peers_.controls->updateBarStatus();
        });
  }

  shownObservers_.clear();
  auto observe = [this](const char *name, std::function<void(const platform::Notification &)> h) {
    shownObservers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, [life = lifeWeak_, h](const platform::Notification &n) {
          lifeOnMain(life, [h, n] { h(n); });
        }));
  };
  observe(platform::Application::kDidEnterBackgroundNotification,
          [this](const platform::Notification &n) { enterBackgroundForRecord(n); });
  observe(platform::Application::kWillEnterForegroundNotification,
          [this](const platform::Notification &n) { enterForegroundForRecord(n); });
  observe(zqnotice::kCapturePictureSuccess,
          [this](const platform::Notification &n) { peers_.pictures->capturePicture(&n); });
  observe(zqnotice::kJumpToFileManager,
          [this](const platform::Notification &) { peers_.controls->jumpToFileManager(); });
}

void Life::disappear() {
  host_.screenState().setFullScreen(false);
  platform::Application::shared().setIdleTimerDisabled(false);
  peers_.fullScreen->setStatusBarHidden(false);
  const Pane pane = host_.sectionPane();
  if (pane && pane->isRecording.load()) peers_.pictures->saveRecordingChannelBean(pane);
  const Model model = host_.sectionModel();
  if (pane && model) {
    const bool pause = peers_.controls->pausedByButton(),
               stop = peers_.controls->streamStoppedOnLeaving();
    lifeOnGlobal(
        lifeWeak_,
        [model, pane, pause, stop] {
          if (pause && pane->channelInfo) model->playbackControl_Pause(pane->channelInfo);
          if (stop) model->stopPlayWithRecordCellBean(pane);
        },
        [this] {
          stopTimers_();
          peers_.controls->updateBarStatus();
        });
  }
  shownObservers_.clear();
}

void Life::enterBackgroundForRecord(const platform::Notification &) {
  const Pane pane = host_.sectionPane();
  if (pane && pane->isRecording.load()) peers_.pictures->saveRecordingChannelBean(pane);
  stopTimers_();
  const Model model = host_.sectionModel();
  if (pane && model) {
    lifeOnGlobal(
        lifeWeak_, [model, pane] { model->stopPlayWithRecordCellBean(pane); },
        [this] { peers_.controls->updateBarStatus(); });
  }
  peers_.sound->closeSound();
  peers_.views->paneGrid()->reloadData();
}

void Life::enterForegroundForRecord(const platform::Notification &) {
  const Pane pane = host_.sectionPane();
  const Model model = host_.sectionModel();
  if (!pane || !model) return;
  // Set before the start: the model calls it as the pane starts playing.
  model->setPlayBackCompletionBlock([life = lifeWeak_, this](const Pane &) {
    platform::mainQueue()->async([life, this] {
      if (!life.lock()) return;
      const ZQSectionLifeCycleHost::Device device = host_.sectionDevice();
      if (device && device->isDeviceSDKLoggedIn()) {
        peers_.render->startPlay();
        peers_.drive->startTimeLineTimer();
        peers_.drive->startProofread();
        peers_.drive->updateTimeLineView();
      }
      peers_.controls->updateBarStatus();
    });
  });
  const double at = peers_.drive->dateUnderRedLine();
  platform::DispatchQueue::global()->async([model, pane, at] {
    pane->selectTime = ZQPublicUtil::getGregorianTimeStructWithDate(at);
    pane->selectDate = at;
    model->startPlayWithRecordCellBean(pane);
  });
}
