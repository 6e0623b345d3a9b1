#pragma once
// The application delegate: the launch in its fixed order, the device-SDK
// callbacks' registration, the life cycle with its timers, network and call
// handling, push set-up and delivery, and the usage record of each run. One
// instance is driven by the application loop; `sharedAppDelegate()` is a
// second, process-wide one that only holds the close-voice delegate.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/zq_shell_services.h"
#include "platform/foundation/application.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/foundation/value.h"

class ZQAppStorage;
class ZQDeviceInfoBean;
class ZQLocalFileServer;

namespace platform {
class CallCenter;
}

class ZQAppDelegate : public platform::ApplicationDelegate {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  ZQAppDelegate();
  ~ZQAppDelegate() override;
  ZQAppDelegate(const ZQAppDelegate &) = delete;
  ZQAppDelegate &operator=(const ZQAppDelegate &) = delete;

  // The holder of the close-voice delegate, made once; no launch step runs
  // on it.
  static ZQAppDelegate &sharedAppDelegate();
  // Stores `delegate` (weakly) on the shared instance, whatever instance it
  // is sent to.
  void setCellWithDelegate(const std::shared_ptr<ZQCloseVoiceDelegate> &delegate);
  // The close-voice delegate this instance holds.
  std::shared_ptr<ZQCloseVoiceDelegate> delegate() const;
  void setDelegate(const std::shared_ptr<ZQCloseVoiceDelegate> &delegate);

  bool isDrawArea() const { return isDrawArea_.load(); }
  void setIsDrawArea(bool v) { isDrawArea_.store(v); }

  // --- launch (zq_app_delegate_launch.cpp)
  // Runs the launch sequence; answers the HTML5 runtime's start result.
  bool didFinishLaunchingWithOptions(const platform::Value::Dict &launchOptions);
  void setAppStartTime();
  void initLogAndSetLogTimer();
  bool initH5RuntimeWithlaunchOptions(const platform::Value::Dict &launchOptions);
  void initDemoDeviceOrUpdate();
  void getDemoChannelInfo();
  void initSDK();
  void setT2UPayLoad();
  void initSystemMethoWithlaunchOptions(const platform::Value::Dict &launchOptions);
  void initTimer();
  void createDirectories();
  void checkNewVersion();
  void updateDistributedInfo();
  void getSDKFlag();
  // The local file server's address ("http://127.0.0.1:<port>"), empty
  // before it started.
  std::string fileServerAddress() const;

  // --- device-SDK callbacks (zq_app_callbacks.cpp)
  // Registers the six callbacks in their order; a failed one is logged.
  void setSDKCallBack();

  // --- life cycle (zq_app_life_cycle.cpp)
  void applicationWillEnterForeground() override;
  void applicationDidEnterBackground() override;
  void applicationWillTerminate() override;
  void applicationWillResignActive() override {}
  void applicationDidBecomeActive() override {}
  // The app opens no URLs handed to it.
  bool openURL(const std::string &) { return false; }
  void updateLoginAllDevice();
  void recordByteSize();
  void restartAlarmTimer();
  void beginBackgroundTask();
  void offlineAllDevice();
  void closeVoiceIntercomState();
  void cleanVoiceIntercomState();
  void launchSearch();
  std::optional<std::string> getWiFiAddress();
  void initCallCenter();
  void initAVAudioSession();
  void listenNetWorkingStatus();
  // The reachability monitor's status-change handler.
  void networkStatusChanged(int status);

  // --- push (zq_app_push.cpp)
  void initPushServiceWithlaunchOptions(const platform::Value::Dict &launchOptions);
  void didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t> &deviceToken);
  void didFailToRegisterForRemoteNotificationsWithError(const std::string &error);
  void didReceiveRemoteNotification(const platform::Value::Dict &payload);
  void didReceiveRemoteNotification(const platform::Value::Dict &payload,
                                    std::function<void(int32_t fetchResult)> completion);
  void didReceiveLocalNotification(const platform::Value::Dict &notification);
  void pushServiceDidLogin();

  // --- usage record and crash record (zq_app_usage.cpp)
  void collectUserInfo();
  void saveCollectUserInfo();
  // Installs the handler that, on an uncaught exception, stores the usage
  // record, writes the crash block to the app log and aborts.
  static void installUncaughtExceptionHandler();

  // --- fields
  std::shared_ptr<platform::Timer> reloginTimer;
  std::atomic<platform::Application::BackgroundTaskIdentifier> bgTask{
      platform::Application::kInvalidBackgroundTask};
  std::shared_ptr<platform::Timer> recordByteSizeTimer;
  platform::CallCenter *callCenter = nullptr;
  ZQAppStorage *appStorage = nullptr;
  std::unique_ptr<ZQLocalFileServer> webServer;

 private:
  mutable std::mutex delegateMutex_;
  std::weak_ptr<ZQCloseVoiceDelegate> delegate_;
  std::atomic<bool> isDrawArea_{false};
  bool h5Result_ = false;
  uint64_t reachabilityObserver_ = 0;
  // Whether a network report came since launch: a desktop reports a wired
  // link as -1 too, so -1 alone does not mark the first report.
  bool networkReported_ = false;
  uint64_t audioObserver_ = 0;
  // Delayed work holds this weakly and does nothing once the instance is gone.
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  std::mutex pushLoginMutex_;
  platform::ObserverToken pushLoginObserver_;
};

// The app's version bookkeeping for the start-up screens.
class ZQAPPInfoUtil {
 public:
  static bool hasChangedAppVersion();
  static void saveCurrentVersion();
};
