#include "app/settings/zq_app_reset.h"

#include <filesystem>
#include <system_error>

#include "app/foundation/zq_home_keychain.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/logger.h"

namespace fs = std::filesystem;

namespace {

// What the app writes under its home: its documents and databases, its
// settings and caches, its scratch files.
constexpr const char *kAppFolders[] = {"Documents", "Library", "tmp"};

}  // namespace

bool ZQAppReset::request(const std::string &home) {
  if (home.empty()) return false;
  return platform::writeFileAtomically((fs::path(home) / kMarker).string(), "", 0600);
}

bool ZQAppReset::clearNow(const std::string &home, const std::string &keychain) {
  if (!request(home)) return false;
  if (!ZQHomeKeychain::removeItems(home, keychain))
    APP_LOG_ERROR("[AppReset] some of the home's keychain items could not be removed");
  return true;
}

bool ZQAppReset::requested(const std::string &home) {
  std::error_code ec;
  return !home.empty() && fs::is_regular_file(fs::path(home) / kMarker, ec);
}

bool ZQAppReset::applyPending(const std::string &home, const std::string &keychain) {
  if (!requested(home)) return false;
  // The items first, while the home still names them. Items that cannot be
  // removed are no one's once the identity goes with the folders.
  if (!ZQHomeKeychain::removeItems(home, keychain))
    APP_LOG_ERROR("[AppReset] some of the home's keychain items could not be removed");
  for (const char *folder : kAppFolders) {
    std::error_code ec;
    fs::remove_all(fs::path(home) / folder, ec);
  }
  std::error_code ec;
  fs::remove(fs::path(home) / kMarker, ec);
  return true;
}
