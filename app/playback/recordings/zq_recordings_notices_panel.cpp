// The recordings screen's notices: what each one does to the panes, the
// grid and the other panels, and which thread reads it.
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_notices_panel.h"

#include <QString>
#include <algorithm>

#include "app/codes/zq_kept_record_errors.h"
#include "app/codes/zq_stream_fault_codes.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

// The text itself is handed to the localizer, so it serves as the lookup key as well as the
// wording.
constexpr const char *kNoticesMobileDataToast = "您正在使用数据流量，可能产生额外费用。";

// A notice handled at once on the main thread, else on the main queue once
// the screen is known to be still there.
void noticesOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  // On the main thread the work is finished before this returns; from another thread it runs some
  // time after the notice was posted.
  if (platform::mainQueue()->isMainThread()) {
    work();
    return;
  }
  // The token is tested when the block runs, not when it is queued: the panel may go in between,
  // and the handlers passed in here hold it as a bare `this`.
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

}  // namespace

ZQRecordingsNoticesPanel::ZQRecordingsNoticesPanel(std::unique_ptr<ZQRecordingsNoticesHost> host,
                                                   zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

// `life_` holds the one strong reference to the token and the queued blocks hold weak ones, so a
// single reset makes each later `lock()` fail.
ZQRecordingsNoticesPanel::~ZQRecordingsNoticesPanel() {
  // Work queued for the panel finds it gone before its observers go.
  life_.reset();
  stopObserving();
}

void ZQRecordingsNoticesPanel::wire(ZQRecordingsToolsRefresh &refresh,
                                    ZQRecordingsTimerSwitches &timers) {
  refresh_ = &refresh;
  timers_ = &timers;
}

void ZQRecordingsNoticesPanel::wire(ZQRecordingsPagePlay &page) { page_ = &page; }

// The three overloads keep addresses and own nothing. Every use tests its pointer first, so a
// handler can run before or without the wiring and simply leaves that step out.
void ZQRecordingsNoticesPanel::wire(ZQRecordingsGridItems &grid,
                                    ZQRecordingsLocalRecordingSave &save,
                                    ZQRecordingsPlayWindow &window, ZQRecordingsSoundSwitch &sound,
                                    ZQRecordingsToolsEnable &tools, ZQRecordingsLineRedraw &line,
                                    ZQRecordingsZoomButton &zoom) {
  grid_ = &grid;
  save_ = &save;
  window_ = &window;
  sound_ = &sound;
  tools_ = &tools;
  line_ = &line;
  zoom_ = &zoom;
}

// Dropping the tokens is what ends the observing; there is no separate call to remove an observer.
void ZQRecordingsNoticesPanel::stopObserving() {
  observers_.clear();
  shownObservers_.clear();
}

// Unlike `noticesOnMain`, this queues even when called on the main thread, so the work runs after
// the current handler has returned.
void ZQRecordingsNoticesPanel::later_(std::function<void()> work) {
  platform::mainQueue()->async([life = lifeWeak_, work = std::move(work)] {
    if (life.lock()) work();
  });
}

// The list passed as `into` decides how long the notice is observed. The handler and the notice
// are both copied into the block, so the values the notice carries are still there when a queued
// handler reads them.
void ZQRecordingsNoticesPanel::observeOnMain_(
    std::vector<platform::ObserverToken> &into, const char *name,
    std::function<void(const platform::Notification &)> handler) {
  into.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      name, [life = lifeWeak_, handler](const platform::Notification &n) {
        noticesOnMain(life, [handler, n] { handler(n); });
      }));
}

