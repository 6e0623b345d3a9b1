/*
 * Brings the cached launch pictures up to date. setNewADImgUrl() gets a record, weighs it against
 * the stored one and, if needed, starts two calls of downloadAdImageWithUrl(). A picture that
 * arrives is decoded and written as PNG off the main thread; its result then goes to the main
 * queue, where the two flags, the record and the defaults are changed. A shared count of two joins
 * both downloads into one outcome. The callbacks own a share of the cache, so the object must be
 * held by a std::shared_ptr before either method is called.
 */
#include "app/settings/zq_ad_picture_cache.h"

#include <optional>
#include <utility>
#include <variant>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_published_files.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/settings/zq_ad_model.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/graphics/bitmap.h"

namespace {

// A launch picture is a phone screen's worth; anything far larger is not one.
constexpr std::size_t kMaxAdPictureBytes = 16u * 1024u * 1024u;

// The bytes decide the format, not the name or the served type. The result is PNG in either case,
// so a cached file named ".jpg" holds PNG data.
std::optional<std::string> adPictureAsPNG(const std::string &bytes) {
  std::optional<platform::Bitmap> picture = platform::Bitmap::decodePNG(bytes);
  if (!picture) picture = platform::Bitmap::decodeJPEG(bytes);
  if (!picture) return std::nullopt;
  return picture->encodePNG();
}

}  // namespace

ZQADPictureCache::ZQADPictureCache(ZQADPictureCacheOptions options) : options_(std::move(options)) {
  // The session gets a changed copy of the options; a `deliver` set by the caller is replaced.
  platform::HttpSessionConfig config = options_.session;
  // Decoding and writing the pictures happens off the main thread.
  config.deliver = [](std::function<void()> task) {
    platform::DispatchQueue::global()->async(std::move(task));
  };
  config.maxBodyBytes = kMaxAdPictureBytes;
  session_ = std::make_unique<platform::HttpSession>(std::move(config));
}

ZQADPictureCache::~ZQADPictureCache() = default;

ZQAppStorage &ZQADPictureCache::storage() const {
  return options_.storage ? *options_.storage : ZQPublicUtil::storage();
}

std::string ZQADPictureCache::pathFor(const std::string &name) const {
  const std::string caches =
      options_.cachesPath.empty() ? platform::Paths::cachesPath() : options_.cachesPath;
  return caches + "/" + name;
}

bool ZQADPictureCache::versionChanged() const {
  return options_.appVersionChanged ? options_.appVersionChanged()
                                    : ZQAPPInfoUtil::hasChangedAppVersion();
}

void ZQADPictureCache::saveVersion() const {
  if (options_.saveCurrentVersion)
    options_.saveCurrentVersion();
  else
    ZQAPPInfoUtil::saveCurrentVersion();
}

