// The running app's bookkeeping: the 20 s keep-alive tick, the 5 s traffic
// tick, the alarm polling rule, the platform's foreground, background and
// termination events, network changes, phone calls and audio routes.
#include <chrono>
#include <cmath>
#include <memory>

#include "app/cloud/zq_login_services.h"
#include "app/cloud/zq_push_model.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_services.h"
#include "app/facade/zq_sdk.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/shell/zq_app_delegate.h"
#include "app/shell/zq_app_usage.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/call_center.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

// Both intervals and windows here are in seconds, the unit that Timer::scheduled and the main
// queue's after take.
constexpr double kRecordByteSizeInterval = 5;
constexpr double kForegroundWindow = 30;
constexpr double kBackgroundTaskSeconds = 60;
// On the events screen alarms are polled each minute with no query up front. Elsewhere the gap is
// 300 s, and restartAlarmTimer makes up for it with one immediate query.
constexpr double kAlarmPollingOnEventsScreen = 60;
constexpr double kAlarmPollingElsewhere = 300;
// This text is both compared with currentIdentifier and written into it, so the write in
// applicationWillEnterForeground steers the later choice in restartAlarmTimer.
constexpr const char *kEventsScreen = "EventsManagerNavigationController";

// An installed appStorage wins over the shared one, which lets a delegate run on a store of its
// own. Going through this helper keeps the handlers on the same store.
ZQAppStorage &storeOf(const ZQAppDelegate &d) {
  return d.appStorage ? *d.appStorage : ZQAppStorage::sharedInstance();
}

const ZQCloudAccountServices &services() { return zqCloudAccountServices(); }

// The text goes to the log alone. Wi-Fi has no case of its own and falls to the default, as would
// a value not listed.
std::string statusText(int64_t status) {
  switch (status) {
    case platform::kReachabilityUnknown: return "Unknown network";
    case platform::kReachabilityNotReachable: return "No networking";
    case platform::kReachabilityViaWWAN: return "Cellular Data";
    default: return "Wireless network";
  }
}

// A change of network: anything but the first report after launch or the
// same status again, except another access point on Wi-Fi. On the phone
// only the first report finds -1 stored; on a desktop a wired link reads
// -1 as well, and leaving it for Wi-Fi or no network is a change.
bool networkChanged(bool firstReport, int64_t oldStatus, int64_t newStatus,
                    const std::string &oldAddr, const std::string &addr) {
  // Both conditions are needed: a first report that finds, say, 1 stored and brings 2 still counts
  // as a change.
  if (firstReport && oldStatus == platform::kReachabilityUnknown) return false;
  if (oldStatus != newStatus) return true;
  // Same status twice: "aa:01" then "aa:02" on Wi-Fi is a move to another access point. An empty
  // address on either side means it could not be read, which is no proof of a move.
  return newStatus == platform::kReachabilityViaWiFi && !addr.empty() && !oldAddr.empty() &&
         addr != oldAddr;
}

}  // namespace

void ZQAppDelegate::updateLoginAllDevice() {
  APP_LOG_INFO("updateLoginAllDevice");
  // Even without a network: the device manager asks the devices that can
  // answer over the LAN alone, those added by their address.
  services().background([] { services().deviceManager().keepAliveUsingDeviceInfos(); });
}

void ZQAppDelegate::recordByteSize() {
  auto traffic = zqAppShellServices().traffic;
  if (!traffic) return;
  // One step takes and resets the counter, so bytes counted meanwhile stay
  // for the next tick.
  traffic->recordByteSize(traffic->takeTempByteSize());
}

// Reads currentIdentifier at the time of the call, so a caller that wants the events screen's pace
// has to set it first.
void ZQAppDelegate::restartAlarmTimer() {
  auto alarms = services().alarms;
  if (!alarms) return;
  const auto &current = storeOf(*this).currentIdentifier;
  if (current && *current == kEventsScreen) {
    alarms->startAlarmTimerWithTimeInterval(kAlarmPollingOnEventsScreen);
    return;
  }
  alarms->startAlarmTimerWithTimeInterval(kAlarmPollingElsewhere);
  // Without this the first query would wait for the whole 300 s interval.
  alarms->fireAlarmTimer();
}

// The order matters: the badge is read before it is cleared, and the screen it selects is stored
// before the alarm timer restarts.
void ZQAppDelegate::applicationWillEnterForeground() {
  APP_LOG_INFO("applicationWillEnterForeground");
  ZQAppStorage &store = storeOf(*this);
  store.willEnterForeground = true;
  // The closure can outlive the delegate, so it holds a weak token and touches the delegate only
  // while life_ exists. A later return queues another reset without cancelling this one: with
  // returns at 0 s and 5 s the flag drops at 30 s.
  platform::mainQueue()->after(kForegroundWindow, [this, life = std::weak_ptr<char>(life_)] {
    if (life.lock()) storeOf(*this).willEnterForeground = false;
  });
  services().background([this] { launchSearch(); });
  ZQAppUsage::markActive(store);
  // A badge left on the icon stands for alarms not yet seen, so the events screen becomes the
  // current one and polling starts at 60 s.
  if (store.hasIconBadgeNumber(platform::Application::shared().applicationIconBadgeNumber())) {
    store.hasAlarmEventNotification = true;
    store.currentIdentifier = std::string(kEventsScreen);
  }
  ZQMobilePushModel::clearBadgeWithapplication();
  restartAlarmTimer();
  // The null check keeps a second return, with no background in between, from starting a second
  // timer. Firing at once records what was counted so far instead of waiting 5 s.
  if (!recordByteSizeTimer) {
    recordByteSizeTimer = platform::Timer::scheduled(
        kRecordByteSizeInterval, true, [this](platform::Timer &) { recordByteSize(); });
    recordByteSizeTimer->fire();
  }
}