void ZQRecordingsNoticesPanel::observeForLife() {
  using platform::Notification;
  // The device facades post the login from their login threads, while they
  // still change the device: only the id is read there.
  observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventSdkDeviceLogin,
      [this](const Notification &n) { onSDKDeviceLoginNotification(n); }));
  observeOnMain_(observers_, zqnotice::kStartPlaybackList,
                 [this](const Notification &n) { startPlaybackList(n); });
  observeOnMain_(observers_, zqnotice::kEventCloseSoundCallBack, [this](const Notification &) {
    if (sound_) sound_->closeSoundApplicationCallPhone();
  });
  observeOnMain_(observers_, zqnotice::kEventOpenSoundCallBack, [this](const Notification &) {
    if (sound_) sound_->openSoundApplicationCallPhone();
  });
  // This handler serves a device's edit, whatever its name and log lines suggest; the login is
  // handled by the first observer above.
  observeOnMain_(observers_, zqnotice::kEventModifyDevice,
                 [this](const Notification &n) { onDeviceStartPlaybackNotification(n); });
}

void ZQRecordingsNoticesPanel::observeWhileShown() {
  using platform::Notification;
  // Emptied before it is filled again, so two appearances without a disappearance between them do
  // not leave two observers that would run each handler twice.
  shownObservers_.clear();
  observeOnMain_(shownObservers_, platform::Application::kDidEnterBackgroundNotification,
                 [this](const Notification &n) { enterBackgroundForRecord(n); });
  observeOnMain_(shownObservers_, platform::Application::kWillEnterForegroundNotification,
                 [this](const Notification &n) { enterForegroundForRecord(n); });
  observeOnMain_(shownObservers_, zqnotice::kJumpToFileManager,
                 [this](const Notification &) { jumpToFileManager(); });
  observeOnMain_(shownObservers_, zqnotice::kEventNetworkStatusChanged,
                 [this](const Notification &n) { onNetworkStatusChangedNotification(n); });
  // Each of these must reach its handler once per notice, however often
  // the screen comes back.
  if (!appearanceObserversAdded_) {
    appearanceObserversAdded_ = true;
    observeOnMain_(observers_, zqnotice::kEventClearNowCellListCallBack,
                   [this](const Notification &) { clearNowCellList(); });
    // Added directly and not through `observeOnMain_`, because the handler does its own queueing:
    // it goes through the main queue even if the notice is posted on the main thread.
    observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventAlarmMessageExceptionCallback,
        [this](const Notification &n) { recordAlarmMessageNotification(n); }));
  }
}

// Once per agreement (the store clears it on a network change): playing
// over mobile data may cost the user.
void ZQRecordingsNoticesPanel::mobileDataToast() {
  // Taken by reference, so the agreement set below lands in the shared store. The first play over
  // mobile data sets it and shows the toast; the next one returns at the test.
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (!QMTKNetworkUtil::isShowAlertIfNotWifi() || store.isAgreePlayIn3G) return;
  store.isAgreePlayIn3G = true;
  QMTKToast::showWithText(platform::Localizer::localizedString(kNoticesMobileDataToast));
}

// --------------------------------------------------------------- notices

bool ZQRecordingsNoticesPanel::reachesAny_(const Channels &channels) {
  // A null channel is asked about as an empty id instead of being skipped, so two channels of
  // which one is null give a list of two ids.
  std::vector<std::string> deviceIds;
  for (const auto &channel : channels) deviceIds.push_back(channel ? channel->deviceId() : "");
  return ZQDeviceInfoManager::sharedInstance().canReachAny(deviceIds);
}

