/*
 * Searches the LAN for devices to add, decides whether the new-device prompt may appear, and
 * writes stored time settings into pending cloud devices. A search fills the device list;
 * showAlertView then waits, checks the switch, the screens and that list, and the prompt's actions
 * read the list or report back. Separately, a timer runs passes over the pending devices: the jobs
 * go to the background queue and their results are merged on the main queue, until nothing is
 * pending and the timer stops. Separate mutexes guard the list, the daylight state and the callers
 * waiting for consent; searches, done callbacks and device logins run outside them.
 */
#include "app/devices/zq_launch_device_search.h"

#include <algorithm>
#include <utility>

#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_config.h"
#include "app/facade/zq_talvex_sdk_platform.h"
#include "app/facade/zq_talvex_sdk_platform_alarm.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

ZQLaunchDeviceSearch::Seams ZQLaunchDeviceSearch::appSeams() {
  Seams s;
  s.storage = &ZQPublicUtil::storage();
  s.networkStatus = [] { return QMTKNetworkUtil::currentNetworkStatus(); };
  s.search = []() -> ZQLocalDeviceAutoSearchUtil & {
    return ZQLocalDeviceAutoSearchUtil::sharedInstance();
  };
  s.post = [](const std::string &name) {
    platform::NotificationCenter::defaultCenter().post(name);
  };
  s.onMain = [](std::function<void()> task) { platform::mainQueue()->async(std::move(task)); };
  s.onMainAfter = [](double seconds, std::function<void()> task) {
    platform::mainQueue()->after(seconds, std::move(task));
  };
  // Daylight jobs and the search released by the consent run here, so a device login does not hold
  // up the main queue.
  s.background = platform::DispatchQueue::global(platform::QueuePriority::Default);
  s.platformCalls.cloudLogin = [](const Device &d, const std::string &user,
                                  const std::string &password) {
    ZQTalvexSDK::cloudLoginVMS(d, user, password);
  };
  s.platformCalls.setSystemTime = [](const ZQSystemTimeBean &t, const Device &d) {
    return ZQTalvexSDK::VMS_SetDeviceSystemTime(t, d);
  };
  s.platformCalls.logout = [](const Device &d) {
    ZQTalvexSDK::logout(ZQTalvexSDK::Login::Platform, d);
  };
  s.recorderCalls.cloudLogin = [](const Device &d, const std::string &user,
                                  const std::string &password) {
    ZQTalvexSDK::cloudLoginSDK3(d, user, password);
  };
  s.recorderCalls.setSystemTime = [](const ZQSystemTimeBean &t, const Device &d) {
    return ZQTalvexSDK::setDeviceSystemTime(t, d);
  };
  s.recorderCalls.logout = [](const Device &d) { ZQTalvexSDK::logoutSDK3(d); };
  // The pass needs no access to the timer that fired it, so the adapter drops the timer argument.
  s.makeTimer = [](double interval, std::function<void()> action) {
    return platform::Timer::scheduled(
        interval, true, [action = std::move(action)](platform::Timer &) { action(); });
  };
  return s;
}

ZQLaunchDeviceSearch::ZQLaunchDeviceSearch() : ZQLaunchDeviceSearch(appSeams()) {}

ZQLaunchDeviceSearch::ZQLaunchDeviceSearch(Seams seams) : seams_(std::move(seams)) {}

void ZQLaunchDeviceSearch::setUi(Ui ui) { ui_ = std::move(ui); }

// Without a networkStatus seam the answer is false, which blocks both the search and the prompt.
bool ZQLaunchDeviceSearch::onWiFi() const {
  return seams_.networkStatus && seams_.networkStatus() == kNetworkWiFi;
}

// The stored flag means "do not prompt", so a flag that was never written reads as false and
// leaves the prompt on.
bool ZQLaunchDeviceSearch::isOnLaunchSearch() const {
  return !seams_.storage->readAddDeviceAlertFlag();
}

void ZQLaunchDeviceSearch::setAlertKnownButtonSelected(bool selected) {
  if (ui_.markKnownButton) ui_.markKnownButton(selected);
}

