#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/cloud/zq_login_services.h"
#include "app/cloud/zq_published_files_fetch.h"
#include "app/cloud/zq_push_model.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/shell/zq_app_delegate.h"
#include "app/shell/zq_app_usage.h"
#include "app/shell/zq_app_launch_services.h"
#include "app/shell/zq_home_privacy.h"
#include "app/shell/zq_local_file_server.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/zq_logger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/base/log.h"

namespace {

constexpr int32_t kH5RunMode = 2;
constexpr int32_t kT2UPayLoad = 1100;
constexpr double kLogCheckInterval = 10;
constexpr double kReloginInterval = 20;
constexpr double kByteSizeInterval = 5;
constexpr double kAlarmPollInterval = 300;

ZQAppLaunchServices &launch() { return zqAppLaunchServices(); }

void standardLog(const std::string &line) {
  if (launch().standardLog) launch().standardLog(line);
}

void inBackground(std::function<void()> task) {
  if (launch().runInBackground)
    launch().runInBackground(std::move(task));
  else
    task();
}

// A background step that goes to the network: with the consent stored it
// runs where it stands, as it always did; before the user agreed it waits,
// and goes to the background queue once the consent is stored (unless the
// delegate, `life`, is gone by then).
void inBackgroundOnceConsented(ZQAppStorage &storage, const std::weak_ptr<char> &life,
                               std::function<void()> task) {
  if (storage.readSecurityFlag()) {
    task();
    return;
  }
  storage.whenConsented([life, task = std::move(task)] {
    if (life.lock()) inBackground(task);
  });
}

}  // namespace

ZQAppLaunchServices ZQAppLaunchServices::platformDefaults() {
  ZQAppLaunchServices s;
  s.initLogger = [] {
    ZQLogger::init();
    // Lines reach the log file in batches (at once for an error line), so
    // that a device exchange costs no write of its own.
    ns_RirIRE::SetLogBuffered(true);
    // The program ends without running exit handlers: its end flushes them.
    platform::Logger::setOutputFlush(&ns_RirIRE::FlushLog);
  };
  s.printLog = [] { ZQLogger::printLog(); };
  s.initSDK3 = [] { return ZQTalvexSDK::initSDK3(); };
  s.initSDK2 = [] { return ZQSDK::init(); };
  s.setHardDecode = [](bool on) {
    return ZQTalvexSDK::setiPhoneIsSupportHardDecodeWithiPhoneFlag(on);
  };
  s.setT2UPayLoad = [](int32_t payLoad) { return TALVEX_SetT2UPayLoad(payLoad) != 0; };
  s.fetchAppConfiguration = [](ZQAppStorage &storage) { zqFetchAppConfiguration(storage); };
  s.fetchNotice = [](ZQAppStorage &storage) { zqFetchNotice(storage); };
  s.fetchDistributedFlag = [](ZQAppStorage &storage) { zqFetchDistributedFlag(storage); };
  s.standardLog = [](const std::string &line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  };
  s.runInBackground = [](Task task) {
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(task));
  };
  s.runOnThread = [](Task task) { std::thread(std::move(task)).detach(); };
  return s;
}

ZQAppLaunchServices &zqAppLaunchServices() {
  static ZQAppLaunchServices *services =
      new ZQAppLaunchServices(ZQAppLaunchServices::platformDefaults());
  return *services;
}

bool ZQAppDelegate::didFinishLaunchingWithOptions(const platform::Value::Dict &launchOptions) {
  APP_LOG_INFO("didFinishLaunchingWithOptions: start");
  // Before the launch makes its folders and files: they are the owner's alone.
  zqKeepHomePrivate(platform::Paths::appHome());
  // The thumbnails' one user, the device manager, hands the web pages
  // addresses below this server.
  webServer = std::make_unique<ZQLocalFileServer>(QMTKFileUtil::documentsPath() + "/CameraThumb");
  webServer->start(ZQLocalFileServer::portSetting(ZQPublicUtil::storage().defaults()));
  APP_LOG_INFO("local file server: %@", fileServerAddress());
  setAppStartTime();
  initLogAndSetLogTimer();
  h5Result_ = initH5RuntimeWithlaunchOptions(launchOptions);
  listenNetWorkingStatus();
  initDemoDeviceOrUpdate();
  initSDK();
  zqCloudAccountServices().deviceManager().initDeviceList();
  initSystemMethoWithlaunchOptions(launchOptions);
  initTimer();
  auto &account = zqCloudAccountServices();
  if (account.alarms) account.alarms->startAlarmTimerWithTimeInterval(kAlarmPollInterval);
  if (account.upgrade) account.upgrade->startUpgradeCheckTimer();
  // The country lookup asks a STUN server for the public address; the
  // version check and both notices fetch from the cloud: none before the
  // user agreed.
  inBackground([this] {
    ZQAppStorage &storage = *appStorage;
    const std::weak_ptr<char> life = life_;
    inBackgroundOnceConsented(storage, life, [] {
      if (auto location = zqAppShellServices().location) location->updateLocation();
    });
    if (auto records = zqCloudAccountServices().records) records->clearRecordTempFavorites();
    inBackgroundOnceConsented(storage, life, [this] {
      if (launch().runOnThread)
        launch().runOnThread([this] { checkNewVersion(); });
      else
        checkNewVersion();
    });
    cleanVoiceIntercomState();
    inBackgroundOnceConsented(storage, life, [this] {
      updateDistributedInfo();
      getSDKFlag();
    });
  });
  return h5Result_;
}

void ZQAppDelegate::setAppStartTime() {
  appStorage = &ZQPublicUtil::storage();
  ZQAppUsage::startUseTime(*appStorage);
}

