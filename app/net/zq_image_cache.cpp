// Placeholder bodies until the picture cache lands.
#include "app/net/zq_image_cache.h"

ZQImageCache &ZQImageCache::shared() {
  static ZQImageCache cache("");
  return cache;
}
ZQImageCache::ZQImageCache(std::string folder) : folder_(std::move(folder)) {}
std::optional<ZQImageCache::Bytes> ZQImageCache::imageForKey(const std::string &) const {
  return std::nullopt;
}
bool ZQImageCache::storeImage(const Bytes &, const std::string &) { return false; }
void ZQImageCache::removeImageForKey(const std::string &) {}
std::string ZQImageCache::cachePathForKey(const std::string &) const { return ""; }
void zqLoadImage(const ZQImageRequest &,
                 std::function<void(int64_t code, const ZQImageCache::Bytes &)> done) {
  if (done) done(-1, {});
}
