/*
 * Opens the desktop's network settings and tells whether the computer has a wireless interface. An
 * installed opener replaces the commands entirely; otherwise the stored command runs, or the
 * built-in ones in turn until one starts. The opener and the network class folder are process-wide
 * and share one lock, held only while they are read or set.
 */
#include "app/wifi/zq_wifi_system_settings.h"

#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

extern char **environ;

namespace {

std::mutex &openerLock() {
  static std::mutex lock;
  return lock;
}

std::string &netClassFolder() {
  static std::string folder;
  return folder;
}

std::function<bool()> &installedOpener() {
  static std::function<bool()> opener;
  return opener;
}

// A command split at blanks and started without a shell, so that nothing in
// it is read as shell syntax; false when it cannot be started.
bool runSettingsCommand(const std::string &command) {
  std::istringstream words(command);
  std::vector<std::string> argv;
  // Quotes have no meaning here, so an argument cannot contain a blank.
  for (std::string w; words >> w;) argv.push_back(w);
  if (argv.empty()) return false;
  std::vector<char *> args;
  // The pointers lead into argv's strings, which must stay unchanged until the spawn returns.
  for (auto &a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  // Searches PATH and returns the error code itself. Zero means the program started, not that a
  // window appeared.
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    APP_LOG_INFO("[wifiAdd] cannot open the network settings: %s", argv[0].c_str());
    return false;
  }
  // The settings program outlives the call; its exit is collected here.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

// The setting's command; without one, the network settings of the usual
// desktops, the first that is installed.
bool runSettingsCommands() {
  const auto stored =
      ZQAppStorage::sharedInstance().defaults().stringFor(ZQWiFiSystemSettings::kCommandKey);
  // A stored command is final: if it is blank or cannot start, the built-in ones are not tried.
  if (stored) return runSettingsCommand(*stored);
  for (const char *command : {ZQWiFiSystemSettings::kCommandDefault, "gnome-control-center wifi",
                              "systemsettings kcm_networkmanagement"})
    if (runSettingsCommand(command)) return true;
  return false;
}

}  // namespace

bool ZQWiFiSystemSettings::openWiFiSettings() {
  std::function<bool()> opener;
  {
    std::lock_guard<std::mutex> g(openerLock());
    // Copied so that the opener runs outside the lock and may itself call setOpener without a
    // deadlock.
    opener = installedOpener();
  }
  return opener ? opener() : runSettingsCommands();
}

bool ZQWiFiSystemSettings::hasWiFiHardware() {
  namespace fs = std::filesystem;
  std::string folder;
  {
    std::lock_guard<std::mutex> g(openerLock());
    folder = netClassFolder().empty() ? "/sys/class/net" : netClassFolder();
  }
  std::error_code ec;
  // A folder that cannot be read ends the loop and counts as no Wi-Fi hardware.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so an error on one interface does not stop the search of the others.
    std::error_code inner;
    if (fs::is_directory(it->path() / "wireless", inner)) return true;
  }
  return false;
}

void ZQWiFiSystemSettings::setNetClassFolder(const std::string &folder) {
  std::lock_guard<std::mutex> g(openerLock());
  netClassFolder() = folder;
}

std::string ZQWiFiSystemSettings::offWiFiText() {
  return platform::Localizer::localizedString(hasWiFiHardware() ? kNotOnWiFiText
                                                                : kNoWiFiHardwareText);
}

bool ZQWiFiSystemSettings::openWiFiSettingsOrSayHow() {
  if (openWiFiSettings()) return true;
  QMTKToast::showWithText(platform::Localizer::localizedString(kNotOpenedText));
  return false;
}

void ZQWiFiSystemSettings::setOpener(std::function<bool()> opener) {
  std::lock_guard<std::mutex> g(openerLock());
  installedOpener() = std::move(opener);
}
