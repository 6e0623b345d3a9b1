#pragma once
// The user-guide video's source and download. Each language has its own
// local copy (documents folder), stored version (user defaults) and
// download-finished flag (settings store). A finished copy of the current
// online version plays locally; otherwise the online file plays while a
// ranged download fills the local copy for the next time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQAppStorage;
namespace platform {
class Defaults;
class HttpSession;
}  // namespace platform

struct ZQUserGuideVideoEnvironment {
  ZQAppStorage *storage = nullptr;             // nullptr: the app's store
  platform::Defaults *userDefaults = nullptr;  // nullptr: the app's user defaults
  std::string documentsPath;                   // empty: the app's documents folder
  bool english = false;                        // ZQPublicUtil::showEnglish()
  // The download's client; nullptr: one with the default configuration.
  std::shared_ptr<platform::HttpSession> session;
};

class ZQUserGuideVideo : public std::enable_shared_from_this<ZQUserGuideVideo> {
 public:
  // A download shorter than this is never taken as finished.
  static constexpr int64_t kMinimumFinishedBytes = 2'000'000;
  // The object-storage origin of the online files ("https://host[:port]").
  static const char *const kHostKey;
  static const char *const kHostDefault;

  explicit ZQUserGuideVideo(ZQUserGuideVideoEnvironment environment);
  ~ZQUserGuideVideo();

  // The per-language items.
  std::string getLocalUserGuideMp4Path() const;
  std::string getOnlineUserGuideMp4Path() const;
  std::string getOnlineUserGuideVersion() const;
  std::string getLocalUserGuideVersionString() const;
  void writeLocalUserGuideVersionString(const std::string &version);
  bool readUserGuideHasDownLoadEnd() const;
  void writeUserGuideHasDownLoadEnd();
  // The local version is set and equals the online one.
  bool isNewestUserGuidVideo() const;
  // The first path segment containing "Version", without its first seven
  // characters; empty when there is none.
  static std::string versionFromPath(const std::string &path);

  struct Source {
    std::string url;        // a local file path or the online address
    bool download = false;  // start downLoadUserGuideVideo right after playing
  };
  // Decides what plays; a stale or partial local copy is deleted here.
  Source chooseSource();

  // Fills the local copy from where it ends. `done` (on the session's
  // delivery queue) tells whether the copy counts as finished.
  void downLoadUserGuideVideo(std::function<void(bool finished)> done = {});
  void cancel();
  bool downloading() const { return taskId_ != 0; }
  int64_t currentLength() const;
  int64_t totalLength() const;

 private:
  struct Transfer;
  ZQAppStorage &storage() const;
  platform::Defaults &userDefaults() const;
  void finish(const std::shared_ptr<Transfer> &transfer, int errorCode,
              const std::function<void(bool)> &done);

  ZQUserGuideVideoEnvironment environment_;
  std::shared_ptr<Transfer> transfer_;
  std::uint64_t taskId_ = 0;
};
