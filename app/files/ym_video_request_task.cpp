/*
 * Downloads one run of a remote video's bytes, appends it to a cache file and tells a delegate
 * about the length, each written chunk, the end or a failure. New ranges and retries both go
 * through startConnection, whose response and chunk callbacks hold a weak pointer and post to the
 * main queue, where the members are changed. Every connection has a number that the handlers
 * compare with connection_, so results still queued from a cancelled or replaced download are
 * dropped. The response has to be handled before the data, because it opens the file.
 */
#include "app/files/ym_video_request_task.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"

namespace {

constexpr const char *kYMCustomScheme = "streaming";

// The header's value, its name matched in any letter case.
const std::string *ymHeader(const std::vector<std::pair<std::string, std::string>> &headers,
                            const std::string &name) {
  for (const auto &[k, v] : headers) {
    if (k.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < k.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(k[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return &v;
  }
  return nullptr;
}

// A whole non-negative decimal number, or -1.
int64_t ymNumber(const std::string &text) {
  size_t a = text.find_first_not_of(" \t");
  size_t b = text.find_last_not_of(" \t\r\n");
  if (a == std::string::npos) return -1;
  const std::string t = text.substr(a, b - a + 1);
  // Signs and other characters are refused. Eighteen digits always fit in an int64_t, so the
  // conversion below cannot overflow.
  if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::strtoll(t.c_str(), nullptr, 10);
}

// Space open to ordinary users in the file's folder. A failed query gives 0, which didReceiveData
// treats as a full disk.
uint64_t ymFreeBytes(const std::string &path) {
  struct statvfs s {};
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (statvfs(folder.empty() ? "." : folder.c_str(), &s) != 0) return 0;
  return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
}

}  // namespace

// What the worker thread made of a reply's head.
struct YMVideoRequestTask::Reply {
  bool usable = false;
  // 0 stands for an unknown length.
  uint64_t total = 0;
};

YMVideoRequestTask::YMVideoRequestTask(std::shared_ptr<platform::HttpSession> session,
                                       std::string cachePath)
    : session_(std::move(session)), tempPath_(std::move(cachePath)) {
  if (!session_) {
    platform::HttpSessionConfig config;
    config.timeoutSeconds = kTimeoutSeconds;
    // A video is streamed to the cache file, never held: any length goes.
    config.maxBodyBytes = std::numeric_limits<std::size_t>::max();
    session_ = std::make_shared<platform::HttpSession>(config);
  }
  if (tempPath_.empty()) tempPath_ = platform::Paths::documentsPath() + "/temp.mp4";
  emptyFile();
}

YMVideoRequestTask::~YMVideoRequestTask() {
  if (sessionTask_) session_->cancel(sessionTask_);
  closeFile();
}

void YMVideoRequestTask::emptyFile() {
  closeFile();
  std::error_code ec;
  // Removing and making the file anew, rather than truncating it, leaves a reader that still has
  // the old one open with its old bytes. Errors are passed over here; a file that cannot be opened
  // is reported by didReceiveResponse.
  std::filesystem::remove(tempPath_, ec);
  if (FILE *f = std::fopen(tempPath_.c_str(), "wb")) std::fclose(f);
}

void YMVideoRequestTask::closeFile() {
  if (fileHandle_) std::fclose(fileHandle_);
  fileHandle_ = nullptr;
}

void YMVideoRequestTask::setUrl(const std::string &url, uint64_t offset) {
  url_ = url;
  offset_ = offset;
  // Before the first response nothing has been written, so the file is still as the constructor
  // left it. The known video length is kept for the new range.
  if (responses_ > 0) emptyFile();
  downLoadingOffset_ = 0;
  startConnection(offset_);
}

void YMVideoRequestTask::continueLoading() {
  if (cancelled_) return;
  once_ = true;
  // With offset_ 1000 and 500 bytes written it asks from 1500, the byte that belongs next in the
  // file.
  startConnection(offset_ + downLoadingOffset_);
}

void YMVideoRequestTask::cancel() {
  cancelled_ = true;
  if (sessionTask_) session_->cancel(sessionTask_);
  sessionTask_ = 0;
  // Numbers start at 1, so 0 matches no connection and callbacks still queued are ignored.
  connection_ = 0;
  closeFile();
}

void YMVideoRequestTask::clearData() {
  cancel();
  std::error_code ec;
  std::filesystem::remove(tempPath_, ec);
}

void YMVideoRequestTask::startConnection(uint64_t from) {
  if (sessionTask_) session_->cancel(sessionTask_);
  sessionTask_ = 0;
  closeFile();
  responded_ = false;
  cancelled_ = false;
  const uint64_t connection = nextConnection_++;
  connection_ = connection;

  std::string address = url_;
  // Only the scheme's name is swapped; the colon and the rest stay.
  if (address.rfind(std::string(kYMCustomScheme) + ":", 0) == 0)
    address = scheme_ + address.substr(std::string(kYMCustomScheme).size());
  const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
  // Needs the task to be owned by a shared_ptr: otherwise this stays empty and no callback reaches
  // it.
  std::weak_ptr<YMVideoRequestTask> weak = weak_from_this();
  if (!web) {
    // Posted, so the delegate does not hear of the failure while still inside its own call to
    // setUrl.
    platform::mainQueue()->async([weak, connection] {
      if (auto self = weak.lock())
        self->didComplete(connection, platform::kHttpErrorUnsupportedURL);
    });
    return;
  }

  platform::HttpRequest request;
  request.url = address;
  request.raw = true;
  // Never a cached copy: the bytes must be the server's.
  request.headers["Cache-Control"] = "no-cache";
  // From byte 0 no range is sent and a plain 200 will do. The last byte is inclusive: from 400 of
  // 1000 asks for "bytes=400-999".
  if (from != 0) {
    // Before any response the length is unknown: the range runs to the end.
    request.headers["Range"] =
        videoLength_ != 0 ? "bytes=" + std::to_string(from) + "-" + std::to_string(videoLength_ - 1)
                          : "bytes=" + std::to_string(from) + "-";
  }
  platform::HttpStreamSink sink;
  sink.response = [weak, connection, from](
                      long status, const std::vector<std::pair<std::string, std::string>> &h) {
    // Works on captured values alone and leaves the members to the main queue.
    Reply reply;
    const std::string *range = ymHeader(h, "Content-Range");
    int64_t first = -1, total = -1;
    if (range) {
      // "bytes first-last/total"
      const size_t space = range->find(' ');
      const size_t dash = range->find('-');
      const size_t slash = range->rfind('/');
      // "bytes 400-999/1000" gives first 400 and total 1000. A total of "*" is no number and stays
      // -1.
      if (space != std::string::npos && dash != std::string::npos && dash > space)
        first = ymNumber(range->substr(space + 1, dash - space - 1));
      if (slash != std::string::npos) total = ymNumber(range->substr(slash + 1));
    }
    if (total <= 0) {
      const std::string *length = ymHeader(h, "Content-Length");
      total = length ? ymNumber(*length) : -1;
      if (status == 206) total = -1;  // a part's length is not the file's
    }
    // A 200 to a range request would start at byte 0 and put the wrong bytes in the file, so it
    // counts only when byte 0 was asked for.
    if (status == 200 && from == 0) reply.usable = true;
    if (status == 206 && range && first >= 0 && static_cast<uint64_t>(first) == from)
      reply.usable = true;
    reply.total = total > 0 ? static_cast<uint64_t>(total) : 0;
    platform::mainQueue()->async([weak, connection, reply] {
      if (auto self = weak.lock()) self->didReceiveResponse(connection, reply);
    });
    return reply.usable;
  };
  sink.chunk = [weak, connection](const char *data, size_t size) {
    // Copied, because the handler runs after this call has returned.
    std::string piece(data, size);
    platform::mainQueue()->async([weak, connection, piece = std::move(piece)] {
      if (auto self = weak.lock()) self->didReceiveData(connection, piece);
    });
    return true;
  };
  sessionTask_ = session_->stream(std::move(request), std::move(sink),
                                  [weak, connection](const platform::HttpResponse &r) {
                                    if (auto self = weak.lock())
                                      self->didComplete(connection, r.errorCode);
                                  });
}

void YMVideoRequestTask::didReceiveResponse(uint64_t connection, const Reply &reply) {
  if (connection != connection_) return;
  if (!reply.usable) {
    fail(platform::kHttpErrorBadServerResponse);
    return;
  }
  responded_ = true;
  // An unknown total leaves the length from an earlier response in place.
  if (reply.total) videoLength_ = reply.total;
  mimeType_ = "video/mp4";
  ++responses_;
  if (auto d = delegate_.lock()) d->taskDidReceiveVideoLength(*this, videoLength_, mimeType_);
  // The delegate may have cancelled or started another range in the call above; opening the file
  // would then serve a dead connection.
  if (connection != connection_) return;
  // Append mode lets a retry go on behind the bytes already written.
  fileHandle_ = std::fopen(tempPath_.c_str(), "ab");
  if (!fileHandle_) fail(kYMErrorCannotWriteToFile);
}

void YMVideoRequestTask::didReceiveData(uint64_t connection, const std::string &data) {
  if (connection != connection_ || !responded_ || !fileHandle_) return;
  size_t n = data.size();
  // Never more than the file announced it holds.
  if (videoLength_ != 0) {
    const uint64_t end = offset_ + downLoadingOffset_;
    // With 1000 announced and 900 reached, a chunk of 300 is cut to 100.
    n = end >= videoLength_ ? 0 : static_cast<size_t>(std::min<uint64_t>(n, videoLength_ - end));
  }
  if (n == 0) return;
  // Keeps 1 MiB of the disk free beyond the chunk. The flush comes before the count and the
  // delegate's call, so a reader finds every byte it is told of.
  if (ymFreeBytes(tempPath_) < n + (1u << 20) || std::fwrite(data.data(), 1, n, fileHandle_) != n ||
      std::fflush(fileHandle_) != 0) {
    fail(kYMErrorCannotWriteToFile);
    return;
  }
  downLoadingOffset_ += n;
  if (auto d = delegate_.lock()) d->didReceiveVideoDataWithTask(*this);
}

void YMVideoRequestTask::didComplete(uint64_t connection, int errorCode) {
  if (connection != connection_) return;
  sessionTask_ = 0;
  if (errorCode == platform::kHttpErrorNone) {
    closeFile();
    // Cleared before the delegate is told, so it can start the next range from its callback.
    connection_ = 0;
    if (auto d = delegate_.lock()) d->didFinishLoadingWithTask(*this);
    return;
  }
  fail(errorCode);
}

void YMVideoRequestTask::fail(int64_t code) {
  if (sessionTask_) session_->cancel(sessionTask_);
  sessionTask_ = 0;
  connection_ = 0;
  closeFile();
  // The first time-out plans one retry a second later, and the delegate still hears of the failure
  // now. Once continueLoading has set once_, a time-out is only reported.
  if (code == platform::kHttpErrorTimedOut && !once_) {
    std::weak_ptr<YMVideoRequestTask> weak = weak_from_this();
    platform::mainQueue()->after(1.0, [weak] {
      if (auto self = weak.lock()) self->continueLoading();
    });
  }
  if (code == platform::kHttpErrorNotConnectedToInternet)
    std::fprintf(stderr, "No network connection\n");
  if (auto d = delegate_.lock()) d->didFailLoadingWithTask(*this, code);
}
