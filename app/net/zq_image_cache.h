#pragma once
// The app's one picture loader: pictures fetched by address, kept in memory
// and on disk under the SHA-256 of the address. Extra request headers (a
// device's authorisation) go only to the host and port they are bound to;
// https is always verified.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ZQImageCache {
 public:
  using Bytes = std::vector<uint8_t>;
  // Under "<caches>/ZQImageCache" of the app's home as it is at each use.
  static ZQImageCache &shared();
  explicit ZQImageCache(std::string folder);

  // Memory (the latest 64 pictures) first, then disk.
  std::optional<Bytes> imageForKey(const std::string &url) const;
  // Written to a temporary name, then renamed; false (and nothing kept on
  // disk) when the file cannot be written.
  bool storeImage(const Bytes &data, const std::string &url);
  void removeImageForKey(const std::string &url);
  // "<folder>/<sha256 of the address>".
  std::string cachePathForKey(const std::string &url) const;

 private:
  static constexpr size_t kMemoryPictures = 64;
  std::string folder() const;
  void remember(const std::string &url, const Bytes &data) const;
  std::string folder_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, Bytes> memory_;
  mutable std::deque<std::string> order_;  // memory_'s keys, oldest first
};

struct ZQImageRequest {
  std::string url;
  // Sent only when the request goes to `boundHost`:`boundPort`.
  std::map<std::string, std::string> headers;
  std::string boundHost;
  int boundPort = 0;
  bool useCache = true;
};

// The headers the request may carry: all of them when its address is on the
// bound host and port (the scheme's default port when it names none), none
// otherwise (and none for an address that names a user).
std::map<std::string, std::string> zqImageRequestHeaders(const ZQImageRequest &request);

// Answers from the cache, else fetches and stores; `done` runs on a
// background thread with (0, bytes) or (an error code, empty): -1 the
// address is not http(s), -2 no reply, else the reply's HTTP status.
void zqLoadImage(const ZQImageRequest &request,
                 std::function<void(int64_t code, const ZQImageCache::Bytes &)> done);