// The network is checked first, then the mobile data warning is given, and the panes change last.
// Without a network the call ends at the alert with the old panes untouched, unless the screen was
// opened from an alarm.
void ZQRecordingsNoticesPanel::startPlaybackList(const platform::Notification &n) {
  // A notice without "bean" gives an empty list here, not a null one to dereference.
  const auto list = n.userInfo.object<Channels>("bean");
  const Channels channels = list ? *list : Channels{};
  if (!reachesAny_(channels)) {
    host_->showNoNetworkAlert();
    // An alarm's channels stay: they play once the network is back.
    if (!host_->openedFromAlarm()) return;
  }
  mobileDataToast();
  if (!host_->model()) return;
  const std::string time = n.userInfo.value("time").asString();
  // Only the exact text "YES" counts as single; a missing or different value takes the branch that
  // replaces the whole set.
  const bool single = n.userInfo.value("isSingle").asString() == "YES";
  int64_t item = 0;
  if (single) {
    if (host_->openedFromAlarm()) {
      // A single play from an alarm drops the old panes and brings the grid to one pane before the
      // channel is added.
      host_->model()->clearCellList();
      if (grid_) grid_->screenNumberTo1FromNumber(1, ZQPaneIndexPath{0, 0});
    }
    // Read after the grid has been changed above, so it is the current item of the grid the
    // channel will go into.
    item = grid_ ? grid_->currentItem() : 0;
  } else {
    // A new set starts at item 0. A grid of one pane is opened to four for it; any other pane
    // count stays as it is.
    host_->model()->clearCellList();
    if (state_.paneCount() == 1 && grid_)
      grid_->screenNumberTo1FromNumber(4, ZQPaneIndexPath{0, 0});
  }
  host_->model()->addRecordCellListWithChannelInfoList(channels, time, single, item);
  // The delegate can be set only after the add, which puts the new channels' panes in the list.
  // The loop covers the whole list, so panes that were there before get it again.
  for (const Pane &pane : host_->model()->getRecordCellList())
    if (pane) pane->delegate = host_->paneDelegate();
}

void ZQRecordingsNoticesPanel::onSDKDeviceLoginNotification(const platform::Notification &n) {
  APP_LOG_INFO("");
  const std::string deviceId = n.userInfo.value(zqnotice::kKeyLoginDeviceId).asString();
  if (deviceId.empty()) {
    APP_LOG_INFO("SDK login notification callback=>Empty parameter");
    return;
  }
  // Only the id travels to the main thread, as a copy. The device is looked up again there, once
  // the login thread's part is over.
  noticesOnMain(lifeWeak_, [this, deviceId] { restartDevicePanes_(deviceId); });
}

// Runs on the main thread. The device may have been removed since the notice was posted, which is
// why a failed lookup is an ordinary way out.
void ZQRecordingsNoticesPanel::restartDevicePanes_(const std::string &deviceId) {
  const Device device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
  if (!device) {
    APP_LOG_INFO("SDK Logon Notification Callback=>Device Not Found");
    return;
  }
  // The login state is read now and not taken from the notice: a device that has logged out again
  // in the meantime starts nothing.
  if (device->isDeviceSDKLoggedIn() && host_->model())
    host_->model()->startPlayOfflineChannelWithDevice(device, "");
}

void ZQRecordingsNoticesPanel::onNetworkStatusChangedNotification(const platform::Notification &) {
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  // A network that is back restarts only the play timer, and only if a limit is set: with a
  // `limitTime` of 0 there is nothing to count. The panes are not restarted from here.
  if (QMTKNetworkUtil::isConnected()) {
    if (tool.limitTime.load() != 0 && timers_) timers_->startPlayTimer();
    return;
  }
  // The panes keep their channels: the next appearance, the return to the
  // foreground or the device's login starts them again. A pane whose device
  // answers over the LAN without a gateway plays on.
  if (!host_->model()) return;
  // The panes to stop are gathered once, so the saving, the stopping and the reset below work on
  // the same set even if the network changes again meanwhile. With four panes of which one is
  // still reachable, three are gathered.
  Panes panes;
  for (const Pane &pane : host_->model()->getRecordCellList())
    if (!pane || !reachesAny_(pane->channelInfo ? Channels{pane->channelInfo} : Channels{nullptr}))
      panes.push_back(pane);
  // Local recordings are ended and saved before the stop below takes their streams away.
  for (const Pane &pane : panes)
    if (pane && pane->isRecording && save_) save_->saveRecordingChannelBean(pane);
  host_->model()->stopRecordWithArray(panes);
  // The counterpart of `startPlayTimer` above, which takes up the count when the network returns.
  tool.stopCountPlayTime();
  // The stream state and the picture flag are reset only for panes that are both on the current
  // page and among those just stopped; a pane that plays on keeps both.
  for (const Pane &pane : host_->model()->getCurrentPageCellList()) {
    if (!pane || std::find(panes.begin(), panes.end(), pane) == panes.end()) continue;
    if (pane->channelInfo) pane->channelInfo->setRecordStreamState(0);
    pane->hasVideoData = false;
  }
}

