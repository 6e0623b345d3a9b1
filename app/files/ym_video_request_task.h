#pragma once
// The download of the caching video player: one HTTP GET at a time over
// HttpSession's streaming call, from the start of the file or from a byte
// (a range request), appended to the cache file "temp.mp4" in the documents
// folder, the loader told after every chunk. The cache file holds one
// contiguous run of the remote file: its byte p is the remote byte
// offset() + p. Main queue only.
//
// A reply must be a 200 for a download from byte 0 or a 206 whose
// Content-Range starts at the asked byte; anything else fails the range
// (-1011) and writes nothing. What is written never passes the announced
// length, nor the free space of the disk (-3003). Only http and https
// addresses are fetched (-1002).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/foundation/http_session.h"

class YMVideoRequestTask;

class YMVideoRequestTaskDelegate {
 public:
  virtual ~YMVideoRequestTaskDelegate() = default;
  virtual void taskDidReceiveVideoLength(YMVideoRequestTask &task, uint64_t videoLength,
                                         const std::string &mimeType) = 0;
  virtual void didReceiveVideoDataWithTask(YMVideoRequestTask &task) = 0;
  virtual void didFinishLoadingWithTask(YMVideoRequestTask &task) = 0;
  virtual void didFailLoadingWithTask(YMVideoRequestTask &task, int64_t errorCode) = 0;
};

// The cache file could not take the bytes (no room on the disk).
constexpr int64_t kYMErrorCannotWriteToFile = -3003;

class YMVideoRequestTask : public std::enable_shared_from_this<YMVideoRequestTask> {
 public:
  // Seconds a download may go without data before it fails with -1001.
  static constexpr double kTimeoutSeconds = 20.0;

  // Empties the cache file (made anew, empty). `session`: the one the
  // downloads run on; none: one of its own with the 20 s time-out.
  // `cachePath`: none: "<documents>/temp.mp4".
  explicit YMVideoRequestTask(std::shared_ptr<platform::HttpSession> session = nullptr,
                              std::string cachePath = {});
  ~YMVideoRequestTask();
  YMVideoRequestTask(const YMVideoRequestTask &) = delete;
  YMVideoRequestTask &operator=(const YMVideoRequestTask &) = delete;

  void setDelegate(std::weak_ptr<YMVideoRequestTaskDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  // The scheme the loader's address stood for ("http" or "https").
  void setScheme(std::string scheme) { scheme_ = std::move(scheme); }

  // Starts a range at `offset` of the address (custom scheme) and cancels
  // the running one; after the first response the cache file is emptied.
  void setUrl(const std::string &url, uint64_t offset);
  // After a time-out: goes on from the end of what was written, once in
  // the task's life; nothing once the task was cancelled.
  void continueLoading();
  // Cancels the running download; later retries do nothing.
  void cancel();
  // The same, and the cache file is deleted.
  void clearData();

  bool once() const { return once_; }
  const std::string &url() const { return url_; }
  uint64_t offset() const { return offset_; }
  uint64_t videoLength() const { return videoLength_; }
  uint64_t downLoadingOffset() const { return downLoadingOffset_; }
  const std::string &mimeType() const { return mimeType_; }
  const std::string &tempPath() const { return tempPath_; }
  // Downloads of this task that got a response.
  size_t responseCount() const { return responses_; }
  bool isCancelled() const { return cancelled_; }

 private:
  struct Reply;
  void startConnection(uint64_t from);
  void didReceiveResponse(uint64_t connection, const Reply &reply);
  void didReceiveData(uint64_t connection, const std::string &data);
  void didComplete(uint64_t connection, int errorCode);
  void fail(int64_t code);
  void closeFile();
  void emptyFile();

  std::shared_ptr<platform::HttpSession> session_;
  std::weak_ptr<YMVideoRequestTaskDelegate> delegate_;
  std::string scheme_ = "http";
  bool once_ = false;
  bool cancelled_ = false;
  std::string url_;
  uint64_t offset_ = 0;
  uint64_t videoLength_ = 0;
  uint64_t downLoadingOffset_ = 0;
  std::string mimeType_;
  std::string tempPath_;
  size_t responses_ = 0;
  FILE *fileHandle_ = nullptr;
  uint64_t connection_ = 0;   // the running download's number; 0: none
  uint64_t sessionTask_ = 0;  // its session task
  uint64_t nextConnection_ = 1;
  bool responded_ = false;  // the running download got its response
};
