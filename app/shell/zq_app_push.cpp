#include "app/shell/zq_app_delegate.h"

void ZQAppDelegate::initPushServiceWithlaunchOptions(const platform::Value::Dict &) {}
void ZQAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t> &) {
}
void ZQAppDelegate::didFailToRegisterForRemoteNotificationsWithError(const std::string &) {}
void ZQAppDelegate::didReceiveRemoteNotification(const platform::Value::Dict &) {}
void ZQAppDelegate::didReceiveRemoteNotification(const platform::Value::Dict &,
                                                 std::function<void(int32_t)> completion) {
  if (completion) completion(0);
}
void ZQAppDelegate::didReceiveLocalNotification(const platform::Value::Dict &) {}
void ZQAppDelegate::pushServiceDidLogin() {}