// Stores the inverse of `on` and posts the notice for either direction, on as well as off.
void ZQLaunchDeviceSearch::setIsOnLaunchSearch(bool on) {
  seams_.storage->writeAddDeviceAlertFlag(!on);
  if (seams_.post) seams_.post(zqnotice::kLaunchSearchAlertViewNoShow);
}

// With the consent stored and nobody waiting, the search runs at once on the caller's thread.
// Otherwise the caller's `done` is queued, and it is called after the shared search.
void ZQLaunchDeviceSearch::discoveryDevice(std::function<void()> done) {
  // The search probes the LAN: before the user agreed to the privacy
  // policy it waits, and the searches asked meanwhile (a start, returns to
  // the foreground) become the one run once the consent is stored.
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(consentMutex_);
    // A caller that arrives after the consent is stored but before the waiting list is drained
    // joins that list, so it does not start a second search next to the shared one.
    if (seams_.storage->readSecurityFlag() && awaitingConsent_.empty()) {
      first = true;
    } else {
      awaitingConsent_.push_back(std::move(done));
      // The first waiting caller registers with the storage below; later ones just leave their
      // callback, which keeps it to one registration per batch.
      if (awaitingConsent_.size() > 1) return;
    }
  }
  if (first) return searchNow(std::move(done));
  seams_.storage->whenConsented([this, life = std::weak_ptr<char>(life_)] {
    // life_ is destroyed together with this object, so a consent given later finds the weak
    // pointer expired and returns before touching `this`.
    if (!life.lock()) return;
    std::vector<std::function<void()>> dones;
    {
      std::lock_guard<std::mutex> lock(consentMutex_);
      // Swapping empties the waiting list under the lock, so later calls take the direct path and
      // the callbacks run with the mutex free. Two waiting callers give one search and two `done`
      // calls.
      dones.swap(awaitingConsent_);
    }
    auto search = [this, dones = std::move(dones)] {
      searchNow([dones] {
        for (const auto &one : dones)
          if (one) one();
      });
    };
    // The search waits its turn behind a running one: off the main queue.
    if (seams_.background)
      seams_.background->async(std::move(search));
    else
      search();
  });
}

void ZQLaunchDeviceSearch::searchNow(std::function<void()> done) {
  {
    // The old devices go before the new search starts, so a prompt check made while it runs sees a
    // count of 0 and stays silent.
    std::lock_guard<std::mutex> lock(listMutex_);
    deviceList_.clear();
  }
  seams_.search().discoveryLaunchSearchDeviceWithResultHandle(
      [this, done = std::move(done)](std::shared_ptr<const Devices> found) {
        {
          std::lock_guard<std::mutex> lock(listMutex_);
          // A null result adds nothing and is logged as 0 devices; `done` still runs, so a caller
          // is not left waiting by an empty search.
          if (found) deviceList_.insert(deviceList_.end(), found->begin(), found->end());
        }
        APP_LOG_INFO("launch search found %zu new devices", found ? found->size() : size_t(0));
        if (seams_.requestLocalNetworkPermission) seams_.requestLocalNetworkPermission();
        if (done) done();
      });
}

// Returns a copy taken under the lock, which stays valid when a later search clears the list.
ZQLaunchDeviceSearch::Devices ZQLaunchDeviceSearch::deviceList() const {
  std::lock_guard<std::mutex> lock(listMutex_);
  return deviceList_;
}

std::size_t ZQLaunchDeviceSearch::deviceListCount() const {
  std::lock_guard<std::mutex> lock(listMutex_);
  return deviceList_.size();
}

// Hops to the main queue because the Ui functions must run there, then combines the screens'
// answer with the shown flag. Without a mayShowPrompt function the screens count as allowing the
// prompt.
void ZQLaunchDeviceSearch::isNeedShowAlertViewWithBlock(std::function<void(bool need)> block) {
  seams_.onMain([this, block = std::move(block)] {
    // The shown flag is read when the answer arrives, not when the question is asked, so a prompt
    // or screen that came up in between still turns it into false.
    auto answer = [this, block](bool allowed) {
      if (block) block(allowed && !isAlertViewShowed());
    };
    if (ui_.mayShowPrompt) {
      ui_.mayShowPrompt(answer);
    } else {
      answer(true);
    }
  });
}

