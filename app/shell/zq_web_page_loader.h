#pragma once
// Remote pages and their pictures for the web page screens: fetched over
// HTTP or HTTPS (server certificate and host name verified) by one session of
// their own, and kept in a cache on disk that is asked first. A page found
// there is handed back without asking the network, however old it is; only
// what is not cached is fetched (the phone's "cached data, else load"
// policy). The cache lives in "<Caches>/WebPages": one file per address,
// named by the address's SHA-256, holding the reply's content type and body.
// Only successful replies (2xx) are kept. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/http_session.h"

class ZQWebPageLoader {
 public:
  struct Result {
    int errorCode = platform::kHttpErrorNone;  // a transport failure; 0 when a reply came
    long statusCode = 0;
    std::string contentType;
    std::string body;
    bool fromCache = false;
    bool ok() const { return errorCode == platform::kHttpErrorNone; }
  };
  using Completion = std::function<void(const Result &)>;

  // The app's loader over "<Caches>/WebPages" and the system's certificates,
  // made on first use.
  static ZQWebPageLoader &sharedLoader();
  // Tests hand a loader of their own (a scratch cache, a test CA); nullptr
  // goes back to the shared one.
  static void useLoader(ZQWebPageLoader *loader);
  static ZQWebPageLoader &current();

  // The largest page or picture taken.
  static constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;
  static platform::HttpSessionConfig configuration(const std::string &caBundle);

  ZQWebPageLoader(std::string cacheFolder, const std::string &caBundle = {});
  ~ZQWebPageLoader();
  ZQWebPageLoader(const ZQWebPageLoader &) = delete;
  ZQWebPageLoader &operator=(const ZQWebPageLoader &) = delete;

  // The cached copy, else a GET of the address; the completion runs on the
  // main queue, never inside this call, exactly once unless cancelled. An
  // address that is neither http nor https fails with
  // kHttpErrorUnsupportedURL. Returns an id for cancel().
  uint64_t load(const std::string &url, Completion completion);
  // The completion of that load will not run.
  void cancel(uint64_t id);

  // What the cache holds for the address.
  std::optional<Result> cached(const std::string &url) const;
  // Keeps a copy (replaces one there).
  void store(const std::string &url, const std::string &contentType, const std::string &body);
  const std::string &cacheFolder() const { return cacheFolder_; }
  std::string cacheFile(const std::string &url) const;
  // How many loads went to the network.
  int networkLoads() const { return networkLoads_; }

 private:
  struct Pending {
    Completion completion;
    uint64_t taskId = 0;  // the session's task, 0 for a cached reply
  };
  void finish(uint64_t id, const Result &result);

  std::string cacheFolder_;
  platform::HttpSession session_;
  std::map<uint64_t, Pending> pending_;
  uint64_t nextId_ = 1;
  int networkLoads_ = 0;
  // Completions queued on the main queue ask this whether the loader lives.
  std::shared_ptr<ZQWebPageLoader *> self_;
};