void ZQAppDelegate::initLogAndSetLogTimer() {
  if (launch().initLogger) launch().initLogger();
  if (launch().printLog) launch().printLog();
  installUncaughtExceptionHandler();
  // Runs for the life of the process, one per process: a second launch (of
  // a test) replaces the first's.
  static std::shared_ptr<platform::Timer> logTimer;
  if (logTimer) logTimer->invalidate();
  logTimer = platform::Timer::scheduled(kLogCheckInterval, true, [](platform::Timer &) {
    if (launch().printLog) launch().printLog();
  });
  logTimer->fire();
  standardLog("[DeviceLogin]APP Run");
}

bool ZQAppDelegate::initH5RuntimeWithlaunchOptions(const platform::Value::Dict &launchOptions) {
  auto runtime = zqAppShellServices().h5Runtime;
  const bool started = runtime && runtime->start(launchOptions, kH5RunMode);
  APP_LOG_INFO("H5 runtime start: %d", started ? 1 : 0);
  return started;
}

void ZQAppDelegate::initDemoDeviceOrUpdate() {
  getDemoChannelInfo();
  ZQAppStorage &storage = *appStorage;
  if (storage.readLaunchFlag()) {
    ZQLocalDeviceInfoDao &rows =
        launch().localDevices ? *launch().localDevices : ZQLocalDeviceInfoDao::sharedInstance();
    zqCloudAccountServices().deviceManager().updateDemoDeviceInfo(rows, storage,
                                                                  ZQPublicUtil::showEnglish());
    return;
  }
  storage.isFirstLaunch = true;
  if (auto search = ZQLaunchSearchUtils::installed()) search->setIsOnLaunchSearch(true);
  storage.writeLaunchFlag(true);
}

void ZQAppDelegate::getDemoChannelInfo() {
  // The fetch clears `isUpdateDemoDevInfo` before it asks and stores the
  // parts in their order; a failed request is dropped. Not before the user
  // agreed: it would tell the service the app runs.
  ZQAppStorage *storage = appStorage;
  storage->whenConsented([storage] {
    if (launch().fetchAppConfiguration) launch().fetchAppConfiguration(*storage);
  });
}

void ZQAppDelegate::initSDK() {
  const int32_t sdk3 = launch().initSDK3 ? launch().initSDK3() : -1;
  if (sdk3 != 0)
    APP_LOG_INFO("[SDK3.0]:NSString stringWithFormat:Initialization failed, error code:%d", sdk3);
  else
    APP_LOG_INFO(
        "[SDK3.0]:[NSString stringWithFormat:[Initialization result SDK3] Initialized "
        "successfully");
  const int32_t sdk2 = launch().initSDK2 ? launch().initSDK2() : -1;
  if (sdk2 != 0)
    APP_LOG_INFO("NSString stringWithFormat:Initialization failed, error code:%d", sdk2);
  else
    APP_LOG_INFO("[NSString stringWithFormat:Initialization succeeded");
  if (launch().setHardDecode) launch().setHardDecode(appStorage->readiPhoneHardDecodeFlag());
  setSDKCallBack();
  setT2UPayLoad();
}

void ZQAppDelegate::setT2UPayLoad() {
  const bool set = launch().setT2UPayLoad && launch().setT2UPayLoad(kT2UPayLoad);
  standardLog("Set Mtus recode is = " + std::to_string(set ? 1 : 0));
}

void ZQAppDelegate::initSystemMethoWithlaunchOptions(const platform::Value::Dict &launchOptions) {
  inBackground([this] {
    initCallCenter();
    initAVAudioSession();
    // An upload of the usage record.
    inBackgroundOnceConsented(*appStorage, life_, [this] { collectUserInfo(); });
    createDirectories();
  });
  APP_LOG_INFO("PUSH:Start");
  ZQMobilePushModel::clearLocalPushTokenWithNowPushType(0);
  initPushServiceWithlaunchOptions(launchOptions);
  APP_LOG_INFO("PUSH:push client set up");
}

void ZQAppDelegate::initTimer() {
  if (!reloginTimer)
    reloginTimer = platform::Timer::scheduled(
        kReloginInterval, true, [this](platform::Timer &) { updateLoginAllDevice(); });
  // A second launch pass replaces the timer; the old one must not keep firing.
  if (recordByteSizeTimer) recordByteSizeTimer->invalidate();
  recordByteSizeTimer = platform::Timer::scheduled(kByteSizeInterval, true,
                                                   [this](platform::Timer &) { recordByteSize(); });
  recordByteSizeTimer->fire();
}

void ZQAppDelegate::createDirectories() {
  const std::string documents = QMTKFileUtil::documentsPath();
  const std::string caches = QMTKFileUtil::cachesPath();
  for (const std::string &folder : {documents + "/Save", caches + "/Thumb",
                                    documents + "/QRCodeImage", caches + "/ThumbH265"}) {
    std::error_code ec;  // errors are ignored
    std::filesystem::create_directories(folder, ec);
  }
}

void ZQAppDelegate::checkNewVersion() {
  // One per process; its creation runs one check.
  static std::mutex mutex;
  static std::shared_ptr<ZQVersionCheckUtil> check;
  std::lock_guard<std::mutex> lock(mutex);
  if (check) return;
  if (auto make = zqAppShellServices().makeVersionCheck) check = make();
  if (check) ZQVersionCheckUtil::install(check);
}

void ZQAppDelegate::updateDistributedInfo() {
  if (launch().fetchDistributedFlag) launch().fetchDistributedFlag(*appStorage);
}

void ZQAppDelegate::getSDKFlag() {
  if (launch().fetchNotice) launch().fetchNotice(*appStorage);
}

std::string ZQAppDelegate::fileServerAddress() const {
  return webServer ? webServer->address() : std::string();
}
