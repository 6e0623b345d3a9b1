#pragma once
// The Wi-Fi passwords the set-up screens remember, one keychain item per
// network name. A password that an earlier installation left in
// "wifiInfoList.plist" (documents folder) or in the plain settings moves into
// the keychain when it is first read and is removed there: no remembered
// password stays readable off the disk.

#include <optional>
#include <string>

namespace platform {
class Defaults;
class SecureStore;
}  // namespace platform

class ZQWiFiPasswordCache {
 public:
  static constexpr const char *kLegacyPlistName = "wifiInfoList.plist";
  static constexpr const char *kItemPrefix = "ZQ_WIFI_PASSWORD:";

  // `legacyPlistPath` empty: the documents folder's "wifiInfoList.plist";
  // `settings` null: the app's settings.
  explicit ZQWiFiPasswordCache(platform::SecureStore &store, std::string legacyPlistPath = "",
                               platform::Defaults *settings = nullptr);
  // The process's cache over the standard keychain.
  static ZQWiFiPasswordCache &shared();

  // Nothing when none is remembered or the store cannot be read. An empty
  // remembered password (an open network) is "".
  std::optional<std::string> password(const std::string &ssid);
  // Replaces an earlier entry of the name; false when it could not be written.
  bool save(const std::string &ssid, const std::string &password);

  // The keychain item of a network's password.
  static std::string itemName(const std::string &ssid);

 private:
  // Moves every password of the earlier file that the keychain does not hold
  // yet into it; the file goes once all of them are in.
  void moveLegacyFile();
  // Moves the earlier plain setting of the name into the keychain.
  std::optional<std::string> moveLegacySetting(const std::string &ssid);
  std::string legacyPath() const;
  platform::Defaults &settings() const;

  platform::SecureStore &store_;
  std::string legacyPlistPath_;
  platform::Defaults *settings_;
};
