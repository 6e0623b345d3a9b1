#include "app/wifi/zq_wifi_password_cache.h"

#include "platform/foundation/secure_store.h"

ZQWiFiPasswordCache::ZQWiFiPasswordCache(platform::SecureStore &store, std::string legacyPlistPath)
    : store_(store), legacyPlistPath_(std::move(legacyPlistPath)) {}

ZQWiFiPasswordCache &ZQWiFiPasswordCache::shared() {
  static ZQWiFiPasswordCache cache(platform::SecureStore::standard());
  return cache;
}

std::optional<std::string> ZQWiFiPasswordCache::password(const std::string &) {
  return std::nullopt;
}

bool ZQWiFiPasswordCache::save(const std::string &, const std::string &) { return false; }
