// The launch search and its prompt over a fake LAN search, fake screens and
// a recorded main queue; the daylight-saving passes on the app's main loop
// with a manual clock.
#include "app/devices/zq_launch_device_search.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

using Devices = ZQLaunchDeviceSearch::Devices;
using Device = ZQLaunchDeviceSearch::Device;

// Answers inside the call with `found`, so a search and its `done` have finished by the time
// discoveryDevice returns.
struct CannedLanSearch : ZQLocalDeviceAutoSearchUtil {
  CannedLanSearch() : ZQLocalDeviceAutoSearchUtil(Seams{}) {}
  Devices found;
  int launchSearches = 0;
  void discoveryLaunchSearchDeviceWithResultHandle(ResultHandle handler) override {
    ++launchSearches;
    handler(std::make_shared<const Devices>(found));
  }
};

// Runs each task on the calling thread, so background jobs finish one after another in the order
// they were queued and the tests can compare exact call lists.
struct InlineQueue : platform::TaskQueue {
  void async(platform::Task task) override { task(); }
};

// Replaces the search, the screens and the main queue with recorded fakes. Tasks for the main
// queue wait in `main` until runMain, which lets a test change the conditions between a call and
// its delayed part.
struct LaunchRig {
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  CannedLanSearch lan;
  int network = ZQLaunchDeviceSearch::kNetworkWiFi;
  std::vector<std::string> posted;
  std::vector<double> delays;
  std::deque<std::function<void()>> main;
  bool screensAllow = true;
  int prompts = 0;
  int permissionAsks = 0;
  std::unique_ptr<ZQLaunchDeviceSearch> search;

  // Takes seams prepared by the caller and keeps its onMain and background if they are set;
  // DaylightRig relies on that to use the real main queue. The other seams assigned here are
  // overwritten.
  explicit LaunchRig(ZQLaunchDeviceSearch::Seams s = {}) {
    store.defaults().set("PRIVACY_POLICY_FLAG", true);  // the user agreed
    s.storage = &store;
    s.networkStatus = [this] { return network; };
    s.search = [this]() -> ZQLocalDeviceAutoSearchUtil & { return lan; };
    s.post = [this](const std::string &name) { posted.push_back(name); };
    if (!s.onMain) s.onMain = [this](std::function<void()> t) { main.push_back(std::move(t)); };
    // Records the delay and queues the task without waiting, so the one-second wait is checked as
    // a number and costs no time.
    s.onMainAfter = [this](double seconds, std::function<void()> t) {
      delays.push_back(seconds);
      main.push_back(std::move(t));
    };
    if (!s.background) s.background = std::make_shared<InlineQueue>();
    s.requestLocalNetworkPermission = [this] { ++permissionAsks; };
    search = std::make_unique<ZQLaunchDeviceSearch>(std::move(s));
    // markKnownButton is left empty, a case the class allows by checking it before the call.
    search->setUi({[this](std::function<void(bool)> answer) { answer(screensAllow); },
                   [this] { ++prompts; }});
  }
  void runMain() {
    while (!main.empty()) {
      // The task leaves the deque before it runs, because tasks append further tasks; the loop
      // goes on until those have run too.
      auto t = std::move(main.front());
      main.pop_front();
      t();
    }
  }
  // What the shell does on a return to the foreground.
  void foregroundReturn() {
    // The switch is read before the question is queued, and the prompt is requested from the
    // search's `done` through another main-queue task. Everything then runs in the single runMain
    // below.
    const bool on = search->isOnLaunchSearch();
    search->isNeedShowAlertViewWithBlock([this, on](bool need) {
      if (!need || !on || search->isAlertViewShowed()) return;
      search->findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(
          true, [this] { main.push_back([this] { search->showAlertView(); }); });
    });
    runMain();
  }
};

ZQDiscoveryDeviceInfoBean discovered(const std::string &ip) {
  ZQDiscoveryDeviceInfoBean b;
  b.ip = ip;
  b.deviceCategory = "NVR";
  b.activeCode = "CODE";
  return b;
}

