#pragma once
// Where the alarm picture screens hand pictures to share or to save: the
// system share sheet and the photo album belong to the local files side,
// which is not built yet. Until then the share hook only records what was
// asked, and the album is a folder ("<documents>/Album") the pictures are
// written into. The local files side replaces both hooks.

#include <functional>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_picture_pager_model.h"

namespace zqalarm {

struct ZQAlarmShareHooks {
  // The share sheet over `items` (never empty).
  std::function<void(const ZQPagerItems &items)> sharePictures;
  // Add-only album access; the answer may come on any thread.
  std::function<void(std::function<void(bool granted)>)> requestPhotoAccess;
  // Saves `items` to the album; exactly one of the two runs.
  std::function<void(const ZQPagerItems &items, std::function<void()> success,
                     std::function<void(const std::string &message)> failed)>
      exportFileList;
};
// The hooks in use (the stand-ins until replaced).
ZQAlarmShareHooks &zqAlarmShareHooks();
// The album folder of the stand-in.
std::string zqAlarmAlbumFolder();

}  // namespace zqalarm
