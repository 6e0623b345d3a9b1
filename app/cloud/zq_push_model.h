#pragma once
// Where the cloud sends this phone's alarm notifications: the push token
// registered as the phone's mobile information with the account server and
// the two quick-add servers, each followed by the per-device push switches
// of the devices that server keeps. Also the badge, the closing at logout
// and the clean-up of registrations an older token, push type or
// installation left behind. Registrations and push-type changes are
// serialised by the store's `changePushTypeLock`.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ZQMobilePushModel {
 public:
  using CodeBlock = std::function<void(int32_t)>;

  // Asks for notification permission and registers for remote ones.
  ZQMobilePushModel();

  static void postToCloudDeviceTokenWithDeviceToken(const std::vector<uint8_t> &deviceToken,
                                                    CodeBlock clearErrorBlock);
  static void setMobileInfoWithPushToken(const std::string &pushToken, uint64_t pushPlatfrom);
  static void setQuickAddMobileInfoWithQuickAddServer(const std::string &quickAddServer,
                                                      uint64_t pushPlatfrom, CodeBlock errorBlock);
  static void changeServerPushStateWithDeviceListWithHostName(const std::string &hostName,
                                                              bool isNoAccount);
  static void postToCloudBadgeNumber(int64_t badgeNumber, const std::string &deviceToken);
  static void clearBadgeWithapplication();
  static void closeCloudPushTokenWithPushtoken(const std::string &pushToken, uint64_t pushPlatfrom);
  static void clearCloudPushTokenWithHostName(const std::string &hostName,
                                              const std::string &pushToken, uint64_t pushPlatfrom,
                                              CodeBlock clearErrorBlock, CodeBlock successBlock);
  static void clearLocalPushTokenWithNowPushType(uint64_t nowPushType);
  static void firstLaunchclearAlarmWithPushtoken(const std::string &pushToken,
                                                 uint64_t pushPlatfrom);
  static void clearOldMobileIDWithPushToken(const std::string &pushToken);
  static void getPushTypeResultBolck(std::function<void(uint64_t)> completion);
  static std::string deviceTokenStringWithDeviceToken(const std::vector<uint8_t> &deviceToken);

  // The push-service client has logged in with registration identifier R.
  static void pushClientDidLogin(const std::string &registrationId);

  // The two quick-add servers: the service areas' web hosts.
  static std::string chinaWebHost();
  static std::string foreignWebHost();

  // Three lists of {"deviceSerial", "enable"}: account, China, international.
  struct SwitchLists {
    nlohmann::json account = nlohmann::json::array();
    nlohmann::json china = nlohmann::json::array();
    nlohmann::json foreign = nlohmann::json::array();
  };
  static SwitchLists pushSwitchLists();
};
