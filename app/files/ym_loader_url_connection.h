#pragma once
// The caching video player's resource loader delegate: the media player
// reads a "streaming" address through it; it answers each loading request
// from the cache file as far as the bytes are there, and starts the
// download over at another byte when a request lies before the cached run
// or more than 300 KiB beyond its end. Main queue only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/files/ym_video_request_task.h"
#include "platform/media/resource_loader.h"

class YMloaderURLConnectionDelegate {
 public:
  virtual ~YMloaderURLConnectionDelegate() = default;
  virtual void didFinishLoadingWithTask(YMVideoRequestTask &task) = 0;
  virtual void didFailLoadingWithTask(YMVideoRequestTask &task, int64_t errorCode) = 0;
};

class YMloaderURLConnection : public platform::media::ResourceLoaderDelegate,
                              public YMVideoRequestTaskDelegate,
                              public std::enable_shared_from_this<YMloaderURLConnection> {
 public:
  // Bytes beyond the downloaded end that a request waits for instead of
  // starting a new range.
  static constexpr uint64_t kWaitAhead = 300 * 1024;

  // `session` and `cachePath` go to the task (see YMVideoRequestTask).
  explicit YMloaderURLConnection(std::shared_ptr<platform::HttpSession> session = nullptr,
                                 std::string cachePath = {});

  void setDelegate(std::weak_ptr<YMloaderURLConnectionDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  // The address with its scheme replaced by "streaming"; the scheme it had
  // is what the downloads use.
  std::string getSchemeVideoURL(const std::string &url);

  std::shared_ptr<YMVideoRequestTask> task() const { return task_; }
  const std::vector<std::shared_ptr<platform::media::LoadingRequest>> &pendingRequests() const {
    return pendingRequests_;
  }
  const std::string &videoPath() const { return videoPath_; }

  // platform::media::ResourceLoaderDelegate
  bool shouldWaitForLoadingOfRequestedResource(
      platform::media::ResourceLoader &loader,
      const std::shared_ptr<platform::media::LoadingRequest> &request) override;
  void didCancelLoadingRequest(
      platform::media::ResourceLoader &loader,
      const std::shared_ptr<platform::media::LoadingRequest> &request) override;

  // YMVideoRequestTaskDelegate
  void taskDidReceiveVideoLength(YMVideoRequestTask &task, uint64_t videoLength,
                                 const std::string &mimeType) override;
  void didReceiveVideoDataWithTask(YMVideoRequestTask &task) override;
  void didFinishLoadingWithTask(YMVideoRequestTask &task) override;
  void didFailLoadingWithTask(YMVideoRequestTask &task, int64_t errorCode) override;

 private:
  void dealWithLoadingRequest(const std::shared_ptr<platform::media::LoadingRequest> &request);
  void processPendingRequests();
  void fillInContentInformation(platform::media::LoadingRequest &request);
  bool respondWithDataForRequest(platform::media::LoadingRequest &request);

  std::shared_ptr<platform::HttpSession> session_;
  std::string videoPath_;
  std::string scheme_ = "http";
  std::shared_ptr<YMVideoRequestTask> task_;
  std::weak_ptr<YMloaderURLConnectionDelegate> delegate_;
  std::vector<std::shared_ptr<platform::media::LoadingRequest>> pendingRequests_;
};