// `done` runs on both paths. Without a search, because it was not asked for or there is no Wi-Fi,
// the device list and the shown flag stay as they were.
void ZQLaunchDeviceSearch::findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(
    bool loadDiscovery, std::function<void()> done) {
  if (loadDiscovery && onWiFi()) {
    discoveryDevice([this, done = std::move(done)] {
      // A finished search ends the hold set by newDeviceScreenPresented, and does so before
      // `done`, which may go on to show the prompt.
      setIsAlertViewShowed(false);
      if (done) done();
    });
    return;
  }
  if (done) done();
}

// Wi-Fi is checked at the call, everything else after the delay: the switch first, then screens
// and shown flag, and last the device count. A change during that second therefore still counts.
void ZQLaunchDeviceSearch::showAlertView() {
  if (!onWiFi()) return;
  seams_.onMainAfter(kPromptDelaySeconds, [this] {
    const bool on = isOnLaunchSearch();
    isNeedShowAlertViewWithBlock([this, on](bool need) {
      if (!on || !need || deviceListCount() == 0) return;
      if (ui_.showPrompt) ui_.showPrompt();
    });
  });
}

void ZQLaunchDeviceSearch::promptLaterTapped() {
  if (closeAlertAndNewVCBlock) closeAlertAndNewVCBlock();
}

ZQLaunchDeviceSearch::Devices ZQLaunchDeviceSearch::promptAddTapped() { return deviceList(); }

// Sets the shown flag, which makes isNeedShowAlertViewWithBlock answer false. Closing the screen
// does not clear it; the next search through the find method does.
void ZQLaunchDeviceSearch::newDeviceScreenPresented() { setIsAlertViewShowed(true); }

void ZQLaunchDeviceSearch::newDeviceScreenClosed() {
  if (closeAlertAndNewVCBlock) closeAlertAndNewVCBlock();
}

// The box and the switch are opposites: checked gives on = false, which setIsOnLaunchSearch stores
// as a flag of true.
void ZQLaunchDeviceSearch::promptNoWarningToggled(bool checked) { setIsOnLaunchSearch(!checked); }

// --- daylight saving

std::vector<ZQLaunchDeviceSearch::Device> ZQLaunchDeviceSearch::daylightArray() const {
  std::lock_guard<std::mutex> lock(daylightMutex_);
  return daylightArray_;
}

void ZQLaunchDeviceSearch::setDaylightArray(std::vector<Device> devices) {
  std::lock_guard<std::mutex> lock(daylightMutex_);
  daylightArray_ = std::move(devices);
}

void ZQLaunchDeviceSearch::addDaylightDevice(const Device &device) {
  std::lock_guard<std::mutex> lock(daylightMutex_);
  daylightArray_.push_back(device);
}

// Creates the timer under the lock, so two callers at once share one timer. After a pass has
// emptied the list the pointer is null again, and the next call makes a new timer.
std::shared_ptr<platform::Timer> ZQLaunchDeviceSearch::daylightTimer() {
  std::lock_guard<std::mutex> lock(daylightMutex_);
  if (!daylightTimer_) {
    daylightTimer_ = seams_.makeTimer(kDaylightIntervalSeconds, [this] { setDaylight(); });
  }
  return daylightTimer_;
}

bool ZQLaunchDeviceSearch::hasDaylightTimer() const {
  std::lock_guard<std::mutex> lock(daylightMutex_);
  return daylightTimer_ != nullptr;
}

// The key is the user id followed directly by the device's jq name: user "U1" and device "A" give
// "U1A".
std::string ZQLaunchDeviceSearch::systemTimeKey(const Device &device) const {
  auto cloud = device->cloudDeviceInfo();
  return seams_.storage->readUserId() + (cloud ? cloud->deviceJqName : std::string());
}

