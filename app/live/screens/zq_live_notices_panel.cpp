// The notices the live screen observes and what they do: the device login
// from the SDK's threads, the network's change, the app's background and
// foreground, the background task, the H5 page's load, and the others
// handed to the panels they are for.
#include "app/live/screens/zq_live_notices_panel.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

using Cell = std::shared_ptr<ZQLiveCellBean>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;
using Device = std::shared_ptr<ZQDeviceInfoBean>;

// A notice that may come on any thread: handled at once on the main thread,
// else on the main queue once the panel is known to be still there.
void liveNoticesOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  if (platform::mainQueue()->isMainThread()) {
    work();
    return;
  }
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// The device-login notice comes on the SDK's login threads, which are still
// changing the device and its panes: nothing is read here but the notice.
void liveNoticesQueueLogin(ZQLiveNoticesPanel *panel, const std::weak_ptr<int> &life,
                           const platform::Notification &n) {
  const std::string deviceId = n.userInfo.value(zqnotice::kKeyLoginDeviceId).asString();
  if (deviceId.empty()) {
    APP_LOG_INFO("SDK Login notification callback => Empty parameter");
    return;
  }
  platform::mainQueue()->async([panel, life, deviceId] {
    if (life.lock()) panel->restartDevicePanes(deviceId);
  });
}

}  // namespace

ZQLiveNoticesPanel::ZQLiveNoticesPanel(ZQLiveScreenPanels &screen, const ZQLivePanelLinks &links)
    : s_(screen), links_(links) {}

ZQLiveNoticesPanel::~ZQLiveNoticesPanel() { stopObserving(); }

void ZQLiveNoticesPanel::stopObserving() { observers_.clear(); }

void ZQLiveNoticesPanel::observeDeviceLogin() {
  std::weak_ptr<int> life = life_;
  observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventSdkDeviceLogin,
      [this, life](const platform::Notification &n) { liveNoticesQueueLogin(this, life, n); }));
}

void ZQLiveNoticesPanel::observeScreenNotices() {
  auto &centre = platform::NotificationCenter::defaultCenter();
  const std::weak_ptr<int> life = life_;
  using Handler = std::function<void(const platform::Notification &)>;
  // The stream notices come on the SDK's callback threads; their handlers
  // take care of that themselves. The page panel is made with the screen,
  // on the main thread, and outlives the observers, which go before it.
  ZQLivePageCommands *page = links_.page;
  const std::pair<const char *, Handler> onPostingThread[] = {
      {zqnotice::kEventNvrRtspExceptionCallBack,
       [page](const platform::Notification &n) { page->restartLiveReplay(n); }},
      {zqnotice::kEventAlarmMessageExceptionCallback,
       [page](const platform::Notification &n) { page->playerAlarmMessageNotification(n); }},
  };
  for (const auto &[name, handler] : onPostingThread)
    observers_.push_back(centre.addObserver(name, handler));
  // The others do screen work: some are posted from the shell's background
  // queue (the background task, the network change), so they are handled on
  // the main thread.
  const std::pair<const char *, Handler> onMain[] = {
      {zqnotice::kJqcloudNotice,
       [this](const platform::Notification &) { links_.launch->popUpJQCloudNotice(); }},
      {zqnotice::kGetVersionInfoSuccess,
       [this](const platform::Notification &) { links_.launch->popUpVersionUpgrade(); }},
      {zqnotice::kHasCloseNotice,
       [this](const platform::Notification &) { links_.launch->presentUpgradeView(); }},
      {zqnotice::kLoadLaunchAlertView,
       [this](const platform::Notification &) { links_.launch->loadAlertViewForLaunch(); }},
      {zqnotice::kEventPtzControlError,
       [this](const platform::Notification &n) { links_.ptz->onPTZControlErrorNotification(n); }},
      {zqnotice::kBeginBackgroundTaskEvent,
       [this](const platform::Notification &) { beginBackgroundTaskNotification(); }},
      {platform::Application::kDidEnterBackgroundNotification,
       [this](const platform::Notification &) { enterBackgroundNotification(); }},
      {platform::Application::kWillEnterForegroundNotification,
       [this](const platform::Notification &) { enterForegroundNotification(); }},
      {zqnotice::kJumpToFileManager,
       [this](const platform::Notification &) { links_.bars->jumpToFileManager(); }},
      {zqnotice::kEventNetworkStatusChanged,
       [this](const platform::Notification &n) { onNetworkStatusChangedNotification(n); }},
      {zqnotice::kEventCloseVoiceIntercomCallBack,
       [this](const platform::Notification &n) { links_.talk->closeVoiceIntercomHandle(n); }},
      {zqnotice::kEventCloseSoundCallBack,
       [this](const platform::Notification &) { links_.sound->closeSoundApplicationCallPhone(); }},
      {zqnotice::kEventOpenSoundCallBack,
       [this](const platform::Notification &) { links_.sound->openSoundApplicationCallPhone(); }},
      {zqnotice::kEventClearNowCellListCallBack,
       [this](const platform::Notification &) { s_.clearNowCellList(); }},
      {zqnotice::kH5FinishLoad, [this](const platform::Notification &n) { h5FinishLoad(n); }},
      {zqnotice::kEventSdkExceptionCallBack,
       [this](const platform::Notification &n) { deviceDropped(n); }},
  };
  for (const auto &[name, handler] : onMain)
    observers_.push_back(
        centre.addObserver(name, [life, handler = handler](const platform::Notification &n) {
          liveNoticesOnMain(life, [handler, n] { handler(n); });
        }));
}

