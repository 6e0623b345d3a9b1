// The delegate's life cycle on fakes and the test clock: network changes by
// status and access point, the return to the foreground with and without a
// badge, the background task, the ticks, calls, audio routes and the
// termination order.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/cloud/zq_account_test_support.h"
#include "app/foundation/zq_notification_names.h"
#include "app/shell/zq_app_shell_test_support.h"
#include "sdk/api/talvex_sdk_api.h"

using namespace shell_test;
using Lines = std::vector<std::string>;

namespace {

// Each test drives the fixture's delegate directly and then compares the lines that the fakes
// wrote into one shared call list, so the order across different neighbours can be checked.
class LifeCycle : public ::testing::Test {
 protected:
  ShellFixture f;
  // The calls whose text starts with one of the prefixes, in order.
  Lines takeCalls(std::initializer_list<const char *> prefixes) {
    Lines out;
    // Taking empties the list, so lines that match no prefix are dropped too and a later call will
    // not find them. A test names all the prefixes it needs in one call.
    for (const std::string &l : f.calls->take())
      for (const char *p : prefixes)
        if (l.rfind(p, 0) == 0) {
          out.push_back(l);
          // A line that fits two prefixes is still added once.
          break;
        }
    return out;
  }
  static size_t count(const std::string &text, const std::string &what) {
    size_t n = 0;
    // The next search starts one character further on, so overlapping matches count: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

const std::string kChanged = std::string("post ") + zqnotice::kEventNetworkStatusChanged;

}  // namespace

// Covers both halves of the rule: what the store holds after a report, and whether the chain of
// offline, new login and notice ran.
TEST_F(LifeCycle, NetworkChangeByStatusAndAccessPoint) {
  struct Case {
    const char *what;
    int64_t oldStatus;
    const char *oldAddr;
    int newStatus;
    std::optional<std::string> bssid;
    bool changed;
    bool consentAfter;   // consent given before every case
    bool first = false;  // the first report of a new launch
  };
  // The statuses are -1 unknown, 0 none, 1 mobile data and 2 Wi-Fi. Row order matters: a row
  // without `first` runs on the delegate left by the row before, which has already had a report.
  // That is why -1 to 2 is no change in the first row but is one in the cable row.
  const Case cases[] = {
      {"first report after launch", -1, "", 2, "aa:01", false, false, true},
      {"Wi-Fi to another access point", 2, "aa:01", 2, "aa:02", true, false},
      {"Wi-Fi, same access point", 2, "aa:01", 2, "aa:01", false, false},
      {"Wi-Fi, access point unknown now", 2, "aa:01", 2, std::nullopt, false, false},
      {"Wi-Fi, access point unknown before", 2, "", 2, "aa:02", false, false},
      {"Wi-Fi to mobile data", 2, "aa:01", 1, std::nullopt, true, true},
      {"mobile data again", 1, "", 1, std::nullopt, false, true},
      {"mobile data to Wi-Fi", 1, "", 2, "aa:01", true, false},
      {"Wi-Fi to none", 2, "aa:01", 0, std::nullopt, true, false},
      {"first report: mobile data", -1, "", 1, std::nullopt, false, true, true},
      // A desktop's cable reads -1 after the first report as well.
      {"a cable, then Wi-Fi", -1, "", 2, "aa:01", true, false},
      {"a cable pulled out", -1, "", 0, std::nullopt, true, false},
      {"a cable, still", -1, "", -1, std::nullopt, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.first) {
      // Queued work of the old delegate runs before the delegate is replaced; the new one has had
      // no report yet.
      platform::mainQueue()->drain();
      f.app = std::make_unique<ZQAppDelegate>();
      f.app->appStorage = f.storage.get();
    }
    f.storage->networkStatus = c.oldStatus;
    f.storage->networkAddr = c.oldAddr;
    // Given anew for each row, so a false afterwards can only come from the report under test. It
    // survives in the rows that end on mobile data.
    f.storage->isAgreePlayIn3G = true;
    platform::Reachability::setBSSID(c.bssid);
    account_test::LogCapture log;
    f.app->networkStatusChanged(c.newStatus);
    platform::mainQueue()->drain();
    EXPECT_EQ(f.storage->networkStatus, c.newStatus);
    EXPECT_EQ(f.storage->networkAddr, c.bssid.value_or(""));
    EXPECT_EQ(f.storage->isAgreePlayIn3G, c.consentAfter);
    EXPECT_EQ(takeCalls({"post"}), c.changed ? Lines{kChanged} : Lines{});
    const std::string lines = log.all();
    const size_t offline = lines.find("offlineAllDevice");
    const size_t relogin = lines.find("updateLoginAllDevice");
    // The log line stands in for the device manager's call: it has to be there exactly when the
    // row counts as a change.
    EXPECT_EQ(offline != std::string::npos, c.changed) << lines;
    if (c.changed) {
      // Devices go offline before they are asked again; the other way round, fresh answers would
      // be wiped out.
      EXPECT_LT(offline, relogin) << lines;
      EXPECT_NE(lines.find("Network changes"), std::string::npos) << lines;
    }
  }
}

TEST_F(LifeCycle, NetworkChangeClosesAnOpenIntercomFirst) {
  f.neighbours->talkOpen = true;
  // This is the delegate's first report, but the store holds 2 rather than -1, so going to 1 still
  // counts as a change.
  f.storage->networkStatus = 2;
  f.app->networkStatusChanged(1);
  EXPECT_EQ(takeCalls({"talk", "post"}), (Lines{"talk closed", kChanged}));
}

// The device manager picks the devices it can ask: without a network, those
// added by their address, which may answer over the LAN.
TEST_F(LifeCycle, KeepAliveTickRunsWithAndWithoutANetwork) {
  struct Case {
    int status;
    int backgroundTasks;
  };
  const Case cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 1}};
  int ran = 0;
  // Counts the tasks and runs each at once on the calling thread, so the number is final when
  // updateLoginAllDevice returns.
  zqCloudAccountServices().runInBackground = [&ran](ZQCloudAccountServices::Task t) {
    ++ran;
    t();
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    ran = 0;
    platform::Reachability::setStatus(c.status);
    f.app->updateLoginAllDevice();
    EXPECT_EQ(ran, c.backgroundTasks);
  }
  // The status is shared by the whole process, so it is put back for the tests that follow.
  platform::Reachability::setStatus(platform::kReachabilityUnknown);
}

