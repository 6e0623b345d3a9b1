#include "app/shell/zq_web_page_loader.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "app/text/zq_string_ext.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"

namespace {

std::atomic<ZQWebPageLoader *> zqWebLoaderInUse{nullptr};

bool zqWebIsRemote(const std::string &url) {
  auto startsWith = [&](const char *scheme) {
    const std::string s(scheme);
    if (url.size() <= s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace

ZQWebPageLoader &ZQWebPageLoader::sharedLoader() {
  static ZQWebPageLoader *shared = [] {
    const std::filesystem::path folder =
        std::filesystem::path(platform::Paths::cachesPath()) / "WebPages";
    return new ZQWebPageLoader(folder.string());
  }();
  return *shared;
}

void ZQWebPageLoader::useLoader(ZQWebPageLoader *loader) { zqWebLoaderInUse = loader; }

ZQWebPageLoader &ZQWebPageLoader::current() {
  ZQWebPageLoader *loader = zqWebLoaderInUse.load();
  return loader ? *loader : sharedLoader();
}

platform::HttpSessionConfig ZQWebPageLoader::configuration(const std::string &caBundle) {
  platform::HttpSessionConfig config;
  config.caBundle = caBundle;
  config.maxBodyBytes = kMaxBodyBytes;
  return config;
}

ZQWebPageLoader::ZQWebPageLoader(std::string cacheFolder, const std::string &caBundle)
    : cacheFolder_(std::move(cacheFolder)),
      session_(configuration(caBundle)),
      self_(std::make_shared<ZQWebPageLoader *>(this)) {}

ZQWebPageLoader::~ZQWebPageLoader() = default;

std::string ZQWebPageLoader::cacheFile(const std::string &url) const {
  return (std::filesystem::path(cacheFolder_) / ZQStringExt::getSha256String(url)).string();
}

std::optional<ZQWebPageLoader::Result> ZQWebPageLoader::cached(const std::string &url) const {
  std::ifstream in(cacheFile(url), std::ios::binary);
  if (!in) return std::nullopt;
  Result result;
  if (!std::getline(in, result.contentType)) return std::nullopt;
  std::ostringstream body;
  body << in.rdbuf();
  result.body = body.str();
  result.statusCode = 200;
  result.fromCache = true;
  return result;
}

void ZQWebPageLoader::store(const std::string &url, const std::string &contentType,
                            const std::string &body) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(cacheFolder_, error);
  const std::string file = cacheFile(url);
  const std::string part = file + ".part" + std::to_string(getpid());
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    // The content type is one line: a reply cannot smuggle a second one in.
    std::string type = contentType.substr(0, contentType.find_first_of("\r\n"));
    out << type << '\n' << body;
    if (!out) {
      APP_LOG_ERROR("web page cache: cannot write %s", part.c_str());
      fs::remove(part, error);
      return;
    }
  }
  fs::rename(part, file, error);
  if (error) fs::remove(part, error);
}

uint64_t ZQWebPageLoader::load(const std::string &url, Completion completion) {
  const uint64_t id = nextId_++;
  pending_[id].completion = std::move(completion);
  std::weak_ptr<ZQWebPageLoader *> alive = self_;
  std::optional<Result> hit;
  if (!zqWebIsRemote(url)) {
    hit = Result{};
    hit->errorCode = platform::kHttpErrorUnsupportedURL;
  } else {
    hit = cached(url);
  }
  if (hit) {
    platform::mainQueue()->async([alive, id, result = std::move(*hit)] {
      if (auto self = alive.lock()) (*self)->finish(id, result);
    });
    return id;
  }
  ++networkLoads_;
  platform::HttpRequest request;
  request.url = url;
  // Pages, pictures and documents of any type, as they came.
  request.raw = true;
  pending_[id].taskId =
      session_.send(std::move(request), [alive, id, url](const platform::HttpResponse &reply) {
        auto self = alive.lock();
        if (!self) return;
        Result result;
        result.errorCode = reply.errorCode;
        result.statusCode = reply.statusCode;
        const std::string *type = reply.header("Content-Type");
        result.contentType = type ? *type : reply.contentType;
        result.body = reply.body;
        if (result.ok() && result.statusCode >= 200 && result.statusCode < 300)
          (*self)->store(url, result.contentType, result.body);
        (*self)->finish(id, result);
      });
  return id;
}

void ZQWebPageLoader::cancel(uint64_t id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  const uint64_t task = it->second.taskId;
  pending_.erase(it);
  if (task) session_.cancel(task);
}

void ZQWebPageLoader::finish(uint64_t id, const Result &result) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  Completion completion = std::move(it->second.completion);
  pending_.erase(it);
  if (completion) completion(result);
}