void ZQAppDelegate::applicationDidEnterBackground() {
  APP_LOG_INFO("applicationDidEnterBackground");
  ZQAppStorage &store = storeOf(*this);
  ZQMobilePushModel::clearBadgeWithapplication();
  ZQAppUsage::addActivePeriod(store);
  // Wall-clock time in whole seconds, rounded down to fit the int32_t field.
  store.enterBackgroundTime =
      static_cast<int32_t>(std::floor(platform::Clock::current()->wallNow()));
  platform::Application::shared().setApplicationIconBadgeNumber(0);
  if (recordByteSizeTimer) recordByteSizeTimer->invalidate();
  // The null is what lets the next return to the foreground create a fresh timer.
  recordByteSizeTimer = nullptr;
  if (auto alarms = services().alarms) alarms->stopAlarmTimer();
  beginBackgroundTask();
}

void ZQAppDelegate::beginBackgroundTask() {
  using Id = platform::Application::BackgroundTaskIdentifier;
  platform::Application &app = platform::Application::shared();
  // Each worker and expiry handler ends the task it began; the field only
  // shows the latest, and is cleared only while it still shows that task.
  auto mine = std::make_shared<std::atomic<Id>>(platform::Application::kInvalidBackgroundTask);
  auto end = [this, mine, life = std::weak_ptr<char>(life_)] {
    if (!life.lock()) return;
    // The exchange hands the identifier to one caller alone. Expiry and the 60 s delay both call
    // this closure, and whichever comes second finds the invalid value and leaves.
    const Id id = mine->exchange(platform::Application::kInvalidBackgroundTask);
    if (id == platform::Application::kInvalidBackgroundTask) return;
    platform::Application::shared().endBackgroundTask(id);
    Id expected = id;
    // If task 1 ends while bgTask already shows task 2, the comparison fails and 2 stays in the
    // field.
    bgTask.compare_exchange_strong(expected, platform::Application::kInvalidBackgroundTask);
  };
  const Id id = app.beginBackgroundTask(end);
  // Stored before the worker is queued, since the closure does nothing while it holds the invalid
  // value.
  mine->store(id);
  bgTask.store(id);
  app.setIdleTimerDisabled(false);
  services().background([end] {
    services().post(zqnotice::kBeginBackgroundTaskEvent);
    // The task's 60 s count on the main loop's clock rather than blocking a
    // worker thread.
    platform::mainQueue()->after(kBackgroundTaskSeconds, end);
  });
  ZQAppUsage::markActive(storeOf(*this));
  if (auto client = services().pushClient) {
    client->resetBadge();
    client->setApplicationIconBadgeNumber(0);
    client->cancelAllLocalNotifications();
  }
}

// What needs the SDK comes before TALVEX_Cleanup: favourites are saved, streams ended, and the
// upgrade list and user info stored. The H5 runtime goes last, and only when the cleanup
// succeeded.
void ZQAppDelegate::applicationWillTerminate() {
  const ZQAppShellServices &shell = zqAppShellServices();
  // When the hook is installed its answer stands, even a null one; services().live is used only
  // without a hook.
  auto live = shell.currentLiveModel ? shell.currentLiveModel() : services().live;
  if (live) {
    live->favoritesCurrentCellList2AutoFavorites();
    live->endStreamsBeforeSdkCleanup();
  }
  if (auto upgrade = services().upgrade) upgrade->saveUpgradingDeviceList();
  saveCollectUserInfo();
  cleanVoiceIntercomState();
  if (TALVEX_Cleanup()) {
    if (shell.h5Runtime) shell.h5Runtime->destroy();
  } else {
    APP_LOG_ERROR("[SDK3.0]:Failed to free memory");
  }
}

void ZQAppDelegate::offlineAllDevice() {
  APP_LOG_INFO("offlineAllDevice");
  services().deviceManager().syOfflineAllDevice();
}

void ZQAppDelegate::closeVoiceIntercomState() {
  // The live screen registers with the shared delegate, so its current value, null included, is
  // copied here before use.
  setDelegate(sharedAppDelegate().delegate());
  if (auto d = delegate()) d->closeCollectionCellVoiceIntercomState([] {});
  // Then the shared intercom manager, for an intercom no screen holds.
  auto voice = services().voice;
  if (voice && voice->hasOpenVoiceIntercome()) voice->closeCurrentVoiceIntercomState();
}

