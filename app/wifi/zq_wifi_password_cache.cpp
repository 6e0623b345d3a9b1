/*
 * Looks a password up in the secure store first and falls back to two older places, a plist file
 * and the plain settings. A hit in an older place is copied into the store and the old copy is
 * deleted only after the write succeeded, so a failed write loses nothing. Later lookups then end
 * at the first step.
 */
#include "app/wifi/zq_wifi_password_cache.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/cloud/zq_plist_file.h"
#include "app/foundation/zq_key_chain.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/secure_store.h"

namespace {

// The earlier file is a small dictionary; anything larger is not it.
constexpr size_t kMaxLegacyPlistBytes = 1u << 20;

// The (name, password) pairs of a dictionary node whose values are texts.
std::vector<std::pair<std::string, std::string>> wifiPasswordEntries(plist_t dict) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!dict || plist_get_node_type(dict) != PLIST_DICT) return out;
  plist_dict_iter it = nullptr;
  // libplist allocates the iterator and a copy of each key, and both have to be freed here. The
  // value still belongs to the dictionary, so it is not freed. A null key marks the end.
  plist_dict_new_iter(dict, &it);
  for (;;) {
    char *key = nullptr;
    plist_t val = nullptr;
    plist_dict_next_item(dict, it, &key, &val);
    if (!key) break;
    // Entries whose value is not a text are skipped, so they never reach the store.
    if (auto text = zqplist::textOf(val)) out.emplace_back(key, *text);
    free(key);
  }
  free(it);
  return out;
}

}  // namespace

ZQWiFiPasswordCache::ZQWiFiPasswordCache(platform::SecureStore &store, std::string legacyPlistPath,
                                         platform::Defaults *settings)
    : store_(store), legacyPlistPath_(std::move(legacyPlistPath)), settings_(settings) {}

ZQWiFiPasswordCache &ZQWiFiPasswordCache::shared() {
  // Built on first use with the default path and settings. The cache keeps only a reference to the
  // store, which therefore has to outlive it.
  static ZQWiFiPasswordCache cache(ZQKeyChain::store());
  return cache;
}

std::string ZQWiFiPasswordCache::itemName(const std::string &ssid) { return kItemPrefix + ssid; }

std::string ZQWiFiPasswordCache::legacyPath() const {
  if (!legacyPlistPath_.empty()) return legacyPlistPath_;
  return platform::Paths::documentsPath() + "/" + kLegacyPlistName;
}

platform::Defaults &ZQWiFiPasswordCache::settings() const {
  return settings_ ? *settings_ : platform::Defaults::standard();
}

std::optional<std::string> ZQWiFiPasswordCache::password(const std::string &ssid) {
  auto stored = [&]() -> std::optional<std::string> {
    auto value = store_.load(itemName(ssid));
    // A stored value that is not a string counts as absent, and the lookup goes on to the older
    // places.
    if (!value || !value->string()) return std::nullopt;
    return *value->string();
  };
  if (auto found = stored()) return found;
  moveLegacyFile();
  // The file move returns nothing itself, so the store is asked again to see whether this name was
  // among the moved entries.
  if (auto found = stored()) return found;
  return moveLegacySetting(ssid);
}

bool ZQWiFiPasswordCache::save(const std::string &ssid, const std::string &password) {
  return store_.save(itemName(ssid), platform::Value(password));
}

void ZQWiFiPasswordCache::moveLegacyFile() {
  const std::string path = legacyPath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  zqplist::Plist root = zqplist::readPlistFile(path, kMaxLegacyPlistBytes);
  bool allIn = true;
  for (const auto &[ssid, password] : wifiPasswordEntries(root.get())) {
    // A password saved since then is newer than the file's.
    if (store_.load(itemName(ssid))) continue;
    // save() stands left of && so that one failed write does not keep the remaining entries from
    // being tried. After a partial failure the file stays, and the next run skips what is already
    // in.
    allIn = save(ssid, password) && allIn;
  }
  // A file that yields no entries leaves allIn true and is removed as well.
  if (allIn) std::filesystem::remove(path, ec);
}

std::optional<std::string> ZQWiFiPasswordCache::moveLegacySetting(const std::string &ssid) {
  if (ssid.empty()) return std::nullopt;
  platform::Defaults &plain = settings();
  auto password = plain.stringFor(ssid);
  if (!password) return std::nullopt;
  // The password is returned even if this write fails; the setting then stays for the next lookup.
  // synchronize() follows the removal so that the clear text leaves the settings file too.
  if (save(ssid, *password)) {
    plain.remove(ssid);
    plain.synchronize();
  }
  return password;
}