// The buttons are refreshed after the clearing, so that they reflect the panes that are left.
void ZQRecordingsNoticesPanel::clearNowCellList() {
  if (host_->model()) host_->model()->clearNoFavoritesCellList();
  if (refresh_) refresh_->updateButtons();
}

void ZQRecordingsNoticesPanel::enterBackgroundForRecord(const platform::Notification &) {
  if (page_) page_->recordViewLeave();
}

// Undoes the leave made for the background: the page is started again first, then the time limit
// is set and the tools follow the panes.
void ZQRecordingsNoticesPanel::enterForegroundForRecord(const platform::Notification &) {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  if (page_) page_->recordCurrentPageCell();
  if (window_) window_->initPlayTimeCount();
  if (refresh_) refresh_->updateButtons();
  const Pane selected = host_->selectedPane();
  // The page has just been started again, so a pause from before the background no longer holds.
  // The flag is dropped before the pane goes to the tools.
  if (selected) selected->isPause = false;
  if (tools_) tools_->updateEnableForBurttons(selected);
}

void ZQRecordingsNoticesPanel::jumpToFileManager() {
  // An open zoom slider is closed through its own button's action before another screen covers
  // this one; the test keeps that action from opening a closed one.
  if (zoom_ && zoom_->zoomSliderOpen()) zoom_->pinchButtonOnClick();
  // The new screen is a bare pointer that belongs to this method until it is pushed. With no
  // navigation controller to take it, it is deleted here, or it would leak.
  platform::ui::ViewController *files = ZQOpen(ZQFilesManagerInput{ZQFilesManagerOpening::Pushed});
  if (!files) return;
  if (platform::ui::NavigationController *navigation = host_->navigation())
    navigation->pushViewController(files, true);
  else
    delete files;
}

void ZQRecordingsNoticesPanel::onDeviceStartPlaybackNotification(const platform::Notification &n) {
  const std::string deviceId = n.userInfo.value("DeviceId").asString();
  if (deviceId.empty()) {
    APP_LOG_INFO("SDK login notification callback=>Empty parameter");
    return;
  }
  const Device device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
  if (!device) {
    APP_LOG_INFO("SDK Logon Notification Callback=>Device Not Found");
    return;
  }
  const Model model = host_->model();
  if (!model) return;
  Panes changed;
  // The query gets the pane that `updateStartAndEndTimeWithCell` returns, not the one passed in,
  // so the new window is what is searched. With no play window wired, the pane goes in with the
  // window it had.
  for (const Pane &pane : model->getRecordCellList())
    if (pane && pane->channelInfo && pane->channelInfo->deviceId() == device->deviceId())
      changed.push_back(window_ ? window_->updateStartAndEndTimeWithCell(pane) : pane);
  // An edit of a device that no pane shows ends here, with no query and no redraw of the line.
  if (changed.empty()) return;
  model->startQueryRecordWithArray(changed);
  // The redraw waits for a later turn of the main queue, after the query has been handed to the
  // model. The old list on the line is cleared because it was made for the earlier window.
  later_([this] {
    if (line_) line_->updateTimeLineViewWithIsNeedClearOldList(true);
    if (refresh_) refresh_->updateButtons();
    if (timers_) timers_->startTimeLineTimer();
  });
}