// Copies the pending list, starts one background job per device with a stored time, and merges the
// failures back on the main queue once the jobs have left the group. passRunning_ stays true until
// that merge, so passes do not overlap.
void ZQLaunchDeviceSearch::setDaylight() {
  std::vector<Device> pass;
  {
    std::lock_guard<std::mutex> lock(daylightMutex_);
    // A pass still waiting for its jobs keeps its devices; the timer's next
    // fire tries again.
    if (passRunning_) return;
    passRunning_ = true;
    pass = daylightArray_;
  }
  // Shared by the jobs and the final step, which outlive this call; its own mutex lets jobs on
  // several threads record failures.
  struct Pass {
    std::mutex mutex;
    std::vector<Device> failed;
  };
  auto state = std::make_shared<Pass>();
  auto group = platform::DispatchGroup::create();
  for (const Device &device : pass) {
    if (!device) continue;
    auto cloud = device->cloudDeviceInfo();
    auto time = seams_.storage->readSystemTimeBeanWithDeviceJqName(cloud ? cloud->deviceJqName
                                                                         : std::string());
    if (!time) continue;  // nothing stored: dropped
    // Entered before the job is queued, so a job that finishes immediately cannot leave a group
    // that has not counted it yet.
    group->enter();
    seams_.background->async([this, device, time, state, group] {
      const bool ok = device->DVRType() == 2 ? VMS_CloudSetDayLightWithDeviceInfo(device, *time)
                                             : NVR_CloudSetDayLightWithDeviceInfo(device, *time);
      if (!ok) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->failed.push_back(device);
      }
      // Comes after the failure is recorded, so the notify step sees the complete list.
      group->leave();
    });
  }
  group->notify(seams_.background, [this, state, pass] {
    seams_.onMain([this, state, pass] {
      std::vector<Device> failed;
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        failed = state->failed;
      }
      // The timer is moved out under the lock and invalidated after it is released. The move
      // leaves daylightTimer_ null, so hasDaylightTimer turns false at once.
      std::shared_ptr<platform::Timer> stop;
      {
        std::lock_guard<std::mutex> lock(daylightMutex_);
        passRunning_ = false;
        // Devices added while the pass ran wait for the next one.
        std::vector<Device> next = failed;
        // Devices are compared by pointer. With A, B, N and V in the pass, B failed and C added
        // meanwhile, the next list is B, C: A and V are done, and N had nothing stored.
        for (const Device &d : daylightArray_) {
          if (std::find(pass.begin(), pass.end(), d) == pass.end()) next.push_back(d);
        }
        daylightArray_ = std::move(next);
        if (daylightArray_.empty()) stop = std::move(daylightTimer_);
      }
      if (stop) stop->invalidate();
      APP_LOG_INFO("daylight-saving pass: %zu devices still pending", failed.size());
    });
  });
}

// Logs in, writes the time, removes the stored setting and logs out, with `calls` choosing the SDK
// family. False keeps the device pending. A missing user record logs in with empty strings.
bool ZQLaunchDeviceSearch::runDaylightJob(const DaylightCalls &calls, const char *tag,
                                          const Device &device, const ZQSystemTimeBean &time) {
  auto user = seams_.storage->readUserInfo();
  calls.cloudLogin(device, user ? user->username : std::string(),
                   user ? user->password : std::string());
  // cloudLogin returns nothing, so its outcome is read from the device. A failed login ends here
  // with no logout, and the stored time is kept for the next pass.
  if (device->lastErrorCode() != 0) {
    auto cloud = device->cloudDeviceInfo();
    // The record's description leaves out its dynamic password.
    APP_LOG_INFO("[%s]:Login to cloud device failed => ErrorCode : %d | %s", tag,
                 device->lastErrorCode(), cloud ? cloud->description().c_str() : "");
    return false;
  }
  const bool written = calls.setSystemTime(time, device);
  if (written) {
    // Removed only once the device has the time: a failed write stays
    // pending and is tried again with the next pass.
    const std::string key = systemTimeKey(device);
    seams_.storage->defaults().remove(key);
    seams_.storage->defaults().synchronize();
  } else {
    APP_LOG_INFO("[%s]:Writing the time into the device failed => ErrorCode : %d", tag,
                 device->lastErrorCode());
  }
  // Runs after a failed write too, so each successful login is paired with a logout.
  calls.logout(device);
  return written;
}

bool ZQLaunchDeviceSearch::VMS_CloudSetDayLightWithDeviceInfo(const Device &device,
                                                              const ZQSystemTimeBean &time) {
  return runDaylightJob(seams_.platformCalls, "VMS", device, time);
}

bool ZQLaunchDeviceSearch::NVR_CloudSetDayLightWithDeviceInfo(const Device &device,
                                                              const ZQSystemTimeBean &time) {
  return runDaylightJob(seams_.recorderCalls, "SDK3.0", device, time);
}
