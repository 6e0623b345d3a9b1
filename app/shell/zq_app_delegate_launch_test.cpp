// The launch on the test clock with fakes of what it reaches: its steps in
// their order (first launch and later ones), the SDK set-up's lines with
// their codes, the two background batches, the folders and the timers.
#include "app/shell/zq_app_delegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "app/cloud/zq_account_storage.h"
#include "app/device_manager/zq_device_list_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/shell/zq_app_launch_services.h"
#include "app/shell/zq_local_file_server.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "testsupport/fresh_process.h"

namespace fs = std::filesystem;

namespace {

// What the launch did, in order, as short lines.
struct Journal {
  std::mutex m;
  std::vector<std::string> lines;
  void add(const std::string &line) {
    std::lock_guard<std::mutex> g(m);
    lines.push_back(line);
  }
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> g(m);
    return std::exchange(lines, {});
  }
};

struct FakeLaunchSearch : ZQLaunchSearchUtils {
  Journal &j;
  explicit FakeLaunchSearch(Journal &journal) : j(journal) {}
  bool isOnLaunchSearch() const override { return false; }
  void setIsOnLaunchSearch(bool on) override { j.add(on ? "launchSearch:on" : "launchSearch:off"); }
  void isNeedShowAlertViewWithBlock(std::function<void(bool)> block) override { block(false); }
  bool isAlertViewShowed() const override { return false; }
  void findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(bool,
                                                              std::function<void()> done) override {
    done();
  }
  void showAlertView() override {}
};

struct FakeH5 : ZQH5Runtime {
  Journal &j;
  bool result = true;
  explicit FakeH5(Journal &journal) : j(journal) {}
  bool start(const platform::Value::Dict &, int32_t runMode) override {
    j.add("h5:start " + std::to_string(runMode));
    return result;
  }
  void destroy() override { j.add("h5:destroy"); }
};

struct FakeLocation : ZQLocationManager {
  Journal &j;
  explicit FakeLocation(Journal &journal) : j(journal) {}
  void updateLocation() override { j.add("location"); }
};

struct FakeVersionCheck : ZQVersionCheckUtil {
  bool hasNewVersion() const override { return false; }
  bool hasMustUpgradeVersion() const override { return false; }
};

struct FakeAlarms : device_test::FakeAlarms {
  Journal &j;
  explicit FakeAlarms(Journal &journal) : j(journal) {}
  void startAlarmTimerWithTimeInterval(double seconds) override {
    j.add("alarmTimer:" + std::to_string(static_cast<int>(seconds)));
  }
};

struct FakeUpgrade : ZQUpgradeManagerHooks {
  Journal &j;
  explicit FakeUpgrade(Journal &journal) : j(journal) {}
  void clearUpgradeCloudServer() override {}
  void startUpgradeCheckTimer() override { j.add("upgradeTimer"); }
};

struct FakeRecords : ZQRecordManager {
  Journal &j;
  explicit FakeRecords(Journal &journal) : j(journal) {}
  void clearRecordTempFavorites() override { j.add("clearTempFavorites"); }
};

// The version check is a process-wide singleton: the first launch of the
// process makes it.
std::vector<std::string> withVersionCheck(std::vector<std::string> lines) {
  static bool made = false;
  if (!made) lines.push_back("versionCheck");
  made = true;
  return lines;
}

// The launch's own log lines; other owners' steps may log lines of theirs
// in between, which the order check leaves out.
bool isLaunchLine(const std::string &message) {
  for (const char *prefix :
       {"didFinishLaunchingWithOptions", "local file server", "H5 runtime",
        "[SDK3.0]:", "NSString stringWithFormat:Initialization",
        "[NSString stringWithFormat:Initialization", "PUSH:Start", "PUSH:push client"})
    if (message.rfind(prefix, 0) == 0) return true;
  return false;
}

