#pragma once
// The push client of the desktop, which has no push-notification service:
// it never receives a device token and its registration identifier stays
// empty, so alarms arrive by polling. Badges go to the application object;
// there are no local notifications to cancel or show.

#include "app/cloud/zq_login_services.h"

class ZQDesktopPushClient : public ZQPushServiceClient {
 public:
  // Settings keys of the client's set-up values (build configuration).
  static constexpr const char *kAppKeySetting = "PUSH_SERVICE_APP_KEY";
  static constexpr const char *kChannelSetting = "PUSH_SERVICE_CHANNEL";
  static constexpr const char *kDefaultAppKey = "0123456789abcdef01234567";
  static constexpr const char *kDefaultChannel = "desktop";

  void resetBadge() override {}
  void setApplicationIconBadgeNumber(int64_t number) override;
  void cancelAllLocalNotifications() override {}
  void requestAuthorizationAndRegister() override {}
};
