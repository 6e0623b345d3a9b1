#pragma once
// The launch advertisement's picture cache: asks the maker's web service for
// the newest record and, when it is new (another version or language, or the
// app was updated), downloads the normal and the festival picture into the
// caches folder as PNG ("<N>" and "fs_<N>"). The record is stored only once
// both are cached, so that a refresh cut short is done again next launch.
//
// Only http(s) picture addresses are fetched, over a session whose
// certificates are verified.

#include <functional>
#include <memory>
#include <string>

#include "app/foundation/zq_config_records.h"
#include "platform/foundation/http_session.h"

class ZQAppStorage;

// How a refresh ended.
enum class ZQADRefreshOutcome {
  kFetchFailed,    // the record could not be fetched
  kSwitchedOff,    // the new record is off: stored, nothing downloaded
  kCurrent,        // the cache is current
  kDownloaded,     // both pictures cached, the record stored
  kNotDownloaded,  // a picture did not arrive or could not be written
};

struct ZQADPictureCacheOptions {
  // The pictures' session: CA bundle, time-out. Its delivery is the cache's.
  platform::HttpSessionConfig session;
  // Fetches the newest record; empty: ZQHttpApi's "Advertisement.json".
  // The answer is the record, or null when the request failed.
  std::function<void(std::function<void(std::shared_ptr<ZQADInfoBean>)>)> fetchRecord;
  // The app version changed since it was last saved, and saving it; empty:
  // ZQAPPInfoUtil's.
  std::function<bool()> appVersionChanged;
  std::function<void()> saveCurrentVersion;
  // Where the record and the last picture's name go; null: ZQPublicUtil's.
  ZQAppStorage *storage = nullptr;
  // The caches folder; empty: platform::Paths::cachesPath().
  std::string cachesPath;
};

class ZQADPictureCache : public std::enable_shared_from_this<ZQADPictureCache> {
 public:
  using Done = std::function<void(ZQADRefreshOutcome)>;
  explicit ZQADPictureCache(ZQADPictureCacheOptions options);
  ~ZQADPictureCache();

  // The refresh for cache name `name`; `adUrl` is the view's tap address,
  // remembered beside the picture's name. `done` runs once, on the main
  // queue.
  void setNewADImgUrl(const std::string &name, const std::string &adUrl, Done done = {});
  // Downloads one picture to `name` in the caches folder; `done` hears
  // whether it was written.
  void downloadAdImageWithUrl(const std::string &url, const std::string &name,
                              std::shared_ptr<ZQADInfoBean> record, const std::string &adUrl,
                              std::function<void(bool)> done);

  bool isDefaultAdDown = false;
  bool isFestivalAdDown = false;

 private:
  ZQAppStorage &storage() const;
  std::string pathFor(const std::string &name) const;
  bool versionChanged() const;
  void saveVersion() const;
  ZQADPictureCacheOptions options_;
  std::unique_ptr<platform::HttpSession> session_;
};