void ZQAppDelegate::cleanVoiceIntercomState() {
  ZQAppStorage &store = storeOf(*this);
  store.writeVoiceIntercomToVoiceIntercomFlag(false);
  store.writeSoundToVoiceIntercomFlag(false);
  store.writeVoiceIntercomToSoundFlag(false);
  store.writeRecordVoiceIntercomToSoundFlag(false);
}

void ZQAppDelegate::launchSearch() {
  auto search = ZQLaunchSearchUtils::installed();
  if (!search) return;
  // The switch is read before the question is asked, while isAlertViewShowed is read when the
  // answer arrives, so an alert opened meanwhile still stops the search.
  const bool on = search->isOnLaunchSearch();
  search->isNeedShowAlertViewWithBlock([search, on](bool need) {
    if (!need || !on || search->isAlertViewShowed()) return;
    services().background([search] {
      search->findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(
          true, [search] { platform::mainQueue()->async([search] { search->showAlertView(); }); });
    });
  });
}

// The result is the access point's BSSID, not an IP address, and is empty when there is none to
// read.
std::optional<std::string> ZQAppDelegate::getWiFiAddress() {
  return platform::Reachability::currentBSSID();
}

void ZQAppDelegate::initCallCenter() {
  callCenter = &platform::CallCenter::shared();
  // Dialing and connected calls change nothing. For an incoming one the intercom is closed before
  // the notice goes out, so observers find it already closed.
  callCenter->setCallEventHandler([this](platform::CallState state) {
    if (state == platform::CallState::Incoming) {
      closeVoiceIntercomState();
      services().post(zqnotice::kEventCloseSoundCallBack);
    } else if (state == platform::CallState::Disconnected) {
      services().post(zqnotice::kEventOpenSoundCallBack);
    }
  });
}

void ZQAppDelegate::initAVAudioSession() {
  platform::AudioSession &session = platform::AudioSession::shared();
  session.setCategory("playback");
  // Dropping the earlier observer keeps repeated calls from handling one route change several
  // times.
  if (audioObserver_) session.removeRouteChangeObserver(audioObserver_);
  audioObserver_ = session.addRouteChangeObserver([](const platform::Value::Dict &change) {
    auto it = change.find(platform::AudioSession::kRouteChangeReasonKey);
    if (it == change.end()) return;
    const int64_t reason = it->second.asInt();
    platform::AudioSession &s = platform::AudioSession::shared();
    // A newly connected output gets the system's own routing back; when one is removed, sound is
    // forced to the speaker. Other reasons leave the override as it is.
    if (reason == platform::AudioSession::kReasonNewDeviceAvailable)
      s.overrideOutputAudioPort(platform::AudioPortOverride::None);
    else if (reason == platform::AudioSession::kReasonOldDeviceUnavailable)
      s.overrideOutputAudioPort(platform::AudioPortOverride::Speaker);
  });
}

void ZQAppDelegate::listenNetWorkingStatus() {
  if (reachabilityObserver_) platform::Reachability::removeObserver(reachabilityObserver_);
  // The monitor reports on its own thread; the store's run-time values
  // belong to the main queue.
  reachabilityObserver_ =
      platform::Reachability::addObserver([this, life = std::weak_ptr<char>(life_)](int status) {
        platform::mainQueue()->async([this, life, status] {
          if (life.lock()) networkStatusChanged(status);
        });
      });
  // Started after the observer is in place, so that the first report has a receiver.
  platform::Reachability::startMonitoring();
}

void ZQAppDelegate::networkStatusChanged(int status) {
  ZQAppStorage &store = storeOf(*this);
  // The old status and address are copied first, because the store is overwritten before the two
  // states are compared.
  const int64_t oldStatus = store.networkStatus;
  const std::string oldAddr = store.networkAddr;
  APP_LOG_INFO("%@", statusText(status));
  // Consent to play over mobile data holds only while on mobile data.
  if (status != platform::kReachabilityViaWWAN) store.isAgreePlayIn3G = false;
  store.networkStatus = status;
  const std::string addr = getWiFiAddress().value_or("");
  store.networkAddr = addr;
  if (status != platform::kReachabilityNotReachable)
    services().background([] {
      APP_LOG_INFO("ZQSDK setNetWorkChange");
      ZQSDK::setNetWorkChange();
    });
  APP_LOG_INFO("network status %@ -> %@, address %@ -> %@", std::to_string(oldStatus),
               std::to_string(status), oldAddr, addr);
  const bool firstReport = !networkReported_;
  // Set before the early return, so a first report that counts as no change still uses up the
  // exception.
  networkReported_ = true;
  if (!networkChanged(firstReport, oldStatus, status, oldAddr, addr)) return;
  // One task keeps the order: the intercom closes while its device is still online, devices are
  // marked offline, then asked again, and observers hear of it last.
  services().background([this] {
    closeVoiceIntercomState();
    offlineAllDevice();
    updateLoginAllDevice();
    APP_LOG_INFO("Network changes");
    services().post(zqnotice::kEventNetworkStatusChanged);
  });
}