class Launch : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::install(clock_);
    platform::Paths::setAppHome(world_.s.folder.path());
    ZQPublicUtil::useStorage(&world_.store);
    zqAccountUseStorage(&world_.store);
    world_.store.defaults().set(ZQLocalFileServer::kPortKey, int64_t(0));
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      const auto at = line.find("\n\t");
      const std::string message = at == std::string::npos ? line : line.substr(at + 2);
      // The callbacks' registration logs "[SDK3.0]:" lines of its own when
      // the SDK it registers with is a fake; its own tests check them.
      const bool callbacks = line.rfind("setSDKCallBack [Line ", 0) == 0;
      if (isLaunchLine(message) && !callbacks) journal_.add("log:" + message);
      // The usage record's upload, the one request the launch does not make
      // through a fake.
      if (message.rfind("[collectUserInfo][upload]", 0) == 0) journal_.add("collectUserInfo");
      if (message.rfind("[SDK3.0]:", 0) == 0 && !callbacks) sdk3Line_ = line;
    });

    ZQAppLaunchServices &l = zqAppLaunchServices();
    l.initLogger = [this] { journal_.add("initLogger"); };
    l.printLog = [this] { journal_.add("printLog"); };
    l.initSDK3 = [this] {
      journal_.add("initSDK3");
      return sdk3Code_;
    };
    l.initSDK2 = [this] {
      journal_.add("initSDK2");
      return sdk2Code_;
    };
    l.setHardDecode = [this](bool on) {
      journal_.add(std::string("hardDecode:") + (on ? "1" : "0"));
      return true;
    };
    l.setT2UPayLoad = [this](int32_t payLoad) {
      journal_.add("payload:" + std::to_string(payLoad));
      return true;
    };
    l.fetchAppConfiguration = [this](ZQAppStorage &) { journal_.add("fetch:AppCfg"); };
    l.fetchNotice = [this](ZQAppStorage &) { journal_.add("fetch:notice"); };
    l.fetchDistributedFlag = [this](ZQAppStorage &) { journal_.add("fetch:distributed"); };
    l.standardLog = [this](const std::string &line) { journal_.add("std:" + line); };
    l.runInBackground = [this](ZQAppLaunchServices::Task t) {
      background_.push_back(std::move(t));
    };
    l.runOnThread = [this](ZQAppLaunchServices::Task t) { threads_.push_back(std::move(t)); };
    l.localDevices = &rows_;

    ZQAppShellServices &shell = zqAppShellServices();
    ZQLaunchSearchUtils::install(std::make_shared<FakeLaunchSearch>(journal_));
    shell.h5Runtime = h5_;
    shell.location = std::make_shared<FakeLocation>(journal_);
    shell.makeVersionCheck = [this] {
      journal_.add("versionCheck");
      return std::make_shared<FakeVersionCheck>();
    };

    ZQCloudAccountServices &account = zqCloudAccountServices();
    account.devices = world_.w->mgr.get();
    account.alarms = std::make_shared<FakeAlarms>(journal_);
    account.upgrade = std::make_shared<FakeUpgrade>(journal_);
    account.records = std::make_shared<FakeRecords>(journal_);
  }

  void TearDown() override {
    if (delegate_.reloginTimer) delegate_.reloginTimer->invalidate();
    if (delegate_.recordByteSizeTimer) delegate_.recordByteSizeTimer->invalidate();
    zqCloudAccountServices() = ZQCloudAccountServices();
    zqAppShellServices() = ZQAppShellServices();
    ZQLaunchSearchUtils::reset();
    zqAppLaunchServices() = ZQAppLaunchServices::platformDefaults();
    platform::Logger::setSink(nullptr);
    zqAccountUseStorage(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Paths::setAppHome("");
    platform::Clock::install(nullptr);
  }

  // Runs the two background batches, then what they started on threads.
  void runBackground() {
    for (auto &t : std::exchange(background_, {})) t();
    for (auto &t : std::exchange(threads_, {})) t();
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  device_test::ListWorld world_;
  ZQLocalDeviceInfoDao rows_{world_.db};
  Journal journal_;
  std::shared_ptr<FakeH5> h5_ = std::make_shared<FakeH5>(journal_);
  std::vector<ZQAppLaunchServices::Task> background_, threads_;
  int32_t sdk3Code_ = 0;
  int32_t sdk2Code_ = 0;
  std::string sdk3Line_;
  ZQAppDelegate delegate_;
};

}  // namespace