void ZQRecordingsNoticesPanel::recordAlarmMessageNotification(const platform::Notification &n) {
  // On the SDK's callback thread: only the notice is read here. The panes
  // are matched on the main queue, and a stop never runs on the player's
  // own thread.
  bool handleOk = false, typeOk = false;
  // Both values travel as decimal text. A missing or malformed one fails its conversion and the
  // notice is dropped: "4096" gives 4096, while an empty text or "0x1000" is refused.
  const qlonglong handle =
      QString::fromStdString(n.userInfo.value("handle").asString()).toLongLong(&handleOk);
  const int32_t type =
      QString::fromStdString(n.userInfo.value("alarmType").asString()).toInt(&typeOk);
  if (!handleOk || !typeOk) return;
  const std::weak_ptr<int> life = life_;
  platform::mainQueue()->async([this, life, handle, type] {
    if (!life.lock() || !host_->model()) return;
    const Model model = host_->model();
    Pane found;
    void *matched = nullptr;
    // A null handle matches nothing, so a notice with handle 0 cannot hit a pane that has no
    // stream.
    const auto same = [handle](void *h) {
      return h && reinterpret_cast<intptr_t>(h) == static_cast<intptr_t>(handle);
    };
    // The pane is found by its stream handle, as the notice names no channel. The search ends at
    // the first match, and `matched` keeps that handle for the scrambled case below.
    for (const Pane &pane : model->getRecordCellList()) {
      const Channel channel = pane ? pane->channelInfo : nullptr;
      if (!channel) continue;
      const auto preview = channel->previewInfoBean();
      if (same(preview->recordStreamHandleSDK3()))
        matched = preview->recordStreamHandleSDK3();
      else if (same(preview->recordStreamHandleVMS()))
        matched = preview->recordStreamHandleVMS();
      if (matched) {
        found = pane;
        break;
      }
    }
    // By the time the block runs the pane may have been stopped or given another stream; its old
    // handle is then found nowhere and the alarm is only logged.
    if (!found) {
      APP_LOG_INFO("[Record]doStopLiveWithCell error:not found channel");
      return;
    }
    const Channel channel = found->channelInfo;
    switch (zq_playback::zqRecordingsStreamAlarm(type)) {
      case zq_playback::ZQRecordStreamAlarm::FishEye:
        // Hardware-decoded pictures cannot be dewarped.
        channel->setIsSupportFishEye(!ZQPublicUtil::storage().readiPhoneHardDecodeFlag());
        APP_LOG_INFO("[Record]updateFishEyeInfo ok |channelInfo:%@", channel->description());
        return;
      // Two flags are set: one turns the fisheye support off, the other records that this stream
      // was found not to be fisheye. The case above sets only the first.
      case zq_playback::ZQRecordStreamAlarm::NotFishEye:
        channel->setIsSupportFishEye(false);
        channel->setIsNotFishEyeStream(true);
        APP_LOG_INFO("[Record]updateFishEyeInfo not fisheye |channelInfo:%@",
                     channel->description());
        return;
      case zq_playback::ZQRecordStreamAlarm::Scrambled:
        // The status read and the stop go to a global queue; the stop goes
        // through the model, which serialises it with the pane's start, and
        // the code is set after it so that the stop does not clear it.
        platform::DispatchQueue::global()->async([life, model, found, channel, matched] {
          // The block holds the model, the pane and the channel by shared pointers and captures no
          // `this`, so the stop can finish even if the panel goes meanwhile.
          if (!zq_playback::zqRecordingsScrambledStreamStops(matched)) return;
          model->stopPlayWithRecordCellBean(found);
          // The error code is set back on the main queue, and the token is tested again because
          // the screen may have gone during the stop.
          platform::mainQueue()->async([life, channel] {
            if (!life.lock()) return;
            channel->previewInfoBean()->setLastRecordErrorCode(app::codes::kKeptRecordErrorSdk3);
            APP_LOG_INFO("[Record]doStopLiveWithCell ok |channelInfo:%@", channel->description());
          });
        });
        return;
      case zq_playback::ZQRecordStreamAlarm::SoundOnly:
        // Silent pictures are still the recording: the pane plays on.
        APP_LOG_INFO("[Record] pane %@: its stream's sound cannot be decoded",
                     channel->description());
        return;
      // What is left over is a stream that ended. The alarm number is turned into the app's own
      // fault code first, and the model decides from that code what the pane does.
      case zq_playback::ZQRecordStreamAlarm::Other:
        // The ended stream shows its cause; one the network or the device
        // cut comes back by itself.
        model->streamEndedOnPane(found, app::zqStreamFaultCode(type));
        APP_LOG_INFO("[Record]doStopLiveWithCell ok |channelInfo:%@", channel->description());
        return;
    }
  });
}