// Shows how the badge and the current screen together choose the polling pace, and that the badge
// is cleared before polling starts.
TEST_F(LifeCycle, ReturnToTheForegroundPollsByTheBadge) {
  struct Case {
    const char *what;
    int64_t badge;
    const char *current;
    Lines alarms;  // with the badge cleared before
    bool alarmScreen;
  };
  // In the first row the badge of 3 replaces the device list with the events screen, hence 60 s
  // and no query. The second keeps its screen and gets 300 s plus a query. The third is at 60 s
  // because of its screen alone, so the alarm flag stays false.
  const Case cases[] = {
      {"badge on the icon",
       3,
       "DeviceListNavigationController",
       {"app badge 0", "alarm timer 60"},
       true},
      {"no badge, another screen",
       0,
       "DeviceListNavigationController",
       {"app badge 0", "alarm timer 300", "alarm query"},
       false},
      {"no badge, events screen current",
       0,
       "EventsManagerNavigationController",
       {"app badge 0", "alarm timer 60"},
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    f.storage->currentIdentifier = std::string(c.current);
    f.storage->hasAlarmEventNotification = false;
    platform::Application::shared().setApplicationIconBadgeNumber(c.badge);
    f.app->applicationWillEnterForeground();
    EXPECT_EQ(takeCalls({"alarm", "app badge"}), c.alarms);
    EXPECT_EQ(f.storage->hasAlarmEventNotification, c.alarmScreen);
    if (c.alarmScreen) {
      EXPECT_EQ(f.storage->currentIdentifier, "EventsManagerNavigationController");
    }
    // Going to the background stops the timers, and the take below throws away what that wrote, so
    // the next row starts clean.
    f.app->applicationDidEnterBackground();
    f.calls->take();
  }
}

TEST_F(LifeCycle, ReturnToTheForegroundOpensTheWindowAndTheTicks) {
  f.neighbours->counted = 7;
  f.app->applicationWillEnterForeground();
  EXPECT_TRUE(f.storage->willEnterForeground);
  ASSERT_TRUE(f.storage->appBecomeActiveDate);
  platform::mainQueue()->drain();
  // The search runs straight away, the new traffic timer fires next and records the 7, and the
  // alert comes last because it waits in the main queue until the drain.
  EXPECT_EQ(takeCalls({"traffic", "search", "new-device"}),
            (Lines{"search lan=1", "traffic 7", "new-device alert"}));
  f.neighbours->counted = 5;
  f.advance(5);
  EXPECT_EQ(takeCalls({"traffic"}), Lines{"traffic 5"});
  // A second return keeps the running traffic timer.
  auto timer = f.app->recordByteSizeTimer;
  // Comes 5 s after the first return, without going to the background in between.
  f.app->applicationWillEnterForeground();
  EXPECT_EQ(f.app->recordByteSizeTimer, timer);
  // The window counts from the first return.
  f.advance(24);
  EXPECT_TRUE(f.storage->willEnterForeground);
  f.advance(1);
  EXPECT_FALSE(f.storage->willEnterForeground);
}

TEST_F(LifeCycle, LaunchSearchAsksFirst) {
  struct Case {
    bool on, need, shown;
    Lines calls;
  };
  // One row where everything allows the search, then one row for each condition that stops it:
  // switch off, no need, alert already shown.
  const Case cases[] = {
      {true, true, false, {"search lan=1", "new-device alert"}},
      {false, true, false, {}},
      {true, false, false, {}},
      {true, true, true, {}},
  };
  for (const Case &c : cases) {
    f.neighbours->searchOn = c.on;
    f.neighbours->needAlert = c.need;
    f.neighbours->alertShown = c.shown;
    f.app->launchSearch();
    platform::mainQueue()->drain();
    EXPECT_EQ(takeCalls({"search", "new-device"}), c.calls);
  }
}

TEST_F(LifeCycle, BackgroundStopsPollingAndTrafficAndRunsOneTask) {
  platform::Application &app = platform::Application::shared();
  f.app->applicationWillEnterForeground();
  platform::mainQueue()->drain();
  f.calls->take();
  // The active period runs from the return to the foreground until the background event, so these
  // 12.5 s are what avildOperationDuration must show.
  f.clock->advance(12.5);
  f.neighbours->counted = 9;
  f.app->applicationDidEnterBackground();
  // Traffic is in the filter but not in the result: the 9 bytes counted are not recorded on the
  // way out.
  EXPECT_EQ(
      takeCalls({"alarm", "post", "traffic"}),
      (Lines{"alarm timer stopped", std::string("post ") + zqnotice::kBeginBackgroundTaskEvent}));
  EXPECT_DOUBLE_EQ(f.storage->avildOperationDuration, 12.5);
  EXPECT_EQ(f.storage->enterBackgroundTime, static_cast<int32_t>(f.clock->wallNow()));
  EXPECT_EQ(f.app->recordByteSizeTimer, nullptr);
  EXPECT_FALSE(app.isIdleTimerDisabled());
  EXPECT_EQ(app.runningBackgroundTaskCount(), 1u);
  EXPECT_NE(f.app->bgTask.load(), platform::Application::kInvalidBackgroundTask);
  // The boundary is tested from both sides: at 59 s the task still runs, one second later it has
  // ended and the field is cleared.
  f.advance(59);
  EXPECT_EQ(takeCalls({"alarm", "traffic"}), Lines{});
  EXPECT_EQ(app.runningBackgroundTaskCount(), 1u);
  f.advance(1);
  EXPECT_EQ(app.runningBackgroundTaskCount(), 0u);
  EXPECT_EQ(f.app->bgTask.load(), platform::Application::kInvalidBackgroundTask);
  // As long as the longest polling interval, so a timer left running would show up here.
  f.advance(300);
  EXPECT_EQ(takeCalls({"alarm", "traffic", "post"}), Lines{});
}

// Times from the first background event: task one begins at 0 s and task two at 20 s, so they end
// at 60 s and 80 s. Two tasks overlap because returning to the foreground does not end the first.
TEST_F(LifeCycle, AWorkerEndsOnlyItsOwnTask) {
  platform::Application &app = platform::Application::shared();
  f.app->applicationDidEnterBackground();
  const auto first = f.app->bgTask.load();
  f.advance(20);
  f.app->applicationWillEnterForeground();
  f.app->applicationDidEnterBackground();
  const auto second = f.app->bgTask.load();
  ASSERT_NE(first, second);
  EXPECT_EQ(app.runningBackgroundTaskCount(), 2u);
  f.advance(40);  // the first task's 60 s are over
  EXPECT_EQ(app.runningBackgroundTaskCount(), 1u);
  // The first task's end found another identifier in bgTask and left it alone.
  EXPECT_EQ(f.app->bgTask.load(), second);
  f.advance(20);
  EXPECT_EQ(app.runningBackgroundTaskCount(), 0u);
  EXPECT_EQ(f.app->bgTask.load(), platform::Application::kInvalidBackgroundTask);
  const std::string begin = std::string("post ") + zqnotice::kBeginBackgroundTaskEvent;
  EXPECT_EQ(takeCalls({"post"}), (Lines{begin, begin}));
}

TEST_F(LifeCycle, ExpiryEndsTheTaskBeforeItsTime) {
  platform::Application &app = platform::Application::shared();
  f.app->applicationDidEnterBackground();
  // Calls the expiry handler, the same closure that the worker has queued for 60 s later.
  app.expireBackgroundTasks();
  EXPECT_EQ(app.runningBackgroundTaskCount(), 0u);
  EXPECT_EQ(f.app->bgTask.load(), platform::Application::kInvalidBackgroundTask);
  f.app->applicationWillEnterForeground();
  f.app->applicationDidEnterBackground();
  const auto later = f.app->bgTask.load();
  f.advance(60);  // the expired worker's time is up before the later one's
  // The expired task's delayed end found its identifier already taken and did nothing, while the
  // later task ended by its own delay.
  EXPECT_EQ(app.runningBackgroundTaskCount(), 0u);
  EXPECT_NE(later, platform::Application::kInvalidBackgroundTask);
}

TEST_F(LifeCycle, TrafficTickTakesAndRecords) {
  f.neighbours->counted = 1234;
  f.app->recordByteSize();
  // Zero shows that the counter was reset along with being read; otherwise the next tick would
  // record the same bytes again.
  EXPECT_EQ(f.neighbours->counted.load(), 0);
  EXPECT_EQ(takeCalls({"traffic"}), Lines{"traffic 1234"});
}

TEST_F(LifeCycle, CallsCloseTheIntercomBeforeTheNotice) {
  struct Case {
    platform::CallState state;
    bool talkOpen;
    Lines calls;
  };
  const std::string closeSound = std::string("post ") + zqnotice::kEventCloseSoundCallBack;
  const std::string openSound = std::string("post ") + zqnotice::kEventOpenSoundCallBack;
  // The open intercom in the dialing and connected rows shows that these states leave it alone. An
  // incoming call posts its notice even with no intercom open.
  const Case cases[] = {
      {platform::CallState::Incoming, true, {"talk closed", closeSound}},
      {platform::CallState::Incoming, false, {closeSound}},
      {platform::CallState::Disconnected, false, {openSound}},
      {platform::CallState::Dialing, true, {}},
      {platform::CallState::Connected, true, {}},
  };
  f.app->initCallCenter();
  for (const Case &c : cases) {
    f.neighbours->talkOpen = c.talkOpen;
    platform::CallCenter::shared().deliver(c.state);
    platform::mainQueue()->drain();
    EXPECT_EQ(takeCalls({"talk", "post"}), c.calls);
  }
}

// The delegate under test is not the shared one, so this also checks that the screen registered
// with the shared delegate is taken over.
TEST_F(LifeCycle, CloseVoiceAsksTheLiveScreenFirst) {
  f.neighbours->talkOpen = true;
  ZQAppDelegate::sharedAppDelegate().setDelegate(f.neighbours);
  f.app->closeVoiceIntercomState();
  EXPECT_EQ(f.app->delegate(), f.neighbours);
  // The fake screen notes the request but leaves the talk open, so the manager finds it still open
  // and closes it as the second step.
  EXPECT_EQ(takeCalls({"talk", "live"}), (Lines{"live screen closes talk", "talk closed"}));
  // Without a live screen only the intercom manager is asked.
  f.neighbours->talkOpen = true;
  ZQAppDelegate::sharedAppDelegate().setDelegate(nullptr);
  f.app->closeVoiceIntercomState();
  // The null is copied as well, so the screen from the first half is not asked again.
  EXPECT_EQ(f.app->delegate(), nullptr);
  EXPECT_EQ(takeCalls({"talk", "live"}), Lines{"talk closed"});
}

TEST_F(LifeCycle, RouteChangesSetTheOutput) {
  using platform::AudioPortOverride;
  struct Case {
    int64_t reason;
    AudioPortOverride before, after;
  };
  // Reason 1 is a new device and 2 a removed one. Rows 3 and 0 start from different overrides,
  // showing that other reasons keep whatever was set.
  const Case cases[] = {
      {2, AudioPortOverride::None, AudioPortOverride::Speaker},
      {1, AudioPortOverride::Speaker, AudioPortOverride::None},
      {3, AudioPortOverride::Speaker, AudioPortOverride::Speaker},
      {0, AudioPortOverride::None, AudioPortOverride::None},
  };
  platform::AudioSession &session = platform::AudioSession::shared();
  f.app->initAVAudioSession();
  EXPECT_EQ(session.category(), "playback");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reason);
    // Set before each report, so no row depends on the result of the one before.
    session.overrideOutputAudioPort(c.before);
    session.postRouteChange(c.reason);
    EXPECT_EQ(session.outputAudioPortOverride(), c.after);
  }
}

