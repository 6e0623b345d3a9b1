#include "app/wifi/zq_wifi_system_settings.h"

#include <mutex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/logger.h"

extern char **environ;

namespace {

std::mutex &openerLock() {
  static std::mutex lock;
  return lock;
}

std::function<bool()> &installedOpener() {
  static std::function<bool()> opener;
  return opener;
}

// The setting's command split at blanks and started without a shell, so
// that nothing in it is read as shell syntax.
bool runSettingsCommand() {
  const auto stored =
      ZQAppStorage::sharedInstance().defaults().stringFor(ZQWiFiSystemSettings::kCommandKey);
  const std::string command = stored ? *stored : std::string(ZQWiFiSystemSettings::kCommandDefault);
  std::istringstream words(command);
  std::vector<std::string> argv;
  for (std::string w; words >> w;) argv.push_back(w);
  if (argv.empty()) return false;
  std::vector<char *> args;
  for (auto &a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    APP_LOG_INFO("[wifiAdd] cannot open the network settings: %s", argv[0].c_str());
    return false;
  }
  // The settings program outlives the call; its exit is collected here.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace

bool ZQWiFiSystemSettings::openWiFiSettings() {
  std::function<bool()> opener;
  {
    std::lock_guard<std::mutex> g(openerLock());
    opener = installedOpener();
  }
  return opener ? opener() : runSettingsCommand();
}

void ZQWiFiSystemSettings::setOpener(std::function<bool()> opener) {
  std::lock_guard<std::mutex> g(openerLock());
  installedOpener() = std::move(opener);
}
