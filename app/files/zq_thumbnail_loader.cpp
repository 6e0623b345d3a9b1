/*
 * Shows a saved file's thumbnail from disk when one is there, and otherwise decodes a picture,
 * writes it as a thumbnail and then shows that. Lookup and decoding run on the caller's thread,
 * encoding and writing on one serial queue, and the callback for a made thumbnail on the main
 * queue. Lookup and write take their path from the same key function, so a thumbnail written once
 * is found by the next load.
 */
#include "app/files/zq_thumbnail_loader.h"

#include <sys/stat.h>

#include "app/foundation/zq_image_util.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

bool thumbFileExists(const std::string &path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Nothing for a name that is no longer a regular file (it may have become a
// folder since the scan).
std::optional<platform::Bitmap> pictureOfSnapshot(const std::string &path) {
  constexpr size_t kMaxPicture = size_t{256} << 20;
  const auto bytes = platform::readWholeFile(path, kMaxPicture);
  if (!bytes) return std::nullopt;
  // The content decides the format, not the extension: JPEG is tried first, then PNG.
  if (auto jpeg = platform::Bitmap::decodeJPEG(*bytes)) return jpeg;
  return platform::Bitmap::decodePNG(*bytes);
}

}  // namespace

std::string ZQThumbnailLoader::keyPath(const std::string &thumbPath) {
  std::string key = thumbPath;
  // Each pass searches from the start again, so a mark formed by the erasure itself goes too:
  // "_hn_hnvrvr" ends up empty.
  for (size_t at; (at = key.find("_hnvr")) != std::string::npos;) key.erase(at, 5);
  return key;
}

std::optional<std::string> ZQThumbnailLoader::cachedThumbPath(const std::string &thumbPath) {
  const std::string key = keyPath(thumbPath);
  if (thumbFileExists(key)) return key;
  const size_t at = key.rfind("/Thumb/");
  if (at == std::string::npos) return std::nullopt;
  // The 7 is the length of "/Thumb/": "/a/Thumb/x.jpg" becomes "/a/ThumbH265/x.jpg".
  const std::string h265 = key.substr(0, at) + "/ThumbH265/" + key.substr(at + 7);
  if (thumbFileExists(h265)) return h265;
  return std::nullopt;
}

std::shared_ptr<platform::DispatchQueue> ZQThumbnailLoader::writeThumbQueue() {
  static const auto queue = platform::DispatchQueue::serial("writeThumbQueue");
  return queue;
}

void ZQThumbnailLoader::loadThumb(const std::string &thumbPath, const std::string &filePath,
                                  bool videoFlag, std::function<void(const std::string &)> show,
                                  std::function<void()> showDefault) {
  if (const auto cached = cachedThumbPath(thumbPath)) {
    if (show) show(*cached);
    return;
  }
  if (showDefault) showDefault();
  // One frame is decoded here, on the caller's thread; only the encoding and
  // the write leave it.
  auto picture = videoFlag ? ZQImageUtil::getVideoImage(filePath) : pictureOfSnapshot(filePath);
  if (!picture) {
    APP_LOG_ERROR("Cannot get picture from file");
    return;
  }
  const std::string key = keyPath(thumbPath);
  writeThumbQueue()->async([picture = std::move(*picture), key, show = std::move(show)] {
    // After a failed write `show` is not called, so the default picture stays.
    if (!ZQImageUtil::writeThumbToPath(picture, key)) return;
    platform::mainQueue()->async([key, show] {
      if (show) show(key);
    });
  });
}
