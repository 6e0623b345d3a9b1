/*
 * Answers a media player's loading requests out of a cache file that a range download is filling.
 * A request is queued and then either waits for the running download or moves it to another
 * offset; whenever bytes arrive, the task calls back and the queued requests take what is there. A
 * request leaves the queue when its range is complete or when it is cancelled. getSchemeVideoURL()
 * has to run before the first request, because the task receives the remembered scheme when it is
 * created.
 */
#include "app/files/ym_loader_url_connection.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/foundation/paths.h"

namespace {

// The uniform type identifier of "video/mp4".
constexpr const char *kYMMp4TypeIdentifier = "public.mpeg-4";

}  // namespace

YMloaderURLConnection::YMloaderURLConnection(std::shared_ptr<platform::HttpSession> session,
                                             std::string cachePath)
    : session_(std::move(session)), videoPath_(std::move(cachePath)) {
  if (videoPath_.empty()) videoPath_ = platform::Paths::documentsPath() + "/temp.mp4";
}

std::string YMloaderURLConnection::getSchemeVideoURL(const std::string &url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return url;
  scheme_ = url.substr(0, colon);
  return "streaming" + url.substr(colon);
}

bool YMloaderURLConnection::shouldWaitForLoadingOfRequestedResource(
    platform::media::ResourceLoader &,
    const std::shared_ptr<platform::media::LoadingRequest> &request) {
  // The request is queued first, so dealWithLoadingRequest() can answer it in this same call when
  // its bytes are already cached.
  pendingRequests_.push_back(request);
  dealWithLoadingRequest(request);
  std::fprintf(stderr, "----%s %lld+%lld\n", request->url().c_str(),
               static_cast<long long>(request->requestedOffset()),
               static_cast<long long>(request->requestedLength()));
  return true;
}

void YMloaderURLConnection::didCancelLoadingRequest(
    platform::media::ResourceLoader &,
    const std::shared_ptr<platform::media::LoadingRequest> &request) {
  // Removes the request by pointer identity; the download itself goes on.
  pendingRequests_.erase(std::remove(pendingRequests_.begin(), pendingRequests_.end(), request),
                         pendingRequests_.end());
}

void YMloaderURLConnection::dealWithLoadingRequest(
    const std::shared_ptr<platform::media::LoadingRequest> &request) {
  const uint64_t at = static_cast<uint64_t>(request->currentOffset());
  if (task_ && task_->downLoadingOffset() > 0) processPendingRequests();
  // The first download starts at byte 0 whatever the request asks for; the offset is compared only
  // for later requests.
  if (!task_) {
    task_ = std::make_shared<YMVideoRequestTask>(session_, videoPath_);
    // weak_from_this() works only while a shared_ptr owns the loader; otherwise the delegate is
    // empty and no callback arrives. The weak link also avoids a cycle, since the loader owns the
    // task.
    task_->setDelegate(weak_from_this());
    task_->setScheme(scheme_);
    task_->setUrl(request->url(), 0);
    return;
  }
  // With a run starting at 500000 and 100000 bytes downloaded, requests from 500000 to 907200
  // wait; 499999 or 907201 restarts the download there.
  if (task_->offset() + task_->downLoadingOffset() + kWaitAhead < at || at < task_->offset())
    task_->setUrl(request->url(), at);
}

void YMloaderURLConnection::processPendingRequests() {
  // Finished requests are collected and erased after the loop, because erasing inside it would
  // invalidate its iterators. The helpers called here use task_ unchecked, so a task must exist.
  std::vector<std::shared_ptr<platform::media::LoadingRequest>> done;
  for (const auto &request : pendingRequests_) {
    if (request->wantsContentInformation()) fillInContentInformation(*request);
    if (respondWithDataForRequest(*request)) {
      request->finishLoading();
      done.push_back(request);
    }
  }
  for (const auto &request : done)
    pendingRequests_.erase(std::remove(pendingRequests_.begin(), pendingRequests_.end(), request),
                           pendingRequests_.end());
}

void YMloaderURLConnection::fillInContentInformation(platform::media::LoadingRequest &request) {
  platform::media::ContentInformation info;
  info.contentType = kYMMp4TypeIdentifier;
  info.byteRangeAccessSupported = true;
  info.contentLength = static_cast<int64_t>(task_->videoLength());
  request.setContentInformation(info);
}

// Passes on as much of the range as is cached and returns true only when nothing is left to send;
// false keeps the request queued for the next data.
bool YMloaderURLConnection::respondWithDataForRequest(platform::media::LoadingRequest &request) {
  const uint64_t start = static_cast<uint64_t>(request.currentOffset());
  const uint64_t end = static_cast<uint64_t>(request.requestedOffset() + request.requestedLength());
  const uint64_t offset = task_->offset();
  const uint64_t written = task_->downLoadingOffset();
  if (start > offset + written || start < offset) return false;
  if (start >= end) return true;
  // Byte 0 of the cache file is byte `offset` of the video. With offset 1000, 500 bytes written
  // and a request for 1200 to 2000, at is 200 and n is min(800, 300) = 300; the request stays
  // queued, since 1500 is short of 2000.
  const uint64_t at = start - offset;
  const uint64_t n = std::min(end - start, written - at);
  // A request starting exactly at the downloaded end has n = 0 and skips the mapping, because mmap
  // rejects a zero length.
  if (n > 0) {
    const int fd = ::open(videoPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The size is checked first because touching mapped pages beyond the end of a file raises
    // SIGBUS.
    if (::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) < at + n) {
      ::close(fd);
      return false;
    }
    // The answer is sliced out of a mapping of the file, never a copy of it.
    void *map = ::mmap(nullptr, static_cast<size_t>(at + n), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return false;
    // The mapping starts at the file's beginning, as mmap accepts only page-aligned offsets, so
    // `at` is added here. The pointer is valid until the munmap below.
    request.respondWithData(static_cast<const char *>(map) + at, static_cast<size_t>(n));
    ::munmap(map, static_cast<size_t>(at + n));
  }
  // Done once the download has passed the end of the asked range.
  return offset + written >= end;
}

void YMloaderURLConnection::taskDidReceiveVideoLength(YMVideoRequestTask &, uint64_t,
                                                      const std::string &) {}

void YMloaderURLConnection::didReceiveVideoDataWithTask(YMVideoRequestTask &) {
  processPendingRequests();
}

void YMloaderURLConnection::didFinishLoadingWithTask(YMVideoRequestTask &task) {
  if (auto d = delegate_.lock()) d->didFinishLoadingWithTask(task);
}

// Queued requests are left in place on failure, so data from a later retry can still complete
// them.
void YMloaderURLConnection::didFailLoadingWithTask(YMVideoRequestTask &task, int64_t errorCode) {
  if (auto d = delegate_.lock()) d->didFailLoadingWithTask(task, errorCode);
}
