#include "app/net/zq_image_cache.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"
#include "wire/http_auth.h"
#include "wire/url.h"

namespace fs = std::filesystem;

namespace {

// Pictures larger than this are not pictures a device or the cloud sends.
constexpr std::size_t kMaxPictureBytes = 16u * 1024u * 1024u;

std::string lowered(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A temporary name beside `path`, unique within this process.
std::string temporaryPathBeside(const std::string &path) {
  static std::atomic<uint64_t> counter{0};
  return path + ".tmp" + std::to_string(++counter);
}

platform::HttpSessionConfig imageSessionConfig(long maxRedirects) {
  platform::HttpSessionConfig c;
  c.maxBodyBytes = kMaxPictureBytes;
  c.maxRedirects = maxRedirects;
  // Completions run on the session's own worker: the loader's callers
  // expect a background thread, never the main queue.
  c.deliver = [](std::function<void()> f) { f(); };
  return c;
}

// A request carrying bound headers follows no redirect: the headers would
// go along to wherever the reply points.
platform::HttpSession &imageSession(bool carriesHeaders) {
  static platform::HttpSession plain(imageSessionConfig(5));
  static platform::HttpSession bound(imageSessionConfig(0));
  return carriesHeaders ? bound : plain;
}

}  // namespace

ZQImageCache &ZQImageCache::shared() {
  // No folder of its own: the app's caches folder at each use, so that a
  // test pointing the app's home elsewhere finds the cache there.
  static ZQImageCache cache("");
  return cache;
}

std::string ZQImageCache::folder() const {
  return folder_.empty() ? platform::Paths::cachesPath() + "/ZQImageCache" : folder_;
}

ZQImageCache::ZQImageCache(std::string folder) : folder_(std::move(folder)) {}

std::string ZQImageCache::cachePathForKey(const std::string &url) const {
  return folder() + "/" + ns_RirIRE::sha256Hex(url);
}

std::optional<ZQImageCache::Bytes> ZQImageCache::imageForKey(const std::string &url) const {
  {
    std::lock_guard<std::mutex> g(mutex_);
    auto it = memory_.find(url);
    if (it != memory_.end()) return it->second;
  }
  std::ifstream in(cachePathForKey(url), std::ios::binary);
  if (!in) return std::nullopt;
  Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) return std::nullopt;
  remember(url, data);
  return data;
}

bool ZQImageCache::storeImage(const Bytes &data, const std::string &url) {
  if (data.empty()) return false;
  const std::string path = cachePathForKey(url);
  std::error_code ec;
  fs::create_directories(folder(), ec);
  // A reader never sees half a picture: the whole file is written under a
  // name of its own and only then takes the picture's name.
  const std::string tmp = temporaryPathBeside(path);
  bool written = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(reinterpret_cast<const char *>(data.data()),
                static_cast<std::streamsize>(data.size()));
      out.close();
      written = static_cast<bool>(out);
    }
  }
  if (written) {
    fs::rename(tmp, path, ec);
    written = !ec;
  }
  if (!written) {
    fs::remove(tmp, ec);
    return false;
  }
  remember(url, data);
  return true;
}

void ZQImageCache::remember(const std::string &url, const Bytes &data) const {
  std::lock_guard<std::mutex> g(mutex_);
  if (memory_.find(url) == memory_.end()) {
    order_.push_back(url);
    // The disk keeps every picture; memory only the latest few.
    while (order_.size() > kMemoryPictures) {
      memory_.erase(order_.front());
      order_.pop_front();
    }
  }
  memory_[url] = data;
}

void ZQImageCache::removeImageForKey(const std::string &url) {
  {
    std::lock_guard<std::mutex> g(mutex_);
    memory_.erase(url);
    order_.erase(std::remove(order_.begin(), order_.end(), url), order_.end());
  }
  std::error_code ec;
  fs::remove(cachePathForKey(url), ec);
}

std::map<std::string, std::string> zqImageRequestHeaders(const ZQImageRequest &request) {
  ns_RirIRE::UrlParts parts;
  if (request.headers.empty() || !ns_RirIRE::SplitUrl(request.url, parts) || parts.hasUserInfo)
    return {};
  const std::string scheme = lowered(parts.scheme);
  int port = parts.port;
  if (port == ns_RirIRE::kUrlNoPort) port = scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
  std::string bound = request.boundHost;
  if (bound.size() > 1 && bound.front() == '[' && bound.back() == ']')
    bound = bound.substr(1, bound.size() - 2);
  if (port != request.boundPort || lowered(parts.host) != lowered(bound)) return {};
  return request.headers;
}

void zqLoadImage(const ZQImageRequest &request,
                 std::function<void(int64_t code, const ZQImageCache::Bytes &)> done) {
  auto finish = [done](int64_t code, const ZQImageCache::Bytes &bytes) {
    if (done) done(code, bytes);
  };
  if (request.useCache)
    if (auto cached = ZQImageCache::shared().imageForKey(request.url)) return finish(0, *cached);
  ns_RirIRE::UrlParts parts;
  const std::string scheme = ns_RirIRE::SplitUrl(request.url, parts) ? lowered(parts.scheme) : "";
  if (scheme != "http" && scheme != "https") return finish(-1, {});
  platform::HttpRequest http;
  http.url = request.url;
  http.headers = zqImageRequestHeaders(request);
  http.raw = true;
  const std::string url = request.url;
  const bool carriesHeaders = !http.headers.empty();
  imageSession(carriesHeaders)
      .send(std::move(http), [url, finish](const platform::HttpResponse &r) {
        if (!r.ok() || r.statusCode == 0) return finish(-2, {});
        if (r.statusCode < 200 || r.statusCode > 299 || r.body.empty())
          return finish(r.statusCode >= 200 && r.statusCode <= 299 ? -2 : r.statusCode, {});
        ZQImageCache::Bytes bytes(r.body.begin(), r.body.end());
        ZQImageCache::shared().storeImage(bytes, url);
        finish(0, bytes);
      });
}