TEST_F(Launch, StepsInTheirOrderOnFirstAndLaterLaunches) {
  struct Case {
    const char *name;
    bool launchedBefore;
    int32_t sdk3Code;
    int32_t sdk2Code;
    bool h5Result;
    bool hardDecode;
  };
  const Case cases[] = {
      {"first launch", false, 0, 0, true, false},
      {"later launch", true, 0, 0, true, true},
      {"SDK3 set-up fails", true, 7, 0, false, false},
      {"SDK2 set-up fails", true, 0, 13, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    world_.store.defaults().remove("STORAGE_LAUNCH_FLAG");
    if (c.launchedBefore) world_.store.writeLaunchFlag(true);
    world_.store.writeiPhoneHardDecodeFlag(c.hardDecode);
    world_.store.isFirstLaunch = false;
    // The demo row the later launches rewrite.
    auto demo = std::make_shared<ZQLocalDeviceInfoBean>();
    demo->isDemo = true;
    demo->ip = "10.0.0.1";
    ASSERT_TRUE(rows_.insertLocalDeviceInfo(demo));
    // The configuration an earlier launch stored: this launch's request
    // answers later, so the demo device is built from this one.
    ZQCdnDemoChannelInfo cdn;
    cdn.cdnSupport = "true";
    world_.store.writeCdnDemoInfo(&cdn);
    world_.store.defaults().set("AppleLanguages",
                                platform::Value::Array{platform::Value("zh-Hans")});
    // The user agreed at an earlier start.
    world_.store.defaults().set("PRIVACY_POLICY_FLAG", true);
    sdk3Code_ = c.sdk3Code;
    sdk2Code_ = c.sdk2Code;
    h5_->result = c.h5Result;
    world_.store.avildOperationDuration = 12;
    journal_.take();

    ZQAppDelegate delegate;
    EXPECT_EQ(delegate.didFinishLaunchingWithOptions({}), c.h5Result);

    std::vector<std::string> want = {
        "log:didFinishLaunchingWithOptions: start",
        "log:local file server: " + delegate.fileServerAddress(),
        "initLogger",
        "printLog",
        "printLog",  // the 10 s check, fired once at once
        "std:[DeviceLogin]APP Run",
        "h5:start 2",
        std::string("log:H5 runtime start: ") + (c.h5Result ? "1" : "0"),
        "fetch:AppCfg",
    };
    if (!c.launchedBefore) want.push_back("launchSearch:on");
    want.push_back("initSDK3");
    want.push_back(c.sdk3Code ? "log:[SDK3.0]:NSString stringWithFormat:Initialization failed, "
                                "error code:" +
                                    std::to_string(c.sdk3Code)
                              : "log:[SDK3.0]:[NSString stringWithFormat:[Initialization result "
                                "SDK3] Initialized successfully");
    want.push_back("initSDK2");
    want.push_back(c.sdk2Code ? "log:NSString stringWithFormat:Initialization failed, error code:" +
                                    std::to_string(c.sdk2Code)
                              : "log:[NSString stringWithFormat:Initialization succeeded");
    want.push_back(std::string("hardDecode:") + (c.hardDecode ? "1" : "0"));
    for (const char *line : {"payload:1100", "std:Set Mtus recode is = 1", "log:PUSH:Start",
                             "log:PUSH:push client set up", "alarmTimer:300", "upgradeTimer"})
      want.push_back(line);
    EXPECT_EQ(journal_.take(), want);
    EXPECT_EQ(sdk3Line_.rfind("initSDK [Line ", 0), 0u) << sdk3Line_;

    // Nothing waited for the batches: they run now, in their order.
    ASSERT_EQ(background_.size(), 2u);
    runBackground();
    EXPECT_EQ(journal_.take(),
              withVersionCheck({"collectUserInfo", "location", "clearTempFavorites",
                                "fetch:distributed", "fetch:notice"}));

    ZQAppStorage &store = world_.store;
    EXPECT_EQ(delegate.appStorage, &store);
    EXPECT_EQ(store.avildOperationDuration, 0);
    ASSERT_TRUE(store.appBecomeActiveDate.has_value());
    EXPECT_NEAR(
        std::chrono::duration<double>(store.appBecomeActiveDate->time_since_epoch()).count(),
        clock_->wallNow(), 1e-3);
    EXPECT_TRUE(store.readLaunchFlag());
    EXPECT_EQ(store.isFirstLaunch, !c.launchedBefore);
    // The demo row: rewritten on later launches only.
    auto stored = rows_.allLocalDeviceInfoList().back();
    EXPECT_EQ(stored->ip, c.launchedBefore ? "127.0.0.1" : "10.0.0.1");
    EXPECT_EQ(stored->port, c.launchedBefore ? 50080 : 0);
    EXPECT_EQ(stored->isDemoSuppurtCdn, c.launchedBefore);
    // The device list was built, the SDK failure notwithstanding.
    EXPECT_GE(world_.w->mgr->deviceInfoList.count(), 1);

    if (delegate.reloginTimer) delegate.reloginTimer->invalidate();
    if (delegate.recordByteSizeTimer) delegate.recordByteSizeTimer->invalidate();
  }
}

// A start before the user agreed to the privacy policy sends nothing: the
// app configuration, the usage upload, the country lookup (public address
// by STUN), the version check and both notices wait. The consent's "同意"
// lets each go once, on the queue it would have run on.
TEST_F(Launch, NothingGoesOutBeforeTheConsentThenEachRequestOnce) {
  auto isRequest = [](const std::string &line) {
    for (const char *request : {"fetch:", "location", "versionCheck", "collectUserInfo"})
      if (line.rfind(request, 0) == 0) return true;
    return false;
  };
  auto requests = [&](const std::vector<std::string> &lines) {
    std::vector<std::string> out;
    for (const auto &line : lines)
      if (isRequest(line)) out.push_back(line);
    return out;
  };
  ASSERT_FALSE(world_.store.readSecurityFlag());
  delegate_.didFinishLaunchingWithOptions({});
  runBackground();
  platform::mainQueue()->drain();
  runBackground();
  std::vector<std::string> before = journal_.take();
  EXPECT_EQ(requests(before), std::vector<std::string>{});
  // The steps that stay on the machine ran as always.
  for (const char *line : {"initSDK3", "initSDK2", "launchSearch:on", "clearTempFavorites",
                           "alarmTimer:300", "upgradeTimer"})
    EXPECT_NE(std::find(before.begin(), before.end(), line), before.end()) << line;
  const fs::path home = world_.s.folder.path();
  EXPECT_TRUE(fs::is_directory(home / "Documents/Save"));

  // Refusing keeps them waiting.
  world_.store.writeSecurityFlag(false);
  platform::mainQueue()->drain();
  runBackground();
  EXPECT_EQ(requests(journal_.take()), std::vector<std::string>{});

  world_.store.writeSecurityFlag(true);
  platform::mainQueue()->drain();
  EXPECT_EQ(journal_.take(), std::vector<std::string>{"fetch:AppCfg"}) << "on the main queue";
  runBackground();
  EXPECT_EQ(journal_.take(),
            withVersionCheck({"collectUserInfo", "location", "fetch:distributed", "fetch:notice"}));
  // Once each.
  platform::mainQueue()->drain();
  runBackground();
  EXPECT_EQ(journal_.take(), std::vector<std::string>{});
}

TEST_F(Launch, FoldersAndTimers) {
  world_.store.defaults().set("PRIVACY_POLICY_FLAG", true);
  delegate_.didFinishLaunchingWithOptions({});
  runBackground();
  withVersionCheck({});
  const fs::path home = world_.s.folder.path();
  for (const char *folder : {"Documents/Save", "Library/Caches/Thumb", "Documents/QRCodeImage",
                             "Library/Caches/ThumbH265"})
    EXPECT_TRUE(fs::is_directory(home / folder)) << folder;

  ASSERT_TRUE(delegate_.reloginTimer);
  EXPECT_EQ(delegate_.reloginTimer->interval(), 20);
  EXPECT_TRUE(delegate_.reloginTimer->repeats());
  ASSERT_TRUE(delegate_.recordByteSizeTimer);
  EXPECT_EQ(delegate_.recordByteSizeTimer->interval(), 5);
  EXPECT_TRUE(delegate_.recordByteSizeTimer->repeats());
  // The re-login timer is made once.
  auto relogin = delegate_.reloginTimer;
  delegate_.initTimer();
  EXPECT_EQ(delegate_.reloginTimer, relogin);
  delegate_.reloginTimer->invalidate();
  delegate_.recordByteSizeTimer->invalidate();

  // The log check every 10 s on the main loop.
  auto printed = [this] {
    int n = 0;
    for (auto &line : journal_.take()) n += line == "printLog";
    return n;
  };
  printed();
  clock_->advance(9);
  platform::mainQueue()->drain();
  EXPECT_EQ(printed(), 0);
  clock_->advance(1);
  platform::mainQueue()->drain();
  EXPECT_EQ(printed(), 1);
  platform::mainQueue()->advanceClock(*clock_, 20);
  EXPECT_EQ(printed(), 2);
}

// A fresh install has changed the version; once saved it has not, until the
// stored version differs. In a process of its own: the shared store reads
// the home folder once.
TEST(ZQAPPInfoUtilTest, VersionChangeAfterInstallAndSave) {
  foundation_test::ScratchFolder home;
  testsupport::InFreshProcess([&home]() -> const char * {
    setenv("APP_HOME", home.path().c_str(), 1);
    if (!ZQAPPInfoUtil::hasChangedAppVersion()) return "a fresh install";
    ZQAPPInfoUtil::saveCurrentVersion();
    if (ZQAPPInfoUtil::hasChangedAppVersion()) return "after saving the running version";
    ZQAppStorage::sharedInstance().writeAppVersionInfo("0.0.1-older");
    if (!ZQAPPInfoUtil::hasChangedAppVersion()) return "after an update";
    return nullptr;
  });
}
