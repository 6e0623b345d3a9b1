#pragma once
// The app's log set-up and its log files: standard output and standard
// error go into "JQViewLog" under the caches folder, a new file once the
// current one is past 1.25 MB, at most a few kept. Not on a simulator nor
// when attached to a terminal: the streams stay, old files still go.

#include <optional>
#include <string>

class ZQAppStorage;

class ZQLogger {
 public:
  static void init();
  static void initWithColorsEnabled(bool enabled);
  static void printLog();
  static void createNewLogFiles();

  static std::string logFolder();
  static std::optional<double> getCreateDateWithPath(const std::string &folder,
                                                     const std::string &fileName);
  static float getFileSizeWithPath(const std::string &folder, const std::string &fileName);
  static std::string getNewLogFileName();
  // False when nothing was redirected.
  static bool redirectNSLogToDocumentFolderWithPath(const std::string &folder,
                                                    const std::string &fileName);
  static void deleteJQViewLogWithPath(const std::string &folder, const std::string &fileName);

  // The app's name in the deletion lines.
  static constexpr const char *kDisplayName = "Talvex";
  // The store the folder path is written to; nullptr: the shared one.
  static void useStorage(ZQAppStorage *storage);
};
