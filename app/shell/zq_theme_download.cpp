/*
 * Fetches an offered theme record, decides whether its package is wanted, streams the ZIP archive
 * to disk with resume, and swaps the unpacked folder into place. Control runs from
 * updateThemeConfig through downloadThemeAndCache to finish, which calls install. One Transfer,
 * held by shared pointer, carries the state between the stream's callbacks: the response callback
 * picks a mode, the chunk callback adds bytes, and finish acts on the mode. The callbacks hold a
 * plain `this`, so the downloader must outlive its transfer.
 */
#include "app/shell/zq_theme_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/kit/zq_theme_manager.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"

namespace {

namespace fs = std::filesystem;

// "bytes 100-199/200" or "bytes */200"; -1 for a part not given ("*").
struct ThemeContentRange {
  std::int64_t first = -1, last = -1, complete = -1;
};

// Digits alone, at most 18 of them: 999999999999999999 still fits 64 bits, so stoll cannot throw.
// On failure `out` keeps the value the caller gave it, which is how a missing or odd
// Content-Length stays -1.
bool themeParseNumber(const std::string &text, std::int64_t &out) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoll(text);
  return true;
}

std::optional<ThemeContentRange> themeParseContentRange(const std::string *header) {
  if (!header || header->rfind("bytes ", 0) != 0) return std::nullopt;
  const std::string rest = header->substr(6);
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return std::nullopt;
  ThemeContentRange range;
  const std::string span = rest.substr(0, slash), total = rest.substr(slash + 1);
  if (total != "*" && !themeParseNumber(total, range.complete)) return std::nullopt;
  if (span != "*") {
    const std::size_t dash = span.find('-');
    if (dash == std::string::npos || !themeParseNumber(span.substr(0, dash), range.first) ||
        !themeParseNumber(span.substr(dash + 1), range.last) || range.last < range.first)
      return std::nullopt;
  }
  return range;
}

