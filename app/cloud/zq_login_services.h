#pragma once
// What the login model and the push model reach outside the account
// client: the device manager, the alarm engine, the neighbours that keep
// per-account caches, the device service's push and notice operations, the
// platform's push-service client and the country list. The app installs
// the real ones at start-up; a missing one is skipped.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cloud/zq_account_records.h"
#include "app/foundation/zq_notice_check_util.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/value.h"

class ZQDeviceInfoManager;
class ZQAlarmEventsSeam;

class ZQLiveModel {
 public:
  virtual ~ZQLiveModel() = default;
  virtual void clearAutoFavorites() = 0;
  virtual void clearTempFavorites() = 0;
  // Saves the panes as the automatic favourites group (at termination).
  virtual void favoritesCurrentCellList2AutoFavorites() {}
  // At termination, before the device SDKs are cleaned up: ends the streams
  // and waits (bounded) until none of the model's threads calls an SDK.
  virtual void endStreamsBeforeSdkCleanup() {}
};

class ZQVoiceIntercomManager {
 public:
  virtual ~ZQVoiceIntercomManager() = default;
  virtual bool hasOpenVoiceIntercome() const = 0;
  virtual void closeCurrentVoiceIntercomState() = 0;
};

class ZQRecordManager {
 public:
  virtual ~ZQRecordManager() = default;
  virtual void clearRecordTempFavorites() = 0;
};

class ZQUpgradeManagerHooks {
 public:
  virtual ~ZQUpgradeManagerHooks() = default;
  virtual void clearUpgradeCloudServer() = 0;
  // The repeating check of the devices being upgraded, started at launch.
  virtual void startUpgradeCheckTimer() {}
  // Stores the devices being upgraded (at termination).
  virtual void saveUpgradingDeviceList() {}
};

// The platform's push-service client and user notifications.
class ZQPushServiceClient {
 public:
  virtual ~ZQPushServiceClient() = default;
  virtual void resetBadge() = 0;
  virtual void setApplicationIconBadgeNumber(int64_t number) = 0;
  virtual void cancelAllLocalNotifications() = 0;
  // Permission for alert, badge and sound, then the remote registration.
  virtual void requestAuthorizationAndRegister() = 0;

  // The push service's client. The desktop has no push service: its
  // stand-in never receives a token, and alarms arrive by polling.
  // `types` is the bit mask badge 1, sound 2, alert 4.
  virtual void registerForRemoteNotificationTypes(uint32_t /*types*/) {}
  virtual void setupWithOption(const platform::Value::Dict & /*launchOptions*/,
                               const std::string & /*appKey*/, const std::string & /*channel*/,
                               bool /*production*/) {}
  virtual void registerDeviceToken(const std::vector<uint8_t> & /*token*/) {}
  // Empty until the client has logged in to its service.
  virtual std::string registrationID() const { return {}; }
  virtual void handleRemoteNotification(const platform::Value::Dict & /*payload*/) {}
  virtual void showLocalNotificationAtFront(const platform::Value::Dict & /*notification*/) {}
  // Posted on the default centre once the client has logged in.
  static constexpr const char *kDidLoginNotification = "ZQPushServiceDidLoginNotification";
};

// The reply of a mobile-information registration.
struct ZQMobileInfoReply {
  int32_t apiErrorCode = 0;
  // The usage-statistics upload limits, when the reply has a record.
  std::optional<platform::Value::Dict> limtDic;
};

// The device service's operations the login and the push registration
// send. Handlers answer on the main queue with the reply's API error code.
class ZQCloudDeviceServiceCalls {
 public:
  using CodeHandler = std::function<void(int32_t apiErrorCode)>;
  // The whole failed reply: what the service or the transport said.
  using FailureHandler = std::function<void(const QMTKHttpResponse &reply)>;
  virtual ~ZQCloudDeviceServiceCalls() = default;
  virtual void getNoticeInfo(FailureHandler errorHandler,
                             std::function<void(const ZQLoginNotice &)> successHandler) = 0;
  // "MobileInfo" on the account server.
  virtual void setMobileInfoWithMobileId(
      const std::string &mobileId, bool noDisturbFlag, bool longLinkFlag, uint64_t pushPlatfrom,
      CodeHandler errorHandler, std::function<void(const ZQMobileInfoReply &)> successHandler) = 0;
  // "MobileInfo" on a named server under the given user.
  virtual void setMobileInfoWithMobileIdOnHost(
      const std::string &mobileId, const std::string &hostName, const std::string &account,
      const std::string &password, bool noDisturbFlag, bool longLinkFlag, uint64_t pushPlatfrom,
      CodeHandler errorHandler, std::function<void(const ZQMobileInfoReply &)> successHandler) = 0;
  virtual void setAPNsMobileInfoBadgeWithDeviceToken(const std::string &token, int64_t badge,
                                                     CodeHandler errorHandler,
                                                     CodeHandler successHandler) = 0;
  virtual void chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
      const std::string &token, int64_t badge, CodeHandler errorHandler,
      CodeHandler successHandler) = 0;
  virtual void foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
      const std::string &token, int64_t badge, CodeHandler errorHandler,
      CodeHandler successHandler) = 0;
  // "BatchAlarmSet": entries {"deviceSerial", "enable"}.
  virtual void setMobileEventNotifyWithDeviceToken(const std::string &token,
                                                   const nlohmann::json &pushStateList,
                                                   CodeHandler errorHandler,
                                                   CodeHandler successHandler) = 0;
  virtual void quickAddSetMobileEventNotifyWithDeviceToken(const std::string &token,
                                                           const nlohmann::json &pushStateList,
                                                           const std::string &hostName,
                                                           CodeHandler errorHandler,
                                                           CodeHandler successHandler) = 0;
};

struct ZQCloudAccountServices {
  using Task = std::function<void()>;
  ZQDeviceInfoManager *devices = nullptr;  // nullptr: the app's manager
  std::shared_ptr<ZQAlarmEventsSeam> alarms;
  std::shared_ptr<ZQLiveModel> live;
  std::shared_ptr<ZQVoiceIntercomManager> voice;
  std::shared_ptr<ZQRecordManager> records;
  std::shared_ptr<ZQUpgradeManagerHooks> upgrade;
  std::shared_ptr<ZQPushServiceClient> pushClient;
  std::shared_ptr<ZQCloudDeviceServiceCalls> deviceService;
  ZQCountryCodeLookup countries;
  // Runs on a global queue; empty: the platform's of default priority.
  std::function<void(Task)> runInBackground;
  // Posts a notification without object or user information; empty: the
  // default centre.
  std::function<void(const std::string &name)> postNotification;
  // A toast: `error` YES for an error toast.
  std::function<void(const std::string &text, bool error)> toast;
  // Ends a device-SDK login; empty: the SDK's logout.
  std::function<void(void *handle)> logoutHandle;
  std::string documentsFolder;  // empty: the app's

  ZQDeviceInfoManager &deviceManager() const;
  // The installed device-service calls, else the cloud device service's
  // client.
  ZQCloudDeviceServiceCalls &deviceServiceCalls() const;
  void background(Task task) const;
  void post(const std::string &name) const;
  void showToast(const std::string &text, bool error) const;
};

// The services in use; a test replaces them and puts back a default.
ZQCloudAccountServices &zqCloudAccountServices();
// Ends a device-SDK login through the services' `logoutHandle`.
void zqCloudLogoutHandle(void *handle);
