/*
 * Picks between a local and an online guide video and fills the local copy by a resumable
 * download. chooseSource() compares the file, the flag and the stored version, and tells the
 * caller whether to start downLoadUserGuideVideo(). That call gives the session callbacks which
 * write into a shared Transfer under its lock, and finish() then judges the result and records
 * flag and version. The callbacks own the Transfer but hold the object weakly, so a late reply can
 * outlive it. The object must be owned by a shared_ptr for a download to be recorded.
 */
#include "app/settings/zq_user_guide_video.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace fs = std::filesystem;

const char *const ZQUserGuideVideo::kHostKey = "ZQ_USER_GUIDE_VIDEO_HOST";
const char *const ZQUserGuideVideo::kHostDefault = "https://media.talvex.com";

// What the worker thread's callbacks and the completion share; only they
// touch it once the request has started.
struct ZQUserGuideVideo::Transfer {
  std::mutex lock;
  std::string path;
  std::ofstream stream;
  // Bytes in the local file, those of earlier downloads included; totalLength is on the same
  // scale, so the two can be compared.
  int64_t currentLength = 0;
  int64_t totalLength = 0;
  long status = 0;
};

ZQUserGuideVideo::ZQUserGuideVideo(ZQUserGuideVideoEnvironment environment)
    : environment_(std::move(environment)) {
  if (environment_.documentsPath.empty())
    environment_.documentsPath = platform::Paths::documentsPath();
}

ZQUserGuideVideo::~ZQUserGuideVideo() { cancel(); }

ZQAppStorage &ZQUserGuideVideo::storage() const {
  return environment_.storage ? *environment_.storage : ZQAppStorage::sharedInstance();
}

platform::Defaults &ZQUserGuideVideo::userDefaults() const {
  return environment_.userDefaults ? *environment_.userDefaults : platform::Defaults::standard();
}

std::string ZQUserGuideVideo::getLocalUserGuideMp4Path() const {
  return environment_.documentsPath +
         (environment_.english ? "/user_guide_en.mp4" : "/user_guide_cn.mp4");
}

std::string ZQUserGuideVideo::getOnlineUserGuideMp4Path() const {
  // An absent and an empty setting both fall back to the default origin.
  const auto host = storage().defaults().stringFor(kHostKey);
  const std::string origin = host && !host->empty() ? *host : std::string(kHostDefault);
  return origin + (environment_.english ? "/JQView/Guide/Version2.25.0/guide_en.mp4"
                                        : "/JQView/Guide/Version2.25.0/guide.mp4");
}

std::string ZQUserGuideVideo::versionFromPath(const std::string &path) {
  std::size_t start = 0;
  // For "/JQView/Guide/Version2.25.0/guide.mp4" the segments are "", "JQView", "Guide" and
  // "Version2.25.0", which yields "2.25.0". After the last segment start is size + 1, which ends
  // the loop.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment.find("Version") != std::string::npos) {
      return segment.size() > 7 ? segment.substr(7) : std::string();
    }
    start = end + 1;
  }
  return {};
}

std::string ZQUserGuideVideo::getOnlineUserGuideVersion() const {
  // Only the path counts: a host with "Version" in it names no version.
  std::string address = getOnlineUserGuideMp4Path();
  const std::size_t scheme = address.find("://");
  if (scheme != std::string::npos) {
    const std::size_t slash = address.find('/', scheme + 3);
    address = slash == std::string::npos ? std::string() : address.substr(slash);
  }
  return versionFromPath(address);
}

std::string ZQUserGuideVideo::getLocalUserGuideVersionString() const {
  return userDefaults()
      .stringFor(environment_.english ? "user_guide_en_version" : "user_guide_cn_version")
      .value_or("");
}

void ZQUserGuideVideo::writeLocalUserGuideVersionString(const std::string &version) {
  platform::Defaults &defaults = userDefaults();
  defaults.set(environment_.english ? "user_guide_en_version" : "user_guide_cn_version", version);
  defaults.synchronize();
}

