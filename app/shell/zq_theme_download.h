#pragma once
// The theme manager's update: asks the cloud service for the offered theme
// record, downloads its package with resume into "Themes" (the archive
// "<themeName>.zip", streamed to disk), unpacks it into a temporary folder
// there, checks its identity and renames it into place, stores the record
// (it takes effect at the next start) and keeps at most three packages.
//
// The theme link must be https. A resumed transfer is appended to only when
// the reply is a 206 whose range starts at the archive's length; a 200
// rewrites it from zero; a 416 whose length is the archive's means it is
// whole, any other 416 deletes it; other statuses write nothing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/zq_theme_info_bean.h"
#include "app/shell/zq_theme_archive.h"
#include "platform/foundation/http_session.h"

class ZQThemeManager;

// How an update or a download ended.
enum class ZQThemeUpdateOutcome {
  kCheckFailed,     // the offered record could not be fetched
  kNoOffer,         // the reply carried no record
  kUpToDate,        // nothing to download
  kRefused,         // no https link or no plain package name
  kPartialKept,     // the transfer broke off; the next start resumes it
  kNothingWritten,  // an error status or a resume at the wrong place
  kArchiveDropped,  // a 416 for another length: the archive is deleted
  kNotInstalled,    // unpacking or the identity failed; archive deleted
  kInstalled,
};

struct ZQThemeDownloadOptions {
  // The download's own session: CA bundle and silence time-out. Its
  // delivery is the downloader's.
  platform::HttpSessionConfig session;
  ZQThemeArchiveLimits archive;
  // Fetches the offered record; empty: the cloud service's theme document
  // (ZQHttpApi::getThemeInfoWithErrorHandler). The answer: the record or
  // nothing, and whether the request failed.
  std::function<void(std::function<void(std::optional<ZQThemeInfoBean>, bool failed)>)> fetchOffer;
};

class ZQThemeDownload {
 public:
  using Done = std::function<void(ZQThemeUpdateOutcome)>;

  ZQThemeDownload(ZQThemeManager &manager, ZQThemeDownloadOptions options);
  ~ZQThemeDownload();

  // The update check; `done` hears how it ended (on a global queue, or
  // where the fetch answered).
  void updateThemeConfig(Done done = {});
  // Whether the offered record's package is to be downloaded: not on disk,
  // nothing stored, newer than the stored one, or of another region.
  bool shouldDownloadThemeWithAdBean(const ZQThemeInfoBean &offered) const;
  // Downloads, resumes and installs the offered package; `done` runs on a
  // global queue.
  void downloadThemeAndCache(const ZQThemeInfoBean &offered, Done done = {});
  // Keeps at most three package folders in "Themes".
  void checkMemory() { removeUnnecessaryThemeWithThemeCount(3); }
  // Deletes the oldest package folders (by modification date) until `count`
  // remain; loose files are neither counted nor deleted.
  void removeUnnecessaryThemeWithThemeCount(std::size_t count);

  std::int64_t currentLength() const { return currentLength_; }
  std::int64_t totalLength() const { return totalLength_; }

 private:
  struct Transfer;
  void finish(std::shared_ptr<Transfer> transfer, const platform::HttpResponse &response);
  ZQThemeUpdateOutcome install(const ZQThemeInfoBean &offered, const std::string &archive);

  ZQThemeManager &manager_;
  ZQThemeDownloadOptions options_;
  std::unique_ptr<platform::HttpSession> session_;
  std::atomic<std::int64_t> currentLength_{0};
  std::atomic<std::int64_t> totalLength_{0};
};

// Installs the shared theme manager's update hook: a downloader over the
// shared manager with these options, for the life of the process.
void zqInstallThemeUpdate(ZQThemeDownloadOptions options);
