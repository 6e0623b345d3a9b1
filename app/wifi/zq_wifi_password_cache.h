#pragma once
// The Wi-Fi passwords the set-up screens remember, one keychain item per
// network name. A password that an earlier installation left in
// "wifiInfoList.plist" (documents folder) or in the plain settings moves into
// the keychain when it is first read and is removed there.

#include <optional>
#include <string>

namespace platform {
class SecureStore;
}

class ZQWiFiPasswordCache {
 public:
  // `legacyPlistPath` empty: the documents folder's "wifiInfoList.plist".
  explicit ZQWiFiPasswordCache(platform::SecureStore &store, std::string legacyPlistPath = "");
  // The process's cache over the standard keychain.
  static ZQWiFiPasswordCache &shared();

  // Nothing when none is remembered or the store cannot be read.
  std::optional<std::string> password(const std::string &ssid);
  // Replaces an earlier entry of the name; false when it could not be written.
  bool save(const std::string &ssid, const std::string &password);

 private:
  platform::SecureStore &store_;
  std::string legacyPlistPath_;
};