namespace {
// Writes into the fixture's own call list, so its line can be placed in order against those of the
// other neighbours.
struct FakeH5 : ZQH5Runtime {
  std::shared_ptr<Calls> calls;
  explicit FakeH5(std::shared_ptr<Calls> c) : calls(std::move(c)) {}
  bool start(const platform::Value::Dict &, int32_t) override { return true; }
  void destroy() override { calls->add("h5 destroyed"); }
};
}  // namespace

TEST_F(LifeCycle, TerminationSavesThenReleases) {
  zqAppShellServices().h5Runtime = std::make_shared<FakeH5>(f.calls);
  {
    // The four flags start as true so that the false values below prove they were cleared.
    f.storage->writeVoiceIntercomToVoiceIntercomFlag(true);
    f.storage->writeSoundToVoiceIntercomFlag(true);
    f.storage->writeVoiceIntercomToSoundFlag(true);
    f.storage->writeRecordVoiceIntercomToSoundFlag(true);
    // The cleanup needs an initialised SDK to succeed, and the H5 runtime is destroyed only after
    // a success.
    ASSERT_TRUE(TALVEX_Init());
    account_test::LogCapture log;
    f.app->applicationWillTerminate();
    // The streams end before the SDKs' cleanup (which destroys the H5
    // runtime after it).
    EXPECT_EQ(takeCalls({"favourites", "streams", "upgrade", "h5"}),
              (Lines{"favourites saved", "streams ended", "upgrade list saved", "h5 destroyed"}));
    EXPECT_FALSE(f.storage->readVoiceIntercomToVoiceIntercomFlag());
    EXPECT_FALSE(f.storage->readSoundToVoiceIntercomFlag());
    EXPECT_FALSE(f.storage->readVoiceIntercomToSoundFlag());
    EXPECT_FALSE(f.storage->readRecordVoiceIntercomToSoundFlag());
    EXPECT_EQ(count(log.all(), "[SDK3.0]:Failed to free memory"), 0u);
  }
}

TEST_F(LifeCycle, TerminationPrefersTheLastLiveModelMade) {
  // This live model has a call list of its own, so its lines cannot be mistaken for those of the
  // fixture's model.
  auto other = std::make_shared<ShellNeighbours>(std::make_shared<Calls>());
  zqAppShellServices().currentLiveModel = [other] { return std::shared_ptr<ZQLiveModel>(other); };
  f.app->applicationWillTerminate();
  EXPECT_EQ(other->calls->take(), (Lines{"favourites saved", "streams ended"}));
  EXPECT_EQ(takeCalls({"favourites"}), Lines{});
  // A hook that answers null means there is no live model to save; the fixture's own model must
  // not be used in its place.
  zqAppShellServices().currentLiveModel = [] { return std::shared_ptr<ZQLiveModel>(); };
  f.app->applicationWillTerminate();
  EXPECT_EQ(takeCalls({"favourites"}), Lines{});
}
