/*
 * Checks the names of bundled app folders and hands out the runtime the screens use. The installed
 * runtime is looked up at each call, so a newly installed one takes effect from the next call,
 * while a caller that kept the earlier pointer goes on with the old one.
 */
#include "app/shell/zq_h5_runtime.h"

#include <mutex>

#include "app/shell/zq_shell_services.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

std::optional<std::string> zqH5BundledAppPath(const std::string &appsRoot,
                                              const std::string &folder) {
  if (appsRoot.empty() || folder.empty() || folder.front() == '/') return std::nullopt;
  if (folder.find('\\') != std::string::npos || folder.find('\0') != std::string::npos)
    return std::nullopt;
  size_t start = 0;
  // The bound is <= so that a trailing slash yields one last empty part: "a/" gives "a", then ""
  // at start 2, and is refused, while "a/b" ends with start 4 past size 3.
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    start = end + 1;
  }
  return appsRoot + "/" + folder;
}

bool ZQH5StandInRuntime::openApp(const std::string &folder, const std::string &entry,
                                 const std::string &) {
  // The argument text carries account and device secrets: never logged.
  const auto path = zqH5BundledAppPath(appsRoot_, folder);
  if (!path) {
    APP_LOG_ERROR("H5 app refused: %@", folder);
    return false;
  }
  APP_LOG_INFO("H5 app %@/%@: no web app in this build", folder, entry);
  return true;
}

std::shared_ptr<ZQH5Runtime> zqH5Runtime() {
  if (auto installed = zqAppShellServices().h5Runtime) return installed;
  static std::once_flag once;
  static std::shared_ptr<ZQH5Runtime> standIn;
  // The resource path is read once, at the first call that finds nothing installed.
  std::call_once(once, [] {
    standIn = std::make_shared<ZQH5StandInRuntime>(platform::Paths::resourcePath() + "/apps");
  });
  return standIn;
}

void zqSetH5Runtime(std::shared_ptr<ZQH5Runtime> runtime) {
  zqAppShellServices().h5Runtime = std::move(runtime);
}