// Names are compared without regard to case, as HTTP requires, and the first match wins. The
// pointer leads into `headers` and is good only while that vector lives; null means no such
// header.
const std::string *themeHeader(const std::vector<std::pair<std::string, std::string>> &headers,
                               const char *name) {
  for (const auto &[n, v] : headers) {
    if (n.size() != std::char_traits<char>::length(name)) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < n.size(); ++i)
      same = std::tolower(static_cast<unsigned char>(n[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return &v;
  }
  return nullptr;
}

bool themeLinkIsHttps(const std::string &url) {
  if (url.size() < 8) return false;
  std::string scheme = url.substr(0, 8);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "https://";
}

std::int64_t themeFileSize(const std::string &path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

const char *themeOutcomeText(ZQThemeUpdateOutcome outcome) {
  switch (outcome) {
    case ZQThemeUpdateOutcome::kCheckFailed: return "check failed";
    case ZQThemeUpdateOutcome::kNoOffer: return "no offer";
    case ZQThemeUpdateOutcome::kUpToDate: return "up to date";
    case ZQThemeUpdateOutcome::kRefused: return "refused";
    case ZQThemeUpdateOutcome::kPartialKept: return "partial archive kept";
    case ZQThemeUpdateOutcome::kNothingWritten: return "nothing written";
    case ZQThemeUpdateOutcome::kArchiveDropped: return "archive dropped";
    case ZQThemeUpdateOutcome::kNotInstalled: return "not installed";
    case ZQThemeUpdateOutcome::kInstalled: return "installed";
  }
  return "?";
}

}  // namespace

// State of one download. `mode` starts at kNoReply, so a connection that fails before any headers
// is told apart from a refused status. `total` is the expected full length, or -1 when a 200 gave
// no usable length, and `fd` is -1 while no file is open.
struct ZQThemeDownload::Transfer {
  enum class Mode { kNoReply, kWriting, kWhole, kDrop, kRejected };
  ZQThemeInfoBean offered;
  std::string archive;
  int fd = -1;
  Mode mode = Mode::kNoReply;
  std::int64_t current = 0;
  std::int64_t total = 0;
  Done done;
};

ZQThemeDownload::ZQThemeDownload(ZQThemeManager &manager, ZQThemeDownloadOptions options)
    : manager_(manager), options_(std::move(options)) {
  platform::HttpSessionConfig config = options_.session;
  // The cloud service's trust unless told otherwise.
  if (config.caBundle.empty())
    config.caBundle = ZQAfnetWorkManager::current().session().config().caBundle;
  config.deliver = [](std::function<void()> task) {
    platform::DispatchQueue::global()->async(std::move(task));
  };
  session_ = std::make_unique<platform::HttpSession>(std::move(config));
}

ZQThemeDownload::~ZQThemeDownload() = default;

void ZQThemeDownload::updateThemeConfig(Done done) {
  // Both fetch routes end here. `failed` is looked at first, because a failed request also comes
  // without a record and would otherwise pass for kNoOffer. The lambda copies `done`, as it can
  // run after updateThemeConfig has returned.
  auto answer = [this, done](std::optional<ZQThemeInfoBean> offered, bool failed) {
    auto end = [&done](ZQThemeUpdateOutcome outcome) {
      if (done) done(outcome);
    };
    if (failed) {
      APP_LOG_ERROR("theme: the theme record could not be fetched");
      return end(ZQThemeUpdateOutcome::kCheckFailed);
    }
    if (!offered) return end(ZQThemeUpdateOutcome::kNoOffer);
    APP_LOG_INFO("theme: offered %s", YYJSONHelper::YYJSONString(*offered).c_str());
    if (!shouldDownloadThemeWithAdBean(*offered)) {
      APP_LOG_INFO("theme: no update needed");
      return end(ZQThemeUpdateOutcome::kUpToDate);
    }
    downloadThemeAndCache(*offered, done);
  };
  if (options_.fetchOffer) return options_.fetchOffer(std::move(answer));
  zqcloud::ZQHttpApi::getThemeInfoWithErrorHandler(
      [answer](const QMTKHttpResponse &) { answer(std::nullopt, true); },
      [answer](const QMTKHttpResponse &response) {
        std::optional<ZQThemeInfoBean> offered;
        if (response.data) {
          if (const auto *record = std::get_if<YYRecordPtr>(&*response.data)) {
            if (auto info = std::dynamic_pointer_cast<ZQThemeInfoBean>(*record)) offered = *info;
          }
        }
        answer(std::move(offered), false);
      });
}

bool ZQThemeDownload::shouldDownloadThemeWithAdBean(const ZQThemeInfoBean &offered) const {
  std::error_code ec;
  const bool onDisk =
      fs::is_directory(manager_.getThemePackagePathWithThemeName(offered.themeName), ec);
  const std::optional<ZQThemeInfoBean> stored = manager_.getRemoteThemeConfig();
  return zqThemeNeedsDownload(offered, stored ? &*stored : nullptr, onDisk);
}

void ZQThemeDownload::downloadThemeAndCache(const ZQThemeInfoBean &offered, Done done) {
  // Holds `done` by reference, so it serves just the refusals below; further down `done` is moved
  // into the transfer.
  auto end = [&done](ZQThemeUpdateOutcome outcome) {
    if (done) done(outcome);
  };
  if (offered.themeUrl.empty()) {
    APP_LOG_ERROR("theme: the theme link is missing");
    return end(ZQThemeUpdateOutcome::kRefused);
  }
  // The package becomes the app's pictures and help pages: only over TLS.
  if (!themeLinkIsHttps(offered.themeUrl)) {
    APP_LOG_ERROR("theme: refused a link that is not https");
    return end(ZQThemeUpdateOutcome::kRefused);
  }
  // The name becomes part of the archive's, the package's and the temporary folder's paths, so it
  // is checked before the first of them is built or touched.
  if (!ZQThemeManager::isPlainThemeName(offered.themeName)) {
    APP_LOG_ERROR("theme: refused the package name %s", offered.themeName.c_str());
    return end(ZQThemeUpdateOutcome::kRefused);
  }
  const std::string themes = manager_.getThemeDirectoryPath();
  auto transfer = std::make_shared<Transfer>();
  transfer->offered = offered;
  transfer->archive = themes + "/" + offered.themeName + ".zip";
  transfer->done = std::move(done);
  std::error_code ec;
  // On the first download the folder is made along with an empty archive, which stays behind with
  // length 0 if the server then answers, say, 403. If the folder cannot be made, the open in the
  // response callback fails and the transfer ends as kRejected.
  if (!fs::is_directory(themes, ec)) {
    fs::create_directories(themes, ec);
    const int fd = ::open(transfer->archive.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
  transfer->current = themeFileSize(transfer->archive);
  currentLength_ = transfer->current;

  platform::HttpRequest request;
  request.url = offered.themeUrl;
  request.raw = true;
  request.headers["Range"] = "bytes=" + std::to_string(transfer->current) + "-";
  platform::HttpStreamSink sink;
  sink.response = [this, transfer](long status,
                                   const std::vector<std::pair<std::string, std::string>> &h) {
    using Mode = Transfer::Mode;
    const auto range = themeParseContentRange(themeHeader(h, "Content-Range"));
    std::int64_t length = -1;
    if (const std::string *text = themeHeader(h, "Content-Length")) themeParseNumber(*text, length);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    // Appending at any other offset would join bytes that do not belong together. With 100 bytes
    // on disk, "bytes 100-199/200" is accepted and "bytes 0-199/200" falls through to the last
    // branch, as does a 206 without a readable range. When the complete length is "*", last + 1
    // stands for it: 200 for 100-199.
    if (status == 206 && range && range->first == transfer->current) {
      APP_LOG_INFO("theme: 206, resuming at %" PRId64, transfer->current);
      flags |= O_APPEND;
      transfer->total = range->complete >= 0 ? range->complete : range->last + 1;
    } else if (status == 200) {
      // The whole file again: from zero.
      flags |= O_TRUNC;
      transfer->current = 0;
      transfer->total = length;
    } else if (status == 416) {
      const bool whole = range && range->complete >= 0 && range->complete == transfer->current &&
                         transfer->current > 0;
      APP_LOG_INFO("theme: 416, the archive is %s", whole ? "whole" : "not the server's");
      transfer->mode = whole ? Mode::kWhole : Mode::kDrop;
      return false;
    } else {
      APP_LOG_ERROR("theme: status %ld for a resume at %" PRId64 "; nothing written", status,
                    transfer->current);
      transfer->mode = Mode::kRejected;
      return false;
    }
    transfer->fd = ::open(transfer->archive.c_str(), flags, 0644);
    if (transfer->fd < 0) {
      APP_LOG_ERROR("theme: cannot open the archive (errno %d)", errno);
      transfer->mode = Mode::kRejected;
      return false;
    }
    transfer->mode = Mode::kWriting;
    currentLength_ = transfer->current;
    totalLength_ = transfer->total;
    return true;
  };
  sink.chunk = [this, transfer](const char *data, std::size_t size) {
    if (!platform::writeAllBytes(transfer->fd, std::string_view(data, size))) return false;
    transfer->current += static_cast<std::int64_t>(size);
    currentLength_ = transfer->current;
    APP_LOG_DEBUG("theme: %" PRId64 " / %" PRId64, transfer->current, transfer->total);
    return true;
  };
  session_->stream(std::move(request), std::move(sink),
                   [this, transfer](const platform::HttpResponse &r) { finish(transfer, r); });
}

void ZQThemeDownload::finish(std::shared_ptr<Transfer> transfer,
                             const platform::HttpResponse &response) {
  using Mode = Transfer::Mode;
  if (transfer->fd >= 0) ::close(transfer->fd);
  transfer->fd = -1;
  ZQThemeUpdateOutcome outcome = ZQThemeUpdateOutcome::kNothingWritten;
  switch (transfer->mode) {
    case Mode::kNoReply:
      APP_LOG_ERROR("theme: download failed: %s", response.errorMessage.c_str());
      outcome = ZQThemeUpdateOutcome::kPartialKept;
      break;
    case Mode::kRejected: outcome = ZQThemeUpdateOutcome::kNothingWritten; break;
    case Mode::kDrop: {
      std::error_code ec;
      fs::remove(transfer->archive, ec);
      outcome = ZQThemeUpdateOutcome::kArchiveDropped;
      break;
    }
    case Mode::kWriting:
      // An error counts only when bytes are missing: at 200 of 200 the archive goes to install
      // even if the connection ended badly, and the checks there decide. With an unknown total of
      // -1 a failed transfer keeps its partial file.
      if (!response.ok() && transfer->total != transfer->current) {
        APP_LOG_ERROR("theme: download failed at %" PRId64 " of %" PRId64 ": %s", transfer->current,
                      transfer->total, response.errorMessage.c_str());
        outcome = ZQThemeUpdateOutcome::kPartialKept;
        break;
      }
      outcome = install(transfer->offered, transfer->archive);
      break;
    case Mode::kWhole: outcome = install(transfer->offered, transfer->archive); break;
  }
  APP_LOG_INFO("theme: %s: %s", transfer->offered.themeName.c_str(), themeOutcomeText(outcome));
  if (transfer->done) transfer->done(outcome);
}

ZQThemeUpdateOutcome ZQThemeDownload::install(const ZQThemeInfoBean &offered,
                                              const std::string &archive) {
  const std::string themes = manager_.getThemeDirectoryPath();
  // Lies inside the themes folder so that the later rename stays on one file system. The leading
  // dot sets it apart from packages, since a name such as ".unpack" is refused as a theme name,
  // and the process id keeps two processes apart.
  const fs::path temporary =
      fs::path(themes) / (".unpack-" + offered.themeName + "-" + std::to_string(::getpid()));
  const fs::path unpacked = temporary / offered.themeName;
  const std::string package = manager_.getThemePackagePathWithThemeName(offered.themeName);
  std::error_code ec;
  fs::remove_all(temporary, ec);
  std::string why;
  bool ok = zqUnpackThemeArchive(archive, temporary.string(), options_.archive, &why);
  if (ok && !fs::is_directory(unpacked, ec)) {
    ok = false;
    why = "no folder " + offered.themeName;
  }
  if (ok) {
    // Ties the archive to the record: the table inside the package has to carry the same
    // resourceMd5 text. No digest is calculated here.
    const auto table = ZQThemeManager::readThemeTable((unpacked / "theme.plist").string());
    if (!table || table->resourceMd5 != offered.resourceMd5) {
      ok = false;
      why = "not the package of the record";
    }
  }
  if (ok) {
    // A rename onto a folder that still has files in it fails, so the old package goes first, and
    // it goes only after the new one has passed the checks. rename rewrites `ec`, so the test
    // below sees its result and not remove_all's.
    fs::remove_all(package, ec);
    fs::rename(unpacked, package, ec);
    if (ec) {
      ok = false;
      why = "cannot move it into place";
    }
  }
  // Runs on success and failure alike. A refused archive must not stay, or the next start would
  // find it complete, get a 416 and try to install the same bytes again.
  fs::remove_all(temporary, ec);
  fs::remove(archive, ec);
  if (!ok) {
    APP_LOG_ERROR("theme: %s not installed: %s", offered.themeName.c_str(), why.c_str());
    return ZQThemeUpdateOutcome::kNotInstalled;
  }
  APP_LOG_INFO("theme: installed %s", package.c_str());
  // Stored only once the package is in place. The pruning comes last, when the temporary folder is
  // gone and cannot be counted as a package.
  manager_.saveThemeConfigWithThemeInfo(offered);
  checkMemory();
  return ZQThemeUpdateOutcome::kInstalled;
}

void ZQThemeDownload::removeUnnecessaryThemeWithThemeCount(std::size_t count) {
  std::error_code ec;
  fs::directory_iterator it(manager_.getThemeDirectoryPath(), ec);
  if (ec) {
    APP_LOG_ERROR("theme: cannot list the themes: %s", ec.message().c_str());
    return;
  }
  std::vector<std::pair<fs::file_time_type, fs::path>> packages;
  for (const fs::directory_entry &entry : it) {
    std::error_code entryError;
    if (!entry.is_directory(entryError) || entry.is_symlink(entryError)) continue;
    packages.emplace_back(entry.last_write_time(entryError), entry.path());
  }
  if (packages.size() <= count) return;
  std::sort(packages.begin(), packages.end());
  // Written as a sum to keep unsigned arithmetic from going below zero. With 4 packages and a
  // count of 3 just index 0 is deleted, as 1 + 3 is no longer below 4.
  for (std::size_t i = 0; i + count < packages.size(); ++i) {
    std::error_code removeError;
    fs::remove_all(packages[i].second, removeError);
    if (removeError)
      APP_LOG_ERROR("theme: cannot delete %s: %s", packages[i].second.c_str(),
                    removeError.message().c_str());
  }
}

void zqInstallThemeUpdate(ZQThemeDownloadOptions options) {
  // Shared so that the options outlive this call inside the hook; the downloader is built from
  // them at the hook's first run.
  auto held = std::make_shared<ZQThemeDownloadOptions>(std::move(options));
  ZQThemeManager::setUpdateHook([held] {
    // One check per process; the downloader lives as long as the process,
    // since its transfer may outlast everything that started it.
    static ZQThemeDownload *download = new ZQThemeDownload(ZQThemeManager::sharedInstance(), *held);
    download->updateThemeConfig();
  });
}
