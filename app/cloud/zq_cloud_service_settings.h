#pragma once
// Deployment settings of the cloud device service's client: the built-in
// no-account user, the DDNS lookup account and the DDNS servers lookups may
// go to, the push-service client's platform name and the app's version
// text live in the settings file (the version's default is the bundle's
// short version, the build's own); the two derivation keys (the quick-add
// authenticator "au" and the DDNS lookup password) live in the keychain.
// Each has a built-in default, used until the deployment stores its own.

#include <string>
#include <vector>

class ZQAppStorage;

struct ZQCloudServiceSettings {
  static constexpr const char *kNoAccountUserKey = "ZQ_CLOUD_NO_ACCOUNT_USER";
  static constexpr const char *kNoAccountUserDefault = "talvex_noaccount";
  static constexpr const char *kDdnsAccountKey = "ZQ_CLOUD_DDNS_ACCOUNT";
  static constexpr const char *kDdnsAccountDefault = "talvex_ddns_lookup";
  // A list of hosts ("name" or "name:port").
  static constexpr const char *kDdnsServersKey = "ZQ_CLOUD_DDNS_SERVERS";
  static constexpr const char *kDdnsServerDefault = "ddns.talvex.example";
  static constexpr const char *kPushPlatformKey = "ZQ_CLOUD_PUSH_PLATFORM";
  static constexpr const char *kPushPlatformDefault = "TalvexPush";
  static constexpr const char *kAppVersionKey = "ZQ_APP_SHORT_VERSION";
  // Keychain services of the derivation keys.
  static constexpr const char *kAuKeyService = "ZQ_CLOUD_AU_KEY";
  static constexpr const char *kAuKeyDefault = "talvex-quick-add-au";
  static constexpr const char *kDdnsKeyService = "ZQ_CLOUD_DDNS_KEY";
  static constexpr const char *kDdnsKeyDefault = "talvex-ddns-lookup";

  static std::string noAccountUser(ZQAppStorage &storage);
  static std::string ddnsAccount(ZQAppStorage &storage);
  static std::vector<std::string> ddnsServers(ZQAppStorage &storage);
  static std::string pushPlatform(ZQAppStorage &storage);
  static std::string appVersion(ZQAppStorage &storage);
  static std::string chinaWebHost(ZQAppStorage &storage);
  static std::string foreignWebHost(ZQAppStorage &storage);

  // "au" of "UpdateNoAccount": 32 lower-case hexadecimal digits, the MD5 of
  // the key and the three values joined by ":".
  static std::string quickAddAuthenticator(const std::string &user, const std::string &mobileId,
                                           const std::string &timeStamp);
  // The DDNS lookup password of a device name: the MD5 of the key, ":" and
  // the name.
  static std::string ddnsLookupPassword(const std::string &ddnsName);
};