void ZQADPictureCache::setNewADImgUrl(const std::string &name, const std::string &adUrl,
                                      Done done) {
  // Keeps the cache alive until the last callback has run, even if the caller lets go of it.
  // shared_from_this() throws when no shared_ptr owns the object.
  auto self = shared_from_this();
  auto answer = [self, name, adUrl, done](std::shared_ptr<ZQADInfoBean> fresh) {
    auto finish = [done](ZQADRefreshOutcome outcome) {
      if (done) done(outcome);
    };
    if (!fresh) return finish(ZQADRefreshOutcome::kFetchFailed);
    ZQAppStorage &store = self->storage();
    const std::shared_ptr<ZQADInfoBean> stored = store.readAdvertisementInfoBean();
    if (fresh->advertisementSwitch == "false") {
      store.writeAdvertisementInfoBean(fresh.get());
      // The update counts as dealt with here, although no picture was fetched.
      if (self->versionChanged()) self->saveVersion();
      return finish(ZQADRefreshOutcome::kSwitchedOff);
    }
    // The last argument is negated: it is true when the app version is unchanged.
    if (!zqAdvertisementNeedsDownload(*fresh, stored.get(), !self->versionChanged()))
      return finish(ZQADRefreshOutcome::kCurrent);
    // A plain int is enough, because `one` runs only in the main queue tasks of
    // downloadAdImageWithUrl(). It goes 2, 1, 0, and the call that reaches 0 reports the outcome.
    auto left = std::make_shared<int>(2);
    auto allWritten = std::make_shared<bool>(true);
    auto one = [self, left, allWritten, finish](bool written) {
      // allWritten speaks for this refresh alone, while the two flags live as long as the cache
      // object.
      if (!written) *allWritten = false;
      if (--*left > 0) return;
      finish(*allWritten && self->isDefaultAdDown && self->isFestivalAdDown
                 ? ZQADRefreshOutcome::kDownloaded
                 : ZQADRefreshOutcome::kNotDownloaded);
    };
    // The name is appended as it is, so the record's addresses have to end in a slash. Both
    // pictures have the same name on the server; "fs_" is added only to the local one.
    self->downloadAdImageWithUrl(fresh->iOSMediaUrl + name, name, fresh, adUrl, one);
    self->downloadAdImageWithUrl(fresh->iOSFestivalMediaUrl + name, "fs_" + name, fresh, adUrl,
                                 one);
  };
  if (options_.fetchRecord) return options_.fetchRecord(std::move(answer));
  zqcloud::ZQHttpApi::getAdvertisementInfoWithErrorHandler(
      [answer](const QMTKHttpResponse &) { answer(nullptr); },
      [answer](const QMTKHttpResponse &response) {
        std::shared_ptr<ZQADInfoBean> fresh;
        if (response.data) {
          // Data of another record type casts to null and is then reported like a failed fetch.
          if (const auto *record = std::get_if<YYRecordPtr>(&*response.data))
            fresh = std::dynamic_pointer_cast<ZQADInfoBean>(*record);
        }
        answer(std::move(fresh));
      });
}

void ZQADPictureCache::downloadAdImageWithUrl(const std::string &url, const std::string &name,
                                              std::shared_ptr<ZQADInfoBean> record,
                                              const std::string &adUrl,
                                              std::function<void(bool)> done) {
  auto self = shared_from_this();
  // Marks, the record and the defaults are touched on the main queue only.
  auto onMain = [self, name, record, adUrl, done](bool written) {
    platform::mainQueue()->async([self, name, record, adUrl, done, written] {
      if (written) {
        // "fs" anywhere in the name marks the festival picture, so a normal name must not contain
        // it.
        if (name.find("fs") != std::string::npos)
          self->isFestivalAdDown = true;
        else
          self->isDefaultAdDown = true;
        // Whichever picture comes in second finds both flags set, so the order of arrival does not
        // matter.
        if (self->isDefaultAdDown && self->isFestivalAdDown) {
          self->storage().writeAdvertisementInfoBean(record.get());
          if (self->versionChanged()) self->saveVersion();
        }
        // Each written picture replaces these values, so the name that stays is that of the one
        // finished last.
        platform::Defaults &defaults = self->storage().defaults();
        defaults.set("adImageName", platform::Value(name));
        defaults.set("adUrl", platform::Value(adUrl));
        defaults.synchronize();
      }
      if (done) done(written);
    });
  };
  if (!ZQADModel::isWebAddress(url)) {
    APP_LOG_ERROR("advertisement: picture address %s is not http(s); not fetched", url.c_str());
    return onMain(false);
  }
  platform::HttpRequest request;
  request.url = url;
  request.raw = true;
  const std::string path = pathFor(name);
  session_->send(std::move(request), [onMain, path, url](const platform::HttpResponse &response) {
    // Any status but 200 is a failure, so the body of an error page does not reach the decoders.
    if (!response.ok() || response.statusCode != 200) {
      APP_LOG_ERROR("advertisement: picture %s not fetched (%d, HTTP %ld)", url.c_str(),
                    response.errorCode, response.statusCode);
      return onMain(false);
    }
    std::optional<std::string> png = adPictureAsPNG(response.body);
    if (!png) {
      APP_LOG_ERROR("advertisement: %s is no PNG or JPEG picture", url.c_str());
      return onMain(false);
    }
    // ZQADModel::imageExist() checks only that a file is there and would accept a half-written
    // picture, hence the atomic write. Mode 0600 leaves the file to its owner.
    const bool written = platform::writeFileAtomically(path, *png, 0600);
    if (!written) APP_LOG_ERROR("advertisement: cannot write %s", path.c_str());
    onMain(written);
  });
}