bool ZQUserGuideVideo::readUserGuideHasDownLoadEnd() const {
  return environment_.english ? storage().readEnUserGuideVideoHasDownLoadFlag()
                              : storage().readCnUserGuideVideoHasDownLoadFlag();
}

void ZQUserGuideVideo::writeUserGuideHasDownLoadEnd() {
  if (environment_.english) {
    storage().writeEnUserGuideVideoHasDownLoadFlag(true);
  } else {
    storage().writeCnUserGuideVideoHasDownLoadFlag(true);
  }
}

bool ZQUserGuideVideo::isNewestUserGuidVideo() const {
  const std::string local = getLocalUserGuideVersionString();
  return !local.empty() && local == getOnlineUserGuideVersion();
}

ZQUserGuideVideo::Source ZQUserGuideVideo::chooseSource() {
  APP_LOG_INFO("[UserGuideVideo][play]");
  const std::string local = getLocalUserGuideMp4Path();
  std::error_code ec;
  // The error_code overload makes a missing file or an unreadable folder a plain false instead of
  // an exception.
  const bool exists = fs::is_regular_file(local, ec);
  const bool finished = readUserGuideHasDownLoadEnd();
  if (exists && finished && isNewestUserGuidVideo()) {
    APP_LOG_INFO("[UserGuideVideo][play local]");
    return {local, false};
  }
  if (exists && !finished) {
    APP_LOG_INFO("[UserGuideVideo][play online][download unfinish]");
    fs::remove(local, ec);
  } else if (exists) {
    APP_LOG_INFO("[UserGuideVideo][play online][need update]");
    fs::remove(local, ec);
  } else {
    APP_LOG_INFO("[UserGuideVideo][play online][hasnt Local]");
  }
  return {getOnlineUserGuideMp4Path(), true};
}

int64_t ZQUserGuideVideo::currentLength() const {
  // Before the first download there is no transfer, and both lengths read 0. After a cancel the
  // last transfer stays, and so do its lengths.
  if (!transfer_) return 0;
  std::lock_guard<std::mutex> hold(transfer_->lock);
  return transfer_->currentLength;
}

int64_t ZQUserGuideVideo::totalLength() const {
  if (!transfer_) return 0;
  std::lock_guard<std::mutex> hold(transfer_->lock);
  return transfer_->totalLength;
}

