// Push set-up and delivery: the client set up at launch, the platform's
// device token handed to it, and the client's registration identifier made
// the push token of the account and the quick-add servers once it logged in.
#include <memory>

#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_login_services.h"
#include "app/cloud/zq_push_model.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/shell/zq_app_delegate.h"
#include "app/shell/zq_desktop_push_client.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"

namespace {

// Badge, sound and alert.
constexpr uint32_t kRemoteNotificationTypes = 7;
// The platform's "new data" answer to a background fetch.
constexpr int32_t kFetchResultNewData = 0;

// Tokens address this phone: the log keeps only enough to tell two apart.
std::string maskedForLog(const std::string &text) {
  constexpr size_t kShown = 4;
  if (text.size() <= 2 * kShown) return std::string(text.size(), '*');
  return text.substr(0, kShown) + std::string(text.size() - 2 * kShown, '*') +
         text.substr(text.size() - kShown);
}

std::string setting(const char *key, const char *fallback) {
  return zqAccountStorage().defaults().stringFor(key).value_or(fallback);
}

std::string readable(const platform::Value::Dict &payload) {
  return ZQPublicUtil::logDic(platform::Value(payload).toJson()).value_or("");
}

}  // namespace

void ZQAppDelegate::initPushServiceWithlaunchOptions(const platform::Value::Dict &launchOptions) {
  auto client = zqCloudAccountServices().pushClient;
  if (!client) return;
  client->registerForRemoteNotificationTypes(kRemoteNotificationTypes);
  client->setupWithOption(
      launchOptions,
      setting(ZQDesktopPushClient::kAppKeySetting, ZQDesktopPushClient::kDefaultAppKey),
      setting(ZQDesktopPushClient::kChannelSetting, ZQDesktopPushClient::kDefaultChannel), true);
  client->resetBadge();
}

void ZQAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(
    const std::vector<uint8_t> &deviceToken) {
  APP_LOG_INFO("PUSH:DeviceToken => %@",
               maskedForLog(ZQMobilePushModel::deviceTokenStringWithDeviceToken(deviceToken)));
  ZQMobilePushModel::postToCloudDeviceTokenWithDeviceToken(deviceToken, [this,
                                                                         deviceToken](int32_t) {
    auto client = zqCloudAccountServices().pushClient;
    if (!client) return;
    client->registerDeviceToken(deviceToken);
    // One run per token registration: a later post of the notification finds
    // the observer gone, and a racing second post finds it already used.
    auto used = std::make_shared<std::atomic<bool>>(false);
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        ZQPushServiceClient::kDidLoginNotification, [this, used](const platform::Notification &) {
          if (used->exchange(true)) return;
          pushServiceDidLogin();
        });
    std::lock_guard<std::mutex> lock(pushLoginMutex_);
    pushLoginObserver_ = std::move(token);
  });
}

void ZQAppDelegate::pushServiceDidLogin() {
  auto client = zqCloudAccountServices().pushClient;
  const std::string id = client ? client->registrationID() : std::string();
  APP_LOG_INFO("PUSH:registrationID => %@", maskedForLog(id));
  // Stores a new identifier and registers it with the account (when logged
  // in) and both quick-add servers; the same one only clears older ones.
  ZQMobilePushModel::pushClientDidLogin(id);
  std::lock_guard<std::mutex> lock(pushLoginMutex_);
  pushLoginObserver_.remove();
}

void ZQAppDelegate::didFailToRegisterForRemoteNotificationsWithError(const std::string &error) {
  APP_LOG_INFO("did Fail To Register For Remote Notifications With Error: %@", error);
}

void ZQAppDelegate::didReceiveRemoteNotification(const platform::Value::Dict &payload) {
  if (auto client = zqCloudAccountServices().pushClient) client->handleRemoteNotification(payload);
  APP_LOG_INFO("ios6 Notice received:%@", readable(payload));
}

void ZQAppDelegate::didReceiveRemoteNotification(
    const platform::Value::Dict &payload, std::function<void(int32_t fetchResult)> completion) {
  if (auto client = zqCloudAccountServices().pushClient) client->handleRemoteNotification(payload);
  APP_LOG_INFO("ios7 or ios8 Notice received:%@", readable(payload));
  if (completion) completion(kFetchResultNewData);
}

void ZQAppDelegate::didReceiveLocalNotification(const platform::Value::Dict &notification) {
  if (auto client = zqCloudAccountServices().pushClient)
    client->showLocalNotificationAtFront(notification);
}