// Each row changes one condition against the first. Rows with 0 searches stop before the LAN is
// touched; the "nothing found" row searches once and stops at the device count.
TEST(LaunchDeviceSearch, PromptsOneSecondAfterAWiFiReturnOnlyWhenAllowed) {
  struct Case {
    const char *what;
    int network;
    size_t found;
    bool screensAllow, otherPromptUp, switchOn;
    int searches, prompts;
  } cases[] = {
      {"Wi-Fi, a recorder found", 2, 1, true, false, true, 1, 1},
      {"mobile data: no search, no prompt", 1, 1, true, false, true, 0, 0},
      {"nothing found: silent", 2, 0, true, false, true, 1, 0},
      {"add menu, cloud login or new-device screen in the stack", 2, 1, false, false, true, 0, 0},
      {"another prompt is up", 2, 1, true, true, true, 0, 0},
      {"switched off", 2, 1, true, false, false, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    LaunchRig rig;
    rig.network = c.network;
    rig.screensAllow = c.screensAllow;
    for (size_t i = 0; i < c.found; ++i)
      rig.lan.found.push_back(discovered("10.0.0." + std::to_string(i + 1)));
    // The shown flag stands in for another prompt: it turns the answer to `need` into false, so
    // this row ends with no search.
    rig.search->setIsAlertViewShowed(c.otherPromptUp);
    rig.search->setIsOnLaunchSearch(c.switchOn);
    rig.foregroundReturn();
    EXPECT_EQ(rig.lan.launchSearches, c.searches);
    EXPECT_EQ(rig.prompts, c.prompts);
    // The delay and the permission request are checked in the row that prompts: one wait of 1.0 s,
    // and one request for its one search.
    if (c.prompts) {
      EXPECT_EQ(rig.delays, (std::vector<double>{1.0}));
      EXPECT_EQ(rig.permissionAsks, 1);
    }
  }
}

// The search probes the LAN: before the privacy consent nothing is sent;
// the searches asked meanwhile run as one once it is given.
TEST(LaunchDeviceSearch, WaitsForTheConsentThenSearchesOnce) {
  LaunchRig rig;
  // The rig stores the consent by default, so it is taken away before the first search is asked
  // for.
  rig.store.defaults().remove("PRIVACY_POLICY_FLAG");
  rig.lan.found = {discovered("10.0.0.1")};
  int done = 0;
  rig.search->discoveryDevice([&] { ++done; });
  // The second request comes in through the find method, showing that both entry points end up in
  // the same waiting list.
  rig.search->findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(true, [&] { ++done; });
  rig.runMain();
  // Both queues are run, the rig's and the platform's, so a search started too early would show up
  // in the counts below.
  platform::mainQueue()->drain();
  EXPECT_EQ(rig.lan.launchSearches, 0);
  EXPECT_EQ(rig.permissionAsks, 0);
  EXPECT_EQ(done, 0);

  // Storing the consent releases the waiting callers once the main queue is drained: one search,
  // and `done` goes from 0 to 2.
  rig.store.writeSecurityFlag(true);
  platform::mainQueue()->drain();
  EXPECT_EQ(rig.lan.launchSearches, 1);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(rig.search->deviceListCount(), 1u);
  rig.search->discoveryDevice([&] { ++done; });
  EXPECT_EQ(rig.lan.launchSearches, 2) << "with the consent stored: at once";
  EXPECT_EQ(done, 3);
}

// The device is found and the prompt requested while the screens allow it; the screens are asked
// again after the delay, and that later answer decides.
TEST(LaunchDeviceSearch, ScreensThatComeUpDuringTheSecondStillStopThePrompt) {
  LaunchRig rig;
  rig.lan.found = {discovered("10.0.0.1")};
  rig.search->findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(true, [] {});
  rig.search->showAlertView();
  // Set before runMain, so the delayed task already queued by showAlertView meets the new value.
  rig.screensAllow = false;  // the add menu opened meanwhile
  rig.runMain();
  EXPECT_EQ(rig.prompts, 0);
}

TEST(LaunchDeviceSearch, AcceptingHandsTheLastDevicesAndHoldsThePromptBack) {
  LaunchRig rig;
  rig.lan.found = {discovered("10.0.0.1"), discovered("10.0.0.2")};
  int closed = 0;
  rig.search->closeAlertAndNewVCBlock = [&] { ++closed; };
  rig.foregroundReturn();
  ASSERT_EQ(rig.prompts, 1);
  const Devices handed = rig.search->promptAddTapped();
  ASSERT_EQ(handed.size(), 2u);
  // The second address shows that the devices are handed over in the order the search found them.
  EXPECT_EQ(handed[1].ip, "10.0.0.2");
  rig.search->newDeviceScreenPresented();
  EXPECT_TRUE(rig.search->isAlertViewShowed());
  // The shown flag makes `need` false, so this return neither searches nor prompts and the count
  // stays at 1.
  rig.foregroundReturn();  // no new prompt while the screen is up
  EXPECT_EQ(rig.prompts, 1);
  rig.search->newDeviceScreenClosed();
  EXPECT_EQ(closed, 1);
  // Only the next search with the search flag clears the hold.
  rig.search->findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(true, [] {});
  EXPECT_FALSE(rig.search->isAlertViewShowed());
  // "Later" runs the same block as closing the new-device screen, hence the second call.
  rig.search->promptLaterTapped();
  EXPECT_EQ(closed, 2);
}

// Checking the box stores true and unchecking it turns the prompt back on; each change posts the
// notice, so two toggles give two equal entries.
TEST(LaunchDeviceSearch, NoWarningSwitchesThePromptOffStoredAndPosted) {
  LaunchRig rig;
  EXPECT_TRUE(rig.search->isOnLaunchSearch());  // never stored: on
  rig.search->promptNoWarningToggled(true);
  EXPECT_FALSE(rig.search->isOnLaunchSearch());
  EXPECT_TRUE(rig.store.readAddDeviceAlertFlag());
  // A second Defaults opened on the same file shows that the flag reached the disk and not just
  // memory.
  platform::Defaults nextRun(rig.scratch.folder / "settings.json");
  EXPECT_TRUE(ZQAppStorage(nextRun).readAddDeviceAlertFlag());
  rig.search->promptNoWarningToggled(false);
  EXPECT_TRUE(rig.search->isOnLaunchSearch());
  EXPECT_EQ(rig.posted, (std::vector<std::string>{"LAUNCH_SEARCH_ALERTVIEW_NO_SHOW",
                                                  "LAUNCH_SEARCH_ALERTVIEW_NO_SHOW"}));
}

// --- daylight saving

struct DaylightRig {
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::map<std::string, int> failLogins;  // jq name -> logins still failing
  // A name in this set fails every write until the test removes it, while failLogins counts down
  // by itself.
  std::set<std::string> failWrites;
  std::vector<std::string> calls;
  std::unique_ptr<LaunchRig> rig;

  // Uses the real main queue and the app's timer on a manual clock, so the 60 s interval is tested
  // through the main loop. The device calls are fakes that append to `calls`.
  DaylightRig() {
    platform::Clock::install(clock);
    ZQLaunchDeviceSearch::Seams s;
    s.onMain = [](std::function<void()> t) { platform::mainQueue()->async(std::move(t)); };
    s.makeTimer = ZQLaunchDeviceSearch::appSeams().makeTimer;
    auto calls3 = [this](const char *kind) {
      ZQLaunchDeviceSearch::DaylightCalls c;
      c.cloudLogin = [this, kind](const Device &d, const std::string &user,
                                  const std::string &password) {
        const std::string name = d->cloudDeviceInfo()->deviceJqName;
        calls.push_back(std::string(kind) + " login " + name + " " + user + "/" + password);
        // The login outcome goes through the device's error code, as the class expects. A count of
        // 1 gives code 60 on the first login and 0 on the next; a name not in the map starts at 0
        // and succeeds.
        int &fails = failLogins[name];
        d->setLastErrorCode(fails > 0 ? 60 : 0);
        if (fails > 0) --fails;
      };
      c.setSystemTime = [this, kind](const ZQSystemTimeBean &t, const Device &d) {
        const std::string name = d->cloudDeviceInfo()->deviceJqName;
        calls.push_back(std::string(kind) + " time " + name + " zone " + std::to_string(t.zone));
        return failWrites.count(name) == 0;
      };
      c.logout = [this, kind](const Device &d) {
        calls.push_back(std::string(kind) + " logout " + d->cloudDeviceInfo()->deviceJqName);
      };
      return c;
    };
    s.platformCalls = calls3("vms");
    s.recorderCalls = calls3("nvr");
    // The rig keeps the onMain set above, so the merge at the end of a pass runs when settle
    // drains the platform's main queue.
    rig = std::make_unique<LaunchRig>(std::move(s));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "U1";
    user->username = "owner";
    user->password = "digest";
    rig->store.writeUserInfo(user);
  }
  ~DaylightRig() {
    rig.reset();
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
  }
  // With `stored` set, a time with zone 8 is saved under "U1" plus the name, the key the class
  // reads and later removes. Without it the device has nothing to write.
  Device device(const std::string &jqName, int dvrType, bool stored) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->deviceJqName = jqName;
    cloud->dynamicPassword = "dyn-secret";
    d->setCloudDeviceInfo(cloud);
    d->setDVRType(dvrType);
    if (stored) {
      ZQSystemTimeBean t;
      t.zone = 8;
      rig->store.saveObject("U1" + jqName, yyArchive(t));
    }
    return d;
  }
  bool stored(const std::string &jqName) {
    return rig->store.readSystemTimeBeanWithDeviceJqName(jqName) != nullptr;
  }
  void settle() { platform::mainQueue()->drain(); }
};

