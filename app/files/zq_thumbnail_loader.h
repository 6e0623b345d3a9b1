#pragma once
// The thumbnails of saved snapshots and recordings: the cached one when the
// "Thumb" folder (then "ThumbH265", where an H.265 recording's first picture
// is written as it starts) holds it, else one made from the file — a
// recording's first frame, a snapshot's picture — written on the one
// "writeThumbQueue" (about 50 KiB of JPEG) and shown once written. Names
// drop "_hnvr", so a device's recordings share everyone's naming.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/dispatch.h"

class ZQThumbnailLoader {
 public:
  // `thumbPath` without its "_hnvr".
  static std::string keyPath(const std::string &thumbPath);
  // The cached thumbnail to show at once: the key path, then its
  // "ThumbH265" twin; none when neither file exists.
  static std::optional<std::string> cachedThumbPath(const std::string &thumbPath);

  // Runs the whole load: `show(path)` now with a cached file, or on the main
  // queue once a made thumbnail is written; `showDefault()` first when none
  // is cached. A file no picture can be made from logs "Cannot get picture
  // from file" and shows nothing more.
  static void loadThumb(const std::string &thumbPath, const std::string &filePath, bool videoFlag,
                        std::function<void(const std::string &thumbFile)> show,
                        std::function<void()> showDefault);

  static std::shared_ptr<platform::DispatchQueue> writeThumbQueue();
};
