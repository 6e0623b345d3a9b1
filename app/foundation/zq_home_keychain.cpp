/*
 * Gives each home its own scope in the user's shared keychain folder, named by a random id kept in
 * a file of the home. Opening a home returns the stored id or makes one, first copying the
 * unscoped items if the home already holds data. An empty id stands for the unscoped items, so
 * failures on a home with data fall back to those.
 */
#include "app/foundation/zq_home_keychain.h"

#include <sys/random.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/foundation/zq_key_chain.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/secure_store.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kHomeIdBytes = 16;

// Accepts exactly 32 lowercase hex digits, the form freshHomeId writes, so damaged text or
// something like a path is never used as a scope.
bool isHomeId(const std::string &text) {
  if (text.size() != 2 * kHomeIdBytes) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<std::string> freshHomeId() {
  unsigned char bytes[kHomeIdBytes];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked, so the loop goes on from where it stopped.
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) return std::nullopt;
    got += static_cast<size_t>(n);
  }
  static const char digits[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // High half first: byte 0x3f becomes "3f".
    id += digits[b >> 4];
    id += digits[b & 15];
  }
  return id;
}

bool writeHomeId(const std::string &home, const std::string &id) {
  const fs::path file = fs::path(home) / ZQHomeKeychain::kIdentityFile;
  return platform::makeFolders(file.parent_path().string(), 0700) &&
         platform::writeFileAtomically(file.string(), id + "\n", 0600);
}

// The unscoped items an older build left, copied into `scoped`; false when
// any could not be.
bool adoptUnscopedItems(const std::string &folder, platform::SecureStore &scoped) {
  platform::SecureStore unscoped(folder);
  std::vector<std::pair<std::string, platform::Value>> items;
  for (const std::string &service : unscoped.services())
    if (std::optional<platform::Value> value = unscoped.load(service))
      items.emplace_back(service, std::move(*value));
  // Nothing to copy counts as success, so the home still gets its identity.
  if (items.empty()) return true;
  if (!scoped.saveAll(items)) return false;
  APP_LOG_INFO("[Keychain] %zu items of an older build kept for this home", items.size());
  return true;
}

}  // namespace

std::string ZQHomeKeychain::identityOf(const std::string &home) {
  if (home.empty()) return {};
  std::optional<std::string> text =
      platform::readWholeFile((fs::path(home) / kIdentityFile).string(), 256);
  if (!text) return {};
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  return isHomeId(*text) ? *text : std::string();
}

bool ZQHomeKeychain::hasData(const std::string &home) {
  // With an error code, exists answers false on failure instead of throwing.
  std::error_code ec;
  const fs::path root(home);
  return fs::exists(root / "Library/Preferences/settings.json", ec) ||
         fs::exists(root / "Documents/db/talvex.db", ec);
}

std::string ZQHomeKeychain::open(const std::string &home, const std::string &folder) {
  if (std::string id = identityOf(home); !id.empty()) return id;
  const bool older = hasData(home);
  std::optional<std::string> id = freshHomeId();
  if (!id) {
    APP_LOG_ERROR("[Keychain] no random bytes for the home's identity");
    return {};
  }
  // The copy comes before the identity is written, because a stored identity ends open at its
  // first line: written first, it would keep a failed copy from being tried again.
  if (older) {
    platform::SecureStore scoped(folder, *id);
    if (!adoptUnscopedItems(folder, scoped)) {
      // The home goes on as the older build ran it rather than without
      // its lock and passwords; the next start tries again.
      scoped.removeAll();
      APP_LOG_ERROR("[Keychain] the items of an older build could not be kept for this home");
      return {};
    }
  }
  if (!writeHomeId(home, *id)) {
    // Only this run knows the identity: what it keeps is lost at the next
    // start, and nothing of another home is ever seen.
    APP_LOG_ERROR("[Keychain] the home's identity could not be written under %s", home.c_str());
    // The copies sit under an id that no later start could find, so they are removed and this run
    // uses the unscoped originals. A home without data goes on with the unsaved id instead.
    if (older) {
      platform::SecureStore(folder, *id).removeAll();
      return {};
    }
  }
  return *id;
}

bool ZQHomeKeychain::removeItems(const std::string &home, const std::string &folder) {
  const std::string id = identityOf(home);
  // An empty scope would mean the unscoped items, which other homes share, so removal must stop
  // here.
  if (id.empty()) return true;
  return platform::SecureStore(folder, id).removeAll();
}

void ZQHomeKeychain::useFor(const std::string &home) {
  const std::string folder = platform::SecureStore::defaultFolder();
  // Once a process; a store handed out stays valid.
  ZQKeyChain::useHomeStore(new platform::SecureStore(folder, open(home, folder)));
}
