/*
 * Builds a ready application delegate whose neighbours write what they are asked into one shared
 * call list, so a test can drive the delegate and compare the order of effects across services.
 * The fixture's constructor installs the clock, the settings store and the cloud fakes, then puts
 * its own fakes over some of theirs and creates the delegate last. The destructor takes the
 * delegate away first, while everything it uses still exists, and then clears the global
 * registrations. Tests change the public flags of the fakes to choose the answers the delegate
 * gets.
 */
#pragma once
// The application delegate on fakes: the cloud services' fakes (background
// work inline, posts recorded), an alarm engine, traffic counter, launch
// search, live model, upgrade manager, voice manager and close-voice
// delegate that record their calls in one list, a settings store of its own
// and the test clock.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_cloud_login_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/application.h"
#include "platform/foundation/call_center.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"

namespace shell_test {

using cloud_login_test::Calls;

struct ShellAlarms : cloud_login_test::PushAlarms {
  // The base is initialised first and gets a copy; only then may the pointer be moved into the
  // member of this class.
  explicit ShellAlarms(std::shared_ptr<Calls> c) : PushAlarms(c), calls(std::move(c)) {}
  std::shared_ptr<Calls> calls;
  void startAlarmTimerWithTimeInterval(double s) override {
    // The fraction is cut off: 2.9 seconds is recorded as "alarm timer 2".
    calls->add("alarm timer " + std::to_string(static_cast<int>(s)));
  }
  void stopAlarmTimer() override { calls->add("alarm timer stopped"); }
  void fireAlarmTimer() override { calls->add("alarm query"); }
};

// One object stands in for six interfaces, so their calls share the state below. Methods with
// empty bodies leave no line in the list.
struct ShellNeighbours : ZQLiveModel,
                         ZQUpgradeManagerHooks,
                         ZQVoiceIntercomManager,
                         ZQNetworkTrafficDao,
                         ZQLaunchSearchUtils,
                         ZQCloseVoiceDelegate {
  explicit ShellNeighbours(std::shared_ptr<Calls> c) : calls(std::move(c)) {}
  std::shared_ptr<Calls> calls;
  bool talkOpen = false;
  std::atomic<int64_t> counted{0};
  bool searchOn = true, needAlert = true, alertShown = false;

  void clearAutoFavorites() override {}
  void clearTempFavorites() override {}
  void favoritesCurrentCellList2AutoFavorites() override { calls->add("favourites saved"); }
  void endStreamsBeforeSdkCleanup() override { calls->add("streams ended"); }
  void clearUpgradeCloudServer() override {}
  void saveUpgradingDeviceList() override { calls->add("upgrade list saved"); }
  bool hasOpenVoiceIntercome() const override { return talkOpen; }
  void closeCurrentVoiceIntercomState() override {
    // Closing also clears the flag, so a second question about an open talk is answered with no.
    talkOpen = false;
    calls->add("talk closed");
  }
  // Reads and clears in one atomic step, so bytes added by another thread in between are not lost:
  // with 500 counted, the first call returns 500 and the next 0.
  int64_t takeTempByteSize() override { return counted.exchange(0); }
  void recordByteSize(int64_t bytes) override { calls->add("traffic " + std::to_string(bytes)); }
  bool isOnLaunchSearch() const override { return searchOn; }
  void setIsOnLaunchSearch(bool on) override { searchOn = on; }
  // Answers before it returns, with whatever `needAlert` holds at that moment.
  void isNeedShowAlertViewWithBlock(std::function<void(bool)> block) override { block(needAlert); }
  bool isAlertViewShowed() const override { return alertShown; }
  void findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(bool lan,
                                                              std::function<void()> done) override {
    calls->add(std::string("search lan=") + (lan ? "1" : "0"));
    // The search ends inside the call, so the line above is always recorded before anything `done`
    // causes.
    done();
  }
  // Leaves `alertShown` as it is; a test that needs an alert already on screen sets the flag
  // itself.
  void showAlertView() override { calls->add("new-device alert"); }
  void closeCollectionCellVoiceIntercomState(std::function<void()> completion) override {
    calls->add("live screen closes talk");
    completion();
  }
  void closeVoiceIntercomStateByDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &) override {}
};

// Everything the delegate reaches, on fakes; puts the defaults back.
struct ShellFixture {
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  // Declared before `storage`, which is built on these defaults, so it is also destroyed after it.
  ScratchStorage scratch;
  std::unique_ptr<ZQAppStorage> storage;
  std::unique_ptr<cloud_login_test::CloudFakes> cloud;
  std::shared_ptr<Calls> calls;
  std::shared_ptr<ShellAlarms> alarms;
  std::shared_ptr<ShellNeighbours> neighbours;
  std::unique_ptr<ZQAppDelegate> app;

  ShellFixture() {
    platform::Clock::install(clock);
    platform::Application::shared().reset();
    platform::AudioSession::shared().reset();
    platform::Reachability::setBSSID(std::nullopt);
    scratch.defaults->set("STORAGE_LAUNCH_FLAG", platform::Value(true));
    storage = std::make_unique<ZQAppStorage>(*scratch.defaults);
    zqAccountUseStorage(storage.get());
    cloud = std::make_unique<cloud_login_test::CloudFakes>();
    // All fakes record in the list of the cloud fakes; that makes the order between different
    // services visible.
    calls = cloud->calls;
    alarms = std::make_shared<ShellAlarms>(calls);
    neighbours = std::make_shared<ShellNeighbours>(calls);
    // Comes after the cloud fakes are created, as it replaces entries in the same services object.
    ZQCloudAccountServices &s = zqCloudAccountServices();
    s.alarms = alarms;
    s.live = neighbours;
    s.upgrade = neighbours;
    s.voice = neighbours;
    // Captures the fixture, so this function must not be called once the fixture is gone.
    s.postNotification = [this](const std::string &name) { calls->add("post " + name); };
    ZQAppShellServices shell;
    shell.traffic = neighbours;
    zqAppShellServices() = shell;
    ZQLaunchSearchUtils::install(neighbours);
    app = std::make_unique<ZQAppDelegate>();
    app->appStorage = storage.get();
  }
  ~ShellFixture() {
    app.reset();
    // Work the delegate left on the main queue runs now, while the storage and the fakes are still
    // alive.
    platform::mainQueue()->drain();
    zqAppShellServices() = ZQAppShellServices();
    ZQLaunchSearchUtils::reset();
    ZQAppDelegate::sharedAppDelegate().setDelegate(nullptr);
    cloud.reset();
    zqAccountUseStorage(nullptr);
    platform::Application::shared().reset();
    platform::AudioSession::shared().reset();
    platform::Reachability::setBSSID(std::nullopt);
    platform::Clock::install(nullptr);
  }
  // Moves the test clock and runs what fell due on the main queue.
  void advance(double seconds) {
    // The clock jumps in one step before the queue runs, so the work that fell due sees the final
    // time, not its own due time.
    clock->advance(seconds);
    platform::mainQueue()->drain();
  }
};

}  // namespace shell_test