void ZQUserGuideVideo::downLoadUserGuideVideo(std::function<void(bool finished)> done) {
  APP_LOG_INFO("[UserGuideVideo][downLoad]");
  // Two transfers would append to the same file, so the running one is cancelled before the file's
  // size is measured.
  cancel();
  if (!environment_.session) environment_.session = std::make_shared<platform::HttpSession>();
  auto transfer = std::make_shared<Transfer>();
  transfer->path = getLocalUserGuideMp4Path();
  std::error_code ec;
  fs::create_directories(fs::path(transfer->path).parent_path(), ec);
  // Creates an empty file when there is none, so the size below is 0 and the request asks for
  // everything.
  if (!fs::exists(transfer->path, ec)) std::ofstream(transfer->path, std::ios::binary);
  const auto size = fs::file_size(transfer->path, ec);
  transfer->currentLength = ec ? 0 : static_cast<int64_t>(size);
  transfer_ = transfer;

  platform::HttpRequest request;
  request.url = getOnlineUserGuideMp4Path();
  request.raw = true;
  // With 1,500,000 bytes on disk this is "bytes=1500000-", the part from the first missing byte
  // on.
  request.headers["Range"] = "bytes=" + std::to_string(transfer->currentLength) + "-";

  platform::HttpStreamSink sink;
  sink.response = [transfer](long status,
                             const std::vector<std::pair<std::string, std::string>> &headers) {
    std::lock_guard<std::mutex> hold(transfer->lock);
    transfer->status = status;
    // An error page is no part of the video: nothing of it is written.
    if (status != 200 && status != 206) return false;
    if (status == 200 && transfer->currentLength > 0) {
      // The whole file came back, not the rest: start the copy over.
      transfer->currentLength = 0;
      transfer->stream.open(transfer->path, std::ios::binary | std::ios::trunc);
    } else {
      transfer->stream.open(transfer->path, std::ios::binary | std::ios::app);
    }
    // Without a Content-Length the total becomes the starting length minus one, for example
    // 499,999 when resuming at 500,000. The current length never equals that, so completion then
    // rests on the error code alone.
    int64_t expected = -1;
    for (const auto &[name, value] : headers) {
      if (name.size() == 14 && strncasecmp(name.c_str(), "Content-Length", 14) == 0) {
        expected = std::strtoll(value.c_str(), nullptr, 10);
      }
    }
    // A 206 reply's Content-Length covers just the rest: 1,000,000 bytes held plus 2,000,000
    // announced give 3,000,000. After a 200 the held length is 0 by now, so the order of these
    // steps matters.
    transfer->totalLength = expected + transfer->currentLength;
    return static_cast<bool>(transfer->stream);
  };
  sink.chunk = [transfer](const char *data, std::size_t size) {
    std::lock_guard<std::mutex> hold(transfer->lock);
    transfer->stream.write(data, static_cast<std::streamsize>(size));
    if (!transfer->stream) return false;
    // Counted after the write succeeded, so a full disk does not inflate the length.
    transfer->currentLength += static_cast<int64_t>(size);
    const double percent =
        transfer->totalLength > 0
            ? transfer->currentLength * 100.0 / static_cast<double>(transfer->totalLength)
            : 0.0;
    APP_LOG_DEBUG("[UserGuideVideo][downLoad][progress:%f]", percent);
    return true;
  };
  // Empty if no shared_ptr owns the object; the completion then takes the branch for a vanished
  // object and reports false.
  std::weak_ptr<ZQUserGuideVideo> weak = weak_from_this();
  taskId_ =
      environment_.session->stream(std::move(request), std::move(sink),
                                   [weak, transfer, done](const platform::HttpResponse &response) {
                                     auto self = weak.lock();
                                     if (!self) {
                                       std::lock_guard<std::mutex> hold(transfer->lock);
                                       transfer->stream.close();
                                       if (done) done(false);
                                       return;
                                     }
                                     self->finish(transfer, response.errorCode, done);
                                   });
}

void ZQUserGuideVideo::finish(const std::shared_ptr<Transfer> &transfer, int errorCode,
                              const std::function<void(bool)> &done) {
  // The completion of a replaced transfer may arrive after a new one has started; it must not
  // clear the new task's id.
  if (transfer_ == transfer) taskId_ = 0;
  bool finished = false;
  {
    std::lock_guard<std::mutex> hold(transfer->lock);
    // Closing flushes the stream, so the bytes are handed to the file before the flag declares the
    // copy finished.
    transfer->stream.close();
    // An error reported after the last byte does no harm: 3,000,000 of 3,000,000 bytes still count
    // as complete.
    const bool complete =
        errorCode == platform::kHttpErrorNone || transfer->totalLength == transfer->currentLength;
    const bool goodReply = transfer->status == 200 || transfer->status == 206;
    finished = goodReply && complete && transfer->currentLength >= kMinimumFinishedBytes;
    APP_LOG_INFO("[UserGuideVideo][downLoad] reply %ld, error %d, %lld of %lld bytes",
                 transfer->status, errorCode, static_cast<long long>(transfer->currentLength),
                 static_cast<long long>(transfer->totalLength));
  }
  if (finished) {
    // Runs after the lock's scope has ended, so neither the stores nor the caller's callback are
    // entered while the transfer is locked.
    writeUserGuideHasDownLoadEnd();
    writeLocalUserGuideVersionString(getOnlineUserGuideVersion());
    APP_LOG_INFO("[UserGuideVideo][downLoad][finished]");
  } else {
    APP_LOG_INFO("[UserGuideVideo][downLoad][unfinished][short length]");
  }
  if (done) done(finished);
}

void ZQUserGuideVideo::cancel() {
  // An id of 0 means no task, so repeated calls and the destructor's call do nothing more.
  if (taskId_ != 0 && environment_.session) environment_.session->cancel(taskId_);
  taskId_ = 0;
}