// ------------------------------------------------- background, foreground

void ZQLiveNoticesPanel::enterBackgroundNotification() {
  links_.page->stopFrameDataTimer();
  links_.remind->hideRemindView();
}

void ZQLiveNoticesPanel::beginBackgroundTaskNotification() {
  links_.page->stopCurrentPage();
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  tool.clearAllBlock();
  tool.stopCountPlayTime();
}

void ZQLiveNoticesPanel::enterForegroundNotification() { enterForegroundSubMethod(); }

void ZQLiveNoticesPanel::enterForegroundSubMethod() {
  links_.playTime->setNoticeAlertHidden(false);
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  links_.page->playCurrentPage();
  links_.playTime->initPlayTimeCount();
  links_.sound->closeSoundApplicationWillEnterForeground();
}

// ------------------------------------------------------ devices, network

void ZQLiveNoticesPanel::onSDKDeviceLoginNotification(const platform::Notification &n) {
  liveNoticesQueueLogin(this, life_, n);
}

void ZQLiveNoticesPanel::restartDevicePanes(const std::string &deviceId) {
  const Device device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
  if (!device) {
    APP_LOG_INFO("SDK Login notification callback => Device not found");
    return;
  }
  if (!device->isDeviceSDKLoggedIn() || !s_.model()) return;
  if (!device->isFuncShareDevice()) {
    s_.model()->restartOfflineChannelWithDevice(device);
    return;
  }
  // A function share: the records shown for it use its one login.
  std::shared_ptr<QMTKSaveMutableArray<ZQDeviceInfoBean>> shown;
  if (const auto share = device->shareDeviceInfo()) {
    if (share->deviceShareType == 1) {
      shown = share->showInfoArray;
    } else if (const auto control = share->controlInfo.lock()) {
      if (const auto controlShare = control->shareDeviceInfo()) shown = controlShare->showInfoArray;
    }
  }
  if (!shown) return;
  for (const Device &record : shown->snapshot()) {
    record->funcShareInfoUpdateLoginResultInfo(*device);
    s_.model()->restartOfflineChannelWithDevice(record);
  }
}

// A device dropped out and was logged out, its streams with it: while it
// is away its panes say that they reconnect; its next login restarts them.
void ZQLiveNoticesPanel::deviceDropped(const platform::Notification &n) {
  const std::string deviceId = n.userInfo.value("deviceId").asString();
  const Device device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
  if (!device || device->isDeviceSDKLoggedIn() || !s_.model()) return;
  s_.model()->reconnectCellsOfDevice(device);
}

void ZQLiveNoticesPanel::onNetworkStatusChangedNotification(const platform::Notification &) {
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  if (!QMTKNetworkUtil::isConnected()) {
    tool.stopCountPlayTime();
    return;
  }
  if (tool.limitTime.load() == 0) return;
  links_.page->playCurrentPage();
  cdnDemoChangeNetRestartLive();
}

void ZQLiveNoticesPanel::cdnDemoChangeNetRestartLive() {
  if (!s_.model()) return;
  for (const Cell &cell : s_.model()->getCachePageCellList()) {
    const Channel channel = cell ? cell->channelInfo : nullptr;
    if (!channel || !channel->channelDetailInfo() || !channel->channelDetailInfo()->isDemo())
      continue;
    const Device device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
    if (device && device->isDemoDevice() && device->localDeviceInfo() &&
        device->localDeviceInfo()->isDemoSuppurtCdn)
      s_.model()->restartOfflineChannelWithDevice(device);
    return;
  }
}

void ZQLiveNoticesPanel::h5FinishLoad(const platform::Notification &n) {
  const std::string identify = n.userInfo.value("identify").asString();
  if (identify != "1") return;  // "0" asks the H5 runtime for its first page: the shell's
  links_.jumps->remoteConfigPageLoaded();
}
