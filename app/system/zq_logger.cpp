/*
 * Sends the process's standard output and error into a log file, keeps the log folder from filling
 * up, and sets the console colours. createNewLogFiles drives it: platform::LogFiles::check works
 * on the folder and is handed redirectNSLogToDocumentFolderWithPath as the callback that switches
 * the streams. A successful switch stores the folder path in the settings store, either the
 * injected one or the shared one. Deletions made by the check or asked for by name are reported
 * through the same log line.
 */
#include "app/system/zq_logger.h"

#include <atomic>
#include <filesystem>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace {

// Not owned: whoever injects a store must reset this to nullptr before destroying it.
std::atomic<ZQAppStorage *> injected{nullptr};

ZQAppStorage &storage() {
  ZQAppStorage *s = injected.load();
  return s != nullptr ? *s : ZQAppStorage::sharedInstance();
}

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the tail.
bool endsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void logDeletion(bool removed) {
  const std::string name = ZQLogger::kDisplayName;
  APP_LOG_INFO("%@_SDK3:delete %@Log %@", name, name, std::string(removed ? "succeed" : "failed"));
}

}  // namespace

void ZQLogger::useStorage(ZQAppStorage *s) { injected = s; }

void ZQLogger::init() { initWithColorsEnabled(true); }

void ZQLogger::initWithColorsEnabled(bool enabled) {
  platform::Logger::setColorsEnabled(enabled);
  platform::Logger::setForegroundColor(platform::LogLevel::Info, 35);     // purple
  platform::Logger::setForegroundColor(platform::LogLevel::Debug, 30);    // black
  platform::Logger::setForegroundColor(platform::LogLevel::Verbose, 34);  // blue
}

void ZQLogger::printLog() { createNewLogFiles(); }

std::string ZQLogger::logFolder() { return platform::Paths::cachesPath() + "/JQViewLog"; }

void ZQLogger::createNewLogFiles() {
  const std::string folder = logFolder();
  // The callback gets a full path but the redirect joins folder and name itself, so the folder is
  // stripped again: "<folder>/a.txt" becomes "a.txt".
  platform::LogFiles::CheckResult r = platform::LogFiles::check(
      folder, platform::Clock::current()->wallNow(), [&folder](const std::string &path) {
        return redirectNSLogToDocumentFolderWithPath(
            folder, std::filesystem::path(path).lexically_relative(folder).string());
      });
  // One line stands for the whole check, and a check that deleted nothing logs nothing.
  if (!r.deleted.empty()) logDeletion(!r.deleteFailed);
}

std::optional<double> ZQLogger::getCreateDateWithPath(const std::string &folder,
                                                      const std::string &fileName) {
  return platform::LogFiles::creationDate(folder, fileName);
}

float ZQLogger::getFileSizeWithPath(const std::string &folder, const std::string &fileName) {
  return platform::LogFiles::fileSizeMB(folder, fileName);
}

std::string ZQLogger::getNewLogFileName() {
  return platform::LogFiles::newFileName(platform::Clock::current()->wallNow());
}

bool ZQLogger::redirectNSLogToDocumentFolderWithPath(const std::string &folder,
                                                     const std::string &fileName) {
  // Both refusals come before the streams are touched, so a false from here leaves output where it
  // was.
  if (platform::LogFiles::standardOutputIsTerminal() ||
      endsWith(ZQPublicUtil::deviceNameForIdentifier(platform::DeviceIdentity::modelIdentifier()),
               "Simulator"))
    return false;
  if (!platform::LogFiles::redirectStandardStreams(folder + "/" + fileName)) return false;
  // Written only after the switch succeeded; it is the folder that is stored, not the file.
  storage().writeLogFilePath(folder);
  return true;
}

void ZQLogger::deleteJQViewLogWithPath(const std::string &folder, const std::string &fileName) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    APP_LOG_INFO("Log file does not exist");
    return;
  }
  // With an error code, remove answers false for a missing file as well as for a real error, so
  // deleting the same file twice logs "succeed", then "failed".
  logDeletion(std::filesystem::remove(folder + "/" + fileName, ec));
}
