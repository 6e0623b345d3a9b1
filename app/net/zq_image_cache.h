#pragma once
// The app's one picture loader: pictures fetched by address, kept in memory
// and on disk under the SHA-256 of the address. Extra request headers (a
// device's authorisation) go only to the host and port they are bound to;
// https is always verified.

#include <cstdint>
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
  // Under "<caches>/ZQImageCache".
  static ZQImageCache &shared();
  explicit ZQImageCache(std::string folder);

  // Memory first, then disk.
  std::optional<Bytes> imageForKey(const std::string &url) const;
  // Written to a temporary name, then renamed.
  bool storeImage(const Bytes &data, const std::string &url);
  void removeImageForKey(const std::string &url);
  std::string cachePathForKey(const std::string &url) const;

 private:
  std::string folder_;
  mutable std::mutex mutex_;
  std::map<std::string, Bytes> memory_;
};

struct ZQImageRequest {
  std::string url;
  // Sent only when the request goes to `boundHost`:`boundPort`.
  std::map<std::string, std::string> headers;
  std::string boundHost;
  int boundPort = 0;
  bool useCache = true;
};

// Answers from the cache, else fetches and stores; `done` runs on a
// background thread with (0, bytes) or (an error code, empty).
void zqLoadImage(const ZQImageRequest &request,
                 std::function<void(int64_t code, const ZQImageCache::Bytes &)> done);