// Covers one pass with each outcome: A and V succeed through different SDK calls, B fails its
// first login, and N has no stored time. The second pass then retries B alone.
TEST(LaunchDeviceSearchDaylight, FailedLoginsRetryEverySixtySecondsUntilNoneFail) {
  DaylightRig d;
  auto a = d.device("A", 1, true);
  auto b = d.device("B", 1, true);
  auto v = d.device("V", 2, true);
  auto none = d.device("N", 1, false);
  d.failLogins["B"] = 1;
  std::mutex logMutex;
  std::string log;
  platform::Logger::setSink([&](platform::LogLevel, const std::string &line) {
    std::lock_guard<std::mutex> lock(logMutex);
    log += line + "\n";
  });
  ZQLaunchDeviceSearch &s = *d.rig->search;
  s.setDaylightArray({a, b, none, v});
  s.daylightTimer()->fire();
  d.settle();
  // N causes no call at all, and B has neither a time write nor a logout because its login failed.
  // V goes through the "vms" calls since its DVRType is 2.
  EXPECT_EQ(d.calls, (std::vector<std::string>{"nvr login A owner/digest", "nvr time A zone 8",
                                               "nvr logout A", "nvr login B owner/digest",
                                               "vms login V owner/digest", "vms time V zone 8",
                                               "vms logout V"}));
  EXPECT_FALSE(d.stored("A"));
  EXPECT_TRUE(d.stored("B"));
  EXPECT_FALSE(d.stored("V"));
  // The sink captures locals of this test, so it is removed before the log is read and before
  // those locals go out of scope.
  platform::Logger::setSink(nullptr);
  EXPECT_NE(log.find("[SDK3.0]:Login to cloud device failed => ErrorCode : 60 |"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("deviceJqName : B"), std::string::npos) << log;
  // The failure line includes the device's description, which must name the device but not show
  // its dynamic password.
  EXPECT_EQ(log.find("dyn-secret"), std::string::npos) << log;
  EXPECT_EQ(s.daylightArray(), (std::vector<Device>{b}));
  ASSERT_TRUE(s.hasDaylightTimer());

  d.calls.clear();
  // 59 s must stay silent and the 60th second must fire, which pins the interval exactly.
  platform::mainQueue()->advanceClock(*d.clock, 59);
  EXPECT_TRUE(d.calls.empty());
  platform::mainQueue()->advanceClock(*d.clock, 1);
  d.settle();
  EXPECT_EQ(d.calls, (std::vector<std::string>{"nvr login B owner/digest", "nvr time B zone 8",
                                               "nvr logout B"}));
  EXPECT_FALSE(d.stored("B"));
  EXPECT_TRUE(s.daylightArray().empty());
  EXPECT_FALSE(s.hasDaylightTimer());
  d.calls.clear();
  // Two more intervals without a call show that the timer was really stopped, not just forgotten
  // by the class.
  platform::mainQueue()->advanceClock(*d.clock, 120);
  EXPECT_TRUE(d.calls.empty());
}

// The login succeeds here and the write fails, so the stored time must survive and the device must
// stay in the list until a later pass succeeds.
TEST(LaunchDeviceSearchDaylight, AFailedWriteKeepsTheSettingAndTheDevicePending) {
  DaylightRig d;
  auto a = d.device("A", 1, true);
  d.failWrites.insert("A");
  ZQLaunchDeviceSearch &s = *d.rig->search;
  s.addDaylightDevice(a);
  s.daylightTimer()->fire();
  d.settle();
  EXPECT_TRUE(d.stored("A"));
  EXPECT_EQ(s.daylightArray(), (std::vector<Device>{a}));
  // With the write allowed again, the next timer fire completes the job, removes the setting and
  // ends the timer.
  d.failWrites.clear();
  platform::mainQueue()->advanceClock(*d.clock, 60);
  d.settle();
  EXPECT_FALSE(d.stored("A"));
  EXPECT_FALSE(s.hasDaylightTimer());
}

}  // namespace
